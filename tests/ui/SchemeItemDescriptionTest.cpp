// What the scheme window says about a piece or cut: a table of cuts, elements and off-cuts over a real
// scheme and the veneer list, and how the balloon's lines are padded.

#include "support/SolutionTreeBuilder.h"

#include "model/uGlobalLists.h"
#include "model/uVeneer.h"
#include "ui/uSchemeItemDescription.h"

#include <QLocale>

#include <ostream>

namespace kestrix {

// Failures show the lines as text.
void PrintTo(const TSchemeItemLine &aLine, std::ostream *aOut)
{
    *aOut << '{' << aLine.Label.toStdString() << ": \"" << aLine.Value.toStdString() << "\"}";
}

} // namespace kestrix

namespace kestrix::test {
namespace {

// Fixture that pins the C locale, no decimal places for sheets and elements, and millimetres, so
// every formatted value in the expectations is fixed. TearDown restores each of these and the
// veneer-changed flag, since the first test adds a veneer to the global list.
class SchemeItemDescriptionTest : public SolutionFixture
{
protected:
    void SetUp() override
    {
        SolutionFixture::SetUp();
        fSavedLocale = QLocale();
        // With the C locale the decimal point is a dot: 1234500 units are shown as "1234.5 mm",
        // even with zero decimal places set.
        QLocale::setDefault(QLocale::c());
        const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
        fSavedPrecision = settings->GetDecimalPlacesPrecsionSheetsEle();
        fSavedUnit = settings->GetDimensionUnit();
        fSavedVeneerChanged = settings->GetVeneerChanged();
        settings->SetDecimalPlacesPrecsionSheetsEle(0);
        settings->SetDimensionUnit(duMm);
    }
    void TearDown() override
    {
        const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
        settings->SetDecimalPlacesPrecsionSheetsEle(fSavedPrecision);
        settings->SetDimensionUnit(fSavedUnit);
        settings->SetVeneerChanged(fSavedVeneerChanged);
        QLocale::setDefault(fSavedLocale);
        SolutionFixture::TearDown();
    }

    // A one-piece waste record in which only the size, the production flag and the pre-cut flag
    // vary; the other arguments are fixed.
    static ICutWastePtr MakeWaste(int aWidth, int aHeight, bool aProduction, bool aPrecut)
    {
        return New<TCutWaste>(QStringLiteral("Waste"), aWidth, aHeight, 1, aProduction, false, aPrecut, 0, 0, 0, 0);
    }

    // Hover item for a piece node with a fixed 10 by 10 rectangle.
    static ICutSchemeDrawHoverTableItemPtr PieceItem(TCutSchemeNode *aNode)
    {
        return CreateCutSchemeDrawHoverTableItem(ICutSchemeNodePtr(aNode), {0, 0, 10, 10});
    }

private:
    QLocale fSavedLocale;
    int fSavedPrecision = 0;
    TDimensionUnit fSavedUnit = duMm;
    bool fSavedVeneerChanged = false;
};

TEST_F(SchemeItemDescriptionTest, EveryKindOfItemIsDescribed)
{
    // Put in the global veneer list so that the door's top edge resolves to the name "Oak 2 mm".
    const IPtr<TVeneer> oak = New<TVeneer>(QUuid::createUuid(), QStringLiteral("Oak 2 mm"), 500, 0, 0);
    GlobalVeneerList()->AddVeneer(oak, false);

    const ICutElementPtr door = Element("Door", 600 * kMm, 400 * kMm, 1, true);
    const IElementVeneerPtr edges = door->GetElementVeneer();
    edges->SetTopVeneerGUID(oak->GetID());
    edges->SetLeftVeneerGUID(QUuid::createUuid()); // a kind the veneer list does not know
    const ICutElementPtr shelf = Element("Shelf", 300 * kMm, 250 * kMm);

    IPtr<TCutScheme> scheme = MakeScheme(2800 * kMm, 2070 * kMm);
    TCutScheme *s = scheme.get();
    auto production = std::make_unique<TCutSchemeWasteNode>(s, MakeWaste(500 * kMm, 120 * kMm, true, false));
    auto waste = std::make_unique<TCutSchemeWasteNode>(s, MakeWaste(80 * kMm, 70 * kMm, false, false));
    auto strip = std::make_unique<TCutSchemeWasteNode>(s, MakeWaste(2800 * kMm, 10 * kMm, false, true));
    auto doorLeaf = Leaf(s, door, true);
    auto shelfLeaf = Leaf(s, shelf);
    // Raw pointers are taken before ownership moves into the tree, so each node can still be
    // reached once it sits in the scheme.
    TCutSchemeNode *productionNode = production.get();
    TCutSchemeNode *wasteNode = waste.get();
    TCutSchemeNode *stripNode = strip.get();
    TCutSchemeNode *doorNode = doorLeaf.get();
    TCutSchemeNode *shelfNode = shelfLeaf.get();
    // A vertical cut at 1234.5 mm between door and shelf, nested as the right side of a horizontal
    // pre-cut that first trims a 10 mm strip.
    TNodeSlot cut = Cut(s, coVertical, 1234500, std::move(doorLeaf), std::move(shelfLeaf));
    TNodeSlot precut = Cut(s, coHorizontal, 10 * kMm, std::move(strip), std::move(cut), true);
    // The cut slot was moved into the pre-cut, so its node is reached again as the pre-cut's right
    // child.
    TCutSchemeNode *cutNode = AsCutNode(precut.get())->Right();
    TCutSchemeNode *precutNode = precut.get();
    // Root: a horizontal cut at 1800 mm, with the pre-cut branch on one side and a vertical cut at
    // 500 mm between the production off-cut and the waste on the other.
    s->SetRootNode(Cut(s, coHorizontal, 1800 * kMm, std::move(precut),
                       Cut(s, coVertical, 500 * kMm, std::move(production), std::move(waste))));

    struct TCase
    {
        const char *What;
        ICutSchemeDrawHoverTableItemPtr Item;
        QString Title;
        std::vector<TSchemeItemLine> Lines;
    };
    // The cut length is not worked out from the scheme: it is the value given when the item is
    // created, here 2060 mm and 2800 mm. An unset veneer side reads " ", a GUID the list does not
    // know reads "error!", and grain reads "+" against "" for none.
    const std::vector<TCase> cases = {
        {"cut",
         CreateCutSchemeDrawHoverTableItemForCutNode(ICutSchemeNodePtr(cutNode), {0, 0, 1, 10}, 2060 * kMm),
         "Object type: Cut",
         {{"Saw setting", "1234.5 mm"}, {"Cut length", "2060 mm"}}},
        {"pre-cut",
         CreateCutSchemeDrawHoverTableItemForCutNode(ICutSchemeNodePtr(precutNode), {0, 0, 10, 1}, 2800 * kMm),
         "Object type: Precut",
         {{"Saw setting", "10 mm"}, {"Cut length", "2800 mm"}}},
        // Gross dimensions as the element is listed, not turned with the piece.
        {"element with grain and veneers",
         PieceItem(doorNode),
         "Object type: Element",
         {{"Name", "Door"},
          {"Dimensions", "600 x 400 mm"},
          {"Structure", "+"},
          {"Veneer top", "Oak 2 mm"},
          {"Veneer bottom", " "},
          {"Veneer left", "error!"},
          {"Veneer right", " "}}},
        {"plain element",
         PieceItem(shelfNode),
         "Object type: Element",
         {{"Name", "Shelf"},
          {"Dimensions", "300 x 250 mm"},
          {"Structure", ""},
          {"Veneer top", " "},
          {"Veneer bottom", " "},
          {"Veneer left", " "},
          {"Veneer right", " "}}},
        {"off-cut for production",
         PieceItem(productionNode),
         "Object type: Off-cut",
         {{"Dimensions", "500 x 120 mm"}, {"Use in production", "Yes"}}},
        {"waste",
         PieceItem(wasteNode),
         "Object type: Waste",
         {{"Dimensions", "80 x 70 mm"}, {"Use in production", "No"}}},
        {"pre-cut strip",
         PieceItem(stripNode),
         "Object type: Precut waste",
         {{"Dimensions", "2800 x 10 mm"}, {"Use in production", "No"}}},
    };
    // Each case is checked on title and lines, and the case's name labels any failure.
    for (const TCase &c : cases) {
        const TSchemeItemDescription description = DescribeSchemeItem(c.Item);
        EXPECT_EQ(description.Title, c.Title) << c.What;
        EXPECT_EQ(description.Lines, c.Lines) << c.What;
    }
}

// A null pointer and an item whose node was cleared both describe as nothing: empty title, no
// lines and an empty one-line hint.
TEST_F(SchemeItemDescriptionTest, NoItemOrAClearedItemHasNoDescription)
{
    IPtr<TCutScheme> scheme = MakeScheme(1000 * kMm, 1000 * kMm);
    scheme->SetRootNode(Leaf(scheme.get(), Element("Top", 1000 * kMm, 1000 * kMm)));
    const ICutSchemeDrawHoverTableItemPtr item = PieceItem(scheme->Root());
    // Detaches the node from the item, which then has nothing to describe.
    item->ClearNode();
    for (const ICutSchemeDrawHoverTableItemPtr &none : {ICutSchemeDrawHoverTableItemPtr(), item}) {
        const TSchemeItemDescription description = DescribeSchemeItem(none);
        EXPECT_TRUE(description.Title.isEmpty());
        EXPECT_TRUE(description.Lines.empty());
        EXPECT_TRUE(DescriptionOneLine(description).isEmpty());
    }
}

// Measured one unit per character, the padded labels end in one column; a narrow space (half a unit)
// pads until the label is at least as wide as the widest.
TEST_F(SchemeItemDescriptionTest, LabelsArePaddedToTheWidestBeforeTheTab)
{
    const TSchemeItemDescription description{
        "Object type: Waste", {{"Dimensions", "80 x 70 mm"}, {"Use in production", "No"}, {"Name", "Scrap"}}};
    // At one unit per character the widest label, "Use in production:", is 18 wide, so
    // "Dimensions:" (11) gets 7 spaces and "Name:" (5) gets 13 before the tab.
    EXPECT_EQ(DescriptionLines(description, [](const QString &aText) { return int(aText.size()); }),
              QStringList({"Dimensions:       \t80 x 70 mm", "Use in production:\tNo", "Name:             \tScrap"}));

    // Each character counts two units and each space one, so adding a space adds one unit. "Use in
    // production:" measures 36 - 2 = 34, and "Dimensions:" measures 22, so it needs 12 spaces to
    // reach 34.
    const auto narrowSpaces = [](const QString &aText) { return 2 * int(aText.size()) - int(aText.count(u' ')); };
    const QStringList lines = DescriptionLines(description, narrowSpaces);
    for (const QString &line : lines)
        EXPECT_GE(narrowSpaces(line.section(u'\t', 0, 0)), narrowSpaces(QStringLiteral("Use in production:")))
            << line.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Dimensions:") + QString(12, u' ') + QStringLiteral("\t80 x 70 mm"));

    // A measure that never grows cannot pad for ever.
    EXPECT_FALSE(
        DescriptionLines(description, [](const QString &aText) { return aText.startsWith(u'U') ? 100 : 1; }).isEmpty());
}

TEST_F(SchemeItemDescriptionTest, TheHintIsEverythingOnOneLine)
{
    const TSchemeItemDescription description{"Object type: Element",
                                             {{"Name", "Door"}, {"Structure", ""}, {"Veneer top", " "}}};
    // Title, then each "label: value", joined by "; ". An empty value leaves "Structure: ", and
    // the one-space value leaves the hint ending in a single space after the colon.
    EXPECT_EQ(DescriptionOneLine(description),
              QStringLiteral("Object type: Element; Name: Door; Structure: ; Veneer top: "));
}

} // namespace
} // namespace kestrix::test
