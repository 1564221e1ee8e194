#pragma once
// The mark each copy of the program leaves in the library folder while it has the library open, so that
// another copy (on another computer that shares the folder, or on this one with its own runtime folder)
// can tell the user who else works on the library. It only informs: the second copy still opens the
// library, and every save checks the files it writes (storage/uFileStamp.h). QLockFile was not taken
// for this: it is exclusive by design, one holder at a time, where here every copy must leave its mark
// and see the others'.
//
// Each copy writes a file of its own, "kestrix-HOST-PID.lock": one shared file could name one holder
// only, and two copies writing it would take each other's mark away. The name says what it is to whoever
// looks into the folder, and no loader of the library picks it up (sheets are ".MAT" folders, sets and
// settings files have their own extensions). The file holds lines "key=value": host, user, pid, started
// and refreshed (UTC). The copy rewrites it (atomically) every kHolderRefreshSeconds; a mark is stale
// when its holder is gone: on this host its process no longer runs, or, on any host, it was not
// refreshed for kHolderStaleSeconds. Stale marks are removed by whoever finds them.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kestrix {

inline constexpr int kHolderRefreshSeconds = 60;
inline constexpr int kHolderStaleSeconds = 5 * 60;

// One copy of the program that has the library open.
struct TLibraryHolder
{
    QString Host;
    QString User;
    qint64 Pid = 0;
    QDateTime Started;
    QDateTime Refreshed;
};

QByteArray HolderText(const TLibraryHolder &aHolder);
// Empty when aText lacks the host or a valid pid, start or refresh time.
std::optional<TLibraryHolder> ParseHolderText(const QByteArray &aText);

// Whether a process of this machine with that id runs (on systems where that cannot be asked: true).
bool ProcessIsRunning(qint64 aPid);
// Whether aHolder is gone, seen from aThisHost at aNow (see above).
bool IsStaleHolder(const TLibraryHolder &aHolder, const QDateTime &aNow, const QString &aThisHost);

// "Also open on HOST by USER since TIME", one phrase per holder; empty for none.
QString OtherHoldersText(const QList<TLibraryHolder> &aHolders);

// This copy's mark in one library folder: written by Open, rewritten by Refresh, removed by Close and
// by the destructor.
class TLibraryLock
{
public:
    explicit TLibraryLock(const QString &aFolder);
    ~TLibraryLock();
    TLibraryLock(const TLibraryLock &) = delete;
    TLibraryLock &operator=(const TLibraryLock &) = delete;

    // False when the mark cannot be written (a read-only share): the library still opens.
    bool Open();
    bool Refresh();
    void Close();

    QString Folder() const { return fFolder; }
    QString FilePath() const;
    // The other copies with the library open, the earliest start first; marks of gone holders are removed.
    QList<TLibraryHolder> Others() const;

    // This process as a holder started now.
    static TLibraryHolder ThisCopy();

private:
    QString fFolder;
    TLibraryHolder fHolder;
    bool fOpen = false;
};

} // namespace kestrix
