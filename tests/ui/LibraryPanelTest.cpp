// The library panel beside an order: adding copies of a library set, the "Count of set" dialog, the
// panel's width and sort, and reloading the library.

#include "ListCommandsTestSupport.h"

#include "model/uGlobalLists.h"
#include "storage/uSaveSetManager.h"
#include "storage/uSetFolder.h"
#include "support/TestSupport.h"
#include "ui/uCountOfSetForm.h"
#include "ui/uLibraryPanel.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace kestrix::test {
namespace {

// Each test gets a library of three saved sets, an order holding only "Bench 1", a panel that adds
// into that order, and a count asker that returns copies without opening a dialog.
class LibraryPanelTest : public ListCommandsTest
{
protected:
    void SetUp() override
    {
        ListCommandsTest::SetUp();
        const IListOfElementSetsPtr library = GlobalLibrarySets();
        // Kept for the tests. Its 2 fronts and 5 sides make 7 pieces a copy.
        drawers = MakeSet(u"Drawer unit"_qs, {MakeElement(u"Front"_qs, 560 * kMm, 180 * kMm, 2),
                                              MakeElement(u"Side"_qs, 500 * kMm, 160 * kMm, 5)});
        library->Add(MakeSet(u"Wardrobe"_qs, {MakeElement(u"Door"_qs, 2000 * kMm, 500 * kMm, 2)}));
        library->Add(drawers);
        library->Add(MakeSet(u"Bookcase"_qs, {MakeElement(u"Shelf"_qs, 760 * kMm, 280 * kMm, 6),
                                              MakeElement(u"Side"_qs, 1900 * kMm, 300 * kMm, 2),
                                              MakeElement(u"Top"_qs, 800 * kMm, 300 * kMm, 1)}));
        // Saving puts the sets in the library folder, so a later test can read the used flag back
        // from disk.
        ASSERT_TRUE(SaveListOfElementSets(library));
        order = MakeSet(u"Kitchen"_qs, {MakeElement(u"Bench"_qs, 1200 * kMm, 400 * kMm)});
        panel.SetTargetList(order);
        // Records every set name the panel asks about and answers with copies; an empty optional
        // stands for Cancel.
        panel.SetCountAsker([this](QWidget *, const QString &aName) {
            asked << aName;
            return copies;
        });
        QObject::connect(&panel, &TLibraryPanel::ElementsAdded,
                         [this](const TAddedElements &aElements) { announced = aElements; });
        // The panel tests change the window width and sort settings, which are global, so they are
        // saved here and put back in TearDown.
        const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
        savedWindow = settings->GetWindowSettings();
        savedKind = settings->GetLibraryPanelSortKind();
        savedReverse = settings->GetLibraryPanelSortRevers();
    }

    void TearDown() override
    {
        const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
        settings->SetWindowSettings(savedWindow);
        settings->SetLibraryPanelSortKind(savedKind);
        settings->SetLibraryPanelSortRevers(savedReverse);
        ListCommandsTest::TearDown();
    }

    // Returns the first top-level row whose column 0 matches exactly, or nullptr if there is none.
    QTreeWidgetItem *RowOf(const QString &aName) const
    {
        const QList<QTreeWidgetItem *> found = panel.View()->findItems(aName, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.front();
    }
    QStringList ShownNames() const
    {
        QStringList names;
        for (int row = 0; row < panel.View()->topLevelItemCount(); ++row)
            names << panel.View()->topLevelItem(row)->text(0);
        return names;
    }
    // One "name count" line per element in storage order, e.g. "Bench 1".
    QStringList OrderLines() const
    {
        QStringList lines;
        for (int i = 0; i < order->Count(); ++i)
            lines << order->GetElement(i)->GetName() + u' ' + QString::number(order->GetElement(i)->GetCount());
        return lines;
    }

    IListOfElementsPtr drawers;
    IListOfElementsPtr order;
    TLibraryPanel panel;
    std::optional<int> copies = 3;
    QStringList asked;
    TAddedElements announced;
    TWindowSettings savedWindow;
    TCutItemSortKind savedKind = ciskTime;
    bool savedReverse = false;
};

// With copies = 3, the drawer unit's 2 fronts become 6 and its 5 sides become 15, after the
// existing Bench.
TEST_F(LibraryPanelTest, InsertingALibrarySetThreeTimesMultipliesItsCountsAndMarksItUsed)
{
    panel.SetSort(ciskName, false);
    panel.ShowPanel();
    ASSERT_TRUE(ShowActive(panel));
    panel.View()->setCurrentItem(RowOf(u"Drawer unit"_qs));
    // Return on the current row starts the insert, which asks the count once.
    QTest::keyClick(panel.View(), Qt::Key_Return);

    EXPECT_EQ(asked, QStringList{u"Drawer unit"_qs});
    EXPECT_EQ(OrderLines(), (QStringList{u"Bench 1"_qs, u"Front 6"_qs, u"Side 15"_qs}));
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[0], order->GetElement(1));
    EXPECT_EQ(announced[1], order->GetElement(2)) << "the window focuses the last";
    // The order receives new elements, not the library's own objects, so the library set's counts
    // stay unchanged.
    EXPECT_NE(announced[0], drawers->GetElement(0)) << "copies";
    EXPECT_EQ(drawers->GetElement(0)->GetCount(), 2) << "the library set keeps its counts";
    EXPECT_TRUE(drawers->GetUsed());
    // The used mark is saved at once, so the set is not left modified; re-reading the folder
    // checks the mark on disk.
    EXPECT_FALSE(drawers->GetModified()) << "saved at once";
    bool usedOnDisk = false;
    for (const IListOfElementsPtr &set : ReadSetsOfFolder(LibraryFolder(), 0))
        if (set->GetName() == u"Drawer unit")
            usedOnDisk = set->GetUsed();
    EXPECT_TRUE(usedOnDisk);
    EXPECT_EQ(panel.CurrentSet(), drawers);
}

TEST_F(LibraryPanelTest, CopiesOfASetThatWouldTakeTheOrderPastWhatItsFilesHoldAreRefusedWithTheReason)
{
    // 7 pieces a copy: 306,783,379 copies are 2,147,483,653 pieces, beyond what the order's reader takes
    // (and beyond the 32-bit counts the copies would be cut to).
    copies = 306783379;
    panel.SetSort(ciskName, false);
    panel.ShowPanel();
    ASSERT_TRUE(ShowActive(panel));
    panel.View()->setCurrentItem(RowOf(u"Drawer unit"_qs));
    QTest::keyClick(panel.View(), Qt::Key_Return);

    // Nothing is added and nothing is announced; the single message names the 2147483647 limit,
    // which the 2,147,483,653 pieces exceed by 6.
    EXPECT_EQ(OrderLines(), QStringList{u"Bench 1"_qs});
    EXPECT_TRUE(announced.empty());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].Text.contains(u"2147483647"_qs)) << Messages[0].Text.toStdString();
}

// With copies = 1, each gesture adds one "Door 2", because the wardrobe has a single element with
// count 2.
TEST_F(LibraryPanelTest, DoubleClickEnterAndSpaceAddCopiesAndCancelAddsNone)
{
    copies = 1;
    panel.SetSort(ciskName, false);
    panel.ShowPanel();
    ASSERT_TRUE(ShowActive(panel));
    QTreeWidget *view = panel.View();
    const std::function<void()> gestures[] = {
        [&] { QTest::keyClick(view, Qt::Key_Space); },
        [&] { QTest::keyClick(view, Qt::Key_Enter); },
        [&] {
            // The double-click goes to the row's centre in viewport coordinates, after a plain
            // click on the same spot.
            const QPoint at = view->visualItemRect(RowOf(u"Wardrobe"_qs)).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        },
    };
    // Each gesture must grow the order by exactly one element: 1 becomes 2, 3 and then 4.
    int expected = order->Count();
    for (const std::function<void()> &gesture : gestures) {
        view->setCurrentItem(RowOf(u"Wardrobe"_qs));
        gesture();
        EXPECT_EQ(order->Count(), ++expected);
    }
    EXPECT_EQ(OrderLines(), (QStringList{u"Bench 1"_qs, u"Door 2"_qs, u"Door 2"_qs, u"Door 2"_qs}));

    // The asker now returns no value, as if the dialog were cancelled.
    copies.reset();
    view->setCurrentItem(RowOf(u"Bookcase"_qs));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(order->Count(), 4) << "Cancel changes nothing";
    // Index 2 in storage order is the bookcase; after a cancel it must not be marked used.
    EXPECT_FALSE(GlobalLibrarySets()->GetSet(2)->GetUsed());
}

TEST_F(LibraryPanelTest, ThePanelListsTheLibraryInItsOwnSort)
{
    panel.SetSort(ciskName, false);
    panel.ShowPanel();
    // Ascending by name: Bookcase, Drawer unit, Wardrobe.
    EXPECT_EQ(ShownNames(), (QStringList{u"Bookcase"_qs, u"Drawer unit"_qs, u"Wardrobe"_qs}));
    EXPECT_EQ(panel.View()->headerItem()->text(0), u"Name"_qs);
    EXPECT_EQ(panel.View()->headerItem()->text(1), u"Count"_qs);
    EXPECT_EQ(panel.View()->header()->sectionSize(1), 80);
    // The count column shows the number of elements, not pieces: the bookcase has 3 elements but 6
    // + 2 + 1 = 9 pieces.
    EXPECT_EQ(RowOf(u"Bookcase"_qs)->text(1), u"3 pcs"_qs);

    // Choosing the kind sorted by already turns the order round; another kind sorts ascending.
    QMenu *menu = panel.SortButton()->menu();
    ASSERT_NE(menu, nullptr);
    menu->actions()[0]->trigger();
    EXPECT_EQ(ShownNames(), (QStringList{u"Wardrobe"_qs, u"Drawer unit"_qs, u"Bookcase"_qs}));
    // By count ascending the order is wardrobe (1 element), drawer unit (2), bookcase (3), so the
    // list looks the same as the reversed name order.
    menu->actions()[1]->trigger();
    EXPECT_EQ(ShownNames(), (QStringList{u"Wardrobe"_qs, u"Drawer unit"_qs, u"Bookcase"_qs})) << "by count";
    EXPECT_EQ(panel.SortKind(), ciskCount);
    EXPECT_FALSE(panel.SortReverse());
    // The panel sorts only its own view: the library's storage order and the first entry of its
    // mapper stay as they were.
    EXPECT_EQ(Names(*GlobalLibrarySets()), (QStringList{u"Wardrobe"_qs, u"Drawer unit"_qs, u"Bookcase"_qs}));
    EXPECT_EQ(GlobalLibrarySets()->Mapper()->Get(0), 0) << "the library window's own order is not touched";

    // The sort is written to the global settings, and a panel made afterwards reads it when it is
    // built.
    panel.StoreSortSettings();
    EXPECT_EQ(GetGlobalSettings()->GetApplicationSettings()->GetLibraryPanelSortKind(), ciskCount);
    TLibraryPanel another;
    EXPECT_EQ(another.SortKind(), ciskCount) << "a new panel starts with the stored sort";
}

TEST_F(LibraryPanelTest, ThePanelComesWithItsStoredWidthAndStoresTheWidthTheUserGivesIt)
{
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    // Writes a width into the stored window settings and reads back what the panel would use; -1
    // and 0 both fall back to 300.
    const auto storedAs = [&](int aStored) {
        TWindowSettings window = settings->GetWindowSettings();
        window.LibPanelWidth = aStored;
        settings->SetWindowSettings(window);
        return TLibraryPanel::StoredWidth();
    };
    EXPECT_EQ(storedAs(-1), 300);
    EXPECT_EQ(storedAs(0), 300);
    EXPECT_EQ(storedAs(240), 240);

    QSplitter splitter;
    auto *list = new QListWidget(&splitter);
    // Given to the splitter by addWidget, which owns and deletes it.
    auto *inSplitter = new TLibraryPanel;
    splitter.addWidget(list);
    splitter.addWidget(inSplitter);
    splitter.resize(900, 400);
    splitter.show();
    storedAs(260);
    inSplitter->ShowPanel();
    // ShowPanel gives the panel the stored width of 260 inside the splitter.
    EXPECT_EQ(splitter.sizes().value(1), 260);

    // What dragging the splitter leaves.
    const int total = splitter.sizes().value(0) + splitter.sizes().value(1);
    // A drag to 340 stores 340, but a drag to the default 300 stores -1, which reads back as 300.
    for (const auto &[width, stored] : {std::pair{340, 340}, std::pair{300, -1}}) {
        splitter.setSizes({total - width, width});
        // setSizes alone does not count as a drag, so the signal the handle would send is emitted
        // by hand.
        Q_EMIT splitter.splitterMoved(total - width, 1);
        EXPECT_EQ(settings->GetWindowSettings().LibPanelWidth, stored) << width;
    }
    // Toggle returns the new visibility. It hides the panel first, then shows it again at the
    // width stored as -1, which is 300.
    EXPECT_FALSE(inSplitter->Toggle());
    EXPECT_TRUE(inSplitter->Toggle());
    EXPECT_EQ(splitter.sizes().value(1), 300);
    SaveGrab(splitter, u"library-panel"_qs);
}

TEST_F(LibraryPanelTest, CloseHidesThePanelAndTellsTheWindow)
{
    panel.ShowPanel();
    bool told = false;
    QObject::connect(&panel, &TLibraryPanel::PanelHidden, [&] { told = true; });
    // The button's text names F5 as its shortcut.
    EXPECT_EQ(panel.CloseButton()->text(), u"Close (F5)"_qs);
    panel.CloseButton()->click();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(told);
}

TEST_F(LibraryPanelTest, ReloadReadsTheLibraryAgainButNeverOverAnUnsavedChange)
{
    panel.SetSort(ciskName, false);
    panel.ShowPanel();
    // A set made by another program appears once the library is read again.
    const IListOfElementSetsPtr other = New<TListOfElementSets>();
    other->Add(MakeSet(u"Cabinet"_qs, {MakeElement(u"Back"_qs, 700 * kMm, 600 * kMm)}));
    // Writes a "Cabinet" set into the library folder from outside the panel's library list, as
    // another program would.
    ASSERT_TRUE(SaveSetsToFolder(*other, LibraryFolder(), false));
    // An unsaved rename. After the reload it still shows as "Drawers", so the pending change is
    // not lost to the reread.
    drawers->SetName(u"Drawers"_qs);
    QTest::mouseClick(panel.ReloadButton(), Qt::LeftButton);
    EXPECT_EQ(ShownNames(), (QStringList{u"Bookcase"_qs, u"Cabinet"_qs, u"Drawers"_qs, u"Wardrobe"_qs}));
    // All three sets held before the reload are replaced, so the window history is told to forget
    // each one.
    EXPECT_EQ(Manager.ForgottenSets.size(), 3u) << "the history forgets the sets that were replaced";

    // With a library folder that cannot be written, the unsaved name stays in memory.
    WriteFile(Path(u"blocker"_qs), "a file");
    GetGlobalSettings()->GetDirectories()->SetElementSetsFolder(Path(u"blocker/Baza"_qs) + u'/');
    const IListOfElementsPtr cabinet = GlobalLibrarySets()->GetSet(0);
    GlobalLibrarySets()->GetSet(0)->SetName(u"Renamed"_qs);
    // The reload gives up when saving the pending rename fails, reports the save error, and does
    // not read over the name still in memory.
    EXPECT_FALSE(ReloadLibrarySets());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, u"Save Library list file Error. Library maybe lost."_qs);
    EXPECT_EQ(GlobalLibrarySets()->GetSet(0)->GetName(), u"Renamed"_qs);
}

// ---- The "Count of set" dialog ----------------------------------------------------------------------

TEST_F(LibraryPanelTest, TheCountOfSetDialogTakesOneToTenThousandCopies)
{
    // The dialog starts at 1 copy, accepts 1 to 10000 copies, and shows the set name read-only.
    TCountOfSetForm form;
    form.SetSetName(u"Drawer unit"_qs);
    ASSERT_TRUE(ShowActive(form));
    EXPECT_EQ(form.windowTitle(), u"Count of set"_qs);
    EXPECT_EQ(form.NameEdit->text(), u"Drawer unit"_qs);
    EXPECT_TRUE(form.NameEdit->isReadOnly());
    EXPECT_EQ(form.Count(), 1);
    EXPECT_EQ(form.CountEdit->minimum(), 1);
    EXPECT_EQ(form.CountEdit->maximum(), 10000);
    EXPECT_TRUE(form.CountEdit->hasFocus());
    SaveGrab(form, u"count-of-set"_qs);
    // The typed digits replace the shown 1, because the result is 12 and not 112.
    QTest::keyClicks(form.CountEdit, u"12"_qs);
    // Ctrl+Return accepts the dialog, and the typed count stays in Count.
    QTest::keyClick(form.CountEdit, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Count(), 12);
}

} // namespace
} // namespace kestrix::test
