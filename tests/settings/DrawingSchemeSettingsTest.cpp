/*
 * Tests the drawing-scheme settings: font-size steps, how the screen, list-view and printout
 * instances are read from and written to the ini file, when setters notify observers, and how
 * screen changes reach the printout. Fixture tests write an ini text into a temporary program
 * folder, build a TGlobalSettings over it and reach the instances through it. saved() writes the
 * file back and parses it so keys can be checked. The kSwitches table lets a loop flip, read or
 * compare every boolean switch by name through member-function pointers. The remaining tests build
 * a TDrawingSchemeSettings directly and attach a counting observer.
 */
#include "settings/uApplicationSettings.h"
#include "settings/uDrawingSchemeSettings.h"
#include "settings/uGlobalSettings.h"
#include "settings/uIniFile.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace kestrix;

namespace {

// Expected values of one font record, in the order expectFont compares them, so tests can write
// them as a brace list.
struct TFont
{
    QString name;
    int minimum, maximum, count;
    TTextAlign align;
};

// Compares field by field with non-fatal checks, so a failure names the field that differs and the
// remaining fields are still checked.
void expectFont(const TCutDisplayFontSettings &aFont, const TFont &aExpected)
{
    EXPECT_EQ(aFont.FontName, aExpected.name);
    EXPECT_EQ(aFont.MinimalFontSize, aExpected.minimum);
    EXPECT_EQ(aFont.MaxFontSize, aExpected.maximum);
    EXPECT_EQ(aFont.FontSizeCount, aExpected.count);
    EXPECT_EQ(aFont.TextAlign, aExpected.align);
}

// The name goes through fromLatin1, so only ASCII names like the ones used here keep their exact
// text.
TCutDisplayFontSettings font(const char *aName, int aMinimum, int aMaximum, int aCount, TTextAlign aAlign)
{
    TCutDisplayFontSettings f;
    f.FontName = QString::fromLatin1(aName);
    f.MinimalFontSize = aMinimum;
    f.MaxFontSize = aMaximum;
    f.FontSizeCount = aCount;
    f.TextAlign = aAlign;
    return f;
}

// Tests read and reset fCount directly to measure the notifications of one step at a time.
class TCountingObserver : public TSafeInterfacedObject, public ISettingsObserver
{
public:
    void SettingsChanged() override { ++fCount; }
    int fCount = 0;
};

struct DrawingSettingsFixture : ::testing::Test
{
    // Removed with its contents when the fixture is destroyed, so every test starts without an ini
    // file.
    QTemporaryDir dir;
    // The program folder is the bin subfolder with a trailing slash; the ini file sits inside it,
    // and the config gets both paths.
    QString program() const { return dir.path() + QLatin1String("/bin/"); }
    QString iniPath() const { return program() + QLatin1String("kestrix.ini"); }

    // Writes aIni as the whole ini file, then builds the root from it; an empty array gives an
    // empty file, so every value comes from defaults.
    IGlobalSettingsPtr load(const QByteArray &aIni)
    {
        test::WriteFile(iniPath(), aIni);
        TGlobalSettingsConfig c;
        c.IniFile = iniPath();
        c.ProgramFolder = program();
        return New<TGlobalSettings>(c);
    }
    // If saving fails, the test fails with the returned error text; the written file is then
    // parsed anew so tests check what actually reached the disk.
    TIniFile saved(const IGlobalSettingsPtr &aRoot)
    {
        QString error;
        EXPECT_TRUE(aRoot->Save(&error)) << error.toStdString();
        return TIniFile::FromText(test::ReadFile(iniPath()));
    }
};

// The switches every instance has, by name, for tables over them.
struct TSwitch
{
    const char *name;
    // Called as (settings.*get)() and (settings.*set)(value), so one loop reaches the same switch
    // on any instance.
    bool (IDrawingSchemeSettings::*get)() const;
    void (IDrawingSchemeSettings::*set)(bool);
};

// Fifteen switches; ShowBlocks and DrawLineInBlack are among them, though the storing and copying
// tests below treat those two apart.
const TSwitch kSwitches[] = {
    {"DrawLineInBlack", &IDrawingSchemeSettings::GetDrawLineInBlack, &IDrawingSchemeSettings::SetDrawLineInBlack},
    {"ShowColors", &IDrawingSchemeSettings::GetShowColors, &IDrawingSchemeSettings::SetShowColors},
    {"ShowCut", &IDrawingSchemeSettings::GetShowCut, &IDrawingSchemeSettings::SetShowCut},
    {"ShowWaste", &IDrawingSchemeSettings::GetShowWaste, &IDrawingSchemeSettings::SetShowWaste},
    {"ShowMaterial", &IDrawingSchemeSettings::GetShowMaterial, &IDrawingSchemeSettings::SetShowMaterial},
    {"ShowElements", &IDrawingSchemeSettings::GetShowElements, &IDrawingSchemeSettings::SetShowElements},
    {"ShowVeneer", &IDrawingSchemeSettings::GetShowVeneer, &IDrawingSchemeSettings::SetShowVeneer},
    {"ShowDimension", &IDrawingSchemeSettings::GetShowDimension, &IDrawingSchemeSettings::SetShowDimension},
    {"ShowNames", &IDrawingSchemeSettings::GetShowNames, &IDrawingSchemeSettings::SetShowNames},
    {"ScaleDrawing", &IDrawingSchemeSettings::GetScaleDrawing, &IDrawingSchemeSettings::SetScaleDrawing},
    {"ShowBlocks", &IDrawingSchemeSettings::GetShowBlocks, &IDrawingSchemeSettings::SetShowBlocks},
    {"ShowElementIndex", &IDrawingSchemeSettings::GetShowElementIndex,
     &IDrawingSchemeSettings::SetShowElementIndex},
    {"ShowBaseDescript", &IDrawingSchemeSettings::GetShowBaseDescript,
     &IDrawingSchemeSettings::SetShowBaseDescript},
    {"ShowSchemeQty", &IDrawingSchemeSettings::GetShowSchemeQty, &IDrawingSchemeSettings::SetShowSchemeQty},
    {"ShowDescript", &IDrawingSchemeSettings::GetShowDescript, &IDrawingSchemeSettings::SetShowDescript},
};

// Linear search by table name; an unknown name records a non-fatal failure and returns false so
// the calling loop continues.
bool switchValue(const IDrawingSchemeSettings &aSettings, const char *aName)
{
    for (const TSwitch &s : kSwitches)
        if (QLatin1String(s.name) == QLatin1String(aName))
            return (aSettings.*s.get)();
    ADD_FAILURE() << "no switch " << aName;
    return false;
}

} // namespace

// ---- Font sizes -----------------------------------------------------------------------------------

TEST(FontSizeForIndex, StepsAreRoundedHalfToEvenAndTheEndsAreExact)
{
    struct
    {
        int minimum, maximum, count;
        std::vector<int> sizes; // for indexes -1, 0, 1, ..., count
    } cases[] = {
        // The corrected record of an ini with minimum 0, maximum 12, count 3: step round(11 / 5) = 2.
        {1, 12, 5, {1, 1, 3, 5, 7, 12, 12}},
        // 10 / 4 = 2.5 rounds down to the even 2; 14 / 4 = 3.5 rounds up to the even 4.
        {0, 10, 4, {0, 0, 2, 4, 10, 10}},
        {0, 14, 4, {0, 0, 4, 8, 14, 14}},
        // 6 / 4 = 1.5 rounds up to 2.
        {6, 12, 4, {6, 6, 8, 10, 12, 12}},
        // One size: index 0 is the minimum, any higher the maximum.
        {6, 24, 1, {6, 6, 24}},
        // A record with its maximum below its minimum is used as it stands.
        {12, 6, 3, {12, 12, 10, 6, 6}},
    };
    // The expectations show the rule: an index of 0 or less gives the minimum, otherwise one of
    // count − 1 or more gives the maximum, and between them minimum + index × step, where step =
    // (maximum − minimum) / count rounded half to even. For 0..14 in 4: step 3.5 → 4, so index 1
    // is 4, index 2 is 8 and index 3 is the maximum 14.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " in " << c.count);
        const TCutDisplayFontSettings f = font("Arial", c.minimum, c.maximum, c.count, taLeftCenter);
        // Runs one past both ends, −1 and count, to check the clamping; sizes[index + 1] holds the
        // expected size.
        for (int index = -1; index <= c.count; ++index)
            EXPECT_EQ(FontSizeForIndex(f, index), c.sizes[std::size_t(index + 1)]) << "index " << index;
    }
}

TEST(FontSizeForIndex, HugeRecordsDoNotOverflow)
{
    // Maximum − minimum is 4e9, beyond a 32-bit int, while both ends and the expected result fit
    // in one.
    const TCutDisplayFontSettings f = font("Arial", -2000000000, 2000000000, 5, taLeftCenter);
    EXPECT_EQ(FontSizeForIndex(f, 3), 400000000); // −2e9 + 3 × 8e8, worked in 64 bits
}

// ---- Reading and writing --------------------------------------------------------------------------

TEST_F(DrawingSettingsFixture, AnEmptyIniGivesTheDefaultsOfEveryInstance)
{
    // An empty file holds no sections, so each instance shows the defaults it was built with.
    IGlobalSettingsPtr root = load(QByteArray());
    const IDrawingSchemeSettings &screen = *root->GetDrawingSettings();
    const IDrawingSchemeSettings &list = *root->GetListViewDrawingSettings();
    const IDrawingSchemeSettings &print = *root->GetSolutionPrintSettings()->GetPrintDrawingSettings();

    // Screen and printout agree on every switch; the list view starts with most of the detail
    // switches off.
    struct
    {
        const char *name;
        bool screen, list, print;
    } switches[] = {
        {"ShowColors", true, true, true},      {"ShowCut", true, false, true},
        {"ShowWaste", true, true, true},       {"ShowMaterial", false, false, false},
        {"ShowElements", true, true, true},    {"ShowElementIndex", false, false, false},
        {"ShowBaseDescript", true, false, true}, {"ShowNames", true, false, true},
        {"ShowDimension", true, false, true},  {"ShowVeneer", true, false, true},
        {"ScaleDrawing", true, false, true},   {"ShowSchemeQty", false, false, false},
        {"ShowDescript", true, false, true},   {"ShowBlocks", false, false, false},
        {"DrawLineInBlack", false, false, false},
    };
    // Because switchValue reports an unknown name itself, a misspelt row fails even when its
    // expected value is false.
    for (const auto &s : switches) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(switchValue(screen, s.name), s.screen) << "screen";
        EXPECT_EQ(switchValue(list, s.name), s.list) << "list view";
        EXPECT_EQ(switchValue(print, s.name), s.print) << "print";
    }
    EXPECT_EQ(screen.GetLineWidthIndex(), 1);
    EXPECT_EQ(screen.GetVeneerLineWidthIndex(), 1);
    EXPECT_EQ(list.GetLineWidthIndex(), 1);
    EXPECT_EQ(list.GetVeneerLineWidthIndex(), 1);
    // The printout's line widths come from "PrintLineIndex" and "PrintVeneerLineIndex".
    EXPECT_EQ(print.GetLineWidthIndex(), 0);
    EXPECT_EQ(print.GetVeneerLineWidthIndex(), 0);
    // The printout's colour index comes from ColorPrecentForIndex in PrintSettings, as a later
    // test shows.
    EXPECT_EQ(screen.GetColorForIndex(), 2);
    EXPECT_EQ(print.GetColorForIndex(), 2);
    EXPECT_EQ(screen.GetTrimNameKind(), tkNone);
    EXPECT_EQ(list.GetTrimNameKind(), tkNone);

    // Only the item-index font allows sizes up to 24; the names and dimension fonts stop at 12.
    expectFont(screen.GetNameFontSettings(), {u"Arial"_qs, 6, 12, 5, taLeftCenter});
    expectFont(screen.GetDimFontSettings(), {u"Arial"_qs, 6, 12, 5, taLeftCenter});
    expectFont(screen.GetIdxFontSettings(), {u"Arial"_qs, 6, 24, 5, taLeftCenter});
    expectFont(print.GetIdxFontSettings(), {u"Arial"_qs, 6, 24, 5, taLeftCenter});
    const TDescriptSettings descript = screen.GetDescriptSettings();
    // The description font is centred both ways, unlike the left-centre alignment of the other
    // fonts.
    expectFont(descript.FontSettings, {u"Arial"_qs, 6, 12, 5, taCenterCenter});
    EXPECT_TRUE(descript.DecreseFont);
    EXPECT_EQ(descript.DescriptFormat, dfcMinimum);
}

TEST_F(DrawingSettingsFixture, OnlyOneIsTrue)
{
    // Only the exact text 1 reads as true. Yes, true and yes read false even where the default is
    // true, as for ShowCut and ShowWaste on screen and ShowWaste in the list view, so unrecognised
    // text gives false rather than the default.
    IGlobalSettingsPtr root = load("[DrawingSchemeSettings]\r\nDrawShowCut=yes\r\nDrawShowWaste=true\r\n"
                                   "DrawShowMaterial=1\r\nDrawShowNames= 1 \r\nDrawShowVeneer=0\r\n"
                                   "[ListViewDrawingSettings]\r\nListViewShowWaste=Yes\r\nListViewShowCut=1\r\n");
    const IDrawingSchemeSettings &screen = *root->GetDrawingSettings();
    EXPECT_FALSE(screen.GetShowCut());
    EXPECT_FALSE(screen.GetShowWaste());
    EXPECT_TRUE(screen.GetShowMaterial());
    EXPECT_TRUE(screen.GetShowNames()) << "spaces around a value are not part of it";
    EXPECT_FALSE(screen.GetShowVeneer());
    EXPECT_FALSE(root->GetListViewDrawingSettings()->GetShowWaste());
    // The list view's ShowCut defaults to false, so true here can only come from the file.
    EXPECT_TRUE(root->GetListViewDrawingSettings()->GetShowCut());
}

TEST_F(DrawingSettingsFixture, FontRecordsAreCorrectedAfterReadingUnlessTheirRangeIsUpsideDown)
{
    // Three font sections: one with a zero minimum and a small count, one with its range upside
    // down, one with a zero count and an unknown alignment; keys left out keep the default
    // record's values.
    IGlobalSettingsPtr root = load("[DrawingSchemeNamesFont]\r\nFontName=Verdana\r\nMinFontSize=0\r\n"
                                   "MaxFontSize=12\r\nFontSizeCount=3\r\nTextAlign=taCenterTop\r\n"
                                   "[DrawingSchemeDimFont]\r\nMinFontSize=14\r\nMaxFontSize=8\r\nFontSizeCount=0\r\n"
                                   "[DrawingSchemeItemIndexFont]\r\nMinFontSize=10\r\nMaxFontSize=12\r\n"
                                   "FontSizeCount=0\r\nTextAlign=Middle\r\n");
    const IDrawingSchemeSettings &screen = *root->GetDrawingSettings();
    // Count raised to 12 − 1 − 1 = 10, then limited to 5.
    const TCutDisplayFontSettings names = screen.GetNameFontSettings();
    // The minimum 0 is raised to 1 before the count is worked out, which is why the count comes
    // from 12 − 1 − 1.
    expectFont(names, {u"Verdana"_qs, 1, 12, 5, taCenterTop});
    // With 1..12 in 5 the step is round(11 / 5) = 2, so indexes 0..3 give 1, 3, 5, 7 and index 4,
    // count − 1, gives the maximum 12.
    std::vector<int> sizes;
    for (int i = 0; i < names.FontSizeCount; ++i)
        sizes.push_back(FontSizeForIndex(names, i));
    EXPECT_EQ(sizes, (std::vector<int>{1, 3, 5, 7, 12}));
    // With its maximum below its minimum the record stays as read, count 0 included, and the
    // missing FontName falls back to Arial.
    expectFont(screen.GetDimFontSettings(), {u"Arial"_qs, 14, 8, 0, taLeftCenter});
    // A count of 0 becomes 12 − 10 − 1 = 1; an unknown alignment reads as taLeftCenter.
    expectFont(screen.GetIdxFontSettings(), {u"Arial"_qs, 10, 12, 1, taLeftCenter});
}

TEST_F(DrawingSettingsFixture, EveryKeyRoundTripsThroughTheFile)
{
    IGlobalSettingsPtr root = load(QByteArray());
    IDrawingSchemeSettings &screen = *root->GetDrawingSettings();
    IDrawingSchemeSettings &list = *root->GetListViewDrawingSettings();
    // Every switch the other way round from its default.
    for (IDrawingSchemeSettings *settings : {&screen, &list})
        for (const TSwitch &s : kSwitches)
            (settings->*s.set)(!(settings->*s.get)());
    // All line widths set here lie in 0..11, so the clamped reread values can be compared with
    // them directly.
    screen.SetLineWidthIndex(4);
    screen.SetVeneerLineWidthIndex(7);
    screen.SetTrimNameKind(tkRight);
    // Fonts are set only on the screen; the reread records differ from these, because reading
    // raises their counts.
    screen.SetNameFontSettings(font("Verdana", 7, 14, 4, taRightBottom));
    screen.SetDimFontSettings(font("Tahoma", 8, 16, 3, taCenterCenter));
    screen.SetIdxFontSettings(font("Courier New", 9, 30, 5, taLeftTop));
    list.SetLineWidthIndex(3);
    list.SetVeneerLineWidthIndex(2);
    list.SetTrimNameKind(tkLeft);

    const TIniFile ini = saved(root);
    // Expected text of each written key: booleans as 0 or 1, enums by name. Each switch holds the
    // reverse of its default from the defaults table, e.g. the list view's ShowCut false is
    // written as 1. Key names are the file's own, spelling included, and differ between the two
    // sections.
    const QString draw(u"DrawingSchemeSettings"_qs);
    const QString view(u"ListViewDrawingSettings"_qs);
    struct
    {
        QString section;
        const char *key;
        const char *value;
    } keys[] = {
        {draw, "DrawShowColors", "0"},          {draw, "DrawShowCut", "0"},
        {draw, "DrawShowWaste", "0"},           {draw, "DrawShowMaterial", "1"},
        {draw, "DrawShowElements", "0"},        {draw, "DrawShowElementsIndex", "1"},
        {draw, "ShowBaseDescript", "0"},        {draw, "DrawShowNames", "0"},
        {draw, "DrawShowDimension", "0"},       {draw, "DrawShowVeneer", "0"},
        {draw, "DrawScaleDrawing", "0"},        {draw, "DrawLineWidthIndex", "4"},
        {draw, "DrawVeneerLineWidthIndex", "7"}, {draw, "DrawShowSchemeQty", "1"},
        {draw, "DrawTrimNameKind", "tkRight"},  {draw, "DrawShowDescript", "0"},
        {view, "ListViewShowColors", "0"},      {view, "ListViewShowCut", "1"},
        {view, "ListViewShowWaste", "0"},       {view, "ListViewShowMaterial", "1"},
        {view, "ListViewShowElements", "0"},    {view, "ListViewShowNames", "1"},
        {view, "ListViewShowDimension", "1"},   {view, "ListViewShowVeneer", "1"},
        {view, "ListViewScaleDrawing", "1"},    {view, "ListViewLineWidthIndex", "3"},
        {view, "ListViewVeneerLineWidthIndex", "2"}, {view, "ListViewTrimNameKind", "tkLeft"},
        {view, "ListViewShowDescrpit", "1"},
        {u"DrawingSchemeNamesFont"_qs, "FontName", "Verdana"},
        {u"DrawingSchemeNamesFont"_qs, "MinFontSize", "7"},
        {u"DrawingSchemeNamesFont"_qs, "MaxFontSize", "14"},
        {u"DrawingSchemeNamesFont"_qs, "FontSizeCount", "4"},
        {u"DrawingSchemeNamesFont"_qs, "TextAlign", "taRightBottom"},
        {u"DrawingSchemeDimFont"_qs, "FontName", "Tahoma"},
        {u"DrawingSchemeDimFont"_qs, "FontSizeCount", "3"},
        {u"DrawingSchemeDimFont"_qs, "TextAlign", "taCenterCenter"},
        {u"DrawingSchemeItemIndexFont"_qs, "FontName", "Courier New"},
        {u"DrawingSchemeItemIndexFont"_qs, "MaxFontSize", "30"},
        {u"DrawingSchemeItemIndexFont"_qs, "TextAlign", "taLeftTop"},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(k.section.toStdString() + "/" + k.key);
        // The <missing> default makes an absent key fail with a value no key holds.
        EXPECT_EQ(ini.ReadString(k.section, QString::fromLatin1(k.key), u"<missing>"_qs), QString::fromLatin1(k.value));
    }
    // Keys without a place in the list view's section are not written there.
    EXPECT_FALSE(ini.HasKey(view, u"DrawShowElementsIndex"_qs));
    EXPECT_FALSE(ini.HasKey(view, u"ShowBaseDescript"_qs));
    // Each of these sections is expected to end with a key made of 39 hyphens, after every setting
    // key.
    for (const QString &section : {draw, view, u"DrawingSchemeNamesFont"_qs})
        EXPECT_EQ(ini.Keys(section).last(), QString(39, QLatin1Char('-')));

    // What the file holds reads back as it was set.
    TGlobalSettingsConfig config = root->Config();
    // A second root over the same config reads the file just saved, apart from the first root's
    // objects.
    IGlobalSettingsPtr again = New<TGlobalSettings>(config);
    // Each row pairs an instance as set with its reread counterpart.
    const IDrawingSchemeSettings *pairs[][2] = {{&screen, again->GetDrawingSettings().get()},
                                                {&list, again->GetListViewDrawingSettings().get()}};
    for (const auto &pair : pairs) {
        for (const TSwitch &s : kSwitches) {
            // Switches that a section has no key for keep the instance's own default.
            const bool stored = pair[0] == &screen || (QLatin1String(s.name) != QLatin1String("ShowElementIndex") &&
                                                       QLatin1String(s.name) != QLatin1String("ShowBaseDescript") &&
                                                       QLatin1String(s.name) != QLatin1String("ShowSchemeQty"));
            // Blocks and draw-in-black are never stored with these instances.
            if (!stored || QLatin1String(s.name) == QLatin1String("ShowBlocks") ||
                QLatin1String(s.name) == QLatin1String("DrawLineInBlack"))
                continue;
            EXPECT_EQ((pair[1]->*s.get)(), (pair[0]->*s.get)()) << s.name;
        }
        // Line widths and trim kind are compared for the list view too; its keys were written with
        // different values from the screen's.
        EXPECT_EQ(pair[1]->GetLineWidthIndex(), pair[0]->GetLineWidthIndex());
        EXPECT_EQ(pair[1]->GetVeneerLineWidthIndex(), pair[0]->GetVeneerLineWidthIndex());
        EXPECT_EQ(pair[1]->GetTrimNameKind(), pair[0]->GetTrimNameKind());
    }
    // Read records get the range correction: each count here is raised to at least 5, then limited to 5.
    expectFont(again->GetDrawingSettings()->GetNameFontSettings(), {u"Verdana"_qs, 7, 14, 5, taRightBottom});
    expectFont(again->GetDrawingSettings()->GetDimFontSettings(), {u"Tahoma"_qs, 8, 16, 5, taCenterCenter});
    expectFont(again->GetDrawingSettings()->GetIdxFontSettings(), {u"Courier New"_qs, 9, 30, 5, taLeftTop});
}

TEST(DrawingSchemeSettings, LineWidthIndexesReadBackClampedButAreStoredAsGiven)
{
    // Built directly, without a root or an ini file.
    IPtr<TDrawingSchemeSettings> settings = New<TDrawingSchemeSettings>();
    // Each pair is the value set and the value read back: reads are clamped to 0..11, so −5 gives
    // 0 and 1000 gives 11, while 6 and 11 pass through.
    const std::pair<int, int> cases[] = {{-5, 0}, {-1, 0}, {0, 0}, {6, 6}, {11, 11}, {12, 11}, {1000, 11}};
    for (const auto &[stored, read] : cases) {
        SCOPED_TRACE(stored);
        settings->SetLineWidthIndex(stored);
        settings->SetVeneerLineWidthIndex(stored);
        EXPECT_EQ(settings->GetLineWidthIndex(), read);
        EXPECT_EQ(settings->GetVeneerLineWidthIndex(), read);
    }
}

// ---- Notifications --------------------------------------------------------------------------------

TEST(DrawingSchemeSettings, SettersNotifyByTheirOwnRules)
{
    // Each row says how one setter notifies: setSame writes back the current value, setOther a
    // different one, and same and other are the expected notification counts. The six switches
    // listed first notify only on a change; ColorForIndex never notifies.
    struct
    {
        const char *name;
        std::function<void(IDrawingSchemeSettings &)> setSame, setOther;
        int same; // notifications for the unchanged value
        int other;
    } cases[] = {
        {"ShowDescript", [](auto &s) { s.SetShowDescript(s.GetShowDescript()); },
         [](auto &s) { s.SetShowDescript(!s.GetShowDescript()); }, 0, 1},
        {"ShowSchemeQty", [](auto &s) { s.SetShowSchemeQty(s.GetShowSchemeQty()); },
         [](auto &s) { s.SetShowSchemeQty(!s.GetShowSchemeQty()); }, 0, 1},
        {"ShowBaseDescript", [](auto &s) { s.SetShowBaseDescript(s.GetShowBaseDescript()); },
         [](auto &s) { s.SetShowBaseDescript(!s.GetShowBaseDescript()); }, 0, 1},
        {"ShowElementIndex", [](auto &s) { s.SetShowElementIndex(s.GetShowElementIndex()); },
         [](auto &s) { s.SetShowElementIndex(!s.GetShowElementIndex()); }, 0, 1},
        {"ShowBlocks", [](auto &s) { s.SetShowBlocks(s.GetShowBlocks()); },
         [](auto &s) { s.SetShowBlocks(!s.GetShowBlocks()); }, 0, 1},
        {"DrawLineInBlack", [](auto &s) { s.SetDrawLineInBlack(s.GetDrawLineInBlack()); },
         [](auto &s) { s.SetDrawLineInBlack(!s.GetDrawLineInBlack()); }, 0, 1},
        {"ColorForIndex", [](auto &s) { s.SetColorForIndex(s.GetColorForIndex()); },
         [](auto &s) { s.SetColorForIndex(9); }, 0, 0},
        // The others tell even when nothing changed.
        {"ShowCut", [](auto &s) { s.SetShowCut(s.GetShowCut()); }, [](auto &s) { s.SetShowCut(!s.GetShowCut()); },
         1, 1},
        {"ShowColors", [](auto &s) { s.SetShowColors(s.GetShowColors()); },
         [](auto &s) { s.SetShowColors(!s.GetShowColors()); }, 1, 1},
        {"ScaleDrawing", [](auto &s) { s.SetScaleDrawing(s.GetScaleDrawing()); },
         [](auto &s) { s.SetScaleDrawing(!s.GetScaleDrawing()); }, 1, 1},
        {"LineWidthIndex", [](auto &s) { s.SetLineWidthIndex(s.GetLineWidthIndex()); },
         [](auto &s) { s.SetLineWidthIndex(5); }, 1, 1},
        {"TrimNameKind", [](auto &s) { s.SetTrimNameKind(s.GetTrimNameKind()); },
         [](auto &s) { s.SetTrimNameKind(tkLeft); }, 1, 1},
        {"NameFontSettings", [](auto &s) { s.SetNameFontSettings(s.GetNameFontSettings()); },
         [](auto &s) { s.SetNameFontSettings(font("Verdana", 5, 9, 2, taLeftTop)); }, 1, 1},
        {"DescriptSettings", [](auto &s) { s.SetDescriptSettings(s.GetDescriptSettings()); },
         [](auto &s) { s.SetDescriptSettings(TDescriptSettings{}); }, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh instance and observer per row, so no count or changed value carries over between
        // rows.
        IPtr<TDrawingSchemeSettings> settings = New<TDrawingSchemeSettings>();
        IPtr<TCountingObserver> observer = New<TCountingObserver>();
        settings->AddObserver(observer.get());
        c.setSame(*settings);
        EXPECT_EQ(observer->fCount, c.same) << "unchanged value";
        // Reset so the second count covers only setOther.
        observer->fCount = 0;
        c.setOther(*settings);
        EXPECT_EQ(observer->fCount, c.other) << "new value";
        // Detached at the end of each row, before settings and observer go out of scope.
        settings->RemoveObserver(observer.get());
    }
}

TEST(DrawingSchemeSettings, ColorForIndexIsStoredThoughItNeverTells)
{
    IPtr<TDrawingSchemeSettings> settings = New<TDrawingSchemeSettings>();
    // No notification is sent for this setter (see the previous test), yet the value is kept.
    settings->SetColorForIndex(7);
    EXPECT_EQ(settings->GetColorForIndex(), 7);
}

// ---- The printout follows the screen --------------------------------------------------------------

TEST_F(DrawingSettingsFixture, ScreenChangesCopyExactlyTheListedFieldsIntoThePrintout)
{
    IGlobalSettingsPtr root = load(QByteArray());
    IDrawingSchemeSettings &screen = *root->GetDrawingSettings();
    IDrawingSchemeSettings &print = *root->GetSolutionPrintSettings()->GetPrintDrawingSettings();
    // The printout gets values of its own that differ from the screen's, so fields the screen must
    // not overwrite can be told apart afterwards.
    print.SetLineWidthIndex(3);
    print.SetVeneerLineWidthIndex(4);
    print.SetDrawLineInBlack(true);
    print.SetShowBlocks(true);
    print.SetColorForIndex(8);
    IPtr<TCountingObserver> printObserver = New<TCountingObserver>();
    // Observes the print-settings container rather than the drawing instance, so the count is of
    // notifications that reach the printout's owner.
    root->GetSolutionPrintSettings()->AddObserver(printObserver.get());

    // Between BeginUpdate and EndUpdate no screen change reaches the printout: the count stays 0
    // until EndUpdate, after which one copy sends one notification.
    screen.BeginUpdate();
    // Flips every switch, including ShowBlocks and DrawLineInBlack, which the printout keeps as
    // its own.
    for (const TSwitch &s : kSwitches)
        (screen.*s.set)(!(screen.*s.get)());
    screen.SetNameFontSettings(font("Verdana", 7, 14, 4, taRightBottom));
    screen.SetDimFontSettings(font("Tahoma", 8, 16, 3, taCenterCenter));
    screen.SetIdxFontSettings(font("Courier New", 9, 30, 5, taLeftTop));
    // A description record with values set in each of its fields, so each copied field can be
    // checked below.
    TDescriptSettings descript;
    descript.FontSettings = font("Georgia", 5, 10, 2, taRightCenter);
    descript.DecreseFont = false;
    descript.TrimNameKind = tkRight;
    descript.DescriptFormat = dfcDescriptOrv;
    screen.SetDescriptSettings(descript);
    screen.SetTrimNameKind(tkLeft);
    // Line widths and colour index are set on the screen but must not reach the printout, which
    // keeps 3, 4 and 8.
    screen.SetLineWidthIndex(9);
    screen.SetVeneerLineWidthIndex(10);
    screen.SetColorForIndex(0);
    EXPECT_EQ(printObserver->fCount, 0);
    screen.EndUpdate();

    EXPECT_EQ(printObserver->fCount, 1) << "one copy, one notification of the print settings";
    // The thirteen copied switches: all of kSwitches except ShowBlocks and DrawLineInBlack.
    const char *copied[] = {"ShowColors", "ShowCut",      "ShowWaste",    "ShowMaterial",     "ShowElements",
                            "ShowElementIndex", "ShowNames", "ShowDimension", "ShowVeneer",   "ShowDescript",
                            "ScaleDrawing", "ShowBaseDescript", "ShowSchemeQty"};
    for (const char *name : copied)
        EXPECT_EQ(switchValue(print, name), switchValue(screen, name)) << name;
    // Fonts arrive exactly as set, counts 4 and 3 included, so the copy applies none of the
    // correction done on reading.
    expectFont(print.GetNameFontSettings(), {u"Verdana"_qs, 7, 14, 4, taRightBottom});
    expectFont(print.GetDimFontSettings(), {u"Tahoma"_qs, 8, 16, 3, taCenterCenter});
    expectFont(print.GetIdxFontSettings(), {u"Courier New"_qs, 9, 30, 5, taLeftTop});
    expectFont(print.GetDescriptSettings().FontSettings, {u"Georgia"_qs, 5, 10, 2, taRightCenter});
    EXPECT_FALSE(print.GetDescriptSettings().DecreseFont);
    EXPECT_EQ(print.GetDescriptSettings().TrimNameKind, tkRight);
    EXPECT_EQ(print.GetDescriptSettings().DescriptFormat, dfcDescriptOrv);
    EXPECT_EQ(print.GetTrimNameKind(), tkLeft);
    // The printout's own.
    EXPECT_EQ(print.GetLineWidthIndex(), 3);
    EXPECT_EQ(print.GetVeneerLineWidthIndex(), 4);
    EXPECT_TRUE(print.GetDrawLineInBlack());
    EXPECT_TRUE(print.GetShowBlocks());
    EXPECT_EQ(print.GetColorForIndex(), 8);
    root->GetSolutionPrintSettings()->RemoveObserver(printObserver.get());
}

TEST_F(DrawingSettingsFixture, ThePrintoutStartsAsTheScreenIsStoredButKeepsItsOwnKeys)
{
    // The screen's section and names font seed the printout; the PrintSettings keys give its scale
    // switch, draw-in-black, both line widths and its colour index.
    IGlobalSettingsPtr root = load("[DrawingSchemeSettings]\r\nDrawShowNames=0\r\nDrawScaleDrawing=1\r\n"
                                   "DrawShowVeneer=0\r\nDrawLineWidthIndex=5\r\n"
                                   "[DrawingSchemeNamesFont]\r\nFontName=Verdana\r\n"
                                   "[PrintSettings]\r\nPrintWasteInScale=0\r\nDrawLineInBlack=1\r\n"
                                   "PrintLineIndex=3\r\nPrintVeneerLineIndex=2\r\nColorPrecentForIndex=6\r\n");
    const IDrawingSchemeSettings &print = *root->GetSolutionPrintSettings()->GetPrintDrawingSettings();
    EXPECT_FALSE(print.GetShowNames());
    EXPECT_FALSE(print.GetShowVeneer());
    EXPECT_EQ(print.GetNameFontSettings().FontName, u"Verdana"_qs);
    EXPECT_FALSE(print.GetScaleDrawing()) << "\"PrintWasteInScale\" is the printout's scale switch";
    EXPECT_TRUE(print.GetDrawLineInBlack());
    EXPECT_EQ(print.GetLineWidthIndex(), 3);
    EXPECT_EQ(print.GetVeneerLineWidthIndex(), 2);
    EXPECT_EQ(print.GetColorForIndex(), 6);
    // The screen keeps its own DrawLineWidthIndex 5, which did not reach the printout's 3.
    EXPECT_EQ(root->GetDrawingSettings()->GetLineWidthIndex(), 5);
}

TEST_F(DrawingSettingsFixture, ThePrintoutsOwnValuesAreWrittenToThePrintSettings)
{
    IGlobalSettingsPtr root = load(QByteArray());
    // The container is held so its record can be read and set directly.
    IPtr<TSolutionPrintSettings> printSettings = root->GetSolutionPrintSettings();
    IDrawingSchemeSettings &print = *printSettings->GetPrintDrawingSettings();
    // Each of these setters on the printout's drawing instance also updates the matching field of
    // the TPrintSettings record read next.
    print.SetDrawLineInBlack(true);
    print.SetLineWidthIndex(4);
    print.SetVeneerLineWidthIndex(6);
    print.SetColorForIndex(10);
    // ScaleDrawing false shows up as PrintWasteInScale false in the record.
    print.SetScaleDrawing(false);

    const TPrintSettings record = printSettings->GetPrintSettings();
    EXPECT_TRUE(record.DrawLineInBlack);
    EXPECT_EQ(record.PrintLineIndex, 4);
    EXPECT_EQ(record.PrintVeneerLineIndex, 6);
    EXPECT_EQ(record.ColorPrecentForIndex, 10);
    EXPECT_FALSE(record.PrintWasteInScale);

    // The record is written to the PrintSettings section, booleans as 0 or 1.
    const TIniFile ini = saved(root);
    const QString section(u"PrintSettings"_qs);
    EXPECT_EQ(ini.ReadString(section, u"DrawLineInBlack"_qs, QString()), u"1"_qs);
    EXPECT_EQ(ini.ReadString(section, u"PrintLineIndex"_qs, QString()), u"4"_qs);
    EXPECT_EQ(ini.ReadString(section, u"PrintVeneerLineIndex"_qs, QString()), u"6"_qs);
    EXPECT_EQ(ini.ReadString(section, u"ColorPrecentForIndex"_qs, QString()), u"10"_qs);
    EXPECT_EQ(ini.ReadString(section, u"PrintWasteInScale"_qs, QString()), u"0"_qs);

    // Setting the record sets the printout's drawing settings, once.
    IPtr<TCountingObserver> observer = New<TCountingObserver>();
    printSettings->AddObserver(observer.get());
    // Three fields change at once; the drawing instance takes all three, and the container
    // notifies once for the whole record.
    TPrintSettings changed = record;
    changed.DrawLineInBlack = false;
    changed.PrintLineIndex = 2;
    changed.PrintWasteInScale = true;
    printSettings->SetPrintSettings(changed);
    EXPECT_FALSE(print.GetDrawLineInBlack());
    EXPECT_EQ(print.GetLineWidthIndex(), 2);
    EXPECT_TRUE(print.GetScaleDrawing());
    EXPECT_EQ(observer->fCount, 1);
    printSettings->RemoveObserver(observer.get());
}

TEST_F(DrawingSettingsFixture, TheDescriptionSettingsLiveWithTheScreenAndAreWrittenToTheirSections)
{
    // The description record is read from two sections: DescriptSettings for the flags and format,
    // DescriptionSettingsFont for its font; keys left out keep the defaults.
    IGlobalSettingsPtr root = load("[DescriptSettings]\r\nDescript_DecreseFont=0\r\n"
                                   "Descript_DescriptFormatCase=DescriptOrv\r\n"
                                   "[DescriptionSettingsFont]\r\nFontName=Georgia\r\nMinFontSize=7\r\n");
    IDrawingSchemeSettings &screen = *root->GetDrawingSettings();
    TDescriptSettings descript = screen.GetDescriptSettings();
    EXPECT_FALSE(descript.DecreseFont);
    // The file's DescriptOrv reads as dfcDescriptOrv, so the format is stored without its dfc
    // prefix.
    EXPECT_EQ(descript.DescriptFormat, dfcDescriptOrv);
    EXPECT_EQ(descript.FontSettings.FontName, u"Georgia"_qs);
    // The printout starts with the screen's description font as well.
    EXPECT_EQ(root->GetSolutionPrintSettings()->GetPrintDrawingSettings()->GetDescriptSettings().FontSettings.FontName,
              u"Georgia"_qs);

    // On writing, the format drops its prefix again (dfcMinima becomes Minima), while TrimNameKind
    // keeps its tk prefix.
    descript.DescriptFormat = dfcMinima;
    descript.FontSettings.FontName = u"Verdana"_qs;
    descript.TrimNameKind = tkLeft;
    screen.SetDescriptSettings(descript);
    const TIniFile ini = saved(root);
    EXPECT_EQ(ini.ReadString(u"DescriptSettings"_qs, u"Descript_DescriptFormatCase"_qs, QString()), u"Minima"_qs);
    EXPECT_EQ(ini.ReadString(u"DescriptSettings"_qs, u"Descript_TrimNameKind"_qs, QString()), u"tkLeft"_qs);
    EXPECT_EQ(ini.ReadString(u"DescriptionSettingsFont"_qs, u"FontName"_qs, QString()), u"Verdana"_qs);
}
