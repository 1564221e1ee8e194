#pragma once
// What the XML tests share: the process's error log switched on and read back, with the bad-file
// folder in a temporary folder, for tests whose fixture is not the library's.

#include "settings/uGlobalSettings.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kestrix::test {

// While it lives, logging is on and the bad files go into BadFolder. The log is one file for all test
// programs running at once, so users take turns (the library fixture uses the same lock).
class TLogCapture
{
public:
    TLogCapture()
    {
        fLocked = fLock.tryLock(120000);
        EXPECT_TRUE(fLocked);
        const IGlobalSettingsPtr settings = GetGlobalSettings();
        fOldBad = settings->GetDirectories()->GetLogBadFileFolder();
        fOldLogError = settings->GetApplicationSettings()->GetLogError();
        settings->GetDirectories()->SetLogBadFileFolder(BadFolder);
        settings->GetApplicationSettings()->SetLogError(true);
        fLogStart = QFileInfo(LogPath()).size();
    }

    ~TLogCapture()
    {
        const IGlobalSettingsPtr settings = GetGlobalSettings();
        settings->GetDirectories()->SetLogBadFileFolder(fOldBad);
        settings->GetApplicationSettings()->SetLogError(fOldLogError);
        if (fLocked)
            fLock.unlock();
    }

    TLogCapture(const TLogCapture &) = delete;
    TLogCapture &operator=(const TLogCapture &) = delete;

    static QString LogPath()
    {
        const QString baseName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        return QCoreApplication::applicationDirPath() + u'/' + baseName + QStringLiteral(".log");
    }

    // What was logged since the capture began.
    QByteArray NewLog() const { return ReadFile(LogPath()).mid(fLogStart); }
    // Forgets what was logged so far.
    void Restart() { fLogStart = QFileInfo(LogPath()).size(); }
    QStringList BadCopies() const { return QDir(BadFolder).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir Dir;
    const QString BadFolder = Dir.filePath(QStringLiteral("bad")) + u'/';

private:
    QLockFile fLock{LogPath() + QStringLiteral(".lock")};
    bool fLocked = false;
    QString fOldBad;
    bool fOldLogError = false;
    qint64 fLogStart = 0;
};

} // namespace kestrix::test
