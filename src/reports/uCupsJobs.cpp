#include "reports/uCupsJobs.h"

#include "base/uResourceStrings.h"

#include <cups/cups.h>

#include <algorithm>
#include <span>

namespace kestrix {

namespace {

QByteArray queueOf(const QString &aPrinter)
{
    return aPrinter.section(QLatin1Char('/'), 0, 0).toUtf8();
}

QByteArray instanceOf(const QString &aPrinter)
{
    return aPrinter.section(QLatin1Char('/'), 1).toUtf8();
}

// This user's jobs on aQueue, finished ones too; none, and Asked() false, when CUPS cannot be asked.
struct TJobList
{
    explicit TJobList(const QByteArray &aQueue)
        : Count(cupsGetJobs2(CUPS_HTTP_DEFAULT, &Jobs, aQueue.constData(), 1, CUPS_WHICHJOBS_ALL))
    {
    }
    ~TJobList()
    {
        if (Count > 0)
            cupsFreeJobs(Count, Jobs);
    }
    TJobList(const TJobList &) = delete;
    TJobList &operator=(const TJobList &) = delete;

    bool Asked() const { return Count >= 0; }
    std::span<const cups_job_t> All() const
    {
        return Count > 0 ? std::span(Jobs, std::size_t(Count)) : std::span<const cups_job_t>();
    }

    cups_job_t *Jobs = nullptr;
    int Count = -1;
};

} // namespace

int CupsMaxCopies(const QString &aPrinter)
{
    const QByteArray queue = queueOf(aPrinter);
    const QByteArray instance = instanceOf(aPrinter);
    cups_dest_t *dest =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return 0;
    int most = 0;
    if (cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        ipp_attribute_t *supported = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, CUPS_COPIES);
        if (supported && ippGetValueTag(supported) == IPP_TAG_RANGE)
            ippGetRange(supported, 0, &most);
        else if (supported && ippGetValueTag(supported) == IPP_TAG_INTEGER)
            most = ippGetInteger(supported, 0);
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return std::max(0, most);
}

TCupsJobCheck::TCupsJobCheck(const QString &aPrinter, QString aTitle)
    : fQueue(queueOf(aPrinter)),
      fTitle(std::move(aTitle))
{
    const TJobList list(fQueue);
    if (!list.Asked())
        return;
    fNewestBefore = 0;
    for (const cups_job_t &job : list.All())
        fNewestBefore = std::max(fNewestBefore, job.id);
}

QString TCupsJobCheck::Failure(const QString &aPrinter) const
{
    // libcups keeps the status of the last request per thread: right after the device closed, that is
    // the answer to the job Qt handed over on this thread.
    const ipp_status_t submitted = cupsLastError();
    QString reason = QString::fromUtf8(cupsLastErrorString()).trimmed();
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    const bool refused = submitted > IPP_STATUS_OK_EVENTS_COMPLETE;
    if (fNewestBefore >= 0) {
        const TJobList list(fQueue);
        const cups_job_t *ours = nullptr;
        for (const cups_job_t &job : list.All())
            if (job.id > fNewestBefore && QString::fromUtf8(job.title) == fTitle && (!ours || job.id > ours->id))
                ours = &job;
        if (ours) {
            // A job stopped at once (a filter that failed, a back end that gave up) printed nothing either.
            if (ours->state != IPP_JSTATE_ABORTED && ours->state != IPP_JSTATE_CANCELED)
                return {};
            return ResString(TResString::PrinterStoppedJob)
                .arg(aPrinter, QString::fromUtf8(ippEnumString("job-state", ours->state)));
        }
    }
    // No job to be seen: a refusal says why; without one the job may have been printed and forgotten
    // already (a scheduler that keeps no history).
    if (!refused)
        return {};
    return ResString(TResString::PrinterRefusedJob).arg(aPrinter, reason);
}

} // namespace kestrix
