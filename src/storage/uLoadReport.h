#pragma once
// What a load of the library left out: every file it could not use and every line of a file it
// skipped, with the reason and, when the error log keeps one, where the copy of the file went. A load
// never stops at a damaged file, so without this record a damaged sheet or order would just be missing
// later. The program shows the record in one message after it has loaded the library; kestrix-cli
// prints each entry on standard error as it comes.

#include <QString>

#include <functional>
#include <vector>

namespace kestrix {

struct TLoadProblem
{
    QString File;
    // The line (from 1), or 0 when the file as a whole was left out.
    int Line = 0;
    QString Reason;
    // The copy of the file in the bad-file folder; empty when none is kept (logging off).
    QString BadCopy;
};

// "file:line: reason", without the line when there is none, with "; a copy is kept as ..." when one is.
QString LoadProblemText(const TLoadProblem &aProblem);

class TLoadReport
{
public:
    using TListener = std::function<void(const TLoadProblem &)>;

    void Add(const TLoadProblem &aProblem);
    // The problems since the last Take, in the order they came; the report is empty afterwards.
    std::vector<TLoadProblem> Take();
    // aListener hears of each problem as it is added (which still keeps it); returns the one before.
    TListener SetListener(TListener aListener);

private:
    std::vector<TLoadProblem> fProblems;
    TListener fListener;
};

// The report that every load of the library adds to.
TLoadReport &LibraryLoadReport();

// A file of the library that was left out: logged with aCode (a copy kept in the bad-file folder when
// logging is on) and added to the library's load report with where that copy is.
void ReportSkippedFile(int aCode, const QString &aPath, const QString &aReason, int aLine = 0);
// A line of a file that was read, left out on the file's own rule: added to the report only.
void ReportSkippedLine(const QString &aPath, int aLine, const QString &aReason);

} // namespace kestrix
