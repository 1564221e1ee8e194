/*
 * Checks how TSetExporter turns a set of cut elements, its storage sheet and the global veneer
 * list into a text file by filling the macro templates of an ini definition, and how
 * TListOfSetsExporters builds one exporter per definition file in a folder. The fixture saves the
 * application settings, the default locale and the global list loaders. It then fills the veneer
 * list and an order of three elements, and restores everything in TearDown. Each test writes a
 * definition into a temporary folder, builds an exporter with a fixed clock and exports. It then
 * compares the output, read back in the ANSI code page, with the exact expected text.
 */
#include "storage/uSetExporter.h"

#include "model/uCutItem.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uStorageSheet.h"
#include "model/uVeneer.h"
#include "settings/uCodePages.h"
#include "settings/uGlobalSettings.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kestrix;
using kestrix::test::ReadFile;
using kestrix::test::WriteFile;

namespace {

// Lengths go to the model in thousandths of a millimetre: 600 x 400 mm becomes 600000 x 400000,
// and the 600 given as Oak's thickness is 0.6 mm.
constexpr int kMm = 1000;

// Fixed GUIDs make %Veneer_GUID% give known text. kGoneID is the kind SetUp adds, puts on the
// Panel and then removes.
const QUuid kAbsID(QStringLiteral("{0a1b2c3d-0000-4000-8000-00000000000a}"));
const QUuid kOakID(QStringLiteral("{0a1b2c3d-0000-4000-8000-00000000000b}"));
const QUuid kGoneID(QStringLiteral("{0a1b2c3d-0000-4000-8000-00000000000c}"));

// The order "Order 7" on the sheet "Birch 18" (2500 x 1250 mm), shown in the order Panel, Shelf, Door
// (stored Door, Shelf, Panel):
//   Door  600 x 400, 2 pieces, grain: top and bottom "ABS 2 white" (2 mm, +30 mm), left "Oak 0.6"
//   Shelf 800 x 300, 3 pieces:        top "Oak 0.6" (0.6 mm, +40 mm)
//   Panel 500 x 500, 1 piece, grain:  left a veneer that was deleted from the veneer list since
// The veneer list, display unit millimetres with no decimals and "." as the decimal separator are put
// back after every test, as other tests share the process.
struct SetExporterFixture : ::testing::Test
{
    QTemporaryDir dir;
    IListOfElementsPtr set;
    IStorageSheetPtr sheet;

    // Read from the settings before SetUp changes them; TearDown writes each one back.
    TGlobalListLoaders savedLoaders;
    int savedPrecision = 0;
    TDimensionUnit savedUnit = duMm;
    bool savedVeneerChanged = false;
    QLocale savedLocale;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const IApplicationSettingsPtr app = GetGlobalSettings()->GetApplicationSettings();
        savedPrecision = app->GetDecimalPlacesPrecsionSheetsEle();
        savedUnit = app->GetDimensionUnit();
        savedVeneerChanged = app->GetVeneerChanged();
        // The loaders are emptied and the global lists released before GlobalVeneerList is asked
        // for below.
        savedLoaders = GlobalListLoaders();
        SetGlobalListLoaders({});
        ReleaseGlobalLists();
        // Precision 0 and millimetres make lengths print as whole mm. The C locale gives "." as
        // the separator and the date and time forms the tests compare against.
        app->SetDecimalPlacesPrecsionSheetsEle(0);
        app->SetDimensionUnit(duMm);
        QLocale::setDefault(QLocale::c());

        const IListOfVeneerPtr veneers = GlobalVeneerList();
        // After the name come the thickness and the addition per piece in model units: ABS is 2000
        // (2 mm) thick with 30000 (30 mm) added per piece.
        veneers->AddVeneer(New<TVeneer>(kAbsID, QStringLiteral("ABS 2 white"), 2 * kMm, 30 * kMm, 2), false);
        veneers->AddVeneer(New<TVeneer>(kOakID, QStringLiteral("Oak 0.6"), 600, 40 * kMm, 3), false);
        const IVeneerPtr gone = New<TVeneer>(kGoneID, QStringLiteral("Gone"), 1 * kMm, 10 * kMm, 4);
        veneers->AddVeneer(gone, false);

        set = New<TListOfElements>();
        set->SetName(QStringLiteral("Order 7"));
        // Arguments are name, width and height in mm, pieces and grain, then the top, bottom, left
        // and right edge veneers.
        set->Add(element("Door", 600, 400, 2, true, kAbsID, kAbsID, kOakID, kNoVeneerID));
        set->Add(element("Shelf", 800, 300, 3, false, kOakID, kNoVeneerID, kNoVeneerID, kNoVeneerID));
        set->Add(element("Panel", 500, 500, 1, true, kNoVeneerID, kNoVeneerID, kGoneID, kNoVeneerID));
        // Swaps first and last in the display order only. GetElement keeps the stored order, so
        // GetElement(0) is the Door, exported last, and GetElement(2) is the Panel, exported
        // first.
        set->Mapper()->Exchange(0, 2);
        // Removed after the Panel refers to it, so the export meets an edge whose kind is no
        // longer listed. That edge is named "veneer no exist 1", has presence -1 and comes first
        // among the veneers.
        veneers->RemoveVeneer(gone);

        sheet = New<TStorageSheet>(true, true);
        sheet->GetMaterial()->SetName(QStringLiteral("Birch 18"));
        sheet->GetMaterial()->SetWidth(2500 * kMm);
        sheet->GetMaterial()->SetHeight(1250 * kMm);
    }

    void TearDown() override
    {
        // The set and sheet are let go before the global lists they refer to are released; only
        // then do the saved loaders and settings go back.
        set = nullptr;
        sheet = nullptr;
        ReleaseGlobalLists();
        SetGlobalListLoaders(savedLoaders);
        const IApplicationSettingsPtr app = GetGlobalSettings()->GetApplicationSettings();
        app->SetDecimalPlacesPrecsionSheetsEle(savedPrecision);
        app->SetDimensionUnit(savedUnit);
        app->SetVeneerChanged(savedVeneerChanged);
        QLocale::setDefault(savedLocale);
    }

    // Sizes are whole millimetres scaled by kMm, and kNoVeneerID leaves an edge bare. All four
    // edges are set inside one BeginUpdateLoop/EndUpdateLoop pair.
    static ICutElementPtr element(const char *aName, int aWidthMm, int aHeightMm, int aCount, bool aGrain,
                                  const QUuid &aTop, const QUuid &aBottom, const QUuid &aLeft, const QUuid &aRight)
    {
        const ICutElementPtr element =
            New<TCutElement>(QString::fromUtf8(aName), aWidthMm * kMm, aHeightMm * kMm, aCount, aGrain, nullptr);
        const IElementVeneerPtr edges = element->GetElementVeneer();
        edges->BeginUpdateLoop();
        edges->SetTopVeneerGUID(aTop);
        edges->SetBottomVeneerGUID(aBottom);
        edges->SetLeftVeneerGUID(aLeft);
        edges->SetRightVeneerGUID(aRight);
        edges->EndUpdateLoop();
        return element;
    }

    // Writes the content into the temporary folder and returns its path. Each call overwrites the
    // default name, so a test that needs several definitions at once gives each its own name.
    QString definition(const QByteArray &aContent, const QString &aName = QStringLiteral("exporter.ini")) const
    {
        const QString path = dir.filePath(aName);
        WriteFile(path, aContent);
        return path;
    }

    // The clock always returns the same moment, so %NowDate%, %NowTime% and the default file name
    // give fixed text; only the locale changes their form.
    static IPtr<TSetExporter> exporter(const QString &aPath)
    {
        IPtr<TSetExporter> exporter = New<TSetExporter>(aPath);
        exporter->SetClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
        return exporter;
    }

    // The file the definition makes of the order, read back in the ANSI code page.
    QString exported(const QByteArray &aDefinition)
    {
        // Every call writes the same out.txt, replacing the previous export.
        const QString out = dir.filePath(QStringLiteral("out.txt"));
        QString error;
        // Starts non-empty to show that a successful export clears the problem text rather than
        // leaving it untouched.
        QString problem = QStringLiteral("not cleared");
        EXPECT_TRUE(exporter(definition(aDefinition))->ExportSet(out, set, sheet, &error, &problem))
            << error.toStdString();
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        return FromAnsi(ReadFile(out));
    }
};

// One template under one key of a [Block] section, together with the exact file it must produce.
struct TMacroCase
{
    // One of header, footer, foreach_element or foreach_veneer.
    const char *Key;
    const char *Template;
    const char *Expected; // the whole file, lines ended by CR LF
};

TEST_F(SetExporterFixture, MacrosAreFilledFromTheSetItsElementsAndTheirVeneers)
{
    // Footer sums run over pieces: 2 + 3 + 1 = 6, area 2 x 0.24 + 3 x 0.24 + 0.25 = 1.45 m²,
    // periphery 2 x 2000 + 3 x 2200 + 2000 = 12600 mm and net 2 x 1990.8 + 3 x 2198.8 + 2000 =
    // 12578. Veneered edges count 2 x 3 + 3 x 1 + 1 = 10, with length 2 x 1600 + 3 x 800 + 500 =
    // 6100 and, with additions, 2 x 1700 + 3 x 840 + 500 = 6420.
    const TMacroCase cases[] = {
        {"header", "%Set_Name%|%Set_EleCount%|%Sheet_Name%|%Sheet_Width%|%Sheet_Height%|%LINE_INDEX%",
         "Order 7|3|Birch 18|2500|1250|0\r\n"},
        {"footer", "%ElementsQty%|%ElementsArea%|%ElementsAreaNetto%|%ElementsPeriphery%|%ElementsPeripheryNetto%",
         "6|1.450|1.443|12600|12578\r\n"},
        {"footer", "%VeneersCount%|%VeneersLength%|%VeneersLengthWidthAdd%|%VeneersExistCount%|%VeneersNoExistCount%",
         "10|6100|6420|2|1\r\n"},
        // Elements in display order, numbered from 1.
        {"foreach_element", "%LINE_INDEX%:%Ele_Name%:%Ele_Count%:%Ele_Structure%",
         "1:Panel:1:1\r\n2:Shelf:3:0\r\n3:Door:2:1\r\n"},
        {"foreach_element", "%Ele_Width%x%Ele_Height% %Ele_Periphery% %Ele_Area%",
         "500x500 2000 0.250\r\n800x300 2200 0.240\r\n600x400 2000 0.240\r\n"},
        // Net sizes lose the thickness of found veneers only; digits beyond the precision are kept.
        {"foreach_element", "%Ele_WidthNetto%x%Ele_HeightNetto% %Ele_PeripheryNetto% %Ele_AreaNetto%",
         "500x500 2000 0.250\r\n800x299.4 2198.8 0.240\r\n599.4x396 1990.8 0.237\r\n"},
        // The Panel's edge still counts after its kind was deleted, but without the kind's addition
        // (which the element had summed while the kind was listed).
        {"foreach_element",
         "%Ele_VeneerLength% %Ele_VeneerLengthWithAdditing% %Ele_VeneerNumber% %Ele_WidthVeneerNumber% "
         "%Ele_HeightVeneerNumber%",
         "500 500 1 0 1\r\n800 840 1 1 0\r\n1600 1700 3 2 1\r\n"},
        {"foreach_element", "%Ele_TopVeneerName%/%Ele_BottomVeneerName%/%Ele_LeftVeneerName%/%Ele_RightVeneerName%",
         "<no veneer>/<no veneer>/veneer no exist 1/<no veneer>\r\n"
         "Oak 0.6/<no veneer>/<no veneer>/<no veneer>\r\n"
         "ABS 2 white/ABS 2 white/Oak 0.6/<no veneer>\r\n"},
        {"foreach_element",
         "%Ele_TopVeneerPresence%,%Ele_BottomVeneerPresence%,%Ele_LeftVeneerPresence%,%Ele_RightVeneerPresence%",
         "0,0,-1,0\r\n1,0,0,0\r\n1,1,1,0\r\n"},
        // The veneers missing from the list first, then the found ones; each group numbered from 1.
        {"foreach_veneer",
         "%LINE_INDEX% %Veneer_Name% %Veneer_Width% %Veneer_RepAdditing% %Veneer_Count% %Veneer_Length% "
         "%Veneer_LengthWithAdditing%",
         "1 veneer no exist 1 0 0 1 500 500\r\n1 ABS 2 white 2 30 4 2400 2520\r\n2 Oak 0.6 0.6 40 5 3200 3400\r\n"},
        {"foreach_veneer", "%Veneer_GUID%",
         "0A1B2C3D-0000-4000-8000-00000000000C\r\n0A1B2C3D-0000-4000-8000-00000000000A\r\n"
         "0A1B2C3D-0000-4000-8000-00000000000B\r\n"},
        {"header", "a%SEPARATOR%b%SPACE%c%TAB%d%NEW_LINE%e %Unit%", "a;b c\td\r\ne mm\r\n"},
        // Macros without data at that point, unknown ones and lone percent signs stay as they are.
        {"header", "%Ele_Name%|%Veneer_Name%|%Nope%|100% %Set_Name%|%",
         "%Ele_Name%|%Veneer_Name%|%Nope%|100% Order 7|%\r\n"},
        {"foreach_veneer", "%Ele_Name% %LINE_INDEX%", "%Ele_Name% 1\r\n%Ele_Name% 1\r\n%Ele_Name% 2\r\n"},
        {"foreach_element", "%Veneer_Name% %Set_Name% %VeneersNoExistCount%",
         "%Veneer_Name% Order 7 1\r\n%Veneer_Name% Order 7 1\r\n%Veneer_Name% Order 7 1\r\n"},
        // "\\" one backslash, "\n" a line break, "\'" and "\"" the quotes; other backslashes stay.
        {"header", R"(a\\b\'c\"d\ne\\nf\x\)", "a\\b'c\"d\r\ne\\nf\\x\\\r\n"},
        {"header", R"(\"%Set_Name%\";\"%Sheet_Name%\")", "\"Order 7\";\"Birch 18\"\r\n"},
    };
    // ABS covers the Door's top and bottom on 2 pieces: 4 pieces, 4 x 600 = 2400 mm, plus 4 x 30 =
    // 2520. Oak covers the Door's left edge (2 x 400) and the Shelf's top (3 x 800): 5 pieces,
    // 3200 mm, plus 5 x 40 = 3400. The per-element additions are not multiplied by the count: 600
    // + 600 + 400 + 30 + 30 + 40 = 1700 for the Door.
    for (const TMacroCase &macroCase : cases) {
        SCOPED_TRACE(macroCase.Template);
        // Each case gets a [General] name and a single [Block] key, so the file holds only that
        // template's lines. In the escape case "\\n" is read as "\\" first, giving a backslash and
        // n rather than a line break.
        const QByteArray definition =
            QByteArray("[General]\r\nName=Test\r\n[Block]\r\n") + macroCase.Key + "=" + macroCase.Template + "\r\n";
        // The Door's net width is 600 - 0.6 = 599.4, as only its left edge has a found veneer, and
        // its net height is 400 - 2 - 2 = 396. Its net area 0.5994 x 0.396 prints as 0.237. The
        // Panel's deleted kind takes nothing off.
        EXPECT_EQ(exported(definition).toStdString(), macroCase.Expected);
    }
}

TEST_F(SetExporterFixture, ValuesBroughtInByMacrosAreNotExpandedAgain)
{
    // GetElement(0) is the stored first element, the Door, exported last; its new name holds macro
    // text that must come out literally.
    set->GetElement(0)->SetName(QStringLiteral("%Unit% 50%SEPARATOR%"));
    const QString text = exported("[Block]\r\nforeach_element=%Ele_Name%|%Unit%\r\n");
    EXPECT_EQ(text.toStdString(), "Panel|mm\r\nShelf|mm\r\n%Unit% 50%SEPARATOR%|mm\r\n");
}

// With "QuoteNames=1" every name is one CSV field a spreadsheet reads as text: quoted, quotes inside
// doubled, and a leading "=", "+", "-", "@", tab or carriage return (a formula to a spreadsheet) behind
// an apostrophe. Numbers and the definition's own text stay as they are; without the key names are
// written as they stand.
TEST_F(SetExporterFixture, QuotedNamesAreCsvFieldsThatASpreadsheetTakesForText)
{
    const struct
    {
        const char *Name;
        const char *Field;
    } cases[] = {
        {"Panel", "\"Panel\""},
        {"Shelf \"A\"; left", "\"Shelf \"\"A\"\"; left\""},
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+1", "\"'+1\""},
        {"-5 mm", "\"'-5 mm\""},
        {"@SUM(A1)", "\"'@SUM(A1)\""},
        {"\tTab", "\"'\tTab\""},
        {"Two\r\nlines", "\"Two\r\nlines\""},
        {"", "\"\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // GetElement(2) is the Panel, the first line. The other two names stay as they are but are
        // still quoted.
        set->GetElement(2)->SetName(QString::fromUtf8(c.Name));
        EXPECT_EQ(exported("[General]\r\nQuoteNames=1\r\n[Block]\r\nforeach_element=%Ele_Name%;%Ele_Width%\r\n")
                      .toStdString(),
                  std::string(c.Field) + ";500\r\n\"Shelf\";800\r\n\"Door\";600\r\n");
    }
    // The set, sheet and veneer names, including the no-veneer and missing-kind placeholders, are
    // quoted too, while %Unit% counts as the definition's text and stays bare.
    set->GetElement(2)->SetName(QStringLiteral("=1+1"));
    set->SetName(QStringLiteral("-Order"));
    sheet->GetMaterial()->SetName(QStringLiteral("@Birch"));
    EXPECT_EQ(exported("[General]\r\nQuoteNames=1\r\n[Block]\r\nheader=%Set_Name%;%Sheet_Name%;%Unit%\r\n"
                       "foreach_element=%Ele_TopVeneerName%;%Ele_LeftVeneerName%\r\nforeach_veneer=%Veneer_Name%\r\n")
                  .toStdString(),
              "\"'-Order\";\"'@Birch\";mm\r\n"
              "\"<no veneer>\";\"veneer no exist 1\"\r\n\"Oak 0.6\";\"<no veneer>\"\r\n"
              "\"ABS 2 white\";\"Oak 0.6\"\r\n"
              "\"veneer no exist 1\"\r\n\"ABS 2 white\"\r\n\"Oak 0.6\"\r\n");
    // Without QuoteNames the same formula-like name is written unchanged.
    EXPECT_EQ(exported("[Block]\r\nforeach_element=%Ele_Name%\r\n").toStdString(), "=1+1\r\nShelf\r\nDoor\r\n");
}

TEST_F(SetExporterFixture, TimeAndDateComeFromTheClockInTheUsersFormat)
{
    // The C locale from SetUp decides the form of the fixed clock's date and time, with a 24-hour
    // clock and seconds.
    EXPECT_EQ(exported("[Block]\r\nheader=%NowDate% %NowTime%\r\n").toStdString(), "5 Mar 2024 14:07:09\r\n");
}

struct TUnitCase
{
    // Text placed inside [General]; Expected is the header line it must give.
    const char *General;
    const char *Expected;
};

// Lengths in the exporter's unit with its decimal separator; areas always in square metres.
TEST_F(SetExporterFixture, UnitAndDecimalSeparatorShapeEveryNumber)
{
    // 2500 mm is 250.0 cm or 2.500 m, and the net periphery 12578 mm is 1257.8 cm or 12.578 m. So
    // cm shows one decimal and m three, although SetUp sets the application precision to 0. An
    // unknown unit and an upper-case "CM" fall back to mm, and an empty DecimalSeparator counts as
    // absent.
    const TUnitCase cases[] = {
        {"Unit=mm\r\n", "2500|12578|1.450|mm\r\n"},
        {"", "2500|12578|1.450|mm\r\n"},
        {"Unit=cm\r\n", "250.0|1257.8|1.450|cm\r\n"},
        {"Unit=m\r\n", "2.500|12.578|1.450|m\r\n"},
        {"Unit=inch\r\n", "2500|12578|1.450|mm\r\n"},
        {"Unit=CM\r\n", "2500|12578|1.450|mm\r\n"},
        {"Unit=cm\r\nDecimalSeparator=,\r\n", "250,0|1257,8|1,450|cm\r\n"},
        // Without a separator the digits would run together: the formatter's stays.
        {"Unit=cm\r\nDecimalSeparator=\r\n", "250.0|1257.8|1.450|cm\r\n"},
    };
    for (const TUnitCase &unitCase : cases) {
        SCOPED_TRACE(unitCase.General);
        const QByteArray definition = QByteArray("[General]\r\n") + unitCase.General
                                      + "[Block]\r\nheader=%Sheet_Width%|%ElementsPeripheryNetto%|%ElementsArea%|%Unit%\r\n";
        EXPECT_EQ(exported(definition).toStdString(), unitCase.Expected);
    }
}

TEST_F(SetExporterFixture, WithoutTheSystemSeparatorSetTheFormattersSeparatorIsReplaced)
{
    // Under a German default locale the formatter writes "," and no DecimalSeparator key leaves
    // it. The net periphery has no decimals in mm, so only the area shows the separator. With
    // DecimalSeparator=. and cm, both numbers use ".".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(exported("[Block]\r\nheader=%ElementsArea%|%ElementsPeripheryNetto%\r\n").toStdString(),
              "1,450|12578\r\n");
    EXPECT_EQ(exported("[General]\r\nDecimalSeparator=.\r\nUnit=cm\r\n[Block]\r\nheader=%ElementsArea%|"
                       "%ElementsPeripheryNetto%\r\n")
                  .toStdString(),
              "1.450|1257.8\r\n");
}

TEST_F(SetExporterFixture, BlocksRunInFileOrderEachWithHeaderElementsVeneersAndFooter)
{
    // [Zeta] stands first in the file and runs first, and [General] between the blocks is not one.
    // Inside a block the header comes before the veneers and the footer after them, whatever order
    // the keys stand in. An empty header writes no line, an unknown key writes nothing, and
    // [zeta], differing only in case, adds no line.
    const QByteArray definition = "[Zeta]\r\n"
                                  "footer=Z footer\r\n"
                                  "foreach_veneer=Z %Veneer_Name%\r\n"
                                  "header=Z header\r\n"
                                  "[General]\r\n"
                                  "Name=Order of blocks\r\n"
                                  "[Alpha]\r\n"
                                  "foreach_element=A %Ele_Name%\r\n"
                                  "header=\r\n"
                                  "unknown=ignored\r\n"
                                  "[zeta]\r\n"
                                  "header=never: the block ran already\r\n";
    EXPECT_EQ(exported(definition).toStdString(),
              "Z header\r\nZ veneer no exist 1\r\nZ ABS 2 white\r\nZ Oak 0.6\r\nZ footer\r\n"
              "A Panel\r\nA Shelf\r\nA Door\r\n");
}

TEST_F(SetExporterFixture, AnEmptyLineTemplateGivesOneEmptyLinePerElement)
{
    // %EMPTY_LINE% anywhere empties the whole line, other macros included, so three elements give
    // three empty lines between H and F.
    const QString text = exported("[Block]\r\nheader=H\r\nforeach_element=%Ele_Name%%EMPTY_LINE%%Ele_Count%\r\n"
                                  "footer=F\r\n");
    EXPECT_EQ(text.toStdString(), "H\r\n\r\n\r\n\r\nF\r\n");
}

TEST_F(SetExporterFixture, ALineBreakInATemplateIsTwoLinesOfTheFileFromOneEntry)
{
    const IPtr<TSetExporter> exp = exporter(definition("[Block]\r\nheader=%Set_Name%\\n%Sheet_Name%\r\n"));
    // ExportLines gives one entry per template line, even when "\\n" puts a CR LF inside that
    // entry; the file ends every entry with CR LF.
    const QStringList lines = exp->ExportLines(set, sheet);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.front().toStdString(), "Order 7\r\nBirch 18");
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    ASSERT_TRUE(exp->ExportSet(out, set, sheet));
    EXPECT_EQ(ReadFile(out), QByteArray("Order 7\r\nBirch 18\r\n"));
}

// Definition problems are written into the file, where the data would have been.
TEST_F(SetExporterFixture, ProblemsOfTheDefinitionBecomeTheLineOfTheFile)
{
    // The definitions live side by side, so each one has its own file name.
    const QString onlyGeneral = definition("[General]\r\nName=Nothing to do\r\nUnit=cm\r\n", QStringLiteral("a.ini"));
    const QString lowerGeneral = definition("[general]\r\nName=Nothing\r\n", QStringLiteral("b.ini"));
    const QString missing = dir.filePath(QStringLiteral("gone.ini"));
    const QString noData = definition("[Block]\r\nforeach_veneer=%Veneer_Name%\r\n", QStringLiteral("c.ini"));
    // A definition with only [General], in either case, has no block to run; a missing file, an
    // empty set and a null set each give their own message. ExportSet still returns true, writes
    // the message as the file's only line and reports it through the last argument, even with no
    // error string passed.
    const struct
    {
        QString Definition;
        IListOfElementsPtr Set;
        QString Expected;
    } cases[] = {
        {onlyGeneral, set,
         "Procedure TSetExporter.ExportSet Error: sxections with exporeter fromat lines not found in file: " + onlyGeneral},
        {lowerGeneral, set,
         "Procedure TSetExporter.ExportSet Error: sxections with exporeter fromat lines not found in file: " + lowerGeneral},
        {missing, set, "Procedure TSetExporter.ExportSet Error: source exporter ini file " + missing + " not exist!"},
        {noData, New<TListOfElements>(),
         QStringLiteral("Procedure TSetExporter.ExportSet Error: List to export is empty on finish export procedure!")},
        {noData, nullptr,
         QStringLiteral("Procedure TSetExporter.ExportSet Error: List to export is empty on finish export procedure!")},
    };
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    for (const auto &problem : cases) {
        SCOPED_TRACE(problem.Expected.toStdString());
        // Removed each time so the check sees only what this case wrote.
        QFile::remove(out);
        QString reported;
        ASSERT_TRUE(exporter(problem.Definition)->ExportSet(out, problem.Set, sheet, nullptr, &reported));
        EXPECT_EQ(FromAnsi(ReadFile(out)).toStdString(), problem.Expected.toStdString() + "\r\n");
        EXPECT_EQ(reported.toStdString(), problem.Expected.toStdString());
    }
}

TEST_F(SetExporterFixture, WithoutASheetItsMacrosStayAndTheRestIsFilled)
{
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    // A null sheet leaves %Sheet_Name% as it stands while the set's macros are still filled.
    ASSERT_TRUE(exporter(definition("[B]\r\nheader=%Sheet_Name%|%Set_Name%|%ElementsQty%\r\n"))
                    ->ExportSet(out, set, nullptr));
    EXPECT_EQ(ReadFile(out), QByteArray("%Sheet_Name%|Order 7|6\r\n"));
}

TEST_F(SetExporterFixture, TheFileIsInTheAnsiCodePageWithCrLfAndReplacesAnOlderOne)
{
    set->GetElement(0)->SetName(QString::fromUtf8("Łódź €5 漢"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    // The older content is longer than the new export, so any tail left behind would show in the
    // comparison.
    WriteFile(out, "an older, longer export that must be gone entirely\n");
    ASSERT_TRUE(exporter(definition("[B]\r\nforeach_element=%Ele_Name%\r\n"))->ExportSet(out, set, sheet));
    // windows-1250: Ł A3, ó F3, ź 9F, € 80; the ideogram has no place in it.
    EXPECT_EQ(ReadFile(out), QByteArray("Panel\r\nShelf\r\n\xA3\xF3\x64\x9F \x80\x35 ?\r\n"));
}

TEST_F(SetExporterFixture, AFailedWriteReportsItAndLeavesNoFile)
{
    // The parent folder does not exist, so the file cannot be created.
    const QString out = dir.filePath(QStringLiteral("no such folder/out.txt"));
    QString error;
    EXPECT_FALSE(exporter(definition("[B]\r\nheader=x\r\n"))->ExportSet(out, set, sheet, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(out));

    // An existing file stays as it was when the new one cannot be finished.
    const QString kept = dir.filePath(QStringLiteral("kept.txt"));
    WriteFile(kept, "previous export\r\n");
    // The name alone is 20000 characters, far over the 4096-byte limit TFileSizeLimit holds inside
    // the braces, so the write cannot complete.
    set->GetElement(0)->SetName(QString(20000, u'x'));
    {
        const test::TFileSizeLimit limit(4096);
        EXPECT_FALSE(exporter(definition("[B]\r\nforeach_element=%Ele_Name%\r\n"))->ExportSet(kept, set, sheet));
    }
    // The previous content survives, showing the target was not cut short before the new export
    // was complete.
    EXPECT_EQ(ReadFile(kept), QByteArray("previous export\r\n"));
}

TEST_F(SetExporterFixture, GeneralSectionDefaults)
{
    // An empty file and a [General] section without keys give the same defaults, and so does the
    // missing file below.
    for (const QByteArray &content : {QByteArray(), QByteArray("[General]\r\n[Block]\r\nheader=x\r\n")}) {
        SCOPED_TRACE(content.toStdString());
        const IPtr<TSetExporter> exp = exporter(definition(content));
        EXPECT_EQ(exp->GetName().toStdString(), "Export");
        EXPECT_EQ(exp->GetButtonHint().toStdString(), "Export to file|Export current set to predefined formated file");
        EXPECT_EQ(exp->GetExportSetFilter().toStdString(), "Text CSV file (*.txt)|*.txt|All files (*.*)|*.*");
        EXPECT_EQ(exp->GetDefaultFileName().toStdString(), "set name");
        EXPECT_EQ(exp->GetFileExtension().toStdString(), ".txt");
        EXPECT_EQ(exp->GetDefaultExportDir().toStdString(), "");
        EXPECT_TRUE(exp->GetDoShowExportFileDialog());
        EXPECT_EQ(exp->GetFieldSeparator().toStdString(), ";");
        EXPECT_EQ(exp->GetDecimalSeparator().toStdString(), ".");
        EXPECT_EQ(exp->GetUnit().toStdString(), "mm");
    }
    const IPtr<TSetExporter> missing = exporter(dir.filePath(QStringLiteral("missing.ini")));
    EXPECT_EQ(missing->GetName().toStdString(), "Export");
}

TEST_F(SetExporterFixture, GeneralSectionValues)
{
    // The lower-case section and key name are still read. DefaultFileName keeps its macro
    // unfilled, the folder gains a trailing "/", and the quotes around the tab field separator are
    // dropped.
    const IPtr<TSetExporter> exp = exporter(definition("[general]\r\n"
                                                       "name=Parts for the saw\r\n"
                                                       "ButtonHint=Saw|Parts for the saw program\r\n"
                                                       "DefaultFileName=%Set_Name%\r\n"
                                                       "FileExtension=.csv\r\n"
                                                       "ExportFilterForDialogForm=CSV (*.csv)|*.csv\r\n"
                                                       "DefaultExportDir=/srv/exports\r\n"
                                                       "DoShowExportFileDialog=0\r\n"
                                                       "DecimalSeparator=,\r\n"
                                                       "FieldSeparator=\"\t\"\r\n"
                                                       "Unit=m\r\n"));
    EXPECT_EQ(exp->GetName().toStdString(), "Parts for the saw");
    EXPECT_EQ(exp->GetButtonHint().toStdString(), "Saw|Parts for the saw program");
    EXPECT_EQ(exp->GetDefaultFileName().toStdString(), "%Set_Name%");
    EXPECT_EQ(exp->GetFileExtension().toStdString(), ".csv");
    EXPECT_EQ(exp->GetExportSetFilter().toStdString(), "CSV (*.csv)|*.csv");
    EXPECT_EQ(exp->GetDefaultExportDir().toStdString(), "/srv/exports/");
    EXPECT_FALSE(exp->GetDoShowExportFileDialog());
    EXPECT_EQ(exp->GetDecimalSeparator().toStdString(), ",");
    EXPECT_EQ(exp->GetFieldSeparator().toStdString(), "\t");
    EXPECT_EQ(exp->GetUnit().toStdString(), "m");

    // A folder that already ends in a separator keeps it; any number but 0 asks for the dialog.
    const struct
    {
        QByteArray General;
        const char *Folder;
        bool Dialog;
    } cases[] = {
        {"DefaultExportDir=C:\\Exports\\\r\nDoShowExportFileDialog=1\r\n", "C:\\Exports\\", true},
        {"DefaultExportDir=/srv/\r\nDoShowExportFileDialog=yes\r\n", "/srv/", true},
        {"DefaultExportDir=\r\nDoShowExportFileDialog=-1\r\n", "", true},
    };
    // "yes" asks for the dialog as well, and an empty folder gets no separator added.
    for (const auto &general : cases) {
        SCOPED_TRACE(general.General.toStdString());
        const IPtr<TSetExporter> other = exporter(definition("[General]\r\n" + general.General));
        EXPECT_EQ(other->GetDefaultExportDir().toStdString(), general.Folder);
        EXPECT_EQ(other->GetDoShowExportFileDialog(), general.Dialog);
    }
}

TEST_F(SetExporterFixture, ANewSourceFileIsReadAgain)
{
    // The first file's Unit=cm must not carry over: the second file has no Unit, so the default mm
    // comes back.
    const IPtr<TSetExporter> exp = exporter(definition("[General]\r\nName=First\r\nUnit=cm\r\n"));
    exp->SetSourceIniFile(definition("[General]\r\nName=Second\r\n", QStringLiteral("second.ini")));
    EXPECT_EQ(exp->GetName().toStdString(), "Second");
    EXPECT_EQ(exp->GetUnit().toStdString(), "mm");
    EXPECT_EQ(exp->GetSourceIniFile(), dir.filePath(QStringLiteral("second.ini")));
}

// A name and a date may hold characters no file name can ("/" of a US date would even make a folder).
TEST_F(SetExporterFixture, DefaultOutputFileNameFillsTheNamesAndTimeAndKeepsToOneFileName)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const IPtr<TSetExporter> exp =
        exporter(definition("[General]\r\nDefaultFileName=%Sheet_Name% - %Set_Name% %NowTime% %NowDate% %Unit%\r\n"
                            "FileExtension=.csv\r\n"));
    EXPECT_EQ(exp->DefaultOutputFileName(QStringLiteral("Birch 18"), QStringLiteral("Kitchen/Bath: \"v2\"")).toStdString(),
              "Birch 18 - Kitchen-Bath- -v2- 2-07 PM 3-5-24 %Unit%");
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(exp->DefaultOutputFileName(QStringLiteral("A<B>C|D*E?"), QStringLiteral("x\\y")).toStdString(),
              "A-B-C-D-E- - x-y 14-07-09 5 Mar 2024 %Unit%");

    // An empty DefaultFileName and a definition without one both give "set name".
    const IPtr<TSetExporter> empty = exporter(definition("[General]\r\nDefaultFileName=\r\n", QStringLiteral("e.ini")));
    EXPECT_EQ(empty->DefaultOutputFileName(QStringLiteral("Birch"), QStringLiteral("Order")).toStdString(), "set name");
    const IPtr<TSetExporter> byDefault = exporter(definition("", QStringLiteral("d.ini")));
    EXPECT_EQ(byDefault->DefaultOutputFileName(QStringLiteral("Birch"), QStringLiteral("Order")).toStdString(),
              "set name");
}

TEST(SetExportersListTest, OneExporterPerDefinitionFileInFileNameOrder)
{
    // Only names ending in .ini, in any case, are taken; notes.txt, d.ini.bak and the folder named
    // folder.ini are not. Names sort without regard to case, so A.ini comes before b.ini.
    QTemporaryDir dir;
    for (const char *name : {"b.ini", "A.ini", "c.INI", "notes.txt", "d.ini.bak"})
        WriteFile(dir.filePath(QString::fromLatin1(name)), "[General]\r\nName=" + QByteArray(name) + "\r\n");
    QDir(dir.path()).mkpath(QStringLiteral("folder.ini"));

    const TListOfSetsExporters list(dir.path());
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Get(i)->GetName();
    EXPECT_EQ(names.join(u',').toStdString(), "A.ini,b.ini,c.INI");
    EXPECT_EQ(list.Get(0)->GetSourceIniFile(), dir.filePath(QStringLiteral("A.ini")));
    // Get returns null for any index outside 0 to Count() - 1.
    EXPECT_EQ(list.Get(3), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);

    // A folder that does not exist gives an empty list.
    EXPECT_EQ(TListOfSetsExporters(dir.filePath(QStringLiteral("missing"))).Count(), 0);
}

TEST(SetExportersListTest, TheFolderSettingIsWhereTheExportersAre)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("one.ini")), "[General]\r\nName=One\r\n");
    const IDirectoriesPtr directories = GetGlobalSettings()->GetDirectories();
    const QString saved = directories->GetSetExportersFolder();
    // The folder is set with a trailing "/" and put back right after construction. The list still
    // holds the exporter afterwards, so the folder is read when the list is built.
    directories->SetSetExportersFolder(dir.path() + u'/');
    const TListOfSetsExporters list;
    directories->SetSetExportersFolder(saved);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get(0)->GetName().toStdString(), "One");
}

} // namespace
