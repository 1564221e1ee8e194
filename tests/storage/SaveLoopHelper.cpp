// The program saving one sheet of its library over and over, for the test that kills it while it saves
// (SaveKillTest.cpp). The sheet's files and its one order alternate between two versions, A and B.
//
//   kestrix_save_loop prepare ROOT   writes version A and copies the sheet folder to ROOT/A/, then
//                                    version B and copies it to ROOT/B/: what a whole file may hold
//   kestrix_save_loop loop ROOT      loads the sheet from the library as the program does, then saves
//                                    A, B, A, ... until it is killed; says "saving" once it has begun
//
// ROOT/sheets/ is the Sheets folder of the library.

#include "model/uCutItem.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uStorageSheet.h"
#include "settings/uGlobalSettings.h"
#include "storage/uSaveSetManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

using namespace kestrix;

namespace {

const QString kSheetFolder = QStringLiteral("Board.MAT/");

struct TPart
{
    const char *Name;
    int Length;
    int Width;
    int Count;
};

struct TVersion
{
    int Stock;
    int Kerf;
    int Trim;
    // The solution seeds of the order start here, one more for each criterion.
    int Seed;
    QList<TPart> Parts;
    QList<TPart> OffCuts;
};

const TVersion kVersionA{5,
                         4000,
                         10000,
                         1000,
                         {{"Side", 720000, 560000, 2}, {"Shelf", 764000, 540000, 3}, {"Back", 780000, 720000, 1}},
                         {{"Rest A", 900000, 400000, 2}}};
const TVersion kVersionB{9,
                         3200,
                         -1000,
                         2000000,
                         {{"Door left", 713000, 396000, 1},
                          {"Door right", 713000, 396000, 1},
                          {"Drawer front", 396000, 176000, 4},
                          {"Plinth", 1200000, 100000, 2},
                          {"Top", 1200000, 600000, 1}},
                         {{"Rest B1", 1200000, 600000, 1}, {"Rest B2", 500000, 300000, 4}}};

void useLibraryAt(const QString &aRoot)
{
    TGlobalSettingsConfig config = DefaultGlobalSettingsConfig();
    config.ProgramFolder = aRoot;
    config.IniFile = aRoot + QStringLiteral("save-loop.ini");
    ConfigureGlobalSettings(config);
    const IDirectoriesPtr directories = GetGlobalSettings()->GetDirectories();
    directories->SetSheetsFolder(aRoot + QStringLiteral("sheets/"));
    directories->SetElementSetsFolder(aRoot + QStringLiteral("Baza/"));
    directories->SetLogBadFileFolder(aRoot + QStringLiteral("bad/"));
}

void apply(const TVersion &aVersion, IStorageSheet &aSheet)
{
    aSheet.GetMaterial()->SetCount(aVersion.Stock);
    aSheet.GetCutTool()->SetCurfWidth(aVersion.Kerf);
    const int trim = aVersion.Trim;
    aSheet.GetSettings()->SetSheetPreCutValues(TPreCutValues{trim, trim, trim, trim});

    const IListOfElementsPtr order = aSheet.ElementSets()->GetSet(0);
    while (order->Count() > 0)
        order->Remove(order->GetElement(0));
    for (const TPart &part : aVersion.Parts)
        order->Add(New<TCutElement>(QString::fromUtf8(part.Name), part.Length, part.Width, part.Count, true));
    for (int criterion = 0; criterion < 6; ++criterion)
        order->Seeds()->GetSeeds(criterion)->SetSolSeed(aVersion.Seed + criterion);
    order->SetModified(true);

    const IListOfWastesPtr offCuts = aSheet.ProductionWastes();
    while (offCuts->Count() > 0)
        offCuts->Remove(offCuts->GetWaste(0));
    for (const TPart &part : aVersion.OffCuts)
        offCuts->Add(New<TCutWaste>(QString::fromUtf8(part.Name), part.Length, part.Width, part.Count, true));
    offCuts->SetModified(true);
}

bool save(const IStorageSheetPtr &aSheet)
{
    return SaveStorageSheet(QString(), aSheet);
}

bool copyFolder(const QString &aFrom, const QString &aTo)
{
    QDir().mkpath(aTo);
    for (const QString &name : QDir(aFrom).entryList(QDir::Files)) {
        QFile::remove(aTo + name);
        if (!QFile::copy(aFrom + name, aTo + name))
            return false;
    }
    return true;
}

int prepare(const QString &aRoot)
{
    const IStorageSheetPtr sheet = NewStorageSheet();
    sheet->GetMaterial()->SetName(QStringLiteral("Board"));
    sheet->SetFolder(kSheetFolder);
    IListOfElementsPtr order = New<TListOfElements>();
    order->SetName(QStringLiteral("Kitchen"));
    sheet->ElementSets()->Add(order);
    const QString folder = aRoot + QStringLiteral("sheets/") + kSheetFolder;
    apply(kVersionA, *sheet);
    if (!save(sheet) || !copyFolder(folder, aRoot + QStringLiteral("A/")))
        return 1;
    apply(kVersionB, *sheet);
    if (!save(sheet) || !copyFolder(folder, aRoot + QStringLiteral("B/")))
        return 1;
    return 0;
}

int loop(const QString &aRoot)
{
    const IStorageSheetPtr sheet = LoadStorageSheet(aRoot + QStringLiteral("sheets/") + kSheetFolder, true);
    if (!sheet || sheet->ElementSets()->Count() != 1)
        return 1;
    std::fputs("saving\n", stdout);
    std::fflush(stdout);
    for (;;) {
        apply(kVersionA, *sheet);
        if (!save(sheet))
            return 1;
        apply(kVersionB, *sheet);
        if (!save(sheet))
            return 1;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString root = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + QLatin1Char('/');
    useLibraryAt(root);
    const QByteArray mode(argv[1]);
    if (mode == "prepare")
        return prepare(root);
    if (mode == "loop")
        return loop(root);
    return 2;
}
