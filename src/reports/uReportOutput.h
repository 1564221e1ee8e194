#pragma once
// Where prepared pages go: a printer, one PDF file, a preview image.

#include "reports/uCutReport.h"

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace kestrix {

// Pages counted from 1. First and Last equal and at least 1: that page alone; anything else: every page.
struct TPageRange
{
    int First = 0;
    int Last = 0;
};

// Paints page aPage of aReport through aPainter, whose device is the whole paper (white is not painted).
void PaintReportPage(const TCutReport &aReport, int aPage, QPainter &aPainter);

// Page aPage of aReport on white at aDpi dots per inch, for the preview; at a lower resolution where a
// large paper would make more than 48 megapixels.
QImage RenderReportPage(const TCutReport &aReport, int aPage, int aDpi);

// The name a PDF is written under: aName, with ".pdf" appended when it has another extension or none.
QString PdfFileName(const QString &aName);

// Called with the percentage written so far.
using TProgress = std::function<void(int aPercent)>;

// Writes every page of aReports, in order, into one PDF at aPath, each page on its report's paper.
// Written beside the target and renamed over it at the end, so a failed write leaves an older file as
// it was and no part of a new one. False with aError set to a one-line reason naming the file.
bool WriteReportsPdf(const std::vector<TCutReportPtr> &aReports, const QString &aPath, const QString &aTitle,
                     QString &aError, const TProgress &aProgress = {});

// Asks the user for the file that the "PDF file" printer writes; an empty answer cancels. The program
// installs a save dialog; without one, printing on the "PDF file" printer prints nothing.
using TPdfFileChooser = std::function<QString(const QString &aProposedName)>;
TPdfFileChooser SetPdfFileChooser(TPdfFileChooser aChooser);

// Prints aReports, each on its kind's printer with its copies and colour; the reports on the "PDF file"
// printer go into one file. Every printer is checked before anything is printed: a printer that is gone
// or lacks the paper stops the whole job. On failure returns false with the reason shown through the
// message routine, or put into aError when one is given.
bool PrintReports(const std::vector<TCutReportPtr> &aReports, const TPageRange &aRange, const QString &aExportName,
                  QString *aError = nullptr);

} // namespace kestrix
