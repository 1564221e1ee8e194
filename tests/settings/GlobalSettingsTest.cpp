/*
 * Checks the settings root that reads an INI file into grouped settings objects and writes them
 * back. Each fixture test writes a file into a temporary program folder, builds a TGlobalSettings
 * from a config naming that file, the folder and a screen DPI, queries the groups, and often saves
 * and rereads the text with TIniFile. The tests pin defaults, section order, lenient reading of
 * names against strict reading of numbers, reals that follow the locale, notices for replaced
 * values, change notification inside nested update brackets, and the process-wide root that is
 * made on first use and saved on release. Only saving writes the file; building a root only reads
 * it.
 */
#include "settings/uGlobalSettings.h"
#include "settings/uIniFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <thread>

using namespace kestrix;

namespace {

// Thirty-nine dashes: the tests expect this as the last key of every written section, with an
// empty value.
const QString kSeparator(39, QLatin1Char('-'));

// Every test that uses this fixture gets its own temporary directory, so no file or folder carries
// over between tests.
struct GlobalSettingsFixture : ::testing::Test
{
    QTemporaryDir dir;
    // Ends in a slash, so folder expectations below are built by plain appending, as in program()
    // + "Baza/".
    QString program() const { return dir.path() + QLatin1String("/bin/"); }
    QString iniPath() const { return program() + QLatin1String("kestrix.ini"); }

    // 96 is the resolution at which window defaults come out unscaled;
    // WindowDefaultsScaleWithScreenResolution passes 144 to get a factor of 1.5.
    TGlobalSettingsConfig config(int aDpi = 96) const
    {
        TGlobalSettingsConfig c;
        c.IniFile = iniPath();
        c.ProgramFolder = program();
        c.Dpi = aDpi;
        return c;
    }
    // Writes the text first, because the constructor reads the file at once; an empty text gives
    // an existing but empty file.
    IGlobalSettingsPtr load(const QByteArray &aIni)
    {
        test::WriteFile(iniPath(), aIni);
        return New<TGlobalSettings>(config());
    }
    // Saves through the root, then parses what actually landed on disk, so assertions see the
    // written text and not the in-memory state.
    TIniFile saved(const IGlobalSettingsPtr &aRoot)
    {
        QString error;
        EXPECT_TRUE(aRoot->Save(&error)) << error.toStdString();
        return TIniFile::FromText(test::ReadFile(iniPath()));
    }
};

// Counts SettingsChanged calls so the group tests can tell how many notifications one change or
// one bracket produced.
class TCountingObserver : public TSafeInterfacedObject, public ISettingsObserver
{
public:
    void SettingsChanged() override { ++fCount; }
    int fCount = 0;
};

} // namespace

// Without a file every setting takes its default, and one save writes every section in a fixed
// order, each closed by the separator key.
TEST_F(GlobalSettingsFixture, MissingFileGivesDefaultsAndIsWrittenWithEveryKey)
{
    // This test writes no file, so the program folder is made here for Save to write into.
    QDir().mkpath(program());
    IGlobalSettingsPtr root = New<TGlobalSettings>(config());
    EXPECT_FALSE(QFile::exists(iniPath())) << "reading never creates the file";
    const TIniFile ini = saved(root);

    // The leading space in the window section names is part of the section name and must survive
    // the save.
    const QStringList expectedOrder = {
        QStringLiteral(" WindowSettings"), QStringLiteral(" Archi_WindowSettings"),
        QStringLiteral(" ChangeVeneer_WindowSettings"), QStringLiteral(" ListVeneer_WindowSettings"),
        QStringLiteral(" SolutionReport_WindowSettings"), QStringLiteral(" SetsReport_WindowSettings"),
        QStringLiteral("ApplicationSettings"), QStringLiteral("EngineSettings"), QStringLiteral("DescriptSettings"),
        QStringLiteral("DescriptionSettingsFont"), QStringLiteral("DrawingSchemeSettings"),
        QStringLiteral("DrawingSchemeNamesFont"), QStringLiteral("DrawingSchemeDimFont"),
        QStringLiteral("DrawingSchemeItemIndexFont"), QStringLiteral("ListViewDrawingSettings"),
        QStringLiteral("PrintSettings"), QStringLiteral("EtickietsSettings"),
        QStringLiteral("SchemePrinterDriver"), QStringLiteral("TablePrinterDriver"),
        QStringLiteral("EtickietsPrinterDriver"), QStringLiteral("DefaultStorageSheet"), QStringLiteral("DefaultCutElementValues"),
        QStringLiteral("DefaultCutWasteValues"), QStringLiteral("Directories"),
        QStringLiteral("ListOfSheetWindow_ColumnsWidth"), QStringLiteral("SheetOrdersWindow_ColumnsWidth"),
        QStringLiteral("LibOrdersWindow_ColumnsWidth"), QStringLiteral("SheetsElementsWindow_ColumnsWidth"),
        QStringLiteral("LibraryElementsWindow_ColumnsWidth"), QStringLiteral("WastesWindow_ColumnsWidth"),
        QStringLiteral("SolutionElementsFrameColumnSize"), QStringLiteral("SolutionWastesFrameColumnSize"),
        QStringLiteral("SolutionSchemesFrameColumnSize"), QStringLiteral("ValuesPanelCollapsedStatus")};
    EXPECT_EQ(ini.Sections(), expectedOrder);
    for (const QString &section : expectedOrder) {
        SCOPED_TRACE(section.toStdString());
        // The separator must be the last key of each section and read back as an empty string
        // rather than the fallback "?".
        EXPECT_EQ(ini.Keys(section).last(), kSeparator);
        EXPECT_EQ(ini.ReadString(section, kSeparator, QStringLiteral("?")), QString());
    }

    // A sample of written values. Directory values are stored relative to the %PROGRAM% macro, and
    // SchPrintSchemeNrText is stored in quotes so its trailing space survives.
    struct
    {
        const char *section, *key, *value;
    } const samples[] = {
        {" WindowSettings", "Letf", "20"},
        {" WindowSettings", "Heigth", "740"},
        {" WindowSettings", "WindowState", "wsNormal"},
        {" Archi_WindowSettings", "Archi_Width", "540"},
        {"ApplicationSettings", "DimensionUnit", "duMm"},
        {"ApplicationSettings", "ColorForTitlePanelHexInString", "F0CFB6"},
        {"ApplicationSettings", "SheetSortKind", "ciskName"},
        {"ApplicationSettings", "ItemsSortKind", "ciskTime"},
        {"ApplicationSettings", "SolutionSchemesFrameSortKind", "ciskSchemeIndex"},
        {"ApplicationSettings", "LastApplicationFontHeight", "-11"},
        {"EngineSettings", "UseRandomInMultiSheets", "1"},
        {"EngineSettings", "ExactLastBaseOnStrip", "1"},
        {"EngineSettings", "DefaultActionForOverMachinePrecison", "opaDoNothing"},
        {"DescriptSettings", "Descript_DescriptFormatCase", "Minimum"},
        {"DescriptionSettingsFont", "TextAlign", "taCenterCenter"},
        {"PrintSettings", "SchemePrintOrientation", "poLandscape"},
        {"PrintSettings", "TableFontName", "Arial"},
        {"EtickietsSettings", "PapierLength", "297"},
        {"EtickietsSettings", "SchPrintSchemeNrText", "\"Scheme nr \""},
        {"DefaultStorageSheet", "Width", "2500"},
        {"DefaultStorageSheet", "SheetPreCutLeft", "-1000"},
        {"DefaultStorageSheet", "SufWasteArea", "0.09"},
        {"DefaultCutElementValues", "Name", "<element name>"},
        {"DefaultCutWasteValues", "Name", "<off-cut name>"},
        {"Directories", "ElementSets", "%PROGRAM%\\Baza/"},
        {"Directories", "Sheets", "%PROGRAM%\\"},
        {"ListOfSheetWindow_ColumnsWidth", "CountWidth_Sheets", "-1"},
        {"ValuesPanelCollapsedStatus", "SchemeValuesPanelCollapsed", "0"},
    };
    for (const auto &s : samples) {
        SCOPED_TRACE(std::string(s.section) + "/" + s.key);
        EXPECT_EQ(ini.Value(QString::fromUtf8(s.section), QString::fromUtf8(s.key)), QString::fromUtf8(s.value));
    }
    // Flags that other tools set are read but never written; reels are not offered at all.
    for (const char *key : {"Veneer", "CutTools", "Descript"})
        EXPECT_FALSE(ini.HasKey(QStringLiteral("ApplicationSettings"), QString::fromUtf8(key)));
    EXPECT_FALSE(ini.HasKey(QStringLiteral("DefaultStorageSheet"), QStringLiteral("NotUseLengthOfSheet")));
    // Passes when the key is missing or present with an empty value.
    EXPECT_FALSE(ini.HasKey(QStringLiteral("PrintSettings"), QStringLiteral("SchemePrintersName")) &&
                 !ini.Value(QStringLiteral("PrintSettings"), QStringLiteral("SchemePrintersName"))->isEmpty());

    // What was written reads back to the same values.
    IGlobalSettingsPtr again = New<TGlobalSettings>(config());
    // Reading back what was saved must give equal records, so the defaults survive a full
    // write-and-read cycle.
    EXPECT_EQ(again->GetDefaultStorageSheetValues(), root->GetDefaultStorageSheetValues());
    // "%PROGRAM%\\Baza/" expands to the program folder followed by "Baza/"; the backslash after
    // the macro leaves no trace because program() already ends in a slash.
    EXPECT_EQ(again->GetDirectories()->GetElementSetsFolder(), program() + QLatin1String("Baza/"));
    // The quotes written in the file are stripped on reading, leaving "Scheme nr " with its
    // trailing space.
    EXPECT_EQ(again->GetSolutionPrintSettings()->GetEticketsSettings().SchPrintSchemeNrText, QStringLiteral("Scheme nr "));
}

TEST_F(GlobalSettingsFixture, DefaultsReadIntoTheRecords)
{
    // An empty file yields the same defaults as a missing one.
    IGlobalSettingsPtr root = load("");
    const TDefaultStorageSheetValues sheet = root->GetDefaultStorageSheetValues();
    EXPECT_EQ(sheet.Name, QStringLiteral("Sheet name"));
    // The file's Width of 2500 shows up here as 2500000, so sheet sizes in the record are the file
    // value times 1000.
    EXPECT_EQ(sheet.Width, 2500000);
    EXPECT_EQ(sheet.Height, 1870000);
    EXPECT_EQ(sheet.SheetPreCut, (TPreCutValues{-1000, -1000, -1000, -1000}));
    EXPECT_DOUBLE_EQ(sheet.AutoWaste.SufWasteArea, 0.09);
    EXPECT_FALSE(sheet.ItsReel);
    const TWindowSettings main = root->GetApplicationSettings()->GetWindowSettings();
    // The first four fields match Letf 20, Top 20, Width 1100 and Heigth 740, which the
    // missing-file test also sees written.
    EXPECT_EQ(main, (TWindowSettings{20, 20, 1100, 740, wsNormal, 1, -1}));
    EXPECT_EQ(root->GetEngineSettings()->GetWhatToDoInOverPrecisionCase(), opaDoNothing);
    // Default folders sit inside the program folder and end in a slash.
    EXPECT_EQ(root->GetDirectories()->GetLogBadFileFolder(), program() + QLatin1String("@_LogErrorFile/"));
    EXPECT_DOUBLE_EQ(root->GetSolutionPrintSettings()->GetEticketsSettings().PapierWidth, 210.0);
}

TEST_F(GlobalSettingsFixture, WindowDefaultsScaleWithScreenResolution)
{
    QDir().mkpath(program());
    // 144 / 96 = 1.5, so the 540 default Archi width becomes 810.
    IGlobalSettingsPtr root = New<TGlobalSettings>(config(144));
    const auto app = root->GetApplicationSettings();
    EXPECT_EQ(app->GetArchiWindowSettings().Width, 810);
    EXPECT_EQ(app->GetSetsReportWindowSettings().Height, 920); // 613 * 1.5 = 919.5
    EXPECT_EQ(app->GetWindowSettings().Width, 1100) << "the main window is not scaled";
}

// Names that are not recognised fall back to a value instead of failing the read, unlike numbers,
// which throw in ValueThatDoesNotConvertStopsAndNamesItsPlace.
TEST_F(GlobalSettingsFixture, ValuesThatAreReadLeniently)
{
    // Each line holds a spelling the reader does not take as written: an unknown window state,
    // "true" for a flag, an unknown sort kind, and other names for a format, an alignment and an
    // action.
    IGlobalSettingsPtr root = load("[ WindowSettings]\r\nWindowState=Maximised\r\n"
                                   "[ApplicationSettings]\r\nShowUnitOnList=true\r\nWinBeep=1\r\n"
                                   "SheetSortKind=ciskWhatever\r\nDimensionUnit=duCm\r\n"
                                   "[DescriptSettings]\r\nDescript_DescriptFormatCase=Medium\r\n"
                                   "[DescriptionSettingsFont]\r\nTextAlign=middle\r\n"
                                   "[EngineSettings]\r\nDefaultActionForOverMachinePrecison=opaRoundHigher\r\n");
    const auto app = root->GetApplicationSettings();
    EXPECT_EQ(app->GetWindowSettings().WindowState, wsNormal);
    EXPECT_FALSE(app->GetShowUnitOnList()) << "only \"1\" is true";
    EXPECT_TRUE(app->GetWinBeep());
    // ciskTime is also the written default for ItemsSortKind, not for SheetSortKind, whose default
    // is ciskName.
    EXPECT_EQ(app->GetSheetSortKind(), ciskTime);
    EXPECT_EQ(app->GetDimensionUnit(), duCm);
    EXPECT_EQ(app->GetDescriptSettings().DescriptFormat, dfcMaximum);
    EXPECT_EQ(app->GetDescriptSettings().FontSettings.TextAlign, taLeftCenter);
    EXPECT_EQ(root->GetEngineSettings()->GetWhatToDoInOverPrecisionCase(), opaRoundUp);

    // A separate root whose file spells the state as wsMax, which is read as wsMaximized.
    IGlobalSettingsPtr max = load("[ WindowSettings]\r\nWindowState=wsMax\r\n");
    EXPECT_EQ(max->GetApplicationSettings()->GetWindowSettings().WindowState, wsMaximized);
}

TEST_F(GlobalSettingsFixture, FolderMacroInAnyCaseAndFoldersOutsideTheProgram)
{
    // The macro is written in two different cases, and the path separators are mixed; Archiwum
    // points outside the program folder.
    IGlobalSettingsPtr root = load("[Directories]\r\nSheets=%program%\\Plyty\r\nElementSets=%Program%/Sets/Std\r\n"
                                   "Archiwum=/srv/archive\r\n");
    const auto dirs = root->GetDirectories();
    // The backslash after the macro is dropped and a trailing slash is added, so
    // "%program%\\Plyty" becomes program() + "Plyty/".
    EXPECT_EQ(dirs->GetSheetsFolder(), program() + QLatin1String("Plyty/"));
    EXPECT_EQ(dirs->GetElementSetsFolder(), program() + QLatin1String("Sets/Std/"));
    // A folder outside the program folder is kept as written, apart from the trailing slash added
    // to it.
    EXPECT_EQ(dirs->GetArchiwumFolder(), QStringLiteral("/srv/archive/"));
    const TIniFile ini = saved(root);
    // On saving, a folder inside the program folder is written back with the macro in upper case,
    // whatever case the file used.
    EXPECT_EQ(ini.Value(QStringLiteral("Directories"), QStringLiteral("Sheets")), QStringLiteral("%PROGRAM%\\Plyty/"));
    EXPECT_EQ(ini.Value(QStringLiteral("Directories"), QStringLiteral("Archiwum")), QStringLiteral("/srv/archive/"));
}

// The setting now lives in EngineSettings. The old ApplicationSettings key is read only when
// EngineSettings has none, and the value is always saved under EngineSettings, so a reread finds
// it there.
TEST_F(GlobalSettingsFixture, UseRandomMovesFromApplicationToEngineSection)
{
    struct
    {
        QByteArray ini;
        bool expected;
    } const cases[] = {
        {"[ApplicationSettings]\r\nUseRandomInMultiSheets=0\r\n", false},
        {"[ApplicationSettings]\r\nUseRandomInMultiSheets=0\r\n[EngineSettings]\r\nUseRandomInMultiSheets=1\r\n", true},
        {"", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ini.toStdString());
        IGlobalSettingsPtr root = load(c.ini);
        EXPECT_EQ(root->GetEngineSettings()->GetUseRandInMulSheets(), c.expected);
        const TIniFile ini = saved(root);
        EXPECT_EQ(ini.Value(QStringLiteral("EngineSettings"), QStringLiteral("UseRandomInMultiSheets")),
                  c.expected ? QStringLiteral("1") : QStringLiteral("0"));
        IGlobalSettingsPtr reread = New<TGlobalSettings>(config());
        EXPECT_EQ(reread->GetEngineSettings()->GetUseRandInMulSheets(), c.expected);
    }
}

// A number that does not parse aborts the whole read with an ESettingsError naming the section,
// key and raw text, and the file is left untouched.
TEST_F(GlobalSettingsFixture, ValueThatDoesNotConvertStopsAndNamesItsPlace)
{
    struct
    {
        QByteArray ini;
        const char *section, *key, *value;
    } const cases[] = {
        {"[ApplicationSettings]\r\nSpinIncrement=ten\r\n", "ApplicationSettings", "SpinIncrement", "ten"},
        {"[ Archi_WindowSettings]\r\nArchi_Top=3.5\r\n", " Archi_WindowSettings", "Archi_Top", "3.5"},
        {"[EtickietsSettings]\r\nRowHeight=30,5\r\n", "EtickietsSettings", "RowHeight", "30,5"},
        {"[DefaultStorageSheet]\r\nWidth=99999999\r\n", "DefaultStorageSheet", "Width", "99999999"},
        {"[DefaultStorageSheet]\r\nSufWasteArea=\r\n", "DefaultStorageSheet", "SufWasteArea", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ini.toStdString());
        test::WriteFile(iniPath(), c.ini);
        // The constructor must throw; reaching ADD_FAILURE means the bad value was accepted.
        try {
            New<TGlobalSettings>(config());
            ADD_FAILURE() << "no error";
        } catch (const ESettingsError &e) {
            EXPECT_EQ(e.Section(), QString::fromUtf8(c.section));
            EXPECT_EQ(e.Key(), QString::fromUtf8(c.key));
            EXPECT_EQ(e.Value(), QString::fromUtf8(c.value));
            EXPECT_TRUE(e.Message().contains(iniPath()));
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.key)));
        }
        // Compared byte for byte, so even line endings must be unchanged after a failed read.
        EXPECT_EQ(test::ReadFile(iniPath()), c.ini) << "the file is left as it was";
    }
}

// The reader and the writer use the default QLocale, so under a Polish locale reals are read and
// written with a comma.
TEST_F(GlobalSettingsFixture, RealsFollowTheSystemDecimalSeparator)
{
    const QLocale previous;
    // All checks below are EXPECT rather than ASSERT, so the restore at the end still runs when
    // one of them fails.
    QLocale::setDefault(QLocale(QLocale::Polish));
    IGlobalSettingsPtr root = load("[EtickietsSettings]\r\nRowHeight=27,5\r\n");
    EXPECT_DOUBLE_EQ(root->GetSolutionPrintSettings()->GetEticketsSettings().HeightRow, 27.5);
    EXPECT_DOUBLE_EQ(root->GetDefaultStorageSheetValues().AutoWaste.SufWasteArea, 0.09);
    const TIniFile ini = saved(root);
    EXPECT_EQ(ini.Value(QStringLiteral("EtickietsSettings"), QStringLiteral("RowHeight")), QStringLiteral("27,5"));
    // Even the default 0.09, which came from no file text, is written as "0,09" under this locale.
    EXPECT_EQ(ini.Value(QStringLiteral("DefaultStorageSheet"), QStringLiteral("SufWasteArea")), QStringLiteral("0,09"));
    QLocale::setDefault(previous);
}

// Saving rewrites only the keys the program knows and leaves the rest of the file in place.
TEST_F(GlobalSettingsFixture, SavingKeepsForeignSectionsAndUnknownKeys)
{
    IGlobalSettingsPtr root = load("[VeneerListColumns]\r\nWidth0=80\r\n[ApplicationSettings]\r\nMyOwnKey=x\r\n");
    root->GetApplicationSettings()->SetSpinIncrement(5);
    const TIniFile ini = saved(root);
    // A section the program does not know keeps its position, first in the file, ahead of the
    // known sections.
    EXPECT_EQ(ini.Sections().first(), QStringLiteral("VeneerListColumns"));
    EXPECT_EQ(ini.Value(QStringLiteral("VeneerListColumns"), QStringLiteral("Width0")), QStringLiteral("80"));
    EXPECT_EQ(ini.Value(QStringLiteral("ApplicationSettings"), QStringLiteral("MyOwnKey")), QStringLiteral("x"));
    EXPECT_EQ(ini.Value(QStringLiteral("ApplicationSettings"), QStringLiteral("SpinIncrement")), QStringLiteral("5"));
    // An unknown key added to a known section does not displace the separator from the end of that
    // section.
    EXPECT_EQ(ini.Keys(QStringLiteral("ApplicationSettings")).last(), kSeparator);
}

TEST_F(GlobalSettingsFixture, PrinterNamesAreReadOnlyWhenThereIsAPrinter)
{
    const QByteArray text = "[PrintSettings]\r\nTablePrintersName=Workshop laser\r\n";
    // The config here names no printers, so the stored table printer name is not taken and reads
    // empty.
    IGlobalSettingsPtr none = load(text);
    EXPECT_EQ(none->GetSolutionPrintSettings()->GetPrintSettings().TablePrintersName, QString());

    TGlobalSettingsConfig withPrinter = config();
    // With a non-zero count, stored names are read, and the name given here fills
    // SchemePrintersName, which the file leaves unset.
    withPrinter.Printers = {2, QStringLiteral("Office")};
    IGlobalSettingsPtr some = New<TGlobalSettings>(withPrinter);
    const TPrintSettings print = some->GetSolutionPrintSettings()->GetPrintSettings();
    EXPECT_EQ(print.TablePrintersName, QStringLiteral("Workshop laser"));
    EXPECT_EQ(print.SchemePrintersName, QStringLiteral("Office"));
    EXPECT_TRUE(print.PrintersCountNotNull);
}

// Each printer kind has its own driver record under its own section. Stored paper and colour
// values load as written, an unset record takes defaults, and changing one record leaves the
// others as they were on saving.
TEST_F(GlobalSettingsFixture, PrinterDriverRecordsKeepTheirPaperAndColourAcrossASave)
{
    IGlobalSettingsPtr root = load("[TablePrinterDriver]\r\nPrinterName=Workshop laser\r\nPaperSize=256\r\n"
                                   "PaperLength=1500\r\nPaperWidth=1000\r\nColor=0\r\n");
    const ISolutionPrintSettingsPtr print = root->GetSolutionPrintSettings();
    const TPrinterDriverSettings table = print->GetPrinterDriver(kmpTable);
    EXPECT_EQ(table.PrinterName, QStringLiteral("Workshop laser"));
    EXPECT_EQ(table.PaperSize, 256);
    EXPECT_EQ(table.PaperLength, 1500);
    EXPECT_EQ(table.PaperWidth, 1000);
    EXPECT_FALSE(table.Color);
    const TPrinterDriverSettings scheme = print->GetPrinterDriver(kmpScheme);
    EXPECT_EQ(scheme.PaperSize, 9) << "A4 when nothing is stored";
    EXPECT_EQ(scheme.Orientation, poLandscape) << "schemes print across the page unless told otherwise";

    TPrinterDriverSettings labels = print->GetPrinterDriver(kmpEtickiets);
    labels.Copies = 3;
    // A driver record is copied out, changed and set back; it is the set call that the save then
    // writes.
    print->SetPrinterDriver(kmpEtickiets, labels);
    const TIniFile ini = saved(root);
    EXPECT_EQ(ini.ReadString(QStringLiteral("EtickietsPrinterDriver"), QStringLiteral("Copies"), QString()),
              QStringLiteral("3"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("TablePrinterDriver"), QStringLiteral("PaperLength"), QString()),
              QStringLiteral("1500"));
}

TEST(FontSettings, NormalisedAfterReading)
{
    struct
    {
        int min, max, count;
        int expectMin, expectCount;
    } const cases[] = {
        {6, 12, 5, 6, 5},  // count at least 12-6-1 = 5, limit 5
        {0, 3, 1, 1, 1},   // minimum raised to 1, count at least 1
        {2, 4, 0, 2, 1},   // count at least 1
        {1, 30, 2, 1, 5},  // 28 limited to 5
        {9, 5, 0, 9, 0},   // maximum below minimum: untouched
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " x" << c.count);
        TCutDisplayFontSettings font{QStringLiteral("Arial"), c.min, c.max, c.count, taCenterCenter};
        // The minimum is raised before the count is derived: for 0..3 a minimum of 0 would ask for
        // 3 - 0 - 1 = 2, but the expected count is 1, which is 3 - 1 - 1 after raising it to 1.
        NormaliseFontSettings(font);
        EXPECT_EQ(font.MinimalFontSize, c.expectMin);
        EXPECT_EQ(font.FontSizeCount, c.expectCount);
    }
}

// Changes made between BeginUpdate and EndUpdate are gathered and reported once, when the
// outermost bracket closes.
TEST(SettingsGroup, NestedBracketsGiveOneNotification)
{
    IApplicationSettingsPtr app = New<TApplicationSettings>();
    IPtr<TCountingObserver> observer = New<TCountingObserver>();
    app->AddObserver(observer.get());
    // Added twice, yet each change below counts once, so a repeated registration brings no second
    // call.
    app->AddObserver(observer.get());

    app->BeginUpdate();
    app->BeginUpdate();
    app->SetDecimalPlacesPrecsionSheetsEle(1);
    app->SetDimensionUnit(duCm);
    app->EndUpdate();
    // The inner EndUpdate reports nothing while the outer bracket is still open.
    EXPECT_EQ(observer->fCount, 0);
    app->EndUpdate();
    EXPECT_EQ(observer->fCount, 1);

    app->BeginUpdate();
    app->EndUpdate();
    EXPECT_EQ(observer->fCount, 1) << "a bracket without change tells nobody";

    app->SetDecimalPlacesPrecsionSheetsEle(1);
    EXPECT_EQ(observer->fCount, 1) << "setting the same value is no change";
    app->SetSpinIncrement(50);
    // SetSpinIncrement stores its value without notifying, unlike SetBlendPlacesOnRightOfDelimiter
    // below.
    EXPECT_EQ(observer->fCount, 1) << "plain setters only store";
    app->SetBlendPlacesOnRightOfDelimiter(true);
    EXPECT_EQ(observer->fCount, 2);
    // One removal is enough to stop all calls, even though the observer was added twice.
    app->RemoveObserver(observer.get());
    app->SetBlendPlacesOnRightOfDelimiter(false);
    EXPECT_EQ(observer->fCount, 2);
}

// The previous unit is updated on every call: setting duCm twice leaves duCm as the previous unit,
// not the original duMm.
TEST(SettingsGroup, DimensionUnitKeepsThePreviousOne)
{
    IApplicationSettingsPtr app = New<TApplicationSettings>();
    app->SetDimensionUnit(duCm);
    EXPECT_EQ(app->GetPrevDimensionUnit(), duMm);
    app->SetDimensionUnit(duCm);
    EXPECT_EQ(app->GetPrevDimensionUnit(), duCm);
}

// The root the tests share is put aside for a root of this test's own folder, and a fresh one (that
// reads no file) is configured again afterwards.
TEST_F(GlobalSettingsFixture, ProcessWideRootIsMadeOnceAndWrittenOnRelease)
{
    // Drops the shared root without saving, so the one other tests use is neither written nor
    // reused here.
    ReleaseGlobalSettings(false);
    QDir().mkpath(program());
    test::WriteFile(iniPath(), "[ApplicationSettings]\r\nDimensionUnit=duCm\r\n");
    // Configuration comes before the first GetGlobalSettings, which is the call that builds the
    // root from this config.
    ConfigureGlobalSettings(config());

    const auto unitInFile = [&] {
        return TIniFile::FromText(test::ReadFile(iniPath()))
            .ReadString(QStringLiteral("ApplicationSettings"), QStringLiteral("DimensionUnit"), QString());
    };
    const IGlobalSettingsPtr first = GetGlobalSettings();
    // Repeated calls hand out the same object until it is released.
    EXPECT_EQ(first.get(), GetGlobalSettings().get());
    EXPECT_EQ(first->GetApplicationSettings()->GetDimensionUnit(), duCm) << "read from the configured file";
    first->GetApplicationSettings()->SetDimensionUnit(duM);
    EXPECT_EQ(unitInFile(), QLatin1String("duCm")) << "nothing is written before the release";

    QString error;
    // Releasing with true saves the root, so the change to duM reaches the file only now.
    EXPECT_TRUE(ReleaseGlobalSettings(true, &error)) << error.toStdString();
    EXPECT_EQ(unitInFile(), QLatin1String("duM"));
    // The next call builds a new root, which rereads the saved file and so sees duM.
    const IGlobalSettingsPtr second = GetGlobalSettings();
    EXPECT_NE(second.get(), first.get()) << "a root is made anew after a release";
    EXPECT_EQ(second->GetApplicationSettings()->GetDimensionUnit(), duM);

    ReleaseGlobalSettings(false);
    TGlobalSettingsConfig fresh = config();
    fresh.IniFile = dir.path() + QLatin1String("/none/kestrix-tests.ini");
    ConfigureGlobalSettings(fresh);
}

// The mode and thread count are stored as read and written back the same way, so a reread gives
// the same values.
TEST_F(GlobalSettingsFixture, TheSearchModeAndThreadsAreReadWrittenAndReadBack)
{
    struct
    {
        QByteArray ini;
        TSearchMode mode;
        int threads;
        const char *writtenMode;
        const char *writtenThreads;
    } const cases[] = {
        {"", smClassic, 0, "smClassic", "0"},
        {"[EngineSettings]\r\nSearchMode=smDeep\r\nOptimiserThreads=4\r\n", smDeep, 4, "smDeep", "4"},
        {"[EngineSettings]\r\nSearchMode=smClassic\r\nOptimiserThreads=1\r\n", smClassic, 1, "smClassic", "1"},
        // An unknown mode is the classic one; out-of-range thread counts are kept as written and only
        // limited where a run takes them.
        {"[EngineSettings]\r\nSearchMode=smWhatever\r\nOptimiserThreads=-3\r\n", smClassic, -3, "smClassic", "-3"},
        // The command line's spelling of a mode is taken as the name it stands for (and named, see below).
        {"[EngineSettings]\r\nSearchMode=deep\r\nOptimiserThreads=100000\r\n", smDeep, 100000, "smDeep", "100000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ini.toStdString());
        // Each case loads a fresh root, saves it, and rereads it from the written file.
        IGlobalSettingsPtr root = load(c.ini);
        EXPECT_EQ(root->GetEngineSettings()->GetSearchMode(), c.mode);
        EXPECT_EQ(root->GetEngineSettings()->GetOptimiserThreads(), c.threads);
        const TIniFile ini = saved(root);
        EXPECT_EQ(ini.Value(QStringLiteral("EngineSettings"), QStringLiteral("SearchMode")),
                  QString::fromUtf8(c.writtenMode));
        EXPECT_EQ(ini.Value(QStringLiteral("EngineSettings"), QStringLiteral("OptimiserThreads")),
                  QString::fromUtf8(c.writtenThreads));
        IGlobalSettingsPtr reread = New<TGlobalSettings>(config());
        EXPECT_EQ(reread->GetEngineSettings()->GetSearchMode(), c.mode);
        EXPECT_EQ(reread->GetEngineSettings()->GetOptimiserThreads(), c.threads);
    }
}

// A value the program does not take as written is never dropped without a word: each one is named with
// its place and what is used instead, and a value that is fine gives no notice.
TEST_F(GlobalSettingsFixture, ValuesNotTakenAsWrittenAreNamedWithWhatIsUsedInstead)
{
    // One expected notice: where the value was found, the text found, and the name or number used
    // instead.
    struct TExpected
    {
        const char *Section, *Key, *Value, *UsedInstead;
    };
    struct
    {
        QByteArray Ini;
        std::vector<TExpected> Notices;
    } const cases[] = {
        {"", {}},
        {"[EngineSettings]\r\nSearchMode=SMDEEP\r\nOptimiserThreads=64\r\n", {}},
        {"[EngineSettings]\r\nSearchMode=smClassic\r\nOptimiserThreads=0\r\n", {}},
        // The shipped file's "0" is no action name, but it is the default and has always meant none.
        {"[EngineSettings]\r\nDefaultActionForOverMachinePrecison=0\r\n", {}},
        {"[EngineSettings]\r\nSearchMode=deep\r\n", {{"EngineSettings", "SearchMode", "deep", "smDeep"}}},
        {"[EngineSettings]\r\nSearchMode=Classic\r\n", {{"EngineSettings", "SearchMode", "Classic", "smClassic"}}},
        {"[EngineSettings]\r\nSearchMode=fast\r\n", {{"EngineSettings", "SearchMode", "fast", "smClassic"}}},
        {"[EngineSettings]\r\nSearchMode=\r\n", {{"EngineSettings", "SearchMode", "", "smClassic"}}},
        {"[EngineSettings]\r\nOptimiserThreads=65\r\n", {{"EngineSettings", "OptimiserThreads", "65", "64"}}},
        {"[EngineSettings]\r\nOptimiserThreads=-3\r\n", {{"EngineSettings", "OptimiserThreads", "-3", "0"}}},
        // Every setting read as a name goes the same way, in the order the settings are read.
        {"[ WindowSettings]\r\nWindowState=Maximised\r\n"
         "[ApplicationSettings]\r\nSheetSortKind=ciskWhatever\r\nDimensionUnit=cm\r\n"
         "[EngineSettings]\r\nDefaultActionForOverMachinePrecison=RoundLower\r\nSearchMode=deep\r\n"
         "OptimiserThreads=1000\r\n",
         {{" WindowSettings", "WindowState", "Maximised", "wsNormal"},
          {"ApplicationSettings", "DimensionUnit", "cm", "duCm"},
          {"ApplicationSettings", "SheetSortKind", "ciskWhatever", "ciskTime"},
          {"EngineSettings", "DefaultActionForOverMachinePrecison", "RoundLower", "opaRoundLower"},
          {"EngineSettings", "SearchMode", "deep", "smDeep"},
          {"EngineSettings", "OptimiserThreads", "1000", "64"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Ini.toStdString());
        IGlobalSettingsPtr root = load(c.Ini);
        // Notices are collected while the root is built and kept on it for the caller to show.
        const std::vector<TSettingsNotice> &notices = root->ReadNotices();
        ASSERT_EQ(notices.size(), c.Notices.size());
        for (std::size_t i = 0; i < notices.size(); ++i) {
            const TExpected &expected = c.Notices[i];
            EXPECT_EQ(notices[i].File, iniPath());
            EXPECT_EQ(notices[i].Section, QLatin1String(expected.Section));
            EXPECT_EQ(notices[i].Key, QLatin1String(expected.Key));
            EXPECT_EQ(notices[i].Value, QLatin1String(expected.Value));
            EXPECT_EQ(notices[i].UsedInstead, QLatin1String(expected.UsedInstead));
            // The display text must hold the file path, the key, and both values in double quotes.
            const QString text = SettingsNoticeText(notices[i]);
            const QString parts[] = {iniPath(), notices[i].Key, u'"' + notices[i].Value + u'"',
                                     u'"' + notices[i].UsedInstead + u'"'};
            for (const QString &part : parts)
                EXPECT_TRUE(text.contains(part)) << text.toStdString();
        }
    }
    // The notice above names this action opaRoundLower, while the value the reader stores is
    // opaRoundDown.
    EXPECT_EQ(load("[EngineSettings]\r\nDefaultActionForOverMachinePrecison=RoundLower\r\n")
                  ->GetEngineSettings()
                  ->GetWhatToDoInOverPrecisionCase(),
              opaRoundDown);
}

// A setting of zero or less asks for one thread per core; a positive setting is used as given up
// to kMaxOptimiserThreads.
TEST(EffectiveOptimiserThreads, ZeroOrLessIsEveryCoreAndMoreIsHeldAtTheLimit)
{
    // hardware_concurrency may return 0 when unknown, which the clamp lifts to 1; the expected
    // core count is never above the limit.
    const int cores = std::clamp(int(std::thread::hardware_concurrency()), 1, kMaxOptimiserThreads);
    struct
    {
        int setting, expected;
    } const cases[] = {{0, cores},
                       {-1, cores},
                       {std::numeric_limits<int>::min(), cores},
                       {1, 1},
                       {3, 3},
                       {kMaxOptimiserThreads, kMaxOptimiserThreads},
                       {kMaxOptimiserThreads + 1, kMaxOptimiserThreads},
                       {std::numeric_limits<int>::max(), kMaxOptimiserThreads}};
    // The int extremes check that no arithmetic on the setting overflows before the limit is
    // applied.
    for (const auto &c : cases)
        EXPECT_EQ(EffectiveOptimiserThreads(c.setting), c.expected) << c.setting;
}
