// The element list window driven as a user drives it: orders made in memory on a sheet of the model,
// the element and off-cut dialogs answered by typing into them, message boxes answered through the one
// message routine, rows painted into images, and sets saved into temporary library folders.

#include "NullWindowManager.h"
#include "UiTestSupport.h"

#include "model/uCutItem.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"
#include "storage/uSaveSetManager.h"
#include "storage/uUserMessage.h"
#include "ui/uBalloonHint.h"
#include "ui/uBottomInfoFrame.h"
#include "ui/uDimensionSpinEdit.h"
#include "ui/uElementForm.h"
#include "ui/uElementFrame.h"
#include "ui/uItemFrame.h"
#include "ui/uItemListForm.h"
#include "ui/uWasteForm.h"
#include "ui/uWindowManager.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <functional>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

// The list windows start disabled until they become the current window: made current here, then shown.
::testing::AssertionResult ShowListWindow(TOverlayLForm &aWindow)
{
    // Activated before it is shown, so its commands start enabled.
    aWindow.SetActive(true);
    return ShowActive(aWindow);
}

// A window whose clipboard hooks answer as the test says.
class TTestItemListForm : public TItemListForm
{
public:
    using TItemListForm::TItemListForm;
    // Read by the Paste command's enable check through the override below.
    bool ClipboardFull = false;
    // Counts calls in place of opening the library panel.
    int LibraryOpened = 0;

protected:
    bool ClipboardHoldsItemsOfMyKind() const override { return ClipboardFull; }
    void OnOpenLibrary() override { ++LibraryOpened; }
};

// Runs aAnswer on the next modal dialog of type T as soon as it shows (the dialogs run their own loop).
template <class T> void AnswerNextDialog(std::function<void(T &)> aAnswer, int aTries = 200)
{
    // A modal dialog runs its own event loop, so the answer must be scheduled before the call that
    // opens it. The timer fires inside that loop. While no visible modal T is active, it tries
    // again every 10 ms, up to aTries times (200 tries is about 2 s), and then gives up without
    // answering.
    QTimer::singleShot(10, [aAnswer, aTries] {
        auto *dialog = dynamic_cast<T *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (aTries > 0)
                AnswerNextDialog<T>(aAnswer, aTries - 1);
            return;
        }
        // Answers that click OK lead straight into the next dialog, so they schedule the next
        // answer before clicking.
        aAnswer(*dialog);
    });
}

TItemFrame &ValuesOf(TElementForm &aForm)
{
    // The reference dynamic_cast throws std::bad_cast if the form's frame is not an element frame.
    return *dynamic_cast<TElementFrame &>(*aForm.Frame()).ElementValueFrame;
}

void TypeInto(QLineEdit *aEdit, const QString &aText)
{
    // Selecting first makes the typed keys replace the old text instead of adding to it.
    aEdit->selectAll();
    QTest::keyClicks(aEdit, aText);
}

class ItemListFormTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Every message box is recorded in fAsked and answered with fAnswer; the old handler is
        // kept for TearDown.
        fOldBox = SetMessageBoxHandler([this](const TUserMessage &aMessage) {
            fAsked.push_back(aMessage);
            return fAnswer;
        });
        oak = AddVeneer(QStringLiteral("Oak ABS 2 mm"), 0x1E69D2, 3);
        white = AddVeneer(QStringLiteral("White PVC 0.8 mm"), 0xFFFFFF, 1);
        sheet = MakeSheet(TUiSheet{2800 * kMm, 2070 * kMm, true});
        order = New<TListOfElements>();
        order->SetName(QStringLiteral("Kitchen"));
        const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
        fSavedKind = settings->GetSheetedItemsSortKind();
        fSavedReverse = settings->GetSheetedItemsSortRevers();
        fSavedColumns = settings->GetEleColumnSize();
        // Sorting by time of adding, not reversed, keeps the rows in the order the elements were
        // added.
        settings->SetSheetedItemsSortKind(ciskTime);
        settings->SetSheetedItemsSortRevers(false);
    }
    void TearDown() override
    {
        SetMessageBoxHandler(fOldBox);
        const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
        settings->SetSheetedItemsSortKind(fSavedKind);
        settings->SetSheetedItemsSortRevers(fSavedReverse);
        settings->SetEleColumnSize(fSavedColumns);
        UiTest::TearDown();
    }

    // aTop sets both the top and bottom edges, aLeft only the left one. The element is appended to
    // order.
    ICutElementPtr addElement(const QString &aName, int aLength, int aWidth, int aCount = 1, bool aGrain = false,
                              const IVeneerPtr &aTop = nullptr, const IVeneerPtr &aLeft = nullptr)
    {
        const ICutElementPtr element = MakeElement(aName, aLength, aWidth, aCount, aGrain);
        if (aTop) {
            element->GetElementVeneer()->SetTopVeneerGUID(aTop->GetID());
            element->GetElementVeneer()->SetBottomVeneerGUID(aTop->GetID());
        }
        if (aLeft)
            element->GetElementVeneer()->SetLeftVeneerGUID(aLeft->GetID());
        order->Add(element);
        return element;
    }

    std::unique_ptr<TTestItemListForm> makeWindow(TShowedItemsType aType = sitSheetedElements)
    {
        auto window = std::make_unique<TTestItemListForm>(aType);
        window->resize(900, 420);
        // The sheet is given before the items.
        window->SetStorageSheet(sheet);
        window->SetCutItems(order);
        return window;
    }

    QStringList namesInRows(const TItemListForm &aWindow) const
    {
        QStringList names;
        // ItemRowCount counts item rows only, so the "Add" placeholder row is left out.
        for (int row = 0; row < aWindow.ItemRowCount(); ++row)
            names << aWindow.RowCellText(row, 0);
        return names;
    }
    QStringList storageNames() const
    {
        QStringList names;
        for (int i = 0; i < order->Count(); ++i)
            names << order->GetElement(i)->GetName();
        return names;
    }
    static QStringList selectedNames(const TItemListForm &aWindow)
    {
        QStringList names;
        for (const IInterfacePtr &item : aWindow.Selects())
            names << Supports<ICutItem>(item)->GetName();
        return names;
    }
    static QPoint rowCenter(const TItemListForm &aWindow, int aRow, int aColumn = 1)
    {
        return aWindow.ListView()->visualRect(aWindow.ListView()->model()->index(aRow, aColumn)).center();
    }
    // The list's rows as painted, unselected and without focus.
    static QImage paintRows(TItemListForm &aWindow)
    {
        QWidget *viewport = aWindow.ListView()->viewport();
        // Filling with black first means any pixel the viewport does not paint stays black.
        QImage image(viewport->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        viewport->render(&image);
        return image;
    }

    IVeneerPtr oak;
    IVeneerPtr white;
    IStorageSheetPtr sheet;
    IListOfElementsPtr order;
    std::vector<TUserMessage> fAsked;
    // Reply given to the next message box; a test changes it before the command that asks.
    TMessageResult fAnswer = mrOK;

private:
    TMessageBoxHandler fOldBox;
    TCutItemSortKind fSavedKind = ciskTime;
    bool fSavedReverse = false;
    TEleColumnSize fSavedColumns;
};

TEST_F(ItemListFormTest, CellsShowNamesSizesVeneersGrainAndCount)
{
    const ICutElementPtr door = addElement(QStringLiteral("Door"), 716 * kMm, 396 * kMm, 2, true, oak, white);
    const ICutElementPtr lost = addElement(QStringLiteral("Lost edge"), 500 * kMm, 300 * kMm);
    lost->GetElementVeneer()->SetRightVeneerGUID(QUuid::createUuid());
    const auto window = makeWindow();
    EXPECT_EQ(window->CellTextOf(door.get(), 0), QStringLiteral("Door"));
    // A length cell carries the unit and, for a grained element, "=", and the width cell "-". An
    // empty edge is shown as " ", an edge whose veneer is missing as "error!".
    EXPECT_EQ(window->CellTextOf(door.get(), 1), QStringLiteral("716 mm="));
    EXPECT_EQ(window->CellTextOf(door.get(), 2), QStringLiteral("396 mm-"));
    EXPECT_EQ(window->CellTextOf(door.get(), 3), QStringLiteral("Oak ABS 2 mm"));
    EXPECT_EQ(window->CellTextOf(door.get(), 4), QStringLiteral("Oak ABS 2 mm"));
    EXPECT_EQ(window->CellTextOf(door.get(), 5), QStringLiteral("White PVC 0.8 mm"));
    EXPECT_EQ(window->CellTextOf(door.get(), 6), QStringLiteral(" "));
    EXPECT_EQ(window->CellTextOf(door.get(), 7), QStringLiteral("+"));
    EXPECT_EQ(window->CellTextOf(door.get(), 8), QStringLiteral("2 pcs"));
    EXPECT_EQ(window->CellTextOf(lost.get(), 6), QStringLiteral("error!"));
    EXPECT_EQ(window->CellTextOf(lost.get(), 7), QString());
    // The row with the missing veneer is marked invalid and flags its right edge.
    EXPECT_TRUE(window->Row(window->RowOf(lost.get())).Flags & TItemListForm::rfInvalid);
    EXPECT_TRUE(window->Row(window->RowOf(lost.get())).Flags & TItemListForm::rfVeneerRightMarked);
    EXPECT_FALSE(window->Row(window->RowOf(door.get())).Flags & TItemListForm::rfInvalid);
    // After the two items comes the placeholder row.
    EXPECT_EQ(window->RowCellText(2, 0), QStringLiteral("Add Element"));

    const QStringList captions = {"Name",   "Length",  "Width",     "V top", "V bottom",
                                  "V left", "V right", "Structure", "Count"};
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(window->ListView()->model()->headerData(i, Qt::Horizontal).toString(), captions[i]);
}

TEST_F(ItemListFormTest, TheOffCutListHasFourColumnsAndNoVeneerSorts)
{
    const IListOfWastesPtr wastes = sheet->ProductionWastes();
    wastes->Add(New<TCutWaste>(QStringLiteral("Rest"), 1200 * kMm, 600 * kMm, 3, true));
    TTestItemListForm window(sitSheetedWastes);
    window.SetStorageSheet(sheet);
    window.SetCutItems(wastes);
    // Off-cuts show only name, length, width and count, so the veneer and grain sorts are not
    // offered.
    EXPECT_EQ(window.ListView()->model()->columnCount(), 4);
    EXPECT_EQ(window.RowCellText(0, 1), QStringLiteral("1200 mm"));
    EXPECT_EQ(window.RowCellText(0, 3), QStringLiteral("3 pcs"));
    EXPECT_EQ(window.RowCellText(1, 0), QStringLiteral("Add Off-cut"));
    EXPECT_EQ(window.SortMenuEntry(ciskVeneerTop), nullptr);
    EXPECT_EQ(window.SortMenuEntry(ciskStructure), nullptr);
    EXPECT_NE(window.SortMenuEntry(ciskCount), nullptr);
    ASSERT_TRUE(ShowListWindow(window));
    SaveGrab(window, QStringLiteral("item-list-off-cuts"));
    // The count column sorts by count.
    window.SortByColumn(3);
    EXPECT_EQ(window.SortKind(), ciskCount);
}

TEST_F(ItemListFormTest, AddLoopStartsFromTheFocusedItemThenFromTheDefaultsUntilCancel)
{
    addElement(QStringLiteral("Side"), 720 * kMm, 560 * kMm);
    const ICutElementPtr shelf = addElement(QStringLiteral("Shelf"), 764 * kMm, 300 * kMm, 4, true, oak);
    addElement(QStringLiteral("Back"), 750 * kMm, 700 * kMm);
    const TDefaultCutElementValues savedDefaults = GetGlobalSettings()->GetDefaultCutElementValues();
    // The defaults used once the copy of the focused item has been added: "Element", 600 x 300 mm,
    // 1 piece.
    GetGlobalSettings()->SetDefaultCutElementValues({QStringLiteral("Element"), 600 * kMm, 300 * kMm, 1});
    const auto window = makeWindow();
    ASSERT_TRUE(ShowListWindow(*window));
    // Focusing the shelf makes the first pass start from a copy of it.
    window->SelectAsOnly(shelf.get());

    QStringList seenNames;
    std::vector<bool> seenGrain;
    QStringList seenLengths;
    // First pass: a copy of the shelf; the grain is taken off and the name typed.
    AnswerNextDialog<TElementForm>([&](TElementForm &aForm) {
        TItemFrame &values = ValuesOf(aForm);
        seenNames << values.NameEdit->text();
        seenGrain.push_back(values.StructureCheckBox->isChecked());
        seenLengths << values.WidthSpinEdit->Text();
        TypeInto(values.NameEdit, QStringLiteral("Shelf short"));
        values.StructureCheckBox->setChecked(false);
        values.WidthSpinEdit->SetText(QStringLiteral("400"));
        // Second pass: the defaults with the remembered name and grain.
        AnswerNextDialog<TElementForm>([&](TElementForm &aSecond) {
            TItemFrame &next = ValuesOf(aSecond);
            seenNames << next.NameEdit->text();
            seenGrain.push_back(next.StructureCheckBox->isChecked());
            seenLengths << next.WidthSpinEdit->Text();
            next.WidthSpinEdit->SetText(QStringLiteral("500"));
            next.HeightSpinEdit->SetText(QStringLiteral("250"));
            // Third pass: Cancel ends the loop.
            AnswerNextDialog<TElementForm>([&](TElementForm &aThird) {
                seenNames << ValuesOf(aThird).NameEdit->text();
                aThird.CancelButton->click();
            });
            aSecond.OKButton->click();
        });
        aForm.OKButton->click();
    });
    // The trigger returns only when the loop ends, after all three dialogs have been answered.
    window->AddAction()->trigger();

    ASSERT_EQ(seenNames.size(), 3);
    EXPECT_EQ(seenNames[0], QStringLiteral("Shelf"));
    EXPECT_EQ(seenNames[1], QStringLiteral("Shelf short"));
    EXPECT_EQ(seenNames[2], QStringLiteral("Shelf short"));
    EXPECT_TRUE(seenGrain[0]);
    EXPECT_FALSE(seenGrain[1]);
    EXPECT_EQ(seenLengths[0], QStringLiteral("764"));
    // The second pass takes the defaults, but keeps the name and the grain from the first.
    EXPECT_EQ(seenLengths[1], QStringLiteral("600")); // the default element's

    // The first new element went in before the shelf, the second at the end.
    EXPECT_EQ(storageNames(), (QStringList{"Side", "Shelf short", "Shelf", "Back", "Shelf short"}));
    const ICutElementPtr first = order->GetElement(1);
    EXPECT_EQ(first->GetWidth(), 400 * kMm);
    // The width was not typed, so the copy keeps the shelf's 300 mm and its count of 4.
    EXPECT_EQ(first->GetHeight(), 300 * kMm);
    EXPECT_EQ(first->GetCount(), 4);
    EXPECT_FALSE(first->GetStructure());
    EXPECT_EQ(first->GetElementVeneer()->GetTopVeneerGUID(), oak->GetID());
    // The copy shares the shelf's veneer IDs but has its own edge object, so editing one does not
    // touch the other.
    EXPECT_NE(first->GetElementVeneer().get(), shelf->GetElementVeneer().get());
    const ICutElementPtr second = order->GetElement(4);
    EXPECT_EQ(second->GetWidth(), 500 * kMm);
    EXPECT_EQ(second->GetHeight(), 250 * kMm);
    // A default element starts with no veneers, a null ID.
    EXPECT_EQ(second->GetElementVeneer()->GetTopVeneerGUID(), QUuid());
    // The last added element is the selection.
    EXPECT_EQ(window->Selects().size(), 1u);
    EXPECT_EQ(window->Selects().front().get(), static_cast<IInterface *>(second.get()));
    GetGlobalSettings()->SetDefaultCutElementValues(savedDefaults);
}

TEST_F(ItemListFormTest, TheLibraryAnswerOfTheAddDialogOpensTheLibraryPanel)
{
    const auto window = makeWindow();
    ASSERT_TRUE(ShowListWindow(*window));
    // The library answer ends the add loop without adding anything.
    AnswerNextDialog<TElementForm>([](TElementForm &aForm) { aForm.LibraryButton->click(); });
    window->ItemAdd();
    EXPECT_EQ(window->LibraryOpened, 1);
    EXPECT_EQ(order->Count(), 0);
}

TEST_F(ItemListFormTest, AnEmptyListOpensTheAddDialogByItselfAndCancelLeavesThePlaceholder)
{
    const auto window = makeWindow();
    bool asked = false;
    AnswerNextDialog<TElementForm>(
        [&](TElementForm &aForm) {
            asked = true;
            aForm.CancelButton->click();
        },
        400);
    window->ShowMe();
    // An empty list starts a 500 ms timer that opens the add dialog by itself.
    EXPECT_TRUE(window->EmptyListTimer()->isActive());
    EXPECT_EQ(window->EmptyListTimer()->interval(), 500);
    QTest::qWait(50);
    EXPECT_FALSE(asked); // not before half a second
    // Waits up to about 3 s for the dialog to come and be answered.
    for (int i = 0; i < 300 && !asked; ++i)
        QTest::qWait(10);
    ASSERT_TRUE(asked);
    QTest::qWait(20);
    EXPECT_EQ(order->Count(), 0);
    // After Cancel only the placeholder row is left.
    EXPECT_EQ(window->RowCount(), 1);
    EXPECT_EQ(window->RowCellText(0, 0), QStringLiteral("Add Element"));
}

TEST_F(ItemListFormTest, TheOffCutAddLoopStartsWithEmptySizesAndAppends)
{
    const IListOfWastesPtr wastes = sheet->ProductionWastes();
    wastes->Add(New<TCutWaste>(QStringLiteral("Rest"), 1200 * kMm, 600 * kMm, 3, true));
    TTestItemListForm window(sitSheetedWastes);
    window.SetStorageSheet(sheet);
    window.SetCutItems(wastes);
    ASSERT_TRUE(ShowListWindow(window));
    window.SelectAsOnly(wastes->GetWaste(0).get());
    QStringList seen;
    AnswerNextDialog<TWasteForm>([&](TWasteForm &aForm) {
        TItemFrame &values = *aForm.WasteValueFrame;
        seen << values.NameEdit->text() << values.WidthSpinEdit->Text() << values.HeightSpinEdit->Text()
             << QString::number(values.CountIntSpinEdit->value());
        values.WidthSpinEdit->SetText(QStringLiteral("900"));
        values.HeightSpinEdit->SetText(QStringLiteral("450"));
        AnswerNextDialog<TWasteForm>([](TWasteForm &aNext) { aNext.CancelButton->click(); });
        aForm.OKButton->click();
    });
    window.ItemAdd();
    // The first pass saw empty sizes; its typed 900 x 450 off-cut was appended after "Rest" and
    // became the selection.
    EXPECT_EQ(seen, (QStringList{"Rest", "", "", "3"}));
    ASSERT_EQ(wastes->Count(), 2);
    EXPECT_EQ(wastes->GetWaste(1)->GetWidth(), 900 * kMm);
    EXPECT_EQ(window.Selects().front().get(), static_cast<IInterface *>(wastes->GetWaste(1).get()));
}

TEST_F(ItemListFormTest, EnterAndDoubleClickEditTheFocusedItemAndRunAddOnThePlaceholder)
{
    const ICutElementPtr side = addElement(QStringLiteral("Side"), 720 * kMm, 560 * kMm);
    const ICutElementPtr back = addElement(QStringLiteral("Back"), 750 * kMm, 700 * kMm);
    const auto window = makeWindow();
    ASSERT_TRUE(ShowListWindow(*window));
    window->ListView()->setFocus();
    window->SelectAsOnly(side.get());

    AnswerNextDialog<TElementForm>([](TElementForm &aForm) {
        // Editing shows "OK" and hides the library button; the add dialog shows that button.
        EXPECT_EQ(aForm.OKButton->text(), QStringLiteral("OK"));
        EXPECT_FALSE(aForm.LibraryButton->isVisible());
        ValuesOf(aForm).CountIntSpinEdit->setValue(6);
        aForm.OKButton->click();
    });
    // Return edits the focused item; its count changes to 6 on OK.
    QTest::keyClick(window->ListView(), Qt::Key_Return);
    EXPECT_EQ(side->GetCount(), 6);
    EXPECT_EQ(window->CellTextOf(side.get(), 8), QStringLiteral("6 pcs"));

    auto *viewport = window->ListView()->viewport();
    AnswerNextDialog<TElementForm>([](TElementForm &aForm) {
        EXPECT_EQ(ValuesOf(aForm).NameEdit->text(), QStringLiteral("Back"));
        ValuesOf(aForm).CountIntSpinEdit->setValue(9);
        aForm.CancelButton->click();
    });
    // The single click focuses the Back row, and the double click then opens it; Cancel leaves its
    // count at 1.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, rowCenter(*window, 1));
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, rowCenter(*window, 1));
    EXPECT_EQ(back->GetCount(), 1);

    bool addAsked = false;
    AnswerNextDialog<TElementForm>([&](TElementForm &aForm) {
        addAsked = aForm.LibraryButton->isVisible();
        aForm.CancelButton->click();
    });
    // Column 0 of row 2 is the placeholder. Space on it runs the add dialog, recognised by its
    // visible library button.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, rowCenter(*window, 2, 0));
    QTest::keyClick(window->ListView(), Qt::Key_Space);
    EXPECT_TRUE(addAsked);
    EXPECT_EQ(order->Count(), 2);
}

TEST_F(ItemListFormTest, RenamingInPlaceNamesEverySelectedItem)
{
    const ICutElementPtr a = addElement(QStringLiteral("Side L"), 720 * kMm, 560 * kMm);
    const ICutElementPtr b = addElement(QStringLiteral("Shelf"), 700 * kMm, 300 * kMm);
    const ICutElementPtr c = addElement(QStringLiteral("Side R"), 720 * kMm, 560 * kMm);
    const auto window = makeWindow();
    ASSERT_TRUE(ShowListWindow(*window));
    window->ListView()->setFocus();
    window->SelectAsOnly(a.get());
    window->SelectItem(c.get(), true);
    // F2 opens the name editor on the focused item; the typed name goes to every selected item.
    QTest::keyClick(window->ListView(), Qt::Key_F2);
    auto *editor = window->ListView()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    TypeInto(editor, QStringLiteral("Side"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(20); // the view commits the edit from its event loop
    // UpdateCount drops to 0 once the window has closed its update bracket for the rename; the
    // loop waits up to about 1 s.
    for (int i = 0; i < 100 && window->UpdateCount() > 0; ++i)
        QTest::qWait(10);
    EXPECT_EQ(window->UpdateCount(), 0);
    EXPECT_EQ(a->GetName(), QStringLiteral("Side"));
    EXPECT_EQ(c->GetName(), QStringLiteral("Side"));
    EXPECT_EQ(b->GetName(), QStringLiteral("Shelf"));
    EXPECT_EQ(namesInRows(*window), (QStringList{"Side", "Shelf", "Side"}));
}

struct TDeleteCase
{
    const char *Title;
    // Row indices of the items A, B, C and D.
    std::vector<int> Selected; // rows
    // The row that has focus when Delete runs.
    int Focused;
    TMessageResult Answer;
    const char *Text;
    QStringList Left;
    // Name expected as the only selection and focus afterwards.
    const char *FocusedAfter; // nullptr: nothing selected
};

TEST_F(ItemListFormTest, DeleteAsksAndFocusesTheNextUnselectedItem)
{
    // With one item selected, the question names it; with several, it gives their count. After
    // deleting, focus goes to the next unselected item, or to the previous one if none follows: D
    // gives C, and B and C give D. Deleting all leaves only the placeholder. Cancel changes
    // nothing.
    const TDeleteCase cases[] = {
        {"last item", {3}, 3, mrOK, "Do You really want delete current element: D?", {"A", "B", "C"}, "C"},
        {"middle items", {1, 2}, 2, mrOK, "Do You really want delete selected elements: 2 pcs?", {"A", "D"}, "D"},
        {"all items", {0, 1, 2, 3}, 0, mrOK, "Do You really want delete selected elements: 4 pcs?", {}, nullptr},
        {"cancelled", {1}, 1, mrCancel, "Do You really want delete current element: B?", {"A", "B", "C", "D"}, "B"},
    };
    for (const TDeleteCase &test : cases) {
        SCOPED_TRACE(test.Title);
        // makeWindow shows the fixture's order, so each case builds a fresh one.
        order = New<TListOfElements>();
        for (const char *name : {"A", "B", "C", "D"})
            addElement(QString::fromLatin1(name), 500 * kMm, 300 * kMm);
        const auto window = makeWindow();
        ASSERT_TRUE(ShowListWindow(*window));
        window->ClearSelection();
        for (int row : test.Selected)
            window->SelectItem(window->Row(row).Item.get(), true);
        window->FocusRow(test.Focused);
        // The enabled state of the commands is worked out here, so Delete follows the selection
        // just made.
        window->UpdateCommands();
        fAsked.clear();
        fAnswer = test.Answer;
        window->DeleteAction()->trigger();
        ASSERT_EQ(fAsked.size(), 1u);
        EXPECT_EQ(fAsked[0].Caption, QStringLiteral("Delete items?"));
        EXPECT_EQ(fAsked[0].Text, QString::fromLatin1(test.Text));
        EXPECT_EQ(fAsked[0].Buttons, mbOKCancel);
        EXPECT_EQ(storageNames(), test.Left);
        EXPECT_EQ(namesInRows(*window), test.Left);
        if (test.FocusedAfter) {
            EXPECT_EQ(selectedNames(*window), QStringList{QString::fromLatin1(test.FocusedAfter)});
            ASSERT_NE(window->FocusedItem(), nullptr);
            EXPECT_EQ(Supports<ICutItem>(window->FocusedItem())->GetName(), QString::fromLatin1(test.FocusedAfter));
        } else {
            EXPECT_EQ(window->RowCount(), 1);
            EXPECT_TRUE(window->Selects().empty());
        }
    }
}

TEST_F(ItemListFormTest, SelectAllTakesEveryItemAndNeverThePlaceholder)
{
    for (const char *name : {"A", "B", "C"})
        addElement(QString::fromLatin1(name), 500 * kMm, 300 * kMm);
    const auto window = makeWindow();
    ASSERT_TRUE(ShowListWindow(*window));
    auto *viewport = window->ListView()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, rowCenter(*window, 3, 0));
    // Clicking the placeholder selects it.
    EXPECT_TRUE(window->IsPlaceholderSelected());
    QTest::keyClick(window->ListView(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selectedNames(*window), (QStringList{"A", "B", "C"}));
    EXPECT_FALSE(window->IsPlaceholderSelected());
    // Panel 1 of the status bar counts the selected items.
    EXPECT_EQ(window->StatusPanel(1)->text(), QStringLiteral("Selected items: 3 pcs"));
    // Shift-clicking down to the placeholder still leaves it out.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, rowCenter(*window, 1));
    // The range from B to the placeholder selects B and C only.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, rowCenter(*window, 3));
    EXPECT_EQ(selectedNames(*window), (QStringList{"B", "C"}));
    EXPECT_FALSE(window->IsPlaceholderSelected());
}

TEST_F(ItemListFormTest, SearchMatchesNamesInternalNumbersVeneersAndGrain)
{
    addElement(QStringLiteral("Door"), 716 * kMm, 396 * kMm, 2, false, white);
    addElement(QStringLiteral("Plinth 25"), 600 * kMm, 100 * kMm);
    addElement(QStringLiteral("Top"), 1250 * kMm, 600 * kMm);
    addElement(QStringLiteral("Side"), 720 * kMm, 560 * kMm, 12, true);
    addElement(QStringLiteral("Shelf"), 764500, 300 * kMm, 3, false, oak);
    const auto window = makeWindow();
    const struct
    {
        const char *Text;
        QStringList Matching;
    } cases[] = {
        {"25", {"Plinth 25", "Top"}}, // a name, an internal width (1250000)
        {"6450", {"Shelf"}},          // an internal width 764500
        {"12", {"Top", "Side"}},      // 1250000 and a count of 12
        {"oak", {"Shelf"}},           // a veneer's name, any case
        {"pvc", {"Door"}},            //
        {"+", {"Side"}},              // the grain
        {"no veneer", {}},            // the "no veneer" entry is not a name to find
        {"SHEL", {"Shelf"}},          //
    };
    // Matches is asked directly for each row, without the search field.
    for (const auto &test : cases) {
        SCOPED_TRACE(test.Text);
        QStringList matching;
        for (int row = 0; row < window->ItemRowCount(); ++row)
            if (window->Matches(window->Row(row).Item.get(), QString::fromLatin1(test.Text)))
                matching << window->RowCellText(row, 0);
        EXPECT_EQ(matching, test.Matching);
    }
    // Typed into the search field: forward from the focused item, then F3 to the next.
    ASSERT_TRUE(ShowListWindow(*window));
    // Typing selects the first match forward from the focused item. F3 moves to the next match and
    // Shift+F3 back to the previous one.
    window->SearchAction()->trigger();
    QTest::keyClicks(window->SearchEdit(), QStringLiteral("25"));
    EXPECT_EQ(selectedNames(*window), QStringList{"Plinth 25"});
    QTest::keyClick(window->SearchEdit(), Qt::Key_F3);
    EXPECT_EQ(selectedNames(*window), QStringList{"Top"});
    QTest::keyClick(window->SearchEdit(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(selectedNames(*window), QStringList{"Plinth 25"});
}

TEST_F(ItemListFormTest, SortingByAHeaderTwiceReversesAndTheSortGoesBackToTheSettings)
{
    addElement(QStringLiteral("B"), 700 * kMm, 300 * kMm);
    addElement(QStringLiteral("C"), 500 * kMm, 200 * kMm);
    addElement(QStringLiteral("A"), 900 * kMm, 100 * kMm);
    {
        const auto window = makeWindow();
        ASSERT_TRUE(ShowListWindow(*window));
        // Time order, the order the elements were added.
        EXPECT_EQ(namesInRows(*window), (QStringList{"B", "C", "A"}));
        auto *header = window->ListView()->header();
        // Five pixels into the header section of column 2, the Width column.
        const QPoint widthHeader(header->sectionViewportPosition(2) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, widthHeader);
        // The Width column sorts by ciskHeight. Ascending by width (100, 200, 300 mm) gives A, C,
        // B.
        EXPECT_EQ(window->SortKind(), ciskHeight);
        EXPECT_EQ(namesInRows(*window), (QStringList{"A", "C", "B"}));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, widthHeader);
        // A second click on the same header reverses the order.
        EXPECT_TRUE(window->SortReverse());
        EXPECT_EQ(namesInRows(*window), (QStringList{"B", "C", "A"}));
        // The veneer columns sort by their edges, the structure and count columns by theirs.
        const TCutItemSortKind kinds[] = {ciskName,        ciskWidth,        ciskHeight,
                                          ciskVeneerTop,   ciskVeneerBottom, ciskVeneerLeft,
                                          ciskVeneerRight, ciskStructure,    ciskCount};
        // Choosing a different column resets the reverse flag.
        for (int column = 0; column < 9; ++column) {
            window->SortByColumn(column);
            EXPECT_EQ(window->SortKind(), kinds[column]) << column;
            EXPECT_FALSE(window->SortReverse());
        }
        // Leaves the window sorted by width, reversed; the settings below hold that after the
        // window is gone.
        window->SortByColumn(2);
        window->SortByColumn(2);
    }
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    EXPECT_EQ(settings->GetSheetedItemsSortKind(), ciskHeight);
    EXPECT_TRUE(settings->GetSheetedItemsSortRevers());
    const auto again = makeWindow();
    EXPECT_EQ(again->SortKind(), ciskHeight);
    EXPECT_TRUE(again->SortReverse());
    EXPECT_EQ(namesInRows(*again), (QStringList{"B", "C", "A"}));
}

TEST_F(ItemListFormTest, ColumnWidthsComeFromTheSettingsAndGoBack)
{
    TEleColumnSize size;
    size.LengthWidth = 123;
    size.CountWidth = 77;
    // Widths stored in the settings are used as given; columns with no width stored are sized
    // automatically.
    GetGlobalSettings()->GetApplicationSettings()->SetEleColumnSize(size);
    {
        const auto window = makeWindow();
        EXPECT_EQ(window->ListView()->header()->sectionSize(1), 123);
        EXPECT_EQ(window->ListView()->header()->sectionSize(8), 77);
        // Automatic: wide enough for 100 m with its unit.
        const QFontMetrics metrics(window->ListView()->font());
        EXPECT_GE(window->ListView()->header()->sectionSize(2),
                  metrics.horizontalAdvance(QStringLiteral(" 100000 mm ")));
        // The count column is resized by hand; after the window is gone the settings hold the new
        // width.
        window->ListView()->header()->resizeSection(8, 90);
    }
    const TEleColumnSize stored = GetGlobalSettings()->GetApplicationSettings()->GetEleColumnSize();
    EXPECT_EQ(stored.LengthWidth, 123);
    EXPECT_EQ(stored.CountWidth, 90);
    // The automatic width column also gets a stored, non-zero width.
    EXPECT_GT(stored.HeightWidth, 0);
}

// Ink of a row's cell: the columns whose pixels differ from the row's background.
std::vector<int> inkColumns(const QImage &aImage, const QRect &aCell, QRgb aBackground)
{
    // Each x is recorded once, at the first differing pixel in that column, so the result is in
    // increasing x order.
    std::vector<int> columns;
    for (int x = aCell.left(); x <= aCell.right(); ++x)
        for (int y = aCell.top(); y <= aCell.bottom(); ++y)
            if (aImage.pixel(x, y) != aBackground) {
                columns.push_back(x);
                break;
            }
    return columns;
}

TEST_F(ItemListFormTest, RowsPaintInvalidRowsRedMarkedCellsBoldRedAndAlignTheSeparators)
{
    const ICutElementPtr fine = addElement(QStringLiteral("Fine"), 200 * kMm, 300 * kMm);
    const ICutElementPtr split = addElement(QStringLiteral("Split"), 100500, 300 * kMm);
    const ICutElementPtr tooLong = addElement(QStringLiteral("Too long"), 3000 * kMm, 300 * kMm, 1, true);
    const auto window = makeWindow();
    ASSERT_TRUE(ShowListWindow(*window));
    window->ClearSelection();
    // With no focused row and no selection, no focus frame or highlight covers the pixels being
    // read.
    window->FocusRow(-1);
    window->setFocus();
    EXPECT_EQ(window->CellTextOf(split.get(), 1), QStringLiteral("100.5 mm"));
    const QImage image = paintRows(*window);
    SaveGrab(*window, QStringLiteral("item-list-rows"));
    auto *view = window->ListView();
    const auto cellRect = [&](const ICutElementPtr &aElement, int aColumn) {
        return view->visualRect(view->model()->index(window->RowOf(aElement.get()), aColumn));
    };

    const QColor base = view->palette().color(QPalette::Base);
    // An invalid row's background is the base colour mixed 1/16 toward pure red. On a white base:
    // red (15 × 255 + 255) / 16 = 255, green and blue 15 × 255 / 16 = 239.
    const QColor invalid((15 * base.red() + 255) / 16, (15 * base.green()) / 16, (15 * base.blue()) / 16);
    const QRect nameOfBad = cellRect(tooLong, 0);
    // The sample is 2 px inside the right edge of the name cell, clear of the text.
    EXPECT_EQ(QColor(image.pixel(nameOfBad.right() - 2, nameOfBad.center().y())), invalid);
    const QRect nameOfFine = cellRect(fine, 0);
    EXPECT_EQ(QColor(image.pixel(nameOfFine.right() - 2, nameOfFine.center().y())), base);

    // The marked length cell is red, and bold: wider than the same digits in the regular font.
    const QRect marked = cellRect(tooLong, 1);
    int red = 0;
    for (int x = marked.left(); x <= marked.right(); ++x)
        for (int y = marked.top(); y <= marked.bottom(); ++y) {
            const QColor pixel(image.pixel(x, y));
            red += pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60;
        }
    // More than 10 strongly red pixels count as red text.
    EXPECT_GT(red, 10);
    // The top and bottom pixel rows of the cell are left out of the ink measure.
    const std::vector<int> markedInk = inkColumns(image, marked.adjusted(0, 1, 0, -1), invalid.rgb());
    ASSERT_FALSE(markedInk.empty());
    QFont regular = view->font();
    // Bold ink is wider than the regular advance of "3000"; 2 px are allowed for side bearings.
    EXPECT_GT(markedInk.back() - markedInk.front() + 1,
              QFontMetrics(regular).horizontalAdvance(QStringLiteral("3000")) - 2);
    // Its height cell is not marked: no red there.
    const QRect notMarked = cellRect(tooLong, 2);
    int redThere = 0;
    for (int x = notMarked.left(); x <= notMarked.right(); ++x) {
        const QColor pixel(image.pixel(x, notMarked.center().y()));
        redThere += pixel.red() > 200 && pixel.green() < 60;
    }
    EXPECT_EQ(redThere, 0);

    // "200" ends where "100" of "100.5" ends: the separators line up, the tail stands out to the right.
    const std::vector<int> whole = inkColumns(image, cellRect(fine, 1).adjusted(0, 1, 0, -1), base.rgb());
    const std::vector<int> parted = inkColumns(image, cellRect(split, 1).adjusted(0, 1, 0, -1), base.rgb());
    ASSERT_FALSE(whole.empty());
    ASSERT_FALSE(parted.empty());
    const int end = whole.back();
    // Both cells share the column where "200" ends, and "100" of "100.5" ends there too.
    EXPECT_NE(std::find(parted.begin(), parted.end(), end), parted.end());
    EXPECT_GT(parted.back(), end + 2);
    // The tail stays at least 6 px inside the cell's right edge.
    EXPECT_LE(parted.back(), cellRect(split, 1).right() - 6 + 1);
}

TEST_F(ItemListFormTest, CommandsFollowTheSelectionTheListAndTheRole)
{
    for (const char *name : {"A", "B"})
        addElement(QString::fromLatin1(name), 500 * kMm, 300 * kMm);
    const auto window = makeWindow();
    ASSERT_TRUE(ShowListWindow(*window));
    struct TState
    {
        const char *Title;
        std::function<void()> Prepare;
        bool Delete, Edit, Cut, Paste;
    };
    // One focused item allows Delete, Edit, Cut and Copy. A second selected item turns Edit off.
    // An empty selection with a full clipboard allows only Paste. The placeholder allows none of
    // them.
    const TState states[] = {
        {"one focused", [&] { window->SelectAsOnly(order->GetElement(0).get()); }, true, true, true, false},
        {"two", [&] { window->SelectItem(order->GetElement(1).get(), true); }, true, false, true, false},
        {"none",
         [&] {
             window->ClearSelection();
             window->ClipboardFull = true;
         },
         false, false, false, true},
        {"placeholder",
         [&] {
             window->ClipboardFull = false;
             QTest::mouseClick(window->ListView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                               rowCenter(*window, 2, 0));
         },
         false, false, false, false},
    };
    for (const TState &state : states) {
        SCOPED_TRACE(state.Title);
        state.Prepare();
        window->UpdateCommands();
        EXPECT_TRUE(window->AddAction()->isEnabled());
        EXPECT_EQ(window->DeleteAction()->isEnabled(), state.Delete);
        EXPECT_EQ(window->EditAction()->isEnabled(), state.Edit);
        EXPECT_EQ(window->CutAction()->isEnabled(), state.Cut);
        EXPECT_EQ(window->CopyAction()->isEnabled(), state.Cut);
        EXPECT_EQ(window->PasteAction()->isEnabled(), state.Paste);
        // Commands for the whole list stay enabled as long as the list has items.
        for (QAction *listCommand : {window->SelectAllAction(), window->ProcessTaskAction(), window->AggregateAction(),
                                     window->ReduceAction(), window->VeneersChangeAction(), window->ReportAction(),
                                     window->SearchAction(), window->SortAction(), window->SaveSetAction()})
            EXPECT_TRUE(listCommand->isEnabled()) << listCommand->text().toStdString();
    }
    // Keys, captions, and what each role offers.
    EXPECT_EQ(window->AddAction()->shortcut(), QKeySequence(Qt::Key_Insert));
    EXPECT_EQ(window->CutAction()->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}));
    EXPECT_EQ(window->ProcessTaskAction()->text(), QStringLiteral("Cut oder"));
    EXPECT_EQ(window->ProcessTaskAction()->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(window->PrintPreviewAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    EXPECT_TRUE(window->ProcessTaskAction()->isVisible());

    // The context menu hides Edit and Delete while disabled.
    window->ClearSelection();
    window->UpdateCommands();
    // Emitting the signal directly fills the context menu the way a right click would.
    QMetaObject::invokeMethod(window->ListView(), "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
    EXPECT_FALSE(window->ContextMenuEntry(window->EditAction())->isVisible());
    EXPECT_FALSE(window->ContextMenuEntry(window->DeleteAction())->isVisible());
    EXPECT_TRUE(window->ContextMenuEntry(window->PrintAction())->isVisible());
    EXPECT_TRUE(window->ContextMenuEntry(window->ProcessTaskAction())->isVisible());
    // The tool bar keeps its entries.
    EXPECT_TRUE(window->EditAction()->isVisible());
    window->ContextMenu()->hide();

    // On an empty library list, the commands that need items are off, while Add and Veneers stay
    // on.
    const IListOfElementsPtr empty = New<TListOfElements>();
    TTestItemListForm emptyWindow(sitLibraryELements);
    emptyWindow.SetCutItems(empty);
    for (QAction *listCommand :
         {emptyWindow.SelectAllAction(), emptyWindow.AggregateAction(), emptyWindow.ReduceAction(),
          emptyWindow.VeneersChangeAction(), emptyWindow.ReportAction(), emptyWindow.PrintAction(),
          emptyWindow.SearchAction(), emptyWindow.SortAction()})
        EXPECT_FALSE(listCommand->isEnabled()) << listCommand->text().toStdString();
    EXPECT_TRUE(emptyWindow.AddAction()->isEnabled());
    EXPECT_TRUE(emptyWindow.VeneersAction()->isEnabled());
    // The library role has no Cut order command but can open the library and change veneers.
    EXPECT_FALSE(emptyWindow.ProcessTaskAction()->isVisible());
    EXPECT_TRUE(emptyWindow.OpenLibraryAction()->isVisible());
    EXPECT_TRUE(emptyWindow.VeneersChangeAction()->isVisible());

    TTestItemListForm wastes(sitSheetedWastes);
    EXPECT_FALSE(wastes.ProcessTaskAction()->isVisible());
    EXPECT_FALSE(wastes.OpenLibraryAction()->isVisible());
    EXPECT_FALSE(wastes.VeneersChangeAction()->isVisible());
    // The off-cut role leaves these commands out of its context menu altogether.
    EXPECT_EQ(wastes.ContextMenuEntry(wastes.ProcessTaskAction()), nullptr);
    EXPECT_EQ(wastes.ContextMenuEntry(wastes.OpenLibraryAction()), nullptr);
    EXPECT_EQ(wastes.ContextMenuEntry(wastes.VeneersChangeAction()), nullptr);
    ASSERT_NE(wastes.ContextMenuEntry(wastes.ReportAction()), nullptr);
    QMetaObject::invokeMethod(wastes.ListView(), "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
    EXPECT_FALSE(wastes.ContextMenuEntry(wastes.ReportAction())->isVisible()); // the list is empty
    EXPECT_TRUE(wastes.ContextMenuEntry(wastes.OptionsAction())->isVisible());
    wastes.ContextMenu()->hide();
}

TEST_F(ItemListFormTest, TheSaveButtonCarriesTheExporters)
{
    addElement(QStringLiteral("A"), 500 * kMm, 300 * kMm);
    const auto window = makeWindow();
    window->resize(1600, 400); // room for the whole tool bar
    ASSERT_TRUE(ShowListWindow(*window));
    // With no exporters, the save button is hidden.
    window->SetExporters({});
    EXPECT_FALSE(window->SaveButton()->isVisible());
    window->SetExporters({QStringLiteral("CSV part list")});
    QApplication::processEvents(); // the tool bar lays itself out again
    EXPECT_TRUE(window->SaveButton()->isVisible());
    // A single exporter is the button's own action, with no drop-down menu; two or more get a
    // menu.
    EXPECT_EQ(window->SaveButton()->defaultAction(), window->ExporterActions().front());
    EXPECT_EQ(window->SaveButton()->menu(), nullptr);
    window->SetExporters({QStringLiteral("CSV part list"), QStringLiteral("Saw program")});
    ASSERT_NE(window->SaveButton()->menu(), nullptr);
    EXPECT_EQ(window->SaveButton()->menu()->actions().size(), 2);
    EXPECT_TRUE(window->ExporterActions()[1]->isEnabled());
}

TEST_F(ItemListFormTest, TheBottomFrameNamesSheetSetAndFocusedItem)
{
    const ICutElementPtr big = addElement(QStringLiteral("Big"), 2000 * kMm, 2000 * kMm, 2);
    // 3000 mm long and grained, so it cannot fit the 2800 mm sheet; Big fits 2070 mm turned.
    const ICutElementPtr bad = addElement(QStringLiteral("Bad"), 3000 * kMm, 300 * kMm, 1, true, oak);
    const auto window = makeWindow();
    TBottomInfoFrame *frame = window->BottomInfoFrame();
    EXPECT_EQ(frame->SheetCaption->text(), QStringLiteral("Sheet:"));
    EXPECT_EQ(frame->SetCaption->text(), QStringLiteral("Set:"));
    EXPECT_EQ(frame->ItemCaption->text(), QStringLiteral("Item:"));
    EXPECT_TRUE(frame->SheetText().startsWith(QStringLiteral("Board")));
    EXPECT_TRUE(frame->SheetText().contains(QStringLiteral("2800 mm x 2070 mm")));
    EXPECT_TRUE(frame->SheetValue->font().bold());
    // 8.9 m² on 5.796 m² boards: at least two sheets.
    EXPECT_TRUE(frame->SetText().startsWith(QStringLiteral("Kitchen")));
    EXPECT_TRUE(frame->SetText().endsWith(QStringLiteral(" (min. 2 sheets)"))) << frame->SetText().toStdString();
    window->SelectAsOnly(bad.get());
    // The name, three spaces, then the length with its grain mark "x" the width.
    EXPECT_EQ(frame->ItemText(), QStringLiteral("Bad   3000 mm= x 300 mm"));
    EXPECT_TRUE(frame->ItemShownAsError());
    window->SelectAsOnly(big.get());
    EXPECT_FALSE(frame->ItemShownAsError());
}

TEST_F(ItemListFormTest, AnInvalidRowExplainsItselfInABalloon)
{
    addElement(QStringLiteral("Fine"), 500 * kMm, 300 * kMm);
    addElement(QStringLiteral("Too long"), 3000 * kMm, 300 * kMm, 1, true);
    const ICutElementPtr lost = addElement(QStringLiteral("Lost edge"), 500 * kMm, 300 * kMm);
    lost->GetElementVeneer()->SetLeftVeneerGUID(QUuid::createUuid());
    const auto window = makeWindow();
    ASSERT_TRUE(ShowListWindow(*window));
    auto *viewport = window->ListView()->viewport();
    TBalloonHint *balloon = ApplicationBalloonHint();
    // Hovering over an invalid row shows the balloon without a click.
    QTest::mouseMove(viewport, rowCenter(*window, 1));
    ASSERT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->Title(), QStringLiteral("Incorrect element property"));
    EXPECT_FALSE(balloon->Text().isEmpty());
    SaveGrabWithBalloon(*window, QStringLiteral("item-list-balloon"));
    // A valid row hides it again.
    QTest::mouseMove(viewport, rowCenter(*window, 0));
    EXPECT_FALSE(balloon->isVisible());
    QTest::mouseMove(viewport, rowCenter(*window, 2));
    ASSERT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->Text(), CutItemErrorText(ciesVeneerNotExist, false, false));
    const QRect leftColumn = window->ListView()->visualRect(window->ListView()->model()->index(2, 5));
    // The balloon points at the right edge of column 5, the left veneer, whose ID is missing.
    EXPECT_EQ(balloon->Anchor().x(), viewport->mapToGlobal(QPoint(leftColumn.right(), 0)).x());
}

TEST_F(ItemListFormTest, EachRoleReportsItsCaseWhenShownAndReadsItsData)
{
    TNullWindowManager manager;
    // The null window manager records which case was shown; the old manager is put back at the
    // end.
    IWindowManager *old = SetWindowManager(&manager);
    addElement(QStringLiteral("A"), 500 * kMm, 300 * kMm);
    sheet->ProductionWastes()->Add(New<TCutWaste>(QStringLiteral("_Rest"), 1200 * kMm, 600 * kMm, 1, true));
    // On a reel sheet, the off-cut named with an underscore shows its length as "Reel".
    sheet->GetSettings()->SetItsReel(true);
    const struct
    {
        TItemListForm *(*Factory)(QWidget *);
        TSWCase Case;
        const char *FirstLength;
    } roles[] = {{CreateSheetedItemsForm, swSheetedItems, "500 mm"},
                 {CreateSheetedWastesForm, swSheetedWastes, "Reel"},
                 {CreateLibraryItemsForm, swLibraryItems, "500 mm"}};
    for (const auto &role : roles) {
        std::unique_ptr<TItemListForm> window(role.Factory(nullptr));
        window->SetWindowData(TListWindowData{sheet, order}, false);
        window->ShowMe();
        EXPECT_EQ(manager.Showed, role.Case);
        EXPECT_EQ(window->WindowCase(), role.Case);
        EXPECT_EQ(window->RowCellText(0, 1), QString::fromLatin1(role.FirstLength));
        // The library role keeps no sheet.
        EXPECT_EQ(window->WindowData().Sheet.get(), role.Case == swLibraryItems ? nullptr : sheet.get());
        window->HideMe();
    }
    SetWindowManager(old);
}

class ItemListSavingTest : public ItemListFormTest
{
protected:
    void SetUp() override
    {
        ItemListFormTest::SetUp();
        const IDirectoriesPtr directories = GetGlobalSettings()->GetDirectories();
        fOldSheets = directories->GetSheetsFolder();
        fOldLibrary = directories->GetElementSetsFolder();
        // Both folders point into the temporary directory, ending in '/', and are restored in
        // TearDown.
        directories->SetSheetsFolder(fFolder.filePath(QStringLiteral("Sheets")) + QLatin1Char('/'));
        directories->SetElementSetsFolder(fFolder.filePath(QStringLiteral("ElementSets")) + QLatin1Char('/'));
    }
    void TearDown() override
    {
        const IDirectoriesPtr directories = GetGlobalSettings()->GetDirectories();
        directories->SetSheetsFolder(fOldSheets);
        directories->SetElementSetsFolder(fOldLibrary);
        ItemListFormTest::TearDown();
    }

    QStringList filesUnder(const QString &aFolder) const
    {
        QStringList files;
        QDir dir(fFolder.filePath(aFolder));
        // Lists files one folder deep, as "folder/file".
        for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            if (entry.isDir())
                for (const QString &inner : QDir(entry.filePath()).entryList(QDir::Files))
                    files << entry.fileName() + QLatin1Char('/') + inner;
            else
                files << entry.fileName();
        return files;
    }

    QTemporaryDir fFolder;
    QString fOldSheets;
    QString fOldLibrary;
};

TEST_F(ItemListSavingTest, LeavingTheWindowSavesTheListWhereItsRoleKeepsIt)
{
    addElement(QStringLiteral("Door"), 716 * kMm, 396 * kMm, 2, false, oak);
    order->SetModified(true);
    {
        const auto window = makeWindow();
        // Destroying the window at the end of the block cannot interfere with checking the saved
        // files.
        window->DoActionBeforeHide();
    }
    const QStringList sheetFiles = filesUnder(QStringLiteral("Sheets"));
    EXPECT_TRUE(std::any_of(sheetFiles.begin(), sheetFiles.end(), [](const QString &aFile) {
        return aFile.endsWith(QStringLiteral(".###"));
    })) << sheetFiles.join(u',').toStdString();
    // Saving clears the modified flag.
    EXPECT_FALSE(order->GetModified());

    const IListOfElementsPtr librarySet = New<TListOfElements>();
    librarySet->SetName(QStringLiteral("Drawer"));
    librarySet->Add(MakeElement(QStringLiteral("Front"), 596 * kMm, 140 * kMm));
    librarySet->SetModified(true);
    TTestItemListForm library(sitLibraryELements);
    library.SetCutItems(librarySet);
    // A library set is saved under the element sets folder.
    library.DoActionBeforeHide();
    const QStringList libraryFiles = filesUnder(QStringLiteral("ElementSets"));
    EXPECT_TRUE(std::any_of(libraryFiles.begin(), libraryFiles.end(), [](const QString &aFile) {
        return aFile.endsWith(QStringLiteral(".###"));
    })) << libraryFiles.join(u',').toStdString();

    const IListOfWastesPtr wastes = sheet->ProductionWastes();
    wastes->Add(New<TCutWaste>(QStringLiteral("Rest"), 1200 * kMm, 600 * kMm, 3, true));
    TTestItemListForm offCuts(sitSheetedWastes);
    offCuts.SetStorageSheet(sheet);
    offCuts.SetCutItems(wastes);
    offCuts.DoActionBeforeHide();
    // Saving the off-cuts of the sheet clears their modified flag as well.
    EXPECT_FALSE(wastes->GetModified());
}

TEST_F(ItemListFormTest, ChangesOfTheListRefreshTheRowsAndHidingLetsGoOfTheSheet)
{
    addElement(QStringLiteral("A"), 500 * kMm, 300 * kMm);
    const auto window = makeWindow();
    EXPECT_EQ(window->WindowCase(), swSheetedItems);
    // The navigation bar shows three levels for a sheeted list, with the set as its last level.
    EXPECT_EQ(window->NaviBarState().Levels, 3);
    EXPECT_EQ(window->NaviBarState().Set.get(), order.get());
    // The window observes the list, so an added element shows at once.
    order->Add(MakeElement(QStringLiteral("B"), 400 * kMm, 200 * kMm));
    EXPECT_EQ(namesInRows(*window), (QStringList{"A", "B"}));
    order->GetElement(0)->SetName(QStringLiteral("A2"));
    EXPECT_EQ(window->RowCellText(0, 0), QStringLiteral("A2"));
    // A burst inside the window's bracket refreshes once, at its end.
    window->BeginUpdate();
    order->Add(MakeElement(QStringLiteral("C"), 400 * kMm, 200 * kMm));
    // Inside BeginUpdate/EndUpdate the rows are not refreshed; EndUpdate refreshes them once.
    EXPECT_EQ(window->ItemRowCount(), 2);
    window->EndUpdate();
    EXPECT_EQ(window->ItemRowCount(), 3);

    ASSERT_TRUE(ShowListWindow(*window));
    window->HideMe();
    // Hiding drops the sheet, clears the navigation bar and stops observing the list.
    EXPECT_EQ(window->GetStorageSheet(), nullptr);
    EXPECT_EQ(window->NaviBarState().Levels, 0);
    order->Add(MakeElement(QStringLiteral("D"), 400 * kMm, 200 * kMm));
    EXPECT_EQ(window->ItemRowCount(), 3); // no longer observed

    const auto data = TListWindowData{sheet, order};
    // New window data attaches the window again and reads the current list; no row is focused.
    window->SetWindowData(data, false);
    EXPECT_EQ(window->ItemRowCount(), 4);
    EXPECT_EQ(window->WindowData().Set.get(), order.get());
    EXPECT_EQ(window->FocusedRow(), -1);
}

// A realistic order of fifteen elements with veneers and one that does not fit, looked at in the grabs.
TEST_F(ItemListFormTest, AKitchenOrderAsTheUserSeesIt)
{
    // One decimal, so the half-millimetre lengths are shown.
    SetPrecision(1);
    const struct
    {
        const char *Name;
        int Length, Width, Count;
        bool Grain, Top, Left;
    } parts[] = {
        {"Side panel", 720000, 560000, 8, true, true, false},
        {"Bottom", 764000, 560000, 4, true, true, false},
        {"Top rail", 764000, 100000, 8, false, true, false},
        {"Back", 716500, 796000, 4, false, false, false},
        {"Shelf", 762500, 520000, 6, true, true, true},
        {"Door", 716000, 396000, 8, true, true, true},
        {"Drawer front", 596000, 176500, 6, true, true, true},
        {"Drawer side", 500000, 140000, 12, false, true, false},
        {"Drawer back", 532000, 120000, 6, false, false, false},
        {"Plinth", 2400000, 100000, 2, false, true, false},
        {"Worktop strip", 2750000, 60000, 1, true, true, false},
        {"Filler", 720000, 50000, 2, false, false, true},
        {"Cover panel", 880000, 580000, 2, true, true, true},
        {"Corner shelf", 864250, 500000, 2, true, true, true},
        {"Tall side", 2100000, 580000, 2, true, true, false},
        {"Pantry door", 2200500, 596000, 1, true, true, true},
    };
    for (const auto &part : parts)
        addElement(QString::fromLatin1(part.Name), part.Length, part.Width, part.Count, part.Grain,
                   part.Top ? oak : nullptr, part.Left ? white : nullptr);
    // One that cannot be cut from the board.
    addElement(QStringLiteral("Worktop"), 3000000, 600000, 1, true, oak);
    const auto window = makeWindow();
    window->resize(1000, 560);
    ASSERT_TRUE(ShowListWindow(*window));
    window->ListView()->setFocus();
    window->SelectAsOnly(order->GetElement(4).get());
    SaveGrab(*window, QStringLiteral("item-list-kitchen-96dpi"));
    const QString folder = qEnvironmentVariable("KESTRIX_UI_GRABS");
    if (!folder.isEmpty()) {
        // The same window as a 144 dpi screen shows it (device pixel ratio 1.5).
        QPixmap pixmap(window->size() * 3 / 2);
        pixmap.setDevicePixelRatio(1.5);
        window->render(&pixmap);
        QDir().mkpath(folder);
        pixmap.save(QDir(folder).filePath(QStringLiteral("item-list-kitchen-144dpi.png")));
    }
    EXPECT_EQ(window->ItemRowCount(), 17);
    // Sixteen parts plus the worktop make 17 rows in the order they were added, so the worktop is
    // row 16, marked invalid.
    EXPECT_TRUE(window->Row(16).Flags & TItemListForm::rfInvalid);
}

} // namespace
} // namespace kestrix::test
