/*
 * Runs the program's start-up steps inside the test process, on an ini and a library folder in the
 * test's own temporary folder. The fixture saves the global settings, empties the global lists and
 * the load report, and routes every message to a handler that records its caption and text.
 * `start` follows the program's order: settings from the options, then the lists, then the load
 * report. Tests check the recorded messages in the order they were shown, the lists' counts, and
 * what reaches the ini and the error log. TearDown puts the handler, the loaders, the report and
 * the settings back.
 */
#include "StartupTestSupport.h"

#include "app/uStartup.h"
#include "model/uGlobalLists.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"
#include "storage/uLoadReport.h"
#include "storage/uUserMessage.h"
#include "ui/uMasterForm.h"
#include "ui/uSingleInstance.h"
#include "ui/uWindowManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

// One message as it was put up; tests compare these in the order of showing.
struct TShown
{
    QString Caption;
    QString Text;
};

// The start-up's steps in this process, on settings and a library of the test's own, with every
// message answered and written down.
class StartupTest : public ::testing::Test
{
protected:
    // The settings are saved before anything is released, so TearDown can restore them.
    void SetUp() override
    {
        fSaved = GetGlobalSettings()->Config();
        ReleaseGlobalLists();
        // With the loaders reset, the veneer list opened next holds only the built-in veneers, and
        // its count is kept. The lists are then released again, so each test opens its own.
        SetGlobalListLoaders({});
        fBuiltInVeneers = GlobalVeneerList()->Count();
        ReleaseGlobalLists();
        ReleaseGlobalSettings(false);
        // Taking the report empties it, so entries left by an earlier test are not shown in this
        // one.
        LibraryLoadReport().Take();
        // The previous handler is kept for TearDown; SafeAnswer picks the reply from the message's
        // buttons.
        fOldHandler = SetMessageBoxHandler([this](const TUserMessage &aMessage) {
            fShown.push_back({aMessage.Caption, aMessage.Text});
            return SafeAnswer(aMessage.Buttons);
        });
        fIni = fFolder.filePath(u"kestrix.ini"_qs);
        fLibrary = fFolder.filePath(u"library"_qs);
    }
    // Restores in reverse of SetUp; the settings config comes last, after the lists are closed.
    void TearDown() override
    {
        CloseProgramData(false);
        SetGlobalListLoaders({});
        LibraryLoadReport().Take();
        SetMessageBoxHandler(fOldHandler);
        ConfigureGlobalSettings(fSaved);
    }

    // An ASSERT here returns only from this helper, and the test goes on without the file.
    void writeIni(const QByteArray &aText)
    {
        QFile file(fIni);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(aText);
    }
    static void writeFile(const QString &aPath, const QByteArray &aText)
    {
        QFile file(aPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(aText);
    }
    // Settings, lists and the load report, as the program starts.
    void start(const TProgramOptions &aOptions)
    {
        ASSERT_TRUE(OpenProgramSettings(aOptions));
        OpenGlobalLists();
        ShowLibraryLoadReport();
    }
    // Neither path exists until a test writes the ini or copies the library there.
    TProgramOptions options() const { return {fIni, fLibrary}; }
    QStringList captions() const
    {
        QStringList captions;
        for (const TShown &shown : fShown)
            captions << shown.Caption;
        return captions;
    }

    TGlobalSettingsConfig fSaved;
    // The veneers the program knows without a file ("<no veneer>" first).
    int fBuiltInVeneers = 0;
    TMessageBoxHandler fOldHandler;
    std::vector<TShown> fShown;
    QTemporaryDir fFolder;
    QString fIni;
    QString fLibrary;
};

TEST_F(StartupTest, TheSampleLibraryStartsWithoutAMessage)
{
    ASSERT_TRUE(CopySampleLibrary(fLibrary));
    start(options());
    EXPECT_TRUE(fShown.empty()) << captions().join(u", ").toStdString();
    EXPECT_EQ(GlobalStorageSheets()->Count(), 3);
    EXPECT_GT(GlobalVeneerList()->Count(), 1);
    EXPECT_EQ(GetGlobalSettings()->GetDirectories()->GetSheetsFolder(), QDir(fLibrary).absolutePath() + u'/');
    EXPECT_GE(GetGlobalSettings()->Config().Printers.PrinterCount, 1) << "the PDF printer is always there";
    // The `.~roz` file is the copy taken of a sheet file that was read.
    EXPECT_TRUE(QFileInfo::exists(fLibrary + u"/Birch plywood 18 mm.MAT/Matryca.~roz"_qs))
        << "the program keeps copies of the sheet files it read";
}

TEST_F(StartupTest, EachMissingFileIsReportedAsItsListIsOpened)
{
    ASSERT_TRUE(QDir().mkpath(fLibrary));
    start(options());
    // An empty library folder gives two messages, veneers first and then the library; no storage
    // message appears.
    ASSERT_EQ(fShown.size(), 2U) << captions().join(u", ").toStdString();
    EXPECT_EQ(fShown[0].Caption, u"No cut veneers file"_qs);
    EXPECT_EQ(fShown[0].Text, u"No file with Veneers settings - veneers maybe lost. Create standard Veneer."_qs);
    EXPECT_EQ(fShown[1].Caption, u"No Library file"_qs);
    EXPECT_EQ(fShown[1].Text, u"No file with Library list - Library maybe lost."_qs);
    EXPECT_EQ(GlobalVeneerList()->Count(), fBuiltInVeneers);
    EXPECT_EQ(GlobalVeneerList()->GetVeneerIdx(0)->GetName(), u"<no veneer>"_qs);
    EXPECT_EQ(GlobalLibrarySets()->Count(), 0);
    EXPECT_EQ(GlobalStorageSheets()->Count(), 0);
}

TEST_F(StartupTest, FoldersThatAreMissingGiveAllThreeMessagesInOrder)
{
    // A library folder that is gone (the command line checks that it is there; the ini cannot).
    start({fIni, fFolder.filePath(u"nowhere"_qs)});
    // A missing folder adds the third message, "No storage file", after the other two.
    EXPECT_EQ(captions(), QStringList({u"No cut veneers file"_qs, u"No Library file"_qs, u"No storage file"_qs}));
    EXPECT_EQ(fShown.back().Text, u"No file with storage - Sheets abd Elements Sets maybe lost."_qs);
    EXPECT_EQ(GlobalStorageSheets()->Count(), 0);
}

TEST_F(StartupTest, ADamagedVeneerFileIsReportedAndTheListStaysEmpty)
{
    ASSERT_TRUE(CopySampleLibrary(fLibrary));
    writeFile(fLibrary + u"/veneer.ini"_qs, QByteArray("\x01\x02 not a veneer list \xff\xfe", 24));
    // With the Backup copy removed as well, the expected veneer list is only the built-in one.
    ASSERT_TRUE(QFile::remove(fLibrary + u"/Backup/veneer.ini"_qs));
    start(options());
    ASSERT_FALSE(fShown.empty());
    EXPECT_EQ(fShown.front().Caption, u"No cut veneers file"_qs);
    EXPECT_EQ(GlobalVeneerList()->Count(), fBuiltInVeneers);
    EXPECT_EQ(GlobalStorageSheets()->Count(), 3) << "the rest of the library is read";
}

TEST_F(StartupTest, WhatTheLoadLeftOutIsShownInOneMessage)
{
    ASSERT_TRUE(CopySampleLibrary(fLibrary));
    const QString damaged = fLibrary + u"/Birch plywood 18 mm.MAT/Matryca.roz"_qs;
    writeFile(damaged, "this is not a sheet\r\n");
    start(options());
    ASSERT_EQ(fShown.size(), 1U) << captions().join(u", ").toStdString();
    EXPECT_EQ(fShown[0].Caption, u"Library not read completely"_qs);
    EXPECT_TRUE(fShown[0].Text.contains(u"Matryca.roz"_qs)) << fShown[0].Text.toStdString();
    // The sample's three sheets less the damaged one leave two; the one message names the file.
    EXPECT_EQ(GlobalStorageSheets()->Count(), 2);
    // ShowLibraryLoadReport took the entries, so a second Take finds none.
    EXPECT_TRUE(LibraryLoadReport().Take().empty()) << "the report was taken";
}

TEST_F(StartupTest, ALongLoadReportIsCut)
{
    // 25 entries: file0 to file19 are listed (20), and the remaining 25 − 20 = 5 are summed up as
    // "5 more".
    for (int i = 0; i < 25; ++i)
        LibraryLoadReport().Add({QStringLiteral("file%1").arg(i), 0, u"damaged"_qs, {}});
    ShowLibraryLoadReport();
    ASSERT_EQ(fShown.size(), 1U);
    EXPECT_TRUE(fShown[0].Text.contains(u"file19"_qs));
    EXPECT_FALSE(fShown[0].Text.contains(u"file20"_qs));
    EXPECT_TRUE(fShown[0].Text.contains(u"5 more"_qs));
}

TEST_F(StartupTest, ASettingsFileThatDoesNotReadStopsTheStartWithAMessage)
{
    // The key "Letf" is not one the section takes, so the settings do not open and the message
    // names the key.
    writeIni("[ WindowSettings]\r\nLetf=left\r\n");
    EXPECT_FALSE(OpenProgramSettings({fIni, {}}));
    ASSERT_EQ(fShown.size(), 1U);
    EXPECT_EQ(fShown[0].Caption, u"Settings file error"_qs);
    EXPECT_TRUE(fShown[0].Text.contains(u"Letf"_qs)) << fShown[0].Text.toStdString();
}

// An ini value the program does not take as written starts the program all the same, and is named in
// the error log with its key, its value and what is used instead.
TEST_F(StartupTest, ASettingsValueNotTakenAsWrittenIsNamedInTheErrorLog)
{
    // The log is one file for the test program's processes: they take turns.
    const QString log = QCoreApplication::applicationDirPath() + u'/'
                        + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + u".log"_qs;
    // Processes of the test program take turns on the log through this lock, waiting up to 120 s.
    // Only bytes after `logStart` are read, so older entries do not count.
    QLockFile lock(log + u".lock"_qs);
    ASSERT_TRUE(lock.tryLock(120000));
    const qint64 logStart = QFileInfo(log).size();
    writeIni("[ApplicationSettings]\r\nLogError=1\r\n[EngineSettings]\r\nSearchMode=turbo\r\nOptimiserThreads=999\r\n");
    ASSERT_TRUE(OpenProgramSettings({fIni, {}}));
    EXPECT_TRUE(fShown.empty());
    // "turbo" is not a search mode, so smClassic is used; the log also records 999 threads as 64.
    EXPECT_EQ(GetGlobalSettings()->GetEngineSettings()->GetSearchMode(), smClassic);

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString logged = QString::fromLocal8Bit(file.readAll().mid(logStart));
    for (const QString &entry :
         {u"\"turbo\" for the key \"SearchMode\" in the section [EngineSettings]"_qs, u"uses \"smClassic\" instead"_qs,
          u"\"999\" for the key \"OptimiserThreads\""_qs, u"uses \"64\" instead"_qs})
        EXPECT_TRUE(logged.contains(entry)) << logged.toStdString();
    // One error entry for each value not taken as written: two.
    EXPECT_EQ(logged.count(u"Error: 60:"_qs), 2) << logged.toStdString();
    EXPECT_TRUE(logged.contains(fIni)) << logged.toStdString();
}

TEST_F(StartupTest, TheLibraryOfTheCommandLineIsNotWrittenIntoTheIni)
{
    ASSERT_TRUE(CopySampleLibrary(fLibrary));
    // The own sheets folder, with a trailing slash, is written to the ini. The command line's
    // library replaces it only for this run.
    const QByteArray own = QFile::encodeName(fFolder.filePath(u"own-sheets"_qs)) + '/';
    writeIni("[Directories]\r\nSheets=" + own + "\r\n");
    start(options());
    EXPECT_EQ(GlobalStorageSheets()->Count(), 3) << "the sheets come from the command line's library";
    // Closing with true writes the ini, which is then read back.
    ASSERT_TRUE(CloseProgramData(true));
    QFile ini(fIni);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains(QByteArray(QByteArray("Sheets=") + own))) << text.toStdString();
    EXPECT_TRUE(text.contains("ElementSets=%PROGRAM%\\Baza")) << text.toStdString();
}

TEST_F(StartupTest, TheProgramShowsTheSheetListAndWritesItsSettingsAtTheEnd)
{
    ASSERT_TRUE(CopySampleLibrary(fLibrary));
    // The guard on the test's folder must be won before RunProgram is given it.
    TSingleInstance instance(fFolder.path());
    ASSERT_TRUE(instance.TryToBeFirst());
    TSWCase shown = swNone;
    QString title;
    // The timer fires inside RunProgram's event loop. The lambda's locals outlive it because
    // RunProgram returns only after the program ends, and an ASSERT in it returns only from the
    // lambda.
    QTimer::singleShot(100, [&] {
        TMasterForm *master = TMasterForm::Instance();
        ASSERT_NE(master, nullptr);
        title = master->windowTitle();
        shown = WindowManager() ? WindowManager()->GetShowedWindow() : swNone;
        // The title-bar close: the sheet list asks "Close the program?", answered OK, and the program ends.
        SetMessageBoxHandler([this](const TUserMessage &aMessage) {
            fShown.push_back({aMessage.Caption, aMessage.Text});
            return mrOK;
        });
        master->close();
    });
    // The program puts up its own message box; the test's answerer comes back after the test.
    const int result = RunProgram(options(), instance);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(title, u"Kestrix"_qs);
    EXPECT_EQ(shown, swSheetList);
    // After the end, the master window and the window manager are both released.
    EXPECT_EQ(TMasterForm::Instance(), nullptr);
    EXPECT_EQ(WindowManager(), nullptr);
    QFile ini(fIni);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly)) << "the settings are written at the end";
    EXPECT_TRUE(ini.readAll().contains("[ WindowSettings]"));
}

TEST_F(StartupTest, Arguments)
{
    ASSERT_TRUE(QDir().mkpath(fLibrary));
    // A valid case must leave the error empty, and an invalid one must fill it. A new ini in an
    // existing folder is valid, while an ini in a missing folder is not. So are `--library`
    // without a value, an ini path that is a folder, and an unknown option.
    const struct
    {
        QStringList Arguments;
        bool Valid;
    } cases[] = {
        {{}, true},
        {{u"--library"_qs, fLibrary}, true},
        {{u"--ini"_qs, fFolder.filePath(u"new.ini"_qs), u"--library"_qs, fLibrary}, true},
        {{u"--library"_qs}, false},
        {{u"--library"_qs, fFolder.filePath(u"missing"_qs)}, false},
        {{u"--ini"_qs, fFolder.filePath(u"missing/kestrix.ini"_qs)}, false},
        {{u"--ini"_qs, fLibrary}, false},
        {{u"--sheet"_qs, u"x"_qs}, false},
    };
    for (const auto &c : cases) {
        TProgramOptions parsed;
        QString error;
        EXPECT_EQ(ParseProgramArguments(c.Arguments, parsed, error), c.Valid) << c.Arguments.join(u' ').toStdString();
        EXPECT_EQ(error.isEmpty(), c.Valid) << error.toStdString();
    }
    TProgramOptions parsed;
    QString error;
    ASSERT_TRUE(ParseProgramArguments({u"--ini"_qs, fIni, u"--library"_qs, fLibrary}, parsed, error));
    EXPECT_EQ(parsed.IniFile, fIni);
    EXPECT_EQ(parsed.LibraryFolder, fLibrary);
}

} // namespace
} // namespace kestrix::test
