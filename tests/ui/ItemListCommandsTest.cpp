// The list commands: the text a copy leaves on the system clipboard, aggregating, reducing to the display
// precision and exchanging veneers.

#include "ListCommandsTestSupport.h"

#include "model/uGlobalLists.h"
#include "model/uVeneer.h"
#include "ui/uCallbackObserver.h"
#include "ui/uItemListCommands.h"
#include "ui/uItemsClipboardText.h"
#include "ui/uReducePrecisionForm.h"
#include "ui/uVeneersChangerForm.h"

#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace kestrix::test {
namespace {

class ItemListCommandsTest : public ListCommandsTest
{
protected:
    // The four edge IDs are set inside one BeginUpdateLoop/EndUpdateLoop bracket, so they arrive
    // as a single change of the element's edges.
    static void SetEdges(const ICutElementPtr &aElement, const QUuid &aTop, const QUuid &aBottom, const QUuid &aLeft,
                         const QUuid &aRight)
    {
        const IElementVeneerPtr edges = aElement->GetElementVeneer();
        edges->BeginUpdateLoop();
        edges->SetTopVeneerGUID(aTop);
        edges->SetBottomVeneerGUID(aBottom);
        edges->SetLeftVeneerGUID(aLeft);
        edges->SetRightVeneerGUID(aRight);
        edges->EndUpdateLoop();
    }
    // Counts in the list's storage order. The reference dynamic_cast throws std::bad_cast if an
    // entry is not an ICutItem.
    static QList<int> Counts(const IListOfItems &aList)
    {
        QList<int> counts;
        for (int i = 0; i < aList.Count(); ++i)
            counts << dynamic_cast<ICutItem &>(*aList.Get(i)).GetCount();
        return counts;
    }
};

// ---- The system clipboard ---------------------------------------------------------------------------

TEST_F(ItemListCommandsTest, ACopyOfTwoElementsLeavesSpreadsheetRowsOnTheSystemClipboard)
{
    const IVeneerPtr oak = AddVeneer(QStringLiteral("Oak 2 mm"));
    // A name starting with '=' is written with a leading apostrophe so that a spreadsheet does not
    // read it as a formula.
    const IVeneerPtr edge = AddVeneer(QStringLiteral("=Edge"));
    const ICutElementPtr side = MakeElement(QStringLiteral("Side"), 720 * kMm, 560 * kMm, 2, true);
    // Top edge oak, bottom none (empty column), left "=Edge", right an ID that names no veneer
    // (written "error!").
    SetEdges(side, oak->GetID(), kNoVeneerID, edge->GetID(), QUuid::createUuid());
    // The tab inside the name becomes a space, since tabs separate the columns; the length 564500
    // is 564.5 mm.
    const ICutElementPtr shelf = MakeElement(QStringLiteral("Shelf\tA"), 564500, 300 * kMm, 4);

    struct TCase
    {
        QLocale Locale;
        QString Expected;
    };
    // Each element row holds name, length, width, count, grain as 1 or 0, then the top, bottom,
    // left and right veneers, and ends with a newline. Only the decimal separator follows the
    // locale.
    const TCase cases[] = {
        {QLocale::c(), u"Side\t720\t560\t2\t1\tOak 2 mm\t\t'=Edge\terror!\nShelf A\t564.5\t300\t4\t0\t\t\t\t\n"_qs},
        {QLocale(QLocale::German, QLocale::Germany),
         u"Side\t720\t560\t2\t1\tOak 2 mm\t\t'=Edge\terror!\nShelf A\t564,5\t300\t4\t0\t\t\t\t\n"_qs},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Locale.name().toStdString());
        QLocale::setDefault(c.Locale);
        CopyItems({side, shelf});
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.Expected);
    }
    EXPECT_EQ(CutClipboard()->Count(), 2) << "the program's own clipboard holds the elements";
}

TEST_F(ItemListCommandsTest, OffCutsGoOnTheSystemClipboardWithTheirOwnColumnsAndSetsNotAtAll)
{
    // At precision 1 every off-cut dimension is written with one decimal: 900 mm becomes "900.0".
    SetPrecision(1);
    const IListOfWastesPtr stock = New<TListOfWastes>();
    stock->Add(MakeWaste(QStringLiteral("-Rest"), 900 * kMm, 300500, 3));
    CutItems(stock, {stock->GetWaste(0)});
    // An off-cut row has only name, length, width and count. The leading '-' is quoted like '='
    // above.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"'-Rest\t900.0\t300.5\t3\n"_qs);

    // A set produces no text, so the earlier text stays on the clipboard.
    CopyItems({MakeSet(QStringLiteral("Kitchen"), {})});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"'-Rest\t900.0\t300.5\t3\n"_qs) << "left alone";
    EXPECT_EQ(ItemsClipboardText({stock->GetWaste(0), MakeElement(QStringLiteral("Door"), kMm, kMm)}), QString())
        << "no text for a mixture";
}

TEST_F(ItemListCommandsTest, InchesGoOnTheClipboardAsDecimalInches)
{
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    const TDimensionUnit unit = settings->GetDimensionUnit();
    // The unit is changed for this check and restored afterwards, because the settings are global.
    settings->SetDimensionUnit(duInches);
    // 609600 is 609.6 mm, or 24 inches; 12700 is 12.7 mm, or half an inch.
    EXPECT_EQ(ItemsClipboardText({MakeElement(QStringLiteral("Door"), 609600, 12700, 1)}),
              u"Door\t24\t0.5\t1\t0\t\t\t\t\n"_qs);
    settings->SetDimensionUnit(unit);
}

// ---- Aggregate --------------------------------------------------------------------------------------

struct TAggregateCase
{
    const char *Name;
    // Indices into the four elements, in storage order.
    std::vector<int> Selected; // storage indices
    TMessageResult Answer;
    QString Question;
    QStringList Names;
    QList<int> Counts;
    // Which of the original elements remain selected afterwards.
    std::vector<int> SelectionAfter; // indices into the list before
    // How many times the save callback must run.
    int Saves;
};

TEST_F(ItemListCommandsTest, AggregatingSumsEqualItemsOfTheSelectionOrOfTheWholeList)
{
    const QString all = u"Do you want to aggregate similar items? This operation is irreversible."_qs;
    const QString selected =
        u"Do you want to aggregate similar items from selected lines? This operation is irreversible."_qs;
    // The doors are all 600 x 400 mm. With nothing selected they merge into the first door: 2 + 5
    // + 1 = 8. With 0, 1 and 2 selected, only doors 0 and 2 merge into 7, the unselected 1 stays,
    // and the selection keeps elements 0 and 1. A single selected door has nothing to merge with,
    // but it is still saved. Cancel changes and saves nothing.
    const TAggregateCase cases[] = {
        {"nothing selected", {}, mrOK, all, {u"Door"_qs, u"Shelf"_qs}, {8, 3}, {}, 1},
        {"one selected", {2}, mrOK, selected, {u"Door"_qs, u"Shelf"_qs, u"Door"_qs, u"Door"_qs}, {2, 3, 5, 1}, {2}, 1},
        {"three selected", {0, 1, 2}, mrOK, selected, {u"Door"_qs, u"Shelf"_qs, u"Door"_qs}, {7, 3, 1}, {0, 1}, 1},
        {"cancelled", {}, mrCancel, all, {u"Door"_qs, u"Shelf"_qs, u"Door"_qs, u"Door"_qs}, {2, 3, 5, 1}, {}, 0},
    };
    for (const TAggregateCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const IListOfElementsPtr order = MakeSet(u"Order"_qs, {MakeElement(u"Door"_qs, 600 * kMm, 400 * kMm, 2),
                                                               MakeElement(u"Shelf"_qs, 800 * kMm, 300 * kMm, 3),
                                                               MakeElement(u"Door"_qs, 600 * kMm, 400 * kMm, 5),
                                                               MakeElement(u"Door"_qs, 600 * kMm, 400 * kMm, 1)});
        TItems items;
        for (int i = 0; i < order->Count(); ++i)
            items.push_back(order->GetElement(i));
        TItems selection;
        for (const int index : c.Selected)
            selection.push_back(items[std::size_t(index)]);
        // Messages and Answer belong to the fixture, so each case clears the record and sets its
        // reply before running.
        Messages.clear();
        Answer = c.Answer;
        int saves = 0;
        // The last argument is the save routine; each case counts how often it runs.
        const TListCommandResult result = AggregateListItems(order, selection, nullptr, [&] { ++saves; });
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Text, c.Question);
        EXPECT_EQ(Messages[0].Buttons, mbOKCancel);
        EXPECT_EQ(Names(*order), c.Names);
        EXPECT_EQ(Counts(*order), c.Counts);
        TItems expected;
        for (const int index : c.SelectionAfter)
            expected.push_back(items[std::size_t(index)]);
        EXPECT_EQ(result.Selection, expected);
        EXPECT_EQ(saves, c.Saves) << "saved as when the window is left";
    }
}

// ---- Reduce -----------------------------------------------------------------------------------------

struct TReduceCase
{
    const char *Name;
    // The method chosen in the dialog; nullopt is a cancelled dialog.
    std::optional<TOverPrecisionAction> Method;
    bool FirstOnly;
    QList<int> Lengths; // of both items, then their widths
};

TEST_F(ItemListCommandsTest, ReducingRoundsTheChosenItemsWithTheChosenMethod)
{
    // The items are A at 100400 x 50500 and B at 200600 x 2500, at precision 0. Up gives 101, 201,
    // 51 and 3 mm. Down gives 100, 200, 50 and 2. Math rounds halves up: 100.4 to 100, 200.6 to
    // 201, 50.5 to 51, 2.5 to 3. With only A selected, B keeps 200.6 and 2.5.
    const TReduceCase cases[] = {
        {"up, nothing selected", opaRoundUp, false, {101000, 201000, 51000, 3000}},
        {"down, nothing selected", opaRoundDown, false, {100000, 200000, 50000, 2000}},
        {"math, nothing selected", opaRoundMath, false, {100000, 201000, 51000, 3000}},
        {"up, the first selected", opaRoundUp, true, {101000, 200600, 51000, 2500}},
        {"cancelled", std::nullopt, false, {100400, 200600, 50500, 2500}},
    };
    // The same cases run on a list of elements and on a list of off-cuts.
    for (const bool wastes : {false, true}) {
        for (const TReduceCase &c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (wastes ? " (off-cuts)" : " (elements)"));
            IListOfItemsPtr list;
            if (wastes) {
                const IListOfWastesPtr stock = New<TListOfWastes>();
                stock->Add(MakeWaste(u"A"_qs, 100400, 50500));
                stock->Add(MakeWaste(u"B"_qs, 200600, 2500));
                list = stock;
            } else {
                list = MakeSet(u"Order"_qs, {MakeElement(u"A"_qs, 100400, 50500), MakeElement(u"B"_qs, 200600, 2500)});
            }
            const TItems selection = c.FirstOnly ? TItems{list->Get(0)} : TItems{};
            int notifications = 0;
            const TCallbackObserverPtr window = New<TCallbackObserver>([&](IInterface *) { ++notifications; });
            list->AddObserver(window.get());
            // The lambda answers the method question in place of the dialog: a method, or nullopt
            // for Cancel.
            const bool reduced = ReduceItemsPrecision(list, selection, nullptr, [&](QWidget *) { return c.Method; });
            list->RemoveObserver(window.get());
            // The command reports true only when a method was chosen.
            EXPECT_EQ(reduced, c.Method.has_value());
            const auto &first = dynamic_cast<ICutItem &>(*list->Get(0));
            const auto &second = dynamic_cast<ICutItem &>(*list->Get(1));
            EXPECT_EQ((QList<int>{first.GetWidth(), second.GetWidth(), first.GetHeight(), second.GetHeight()}),
                      c.Lengths);
            EXPECT_EQ(notifications, c.Method ? 1 : 0) << "the window refreshes once";
        }
    }
}

TEST_F(ItemListCommandsTest, TheReduceDialogOffersRoundingUpFirst)
{
    TReducePrecisionForm form;
    ASSERT_TRUE(ShowActive(form));
    EXPECT_EQ(form.windowTitle(), u"Reduce precisions"_qs);
    EXPECT_TRUE(form.RoundUpButton->isChecked());
    // The dialog opens with round-up already chosen.
    EXPECT_EQ(form.Method(), opaRoundUp);
    EXPECT_EQ(form.RoundMathButton->text(), u"Round with math rule to  nearest correct value"_qs);
    SaveGrab(form, u"reduce-precisions"_qs);
    QTest::mouseClick(form.RoundDownButton, Qt::LeftButton);
    EXPECT_EQ(form.Method(), opaRoundDown);
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// ---- Change veneers ---------------------------------------------------------------------------------

class VeneersChangerTest : public ItemListCommandsTest
{
protected:
    // The door's bottom edge gets the ID gone, which no veneer has, and its right edge none. The
    // shelf has only a beech right edge.
    void SetUp() override
    {
        ItemListCommandsTest::SetUp();
        oak = AddVeneer(u"Oak"_qs);
        beech = AddVeneer(u"Beech"_qs);
        door = MakeElement(u"Door"_qs, 600 * kMm, 400 * kMm, 2);
        shelf = MakeElement(u"Shelf"_qs, 800 * kMm, 300 * kMm, 3);
        SetEdges(door, oak->GetID(), gone, oak->GetID(), kNoVeneerID);
        SetEdges(shelf, kNoVeneerID, kNoVeneerID, kNoVeneerID, beech->GetID());
        order = MakeSet(u"Order"_qs, {door, shelf});
    }

    static QStringList RowNames(const TVeneersChangerForm &aForm)
    {
        QStringList names;
        for (const TVeneersChangerForm::TRow &row : aForm.Rows())
            names << row.Name;
        return names;
    }

    IVeneerPtr oak;
    IVeneerPtr beech;
    // A fresh ID that no veneer in the list carries, so it shows as a missing veneer.
    QUuid gone = QUuid::createUuid();
    ICutElementPtr door;
    ICutElementPtr shelf;
    IListOfElementsPtr order;
};

TEST_F(VeneersChangerTest, TheRowsNameTheMissingVeneersFirstAndOfferEveryVeneer)
{
    TVeneersChangerForm form;
    form.SetElements(order);
    EXPECT_EQ(form.windowTitle(), u"Veneers changer"_qs);
    // Missing veneers come first and are numbered, then the "<no veneer>" row, then the veneers
    // that are used.
    EXPECT_EQ(RowNames(form), (QStringList{u"veneer no exist 1"_qs, u"<no veneer>"_qs, u"Oak"_qs, u"Beech"_qs}));
    const QComboBox *box = form.ChoiceBox(2);
    ASSERT_NE(box, nullptr);
    // A row starts with no choice, so the box shows its placeholder text.
    EXPECT_EQ(box->currentIndex(), -1);
    EXPECT_EQ(box->placeholderText(), u"Choice veneer for change..."_qs);
    QStringList offered;
    for (int i = 0; i < box->count(); ++i)
        offered << box->itemText(i);
    EXPECT_EQ(offered,
              (QStringList{u"------No change------"_qs, u"<no veneer>"_qs, u"veneer"_qs, u"Oak"_qs, u"Beech"_qs}));
    form.resize(460, 260);
    ASSERT_TRUE(ShowActive(form));
    SaveGrab(form, u"veneers-changer"_qs);
}

TEST_F(VeneersChangerTest, ChangeExchangesOneVeneerOnEveryEdgeOfTheGivenElements)
{
    const QUuid shelfRight = shelf->GetElementVeneer()->GetRightVeneerGUID();
    // The lambda receives the gathered elements in place of opening the dialog; here they come
    // only from the selected door.
    ChangeVeneers(order, {door}, nullptr, [&](QWidget *, const IListOfElementsPtr &aElements) {
        TVeneersChangerForm form;
        form.SetElements(aElements);
        EXPECT_EQ(RowNames(form), (QStringList{u"veneer no exist 1"_qs, u"<no veneer>"_qs, u"Oak"_qs}))
            << "only the selected door's veneers";
        // The Oak row, which covers the door's top and left edges, becomes beech.
        form.Choose(2, beech);
        // The "<no veneer>" row gets the "No change" entry, so the door's empty right edge stays
        // empty.
        form.Choose(1, nullptr); // "------No change------"
        QTest::mouseClick(form.ChangeButton, Qt::LeftButton);
        EXPECT_EQ(RowNames(form), (QStringList{u"veneer no exist 1"_qs, u"<no veneer>"_qs, u"Beech"_qs}))
            << "the rows follow the change";
    });
    const IElementVeneerPtr edges = door->GetElementVeneer();
    EXPECT_EQ(edges->GetTopVeneerGUID(), beech->GetID());
    EXPECT_EQ(edges->GetLeftVeneerGUID(), beech->GetID());
    // The missing-veneer row was given no choice, so the bottom edge keeps its unknown ID.
    EXPECT_EQ(edges->GetBottomVeneerGUID(), gone) << "no choice, no change";
    EXPECT_EQ(edges->GetRightVeneerGUID(), kNoVeneerID);
    EXPECT_EQ(shelf->GetElementVeneer()->GetRightVeneerGUID(), shelfRight) << "not selected";
    // Back to a single observer on the door once the list that gathered the elements is gone.
    EXPECT_EQ(dynamic_cast<TCutElement &>(*door).ObserverCount(), 1) << "the gathering list let go of the door";
}

TEST_F(VeneersChangerTest, CloseKeepsWhereTheDialogStood)
{
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    // The stored placement is global, so it is saved here and written back at the end.
    const TWindowSettings saved = settings->GetVeneerChangeWindowSettings();
    {
        TVeneersChangerForm form;
        form.SetElements(order);
        ASSERT_TRUE(ShowActive(form));
        form.resize(520, 300);
        // Closing writes the form's size into the settings before the form is destroyed at the end
        // of the block.
        form.CloseButton->click();
        EXPECT_FALSE(form.isVisible());
    }
    const TWindowSettings stored = settings->GetVeneerChangeWindowSettings();
    EXPECT_EQ(stored.Width, 520);
    EXPECT_EQ(stored.Height, 300);
    TVeneersChangerForm again;
    // A new form reads the stored size back.
    again.RestorePlacement();
    EXPECT_EQ(again.size(), QSize(520, 300));
    settings->SetVeneerChangeWindowSettings(saved);
}

} // namespace
} // namespace kestrix::test
