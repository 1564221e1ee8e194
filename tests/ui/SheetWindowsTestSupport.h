#pragma once
// What the tests of the sheet list, the set lists and the archive window share: a copy of the sample
// library in a temporary folder, loaded the way the program loads it, with the trash, the bad-file
// folder and the archive inside that folder and the error log switched on; the message boxes answered
// and written down; and small stand-ins for the window manager, the item clipboard and the sheet
// dialog, which belong to other parts of the program.

#include "NullWindowManager.h"
#include "WindowTestSupport.h"

#include "model/Kestrix_TLB.h"
#include "storage/uUserMessage.h"
#include "ui/uListClipboard.h"
#include "ui/uSheetListForm.h"
#include "ui/uWindowManager.h"

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <ostream>
#include <vector>

// Texts in test failures as text (the same as the other window tests print them).
inline void PrintTo(const QString &aText, std::ostream *aOut)
{
    *aOut << '"' << aText.toStdString() << '"';
}
inline void PrintTo(const QStringList &aTexts, std::ostream *aOut)
{
    *aOut << '[' << aTexts.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace kestrix::test {

// Writes down what the windows ask of the window manager.
class TFakeWindowManager : public TNullWindowManager
{
public:
    struct TShow
    {
        TSWCase Case = swNone;
        IStorageSheetPtr Sheet;
        IListOfElementsPtr Set;
    };
    std::vector<TShow> Shown;
    std::vector<IStorageSheetPtr> ForgottenSheets;
    std::vector<IListOfElementsPtr> ForgottenSets;
    int Depth = 0;
    int Brackets = 0;

    void ShowSheetList(const IStorageSheetPtr &aSheet) override { Shown.push_back({swSheetList, aSheet, {}}); }
    void ShowSheetedSets(const IListOfElementsPtr &aSet, const IStorageSheetPtr &aSheet) override
    {
        Shown.push_back({swSheetedSets, aSheet, aSet});
    }
    void ShowSheetedItems(const IListOfElementsPtr &aItems, const IStorageSheetPtr &aSheet) override
    {
        Shown.push_back({swSheetedItems, aSheet, aItems});
    }
    void ShowSheetedWastes(const IStorageSheetPtr &aSheet) override { Shown.push_back({swSheetedWastes, aSheet, {}}); }
    void ShowLibrarySets(const IListOfElementsPtr &aSet) override { Shown.push_back({swLibrabrySets, {}, aSet}); }
    void ShowLibraryItems(const IListOfElementsPtr &aItems) override { Shown.push_back({swLibraryItems, {}, aItems}); }
    void ForgetSheet(const IStorageSheetPtr &aSheet) override { ForgottenSheets.push_back(aSheet); }
    void ForgetSet(const IListOfElementsPtr &aSet) override { ForgottenSets.push_back(aSet); }
    void BeginUpdate() override
    {
        ++Depth;
        ++Brackets;
    }
    void EndUpdate() override { --Depth; }
};

// The item clipboard as the windows rely on it: clones on paste, and a paste of cut sets takes them,
// with their files, out of their source list.
class TFakeClipboard : public IListClipboard
{
public:
    std::vector<IInterfacePtr> Items;
    IListOfItemsPtr Source;
    QString SourceFolder;

    void Take(const std::vector<IInterfacePtr> &aItems, const IListOfItemsPtr &aSource,
              const QString &aSourceFolder) override;
    bool HoldsOnly(const std::function<bool(IInterface *)> &aIsKind) override;
    void Paste(const std::function<void(const IInterfacePtr &)> &aEach) override;
    bool IsCut(IInterface *aItem) const override;
};

class SheetWindowsFixture : public WindowFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The folder of the sample library copy, ending in "/".
    QString Root() const { return fRoot; }
    QString SheetFolder(const QString &aName) const { return fRoot + aName + QStringLiteral(".MAT/"); }
    QString LibraryFolder() const { return fRoot + QStringLiteral("Baza/"); }
    QString ArchiveFolder() const { return fTemp.filePath(QStringLiteral("Archiwum")) + QLatin1Char('/'); }
    // The files the desktop trash holds now.
    QStringList Trashed() const;
    // Every file below the library copy, relative to it, with its size and time.
    QStringList LibrarySnapshot() const;
    // What this test added to the error log.
    QByteArray NewLog() const;

    // The loaded library: the sheet of that material name, the set of that name in a list.
    static IStorageSheetPtr Sheet(const QString &aName);
    static IListOfElementsPtr SetNamed(const IListOfElementSetsPtr &aSets, const QString &aName);

    // Shows aWindow and waits until it is active, so that keys and focus reach it.
    static ::testing::AssertionResult ShowActive(QWidget &aWindow);
    // Runs aAction on the next modal dialog once it is shown (after the call that opens it started). A
    // dialog that never comes leaves nothing behind for the next test.
    void WhenModal(std::function<void(QWidget *aDialog)> aAction, int aTries = 400);

    // Message boxes are written down and answered with fAnswer.
    std::vector<TUserMessage> fAsked;
    TMessageResult fAnswer = mrOK;

    TFakeWindowManager fManager;
    TFakeClipboard fClipboard;
    // The sheet dialog: every call is written down; it answers fEditorAnswer after fEditorChange ran.
    struct TEditorCall
    {
        IStorageSheetPtr Sheet;
        QString Caption;
    };
    std::vector<TEditorCall> fEditorCalls;
    bool fEditorAnswer = true;
    std::function<void(const IStorageSheetPtr &)> fEditorChange;

private:
    // The owner of the timers that wait for dialogs: they end with the test.
    QObject fTimers;
    QTemporaryDir fTemp;
    QString fRoot;
    QLockFile fLogLock;
    qint64 fLogStart = 0;
    QByteArray fOldTrashHome;
    bool fHadTrashHome = false;
    TMessageBoxHandler fOldBox;
    IWindowManager *fOldManager = nullptr;
    IListClipboard *fOldClipboard = nullptr;
    TSheetEditor fOldEditor;
    QLocale fOldLocale;
    struct TSavedSettings;
    std::shared_ptr<TSavedSettings> fSaved;

public:
    SheetWindowsFixture();
};

} // namespace kestrix::test
