/*
 * Tests the window manager that switches the master form between one list window per case: the
 * sheet list, the sets and off-cuts of a sheet, the elements of a set, and the library sets and
 * their elements. Each show is recorded in a history that supports back, forward and up
 * navigation, and forgetting a deleted sheet or set prunes and merges that history. The fixture
 * installs a fresh manager as the global one and registers fake windows that log every call the
 * manager makes. It reinstalls the previous manager afterwards. Tests drain that log, then compare
 * it together with the current case, each window's data and the history count and cursor.
 */
#include "FakeListWindow.h"
#include "UiTestSupport.h"

#include "model/uListOfItems.h"
#include "ui/uCallbackObserver.h"
#include "ui/uListOfWindowHistory.h"
#include "ui/uMasterForm.h"

#include <QSignalSpy>

#include <memory>

namespace kestrix::test {
namespace {

class WindowManagerTest : public UiTest
{
protected:
    // The previous global manager is kept so that TearDown can put it back. The fake windows are
    // registered with both the new manager and the master form that hosts them. Both sheets start
    // from an empty TUiSheet.
    void SetUp() override
    {
        UiTest::SetUp();
        fMaster = std::make_unique<TMasterForm>();
        fManager = std::make_unique<TWindowManager>();
        fOldManager = SetWindowManager(fManager.get());
        fWindows.Register(*fManager, fMaster.get());
        fSheetA = MakeSheet({});
        fSheetB = MakeSheet({});
        fSetX = New<TListOfElements>();
        fSetY = New<TListOfElements>();
    }
    void TearDown() override
    {
        // The old manager is reinstalled only after fManager is destroyed, because destroying the
        // installed manager clears the global pointer, as the last test shows.
        fMaster.reset();
        fManager.reset();
        SetWindowManager(fOldManager);
        UiTest::TearDown();
    }

    // What the manager asked of the windows since the last call.
    QStringList takeLog() { return std::exchange(fWindows.Log, {}); }
    // The history belongs to the manager, which returns it by pointer; this helper dereferences
    // it.
    const IListOfWindowHistory &history() const { return *fManager->GetHistory(); }
    TSWCase currentCase() const
    {
        // Falls back to swNone when the master shows nothing or shows a widget that is not one of
        // the fakes.
        const auto *window = dynamic_cast<const TFakeListWindow *>(fMaster->Current());
        return window ? window->WindowCase() : swNone;
    }

    std::unique_ptr<TMasterForm> fMaster;
    std::unique_ptr<TWindowManager> fManager;
    IWindowManager *fOldManager = nullptr;
    // This object both makes the windows on demand and records how many of each were made,
    // together with the call log.
    TFakeWindows fWindows;
    IStorageSheetPtr fSheetA;
    IStorageSheetPtr fSheetB;
    IListOfElementsPtr fSetX;
    IListOfElementsPtr fSetY;
};

TEST_F(WindowManagerTest, SwitchingHidesTheWorkOfTheShownWindowGivesDataAndShows)
{
    // On a first show nothing is hidden yet. The window receives its data marked as new and is
    // then shown.
    fManager->ShowSheetList(fSheetA);
    EXPECT_EQ(takeLog(), QStringList({u"SheetList.SetWindowData(new)"_qs, u"SheetList.ShowMe"_qs}));
    EXPECT_EQ(fManager->GetShowedWindow(), swSheetList);
    EXPECT_EQ(currentCase(), swSheetList);
    EXPECT_EQ(fWindows[swSheetList]->WindowData().Sheet, fSheetA);

    fManager->ShowSheetedSets(fSetX, fSheetA);
    EXPECT_EQ(takeLog(), QStringList({u"SheetList.DoActionBeforeHide"_qs, u"SheetedSets.SetWindowData(new)"_qs,
                                      u"SheetedSets.ShowMe"_qs}));
    EXPECT_EQ(currentCase(), swSheetedSets);
    // The sheet list has now been hidden in favour of the sets window.
    EXPECT_FALSE(fWindows[swSheetList]->isVisible()) << "the master window shows one window at a time";

    // Re-showing the window that is already up runs its hide action and gives it data marked
    // "shown", but skips ShowMe.
    fManager->ShowSheetedSets(fSetY, fSheetA);
    EXPECT_EQ(takeLog(), QStringList({u"SheetedSets.DoActionBeforeHide"_qs, u"SheetedSets.SetWindowData(shown)"_qs}))
        << "the shown window keeps its sorting and is not shown again";
    EXPECT_EQ(fWindows[swSheetedSets]->WindowData().Set, fSetY);
}

TEST_F(WindowManagerTest, EachWindowIsMadeOnFirstUseAndKept)
{
    // Made counts constructions per case, and a case that was never asked for stays at 0.
    EXPECT_EQ(fWindows.Made[swSheetList], 0);
    fManager->ShowSheetList(nullptr);
    fManager->ShowLibrarySets(nullptr);
    fManager->ShowSheetList(nullptr);
    EXPECT_EQ(fWindows.Made[swSheetList], 1);
    EXPECT_EQ(fWindows.Made[swLibrabrySets], 1);
    EXPECT_EQ(fWindows.Made[swSheetedItems], 0);
    EXPECT_EQ(fManager->GetListOfSheetForm(), fWindows[swSheetList]);
    // swNone has no window, so the lookup yields null.
    EXPECT_EQ(fManager->ListWindow(swNone), nullptr);
}

TEST_F(WindowManagerTest, EveryShowRecordsWhatTheShownWindowShows)
{
    fManager->ShowSheetList(fSheetA);
    fManager->ShowSheetedSets(fSetX, fSheetA);
    // The user selects another set before going on.
    fWindows[swSheetedSets]->Select({fSheetA, fSetY});
    fManager->ShowSheetedItems(fSetY, fSheetA);
    fManager->ShowSheetedWastes(fSheetA);
    fManager->ShowLibrarySets(fSetX);
    fManager->ShowLibraryItems(fSetX);

    // Six shows give six entries, with the cursor on the last one at index 5.
    ASSERT_EQ(history().ListCount(), 6);
    EXPECT_EQ(history().ListCursor(), 5);
    const TSWCase cases[] = {swSheetList,     swSheetedSets,  swSheetedItems,
                             swSheetedWastes, swLibrabrySets, swLibraryItems};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(history().getItem(i)->Type(), cases[i]);
    EXPECT_EQ(history().getItem(1)->Set(), fSetX) << "a visit is recorded as its window was shown";
}

TEST_F(WindowManagerTest, SetsOfNoSheetShowNothing)
{
    fManager->ShowSheetList(fSheetA);
    takeLog();
    // A sets request with no sheet makes no window call, leaves the sheet list shown and records
    // nothing.
    fManager->ShowSheetedSets(fSetX, nullptr);
    EXPECT_TRUE(takeLog().isEmpty());
    EXPECT_EQ(fManager->GetShowedWindow(), swSheetList);
    EXPECT_EQ(history().ListCount(), 1);
}

TEST_F(WindowManagerTest, UpGoesOneLevelUpAndRecordsIt)
{
    struct TUpCase
    {
        const char *Name;
        std::function<void()> Show;
        TSWCase Expected;
        IStorageSheetPtr Sheet;
        IListOfElementsPtr Set;
    };
    // Each case maps a show to the window GoUp should reach and the sheet and set that window
    // should then hold. Off-cuts go up to the sets of their sheet with no set selected. The
    // library goes up to the sheet list, which still holds sheet B from the preceding show.
    const TUpCase cases[] = {
        {"sets of a sheet -> the sheet list with the sheet", [&] { fManager->ShowSheetedSets(fSetX, fSheetA); },
         swSheetList, fSheetA, nullptr},
        {"elements of a set -> the sets of the sheet with the set", [&] { fManager->ShowSheetedItems(fSetX, fSheetA); },
         swSheetedSets, fSheetA, fSetX},
        {"off-cuts of a sheet -> the sets of the sheet", [&] { fManager->ShowSheetedWastes(fSheetB); }, swSheetedSets,
         fSheetB, nullptr},
        {"elements of a library set -> the library with the set", [&] { fManager->ShowLibraryItems(fSetY); },
         swLibrabrySets, nullptr, fSetY},
        {"the library -> the sheet list as it was", [&] { fManager->ShowLibrarySets(fSetY); }, swSheetList, fSheetB,
         nullptr},
    };
    for (const TUpCase &c : cases) {
        // Every case starts from the sheet list of sheet B, so the library case has a sheet list
        // to return to.
        fManager->ShowSheetList(fSheetB);
        c.Show();
        const int before = history().ListCount();
        fManager->GoUp();
        EXPECT_EQ(fManager->GetShowedWindow(), c.Expected) << c.Name;
        EXPECT_EQ(currentCase(), c.Expected) << c.Name;
        const TListWindowData data = fWindows[c.Expected]->WindowData();
        EXPECT_EQ(data.Sheet, c.Sheet) << c.Name;
        EXPECT_EQ(data.Set, c.Set) << c.Name;
        // Going up counts as a new visit and adds exactly one entry.
        EXPECT_EQ(history().ListCount(), before + 1) << c.Name;
    }
}

TEST_F(WindowManagerTest, UpFromTheSheetListDoesNothing)
{
    fManager->ShowSheetList(fSheetA);
    takeLog();
    // The sheet list is the top level, so GoUp makes no window calls. IsListWindow is false there,
    // while it is true for the elements window.
    fManager->GoUp();
    EXPECT_TRUE(takeLog().isEmpty());
    EXPECT_FALSE(fManager->IsListWindow());
}

TEST_F(WindowManagerTest, BackAndNextShowTheRecordedWindowsWithoutRecording)
{
    fManager->ShowSheetList(fSheetA);
    fManager->ShowSheetedSets(fSetX, fSheetA);
    fManager->ShowSheetedItems(fSetX, fSheetA);
    EXPECT_TRUE(fManager->CanGoBack());
    EXPECT_FALSE(fManager->CanGoForward());
    EXPECT_TRUE(fManager->IsListWindow());
    takeLog();

    // Back hides the current window and re-shows the recorded one with fresh data. The cursor
    // moves from 2 to 1 while the count stays at 3.
    fManager->GoBack();
    EXPECT_EQ(takeLog(), QStringList({u"SheetedItems.DoActionBeforeHide"_qs, u"SheetedSets.SetWindowData(new)"_qs,
                                      u"SheetedSets.ShowMe"_qs}));
    EXPECT_EQ(currentCase(), swSheetedSets);
    EXPECT_EQ(fWindows[swSheetedSets]->WindowData().Set, fSetX);
    EXPECT_EQ(history().ListCount(), 3) << "going back records nothing";
    EXPECT_EQ(history().ListCursor(), 1);
    EXPECT_TRUE(fManager->CanGoForward());

    fManager->GoBack();
    EXPECT_EQ(currentCase(), swSheetList);
    EXPECT_FALSE(fManager->CanGoBack());
    EXPECT_FALSE(fManager->IsListWindow());

    // Two forward steps return to the last visit, the elements window, at cursor 2.
    fManager->GoForward();
    fManager->GoForward();
    EXPECT_EQ(currentCase(), swSheetedItems);
    EXPECT_FALSE(fManager->CanGoForward());
    takeLog();
    // A further forward step at the end moves nothing but still re-applies the last visit's data
    // to the window already shown.
    fManager->GoForward();
    EXPECT_EQ(takeLog(), QStringList({u"SheetedItems.DoActionBeforeHide"_qs, u"SheetedItems.SetWindowData(shown)"_qs}))
        << "forward at the last visit shows it again";
}

TEST_F(WindowManagerTest, BackTwiceThenANewWindowDropsTheNewerVisits)
{
    fManager->ShowSheetList(fSheetA);
    fManager->ShowSheetedSets(fSetX, fSheetA);
    fManager->ShowSheetedItems(fSetX, fSheetA);
    fManager->ShowSheetedWastes(fSheetA);
    fManager->GoBack();
    fManager->GoBack();
    // The cursor is at 1 after four visits and two backs. The new show discards entries 2 and 3
    // and appends, which gives three entries with nothing ahead.
    fManager->ShowLibrarySets(nullptr);
    ASSERT_EQ(history().ListCount(), 3);
    EXPECT_EQ(history().getItem(2)->Type(), swLibrabrySets);
    EXPECT_FALSE(fManager->CanGoForward());
}

TEST_F(WindowManagerTest, AWindowThatDoesNotReportItselfIsStillTheShownOne)
{
    fManager->ShowSheetList(fSheetA);
    // With reporting switched off, the manager must keep track of the shown window from what it
    // showed itself, not from what the windows report.
    fWindows[swSheetList]->fReportsItself = false;
    fManager->ShowLibrarySets(nullptr);
    fWindows[swLibrabrySets]->fReportsItself = false;
    fManager->ShowSheetList(fSheetA);
    EXPECT_EQ(fManager->GetShowedWindow(), swSheetList);
}

TEST_F(WindowManagerTest, ForgettingInABracketAnnouncesOnce)
{
    fManager->ShowSheetList(fSheetA);
    fManager->ShowSheetedSets(fSetX, fSheetA);
    fManager->ShowSheetedItems(fSetX, fSheetA);
    fManager->ShowSheetList(fSheetB);
    fManager->ShowSheetedSets(fSetY, fSheetB);
    fManager->ShowLibraryItems(fSetY);

    // The change is counted two ways: through the Qt signal and through a callback observer.
    QSignalSpy changed(fManager.get(), &TWindowManager::Changed);
    int notified = 0;
    const auto observer = New<TCallbackObserver>([&](IInterface *) { ++notified; });
    fManager->AddObserver(observer.get());

    // Between BeginUpdate and EndUpdate, changes are held back and then announced as one.
    fManager->BeginUpdate();
    fManager->ForgetSheet(fSheetA);
    fManager->ForgetSet(fSetY);
    EXPECT_EQ(changed.count(), 0) << "nothing is announced inside the bracket";
    fManager->EndUpdate();

    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(notified, 1);
    // L(a) S(a,x) I(a,x) L(b) S(b,y) E(y): sheet a and set y deleted leave L(-) L(b) S(b,-), merged.
    ASSERT_EQ(history().ListCount(), 2);
    EXPECT_EQ(history().getItem(0)->Type(), swSheetList);
    EXPECT_EQ(history().getItem(0)->Sheet(), fSheetB);
    EXPECT_EQ(history().getItem(1)->Type(), swSheetedSets);
    EXPECT_EQ(history().getItem(1)->Set(), nullptr);
    // After the merge the cursor sits on the last remaining entry.
    EXPECT_EQ(history().ListCursor(), 1);
    // The observer is removed before the lambda's captured counter goes out of scope.
    fManager->RemoveObserver(observer.get());
}

TEST_F(WindowManagerTest, EachNavigationAnnouncesOnce)
{
    QSignalSpy changed(fManager.get(), &TWindowManager::Changed);
    fManager->ShowSheetList(fSheetA);
    EXPECT_EQ(changed.count(), 1);
    fManager->ShowSheetedSets(fSetX, fSheetA);
    EXPECT_EQ(changed.count(), 2);
    fManager->GoBack();
    EXPECT_EQ(changed.count(), 3);
    // Clearing the history is announced like a navigation and leaves nothing to go back or forward
    // to.
    fManager->ClearHistory();
    EXPECT_EQ(changed.count(), 4);
    EXPECT_FALSE(fManager->CanGoBack());
    EXPECT_FALSE(fManager->CanGoForward());
}

TEST_F(WindowManagerTest, ACaseWithoutAWindowShowsNothing)
{
    // A manager with no registered windows has nothing to show, so its history stays empty.
    TWindowManager bare;
    bare.ShowSheetList(fSheetA);
    EXPECT_EQ(bare.GetShowedWindow(), swNone);
    EXPECT_EQ(bare.GetHistory()->ListCount(), 0);
}

TEST_F(WindowManagerTest, AManagerGoingAwayUninstallsItself)
{
    {
        // This manager replaces the fixture's manager as the global one for the length of the
        // block.
        TWindowManager other;
        SetWindowManager(&other);
        EXPECT_EQ(WindowManager(), &other);
    }
    EXPECT_EQ(WindowManager(), nullptr);
    // Puts the fixture's manager back so that TearDown finds the state it expects.
    SetWindowManager(fManager.get());
}

} // namespace
} // namespace kestrix::test
