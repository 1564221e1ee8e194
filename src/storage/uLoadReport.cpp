#include "storage/uLoadReport.h"

#include "base/uResourceStrings.h"
#include "storage/uErrorLogFile.h"

#include <QDir>

#include <utility>

namespace kestrix {

QString LoadProblemText(const TLoadProblem &aProblem)
{
    QString text = QDir::toNativeSeparators(aProblem.File);
    if (aProblem.Line > 0)
        text += u':' + QString::number(aProblem.Line);
    text += QStringLiteral(": ") + aProblem.Reason;
    if (!aProblem.BadCopy.isEmpty())
        text +=
            QStringLiteral("; ") + ResString(TResString::LoadCopyKept).arg(QDir::toNativeSeparators(aProblem.BadCopy));
    return text;
}

void TLoadReport::Add(const TLoadProblem &aProblem)
{
    fProblems.push_back(aProblem);
    if (fListener)
        fListener(aProblem);
}

std::vector<TLoadProblem> TLoadReport::Take()
{
    return std::exchange(fProblems, {});
}

TLoadReport::TListener TLoadReport::SetListener(TListener aListener)
{
    return std::exchange(fListener, std::move(aListener));
}

TLoadReport &LibraryLoadReport()
{
    static TLoadReport report;
    return report;
}

void ReportSkippedFile(int aCode, const QString &aPath, const QString &aReason, int aLine)
{
    const QString copy = LogBadFile(aCode, aPath, aPath);
    LibraryLoadReport().Add({aPath, aLine, aReason, copy});
}

void ReportSkippedLine(const QString &aPath, int aLine, const QString &aReason)
{
    LibraryLoadReport().Add({aPath, aLine, aReason, QString()});
}

} // namespace kestrix
