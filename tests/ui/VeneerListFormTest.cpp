/*
 * Tests the veneer list window, its list view frame and the modal editor it opens, all over the
 * process-wide veneer list. The fixture points the veneer folder into a temporary directory, sorts
 * by time and sets one decimal. It also replaces the message box routine with one that records
 * each message and returns answer; TearDown restores all of these. Oak (2 mm taken, design 3),
 * beech (0.5 mm taken, design 1) and walnut (1.2 mm added, design 7) are added after the two
 * built-in kinds. The list therefore holds five kinds, and the view shows four rows with the
 * default first. Commands that open the editor run modally, so whenEditorShows queues a timer that
 * drives the editor from inside that modal loop.
 */
#include "UiTestSupport.h"

#include "base/uResourceStrings.h"
#include "drawing/uFontChangeManager.h"
#include "model/uCutItem.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"
#include "settings/uIniFile.h"
#include "storage/uUserMessage.h"
#include "storage/uVeneerListFile.h"
#include "support/TestSupport.h"
#include "ui/uDimensionSpinEdit.h"
#include "ui/uMasterForm.h"
#include "ui/uVeneerForm.h"
#include "ui/uVeneerFrame.h"
#include "ui/uVeneerListForm.h"
#include "ui/uVeneersListViewFrame.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

IApplicationSettingsPtr appSettings()
{
    return GetGlobalSettings()->GetApplicationSettings();
}

// The veneer files go to a temporary folder; the sort, placement and precision settings and the message
// routine are put back after each test.
class VeneerListFormTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        const IApplicationSettingsPtr settings = appSettings();
        fSavedSortKind = settings->GetVeneerSortKind();
        fSavedSortRevers = settings->GetVeneerSortRevers();
        fSavedPlacement = settings->GetVeneerListWindowsSettings();
        fSavedVeneerPrecision = settings->GetDecimalPlacesPrecsionVeneers();
        fSavedFolder = GetGlobalSettings()->GetDirectories()->GetVeneerListFolder();
        // Every veneer file goes under the temporary directory, which is removed with the fixture.
        GetGlobalSettings()->GetDirectories()->SetVeneerListFolder(folder());
        // Time order shows the kinds as they were added: oak, beech, walnut.
        settings->SetVeneerSortKind(ciskTime);
        settings->SetVeneerSortRevers(false);
        settings->SetDecimalPlacesPrecsionVeneers(1);
        // The handler captures this, so TearDown must put the previous handler back before the
        // fixture is destroyed.
        fSavedBoxHandler = SetMessageBoxHandler([this](const TUserMessage &aMessage) {
            messages.push_back(aMessage);
            return answer;
        });

        cursor = GetVeneersCursor();
        list = GlobalVeneerList();
        oak = addKind(QStringLiteral("Oak ABS"), 2 * kMm, 3, 0x1E69D2);
        beech = addKind(QStringLiteral("Beech"), 500, 1, 0x3C8CC8);
        // A negative width: 1.2 mm added to the element.
        walnut = addKind(QStringLiteral("Walnut"), -1200, 7, 0x1E3C5A);
    }
    void TearDown() override
    {
        SetMessageBoxHandler(fSavedBoxHandler);
        const IApplicationSettingsPtr settings = appSettings();
        settings->SetVeneerSortKind(fSavedSortKind);
        settings->SetVeneerSortRevers(fSavedSortRevers);
        settings->SetVeneerListWindowsSettings(fSavedPlacement);
        settings->SetDecimalPlacesPrecsionVeneers(fSavedVeneerPrecision);
        GetGlobalSettings()->GetDirectories()->SetVeneerListFolder(fSavedFolder);
        UiTest::TearDown();
    }

    // Ends in a slash, so file names are simply appended, as in folder() + "veneer.ini".
    QString folder() const { return fDir.path() + QStringLiteral("/veneers/"); }

    IVeneerPtr addKind(const QString &aName, int aWidth, int aDesign, TColor aColor)
    {
        const IVeneerPtr veneer = AddVeneer(aName, aColor, aDesign);
        veneer->SetWidth(aWidth);
        return veneer;
    }

    // Names in display order, row by row from the name column.
    QStringList names(const TVeneersListViewFrame &aFrame) const
    {
        QStringList result;
        for (int row = 0; row < aFrame.RowCount(); ++row)
            result << aFrame.CellText(row, TVeneersListViewFrame::kNameColumn);
        return result;
    }

    // Makes aRow the focused row, as a click on it does.
    static void focusRow(TVeneerListForm &aForm, int aRow)
    {
        QTreeView *view = aForm.ListViewFrame->ListView;
        // Setting the current index moves the list cursor too, which the tests then read.
        view->setCurrentIndex(view->model()->index(aRow, 0));
    }

    // Runs aDrive on the editor once it is shown modally by the next command.
    static void whenEditorShows(const std::function<void(TVeneerForm &)> &aDrive)
    {
        // A zero timer fires once an event loop next runs, here the modal loop of the editor the
        // command opens. The command's call returns only after that loop ends.
        QTimer::singleShot(0, [aDrive] {
            auto *editor = qobject_cast<TVeneerForm *>(QApplication::activeModalWidget());
            // Whatever else is modal gets closed, so the command returns and the test fails
            // instead of hanging.
            if (!editor) {
                ADD_FAILURE() << "the editor is not shown";
                if (QWidget *other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            aDrive(*editor);
        });
    }

    IListOfItemsCursorPtr cursor;
    IListOfVeneerPtr list;
    IVeneerPtr oak;
    IVeneerPtr beech;
    IVeneerPtr walnut;
    std::vector<TUserMessage> messages;
    // What the recording handler answers; tests change it before a question is asked.
    TMessageResult answer = mrOK;

private:
    QTemporaryDir fDir;
    TCutItemSortKind fSavedSortKind = ciskTime;
    bool fSavedSortRevers = false;
    TWindowSettings fSavedPlacement;
    int fSavedVeneerPrecision = 0;
    QString fSavedFolder;
    TMessageBoxHandler fSavedBoxHandler;
};

TEST_F(VeneerListFormTest, ShowsTheKindsWithTheDefaultFirstAndNeverTheNoVeneerEntry)
{
    // A hidden kind gets no row.
    walnut->SetVisible(false);
    TVeneerListForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("List of veneers"));
    // "<no veneer>" is in the list but never in the view. The default kind is shown first and
    // labelled "veneer (default)".
    form.SetListCursor(cursor);
    EXPECT_EQ(names(*form.ListViewFrame),
              QStringList({QStringLiteral("veneer (default)"), QStringLiteral("Oak ABS"), QStringLiteral("Beech")}));
    QHeaderView *header = form.ListViewFrame->ListView->header();
    EXPECT_EQ(header->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Veneer name"));
    EXPECT_EQ(header->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Thickness"));
    EXPECT_EQ(header->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Report add"));
    EXPECT_EQ(header->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Printer design kind"));
    // Opening focuses nothing: no command may act on a kind yet.
    EXPECT_EQ(cursor->CurrentIndex(), -1);
    EXPECT_TRUE(form.AddAction->isEnabled());
    EXPECT_FALSE(form.EditAction->isEnabled());
    EXPECT_FALSE(form.DeleteButton->isEnabled());
}

TEST_F(VeneerListFormTest, TheDefaultVeneerCanBeNeitherEditedNorDeleted)
{
    TVeneerListForm form;
    form.SetListCursor(cursor);
    ASSERT_TRUE(ShowActive(form));
    focusRow(form, 0);
    // Row 0 is the default kind, which sits at position 1 in the list.
    EXPECT_EQ(cursor->CurrentPosition(), 1);
    EXPECT_FALSE(form.EditAction->isEnabled());
    EXPECT_FALSE(form.DeleteAction->isEnabled());
    EXPECT_FALSE(form.EditButton->isEnabled());
    // Del on the default row asks nothing and deletes nothing.
    QTest::keyClick(form.ListViewFrame->ListView, Qt::Key_Delete);
    EXPECT_TRUE(messages.empty());
    // Two built-in kinds plus the three added ones.
    EXPECT_EQ(list->Count(), 5);
    // Oak's row enables editing and deleting.
    focusRow(form, 1);
    EXPECT_TRUE(form.EditAction->isEnabled());
    EXPECT_TRUE(form.DeleteButton->isEnabled());
    SaveGrab(form, QStringLiteral("veneer-list"));
    form.done(QDialog::Rejected);
}

TEST_F(VeneerListFormTest, TheThicknessShowsHowItChangesTheElement)
{
    // Paper does not count for the element's size, so its thickness shows with no sign.
    const IVeneerPtr unused = addKind(QStringLiteral("Paper"), 300, 0, 0);
    unused->SetUseVeneerWidth(false);
    oak->SetReportAdd(25 * kMm);
    TVeneersListViewFrame frame;
    frame.SetListCursor(cursor);
    // Rows in time order: default, oak, beech, walnut, paper.
    ASSERT_EQ(frame.RowCount(), 5);
    const auto thickness = [&frame](int aRow) { return frame.CellText(aRow, TVeneersListViewFrame::kThicknessColumn); };
    EXPECT_EQ(thickness(1), QStringLiteral("2.0 mm-")); // taken from the element
    EXPECT_EQ(thickness(3), QStringLiteral("1.2 mm+")); // added to the element
    EXPECT_EQ(thickness(4), QStringLiteral("0.3 mm"));  // not used for the element's size
    EXPECT_EQ(frame.CellText(1, TVeneersListViewFrame::kReportAddColumn), QStringLiteral("25.0 mm"));
    EXPECT_EQ(frame.CellText(1, TVeneersListViewFrame::kDesignColumn), QStringLiteral("3"));
    // The widest right part of each column (separator onward, tile by tile) lines the separators up.
    const QFontMetrics metrics = frame.ListView->fontMetrics();
    // Adds the tiles' widths measured one by one, so a tile drawn in another style is measured on
    // its own.
    const auto tail = [&metrics](std::initializer_list<const char *> aTiles) {
        int width = 0;
        for (const char *tile : aTiles)
            width += metrics.horizontalAdvance(QLatin1String(tile));
        return width;
    };
    // "0.0" and "2.0" keep their zero as a tile of its own (it may be drawn faded).
    EXPECT_EQ(frame.WidthOverPrecision(), std::max({tail({".", "0", " mm", "-"}), tail({".5", " mm", "-"}),
                                                    tail({".2", " mm", "+"}), tail({".3", " mm"})}));
    // The report adds are 0.0 and 25.0, and both end in ".0 mm".
    EXPECT_EQ(frame.AddReportOverPrecision(), tail({".", "0", " mm"}));
}

TEST_F(VeneerListFormTest, RowsPaintTheDesignInTheKindsColour)
{
    TVeneerListForm form;
    form.SetListCursor(cursor);
    form.resize(600, 300);
    ASSERT_TRUE(ShowActive(form));
    QTreeView *view = form.ListViewFrame->ListView;
    // grab() gives device pixels, so logical coordinates are scaled by devicePixelRatio when
    // reading.
    const QImage image = view->viewport()->grab().toImage();
    const QRect cell = view->visualRect(view->model()->index(1, TVeneersListViewFrame::kDesignColumn));
    // Oak was given 0x1E69D2; the pixels looked for are QColor(0xD2, 0x69, 0x1E), the same bytes
    // in reverse order.
    const QColor oakColor(0xD2, 0x69, 0x1E);
    int painted = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            painted += QColor(image.pixel(x * image.devicePixelRatio(), y * image.devicePixelRatio())) == oakColor;
    // More than ten exact pixels of the kind's colour must appear in row 1's design cell.
    EXPECT_GT(painted, 10);
    // No other cell of the row shows the design.
    const QRect name = view->visualRect(view->model()->index(1, TVeneersListViewFrame::kNameColumn));
    int stray = 0;
    for (int y = name.top(); y <= name.bottom(); ++y)
        for (int x = name.left(); x <= name.right(); ++x)
            stray += QColor(image.pixel(x * image.devicePixelRatio(), y * image.devicePixelRatio())) == oakColor;
    EXPECT_EQ(stray, 0);
    form.done(QDialog::Rejected);
}

TEST_F(VeneerListFormTest, AddingTakesTheEditorsKindIntoTheListAndFocusesIt)
{
    TVeneerListForm form;
    form.SetListCursor(cursor);
    ASSERT_TRUE(ShowActive(form));
    // Set before the key, since the key's handler does not return until the editor is closed.
    whenEditorShows([](TVeneerForm &aEditor) {
        TVeneerFrame &frame = *aEditor.Frame;
        SaveGrab(aEditor, QStringLiteral("veneer-add"));
        QTest::keyClicks(frame.VeneerNameEdit, QStringLiteral("Cherry"));
        frame.VeneerWidthFloatSpinEdit->SetText(QStringLiteral("0.8"));
        frame.AddThicknessRadioButton->setChecked(true);
        // Chooses design 9 by its data.
        frame.VeneerDesignKindComboBox->setCurrentIndex(frame.VeneerDesignKindComboBox->findData(9));
        QTest::mouseClick(aEditor.OKButton, Qt::LeftButton);
    });
    // Insert on the list opens the editor for a new kind.
    QTest::keyClick(form.ListViewFrame->ListView, Qt::Key_Insert);

    ASSERT_EQ(list->Count(), 6);
    const IVeneerPtr cherry = list->GetVeneerFromName(QStringLiteral("Cherry"));
    ASSERT_TRUE(cherry);
    // 0.8 mm with Add thickness is stored as -800.
    EXPECT_EQ(cherry->GetWidth(), -800);
    // Appended at storage index 5, after the five kinds that were there.
    EXPECT_EQ(cursor->CurrentIndex(), 5);
    EXPECT_TRUE(appSettings()->GetVeneerChanged());
    // At the end of the display order until the next sort, focused, and editable.
    TVeneersListViewFrame &frame = *form.ListViewFrame;
    EXPECT_EQ(frame.RowOfStorageIndex(5), frame.RowCount() - 1);
    EXPECT_EQ(frame.ListView->currentIndex().row(), frame.RowCount() - 1);
    EXPECT_EQ(frame.CellText(frame.RowCount() - 1, TVeneersListViewFrame::kThicknessColumn), QStringLiteral("0.8 mm+"));
    EXPECT_TRUE(form.EditAction->isEnabled());
    // The focus goes back to the list.
    EXPECT_EQ(form.focusWidget(), frame.ListView);
    form.done(QDialog::Rejected);
}

TEST_F(VeneerListFormTest, AddingANameAlreadyListedIsRefusedUntilTheNameChanges)
{
    TVeneerListForm form;
    form.SetListCursor(cursor);
    ASSERT_TRUE(ShowActive(form));
    whenEditorShows([](TVeneerForm &aEditor) {
        TVeneerFrame &frame = *aEditor.Frame;
        QTest::keyClicks(frame.VeneerNameEdit, QStringLiteral("Beech"));
        // Item 2 of the design list, chosen by position.
        frame.VeneerDesignKindComboBox->setCurrentIndex(2);
        QTest::mouseClick(aEditor.OKButton, Qt::LeftButton);
        // Refused because the name is already listed, so the editor stays open.
        EXPECT_TRUE(aEditor.isVisible());
        // The refused name is selected, so the typed keys replace it.
        EXPECT_EQ(frame.VeneerNameEdit->selectedText(), QStringLiteral("Beech"));
        QTest::keyClicks(frame.VeneerNameEdit, QStringLiteral("Beech 2"));
        QTest::mouseClick(aEditor.OKButton, Qt::LeftButton);
    });
    form.AddButton->click();
    // Only "Beech 2" was added; the refused OK added nothing.
    EXPECT_EQ(list->Count(), 6);
    EXPECT_TRUE(list->GetVeneerFromName(QStringLiteral("Beech 2")));
    form.done(QDialog::Rejected);
}

TEST_F(VeneerListFormTest, CancelledAddingAddsNothing)
{
    TVeneerListForm form;
    form.SetListCursor(cursor);
    ASSERT_TRUE(ShowActive(form));
    whenEditorShows([](TVeneerForm &aEditor) {
        QTest::keyClicks(aEditor.Frame->VeneerNameEdit, QStringLiteral("Maple"));
        aEditor.CancelButton->click();
    });
    form.AddAction->trigger();
    // Cancel adds nothing, even with a name typed.
    EXPECT_EQ(list->Count(), 5);
    form.done(QDialog::Rejected);
}

TEST_F(VeneerListFormTest, EditingWithTabChangesTheFocusedKindAndItsRow)
{
    TVeneerListForm form;
    form.SetListCursor(cursor);
    ASSERT_TRUE(ShowActive(form));
    focusRow(form, 2); // Beech
    whenEditorShows([](TVeneerForm &aEditor) {
        TVeneerFrame &frame = *aEditor.Frame;
        EXPECT_TRUE(frame.IsEditing());
        EXPECT_EQ(frame.VeneerNameEdit->text(), QStringLiteral("Beech"));
        // Keeping the name is fine for the kind that has it.
        frame.VeneerWidthFloatSpinEdit->SetText(QStringLiteral("0.6"));
        QTest::mouseClick(aEditor.OKButton, Qt::LeftButton);
    });
    // Tab on the list opens the editor for the focused kind.
    QTest::keyClick(form.ListViewFrame->ListView, Qt::Key_Tab);
    // Beech's positive width keeps its sign, so 0.6 mm taken is stored as 600.
    EXPECT_EQ(beech->GetWidth(), 600);
    EXPECT_EQ(form.ListViewFrame->CellText(2, TVeneersListViewFrame::kThicknessColumn), QStringLiteral("0.6 mm-"));
    EXPECT_EQ(form.focusWidget(), form.ListViewFrame->ListView);
    form.done(QDialog::Rejected);
}

TEST_F(VeneerListFormTest, ClickingAHeaderTwiceReversesTheOrderAndTheSettingsKeepIt)
{
    TVeneerListForm form;
    form.SetListCursor(cursor);
    form.resize(600, 300);
    ASSERT_TRUE(ShowActive(form));
    QHeaderView *header = form.ListViewFrame->ListView->header();
    const auto clickThickness = [header] {
        // The middle of section 1, in the header viewport's coordinates.
        const int x = header->sectionViewportPosition(1) + header->sectionSize(1) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    clickThickness();
    EXPECT_EQ(appSettings()->GetVeneerSortKind(), ciskWidth);
    EXPECT_FALSE(appSettings()->GetVeneerSortRevers());
    // The built-in kinds stay first; the others by their stored thickness (negative for added ones).
    EXPECT_EQ(names(*form.ListViewFrame), QStringList({QStringLiteral("veneer (default)"), QStringLiteral("Walnut"),
                                                       QStringLiteral("Beech"), QStringLiteral("Oak ABS")}));
    // A second click on the same column reverses the order: oak 2000, beech 500, walnut -1200.
    clickThickness();
    EXPECT_TRUE(appSettings()->GetVeneerSortRevers());
    EXPECT_EQ(names(*form.ListViewFrame), QStringList({QStringLiteral("veneer (default)"), QStringLiteral("Oak ABS"),
                                                       QStringLiteral("Beech"), QStringLiteral("Walnut")}));
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // Another column starts ascending again.
    form.ListViewFrame->SortByColumn(0);
    // Sorting by name, ascending: Beech, Oak ABS, Walnut.
    EXPECT_EQ(appSettings()->GetVeneerSortKind(), ciskName);
    EXPECT_FALSE(appSettings()->GetVeneerSortRevers());
    EXPECT_EQ(names(*form.ListViewFrame), QStringList({QStringLiteral("veneer (default)"), QStringLiteral("Beech"),
                                                       QStringLiteral("Oak ABS"), QStringLiteral("Walnut")}));
    form.done(QDialog::Rejected);
}

TEST_F(VeneerListFormTest, DeletingAKindLeavesItsElementsWithAMissingVeneer)
{
    const ICutElementPtr shelf = MakeElement(QStringLiteral("Shelf"), 800 * kMm, 300 * kMm);
    // The element names oak only by its identifier.
    shelf->GetElementVeneer()->SetTopVeneerGUID(oak->GetID());
    EXPECT_EQ(list->TestElement(shelf.get()), TCutItemErrorStatusSet(ciesOK));
    appSettings()->SetVeneerSortKind(ciskName);
    TVeneerListForm form;
    form.SetListCursor(cursor);
    // The sort kind was changed after the view was made, so the view is told to apply the settings
    // now.
    form.ListViewFrame->SortAsSettingsSay();
    ASSERT_TRUE(ShowActive(form));
    focusRow(form, 2); // Oak ABS, after Beech in the name order

    // With Cancel the question is asked but nothing is deleted.
    answer = mrCancel;
    QTest::keyClick(form.ListViewFrame->ListView, Qt::Key_Delete);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, QStringLiteral("Delete veneer?"));
    EXPECT_EQ(messages[0].Text, QStringLiteral("Are You shure delete veneer: Oak ABS"));
    EXPECT_EQ(messages[0].Buttons, mbOKCancel);
    EXPECT_TRUE(list->VeneerIDExists(oak->GetID()));

    // This time the answer is mrOK, and the kind is removed.
    answer = mrOK;
    QTest::keyClick(form.ListViewFrame->ListView, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_FALSE(list->VeneerIDExists(oak->GetID()));
    // Still in name order, and the next kind took the deleted one's row.
    EXPECT_EQ(names(*form.ListViewFrame),
              QStringList({QStringLiteral("veneer (default)"), QStringLiteral("Beech"), QStringLiteral("Walnut")}));
    EXPECT_EQ(form.ListViewFrame->ListView->currentIndex().row(), 2);
    // The cursor follows the row, so walnut is now the current kind.
    EXPECT_EQ(cursor->CurrentItem().get(), static_cast<IInterface *>(walnut.get()));
    // The element keeps the identifier and now names a kind that is missing.
    EXPECT_EQ(shelf->GetElementVeneer()->GetTopVeneerGUID(), oak->GetID());
    EXPECT_EQ(list->TestElement(shelf.get()), TCutItemErrorStatusSet(ciesVeneerNotExist));
    form.done(QDialog::Rejected);
}

TEST_F(VeneerListFormTest, CloseWritesTheVeneerFile)
{
    TVeneerListForm form;
    form.SetListCursor(cursor);
    ASSERT_TRUE(ShowActive(form));
    QTest::mouseClick(form.CloseButton, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    // Writing succeeded, so there is no message and the changed flag is cleared.
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(appSettings()->GetVeneerChanged());

    // A count of five matches the list that was written.
    const IPtr<TListOfVeneer> read = TListOfVeneer::CreateWithBuiltIns();
    ASSERT_TRUE(ReadVeneerListFile(folder() + QStringLiteral("veneer.ini"), *read));
    ASSERT_EQ(read->Count(), 5);
    const IVeneerPtr walnutRead = read->GetVeneerGUID(walnut->GetID());
    ASSERT_TRUE(walnutRead);
    EXPECT_EQ(walnutRead->GetName(), QStringLiteral("Walnut"));
    EXPECT_EQ(walnutRead->GetWidth(), -1200);
    EXPECT_EQ(walnutRead->GetDesignIndex(), 7);
    // A copy is also kept under Backup/.
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("Backup/veneer.ini")));
}

TEST_F(VeneerListFormTest, EscapeClosesAsCloseDoes)
{
    TVeneerListForm form;
    form.SetListCursor(cursor);
    ASSERT_TRUE(ShowActive(form));
    QTest::keyClick(form.ListViewFrame->ListView, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // Escape writes the file just as Close does.
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("veneer.ini")));
}

TEST_F(VeneerListFormTest, AFailedWriteIsReportedAndTheWindowClosesAllTheSame)
{
    // A file where the veneer folder should be: nothing can be written there, whoever runs the test.
    QTemporaryDir dir;
    const QString blocker = dir.path() + QStringLiteral("/blocker");
    WriteFile(blocker, "not a folder");
    // Creating veneers/ under blocker fails because blocker is a file.
    GetGlobalSettings()->GetDirectories()->SetVeneerListFolder(blocker + QStringLiteral("/veneers/"));
    TVeneerListForm form;
    form.SetListCursor(cursor);
    ASSERT_TRUE(ShowActive(form));
    form.CloseAction->trigger();
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(messages.size(), 1u);
    // One message, with the save-error caption from the resources.
    EXPECT_EQ(messages[0].Caption, ResString(TResString::SaveVeneerErrorCaption));
    // The list still counts as changed, so the next close tries again.
    EXPECT_TRUE(appSettings()->GetVeneerChanged());
}

TEST_F(VeneerListFormTest, TheWindowTakesItsSizeFromTheSettingsAndStoresWhereItWas)
{
    TMasterForm master;
    master.setGeometry(100, 100, 1000, 700);
    master.show();
    // The stored size is used, but the window is centred over master rather than placed at the
    // stored left and top of 0.
    appSettings()->SetVeneerListWindowsSettings({0, 0, 520, 400, wsNormal, 0, -1});
    TVeneerListForm form(&master);
    form.SetListCursor(cursor);
    ASSERT_TRUE(ShowActive(form));
    EXPECT_EQ(form.size(), QSize(520, 400));
    EXPECT_LE(std::abs(form.frameGeometry().center().x() - master.frameGeometry().center().x()), 1);
    EXPECT_LE(std::abs(form.frameGeometry().center().y() - master.frameGeometry().center().y()), 1);
    // Resized after showing, so done() stores the new size along with the window's place.
    form.resize(560, 420);
    form.done(QDialog::Rejected);
    const TWindowSettings stored = appSettings()->GetVeneerListWindowsSettings();
    EXPECT_EQ(stored.Width, 560);
    EXPECT_EQ(stored.Height, 420);
    EXPECT_EQ(QPoint(stored.Left, stored.Top), form.pos());

    // Too narrow for its buttons: it is made wide enough for all four.
    appSettings()->SetVeneerListWindowsSettings({0, 0, 60, 400, wsNormal, 0, -1});
    // Showing the window again reads the narrow width and widens the window.
    ASSERT_TRUE(ShowActive(form));
    // The buttons do not overlap: Close starts to the right of Delete.
    EXPECT_GE(form.CloseButton->geometry().left(), form.DeleteButton->geometry().right());
    EXPECT_GE(form.width(), form.AddButton->sizeHint().width() + form.EditButton->sizeHint().width()
                                + form.DeleteButton->sizeHint().width() + form.CloseButton->sizeHint().width());
    form.done(QDialog::Rejected);
}

TEST_F(VeneerListFormTest, ColumnWidthsComeFromTheIniAndGoBackToIt)
{
    // The frame reads its column widths from the program's ini file and writes them back there.
    const QString ini = GetGlobalSettings()->Config().IniFile;
    const QString section = QStringLiteral("VeneersListViewFrameColumnsWidth_Section");
    {
        TIniFile file;
        file.WriteString(section, QStringLiteral("VeneersListViewFrameColumnsWidth_1"), QStringLiteral("95"));
        // Not a number, so the frame does not use it.
        file.WriteString(section, QStringLiteral("VeneersListViewFrameColumnsWidth_2"), QStringLiteral("rubbish"));
        ASSERT_TRUE(file.Save(ini));
    }
    {
        // Scoped so the frame is destroyed, and its widths written, before the file is read.
        TVeneersListViewFrame frame;
        EXPECT_EQ(frame.ListView->columnWidth(1), 95);
        // The rubbish value gives 80 for column 2, and column 3, which has no entry, gets 130.
        EXPECT_EQ(frame.ListView->columnWidth(2), 80);
        EXPECT_EQ(frame.ListView->columnWidth(3), 130);
        frame.ListView->setColumnWidth(3, 150);
    }
    TIniFile file;
    ASSERT_TRUE(file.Load(ini));
    EXPECT_EQ(file.ReadString(section, QStringLiteral("VeneersListViewFrameColumnsWidth_1"), {}), QStringLiteral("95"));
    // 80 replaces the rubbish, and the width set by hand is written for column 3.
    EXPECT_EQ(file.ReadString(section, QStringLiteral("VeneersListViewFrameColumnsWidth_2"), {}), QStringLiteral("80"));
    EXPECT_EQ(file.ReadString(section, QStringLiteral("VeneersListViewFrameColumnsWidth_3"), {}),
              QStringLiteral("150"));
    // Removed so later tests read no widths left by this one.
    QFile::remove(ini);
}

TEST_F(VeneerListFormTest, TheVeneersCommandShowsTheOneWindowOverTheProcessWideList)
{
    // The accessor gives the same window on each call.
    TVeneerListForm *form = VeneerListForm();
    EXPECT_EQ(VeneerListForm(), form);
    // Runs inside the modal loop that ShowVeneerList starts.
    QTimer::singleShot(0, [form, this] {
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->isModal());
        EXPECT_EQ(form->ListCursor(), cursor);
        // Default, oak, beech and walnut.
        EXPECT_EQ(form->ListViewFrame->RowCount(), 4);
        SaveGrab(*form, QStringLiteral("veneer-list-modal"));
        // Escape ends the modal loop, and the window writes the file.
        QTest::keyClick(form->ListViewFrame->ListView, Qt::Key_Escape);
    });
    ShowVeneerList(nullptr);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("veneer.ini")));
    // The program keeps it to its end; the tests free it while the settings it writes to still exist.
    delete form;
    // After the delete the accessor still returns a window, which is freed here as well.
    EXPECT_NE(VeneerListForm(), nullptr);
    delete VeneerListForm();
}

TEST_F(VeneerListFormTest, DoubleClickEditsOnlyTheKindsTheUserMade)
{
    TVeneerListForm form;
    form.SetListCursor(cursor);
    ASSERT_TRUE(ShowActive(form));
    QTreeView *view = form.ListViewFrame->ListView;
    const auto doubleClick = [view](int aRow) {
        // The centre of the row's first cell.
        const QPoint at = view->visualRect(view->model()->index(aRow, 0)).center();
        // A single click comes first, as a real double-click sends one before the double-click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    };
    // The default veneer: no editor (one that opened by mistake is closed again, and noted).
    bool unexpected = false;
    QTimer::singleShot(0, [&unexpected] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            unexpected = true;
            modal->close();
        }
    });
    doubleClick(0);
    // Lets the timer fire when no modal loop ran, so an editor that did not open counts as
    // expected.
    QCoreApplication::processEvents();
    EXPECT_FALSE(unexpected);
    // The default row still became the current one.
    EXPECT_EQ(cursor->CurrentPosition(), 1);
    bool shown = false;
    whenEditorShows([&shown](TVeneerForm &aEditor) {
        shown = true;
        EXPECT_EQ(aEditor.Frame->VeneerNameEdit->text(), QStringLiteral("Walnut"));
        aEditor.CancelButton->click();
    });
    // Row 3 is walnut, a kind the user made.
    doubleClick(3);
    EXPECT_TRUE(shown);
    // Cancel leaves the name unchanged.
    EXPECT_EQ(walnut->GetName(), QStringLiteral("Walnut"));
    form.done(QDialog::Rejected);
}

TEST_F(VeneerListFormTest, TheWindowsFollowTheProgramFont)
{
    const IFontChangeManagerPtr fonts = GetFontChangeManager();
    TVeneerListForm form;
    form.SetListCursor(cursor);
    const int narrow = form.ListViewFrame->WidthOverPrecision();
    // The changes are batched between BeginChange and EndChange.
    fonts->BeginChange();
    fonts->SetCustomFontName(QStringLiteral("DejaVu Serif"));
    fonts->SetCustomFontSize(20);
    fonts->SetUseSystemFont(false);
    fonts->EndChange();
    EXPECT_EQ(form.font().family(), QStringLiteral("DejaVu Serif"));
    // The list view's pixel size is the font height without its sign.
    EXPECT_EQ(form.ListViewFrame->ListView->font().pixelSize(), std::abs(fonts->GetFontHeight()));
    // The editor the window opens follows the font too.
    EXPECT_EQ(form.Editor()->font().family(), QStringLiteral("DejaVu Serif"));
    // The lengths are measured again in the larger font.
    EXPECT_GT(form.ListViewFrame->WidthOverPrecision(), narrow);
    fonts->SetUseSystemFont(true);
    // Back on the system font, the window uses the application font again.
    EXPECT_EQ(form.font(), QApplication::font());
}

} // namespace
} // namespace kestrix::test
