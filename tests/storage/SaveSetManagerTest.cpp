/*
 * Tests saving sheets of the library and reading them back: the material matrix file, the settings
 * file, the orders and the off-cuts. They use the fixture's folders, its captured messages and its
 * new log text. Helpers build known-good file contents and variants that differ in one field or
 * one line, so each case is damaged in exactly one place. The tests cover round trips, folder
 * naming, older short settings files, range checks that leave a sheet out, back-up copies, the
 * load report, failed saves that keep the old files, and the process-wide lists that load on first
 * request. Calls to ReleaseGlobalLists between loads make each load start from new lists, as a
 * fresh start of the program would.
 */
#include "storage/uSaveSetManager.h"

#include "LibraryTestFixture.h"
#include "base/uResourceStrings.h"
#include "storage/uLibraryTextFile.h"
#include "storage/uSetTextFile.h"
#include "storage/uSheetFiles.h"

#include <QDirIterator>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// A matrix file the loader accepts. Line one holds the material name; line two holds 18 numeric
// fields, each pair separated by two spaces; each line ends in CR LF. Field values are in units of
// 10000. Field 1 (280.0) loads as a width of 2800000, and field 3 (0.4) loads as a kerf of 4000
// when no settings line gives the exact kerf. MatrixWith counts these fields from 1.
const QByteArray kGoodMatrix = "Oak\r\n"
                               "280.0  207.0  0.4  0.0  1.0  0.0  0.0  0.0  0.0  0.0  0  3  1  1  0  0  20.0  0\r\n";
const QList<QByteArray> kGoodSettingsLines = {
    "1  1  1  1  0.090  10  10  1  ", "4300", "1", "0  2000  0  0", "5000", "2", "0", "1",
};

// The first aLines lines of the good settings file, each ending in CR LF. Counts below 8 stand for
// older, shorter files. aLines must lie in 0..8, because larger counts index past
// kGoodSettingsLines.
QByteArray SettingsFile(int aLines)
{
    QByteArray content;
    for (int i = 0; i < aLines; ++i)
        content += kGoodSettingsLines[i] + "\r\n";
    return content;
}

// The good matrix file with field aField (from 1) of its second line made aValue.
QByteArray MatrixWith(int aField, const QByteArray &aValue)
{
    // Takes line two after the first '\n' and drops its CR LF. It then splits on single spaces, so
    // each two-space separator leaves an empty piece between two fields. For example, "280.0
    // 207.0" gives "280.0", "", "207.0".
    QList<QByteArray> fields = kGoodMatrix.mid(kGoodMatrix.indexOf('\n') + 1).chopped(2).split(' ');
    // With the empty pieces gone, exactly the 18 fields remain, so aField must lie in 1..18.
    fields.removeAll(QByteArray());
    fields[aField - 1] = aValue;
    // Rebuilds the file with the name line unchanged and the fields joined again by two spaces.
    // Only the chosen field differs from kGoodMatrix. For example, MatrixWith(3, "-0.2") gives
    // "Oak\r\n280.0  207.0  -0.2  0.0 ...".
    return kGoodMatrix.left(kGoodMatrix.indexOf('\n') + 1) + fields.join("  ") + "\r\n";
}

// The good settings file with line aLine (from 1) made aText.
QByteArray SettingsWith(int aLine, const QByteArray &aText)
{
    // Always produces eight lines. An aLine outside 1..8 replaces nothing and returns the same
    // bytes as SettingsFile(8).
    QByteArray content;
    for (int i = 0; i < 8; ++i)
        content += (i + 1 == aLine ? aText : kGoodSettingsLines[i]) + "\r\n";
    return content;
}

// Adds file writers and lookups by folder or name on top of the library fixture. Each of these
// returns null when nothing matches, so a test can turn the result into a bool.
class SheetLibraryFixture : public LibraryFixture
{
protected:
    // Writes Matryca.roz and, unless aSettings is nullopt, Matryca.set. With nullopt it neither
    // writes nor removes a settings file, so a Matryca.set from an earlier write into the same
    // folder would stay. This is why the compatibility cases each get a folder of their own.
    void WriteSheetFiles(const QString &aFolderName, const QByteArray &aMatrix,
                         const std::optional<QByteArray> &aSettings = SettingsFile(8))
    {
        const QString folder = SheetFolder(aFolderName);
        WriteFile(folder + QStringLiteral("Matryca.roz"), aMatrix);
        if (aSettings)
            WriteFile(folder + QStringLiteral("Matryca.set"), *aSettings);
    }

    // Uses EXPECT rather than ASSERT, so a failed load is recorded and the test still gets the
    // list to inspect. aReadSetsNow decides whether the orders are read during the load or only on
    // their first use.
    IListOfStorageSheetsPtr LoadAll(bool aReadSetsNow = false, const TLibraryLoadOptions &aOptions = {})
    {
        IListOfStorageSheetsPtr list;
        EXPECT_TRUE(LoadListOfStorageSheets(list, aReadSetsNow, {}, aOptions));
        return list;
    }

    // With KeepBackups the load writes Matryca.~roz and Matryca.~set copies next to the files it
    // read whole. The backup tests below check both copies.
    static TLibraryLoadOptions WithBackups()
    {
        TLibraryLoadOptions options;
        options.KeepBackups = true;
        return options;
    }

    static QStringList Folders(const IListOfStorageSheetsPtr &aList)
    {
        QStringList folders;
        for (int i = 0; i < aList->Count(); ++i)
            folders << aList->GetSheet(i)->GetFolder();
        return folders;
    }

    // Matches the folder exactly, including its trailing slash, as GetFolder returns it
    // ("Good.MAT/").
    static IStorageSheetPtr SheetIn(const IListOfStorageSheetsPtr &aList, const QString &aFolder)
    {
        for (int i = 0; i < aList->Count(); ++i)
            if (aList->GetSheet(i)->GetFolder() == aFolder)
                return aList->GetSheet(i);
        return nullptr;
    }

    // Returns the first order with that name.
    static IListOfElementsPtr SetNamed(const IListOfElementSetsPtr &aSets, const QString &aName)
    {
        for (int i = 0; i < aSets->Count(); ++i)
            if (aSets->GetSet(i)->GetName() == aName)
                return aSets->GetSet(i);
        return nullptr;
    }
};

// Gives each edge its own identifier, so the round trip can show that every edge comes back to its
// own side.
IElementVeneerPtr Edges(const QUuid &aTop, const QUuid &aBottom, const QUuid &aLeft, const QUuid &aRight)
{
    IElementVeneerPtr edges = New<TElementVeneer>();
    edges->SetTopVeneerGUID(aTop);
    edges->SetBottomVeneerGUID(aBottom);
    edges->SetLeftVeneerGUID(aLeft);
    edges->SetRightVeneerGUID(aRight);
    return edges;
}

} // namespace

// ---- Round trip -------------------------------------------------------------------------------------

TEST_F(SheetLibraryFixture, SheetWithOrdersVeneersSeedsAndOffCutsComesBackWhole)
{
    // The band is in the veneer list only for the save. After ReleaseGlobalLists the list no
    // longer holds it, yet the loaded edges still carry its identifier, so the order file keeps
    // the identifier itself.
    const QUuid band = QUuid::createUuid();
    GlobalVeneerList()->AddVeneer(IVeneerPtr(New<TVeneer>(band, QStringLiteral("Oak band"), 2000, 0, 3)), false);

    IPtr<TStorageSheet> sheet = NewSheet(QStringLiteral("Oak 18"));
    const ICutToolPtr tool = ListedTool(4400, cskVertical);
    sheet->SetCutTool(tool);
    IPtr<TSheetSettings> settings = New<TSheetSettings>();
    // The negative entries, -10000 and -1, must come back unchanged: any negative pre-cut means
    // "none", so it is kept as written and not clamped to zero.
    const TPreCutValues sheetPreCut{12000, 10000, 0, -10000};
    const TPreCutValues wastePreCut{5000, 6000, 0, -1};
    // The fractional 123456.789 checks that a non-integer value of the auto-waste rule survives
    // the text file. The equality checks below compare every member.
    const TSheetAutoWasteValues autoWaste{true, false, true, true, 123456.789, 15, 3, 2};
    settings->SetSheetPreCutValues(sheetPreCut);
    settings->SetWastePreCutValues(wastePreCut);
    settings->SetAutoWasteValues(autoWaste);
    settings->SetItsReel(true);
    settings->SetStripBaseValue(7000);
    settings->SetAddCurfWidthToSheetBase(false);
    settings->SetAddCurfWidthToWasteBase(true);
    settings->SetSheetStructur(true);
    settings->SetUseWasteStorage(true);
    settings->SetUseSheetRegistry(true);
    settings->SetWasteStoragePrecent(12.5);
    sheet->SetSettings(settings);

    const IListOfElementsPtr kitchen = Set(QStringLiteral("Kitchen"), {});
    kitchen->Add(ICutElementPtr(New<TCutElement>(QStringLiteral("Side"), 720000, 560000, 2, true,
                                                 Edges(band, kNoVeneerID, kDefaultVeneerID, band))));
    // The trailing space in this name must survive. Names are written followed by a space (the
    // library file in a later test starts "Drawer \r\n"), so the reader cannot simply trim the
    // line.
    kitchen->Add(ICutElementPtr(New<TCutElement>(QStringLiteral("Shelf with spaces "), 764000, 540500, 3, false)));
    kitchen->SetUsed(true);
    // A different seed for each criterion (100, 101, ...), so lists that come back swapped would
    // fail the check at the end.
    for (int i = 0; i < kSeedListCount; ++i)
        kitchen->Seeds()->GetSeeds(i)->SetSolSeed(100 + i);
    const IListOfElementsPtr bath = Set(QStringLiteral("Bath"), {Element(QStringLiteral("Door"), 600000, 400000, 1)});
    sheet->ElementSets()->Add(kitchen);
    sheet->ElementSets()->Add(bath);
    sheet->AddWaste(ICutWastePtr(New<TCutWaste>(QStringLiteral("Rest A"), 500000, 300000, 2, true)));

    // The list holds the same sheet object that the test checks after the save. The save sets that
    // object's folder and clears its modified flag.
    IListOfStorageSheetsPtr saved = New<TListOfStorageSheets>();
    saved->Add(IStorageSheetPtr(sheet.get()));
    ASSERT_TRUE(SaveListOfStorageSheets(saved));
    // The folder name comes from the material name with ".MAT/" appended.
    EXPECT_EQ(sheet->GetFolder(), QStringLiteral("Oak 18.MAT/"));
    EXPECT_FALSE(sheet->IsModified());
    EXPECT_TRUE(messages.empty());

    // A new start: the lists are made again, the veneer list without the band.
    ReleaseGlobalLists();
    // Loads without reading the orders. The sheet already knows it has two orders while
    // GetSetsReadFromDisk is still false.
    const IListOfStorageSheetsPtr loaded = LoadAll();
    ASSERT_EQ(loaded->Count(), 1);
    const IStorageSheetPtr back = loaded->GetSheet(0);
    auto *backSheet = dynamic_cast<TStorageSheet *>(back.get());
    ASSERT_TRUE(backSheet);
    EXPECT_FALSE(backSheet->GetSetsReadFromDisk());
    EXPECT_EQ(back->ElementSetCount(), 2);
    EXPECT_EQ(back->GetFolder(), QStringLiteral("Oak 18.MAT/"));

    EXPECT_EQ(back->GetMaterial()->GetName(), QStringLiteral("Oak 18"));
    // The NewSheet material returns as 2800000 by 2070000 with a count of 5, the values its matrix
    // line carries.
    EXPECT_EQ(back->GetMaterial()->GetWidth(), 2800000);
    EXPECT_EQ(back->GetMaterial()->GetHeight(), 2070000);
    EXPECT_EQ(back->GetMaterial()->GetCount(), 5);
    const ISheetSettingsPtr s = back->GetSettings();
    EXPECT_EQ(s->GetSheetPreCutValues(), sheetPreCut);
    EXPECT_EQ(s->GetWastePreCutValues(), wastePreCut);
    EXPECT_EQ(s->GetAutoWasteValues(), autoWaste);
    EXPECT_TRUE(s->GetItsReel());
    EXPECT_EQ(s->GetStripBaseValue(), 7000);
    EXPECT_FALSE(s->GetAddCurfWidthToSheetBase());
    EXPECT_TRUE(s->GetAddCurfWidthToWasteBase());
    EXPECT_TRUE(s->GetSheetStructur());
    EXPECT_TRUE(s->GetUseWasteStorage());
    EXPECT_TRUE(s->GetUseSheetRegistry());
    EXPECT_DOUBLE_EQ(s->GetWasteStoragePrecent(), 12.5);

    // The sheet's own tool, listed (invisible) under a new identifier, with the exact kerf.
    const ICutToolPtr backTool = back->GetCutTool();
    ASSERT_TRUE(backTool);
    EXPECT_TRUE(GlobalCutTools()->CutToolGUIDExists(backTool->GetGUID()));
    // The loaded tool is the sheet's own tool, named "Standard cut tool" followed by the material
    // name. It is hidden from the tool list.
    EXPECT_EQ(backTool->GetName(), QStringLiteral("Standard cut toolOak 18"));
    EXPECT_FALSE(backTool->GetVisible());
    EXPECT_EQ(backTool->GetCurfWidth(), 4400);
    EXPECT_EQ(backTool->GetCutStripeKind(), cskVertical);
    // These three limits come from matrix fields 8 to 10, as the Birch line in the next test
    // shows: 250.0 becomes 2500000, 120.0 becomes 1200000, and 3.0 becomes 30000.
    EXPECT_EQ(backTool->GetMaxDistanceOfCut(), 2500000);
    EXPECT_EQ(backTool->GetMaxWidthCutDistance(), 1200000);
    EXPECT_EQ(backTool->GetMinWidthCutDistance(), 30000);
    EXPECT_FALSE(backTool->GetMultiSchemeCutting());
    EXPECT_TRUE(backTool->GetPacketCutting());

    // The orders come on first use.
    const IListOfElementSetsPtr sets = back->ElementSets();
    ASSERT_EQ(sets->Count(), 2);
    const IListOfElementsPtr kitchenBack = SetNamed(sets, QStringLiteral("Kitchen"));
    ASSERT_TRUE(kitchenBack);
    EXPECT_TRUE(kitchenBack->GetUsed());
    // A freshly read order is unmodified, so the next save does not rewrite it.
    EXPECT_FALSE(kitchenBack->GetModified());
    // The order's file name is its own name, "Kitchen", with no prefix or suffix added.
    EXPECT_EQ(kitchenBack->GetFileNameHASH(), QStringLiteral("Kitchen"));
    ASSERT_EQ(kitchenBack->Count(), 2);
    EXPECT_TRUE(New<TListOfElementSets>()->AreEqual(kitchen.get(), kitchenBack.get(), true, true, true));
    const IElementVeneerPtr edges = kitchenBack->GetElement(0)->GetElementVeneer();
    EXPECT_EQ(edges->GetTopVeneerGUID(), band);
    EXPECT_EQ(edges->GetBottomVeneerGUID(), kNoVeneerID);
    EXPECT_EQ(edges->GetLeftVeneerGUID(), kDefaultVeneerID);
    EXPECT_EQ(edges->GetRightVeneerGUID(), band);
    EXPECT_EQ(kitchenBack->GetElement(1)->GetName(), QStringLiteral("Shelf with spaces "));
    EXPECT_FALSE(kitchenBack->GetElement(1)->GetStructure());
    for (int i = 0; i < kSeedListCount; ++i)
        EXPECT_EQ(kitchenBack->Seeds()->GetSeeds(i)->GetSolSeed(), 100 + i);
    EXPECT_TRUE(New<TListOfElementSets>()->AreEqual(bath.get(), SetNamed(sets, QStringLiteral("Bath")).get(), true,
                                                    true, true));

    // The off-cuts were read together with the orders on first use, and they come back unmodified.
    const IListOfWastesPtr wastes = back->ProductionWastes();
    ASSERT_EQ(wastes->Count(), 1);
    EXPECT_EQ(wastes->GetWaste(0)->GetName(), QStringLiteral("Rest A"));
    EXPECT_EQ(wastes->GetWaste(0)->GetWidth(), 500000);
    EXPECT_EQ(wastes->GetWaste(0)->GetHeight(), 300000);
    EXPECT_EQ(wastes->GetWaste(0)->GetCount(), 2);
    EXPECT_FALSE(wastes->GetModified());
    EXPECT_FALSE(back->IsModified());
}

// Checks the exact bytes of the written files, so that older readers of the library see the same
// layout.
TEST_F(SheetLibraryFixture, WritesTheFilesLineByLineAsTheLibraryHasThem)
{
    // Even with zero decimal places set for the program, the matrix keeps one decimal in each
    // field.
    GetGlobalSettings()->GetApplicationSettings()->SetDecimalPlacesPrecsionSheetsEle(0);
    IPtr<TStorageSheet> sheet = NewSheet(QStringLiteral("Birch"));
    sheet->GetSettings()->SetSheetPreCutValues({0, 10000, 0, 0});
    sheet->GetSettings()->SetWasteStoragePrecent(20);
    sheet->GetSettings()->SetAutoWasteValues({false, true, true, true, 0.09, 10, 10, 1});
    ASSERT_TRUE(SaveSheetSettings(IStorageSheetPtr(sheet.get())));
    const QString folder = SheetFolder(QStringLiteral("Birch.MAT"));
    // The pre-cut of 10000 appears as 1.0 in field 4, and 20 % appears as 20.0 in field 17. The
    // stock of 5 is field 12. The kerf's 4000 appears as 0.4 in field 3, because each field is the
    // value divided by 10000.
    EXPECT_EQ(ReadFile(folder + QStringLiteral("Matryca.roz")),
              QByteArray("Birch\r\n280.0  207.0  0.4  1.0  0.0  0.0  0.0  250.0  120.0  3.0  0  5  0  1  0  0  20.0  0\r\n"));
    const QList<QByteArray> lines = SplitLines(ReadFile(folder + QStringLiteral("Matryca.set")));
    ASSERT_EQ(lines.size(), 8);
    // The flags false, true, true, true are written as 0 1 1 1. Then 0.09 is written with three
    // decimals, then 10 10 1, and the line ends with two spaces.
    EXPECT_EQ(lines[0], QByteArray("0  1  1  1  0.090  10  10  1  "));
    EXPECT_EQ(lines[1], QByteArray("4000"));
    EXPECT_EQ(lines[5], QByteArray("0"));
}

// ---- Folders ----------------------------------------------------------------------------------------

TEST_F(SheetLibraryFixture, NewSheetsGetUniqueFoldersNamedAfterTheirMaterial)
{
    // Two sheets with the same material, one with a slash in its name, and one with no name. These
    // cover the suffix, the character replacement and the fallback name.
    IListOfStorageSheetsPtr list = New<TListOfStorageSheets>();
    for (const QString &name : {QStringLiteral("Oak"), QStringLiteral("Oak"), QStringLiteral("A/B"), QString()})
        list->Add(IStorageSheetPtr(NewSheet(name).get()));
    ASSERT_TRUE(SaveListOfStorageSheets(list));
    // The second "Oak" gets the suffix _1, "/" becomes "_", and the empty name falls back to
    // "Sheet".
    EXPECT_EQ(Folders(list), (QStringList{QStringLiteral("Oak.MAT/"), QStringLiteral("Oak_1.MAT/"),
                                          QStringLiteral("A_B.MAT/"), QStringLiteral("Sheet.MAT/")}));

    // Saved again, every sheet stays where it is; one whose folder was removed gets a new one.
    ASSERT_TRUE(QDir(SheetFolder(QStringLiteral("Oak.MAT"))).removeRecursively());
    // The sheet whose folder was deleted is written again under the same folder name, so no other
    // sheet's folder changes.
    ASSERT_TRUE(SaveListOfStorageSheets(list));
    EXPECT_EQ(Folders(list), (QStringList{QStringLiteral("Oak.MAT/"), QStringLiteral("Oak_1.MAT/"),
                                          QStringLiteral("A_B.MAT/"), QStringLiteral("Sheet.MAT/")}));
    EXPECT_TRUE(QFileInfo::exists(SheetFolder(QStringLiteral("Oak.MAT")) + QStringLiteral("Matryca.roz")));

    // A new sheet saved into a library folder by name keeps that folder.
    IPtr<TStorageSheet> named = NewSheet(QStringLiteral("Walnut"));
    // A path given to SaveStorageSheet decides the folder name, whatever the material is called.
    ASSERT_TRUE(SaveStorageSheet(SheetFolder(QStringLiteral("Nut.MAT")), IStorageSheetPtr(named.get())));
    EXPECT_EQ(named->GetFolder(), QStringLiteral("Nut.MAT/"));

    const IListOfStorageSheetsPtr loaded = LoadAll();
    // Five sheets: the four from the list plus Walnut.
    EXPECT_EQ(loaded->Count(), 5);
    // The material name keeps its slash; only the folder name replaced it.
    EXPECT_EQ(SheetIn(loaded, QStringLiteral("A_B.MAT/"))->GetMaterial()->GetName(), QStringLiteral("A/B"));
}

TEST_F(SheetLibraryFixture, OnlyFoldersEndingInMatWithAMatrixFileAreSheets)
{
    // Folders are sheets if their names end in .MAT in any letter case, hidden ones included.
    // Plain lacks the suffix, NoMatrix has no Matryca.roz, and File.MAT is a file, so none of
    // these three counts.
    WriteSheetFiles(QStringLiteral("Upper.MAT"), kGoodMatrix);
    WriteSheetFiles(QStringLiteral("lower.mat"), kGoodMatrix);
    WriteSheetFiles(QStringLiteral(".Hidden.MAT"), kGoodMatrix);
    WriteSheetFiles(QStringLiteral("Plain"), kGoodMatrix);
    WriteFile(SheetFolder(QStringLiteral("NoMatrix.MAT")) + QStringLiteral("Matryca.set"), SettingsFile(8));
    WriteFile(sheetsRoot + QStringLiteral("File.MAT"), kGoodMatrix);
    const IListOfStorageSheetsPtr loaded = LoadAll();
    EXPECT_EQ(Folders(loaded), (QStringList{QStringLiteral(".Hidden.MAT/"), QStringLiteral("lower.mat/"),
                                            QStringLiteral("Upper.MAT/")}));
}

TEST_F(SheetLibraryFixture, AMissingRootIsAFailedLoad)
{
    IListOfStorageSheetsPtr list;
    // A root that does not exist makes the load fail, yet the list is still made and left empty,
    // so callers can use it.
    EXPECT_FALSE(LoadListOfStorageSheets(list, false, dir.filePath(QStringLiteral("nowhere"))));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 0);
}

// ---- Compatibility ----------------------------------------------------------------------------------

TEST_F(SheetLibraryFixture, ShortSettingsFilesTakeDefaultsAndTheOldMeaningOfZeroPreCuts)
{
    // In each case the matrix is the good one and only the length of the settings file changes,
    // from no file at all up to all eight lines.
    const TDefaultStorageSheetValues defaults = GetGlobalSettings()->GetDefaultStorageSheetValues();
    const struct
    {
        int lines; // -1: no Matryca.set at all
        int kerf;
        bool reel;
        TPreCutValues wastePreCut;
        int sheetPreCutLeft;
        bool addKerfToSheetBase;
        bool setsReadAtOnce;
    } cases[] = {
        {-1, 4000, defaults.ItsReel, defaults.WastePreCut, -10000, defaults.AddCurfWidthToSheetBase, true},
        {0, 4000, defaults.ItsReel, defaults.WastePreCut, -10000, defaults.AddCurfWidthToSheetBase, true},
        {1, 4000, defaults.ItsReel, defaults.WastePreCut, -10000, defaults.AddCurfWidthToSheetBase, true},
        {4, 4300, true, {2000, -1, -1, -1}, -10000, defaults.AddCurfWidthToSheetBase, true},
        {6, 4300, true, {2000, -1, -1, -1}, -10000, defaults.AddCurfWidthToSheetBase, false},
        {7, 4300, true, {2000, -1, -1, -1}, 0, false, false},
        {8, 4300, true, {2000, 0, 0, 0}, 0, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        // The folder is S0.MAT for the case without a settings file, S1.MAT for an empty one, and
        // so on. Each case has its own folder, so no settings file from an earlier case is read.
        const QString name = QStringLiteral("S%1.MAT").arg(c.lines + 1);
        WriteSheetFiles(name, kGoodMatrix, c.lines < 0 ? std::nullopt : std::optional(SettingsFile(c.lines)));
        bool setsRead = false;
        // The third argument reports whether the orders were read during this load.
        const IStorageSheetPtr sheet = LoadStorageSheet(SheetFolder(name), false, &setsRead);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->GetCutTool()->GetCurfWidth(), c.kerf);
        EXPECT_EQ(sheet->GetSettings()->GetItsReel(), c.reel);
        EXPECT_EQ(sheet->GetSettings()->GetWastePreCutValues(), c.wastePreCut);
        const TPreCutValues sheetPreCut = sheet->GetSettings()->GetSheetPreCutValues();
        EXPECT_EQ(sheetPreCut.LeftWidth, c.sheetPreCutLeft);
        EXPECT_EQ(sheetPreCut.RightWidth, 10000); // not zero: never touched
        EXPECT_EQ(sheet->GetSettings()->GetAddCurfWidthToSheetBase(), c.addKerfToSheetBase);
        EXPECT_EQ(setsRead, c.setsReadAtOnce);
        EXPECT_EQ(dynamic_cast<TStorageSheet *>(sheet.get())->GetSetsReadFromDisk(), c.setsReadAtOnce);
        EXPECT_EQ(sheet->GetFolder(), name + u'/');
    }
    // Short files are older files, not damaged ones: none of them is copied aside as bad.
    EXPECT_TRUE(BadCopies().isEmpty());
}

TEST_F(SheetLibraryFixture, ReadingKeepsBackupCopiesOfGoodFilesOnly)
{
    WriteSheetFiles(QStringLiteral("Good.MAT"), kGoodMatrix);
    QByteArray noPercent = SettingsFile(8);
    noPercent.replace("0.090  10  10", "0.090  0  10");
    // Builds a matrix named Flat whose field 1 is 0.0, by joining "0.0" to the good line two
    // starting at its "  207.0".
    WriteSheetFiles(QStringLiteral("Flat.MAT"), "Flat\r\n0.0" + kGoodMatrix.mid(kGoodMatrix.indexOf("  207.0")),
                    noPercent);
    const IListOfStorageSheetsPtr loaded = LoadAll(false, WithBackups());
    ASSERT_EQ(loaded->Count(), 2);

    const QString good = SheetFolder(QStringLiteral("Good.MAT"));
    EXPECT_EQ(ReadFile(good + QStringLiteral("Matryca.~roz")), kGoodMatrix);
    EXPECT_EQ(ReadFile(good + QStringLiteral("Matryca.~set")), SettingsFile(8));
    // A board of width 0 loads, but is no copy worth keeping; nor is a rule without a percentage.
    const QString flat = SheetFolder(QStringLiteral("Flat.MAT"));
    EXPECT_FALSE(QFileInfo::exists(flat + QStringLiteral("Matryca.~roz")));
    EXPECT_FALSE(QFileInfo::exists(flat + QStringLiteral("Matryca.~set")));
    const IStorageSheetPtr flatSheet = SheetIn(loaded, QStringLiteral("Flat.MAT/"));
    EXPECT_EQ(flatSheet->GetMaterial()->GetWidth(), 0);

    // And such a sheet is not saved: its files stay as they were.
    EXPECT_FALSE(SaveSheetSettings(flatSheet));
    EXPECT_TRUE(NewLog().contains("SaveSheetSettings wywolywane wew, wymiary arkusza zerowe, folder: ")) << NewLog().toStdString();
    // A null sheet also fails, with error 37 in the log.
    EXPECT_FALSE(SaveSheetSettings(nullptr));
    EXPECT_TRUE(NewLog().contains("Error: 37:  Blad zapisu konkretnego storageSheeta;  - calosc trzech fumkcji_ "
                                  "SaveSheetSettings wywolywane zewnetrznie, Sheet unAssigned _"));
}

// A saw removes material and a board has a size: a file that says otherwise is as damaged as one that
// cannot be read (a kerf below zero gave plans whose parts overlap). Values with a meaning of their
// own stay: any negative pre-cut is "none", a limit of 0 is "no limit", a board of width 0 loads.
TEST_F(SheetLibraryFixture, SawAndBoardValuesOutsideTheirSenseLeaveTheSheetOut)
{
    // Both tables write the same folder. Every case writes both files, so nothing carries over
    // from the case before.
    const QString matrix = SheetFolder(QStringLiteral("Saw.MAT")) + QStringLiteral("Matryca.roz");
    const QString settings = SheetFolder(QStringLiteral("Saw.MAT")) + QStringLiteral("Matryca.set");
    const struct
    {
        const char *label;
        QByteArray matrix;
        QByteArray settings;
        const char *reason; // none: the sheet loads
        int line;
        bool inSettings;
    } cases[] = {
        {"kerf below zero", MatrixWith(3, "-0.2"), SettingsFile(1), "field 3 is -2 mm, below 0 mm", 2, false},
        {"kerf above a metre", MatrixWith(3, "100.1"), SettingsFile(1), "field 3 is 1001 mm, above 1000 mm", 2, false},
        {"exact kerf below zero", kGoodMatrix, SettingsWith(2, "-2000"), "field 1 is -2 mm, below 0 mm", 2, true},
        {"exact kerf above a metre", kGoodMatrix, SettingsWith(2, "1000001"), "field 1 is 1000.001 mm, above 1000 mm",
         2, true},
        {"width below zero", MatrixWith(1, "-280.0"), SettingsFile(8), "field 1 is -2800 mm, below 0 mm", 2, false},
        {"height below zero", MatrixWith(2, "-0.1"), SettingsFile(8), "field 2 is -1 mm, below 0 mm", 2, false},
        {"longest cut below zero", MatrixWith(8, "-1.0"), SettingsFile(8), "field 8 is -10 mm, below 0 mm", 2, false},
        {"widest strip below zero", MatrixWith(9, "-1.0"), SettingsFile(8), "field 9 is -10 mm, below 0 mm", 2, false},
        {"narrowest strip below zero", MatrixWith(10, "-1.0"), SettingsFile(8), "field 10 is -10 mm, below 0 mm", 2,
         false},
        {"kerf of a metre", MatrixWith(3, "100.0"), SettingsWith(2, "1000000"), nullptr, 0, false},
        {"no kerf", MatrixWith(3, "0.0"), SettingsWith(2, "0"), nullptr, 0, false},
        {"board of width 0", MatrixWith(1, "0.0"), SettingsFile(8), nullptr, 0, false},
        {"pre-cuts none", MatrixWith(4, "-1.0"), SettingsWith(4, "-1000  -1  -10000  0"), nullptr, 0, false},
        {"pre-cut of -0.1", MatrixWith(5, "-0.1"), SettingsFile(8), nullptr, 0, false},
        {"limits 0", MatrixWith(8, "0.0"), SettingsFile(8), nullptr, 0, false},
        {"stock below zero", MatrixWith(12, "-3"), SettingsFile(8), nullptr, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        WriteSheetFiles(QStringLiteral("Saw.MAT"), c.matrix, c.settings);
        const IListOfStorageSheetsPtr loaded = LoadAll();
        // Take empties the report, so each case sees only its own problems. Releasing the lists
        // makes the next load start afresh.
        const std::vector<TLoadProblem> report = LibraryLoadReport().Take();
        ReleaseGlobalLists();
        if (!c.reason) {
            EXPECT_EQ(loaded->Count(), 1);
            // The streamed message is built only when the expectation fails, that is only when the
            // report is not empty, so front() always has an element to read.
            EXPECT_TRUE(report.empty()) << LoadProblemText(report.front()).toStdString();
            continue;
        }
        EXPECT_EQ(loaded->Count(), 0);
        // A sheet that is left out produces exactly one problem: the first bad field, at the line
        // the table names.
        ASSERT_EQ(report.size(), 1u);
        EXPECT_EQ(report.front().File, c.inSettings ? settings : matrix);
        EXPECT_EQ(report.front().Line, c.line);
        EXPECT_EQ(report.front().Reason.toStdString(), c.reason);
    }
}

// The copies are what a sheet is restored from: only a file that read to its end, holding nothing the
// reader left unread, may replace the last good copy.
TEST_F(SheetLibraryFixture, BackupsComeOnlyFromFilesThatReadWhole)
{
    // In each case the matrix or the settings file ends early, has a line more, or has a field
    // more, compared with a file the writer produced.
    const struct
    {
        const char *label;
        QByteArray matrix;
        QByteArray settings;
    } cases[] = {
        {"matrix cut before its line end", kGoodMatrix.chopped(2), SettingsFile(8)},
        {"matrix with a line more", kGoodMatrix + "280.0  207.0\r\n", SettingsFile(8)},
        {"matrix with a field more", kGoodMatrix.chopped(2) + "  7\r\n", SettingsFile(8)},
        {"settings cut inside a number", kGoodMatrix, SettingsFile(1) + "43"},
        {"settings with a line more", kGoodMatrix, SettingsFile(8) + "1\r\n"},
        {"settings with a field more", kGoodMatrix, SettingsFile(2).chopped(2) + "  9\r\n"},
        {"settings emptied", kGoodMatrix, QByteArray()},
    };
    const QString folder = SheetFolder(QStringLiteral("Oak.MAT"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // First a good load with backups makes copies of the good files. Then the damaged variant
        // is written over the good one.
        WriteSheetFiles(QStringLiteral("Oak.MAT"), kGoodMatrix);
        ASSERT_EQ(LoadAll(false, WithBackups())->Count(), 1);
        ReleaseGlobalLists();
        WriteSheetFiles(QStringLiteral("Oak.MAT"), c.matrix, c.settings);
        // Such a file still loads as far as it reads, as it always did; it is only no copy to keep.
        EXPECT_EQ(LoadAll(false, WithBackups())->Count(), 1);
        // The copies still hold the good bytes: the damaged read did not replace them.
        EXPECT_EQ(ReadFile(folder + QStringLiteral("Matryca.~roz")).toStdString(), kGoodMatrix.toStdString());
        EXPECT_EQ(ReadFile(folder + QStringLiteral("Matryca.~set")).toStdString(), SettingsFile(8).toStdString());
        ReleaseGlobalLists();
    }
    // Older files with fewer lines are whole when each line they have is.
    WriteSheetFiles(QStringLiteral("Oak.MAT"), kGoodMatrix, SettingsFile(5));
    LoadAll(false, WithBackups());
    EXPECT_EQ(ReadFile(folder + QStringLiteral("Matryca.~set")), SettingsFile(5));
}

// A copy replaces a link in its place: the library decides where its files are, not where they point.
TEST_F(SheetLibraryFixture, BackupsNeverGoThroughALink)
{
    WriteSheetFiles(QStringLiteral("Oak.MAT"), kGoodMatrix);
    const QString folder = SheetFolder(QStringLiteral("Oak.MAT"));
    const QString victim = dir.filePath(QStringLiteral("victim"));
    WriteFile(victim, "precious");
    // Symbolic links stand where the copies go, both pointing at one file outside the library.
    ASSERT_TRUE(QFile::link(victim, folder + QStringLiteral("Matryca.~roz")));
    ASSERT_TRUE(QFile::link(victim, folder + QStringLiteral("Matryca.~set")));
    ASSERT_EQ(LoadAll(false, WithBackups())->Count(), 1);
    // The load replaced the links themselves. It did not write through them, so the file they
    // pointed to is unchanged.
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_FALSE(QFileInfo(folder + QStringLiteral("Matryca.~roz")).isSymLink());
    EXPECT_EQ(ReadFile(folder + QStringLiteral("Matryca.~roz")), kGoodMatrix);
    EXPECT_EQ(ReadFile(folder + QStringLiteral("Matryca.~set")), SettingsFile(8));
}

// Every start reads the library with back-up copies: a copy that is already what the file holds is
// not written again (each safe write waits for the disk), one that differs is.
TEST_F(SheetLibraryFixture, ABackupThatIsCurrentIsNotWrittenAgain)
{
    WriteSheetFiles(QStringLiteral("Oak.MAT"), kGoodMatrix);
    const QString folder = SheetFolder(QStringLiteral("Oak.MAT"));
    ASSERT_EQ(LoadAll(false, WithBackups())->Count(), 1);
    // A fixed, old modification time, so any rewrite of a copy would show as a changed time.
    const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6));
    for (const QString &name : {QStringLiteral("Matryca.~roz"), QStringLiteral("Matryca.~set")}) {
        QFile copy(folder + name);
        // Opened only so that setFileTime has an open file to act on; the content is left as it
        // was.
        ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
        ASSERT_TRUE(copy.setFileTime(old, QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(LoadAll(false, WithBackups())->Count(), 1);
    // Both times are still the old one, so neither copy was written again.
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("Matryca.~roz")).lastModified(), old);
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("Matryca.~set")).lastModified(), old);

    // Changing field 12 (the stock) makes the matrix differ from its copy. Only Matryca.~roz is
    // then rewritten, and Matryca.~set keeps its old time.
    const QByteArray changed = MatrixWith(12, "4");
    WriteSheetFiles(QStringLiteral("Oak.MAT"), changed);
    ASSERT_EQ(LoadAll(false, WithBackups())->Count(), 1);
    EXPECT_EQ(ReadFile(folder + QStringLiteral("Matryca.~roz")), changed);
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("Matryca.~set")).lastModified(), old);
}

// Back-up copies are the program's; a load that does not ask for them leaves the folder as it was.
TEST_F(SheetLibraryFixture, ALoadThatKeepsNoBackupsWritesNothing)
{
    WriteSheetFiles(QStringLiteral("Good.MAT"), kGoodMatrix);
    const QStringList before = QDir(SheetFolder(QStringLiteral("Good.MAT"))).entryList(QDir::Files);
    // Two loads without backups: a direct load with the orders read at once, then the process-wide
    // list loaded through the installed loaders. The folder's file list must stay the same after
    // both.
    ASSERT_EQ(LoadAll(true)->Count(), 1);
    InstallLibraryLoaders();
    ASSERT_EQ(GlobalStorageSheets()->Count(), 1);
    EXPECT_EQ(QDir(SheetFolder(QStringLiteral("Good.MAT"))).entryList(QDir::Files), before);
}

// ---- Damaged sheet files ----------------------------------------------------------------------------

TEST_F(SheetLibraryFixture, ADamagedSheetIsLeftOutAndLoggedWhileTheOthersLoad)
{
    // 300 bytes made by a fixed formula, so every run sees the same bytes that neither file format
    // can read.
    QByteArray garbage;
    for (int i = 0; i < 300; ++i)
        garbage += char((i * 37 + 11) % 256);
    // The good line two, including its CR LF. The huge-width case splices its fields from the
    // first double space on.
    const QByteArray goodLine2 = kGoodMatrix.mid(kGoodMatrix.indexOf('\n') + 1);
    const struct
    {
        const char *label;
        QByteArray matrix;
        std::optional<QByteArray> settings;
        bool loads;
    } cases[] = {
        {"garbage matrix", garbage, SettingsFile(8), false},
        {"empty matrix", QByteArray(), SettingsFile(8), false},
        {"name only", "Oak\r\n", SettingsFile(8), false},
        {"three fields", "Oak\r\n280.0  207.0  0.4\r\n", SettingsFile(8), false},
        {"huge width", "Oak\r\n99999999999.0" + goodLine2.mid(goodLine2.indexOf("  ")), SettingsFile(8), false},
        {"huge count", QByteArray(kGoodMatrix).replace("  3  1  1", "  99999999999  1  1"), SettingsFile(8), false},
        {"garbage settings", kGoodMatrix, garbage, false},
        {"short settings line", kGoodMatrix, SettingsFile(3) + "0  2000\r\n", false},
        {"huge set count", kGoodMatrix, SettingsFile(5) + "99999999999\r\n", false},
        {"settings ending early", kGoodMatrix, SettingsFile(5), true},
        {"blank lines after the end", kGoodMatrix, SettingsFile(8) + "\r\n  \r\n", true},
        {"empty settings", kGoodMatrix, QByteArray(), true},
    };
    // Good.MAT is written once and must load in every case, whatever Bad.MAT holds.
    WriteSheetFiles(QStringLiteral("Good.MAT"), kGoodMatrix);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Every case writes a settings file, so each case replaces both files of the one before.
        WriteSheetFiles(QStringLiteral("Bad.MAT"), c.matrix, c.settings);
        const IListOfStorageSheetsPtr loaded = LoadAll();
        EXPECT_TRUE(SheetIn(loaded, QStringLiteral("Good.MAT/")));
        EXPECT_EQ(bool(SheetIn(loaded, QStringLiteral("Bad.MAT/"))), c.loads);
    }
    // Each damaged file was logged and kept aside for a look.
    EXPECT_EQ(BadCopies().size(), 9);
    // Error 51 names the damaged file's full path, for both the matrix and the settings file.
    EXPECT_TRUE(LogHas("Error: 51:  Blad wczytania plikow arkusza: _ " + (sheetsRoot + QStringLiteral("Bad.MAT/Matryca.roz")).toUtf8()));
    EXPECT_TRUE(LogHas("Error: 51:  Blad wczytania plikow arkusza: _ " + (sheetsRoot + QStringLiteral("Bad.MAT/Matryca.set")).toUtf8()));
}

// A load goes on past whatever it cannot use; the report names each file and line it left out, why,
// and where the error log keeps the file's copy, so that nothing just goes missing.
TEST_F(SheetLibraryFixture, EveryFileAndLineLeftOutIsInTheLoadReport)
{
    WriteSheetFiles(QStringLiteral("Good.MAT"), kGoodMatrix);
    WriteSheetFiles(QStringLiteral("Cut.MAT"), "Cut\r\n");
    WriteSheetFiles(QStringLiteral("Odd.MAT"), kGoodMatrix, SettingsFile(3) + "0  2000  zero  0\r\n");
    const QString good = SheetFolder(QStringLiteral("Good.MAT"));
    WriteFile(good + QStringLiteral("Order.###"), "Order\r\n10.0  20.0  1  0  0  0  A\r\n\r\n"
                                                  "10.0  20.0  0  0  0  0  None\r\n0.0  20.0  2  0  0  0  Flat\r\n");
    // The seeds file has a word on its second line, so the order loads with new seeds.
    WriteFile(good + QStringLiteral("Order.naj"), "1\r\ntwo\r\n");
    // The part line has only four fields, so field 5 is missing.
    WriteFile(good + QStringLiteral("Broken.###"), "Broken\r\n10.0  20.0  1  0\r\n");
    WriteFile(good + QStringLiteral("Broken.xet"), "<BODY><SET_OF_ELEMENTS>");
    // The first off-cut has a height of -4.0 and is left out; the second loads, which gives the
    // count of one checked below.
    WriteFile(good + QStringLiteral("Material.roz"), "50.0  -4.0  2  Thin\r\n50.0  40.0  2  Scrap\r\n");
    const IListOfStorageSheetsPtr loaded = LoadAll(true);
    ASSERT_EQ(Folders(loaded), QStringList{QStringLiteral("Good.MAT/")});
    EXPECT_EQ(SheetIn(loaded, QStringLiteral("Good.MAT/"))->ProductionWastes()->Count(), 1);

    const struct
    {
        QString file;
        int line;
        const char *reason;
        bool copied;
    } expected[] = {
        {SheetFolder(QStringLiteral("Cut.MAT")) + QStringLiteral("Matryca.roz"), 2, "the line is missing", true},
        {good + QStringLiteral("Broken.xet"), 0, "not a set file of this program, or damaged", true},
        {good + QStringLiteral("Broken.###"), 2, "field 5 is missing or is not a number", true},
        {good + QStringLiteral("Order.###"), 4, "the count is not above zero", false},
        {good + QStringLiteral("Order.###"), 5, "the width or the height is not above zero", false},
        {good + QStringLiteral("Order.naj"), 0, "the seeds cannot be read: the order gets new ones", true},
        {good + QStringLiteral("Material.roz"), 1, "the width or the height is not above zero", false},
        {SheetFolder(QStringLiteral("Odd.MAT")) + QStringLiteral("Matryca.set"), 4,
         "field 3 is missing or is not a number", true},
    };
    const std::vector<TLoadProblem> report = LibraryLoadReport().Take();
    ASSERT_EQ(report.size(), std::size(expected));
    for (const auto &e : expected) {
        SCOPED_TRACE(e.file.toStdString() + ":" + std::to_string(e.line));
        const auto found = std::find_if(report.begin(), report.end(), [&](const TLoadProblem &aProblem) {
            return aProblem.File == e.file && aProblem.Line == e.line;
        });
        ASSERT_NE(found, report.end());
        EXPECT_EQ(found->Reason.toStdString(), e.reason);
        // The bad copy is empty exactly when the problem only drops lines, as the order and
        // off-cut lines do. Otherwise the copy holds the same bytes as the file.
        EXPECT_EQ(found->BadCopy.isEmpty(), !e.copied);
        if (e.copied) {
            EXPECT_EQ(ReadFile(found->BadCopy), ReadFile(e.file));
        }
    }
    // Take has emptied the report, so a second Take finds nothing.
    EXPECT_TRUE(LibraryLoadReport().Take().empty());
}

TEST(LoadProblemText, NamesFileLineReasonAndCopy)
{
    // The path is given in native separators, followed by ":line: reason". A line of 0 leaves out
    // the line number, and a bad copy adds "; a copy is kept as" with its path.
    EXPECT_EQ(LoadProblemText({QStringLiteral("/lib/A.MAT/Matryca.roz"), 2, QStringLiteral("why"), QString()}),
              QDir::toNativeSeparators(QStringLiteral("/lib/A.MAT/Matryca.roz")) + QStringLiteral(":2: why"));
    EXPECT_EQ(LoadProblemText({QStringLiteral("/lib/A.###"), 0, QStringLiteral("why"), QStringLiteral("/bad/A.###")}),
              QDir::toNativeSeparators(QStringLiteral("/lib/A.###")) + QStringLiteral(": why; a copy is kept as ")
                  + QDir::toNativeSeparators(QStringLiteral("/bad/A.###")));
}

TEST_F(SheetLibraryFixture, TruncatingTheSheetFilesAnywhereNeverTakesTheLibraryDown)
{
    WriteSheetFiles(QStringLiteral("Good.MAT"), kGoodMatrix);
    GetGlobalSettings()->GetApplicationSettings()->SetLogError(false);
    const QByteArray settings = SettingsFile(8);
    // Cuts the matrix at every length from 0 to whole. Good.MAT must load every time, and a
    // Cut.MAT that does load must never have a negative stock.
    for (qsizetype size = 0; size <= kGoodMatrix.size(); ++size) {
        WriteSheetFiles(QStringLiteral("Cut.MAT"), kGoodMatrix.left(size), settings);
        const IListOfStorageSheetsPtr loaded = LoadAll();
        ASSERT_TRUE(SheetIn(loaded, QStringLiteral("Good.MAT/"))) << size;
        if (const IStorageSheetPtr cut = SheetIn(loaded, QStringLiteral("Cut.MAT/"))) {
            EXPECT_GE(cut->GetMaterial()->GetCount(), 0) << size;
        }
    }
    // The same for the settings file, at every length from empty to whole.
    for (qsizetype size = 0; size <= settings.size(); ++size) {
        WriteSheetFiles(QStringLiteral("Cut.MAT"), kGoodMatrix, settings.left(size));
        const IListOfStorageSheetsPtr loaded = LoadAll();
        ASSERT_TRUE(SheetIn(loaded, QStringLiteral("Good.MAT/"))) << size;
    }
}

// ---- Saving -----------------------------------------------------------------------------------------

TEST_F(SheetLibraryFixture, AFailedSaveKeepsTheOldFilesAndWarnsOnce)
{
    IListOfStorageSheetsPtr list = New<TListOfStorageSheets>();
    IPtr<TStorageSheet> first = NewSheet(QStringLiteral("First"));
    IPtr<TStorageSheet> second = NewSheet(QStringLiteral("Second"));
    list->Add(IStorageSheetPtr(first.get()));
    list->Add(IStorageSheetPtr(second.get()));
    ASSERT_TRUE(SaveListOfStorageSheets(list));
    const QString firstMatrix = SheetFolder(QStringLiteral("First.MAT")) + QStringLiteral("Matryca.roz");
    const QByteArray before = ReadFile(firstMatrix);

    first->GetMaterial()->SetName(QStringLiteral("First renamed"));
    second->GetMaterial()->SetName(QStringLiteral("Second renamed"));
    {
        // The limit lasts only until the end of the block, so the later save runs without it.
        TFileSizeLimit limit(10);
        EXPECT_FALSE(SaveListOfStorageSheets(list));
    }
    // The first sheet's matrix still holds what the earlier save wrote.
    EXPECT_EQ(ReadFile(firstMatrix), before);
    // Both sheets failed, yet the list save shows only one message.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, QStringLiteral("Error with file save"));
    EXPECT_TRUE(messages[0].Text.startsWith(QStringLiteral("Internal error with save settings of one or few sheets")));

    // Nothing is left behind but the files that were there.
    EXPECT_EQ(QDir(SheetFolder(QStringLiteral("First.MAT"))).entryList(QDir::Files),
              (QStringList{QStringLiteral("Matryca.roz"), QStringLiteral("Matryca.set")}));
    messages.clear();
    // Once the limit is gone the same sheet saves normally, and no message is shown.
    EXPECT_TRUE(SaveStorageSheet(QString(), IStorageSheetPtr(first.get())));
    EXPECT_TRUE(ReadFile(firstMatrix).startsWith("First renamed\r\n"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(SheetLibraryFixture, ASheetFolderThatCannotBeMadeIsLoggedAndWarnedOf)
{
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    // A file stands where a folder would have to be made, so the sheet folder under it cannot be
    // created.
    WriteFile(blocked, "a file, not a folder");
    IPtr<TStorageSheet> sheet = NewSheet(QStringLiteral("Fir"));
    EXPECT_FALSE(SaveStorageSheet(blocked + QStringLiteral("/Fir.MAT/"), IStorageSheetPtr(sheet.get())));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, QStringLiteral("Error with file save"));
    const QByteArray log = NewLog();
    // The log holds both the folder error (38) and the error for the whole save (37).
    EXPECT_TRUE(log.contains("Error: 38:  Blad zapisu konkretnego Sheeta: _ SheetSave - I/O Error 0 przy kreacji "
                             "AssigneFile dla: ")) << log.toStdString();
    EXPECT_TRUE(log.contains("Error: 37:  Blad zapisu konkretnego storageSheeta;  - calosc trzech fumkcji_ "
                             "SaveStorageSheet po wywolaniu SaveSheetSettings dla folderu: "));
    // The failed save leaves the blocking file as it was.
    EXPECT_EQ(ReadFile(blocked), QByteArray("a file, not a folder"));
}

TEST_F(SheetLibraryFixture, OrdersAndOffCutsAreSavedOnlyWhenSomethingChanged)
{
    IPtr<TStorageSheet> sheet = NewSheet(QStringLiteral("Pine"));
    ASSERT_TRUE(SaveStorageSheet(QString(), IStorageSheetPtr(sheet.get())));
    const QString folder = SheetFolder(QStringLiteral("Pine.MAT"));
    // A sheet without off-cuts writes no Material.roz.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Material.roz")));

    sheet->AddWaste(ICutWastePtr(New<TCutWaste>(QStringLiteral("Strip"), 2000000, 100000, 1, true)));
    sheet->ElementSets()->Add(Set(QStringLiteral("Order"), {Element(QStringLiteral("Top"), 800000, 600000, 1)}));
    ASSERT_TRUE(SaveStorageSheet(QString(), IStorageSheetPtr(sheet.get())));
    // 2000000 by 100000 is written as 200.0 and 10.0, the same division by 10000 as in the matrix.
    EXPECT_EQ(ReadFile(folder + QStringLiteral("Material.roz")), QByteArray("200.0  10.0  1  Strip\r\n"));
    // Each order is saved as three files with the order's name: parts, veneers and seeds.
    for (const char *file : {"Order.###", "Order.okl", "Order.naj"})
        EXPECT_TRUE(QFileInfo::exists(folder + QLatin1String(file))) << file;

    // An emptied off-cut list takes its file to the trash; the next load has no off-cuts.
    sheet->RemoveWaste(sheet->ProductionWastes()->GetWaste(0));
    ASSERT_TRUE(SaveStorageSheet(QString(), IStorageSheetPtr(sheet.get())));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Material.roz")));
    EXPECT_FALSE(sheet->ProductionWastes()->GetModified());
    // The trash lies under the fixture's trashHome, in the Trash/files folder of the freedesktop
    // layout.
    EXPECT_TRUE(QFileInfo::exists(trashHome + QStringLiteral("/Trash/files/Material.roz")));
    const IListOfStorageSheetsPtr loaded = LoadAll(true);
    ASSERT_EQ(loaded->Count(), 1);
    EXPECT_EQ(loaded->GetSheet(0)->ProductionWastes()->Count(), 0);
    EXPECT_EQ(loaded->GetSheet(0)->ElementSets()->Count(), 1);
}

TEST_F(SheetLibraryFixture, AnOffCutFileThatCannotGoToTheTrashIsAFailedSave)
{
    IPtr<TStorageSheet> sheet = NewSheet(QStringLiteral("Ash"));
    sheet->AddWaste(ICutWastePtr(New<TCutWaste>(QStringLiteral("Strip"), 2000000, 100000, 1, true)));
    ASSERT_TRUE(SaveStorageSheet(QString(), IStorageSheetPtr(sheet.get())));
    sheet->RemoveWaste(sheet->ProductionWastes()->GetWaste(0));
    // A trash folder that is a file: nothing can be moved there.
    WriteFile(trashHome + QStringLiteral("/Trash"), "in the way");
    // The off-cut file cannot be moved, so the save fails and the file stays in place.
    EXPECT_FALSE(SaveStorageSheet(QString(), IStorageSheetPtr(sheet.get())));
    EXPECT_TRUE(QFileInfo::exists(SheetFolder(QStringLiteral("Ash.MAT")) + QStringLiteral("Material.roz")));
    // The list stays modified, so the next save tries again.
    EXPECT_TRUE(sheet->ProductionWastes()->GetModified());
    EXPECT_TRUE(NewLog().contains("Error: 45:  "));
}

TEST_F(SheetLibraryFixture, TheSettingsAndTheStockOfASheetChangeTogetherOrNotAtAll)
{
    IPtr<TStorageSheet> sheet = NewSheet(QStringLiteral("Elm"));
    sheet->AddWaste(ICutWastePtr(New<TCutWaste>(QStringLiteral("Strip"), 2000000, 100000, 1, true)));
    ASSERT_TRUE(SaveStorageSheet(QString(), IStorageSheetPtr(sheet.get())));
    const QString folder = SheetFolder(QStringLiteral("Elm.MAT"));
    const QByteArray matrix = ReadFile(folder + QStringLiteral("Matryca.roz"));
    const QByteArray settings = ReadFile(folder + QStringLiteral("Matryca.set"));

    // A folder where the stock belongs: the new stock cannot be written, so neither are the new settings.
    sheet->GetMaterial()->SetName(QStringLiteral("Elm renamed"));
    sheet->GetCutTool()->SetCurfWidth(5000);
    sheet->AddWaste(ICutWastePtr(New<TCutWaste>(QStringLiteral("Rest"), 900000, 400000, 2, true)));
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("Material.roz")));
    // A folder where the off-cut file belongs, so the new stock cannot be written.
    ASSERT_TRUE(QDir().mkdir(folder + QStringLiteral("Material.roz")));
    EXPECT_FALSE(SaveStorageSheet(QString(), IStorageSheetPtr(sheet.get())));
    // The matrix and settings files keep their old bytes, even though the name and the kerf
    // changed.
    EXPECT_EQ(ReadFile(folder + QStringLiteral("Matryca.roz")), matrix);
    EXPECT_EQ(ReadFile(folder + QStringLiteral("Matryca.set")), settings);
    EXPECT_TRUE(sheet->ProductionWastes()->GetModified());
    EXPECT_TRUE(NewLog().contains("Error: 39:  ")) << NewLog().toStdString();
    // The settings themselves are not at risk: no warning that they cannot be kept.
    EXPECT_TRUE(messages.empty());

    ASSERT_TRUE(QDir().rmdir(folder + QStringLiteral("Material.roz")));
    // Once the folder is removed, the same save writes the matrix, the settings and the stock
    // together.
    ASSERT_TRUE(SaveStorageSheet(QString(), IStorageSheetPtr(sheet.get())));
    EXPECT_TRUE(ReadFile(folder + QStringLiteral("Matryca.roz")).startsWith("Elm renamed\r\n"));
    EXPECT_TRUE(ReadFile(folder + QStringLiteral("Material.roz")).contains("Rest"));
    // Hidden entries are listed too: the folder holds exactly the three files, with no temporaries
    // or markers left.
    EXPECT_EQ(
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList{QStringLiteral("Material.roz"), QStringLiteral("Matryca.roz"), QStringLiteral("Matryca.set")}));
}

TEST_F(SheetLibraryFixture, NamesOutsideTheOemCodePageAreStoredLossyWithoutBreakingTheFile)
{
    // The snowman is outside the code page; the Polish letters are inside it. The element name
    // also holds a CR LF.
    IPtr<TStorageSheet> sheet = NewSheet(QStringLiteral("Dąb ☃"));
    sheet->ElementSets()->Add(Set(QStringLiteral("Zamówienie ☃"),
                                  {Element(QStringLiteral("Bok\r\nlewy ☃"), 700000, 500000, 1),
                                   Element(QStringLiteral("Półka"), 600000, 300000, 2)}));
    ASSERT_TRUE(SaveStorageSheet(QString(), IStorageSheetPtr(sheet.get())));
    // The folder name is a path on disk, so it keeps the snowman.
    EXPECT_EQ(sheet->GetFolder(), QStringLiteral("Dąb ☃.MAT/"));

    // The snowman does not survive; everything else does, and each name keeps to its line.
    const IListOfStorageSheetsPtr loaded = LoadAll(true);
    ASSERT_EQ(loaded->Count(), 1);
    // The replacement is computed through the same name conversion, so the test depends on no
    // particular replacement character.
    const QString replaced = NameFromBytes(NameBytes(QStringLiteral("☃")));
    EXPECT_NE(replaced, QStringLiteral("☃"));
    EXPECT_EQ(loaded->GetSheet(0)->GetMaterial()->GetName(), QStringLiteral("Dąb ") + replaced);
    const IListOfElementsPtr set = loaded->GetSheet(0)->ElementSets()->GetSet(0);
    EXPECT_EQ(set->GetName(), QStringLiteral("Zamówienie ") + replaced);
    ASSERT_EQ(set->Count(), 2);
    // The CR LF became two spaces, which keeps the name on one line of the order file.
    EXPECT_EQ(set->GetElement(0)->GetName(), QStringLiteral("Bok  lewy ") + replaced);
    EXPECT_EQ(set->GetElement(1)->GetName(), QStringLiteral("Półka"));
}

// ---- On-demand loading and the process-wide lists -----------------------------------------------------

TEST_F(SheetLibraryFixture, TheOnDemandLoadFillsASheetOnce)
{
    IPtr<TStorageSheet> sheet = NewSheet(QStringLiteral("Elm"));
    sheet->ElementSets()->Add(Set(QStringLiteral("Order"), {Element(QStringLiteral("Top"), 800000, 600000, 1)}));
    ASSERT_TRUE(SaveStorageSheet(QString(), IStorageSheetPtr(sheet.get())));

    const IListOfStorageSheetsPtr loaded = LoadAll();
    const IStorageSheetPtr back = loaded->GetSheet(0);
    // The second call finds the sheet already filled and adds nothing, so there is still one order
    // and not two.
    LoadSheetSetsAndWastes(*back);
    LoadSheetSetsAndWastes(*back);
    EXPECT_EQ(back->ElementSets()->Count(), 1);
    EXPECT_EQ(back->ElementSetCount(), 1);
}

TEST_F(SheetLibraryFixture, TheProcessWideListsLoadTheLibraryOnFirstRequest)
{
    IPtr<TStorageSheet> sheet = NewSheet(QStringLiteral("Maple"));
    sheet->ElementSets()->Add(Set(QStringLiteral("Order"), {Element(QStringLiteral("Top"), 800000, 600000, 1)}));
    ASSERT_TRUE(SaveStorageSheet(QString(), IStorageSheetPtr(sheet.get())));
    IListOfElementSetsPtr library = New<TListOfElementSets>();
    library->Add(Set(QStringLiteral("Drawer"), {Element(QStringLiteral("Front"), 400000, 200000, 4)}));
    ASSERT_TRUE(SaveListOfElementSets(library));
    ReleaseGlobalLists();

    // A veneer loader is set before InstallLibraryLoaders runs. The check after the install shows
    // that a veneer loader is still in place.
    bool veneersLoaded = false;
    TGlobalListLoaders others;
    others.Veneers = [&](IListOfVeneer &) { veneersLoaded = true; };
    SetGlobalListLoaders(others);
    InstallLibraryLoaders();
    ASSERT_TRUE(GlobalListLoaders().Veneers);

    // The first request loads the library, with the cursor on the first sheet and the orders not
    // yet read.
    ASSERT_EQ(GlobalStorageSheets()->Count(), 1);
    EXPECT_EQ(GetStorageSheetsCursor()->CurrentIndex(), 0);
    const IStorageSheetPtr maple = GlobalStorageSheets()->GetSheet(0);
    EXPECT_FALSE(dynamic_cast<TStorageSheet *>(maple.get())->GetSetsReadFromDisk());
    EXPECT_EQ(maple->ElementSets()->Count(), 1);
    ASSERT_EQ(GlobalLibrarySets()->Count(), 1);
    EXPECT_EQ(GlobalLibrarySets()->GetSet(0)->GetName(), QStringLiteral("Drawer"));
    // The first request for the veneer list runs the loader set above.
    GlobalVeneerList();
    EXPECT_TRUE(veneersLoaded);
    EXPECT_TRUE(messages.empty());

    // Both lists are saved by their explicit saves.
    maple->ElementSets()->GetSet(0)->SetName(QStringLiteral("Order 2"));
    // The library order is marked used, so that its list has something to save.
    GlobalLibrarySets()->GetSet(0)->SetUsed(true);
    EXPECT_TRUE(SaveGlobalStorageSheets());
    EXPECT_TRUE(SaveGlobalLibrarySets());
    EXPECT_TRUE(ReadFile(SheetFolder(QStringLiteral("Maple.MAT")) + QStringLiteral("Order.###")).startsWith("Order 2\r\n"));
    // The library order's file starts with its name and a space, while the sheet's order file
    // starts with its name alone.
    EXPECT_TRUE(ReadFile(libraryRoot + QStringLiteral("Drawer.###")).startsWith("Drawer \r\n"));
}

TEST_F(SheetLibraryFixture, MissingLibraryFoldersAreReportedAndGiveEmptyLists)
{
    // A sheets folder that does not exist, so both process-wide lists load empty.
    GetGlobalSettings()->GetDirectories()->SetSheetsFolder(dir.filePath(QStringLiteral("no-sheets/")));
    InstallLibraryLoaders();
    EXPECT_EQ(GlobalStorageSheets()->Count(), 0);
    EXPECT_EQ(GlobalLibrarySets()->Count(), 0);
    // One message for the sheets and one for the library, in that order, each matched by its code
    // in the log.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Caption, QStringLiteral("No storage file"));
    EXPECT_EQ(messages[0].Text, QStringLiteral("No file with storage - Sheets abd Elements Sets maybe lost."));
    EXPECT_EQ(messages[1].Caption, QStringLiteral("No Library file"));
    EXPECT_EQ(messages[1].Text, QStringLiteral("No file with Library list - Library maybe lost."));
    const QByteArray log = NewLog();
    EXPECT_TRUE(log.contains("Error: 9:  ")) << log.toStdString();
    EXPECT_TRUE(log.contains("Error: 32:  "));
}

TEST_F(SheetLibraryFixture, ALibraryThatCannotBeSavedIsReported)
{
    // The library folder is a file: it can be neither read nor made.
    WriteFile(dir.filePath(QStringLiteral("Baza")), "in the way");
    InstallLibraryLoaders();
    GlobalLibrarySets()->Add(Set(QStringLiteral("Drawer"), {Element(QStringLiteral("Front"), 400000, 200000, 4)}));
    // Clears the messages from the load, so only the save's message is counted.
    messages.clear();
    EXPECT_FALSE(SaveGlobalLibrarySets());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, QStringLiteral("Save Library error"));
    EXPECT_EQ(messages[0].Text, QStringLiteral("Save Library list file Error. Library maybe lost."));
    const QByteArray log = NewLog();
    EXPECT_TRUE(log.contains("Error: 35:  ")) << log.toStdString();
    // The log holds both 35 and 33 for the failed save.
    EXPECT_TRUE(log.contains("Error: 33:  "));
}

TEST_F(SheetLibraryFixture, DeletingToTheRecycleBinMovesTheFileIntoTheTrash)
{
    const QString path = dir.filePath(QStringLiteral("old.###"));
    WriteFile(path, "Old\r\n");
    ASSERT_TRUE(DeleteToRecycleBin(path));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(ReadFile(trashHome + QStringLiteral("/Trash/files/old.###")), QByteArray("Old\r\n"));
    // Once the file is gone, a second move fails.
    EXPECT_FALSE(DeleteToRecycleBin(path));
}

TEST_F(SheetLibraryFixture, DeletingToTheRecycleBinMakesTheMissingDataFolder)
{
    // Without the data folder Qt would put the file under the working folder and call that success.
    trashHome = dir.filePath(QStringLiteral("fresh/home/data"));
    qputenv("XDG_DATA_HOME", trashHome.toLocal8Bit());
    const QString path = dir.filePath(QStringLiteral("old.naj"));
    WriteFile(path, "1\r\n");
    ASSERT_TRUE(DeleteToRecycleBin(path));
    EXPECT_TRUE(QFileInfo::exists(trashHome + QStringLiteral("/Trash/files/old.naj")));
    // Nothing went to a files folder under the working folder.
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/files/old.naj")));
}
