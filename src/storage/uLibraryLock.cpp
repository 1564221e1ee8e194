/*
 * Writes, keeps fresh and removes this process's mark file in a library folder, and reads the
 * other processes' marks to say who else has the library open. A TLibraryLock fixes its holder
 * record at construction. Open turns the lock on and writes the mark through Refresh, which stamps
 * a new refresh time and rewrites the whole file. Close and the destructor delete the mark only
 * when the lock was opened. Others scans the folder for marks by name pattern and skips this
 * copy's own. It deletes the marks it finds stale and returns the rest. HolderText and
 * ParseHolderText read and write the same key=value format.
 */
#include "storage/uLibraryLock.h"

#include "base/uResourceStrings.h"
#include "settings/uSafeFile.h"
#include "storage/uLibraryTextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QSysInfo>

#include <algorithm>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace kestrix {

namespace {

// The prefix and extension build each mark's name in markName and also the filter in Others, so
// the two must stay in step.
const QString kMarkPrefix = QStringLiteral("kestrix-");
const QString kMarkExtension = QStringLiteral(".lock");
// A mark is a few lines; anything much larger is not one.
constexpr qint64 kMaxMarkSize = 4096;

// Times are stored in UTC with milliseconds, so marks written on computers in different time zones
// compare directly.
QByteArray timeText(const QDateTime &aTime)
{
    return aTime.toUTC().toString(Qt::ISODateWithMs).toUtf8();
}

QDateTime timeOf(const QByteArray &aText)
{
    QDateTime time = QDateTime::fromString(QString::fromUtf8(aText), Qt::ISODateWithMs);
    // Text the first form does not read is tried as plain ISO. If it is still invalid,
    // ParseHolderText rejects the whole mark.
    if (!time.isValid())
        time = QDateTime::fromString(QString::fromUtf8(aText), Qt::ISODate);
    return time;
}

QString userName()
{
    // The first variable that is set and not empty gives the name.
    for (const char *variable : {"USER", "USERNAME", "LOGNAME"})
        if (const QString name = qEnvironmentVariable(variable); !name.isEmpty())
            return name;
#if defined(Q_OS_UNIX)
    // A program started by a service or a desktop file may have none of them; the account has a name.
    if (const passwd *account = ::getpwuid(::geteuid()); account && account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
#endif
    // When no source gives a name, the mark is still written, with "?" as the user.
    return QStringLiteral("?");
}

// A host name as part of a file name: without the characters file names cannot hold.
QString markName(const TLibraryHolder &aHolder)
{
    // The pid keeps two copies on one host apart. An empty host name becomes "host". For example,
    // host "a:b" with pid 42 gives "kestrix-a_b-42.lock".
    return kMarkPrefix + LibraryFileBaseName(aHolder.Host, QStringLiteral("host")) + u'-' + QString::number(aHolder.Pid)
           + kMarkExtension;
}

std::optional<TLibraryHolder> readMark(const QString &aPath)
{
    QFile file(aPath);
    // A file larger than kMaxMarkSize counts as unreadable, the same as one that will not open.
    // Others then judges it by its age alone.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMarkSize)
        return std::nullopt;
    return ParseHolderText(file.read(kMaxMarkSize));
}

// A mark that does not read is stale once nobody would have rewritten it for the stale period.
bool unreadableMarkIsOld(const QFileInfo &aFile, const QDateTime &aNow)
{
    // An unreadable mark has no refresh time of its own, so its modification time stands in. It is
    // stale once that is more than 300 seconds before aNow.
    return aFile.lastModified().secsTo(aNow) > kHolderStaleSeconds;
}

} // namespace

QByteArray HolderText(const TLibraryHolder &aHolder)
{
    QByteArray text;
    text += "host=" + aHolder.Host.toUtf8() + '\n';
    text += "user=" + aHolder.User.toUtf8() + '\n';
    text += "pid=" + QByteArray::number(aHolder.Pid) + '\n';
    text += "started=" + timeText(aHolder.Started) + '\n';
    text += "refreshed=" + timeText(aHolder.Refreshed) + '\n';
    return text;
}

std::optional<TLibraryHolder> ParseHolderText(const QByteArray &aText)
{
    TLibraryHolder holder;
    for (const QByteArray &line : aText.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        // This skips a line with no "=" (index -1) and one starting with "=" (empty key). Unknown
        // keys are ignored, and a repeated key keeps its last value.
        if (equals <= 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (key == "host")
            holder.Host = QString::fromUtf8(value);
        else if (key == "user")
            holder.User = QString::fromUtf8(value);
        else if (key == "pid")
            holder.Pid = value.toLongLong();
        else if (key == "started")
            holder.Started = timeOf(value);
        else if (key == "refreshed")
            holder.Refreshed = timeOf(value);
    }
    if (holder.Host.isEmpty() || holder.Pid <= 0 || !holder.Started.isValid() || !holder.Refreshed.isValid())
        return std::nullopt;
    return holder;
}

bool ProcessIsRunning(qint64 aPid)
{
    if (aPid <= 0)
        return false;
#if defined(Q_OS_UNIX)
    // Signal 0 only asks; EPERM says the process is there but belongs to another user.
    return ::kill(pid_t(aPid), 0) == 0 || errno == EPERM;
#else
    // Here every process counts as running, so on these systems a mark goes stale only through its
    // refresh age.
    return true;
#endif
}

bool IsStaleHolder(const TLibraryHolder &aHolder, const QDateTime &aNow, const QString &aThisHost)
{
    // A pid means something only on the machine that wrote it, so the process check applies only
    // to a holder on this host. Host names compare without case. Any holder, on any host, is stale
    // when its last refresh is more than 300 seconds old; at exactly 300 it is not.
    if (aHolder.Host.compare(aThisHost, Qt::CaseInsensitive) == 0 && !ProcessIsRunning(aHolder.Pid))
        return true;
    return aHolder.Refreshed.secsTo(aNow) > kHolderStaleSeconds;
}

QString OtherHoldersText(const QList<TLibraryHolder> &aHolders)
{
    QStringList phrases;
    for (const TLibraryHolder &holder : aHolders)
        phrases.append(ResString(TResString::LibraryAlsoOpen)
                           .arg(holder.Host, holder.User,
                                holder.Started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    return phrases.join(QStringLiteral("; "));
}

// Host and pid never change after construction, so FilePath names the same file for the object's
// whole life.
TLibraryLock::TLibraryLock(const QString &aFolder) : fFolder(WithTrailingSlash(aFolder)), fHolder(ThisCopy()) {}

TLibraryLock::~TLibraryLock()
{
    Close();
}

TLibraryHolder TLibraryLock::ThisCopy()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return {QSysInfo::machineHostName(), userName(), QCoreApplication::applicationPid(), now, now};
}

QString TLibraryLock::FilePath() const
{
    return fFolder + markName(fHolder);
}

bool TLibraryLock::Open()
{
    // The flag is set before the write, so it stays set even when writing the mark fails. Close
    // therefore still tries to remove the mark.
    fOpen = true;
    return Refresh();
}

bool TLibraryLock::Refresh()
{
    if (!fOpen)
        return false;
    // The mark must be refreshed within kHolderStaleSeconds, or other copies will judge it stale
    // and delete it.
    fHolder.Refreshed = QDateTime::currentDateTimeUtc();
    return WriteFileAtomically(FilePath(), HolderText(fHolder));
}

void TLibraryLock::Close()
{
    if (!fOpen)
        return;
    fOpen = false;
    // The result of the removal is not checked.
    QFile::remove(FilePath());
}

QList<TLibraryHolder> TLibraryLock::Others() const
{
    const QDir dir(fFolder);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString thisHost = fHolder.Host;
    const QString own = QFileInfo(FilePath()).fileName();
    QList<TLibraryHolder> others;
    const QStringList filter{kMarkPrefix + u'*' + kMarkExtension};
    // QDir::Hidden also includes mark files that the system treats as hidden.
    for (const QFileInfo &file : dir.entryInfoList(filter, QDir::Files | QDir::Hidden, QDir::Name)) {
        if (file.fileName() == own)
            continue;
        const std::optional<TLibraryHolder> holder = readMark(file.filePath());
        // A readable mark is judged by its holder; an unreadable one by its file age. A stale mark
        // is deleted by whichever copy finds it.
        const bool stale = holder ? IsStaleHolder(*holder, now, thisHost) : unreadableMarkIsOld(file, now);
        if (stale)
            QFile::remove(file.filePath());
        else if (holder)
            others.append(*holder);
    }
    // The holders are sorted by start time, earliest first, so OtherHoldersText lists them in the
    // order they opened the library.
    std::sort(others.begin(), others.end(),
              [](const TLibraryHolder &a, const TLibraryHolder &b) { return a.Started < b.Started; });
    return others;
}

} // namespace kestrix
