// The sheet list over a copy of the sample library: its rows and commands, adding, editing, deleting,
// copying and pasting sheets with what that does on disk, opening a sheet's orders, and saving the
// library, also where the disk refuses.

#include "SheetWindowsTestSupport.h"

#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uStorageSheet.h"
#include "settings/uGlobalSettings.h"
#include "storage/uSaveSetManager.h"
#include "support/TestSupport.h"
#include "ui/uSheetListForm.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

// Drives the sheet list window through its public calls, simulated keys and mouse clicks, against
// the library copy the fixture prepares. It then checks the rows, the enabled commands and the
// files in each sheet folder. It also checks what the fixture recorded of dialogs, messages, shown
// windows and the clipboard. Every test builds its own window and sizes, shows and focuses it with
// show() before acting. The three names below are the sample library's sheet materials, in the
// order the list first shows them, and other sheets are reached by these names through Sheet() and
// SheetFolder().
const QString kBirch = QStringLiteral("Birch plywood 18 mm");
const QString kOak = QStringLiteral("Oak veneered MDF 19 mm");
const QString kWhite = QStringLiteral("White melamine chipboard 18 mm");

class SheetListFormTest : public SheetWindowsFixture
{
protected:
    // Reads the six displayed columns of one row, matching the six header captions checked in the
    // first test, so a whole row compares in one expectation.
    static QStringList rowTexts(const TSheetListForm &aWindow, int aRow)
    {
        QStringList texts;
        for (int column = 0; column < 6; ++column)
            texts << aWindow.RowCellText(aRow, column);
        return texts;
    }
    // Collects the name column of the sheet rows only: ItemRowCount leaves out the closing add
    // row, so a library of three sheets gives three names while RowCount is four.
    static QStringList names(const TSheetListForm &aWindow)
    {
        QStringList result;
        for (int row = 0; row < aWindow.ItemRowCount(); ++row)
            result << aWindow.RowCellText(row, 0);
        return result;
    }
    // Gives the window a fixed size so rows have a place on screen for mouse clicks, then puts the
    // focus in the list, which the key tests rely on and the Tab test checks afterwards.
    static void show(TSheetListForm &aWindow)
    {
        aWindow.resize(820, 420);
        aWindow.ShowMe();
        ASSERT_TRUE(ShowActive(aWindow));
        aWindow.ListView()->setFocus();
    }
};

TEST_F(SheetListFormTest, RowsShowEachSheetOfTheLibraryAndEndWithTheAddRow)
{
    TSheetListForm window;
    show(window);
    const QAbstractItemModel *model = window.ListView()->model();
    QStringList captions;
    for (int column = 0; column < model->columnCount(); ++column)
        captions << model->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"Name", "Length", "Width", "Structure", "Count", "Count of order"}));
    // Three sheets plus the add row.
    ASSERT_EQ(window.RowCount(), 4);
    EXPECT_EQ(rowTexts(window, 0), (QStringList{kBirch, "2500", "1250", "+", "12 pcs", "3 pcs"}));
    EXPECT_EQ(rowTexts(window, 1), (QStringList{kOak, "2800", "2070", "+", "6 pcs", "2 pcs"}));
    EXPECT_EQ(rowTexts(window, 2), (QStringList{kWhite, "2800", "2070", "", "40 pcs", "2 pcs"}));
    EXPECT_EQ(window.RowCellText(3, 0), QStringLiteral("Add Sheet"));
    EXPECT_EQ(window.TitlePanel()->text(), QStringLiteral("List of sheets"));
    // The counts of orders come from the sheet files: no order was read to show them.
    EXPECT_FALSE(dynamic_cast<TStorageSheet *>(Sheet(kBirch).get())->GetSetsReadFromDisk());
    GrabIfAsked(window, QStringLiteral("sheet-list"));

    // A reel has no length of its own.
    Sheet(kOak)->GetSettings()->SetItsReel(true);
    // The change is made on the model directly, so the list is refreshed before it is read.
    window.RefreshList();
    EXPECT_EQ(window.RowCellText(1, 1), QStringLiteral("Reel"));

    // Lengths in the display unit, with the unit when the settings show it.
    GetGlobalSettings()->GetApplicationSettings()->SetShowUnitOnList(true);
    // 2070500 shows as 2070.5 mm, so the stored length counts thousandths of a millimetre, while
    // Birch's 1250 shows with no decimals.
    Sheet(kWhite)->GetMaterial()->SetHeight(2070500);
    window.RefreshList();
    EXPECT_EQ(window.RowCellText(0, 2), QStringLiteral("1250 mm"));
    EXPECT_EQ(window.RowCellText(2, 2), QStringLiteral("2070.5 mm"));
    GrabIfAsked(window, QStringLiteral("sheet-list-unit"));
}

TEST_F(SheetListFormTest, CommandsFollowTheSelectionAndTheClipboard)
{
    TSheetListForm window;
    show(window);
    // Each case names a selection, the list rows to select for it, and the expected enabled state
    // of the four commands that depend on the selection.
    struct TCase
    {
        const char *Selection;
        std::vector<int> Rows;
        bool Delete, Edit, View, Copy;
    };
    // Edit and View need exactly one sheet, while Delete and Copy take one or more; with nothing
    // selected, as when the add row is current, none of the four is enabled.
    const TCase cases[] = {
        {"one sheet", {0}, true, true, true, true},
        {"two sheets", {0, 2}, true, false, false, true},
        {"the add row", {}, false, false, false, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Selection);
        // Each case starts from an empty selection, and UpdateCommands is called to recompute the
        // action states before they are read.
        window.ClearSelection();
        for (int row : c.Rows)
            window.SelectItem(window.Row(row).Item.get(), true);
        window.UpdateCommands();
        EXPECT_EQ(window.SheetDeleteAction()->isEnabled(), c.Delete);
        EXPECT_EQ(window.SheetEditAction()->isEnabled(), c.Edit);
        EXPECT_EQ(window.ViewSheetListOfSetsAction()->isEnabled(), c.View);
        EXPECT_EQ(window.CopyAction()->isEnabled(), c.Copy);
        // Cut and the commands that do not depend on the selection keep the same state in every
        // case.
        EXPECT_FALSE(window.CutAction()->isEnabled());
        EXPECT_TRUE(window.SheetAddAction()->isEnabled());
        EXPECT_TRUE(window.ViewLibraryAction()->isEnabled());
        EXPECT_TRUE(window.ArchiwumFileAction()->isEnabled());
        EXPECT_TRUE(window.SaveAction()->isEnabled());
        EXPECT_TRUE(window.PrintAction()->isEnabled());
    }
    EXPECT_EQ(window.SaveAction()->text(), QStringLiteral("Save"));
    EXPECT_EQ(window.SaveAction()->toolTip(), QStringLiteral("Save storage."));
    EXPECT_EQ(window.ArchiwumFileAction()->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(window.ViewLibraryAction()->shortcut(), QKeySequence(Qt::Key_F5));

    // Paste waits for sheets on the clipboard: a set there does not do.
    EXPECT_FALSE(window.PasteAction()->isEnabled());
    // A library set is put on the clipboard first, with a null source and an empty string, to show
    // that only sheet items enable Paste.
    fClipboard.Take({IInterfacePtr(GlobalLibrarySets()->GetSet(0).get())}, nullptr, QString());
    window.UpdateCommands();
    EXPECT_FALSE(window.PasteAction()->isEnabled());
    fClipboard.Take({window.Row(0).Item}, nullptr, QString());
    window.UpdateCommands();
    EXPECT_TRUE(window.PasteAction()->isEnabled());

    // The sorts a sheet list offers, each by its header too.
    EXPECT_EQ(window.SortPopupMenu()->actions().size(), 7);
    EXPECT_NE(window.SortMenuEntry(ciskCountOfOders), nullptr);
    // Column 4 is Count: Oak 6, Birch 12 and White 40 give the ascending order below, and the
    // chosen sort is stored in the application settings as ciskCount.
    window.SortByColumn(4);
    EXPECT_EQ(names(window), (QStringList{kOak, kBirch, kWhite}));
    EXPECT_EQ(GetGlobalSettings()->GetApplicationSettings()->GetSheetSortKind(), ciskCount);
}

TEST_F(SheetListFormTest, EnterOnTheAddRowAsksForANewSheetAndOnASheetOpensItsOrders)
{
    TSheetListForm window;
    show(window);
    // The properties dialog will answer cancel, so the new sheet is dropped.
    fEditorAnswer = false;
    // Clearing the selection and focusing the placeholder row makes Return act on the add row
    // rather than on a sheet.
    window.SelectAsOnly(nullptr);
    window.FocusRow(window.PlaceholderRow());
    QTest::keyClick(window.ListView(), Qt::Key_Return);
    ASSERT_EQ(fEditorCalls.size(), 1u);
    EXPECT_EQ(fEditorCalls[0].Caption, QStringLiteral("Sheet properties"));
    // Cancelled: still three sheets, and no window was shown.
    EXPECT_EQ(window.Items()->Count(), 3);
    EXPECT_TRUE(fManager.Shown.empty());

    const IStorageSheetPtr oak = Sheet(kOak);
    window.SetCurrentSheet(oak);
    // Return on a sheet skips the properties dialog and asks the manager for that sheet's orders
    // window, so the editor call count stays at one.
    QTest::keyClick(window.ListView(), Qt::Key_Return);
    ASSERT_EQ(fManager.Shown.size(), 1u);
    EXPECT_EQ(fManager.Shown[0].Case, swSheetedSets);
    EXPECT_EQ(fManager.Shown[0].Sheet, oak);
    // The orders were read on the way.
    EXPECT_TRUE(dynamic_cast<TStorageSheet *>(oak.get())->GetSetsReadFromDisk());
    EXPECT_EQ(oak->ElementSetCount(), 2);
    EXPECT_EQ(fEditorCalls.size(), 1u);

    // A double click does the same; F5 shows the library.
    const QRect rect = window.ListView()->visualRect(window.ListView()->model()->index(0, 1));
    // The double click lands in column 1 of row 0, which is Birch.
    QTest::mouseDClick(window.ListView()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    ASSERT_EQ(fManager.Shown.size(), 2u);
    EXPECT_EQ(fManager.Shown[1].Sheet, Sheet(kBirch));
    window.ViewLibraryAction()->trigger();
    ASSERT_EQ(fManager.Shown.size(), 3u);
    EXPECT_EQ(fManager.Shown[2].Case, swLibrabrySets);

    // As the window manager hands the window a sheet and the history reads it back.
    window.SetWindowData({Sheet(kWhite), nullptr}, true);
    EXPECT_EQ(window.CurrentSheet(), Sheet(kWhite));
    EXPECT_EQ(window.WindowData().Sheet, Sheet(kWhite));
    EXPECT_EQ(GetStorageSheetsCursor()->CurrentItem().get(), static_cast<IInterface *>(Sheet(kWhite).get()));
    EXPECT_EQ(fManager.Showed, swSheetList);
}

TEST_F(SheetListFormTest, AddingASheetAndCancellingChangesNothingOnDisk)
{
    TSheetListForm window;
    show(window);
    // A snapshot of the library files taken before and after shows that a cancelled add writes
    // nothing, even though the dialog changed the new sheet's name.
    const QStringList before = LibrarySnapshot();
    fEditorAnswer = false;
    fEditorChange = [](const IStorageSheetPtr &aSheet) { aSheet->GetMaterial()->SetName(QStringLiteral("Beech")); };
    // Insert triggers the add command.
    QTest::keyClick(window.ListView(), Qt::Key_Insert);
    ASSERT_EQ(fEditorCalls.size(), 1u);
    EXPECT_EQ(window.Items()->Count(), 3);
    EXPECT_EQ(window.RowCount(), 4);
    EXPECT_EQ(LibrarySnapshot(), before);
}

TEST_F(SheetListFormTest, AnAddedSheetIsWrittenAtOnceAndBecomesCurrent)
{
    TSheetListForm window;
    show(window);
    // Runs inside the properties dialog; 3050 and 1300 mm reach Matryca.roz as 305.0 and 130.0, a
    // tenth of the millimetre figure.
    fEditorChange = [](const IStorageSheetPtr &aSheet) {
        aSheet->GetMaterial()->SetName(QStringLiteral("Beech 22 mm"));
        aSheet->GetMaterial()->SetWidth(3050 * kMm);
        aSheet->GetMaterial()->SetHeight(1300 * kMm);
    };
    window.SheetAddAction()->trigger();
    ASSERT_EQ(window.Items()->Count(), 4);
    const IStorageSheetPtr added = window.CurrentSheet();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetMaterial()->GetName(), QStringLiteral("Beech 22 mm"));
    EXPECT_EQ(window.SelectedCount(), 1);
    // The new sheet's folder is named after its material name, and both sheet files exist at once,
    // without a save.
    const QString folder = SheetFolder(QStringLiteral("Beech 22 mm"));
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("Matryca.roz")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Matryca.set")));
    EXPECT_TRUE(ReadFile(folder + QStringLiteral("Matryca.roz")).startsWith("Beech 22 mm\r\n305.0  130.0"));
    // No message box was raised by the add.
    EXPECT_TRUE(fAsked.empty());
}

TEST_F(SheetListFormTest, TabEditsTheCurrentSheetAndWritesItsFiles)
{
    TSheetListForm window;
    show(window);
    window.SetCurrentSheet(Sheet(kWhite));
    fEditorChange = [](const IStorageSheetPtr &aSheet) { aSheet->GetMaterial()->SetCount(35); };
    // Tab opens the properties dialog on the current sheet.
    QTest::keyClick(window.ListView(), Qt::Key_Tab);
    ASSERT_EQ(fEditorCalls.size(), 1u);
    EXPECT_EQ(fEditorCalls[0].Sheet, Sheet(kWhite));
    EXPECT_EQ(fEditorCalls[0].Caption, QStringLiteral("Sheet properties"));
    // White is row 2; the new count shows there and is already in its sheet file.
    EXPECT_EQ(window.RowCellText(2, 4), QStringLiteral("35 pcs"));
    EXPECT_TRUE(ReadFile(SheetFolder(kWhite) + QStringLiteral("Matryca.roz")).contains("  1  35  "));
    // The focus stayed in the list.
    EXPECT_TRUE(window.ListView()->hasFocus());

    // Cancel in the dialog writes nothing.
    const QStringList before = LibrarySnapshot();
    fEditorAnswer = false;
    QTest::keyClick(window.ListView(), Qt::Key_Tab);
    EXPECT_EQ(LibrarySnapshot(), before);
}

TEST_F(SheetListFormTest, DeletingASheetAsksMovesItsFolderToTheTrashAndForgetsIt)
{
    TSheetListForm window;
    show(window);
    const IStorageSheetPtr oak = Sheet(kOak);
    window.SetCurrentSheet(oak);

    // With mrCancel the question is asked, but nothing is deleted and the folder stays.
    fAnswer = mrCancel;
    QTest::keyClick(window.ListView(), Qt::Key_Delete);
    ASSERT_EQ(fAsked.size(), 1u);
    EXPECT_EQ(fAsked[0].Caption, QStringLiteral("Delete Sheet and Oders?"));
    EXPECT_EQ(fAsked[0].Text, QStringLiteral("Are You shure delete current sheet: ") + kOak
                                  + QStringLiteral(" and all sheet's'oders?"));
    EXPECT_EQ(fAsked[0].Buttons, mbOKCancel);
    EXPECT_EQ(window.Items()->Count(), 3);
    EXPECT_TRUE(QDir(SheetFolder(kOak)).exists());

    fAnswer = mrOK;
    // With mrOK the sheet leaves the list and its folder moves to the trash under its folder name.
    // The manager is told to forget it, in at least one bracket that is closed again, so Depth is
    // back at 0.
    QTest::keyClick(window.ListView(), Qt::Key_Delete);
    EXPECT_EQ(window.Items()->Count(), 2);
    EXPECT_FALSE(QDir(SheetFolder(kOak)).exists());
    EXPECT_TRUE(Trashed().contains(kOak + QStringLiteral(".MAT")));
    ASSERT_EQ(fManager.ForgottenSheets.size(), 1u);
    EXPECT_EQ(fManager.ForgottenSheets[0], oak);
    EXPECT_EQ(fManager.Depth, 0);
    EXPECT_GE(fManager.Brackets, 1);
    // The row after the deleted one is current.
    EXPECT_EQ(window.CurrentSheet(), Sheet(kWhite));
    EXPECT_EQ(window.SelectedCount(), 1);
}

TEST_F(SheetListFormTest, DeletingASheetWhoseFolderIsGoneLogsCode40AndStillRemovesIt)
{
    TSheetListForm window;
    show(window);
    window.SetCurrentSheet(Sheet(kWhite));
    // Removing the folder first means there is nothing to move to the trash; the sheet is still
    // taken out of the list.
    ASSERT_TRUE(QDir(SheetFolder(kWhite)).removeRecursively());
    QTest::keyClick(window.ListView(), Qt::Key_Delete);
    EXPECT_EQ(window.Items()->Count(), 2);
    EXPECT_EQ(names(window), (QStringList{kBirch, kOak}));
    // The log must hold error code 40 and the folder path, with its trailing slash cut by
    // chopped(1), followed by " _".
    const QByteArray log = NewLog();
    EXPECT_TRUE(log.contains("Error: 40:")) << log.constData();
    EXPECT_TRUE(log.contains(QByteArray(SheetFolder(kWhite).chopped(1).toUtf8() + " _"))) << log.constData();
    // The last row went: the one before it is current.
    EXPECT_EQ(window.CurrentSheet(), Sheet(kOak));
}

TEST_F(SheetListFormTest, DeletingSeveralSheetsAsksWithTheSeveralText)
{
    TSheetListForm window;
    show(window);
    // Two selected rows switch the question to the plural caption and text.
    window.SelectAsOnly(window.Row(0).Item.get());
    window.SelectItem(window.Row(1).Item.get(), true);
    fAnswer = mrCancel;
    window.SheetDeleteAction()->trigger();
    ASSERT_EQ(fAsked.size(), 1u);
    EXPECT_EQ(fAsked[0].Caption, QStringLiteral("Delete Sheets and Oders?"));
    EXPECT_EQ(fAsked[0].Text, QStringLiteral("Are You shure to delete all selected sheets and all sheet's'oders?"));
    EXPECT_EQ(window.Items()->Count(), 3);

    fAnswer = mrOK;
    window.SheetDeleteAction()->trigger();
    // Birch and Oak both go, each forgotten by the manager, and the one remaining sheet becomes
    // current.
    EXPECT_EQ(names(window), QStringList{kWhite});
    EXPECT_EQ(fManager.ForgottenSheets.size(), 2u);
    EXPECT_EQ(window.CurrentSheet(), Sheet(kWhite));
}

TEST_F(SheetListFormTest, APastedSheetGetsANewFolderOfItsOwnWithoutTheOrders)
{
    TSheetListForm window;
    show(window);
    const IStorageSheetPtr birch = Sheet(kBirch);
    window.SetCurrentSheet(birch);
    // The original's file list is kept to prove that the paste leaves it untouched.
    const QStringList birchFiles = QDir(SheetFolder(kBirch)).entryList(QDir::Files, QDir::Name);
    // Ctrl+C puts the sheet on the clipboard with no source.
    QTest::keyClick(window.ListView(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(fClipboard.Items.size(), 1u);
    EXPECT_FALSE(fClipboard.Source);
    ASSERT_TRUE(window.PasteAction()->isEnabled());
    // Ctrl+V makes a new sheet from the clipboard content.
    QTest::keyClick(window.ListView(), Qt::Key_V, Qt::ControlModifier);

    ASSERT_EQ(window.Items()->Count(), 4);
    const IStorageSheetPtr pasted = window.CurrentSheet();
    ASSERT_TRUE(pasted);
    EXPECT_NE(pasted, birch);
    EXPECT_EQ(window.SelectedCount(), 1);
    EXPECT_EQ(pasted->GetMaterial()->GetName(), kBirch);
    // The copy keeps the material name but gets its folder with _1 added, so it does not share the
    // original's folder. Only the two sheet files are copied, so the copy starts with no orders.
    EXPECT_EQ(pasted->GetFolder(), kBirch + QStringLiteral("_1.MAT/"));
    const QString copy = SheetFolder(kBirch + QStringLiteral("_1"));
    EXPECT_EQ(QDir(copy).entryList(QDir::Files, QDir::Name), (QStringList{"Matryca.roz", "Matryca.set"}));
    EXPECT_EQ(ReadFile(copy + QStringLiteral("Matryca.roz")),
              ReadFile(SheetFolder(kBirch) + QStringLiteral("Matryca.roz")));
    EXPECT_EQ(pasted->ElementSetCount(), 0);
    // The original and its folder are as they were.
    EXPECT_EQ(birch->GetFolder(), kBirch + QStringLiteral(".MAT/"));
    EXPECT_EQ(QDir(SheetFolder(kBirch)).entryList(QDir::Files, QDir::Name), birchFiles);
    // Pasting empties the clipboard.
    EXPECT_TRUE(fClipboard.Items.empty());
}

TEST_F(SheetListFormTest, SaveStorageSaysHowItWent)
{
    TSheetListForm window;
    show(window);
    // The set is renamed in memory only; the save must write the new name into the set's file,
    // which keeps its old file name.
    const IListOfElementsPtr desks = SetNamed(Sheet(kBirch)->ElementSets(), QStringLiteral("Two children's desks"));
    ASSERT_TRUE(desks);
    desks->SetName(QStringLiteral("Three children's desks"));
    window.SaveAction()->trigger();
    ASSERT_EQ(fAsked.size(), 1u);
    EXPECT_EQ(fAsked[0].Caption, QStringLiteral("Kestrix"));
    EXPECT_EQ(fAsked[0].Text, QStringLiteral("Save stogare succefull."));
    EXPECT_TRUE(ReadFile(SheetFolder(kBirch) + QStringLiteral("Two children's desks.###"))
                    .startsWith("Three children's desks"));

    // A sheet file that cannot be replaced (a folder stands where it should be, which stops root too).
    const QString matrix = SheetFolder(kOak) + QStringLiteral("Matryca.roz");
    // Replacing the file with a non-empty folder of the same name makes writing Matryca.roz fail.
    ASSERT_TRUE(QFile::remove(matrix));
    ASSERT_TRUE(QDir().mkpath(matrix + QStringLiteral("/stuck")));
    fAsked.clear();
    window.SaveAction()->trigger();
    // The last message is read, since the failed save may raise more than one.
    ASSERT_FALSE(fAsked.empty());
    EXPECT_EQ(fAsked.back().Caption, QStringLiteral("Kestrix"));
    EXPECT_EQ(fAsked.back().Text, QStringLiteral("Save stogare error!"));
    // Nothing was dropped from memory.
    EXPECT_EQ(window.Items()->Count(), 3);
    EXPECT_EQ(Sheet(kOak)->GetMaterial()->GetCount(), 6);
}

TEST_F(SheetListFormTest, PrintPrintsTheListOfSheetsInDisplayOrder)
{
    TSheetListForm window;
    show(window);
    // Sorting by count first makes the printed order, Oak, Birch, White, differ from the list's
    // first order.
    window.SortByColumn(4);
    QTest::keyClick(window.ListView(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(fSystem->Printed.size(), 1u);
    // The printed PDF's text is searched for the three names to check their order.
    const QString text = PdfText(fSystem->Printed[0].File);
    const qsizetype oak = text.indexOf(kOak);
    const qsizetype birch = text.indexOf(kBirch);
    const qsizetype white = text.indexOf(kWhite);
    EXPECT_TRUE(oak >= 0 && oak < birch && birch < white) << text.toStdString();
}

TEST_F(SheetListFormTest, RenamingInPlaceRenamesTheSheetAndWritesItsFile)
{
    TSheetListForm window;
    show(window);
    window.SetCurrentSheet(Sheet(kBirch));
    QTest::keyClick(window.ListView(), Qt::Key_F2);
    // F2 opens an in-place line editor inside the list's viewport, and selectAll makes the typed
    // text replace the old name.
    auto *editor = window.ListView()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Birch 18"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The name is committed and applied from the event loop.
    const ICutMaterialPtr material = window.Items()->GetSheet(0)->GetMaterial();
    EXPECT_TRUE(QTest::qWaitFor([&] { return material->GetName() == QStringLiteral("Birch 18"); }));
    // The new name is the first line of the sheet file, while the folder keeps its old name.
    EXPECT_TRUE(ReadFile(SheetFolder(kBirch) + QStringLiteral("Matryca.roz")).startsWith("Birch 18\r\n"));
    // The Enter that ended the edit opened nothing.
    EXPECT_TRUE(fManager.Shown.empty());
}

} // namespace
} // namespace kestrix::test
