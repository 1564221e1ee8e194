#pragma once
// A sheet library in a temporary folder: the Sheets and ElementSets folders, the bad-file folder and
// the desktop trash all point into it while a test runs, logging is on, and the messages the user
// would see are collected; the library's load report starts empty. Everything is put back, and the process-wide lists
// dropped, afterwards.

#include "model/uCutItem.h"
#include "model/uCutTool.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uSheetSettings.h"
#include "model/uStorageSheet.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"
#include "storage/uLoadReport.h"
#include "storage/uUserMessage.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kestrix::test {

struct TShownMessage
{
    QString Caption;
    QString Text;
};

class LibraryFixture : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString sheetsRoot = dir.filePath(QStringLiteral("sheets")) + u'/';
    QString libraryRoot = dir.filePath(QStringLiteral("Baza")) + u'/';
    QString badFolder = dir.filePath(QStringLiteral("bad")) + u'/';
    QString trashHome = dir.filePath(QStringLiteral("xdg"));
    std::vector<TShownMessage> messages;

    void SetUp() override
    {
        // The process's error log is one file for every test program run at the same time, and each
        // entry rewrites it: tests that read it back take turns.
        ASSERT_TRUE(fLogLock.tryLock(120000));
        const IGlobalSettingsPtr settings = GetGlobalSettings();
        fOldSheets = settings->GetDirectories()->GetSheetsFolder();
        fOldLibrary = settings->GetDirectories()->GetElementSetsFolder();
        fOldBad = settings->GetDirectories()->GetLogBadFileFolder();
        fOldLogError = settings->GetApplicationSettings()->GetLogError();
        fOldPrecision = settings->GetApplicationSettings()->GetDecimalPlacesPrecsionSheetsEle();
        settings->GetDirectories()->SetSheetsFolder(sheetsRoot);
        settings->GetDirectories()->SetElementSetsFolder(libraryRoot);
        settings->GetDirectories()->SetLogBadFileFolder(badFolder);
        settings->GetApplicationSettings()->SetLogError(true);
        QDir().mkpath(sheetsRoot);
        fOldTrashHome = qgetenv("XDG_DATA_HOME");
        fHadTrashHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", trashHome.toLocal8Bit());
        fOldHandler = SetMessageHandler([this](const QString &aCaption, const QString &aText) {
            messages.push_back({aCaption, aText});
        });
        fLogStart = QFileInfo(LogPath()).size();
        LibraryLoadReport().Take();
    }

    void TearDown() override
    {
        LibraryLoadReport().Take();
        ReleaseGlobalLists();
        SetGlobalListLoaders({});
        SetMessageHandler(fOldHandler);
        if (fHadTrashHome)
            qputenv("XDG_DATA_HOME", fOldTrashHome);
        else
            qunsetenv("XDG_DATA_HOME");
        const IGlobalSettingsPtr settings = GetGlobalSettings();
        settings->GetDirectories()->SetSheetsFolder(fOldSheets);
        settings->GetDirectories()->SetElementSetsFolder(fOldLibrary);
        settings->GetDirectories()->SetLogBadFileFolder(fOldBad);
        settings->GetApplicationSettings()->SetLogError(fOldLogError);
        settings->GetApplicationSettings()->SetDecimalPlacesPrecsionSheetsEle(fOldPrecision);
        fLogLock.unlock();
    }

    static QString LogPath()
    {
        const QString baseName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        return QCoreApplication::applicationDirPath() + u'/' + baseName + QStringLiteral(".log");
    }

    // What this test added to the process's error log.
    QByteArray NewLog() const { return ReadFile(LogPath()).mid(fLogStart); }
    bool LogHas(const QByteArray &aText) const { return NewLog().contains(aText); }

    // The copies of damaged files kept in the bad-file folder.
    QStringList BadCopies() const { return QDir(badFolder).entryList(QDir::Files, QDir::Name); }

    QString SheetFolder(const QString &aName) const { return sheetsRoot + aName + u'/'; }

    // A listed cut tool, as a sheet needs one to be saved.
    static ICutToolPtr ListedTool(int aKerf, TCutStripeKind aStrips = cskNone)
    {
        IPtr<TCutTool> tool = New<TCutTool>();
        tool->SetName(QStringLiteral("saw"));
        tool->SetCurfWidth(aKerf);
        tool->SetCutStripeKind(aStrips);
        tool->SetMaxDistanceOfCut(2500000);
        tool->SetMaxWidthCutDistance(1200000);
        tool->SetMinWidthCutDistance(30000);
        tool->SetMultiSchemeCutting(false);
        tool->SetPacketCutting(true);
        GlobalCutTools()->AddCutTool(ICutToolPtr(tool.get()), true);
        return ICutToolPtr(tool.get());
    }

    // A new sheet of the given material on its own listed tool.
    static IPtr<TStorageSheet> NewSheet(const QString &aName, int aWidth = 2800000, int aHeight = 2070000)
    {
        IPtr<TStorageSheet> sheet = New<TStorageSheet>(true, true);
        sheet->SetMaterial(ICutMaterialPtr(New<TCutMaterial>(aName, aWidth, aHeight, 5, true)));
        sheet->SetCutTool(ListedTool(4000));
        return sheet;
    }

    static ICutElementPtr Element(const QString &aName, int aWidth, int aHeight, int aCount, bool aStructure = true)
    {
        return ICutElementPtr(New<TCutElement>(aName, aWidth, aHeight, aCount, aStructure));
    }

    static IListOfElementsPtr Set(const QString &aName, std::initializer_list<ICutElementPtr> aElements)
    {
        IListOfElementsPtr set = New<TListOfElements>();
        set->SetName(aName);
        for (const ICutElementPtr &element : aElements)
            set->Add(element);
        return set;
    }

private:
    QLockFile fLogLock{LogPath() + QStringLiteral(".lock")};
    QString fOldSheets;
    QString fOldLibrary;
    QString fOldBad;
    bool fOldLogError = false;
    int fOldPrecision = 0;
    QByteArray fOldTrashHome;
    bool fHadTrashHome = false;
    TMessageHandler fOldHandler;
    qint64 fLogStart = 0;
};

} // namespace kestrix::test
