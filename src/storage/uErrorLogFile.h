#pragma once
// The error log: storage and file-format code writes its failures to a plain text file beside the
// executable instead of showing them. Each entry is a numeric code with a fixed diagnostic text and an
// optional detail (usually a path); a failing input file can be copied aside for later inspection.
// Logging is off unless the user turns it on, and nothing here ever reports a failure of its own.

#include "settings/uSettingsIO.h"

#include <QString>

#include <functional>
#include <mutex>
#include <vector>

namespace kestrix {

// The code of the entry that follows a copy into the bad-file folder.
inline constexpr int kErrorCodeBadFileCopied = -1;
// The code of an entry naming a value of the settings file that was not taken as written; it has no
// fixed text of its own, the entry's detail says it all.
inline constexpr int kErrorSettingsValue = 60;

// The fixed diagnostic text of a code; empty for codes that have none. The texts are for the
// program's maker and are not translated.
QString ErrorLogText(int aCode);

// One entry line without its line end: "Error: <code>:  <text>" (code -1: " <text>"), followed by
// "_ <detail> _" when a detail is given.
QString ErrorLogEntry(int aCode, const QString &aDetail = {});

// The log of one file. Whether logging is on and where bad files go are asked at every call, so a
// change of the settings takes effect at once.
class TErrorLogFile
{
public:
    using TLogEnabled = std::function<bool()>;
    using TFolder = std::function<QString()>;

    TErrorLogFile(QString aLogPath, TLogEnabled aLogEnabled, TFolder aBadFileFolder);

    TErrorLogFile(const TErrorLogFile &) = delete;
    TErrorLogFile &operator=(const TErrorLogFile &) = delete;

    // Writes one entry when logging is on; an empty detail counts as none.
    void WriteErrorLog(int aCode, const QString &aDetail) noexcept;
    void WriteErrorCode(int aCode) noexcept;
    // Writes the entry; then, when aPath is an existing file, copies it into the bad-file folder
    // (made when missing) under its own name or, when that is taken, name_1, name_2 ... before the
    // extension, and writes an entry with code -1 and the copy's path. A file already copied there as
    // it is now (same size, time and content) is not copied again, and a file larger than the
    // library's readers take (kMaxLibraryFileSize) not at all: runs that meet the same damaged file
    // must not fill the disk with copies of it. Returns where the copy is (made now or before), or an
    // empty text when there is none.
    QString LogBadFile(int aCode, const QString &aDetail, const QString &aPath) noexcept;

    const QString &LogPath() const { return fLogPath; }

private:
    bool isEnabled() const;
    void appendEntry(int aCode, const QString &aDetail);
    bool appendToLog(const QByteArray &aText) const;
    QString copyBadFile(const QString &aPath, bool &aMade) const;

    QString fLogPath;
    TLogEnabled fLogEnabled;
    TFolder fBadFileFolder;
    // The first entry this object writes starts with a blank line and the date, so each run of the
    // program stands apart in the file.
    bool fStarted = false;
    std::mutex fMutex;
};

// The process-wide log: the executable's folder and base name with ".log", switched by the
// application setting LogError, bad files into the folder setting LogBadFileFolder. It is made on
// first use; without a running application object nothing is logged.
void WriteErrorLog(int aCode, const QString &aDetail);
void WriteErrorCode(int aCode);
QString LogBadFile(int aCode, const QString &aDetail, const QString &aPath);
// One entry (code 60) for each value of the settings file that was not taken as written, naming the
// key, the value and what is used instead.
void LogSettingsNotices(const std::vector<TSettingsNotice> &aNotices);

} // namespace kestrix
