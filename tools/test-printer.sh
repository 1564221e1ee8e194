#!/usr/bin/env bash
# Makes the printer the printing tests print on: the CUPS scheduler running (started directly, as a
# machine without systemd needs) and a queue "KestrixPDF" on the cups-pdf back end, whose PDF files land
# in the folder that /etc/cups/cups-pdf.conf names ("Out"). Does nothing that is already done.
set -euo pipefail
queue="${KESTRIX_TEST_PRINTER:-KestrixPDF}"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
  echo "Starting the CUPS scheduler"
  cupsd
  for _ in $(seq 1 50); do
    lpstat -r 2>/dev/null | grep -q 'is running' && break
    sleep 0.2
  done
fi
if ! lpstat -p "$queue" >/dev/null 2>&1; then
  echo "Adding the printer queue $queue"
  lpadmin -p "$queue" -v cups-pdf:/ -P "$ppd" -E 2>&1 | grep -v 'deprecated' || true
fi
lpstat -p "$queue"
