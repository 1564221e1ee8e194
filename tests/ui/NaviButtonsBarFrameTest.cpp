/*
 * Tests the navigation bar by clicking its history buttons, level captions and drop-down lists,
 * and checks what the installed TWindowManager then shows. SetUp installs a fresh manager as the
 * global one and registers the fWindows windows with it, so each test can read which window was
 * shown and the sheet or set it was given. The bar gets two sheets as its level 1 list and two
 * sets, one without a name, as its level 2 list. TearDown puts back the previous manager and the
 * stored drop-down size, which several tests change. The helpers read the three buttons' enabled
 * states and pick a drop-down entry with the mouse.
 */
#include "FakeListWindow.h"
#include "UiTestSupport.h"

#include "model/uListOfItems.h"
#include "model/uStorageSheet.h"
#include "settings/uGlobalSettings.h"
#include "ui/uListPopupForm.h"
#include "ui/uMasterForm.h"
#include "ui/uNaviButtonsBarFrame.h"

#include <QApplication>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace kestrix::test {
namespace {

class NaviButtonsBarFrameTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Kept because opening or resizing a drop-down writes this setting, and the value outlives
        // the test.
        fSavedPopupSize = settings()->GetNaviPopupSize();
        fMaster = std::make_unique<TMasterForm>();
        fManager = std::make_unique<TWindowManager>();
        // SetWindowManager returns the manager it replaces; TearDown puts that one back.
        fOldManager = SetWindowManager(fManager.get());
        // With the windows registered, fWindows[case]->WindowData() holds the sheet or set that a
        // Show call passed for that window.
        fWindows.Register(*fManager, fMaster.get());
        fSheets = New<TListOfStorageSheets>();
        fSheetA = namedSheet(u"Oak veneered MDF 19 mm"_qs);
        fSheetB = namedSheet(u"Birch plywood 18 mm"_qs);
        fSheets->Add(fSheetA);
        fSheets->Add(fSheetB);
        fSets = New<TListOfElementSets>();
        fKitchen = namedSet(u"Kitchen"_qs);
        // An empty name, so the "<no set name>" placeholder can be checked in captions and lists.
        fNameless = namedSet(QString());
        fSets->Add(fKitchen);
        fSets->Add(fNameless);
        fBar = std::make_unique<TNaviButtonsBarFrame>();
        fBar->SetLevel1List(fSheets);
        fBar->SetLevel2List(fSets);
        // A fixed width of 760 pixels at the bar's own preferred height, shown so that visibility,
        // sizes and positions can be read.
        fBar->resize(760, fBar->sizeHint().height());
        fBar->show();
    }
    void TearDown() override
    {
        // The bar and the manager are destroyed first; the global manager is reset to the old one
        // only after that.
        fBar.reset();
        fMaster.reset();
        fManager.reset();
        SetWindowManager(fOldManager);
        settings()->SetNaviPopupSize(fSavedPopupSize);
        UiTest::TearDown();
    }

    static IApplicationSettingsPtr settings() { return GetGlobalSettings()->GetApplicationSettings(); }
    IStorageSheetPtr namedSheet(const QString &aName)
    {
        // Only the material name is set; the tests tell sheets apart by this name alone.
        const IStorageSheetPtr sheet = MakeSheet({});
        sheet->GetMaterial()->SetName(aName);
        return sheet;
    }
    static IListOfElementsPtr namedSet(const QString &aName)
    {
        const IPtr<TListOfElements> set = New<TListOfElements>();
        set->SetName(aName);
        return set;
    }
    // Holds the three enabled states together, so one EXPECT_EQ compares all of them and a failure
    // prints all three.
    struct TEnabled
    {
        bool Back;
        bool Next;
        bool Up;
        bool operator==(const TEnabled &) const = default;
    };
    TEnabled enabled() const
    {
        return {fBar->BackButton()->isEnabled(), fBar->NextButton()->isEnabled(), fBar->UpButton()->isEnabled()};
    }
    // Opens the level's drop-down with its button and clicks the entry aRow.
    void choose(int aLevel, int aRow)
    {
        QTest::mouseClick(fBar->DropDownButton(aLevel), Qt::LeftButton);
        TListPopupForm *dropDown = fBar->DropDown(aLevel);
        // ASSERT_TRUE only leaves this helper, so the caller goes on after a failure here.
        ASSERT_TRUE(dropDown->isVisible());
        QListWidget *list = dropDown->List();
        // visualItemRect is in viewport coordinates, which is why the click goes to the list's
        // viewport and not to the list.
        const QRect row = list->visualItemRect(list->item(aRow));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        EXPECT_FALSE(dropDown->isVisible()) << "a choice closes the list";
    }

    QSize fSavedPopupSize;
    std::unique_ptr<TMasterForm> fMaster;
    std::unique_ptr<TWindowManager> fManager;
    IWindowManager *fOldManager = nullptr;
    TFakeWindows fWindows;
    IPtr<TListOfStorageSheets> fSheets;
    IStorageSheetPtr fSheetA;
    IStorageSheetPtr fSheetB;
    IPtr<TListOfElementSets> fSets;
    IListOfElementsPtr fKitchen;
    IListOfElementsPtr fNameless;
    std::unique_ptr<TNaviButtonsBarFrame> fBar;
};

TEST_F(NaviButtonsBarFrameTest, ButtonsCarryTheirCaptionsAndHints)
{
    EXPECT_EQ(fBar->BackButton()->text(), u"Back"_qs);
    EXPECT_EQ(fBar->BackButton()->toolTip(), u"Back to the previous window on history list"_qs);
    EXPECT_EQ(fBar->NextButton()->text(), u"Next"_qs);
    // The comparison is exact, so the trailing space in this hint is part of what is checked.
    EXPECT_EQ(fBar->NextButton()->toolTip(), u"Go to next window on history list "_qs);
    EXPECT_EQ(fBar->UpButton()->text(), u"Up"_qs);
    EXPECT_EQ(fBar->UpButton()->toolTip(), u"Go to window one step up in window hierarchy"_qs);
}

TEST_F(NaviButtonsBarFrameTest, ButtonsFollowTheWindowManager)
{
    // No window has been visited yet, so there is no history and nothing above.
    EXPECT_EQ(enabled(), (TEnabled{false, false, false}));
    fManager->ShowSheetList(fSheetA);
    EXPECT_EQ(enabled(), (TEnabled{false, false, false})) << "one visit, and the sheet list has nothing above it";
    fManager->ShowSheetedSets(fKitchen, fSheetA);
    // Two visits: Back has the sheet list to return to, and Up is possible because the sheeted
    // sets window sits below the sheet list. There is nothing after it, so Next is off.
    EXPECT_EQ(enabled(), (TEnabled{true, false, true}));

    QTest::mouseClick(fBar->BackButton(), Qt::LeftButton);
    EXPECT_EQ(fManager->GetShowedWindow(), swSheetList);
    // After stepping back, the later visit becomes the Next target, while Back and Up are off
    // again as after the first visit.
    EXPECT_EQ(enabled(), (TEnabled{false, true, false}));

    QTest::mouseClick(fBar->NextButton(), Qt::LeftButton);
    EXPECT_EQ(fManager->GetShowedWindow(), swSheetedSets);
    EXPECT_EQ(enabled(), (TEnabled{true, false, true}));

    QTest::mouseClick(fBar->UpButton(), Qt::LeftButton);
    EXPECT_EQ(fManager->GetShowedWindow(), swSheetList);
    // Up shows the sheet list with the sheet of the window it came from.
    EXPECT_EQ(fWindows[swSheetList]->WindowData().Sheet, fSheetA);
}

TEST_F(NaviButtonsBarFrameTest, WithoutAWindowManagerNothingIsEnabled)
{
    // This bar is built while no manager is installed; the buttons must be off, and opening a
    // drop-down must do nothing beyond showing it.
    SetWindowManager(nullptr);
    TNaviButtonsBarFrame bar;
    bar.show();
    EXPECT_FALSE(bar.BackButton()->isEnabled());
    EXPECT_FALSE(bar.NextButton()->isEnabled());
    EXPECT_FALSE(bar.UpButton()->isEnabled());
    QTest::mouseClick(bar.DropDownButton(0), Qt::LeftButton);
    bar.DropDown(0)->hide();
    // Reinstalls the fixture's manager before the local bar leaves scope.
    SetWindowManager(fManager.get());
}

TEST_F(NaviButtonsBarFrameTest, LevelCaptionsNameTheCurrentObjects)
{
    // Without a sheet or a set, levels 1 and 2 show generic names.
    EXPECT_EQ(fBar->LevelCaption(0), u"List of sheets"_qs);
    EXPECT_EQ(fBar->LevelCaption(1), u"Sheet"_qs);
    EXPECT_EQ(fBar->LevelCaption(2), u"Set"_qs);
    fBar->SetSheet(fSheetA);
    fBar->SetCurrentSet(fKitchen);
    EXPECT_EQ(fBar->LevelCaption(1), u"Oak veneered MDF 19 mm"_qs);
    EXPECT_EQ(fBar->LevelCaption(2), u"Kitchen"_qs);
    fBar->SetCurrentSet(fNameless);
    EXPECT_EQ(fBar->LevelCaption(2), u"<no set name>"_qs);
    QApplication::processEvents();
    SaveGrab(*fBar, u"navi-bar-sheet"_qs);

    // In library mode level 0 reads "Library" and the current set moves up to level 1; it is still
    // fNameless from above.
    fBar->SetLibrary(true);
    EXPECT_EQ(fBar->LevelCaption(0), u"Library"_qs);
    EXPECT_EQ(fBar->LevelCaption(1), u"<no set name>"_qs) << "in the library the set is level 1";
    // A null set falls back to the generic caption.
    fBar->SetCurrentSet(nullptr);
    EXPECT_EQ(fBar->LevelCaption(1), u"Set"_qs);
}

TEST_F(NaviButtonsBarFrameTest, ALongNameIsShortenedAndShownWholeInTheHint)
{
    const QString name = u"Kitchen cabinets for the Müller family, second floor, with the pantry"_qs;
    fKitchen->SetName(name);
    fBar->SetCurrentSet(fKitchen);
    EXPECT_EQ(fBar->LevelCaption(2), name);
    QToolButton *caption = fBar->LevelButton(2);
    // U+2026 is the ellipsis: the button's text is shortened, while LevelCaption and the tooltip
    // keep the whole name.
    EXPECT_TRUE(caption->text().endsWith(QChar(0x2026))) << caption->text().toStdString();
    EXPECT_EQ(caption->toolTip(), name);
    QApplication::processEvents();
    // Pending layout events are run first, so the width compared is the one the layout gave.
    EXPECT_GE(caption->width(), caption->sizeHint().width()) << "a caption is never cut";
}

TEST_F(NaviButtonsBarFrameTest, LevelCountShowsThatManyLevels)
{
    // For counts 1 to 3, only levels below the count are visible, both caption and drop-down
    // button; e.g. count 2 shows levels 0 and 1.
    for (int count = 1; count <= 3; ++count) {
        fBar->SetLevelCount(count);
        for (int level = 0; level < 3; ++level) {
            EXPECT_EQ(fBar->LevelButton(level)->isVisible(), level < count) << count << " " << level;
            EXPECT_EQ(fBar->DropDownButton(level)->isVisible(), level < count) << count << " " << level;
        }
    }
}

TEST_F(NaviButtonsBarFrameTest, ACaptionClickCallsItsLevelsHandler)
{
    std::vector<int> clicked;
    for (int level = 0; level < 3; ++level)
        fBar->SetLevelHandler(level, [&clicked, level] { clicked.push_back(level); });
    QTest::mouseClick(fBar->LevelButton(1), Qt::LeftButton);
    QTest::mouseClick(fBar->LevelButton(0), Qt::LeftButton);
    QTest::mouseClick(fBar->LevelButton(2), Qt::LeftButton);
    EXPECT_EQ(clicked, (std::vector<int>{1, 0, 2}));
    // A null handler leaves the click without effect, so the size stays 3.
    fBar->SetLevelHandler(1, nullptr);
    QTest::mouseClick(fBar->LevelButton(1), Qt::LeftButton);
    EXPECT_EQ(clicked.size(), 3U);
}

TEST_F(NaviButtonsBarFrameTest, LevelZeroChoosesTheSheetListOrTheLibrary)
{
    fBar->SetSheet(fSheetB);
    QTest::mouseClick(fBar->DropDownButton(0), Qt::LeftButton);
    EXPECT_EQ(fBar->DropDown(0)->Items(), QStringList({u"List of sheets"_qs, u"Library"_qs}));
    // Closed again, so that choose opens it afresh with its own click.
    fBar->DropDown(0)->hide();

    choose(0, 1);
    EXPECT_EQ(fManager->GetShowedWindow(), swLibrabrySets);
    choose(0, 0);
    EXPECT_EQ(fManager->GetShowedWindow(), swSheetList);
    // The bar's sheet, set to fSheetB above, goes with the sheet list.
    EXPECT_EQ(fWindows[swSheetList]->WindowData().Sheet, fSheetB) << "the sheet list comes with the bar's sheet";
}

TEST_F(NaviButtonsBarFrameTest, LevelOneChoosesASheetOrALibrarySet)
{
    const IStorageSheetPtr hidden = namedSheet(u"Hidden board"_qs);
    hidden->SetVisible(false);
    // The invisible sheet is added as the third entry, but the list below has only two.
    fSheets->Add(hidden);
    fBar->SetSheet(fSheetA);
    QTest::mouseClick(fBar->DropDownButton(1), Qt::LeftButton);
    EXPECT_EQ(fBar->DropDown(1)->Items(), QStringList({u"Oak veneered MDF 19 mm"_qs, u"Birch plywood 18 mm"_qs}))
        << "hidden sheets are listed nowhere";
    // Row 0 is fSheetA, the sheet set on the bar above.
    EXPECT_EQ(fBar->DropDown(1)->List()->currentRow(), 0) << "the bar's sheet is marked";
    fBar->DropDown(1)->hide();

    choose(1, 1);
    EXPECT_EQ(fManager->GetShowedWindow(), swSheetedSets);
    EXPECT_EQ(fWindows[swSheetedSets]->WindowData().Sheet, fSheetB);

    fBar->SetLibrary(true);
    // In library mode the level 1 list holds sets, so fSets is given as that list; row 1 is the
    // nameless set.
    fBar->SetLevel1List(fSets);
    QTest::mouseClick(fBar->DropDownButton(1), Qt::LeftButton);
    EXPECT_EQ(fBar->DropDown(1)->Items(), QStringList({u"Kitchen"_qs, u"<no set name>"_qs}));
    fBar->DropDown(1)->hide();
    choose(1, 1);
    EXPECT_EQ(fManager->GetShowedWindow(), swLibraryItems);
    // The library items window is shown for the chosen set.
    EXPECT_EQ(fWindows[swLibraryItems]->WindowData().Set, fNameless);
}

TEST_F(NaviButtonsBarFrameTest, LevelTwoChoosesASetOfTheSheet)
{
    fBar->SetSheet(fSheetB);
    fBar->SetCurrentSet(fNameless);
    QTest::mouseClick(fBar->DropDownButton(2), Qt::LeftButton);
    // fNameless is row 1 of fSets, and that row is marked on opening.
    EXPECT_EQ(fBar->DropDown(2)->List()->currentRow(), 1);
    fBar->DropDown(2)->hide();
    choose(2, 0);
    EXPECT_EQ(fManager->GetShowedWindow(), swSheetedItems);
    EXPECT_EQ(fWindows[swSheetedItems]->WindowData().Set, fKitchen);
    // The chosen set is shown together with the bar's sheet.
    EXPECT_EQ(fWindows[swSheetedItems]->WindowData().Sheet, fSheetB);
}

TEST_F(NaviButtonsBarFrameTest, LevelTwoListsTheSheetsOwnSetsWithoutAList)
{
    const IStorageSheetPtr sheet = New<TStorageSheet>(true, true);
    sheet->GetMaterial()->SetName(u"Board"_qs);
    sheet->ElementSets()->Add(namedSet(u"Desks"_qs));
    // Without a level 2 list, the drop-down falls back to the sets the sheet owns.
    fBar->SetLevel2List(nullptr);
    fBar->SetSheet(sheet);
    QTest::mouseClick(fBar->DropDownButton(2), Qt::LeftButton);
    EXPECT_EQ(fBar->DropDown(2)->Items(), QStringList({u"Desks"_qs}));
    fBar->DropDown(2)->hide();
}

TEST_F(NaviButtonsBarFrameTest, EscapeClosesTheListWithoutAChoice)
{
    fManager->ShowSheetList(fSheetA);
    QTest::mouseClick(fBar->DropDownButton(1), Qt::LeftButton);
    TListPopupForm *dropDown = fBar->DropDown(1);
    ASSERT_TRUE(dropDown->isVisible());
    QTest::keyClick(dropDown->List(), Qt::Key_Down);
    // Down only moves the mark; Escape closes the list and no window changes.
    QTest::keyClick(dropDown->List(), Qt::Key_Escape);
    EXPECT_FALSE(dropDown->isVisible());
    EXPECT_EQ(fManager->GetShowedWindow(), swSheetList);

    QTest::mouseClick(fBar->DropDownButton(1), Qt::LeftButton);
    QTest::keyClick(dropDown->List(), Qt::Key_Down);
    // Enter takes the entry reached with Down, which the checks below expect to be the second
    // sheet.
    QTest::keyClick(dropDown->List(), Qt::Key_Return);
    EXPECT_EQ(fManager->GetShowedWindow(), swSheetedSets) << "Enter chooses the marked entry";
    EXPECT_EQ(fWindows[swSheetedSets]->WindowData().Sheet, fSheetB);
}

TEST_F(NaviButtonsBarFrameTest, DropDownsOpenUnderTheirButtonWithTheStoredSize)
{
    // At the screen's corner the drop-down has room below; positions are compared in global
    // coordinates.
    fBar->move(0, 0);
    settings()->SetNaviPopupSize(QSize(200, 150));
    QTest::mouseClick(fBar->DropDownButton(0), Qt::LeftButton);
    TListPopupForm *dropDown = fBar->DropDown(0);
    EXPECT_EQ(dropDown->size(), QSize(200, 150));
    // The bottom-left corner of the level 0 caption, in global coordinates.
    const QPoint under = fBar->LevelButton(0)->mapToGlobal(QPoint(0, fBar->LevelButton(0)->height()));
    // The platform may put a frame of a pixel or two around the list.
    EXPECT_LE((dropDown->pos() - under).manhattanLength(), 4) << "just under the level's caption";

    // Resizing the open list writes its new size straight to the settings.
    dropDown->resize(240, 170);
    EXPECT_EQ(settings()->GetNaviPopupSize(), QSize(240, 170)) << "the user's size is kept for the next time";
    dropDown->hide();

    // An empty QSize means no stored size, so the list is sized to its entries: at least as wide
    // as the caption and taller than two rows.
    settings()->SetNaviPopupSize(QSize());
    QTest::mouseClick(fBar->DropDownButton(1), Qt::LeftButton);
    dropDown = fBar->DropDown(1);
    SaveGrab(*dropDown, u"navi-bar-drop-down"_qs);
    EXPECT_GE(dropDown->width(), fBar->LevelButton(1)->width()) << "without a size the list fits its entries";
    EXPECT_GT(dropDown->height(), 2 * dropDown->List()->sizeHintForRow(0));
    dropDown->hide();
}

TEST_F(NaviButtonsBarFrameTest, ADropDownStaysOnTheScreen)
{
    fBar->move(0, 0);
    const QRect screen = fBar->screen()->availableGeometry();
    // Only 40 pixels narrower than the usable screen, so the list cannot fit to the right of the
    // level 2 button without moving left.
    settings()->SetNaviPopupSize(QSize(screen.width() - 40, 150));
    QTest::mouseClick(fBar->DropDownButton(2), Qt::LeftButton);
    TListPopupForm *dropDown = fBar->DropDown(2);
    // Two pixels on each side allow for a window frame that the platform may draw partly outside.
    EXPECT_TRUE(screen.contains(dropDown->frameGeometry().adjusted(2, 2, -2, -2)))
        << "a list wider than the room right of its button opens further left";
    dropDown->hide();
}

} // namespace
} // namespace kestrix::test
