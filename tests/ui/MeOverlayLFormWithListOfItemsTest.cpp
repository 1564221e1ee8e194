// The list windows' base, driven through a small window of its own over an element list: the rows with
// the placeholder, the update bracket, the selection list, sorting, searching, renaming, the close
// request and the commands it owns.

#include "UiTestSupport.h"

#include "model/uListOfItems.h"
#include "storage/uUserMessage.h"
#include "ui/uMeOverlayLFormWithListOfItems.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

// The list windows start disabled until they become the current window: made current here, then shown.
::testing::AssertionResult ShowListWindow(TOverlayLForm &aWindow)
{
    // SetActive enables the window first; ShowActive then shows it and reports whether it became
    // active.
    aWindow.SetActive(true);
    return ShowActive(aWindow);
}

// A small list window over an element list, with three columns and four sort kinds; it counts
// refills and sort changes and records renames for the tests to check.
class TTestListWindow : public TMeOverlayLFormWithListOfItems
{
public:
    explicit TTestListWindow(IListOfElementsPtr aList) : fList(std::move(aList))
    {
        // The columns name, length and count are tied to the name, width and count sort kinds, so
        // a click on the Length heading sorts by width.
        SetColumns({{QStringLiteral("Name"), Qt::AlignLeft, ciskName, 120},
                    {QStringLiteral("Length"), Qt::AlignRight, ciskWidth, 80},
                    {QStringLiteral("Count"), Qt::AlignRight, ciskCount, 60}});
        AddSortKind(ciskName);
        AddSortKind(ciskWidth);
        AddSortKind(ciskCount);
        // Time is a sort kind with no column; ascending time is the starting order, which shows
        // the elements in the order they were added, as the first test expects.
        AddSortKind(ciskTime);
        SetSortState(ciskTime, false);
        resize(500, 400);
        // RefreshList fills the rows once now, through FillRows.
        RefreshList();
        // An overlay window starts disabled until it is made current; these tests use it on its own.
        SetActive(true);
    }

    // Fills counts FillRows calls, so tests can see when a refresh really ran.
    int Fills = 0;
    int SortChanges = 0;
    std::vector<std::pair<IInterface *, QString>> Renames;

protected:
    void FillRows() override
    {
        ++Fills;
        // The list is sorted by the window's current kind and direction, then rows are added in
        // the order its mapper gives, each mapper entry being an index into the list.
        SortCutItems(fList.get(), SortKind(), SortReverse());
        const IIntegerArrayPtr mapper = fList->Mapper();
        for (int i = 0; i < mapper->Length(); ++i)
            AddRow(fList->Get(mapper->Get(i)));
    }
    QString PlaceholderText() const override { return QStringLiteral("Add Element"); }
    QString CellText(const TListRow &aRow, int aColumn) const override
    {
        const auto element = Supports<ICutElement>(aRow.Item);
        switch (aColumn) {
        case 0: return element->GetName();
        // The Length column shows the width divided by 1000; any column past it shows the count.
        case 1: return QString::number(element->GetWidth() / 1000);
        default: return QString::number(element->GetCount());
        }
    }
    void NameEdited(const TListRow &aRow, const QString &aText) override
    {
        // Each commit is recorded with the row's item and the new text.
        Renames.emplace_back(aRow.Item.get(), aText);
    }
    void SortChanged() override { ++SortChanges; }

private:
    IListOfElementsPtr fList;
};

class ListWindowBaseTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        fList = New<TListOfElements>();
        // Five elements with lengths 700, 500, 900, 300 and 800 mm and counts 1 to 5 in the order
        // added, which the sort and search tests rely on.
        const char *names[] = {"Door", "Shelf", "Side", "Back", "Top"};
        const int lengths[] = {700, 500, 900, 300, 800};
        for (int i = 0; i < 5; ++i)
            fList->Add(MakeElement(QString::fromLatin1(names[i]), lengths[i] * kMm, 400 * kMm, i + 1));
        // The fixture clears the message box handler and keeps the old one for TearDown.
        fOldBox = SetMessageBoxHandler(nullptr);
    }
    void TearDown() override
    {
        SetMessageBoxHandler(fOldBox);
        // Hooks a test set are reset for the next one.
        ListWindowHooks() = {};
        UiTest::TearDown();
    }

    QStringList namesInRows(const TTestListWindow &aWindow) const
    {
        QStringList names;
        for (int row = 0; row < aWindow.ItemRowCount(); ++row)
            names << aWindow.RowCellText(row, 0);
        return names;
    }
    // Selects yields items in display order; their names are read through ICutItem.
    static QStringList selectedNames(const TTestListWindow &aWindow)
    {
        QStringList names;
        for (const IInterfacePtr &item : aWindow.Selects())
            names << Supports<ICutItem>(item)->GetName();
        return names;
    }
    // The centre of a cell in viewport coordinates, for mouse clicks.
    static QPoint rowCenter(const TTestListWindow &aWindow, int aRow, int aColumn = 0)
    {
        return aWindow.ListView()->visualRect(aWindow.ListView()->model()->index(aRow, aColumn)).center();
    }

    IListOfElementsPtr fList;
    TMessageBoxHandler fOldBox;
};

TEST_F(ListWindowBaseTest, RowsFollowTheDisplayOrderAndEndWithThePlaceholderAcrossTheRow)
{
    TTestListWindow window(fList);
    // Five elements plus the placeholder at row 5, which spans the whole row.
    ASSERT_EQ(window.RowCount(), 6);
    EXPECT_EQ(namesInRows(window), (QStringList{"Door", "Shelf", "Side", "Back", "Top"}));
    EXPECT_TRUE(window.Row(window.PlaceholderRow()).IsPlaceholder());
    EXPECT_EQ(window.RowCellText(5, 0), QStringLiteral("Add Element"));
    EXPECT_TRUE(window.ListView()->isFirstColumnSpanned(5, QModelIndex()));
    // With nothing selected, a refresh selects and focuses the first item.
    EXPECT_EQ(selectedNames(window), QStringList{"Door"});
    EXPECT_EQ(window.FocusedRow(), 0);
    // Status panel 1 counts the selected items.
    EXPECT_EQ(window.StatusPanel(1)->text(), QStringLiteral("Selected items: 1 pcs"));
}

TEST_F(ListWindowBaseTest, RefreshesInsideABracketBecomeOneAtItsEnd)
{
    TTestListWindow window(fList);
    const int before = window.Fills;
    // With nested brackets, refreshes inside are held back and merged, and only the outermost
    // EndUpdate fills once.
    window.BeginUpdate();
    window.BeginUpdate();
    window.RefreshList();
    window.RefreshList();
    window.EndUpdate();
    EXPECT_EQ(window.Fills, before);
    window.EndUpdate();
    EXPECT_EQ(window.Fills, before + 1);
    window.EndUpdate(); // an unbalanced end changes nothing
    EXPECT_EQ(window.UpdateCount(), 0);
    EXPECT_EQ(window.Fills, before + 1);
}

TEST_F(ListWindowBaseTest, TheSelectionListMirrorsTheViewInDisplayOrder)
{
    TTestListWindow window(fList);
    ASSERT_TRUE(ShowListWindow(window));
    auto *viewport = window.ListView()->viewport();
    // Clicks in column 1 pick rows 3, 1 and 4, Back, Shelf and Top; Selects lists them in display
    // order, not in click order.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, rowCenter(window, 3, 1));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, rowCenter(window, 1, 1));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, rowCenter(window, 4, 1));
    EXPECT_EQ(selectedNames(window), (QStringList{"Shelf", "Back", "Top"}));
    EXPECT_EQ(window.StatusPanel(1)->text(), QStringLiteral("Selected items: 3 pcs"));

    // Adding the placeholder to a selection of items leaves it out.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, rowCenter(window, 5));
    // Ctrl-clicking the placeholder adds nothing to a selection of items.
    EXPECT_FALSE(window.IsPlaceholderSelected());
    EXPECT_EQ(window.SelectedCount(), 3);
    // Alone it may be selected, and counts as no item.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, rowCenter(window, 5));
    EXPECT_TRUE(window.IsPlaceholderSelected());
    EXPECT_EQ(window.SelectedCount(), 0);
    EXPECT_EQ(window.FocusedItem(), nullptr);

    // SelectAsOnly replaces the selection with Side and focuses it, and the view's row 2 follows.
    window.SelectAsOnly(fList->GetElement(2).get());
    EXPECT_EQ(selectedNames(window), QStringList{"Side"});
    EXPECT_EQ(window.FocusedItem(), fList->GetElement(2).get());
    EXPECT_FALSE(window.IsPlaceholderSelected());
    EXPECT_TRUE(window.ListView()->selectionModel()->isRowSelected(2, QModelIndex()));

    // SelectItem with true adds Door to the selection, which stays in display order.
    window.SelectItem(fList->GetElement(0).get(), true);
    EXPECT_EQ(selectedNames(window), (QStringList{"Door", "Side"}));
    window.ClearSelection();
    EXPECT_TRUE(window.Selects().empty());
    EXPECT_TRUE(window.ListView()->selectionModel()->selectedRows().isEmpty());
}

TEST_F(ListWindowBaseTest, SelectAllTakesEveryItemButNotThePlaceholder)
{
    TTestListWindow window(fList);
    ASSERT_TRUE(ShowListWindow(window));
    // Focus starts on the placeholder, so Ctrl+A has no item to keep the focus on.
    window.FocusRow(window.PlaceholderRow());
    QTest::keyClick(window.ListView(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(window.SelectedCount(), 5);
    EXPECT_FALSE(window.IsPlaceholderSelected());
    // Nothing was focused on an item: the last item is.
    EXPECT_EQ(window.FocusedRow(), 4);
    EXPECT_EQ(window.ListView()->selectionModel()->selectedRows().size(), 5);
}

TEST_F(ListWindowBaseTest, SortingByAHeaderTwiceReversesAndTheMenuOffersTheReverse)
{
    TTestListWindow window(fList);
    ASSERT_TRUE(ShowListWindow(window));
    auto *header = window.ListView()->header();
    // A point 5 pixels inside the Length heading, half way down it.
    const QPoint lengthHeader(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, lengthHeader);
    EXPECT_EQ(window.SortKind(), ciskWidth);
    EXPECT_FALSE(window.SortReverse());
    // Ascending by width: 300 Back, 500 Shelf, 700 Door, 800 Top, 900 Side; a second click on the
    // same heading reverses this.
    EXPECT_EQ(namesInRows(window), (QStringList{"Back", "Shelf", "Door", "Top", "Side"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, lengthHeader);
    EXPECT_TRUE(window.SortReverse());
    EXPECT_EQ(namesInRows(window), (QStringList{"Side", "Top", "Door", "Shelf", "Back"}));
    // Each header click called SortChanged once.
    EXPECT_EQ(window.SortChanges, 2);

    // The current kind's entry carries the ascending action now; the others sort ascending.
    QAction *current = window.SortMenuEntry(ciskWidth);
    ASSERT_NE(current, nullptr);
    EXPECT_FALSE(current->icon().isNull());
    // The current kind's entry, after the reverse, sorts ascending; triggered again it reverses.
    current->trigger();
    EXPECT_EQ(window.SortKind(), ciskWidth);
    EXPECT_FALSE(window.SortReverse());
    window.SortMenuEntry(ciskWidth)->trigger();
    EXPECT_TRUE(window.SortReverse());
    // Another kind starts ascending: counts 1 to 5 bring back Door, Shelf, Side, Back, Top.
    window.SortMenuEntry(ciskCount)->trigger();
    EXPECT_EQ(window.SortKind(), ciskCount);
    EXPECT_FALSE(window.SortReverse());
    EXPECT_EQ(namesInRows(window), (QStringList{"Door", "Shelf", "Side", "Back", "Top"}));
    // One menu entry for each AddSortKind, time included although it has no column.
    EXPECT_EQ(window.SortPopupMenu()->actions().size(), 4);
}

TEST_F(ListWindowBaseTest, SearchWalksForwardAndBackwardWithoutWrapping)
{
    TTestListWindow window(fList);
    ASSERT_TRUE(ShowListWindow(window));
    // The search action moves the focus into the search edit; Door is the focused item.
    window.SearchAction()->trigger();
    ASSERT_TRUE(window.SearchEdit()->hasFocus());
    // Matching ignores case: "s" finds Shelf, and later "si" finds Side.
    QTest::keyClicks(window.SearchEdit(), QStringLiteral("s"));
    EXPECT_EQ(selectedNames(window), QStringList{"Shelf"}); // "Door" has no "s"
    // F3 goes to the next match after the focused item, Shift+F3 to the one before.
    QTest::keyClick(window.SearchEdit(), Qt::Key_F3);
    EXPECT_EQ(selectedNames(window), QStringList{"Side"});
    QTest::keyClick(window.SearchEdit(), Qt::Key_F3);
    EXPECT_EQ(selectedNames(window), QStringList{"Side"}); // no later match: stays
    QTest::keyClick(window.SearchEdit(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(selectedNames(window), QStringList{"Shelf"});
    // Typing searches from the focused item on, the focused one included.
    QTest::keyClicks(window.SearchEdit(), QStringLiteral("i"));
    EXPECT_EQ(selectedNames(window), QStringList{"Side"});
    // An empty text selects the first item.
    window.SearchEdit()->selectAll();
    QTest::keyClick(window.SearchEdit(), Qt::Key_Backspace);
    EXPECT_EQ(selectedNames(window), QStringList{"Door"});
    // Back is the first row from Door on whose shown cells contain "4": its count.
    QTest::keyClicks(window.SearchEdit(), QStringLiteral("4"));
    EXPECT_EQ(selectedNames(window), QStringList{"Back"}); // its count
    // Escape empties the search and gives the focus back to the list.
    QTest::keyClick(window.SearchEdit(), Qt::Key_Escape);
    EXPECT_TRUE(window.SearchEdit()->text().isEmpty());
    EXPECT_TRUE(window.ListView()->hasFocus());
}

TEST_F(ListWindowBaseTest, F2RenamesTheFocusedRowButNeverThePlaceholder)
{
    TTestListWindow window(fList);
    ASSERT_TRUE(ShowListWindow(window));
    window.ListView()->setFocus();
    window.SelectAsOnly(fList->GetElement(1).get());
    // F2 opens an inline editor on the focused row's name.
    QTest::keyClick(window.ListView(), Qt::Key_F2);
    auto *editor = window.ListView()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Shelf"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Plank"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(20); // the view commits the edit from its event loop
    ASSERT_EQ(window.Renames.size(), 1u);
    // NameEdited receives the edited row's item and the new text.
    EXPECT_EQ(window.Renames[0].first, fList->GetElement(1).get());
    EXPECT_EQ(window.Renames[0].second, QStringLiteral("Plank"));

    window.FocusRow(window.PlaceholderRow());
    // On the placeholder, F2 opens no editor.
    QTest::keyClick(window.ListView(), Qt::Key_F2);
    EXPECT_FALSE(window.IsEditingName());
    // The allowance is used once.
    EXPECT_FALSE(window.AllowEdit(0));
}

TEST_F(ListWindowBaseTest, CloseAsksAndOnlyOkHidesTheWindow)
{
    TTestListWindow window(fList);
    ASSERT_TRUE(ShowListWindow(window));
    std::vector<TUserMessage> asked;
    TMessageResult answer = mrCancel;
    // The handler records each message and returns whatever answer is current.
    SetMessageBoxHandler([&](const TUserMessage &aMessage) {
        asked.push_back(aMessage);
        return answer;
    });
    // Cancel leaves the window shown; OK hides it.
    window.CloseRequest();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Text, QStringLiteral("Close the program?"));
    EXPECT_EQ(asked[0].Caption, QStringLiteral("Kestrix"));
    EXPECT_EQ(asked[0].Buttons, mbOKCancel);
    EXPECT_EQ(asked[0].Icon, miQuestion);
    EXPECT_TRUE(window.isVisible());
    answer = mrOK;
    window.CloseRequest();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ListWindowBaseTest, CommandsOfTheBaseFollowTheListAndTheHooks)
{
    int options = 0;
    int veneers = 0;
    bool helpExists = false;
    // The hooks are in place before the window is built, and UpdateCommands reads them again
    // below.
    ListWindowHooks().HelpFileExists = [&] { return helpExists; };
    ListWindowHooks().Options = [&](QWidget *) {
        ++options;
        return true;
    };
    ListWindowHooks().Veneers = [&](QWidget *) { ++veneers; };
    TTestListWindow window(fList);
    EXPECT_TRUE(window.SelectAllAction()->isEnabled());
    EXPECT_TRUE(window.SearchAction()->isEnabled());
    EXPECT_TRUE(window.SortAction()->isEnabled());
    EXPECT_FALSE(window.HelpAction()->isEnabled());
    // Without a help file the help button falls back to the info action.
    EXPECT_EQ(window.HelpButton()->defaultAction(), window.ShowInfoAction());
    helpExists = true;
    window.UpdateCommands();
    EXPECT_TRUE(window.HelpAction()->isEnabled());
    EXPECT_EQ(window.HelpButton()->defaultAction(), window.HelpAction());

    const int fills = window.Fills;
    // The options hook answers true and the list is filled once more.
    window.OptionsAction()->trigger();
    EXPECT_EQ(options, 1);
    EXPECT_EQ(window.Fills, fills + 1);
    window.VeneersAction()->trigger();
    EXPECT_EQ(veneers, 1);

    const IListOfElementsPtr empty = New<TListOfElements>();
    TTestListWindow emptyWindow(empty);
    // An empty list shows only the placeholder, and select-all, search and sort are disabled.
    EXPECT_EQ(emptyWindow.RowCount(), 1);
    EXPECT_FALSE(emptyWindow.SelectAllAction()->isEnabled());
    EXPECT_FALSE(emptyWindow.SearchAction()->isEnabled());
    EXPECT_FALSE(emptyWindow.SortAction()->isEnabled());
}

} // namespace
} // namespace kestrix::test
