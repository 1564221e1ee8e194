#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when one is missing,
# so that a machine that already has them is not slowed down by apt; then makes the test printer.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6xml6 qt6-qpa-plugins
  libgtest-dev libgmock-dev libbenchmark-dev
  fontconfig fonts-liberation
  cups printer-driver-cups-pdf poppler-utils libcups2-dev
  libzint-dev zbar-tools
  python3-ezdxf
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
"$(dirname "$0")/test-printer.sh"
