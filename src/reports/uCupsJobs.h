#pragma once
// What CUPS says about its queues and the jobs handed to them. Qt prints through CUPS but keeps CUPS's
// answer to itself: a job that CUPS refuses (more copies than the queue takes, a queue that rejects
// jobs) leaves no trace in QPrinter and would pass for printed. These ask CUPS directly.

#include "reports/uListOfPrinters.h"

#include <QString>

namespace kestrix {

// The most copies queue aPrinter takes in one job ("copies-supported"); 0 when CUPS does not say.
int CupsMaxCopies(const QString &aPrinter);

// Made right before a job is started: notes this user's newest job on the queue, so that the job that
// follows can be found and its state read.
class TCupsJobCheck : public IPrintJobCheck
{
public:
    TCupsJobCheck(const QString &aPrinter, QString aTitle);
    QString Failure(const QString &aPrinter) const override;

private:
    QByteArray fQueue; // the printer's name without an instance ("queue/instance")
    QString fTitle;
    int fNewestBefore = -1; // -1: CUPS could not be asked
};

} // namespace kestrix
