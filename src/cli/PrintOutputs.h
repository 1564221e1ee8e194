#pragma once
// The print job of a solution from the command line: `--pdf FILE` writes it into one PDF, `--printer NAME`
// sends it to a printer, as the print settings of the ini choose the reports (schemes, tables, labels).

#include "solution/uCutSolution.h"

#include <QString>

namespace kestrix::cli {

struct TPrintOutputs
{
    QString PdfFile;
    QString Printer;

    bool Wanted() const { return !PdfFile.isEmpty() || !Printer.isEmpty(); }
};

// Prints what aOutputs names. False with aError set to a one-line reason naming the printer or file;
// nothing is printed and no file is left half-written then.
bool WritePrintOutputs(const ICutSolutionPtr &aSolution, const TPrintOutputs &aOutputs, QString &aError);

} // namespace kestrix::cli
