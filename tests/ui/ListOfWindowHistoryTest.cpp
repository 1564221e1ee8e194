/*
 * Drives the window history through short text steps and checks it by printing it back in the
 * notation described below. The fixture makes three sheets and five named sets; visit turns a step
 * into a history item, run sends each step to Add, Back, Forward, ForgetSheet, ForgetSet,
 * SetItemsLimit or Clear, and describe walks the items by index, marking the cursor. The other
 * tests call the history directly for its limit, the cursor at both ends, sheet identity and its
 * change announcements.
 */
#include "UiTestSupport.h"

#include "model/uListOfItems.h"
#include "ui/uCallbackObserver.h"
#include "ui/uListOfWindowHistory.h"

#include <QStringList>

#include <map>

namespace kestrix::test {
namespace {

// Visits are written as in the tables below: L(a) the sheet list with sheet a selected, S(a,x) the sets
// of sheet a with set x selected, I(a,x) the elements of set x of sheet a, W(a) the off-cuts of sheet a,
// B(p) the library with set p selected, E(p) the elements of library set p; "-" for nothing selected.
// The current visit carries a '*'; "^" in front means the cursor is before the first visit.
class ListOfWindowHistoryTest : public UiTest
{
protected:
    // Each sheet and set is kept under a one-letter name, so steps can refer to it and describe
    // can map it back; the sets are empty element lists carrying only a name.
    void SetUp() override
    {
        UiTest::SetUp();
        for (const char *name : {"a", "b", "c"})
            fSheets[name] = MakeSheet({});
        for (const char *name : {"x", "y", "z", "p", "q"}) {
            const IPtr<TListOfElements> set = New<TListOfElements>();
            set->SetName(QString::fromLatin1(name));
            fSets[name] = set;
        }
        fHistory = New<TListOfWindowHistory>();
    }

    // "-" stands for nothing; any other name must be one the fixture made, as at throws otherwise.
    IStorageSheetPtr sheet(const QString &aName) { return aName == u"-" ? nullptr : fSheets.at(aName); }
    IListOfElementsPtr set(const QString &aName) { return aName == u"-" ? nullptr : fSets.at(aName); }

    // A missing part reads as "-", and any kind letter other than L, S, I, W or B builds a library
    // elements visit; L and W already drop the set here, and B and E the sheet.
    TListOfWindowHistoryItem visit(const QString &aText)
    {
        const QStringList parts = aText.split(u' ');
        const QString kind = parts[0];
        const QString first = parts.value(1, QStringLiteral("-"));
        const QString second = parts.value(2, QStringLiteral("-"));
        if (kind == u"L")
            return {swSheetList, {sheet(first), nullptr}};
        if (kind == u"S")
            return {swSheetedSets, {sheet(first), set(second)}};
        if (kind == u"I")
            return {swSheetedItems, {sheet(first), set(second)}};
        if (kind == u"W")
            return {swSheetedWastes, {sheet(first), nullptr}};
        if (kind == u"B")
            return {swLibrabrySets, {nullptr, set(first)}};
        return {swLibraryItems, {nullptr, set(first)}};
    }

    // One step: a visit, or back, forward, forget-sheet NAME, forget-set NAME, limit N, clear.
    void run(const QString &aStep)
    {
        // Anything that is not one of the commands is read as a visit.
        const QStringList parts = aStep.split(u' ');
        if (parts[0] == u"back")
            fHistory->Back();
        else if (parts[0] == u"forward")
            fHistory->Forward();
        else if (parts[0] == u"forget-sheet")
            fHistory->ForgetSheet(sheet(parts[1]));
        else if (parts[0] == u"forget-set")
            fHistory->ForgetSet(set(parts[1]));
        else if (parts[0] == u"limit")
            fHistory->SetItemsLimit(parts[1].toInt());
        else if (parts[0] == u"clear")
            fHistory->Clear();
        else
            fHistory->Add(visit(aStep));
    }

    // Maps an object back to its fixture name by identity: "-" for null and "?" for an object the
    // fixture did not make, such as a copied sheet.
    QString nameOf(const IInterface *aObject) const
    {
        if (!aObject)
            return QStringLiteral("-");
        for (const auto &[name, object] : fSheets)
            if (static_cast<const IInterface *>(object.get()) == aObject)
                return name;
        for (const auto &[name, object] : fSets)
            if (static_cast<const IInterface *>(object.get()) == aObject)
                return name;
        return QStringLiteral("?");
    }

    // swNone, and any value not listed, prints as N.
    QString describe(const TListOfWindowHistoryItem &aItem) const
    {
        const QString sheetName = nameOf(aItem.Sheet().get());
        const QString setName = nameOf(aItem.Set().get());
        switch (aItem.Type()) {
        case swSheetList: return QStringLiteral("L(%1)").arg(sheetName);
        case swSheetedSets: return QStringLiteral("S(%1,%2)").arg(sheetName, setName);
        case swSheetedItems: return QStringLiteral("I(%1,%2)").arg(sheetName, setName);
        case swSheetedWastes: return QStringLiteral("W(%1)").arg(sheetName);
        case swLibrabrySets: return QStringLiteral("B(%1)").arg(setName);
        case swLibraryItems: return QStringLiteral("E(%1)").arg(setName);
        case swNone: break;
        }
        return QStringLiteral("N");
    }

    // A cursor below zero prints "^" before the visits; with no visits the result is "^" alone,
    // which is what the clear case expects.
    QString describe() const
    {
        QStringList visits;
        for (int i = 0; i < fHistory->ListCount(); ++i)
            visits << (i == fHistory->ListCursor() ? QStringLiteral("*") : QString()) + describe(*fHistory->getItem(i));
        return (fHistory->ListCursor() < 0 ? QStringLiteral("^") : QString()) + visits.join(u' ');
    }

    std::map<QString, IStorageSheetPtr> fSheets;
    std::map<QString, IListOfElementsPtr> fSets;
    TListOfWindowHistoryPtr fHistory;
};

// One named case: the steps run on a fresh history and the printout they must give.
struct THistoryCase
{
    const char *Name;
    std::vector<const char *> Steps;
    const char *Expected;
};

TEST_F(ListOfWindowHistoryTest, StepsGiveTheExpectedHistory)
{
    const THistoryCase cases[] = {
        {"each visit keeps only what its window shows",
         {"L a x", "S a x", "I a x", "W a x", "B p", "E p"},
         "L(a) S(a,x) I(a,x) W(a) B(p) *E(p)"},
        {"the same set list twice in a row is one visit", {"L a", "S a x", "S a y"}, "L(a) *S(a,y)"},
        {"the sheet list is always the same visit", {"L a", "L b"}, "*L(b)"},
        {"sets of another sheet are another visit", {"S a x", "S b x"}, "S(a,x) *S(b,x)"},
        {"elements of another set are another visit", {"I a x", "I a y", "I a y"}, "I(a,x) *I(a,y)"},
        {"library elements of another set are another visit", {"E p", "E q", "E q"}, "E(p) *E(q)"},
        {"an equal visit replaces only the current one", {"S a x", "L a", "S a y"}, "S(a,x) L(a) *S(a,y)"},
        {"back twice then a new visit drops the two newer ones",
         {"L a", "S a x", "I a x", "W a", "back", "back", "B p"},
         "L(a) S(a,x) *B(p)"},
        {"back and forward move the cursor",
         {"L a", "S a x", "I a x", "back", "back", "forward"},
         "L(a) *S(a,x) I(a,x)"},
        {"forward at the last visit stays there", {"L a", "S a x", "forward"}, "L(a) *S(a,x)"},
        {"back at the first visit leaves the cursor before it", {"L a", "S a x", "back", "back"}, "^L(a) S(a,x)"},
        {"back before the first visit stays there", {"L a", "back", "back"}, "^L(a)"},
        {"a visit after going back past the first replaces everything",
         {"L a", "S a x", "back", "back", "W b"},
         "*W(b)"},
        {"a deleted sheet goes and equal neighbours merge into the newest",
         {"L a", "S a x", "L b", "S a y", "L c", "W b", "forget-sheet a"},
         "L(c) *W(b)"},
        {"a deleted sheet stays in no sheet-list selection",
         {"L a", "S b x", "L a", "B p", "forget-sheet a"},
         "L(-) S(b,x) L(-) *B(p)"},
        {"a deleted sheet shown by the current visit moves the cursor back",
         {"L b", "S b x", "S a y", "forget-sheet a"},
         "L(b) *S(b,x)"},
        {"a deleted set takes its element visits and its selections",
         {"S a x", "I a x", "S a y", "B x", "E x", "E p", "forget-set x"},
         "S(a,y) B(-) *E(p)"},
        {"a deleted set merges the set lists that met", {"S a x", "I a x", "S a x", "forget-set x"}, "*S(a,-)"},
        {"forgetting what the history does not name changes nothing",
         {"L a", "S a x", "back", "forget-sheet c"},
         "*L(a) S(a,x)"},
        {"a lower limit trims the oldest to 80 percent of it",
         {"W a", "W b", "W c", "W a", "W b", "W c", "limit 5"},
         "W(c) W(a) W(b) *W(c)"},
        {"the cursor on a trimmed visit ends before the first",
         {"W a", "W b", "W c", "W a", "W b", "W c", "back", "back", "back", "back", "back", "limit 5"},
         "^W(c) W(a) W(b) W(c)"},
        {"clear empties the history", {"L a", "S a x", "clear"}, "^"},
    };
    for (const THistoryCase &c : cases) {
        // Each case starts from a fresh history, so nothing carries over from the case before.
        fHistory = New<TListOfWindowHistory>();
        for (const char *step : c.Steps)
            run(QString::fromLatin1(step));
        // The case name labels a failing comparison.
        EXPECT_EQ(describe(), QString::fromLatin1(c.Expected)) << c.Name;
    }
}

TEST_F(ListOfWindowHistoryTest, ItemsKeepOnlyWhatTheirWindowShows)
{
    // A sheet and a set are offered to every kind; the item keeps only the part its kind shows,
    // and swNone keeps neither.
    const TListWindowData both{fSheets.at(u"a"_qs), fSets.at(u"x"_qs)};
    const struct
    {
        TSWCase Case;
        bool Sheet;
        bool Set;
    } cases[] = {{swSheetList, true, false},     {swSheetedSets, true, true},   {swSheetedItems, true, true},
                 {swSheetedWastes, true, false}, {swLibrabrySets, false, true}, {swLibraryItems, false, true},
                 {swNone, false, false}};
    for (const auto &c : cases) {
        const TListOfWindowHistoryItem item(c.Case, both);
        EXPECT_EQ(item.Type(), c.Case);
        EXPECT_EQ(bool(item.Sheet()), c.Sheet) << int(c.Case);
        EXPECT_EQ(bool(item.Set()), c.Set) << int(c.Case);
    }
}

TEST_F(ListOfWindowHistoryTest, TwentyOneVisitsKeepSixteenWithTheNewestCurrent)
{
    // The default limit is 20.
    ASSERT_EQ(fHistory->GetItemsLimit(), 20);
    // Sheets alternate so no two neighbouring visits are equal and none merge; the 21st goes over
    // 20 and the history is trimmed to 80 percent of 20, 16 visits, with the newest current at
    // index 15.
    for (int i = 0; i < 21; ++i)
        fHistory->Add({swSheetedWastes, {fSheets.at(i % 2 ? u"b"_qs : u"a"_qs), nullptr}});
    EXPECT_EQ(fHistory->ListCount(), 16);
    EXPECT_EQ(fHistory->ListCursor(), 15);
    EXPECT_TRUE(fHistory->CanBack());
    EXPECT_FALSE(fHistory->CanForward());
    // The 21st visit (index 20) was of sheet a.
    EXPECT_EQ(fHistory->getItem(15)->Sheet(), fSheets.at(u"a"_qs));
}

TEST_F(ListOfWindowHistoryTest, TwentyVisitsAreWithinTheLimit)
{
    // Exactly at the limit nothing is trimmed.
    for (int i = 0; i < 20; ++i)
        fHistory->Add({swSheetedWastes, {fSheets.at(i % 2 ? u"b"_qs : u"a"_qs), nullptr}});
    EXPECT_EQ(fHistory->ListCount(), 20);
    EXPECT_EQ(fHistory->ListCursor(), 19);
}

TEST_F(ListOfWindowHistoryTest, BackAndForwardReturnTheVisitAtTheCursor)
{
    run(u"L a"_qs);
    run(u"S a x"_qs);
    EXPECT_FALSE(fHistory->CanForward());
    EXPECT_TRUE(fHistory->CanBack());

    // Back returns the visit the cursor lands on: from S(a,x) to L(a).
    const auto back = fHistory->Back();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(describe(*back), u"L(a)"_qs);
    EXPECT_FALSE(fHistory->CanBack()) << "the first visit has nothing before it";
    EXPECT_TRUE(fHistory->CanForward());

    // From index 0 the cursor moves to -1 and Back returns nothing.
    EXPECT_FALSE(fHistory->Back().has_value()) << "before the first visit there is nothing to show";
    EXPECT_EQ(fHistory->ListCursor(), -1);

    // Forward from -1 lands on index 0 and returns L(a); the next reaches S(a,x), and one more
    // stays there and returns it again.
    const auto forward = fHistory->Forward();
    ASSERT_TRUE(forward.has_value());
    EXPECT_EQ(describe(*forward), u"L(a)"_qs);
    fHistory->Forward();
    const auto again = fHistory->Forward();
    ASSERT_TRUE(again.has_value()) << "forward at the last visit shows it again";
    EXPECT_EQ(describe(*again), u"S(a,x)"_qs);
}

TEST_F(ListOfWindowHistoryTest, CanForwardNeedsTwoVisits)
{
    // With a single visit and the cursor before it, neither direction is offered.
    run(u"L a"_qs);
    fHistory->Back();
    EXPECT_EQ(fHistory->ListCursor(), -1);
    EXPECT_FALSE(fHistory->CanForward());
    EXPECT_FALSE(fHistory->CanBack());
}

TEST_F(ListOfWindowHistoryTest, ItemsOutsideTheListAreNone)
{
    run(u"L a"_qs);
    // Indices outside 0 to ListCount - 1 give null.
    EXPECT_EQ(fHistory->getItem(-1), nullptr);
    EXPECT_EQ(fHistory->getItem(1), nullptr);
    EXPECT_NE(fHistory->getItem(0), nullptr);
}

TEST_F(ListOfWindowHistoryTest, SheetsAreToldApartByTheirIdentifier)
{
    // A separate sheet object given a's identifier counts as the same sheet, so the second
    // set-list visit is equal and replaces the first.
    const IStorageSheetPtr copy = MakeSheet({});
    copy->SetSheetGUID(fSheets.at(u"a"_qs)->GetSheetGUID());
    fHistory->Add({swSheetedSets, {fSheets.at(u"a"_qs), nullptr}});
    fHistory->Add({swSheetedSets, {copy, nullptr}});
    EXPECT_EQ(fHistory->ListCount(), 1) << "a sheet read again is the same sheet";
}

TEST_F(ListOfWindowHistoryTest, ChangesAreAnnounced)
{
    int changes = 0;
    // The observer counts announcements, whatever object is passed.
    const auto observer = New<TCallbackObserver>([&](IInterface *) { ++changes; });
    fHistory->AddObserver(observer.get());
    run(u"L a"_qs);
    run(u"S a x"_qs);
    // Each added visit is one change.
    EXPECT_EQ(changes, 2);
    fHistory->Back();
    EXPECT_EQ(changes, 3);
    // The first Back moved the cursor from 1 to 0; of these two, the first moves it from 0 to -1
    // and the second stays at -1 and announces nothing.
    fHistory->Back();
    fHistory->Back();
    EXPECT_EQ(changes, 4) << "a cursor that does not move is no change";
    // Between BeginUpdate and EndUpdate both forgets change the history, yet only one announcement
    // follows.
    fHistory->BeginUpdate();
    fHistory->ForgetSheet(fSheets.at(u"a"_qs));
    fHistory->ForgetSet(fSets.at(u"x"_qs));
    fHistory->EndUpdate();
    EXPECT_EQ(changes, 5) << "a bracket announces once";
    fHistory->RemoveObserver(observer.get());
}

} // namespace
} // namespace kestrix::test
