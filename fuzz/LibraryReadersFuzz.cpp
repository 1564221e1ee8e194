// Feeds arbitrary bytes to the readers of the library's text files, through the calls the program
// loads them with. The first byte chooses the file (see TLibraryFile), the rest is its content:
//   - "Matryca.roz", "Matryca.set", "Material.roz" and an order's ".###", ".okl" and ".naj" file are
//     read as a sheet folder with its orders (LoadStorageSheet); the folder's other files are the
//     sample's, so that the damaged file is read among sound ones;
//   - "veneer.ini" is read into a veneer list (ReadVeneerListFile);
//   - an exporter definition is read and run over a sample order (TSetExporter, ExportLines).
// A reader may refuse any input, but must never crash, hang, leak or read out of bounds.

#include "FuzzScratch.h"
#include "LibrarySample.h"

#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uStorageSheet.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"
#include "storage/uSaveSetManager.h"
#include "storage/uSetExporter.h"
#include "storage/uVeneerListFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace kestrix;
using namespace kestrix::fuzz;

namespace {

struct TFuzzState
{
    std::unique_ptr<QTemporaryDir> Folder;
    TLibrarySample Sample;
    QString Work;
    // The order and sheet the exporters run over.
    IStorageSheetPtr Sheet;
    IListOfElementsPtr Order;
};

TFuzzState &state()
{
    static TFuzzState instance;
    return instance;
}

bool writeFile(const QString &aPath, const QByteArray &aContent)
{
    QFile file(aPath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(aContent) == aContent.size();
}

[[noreturn]] void fail(const QString &aWhat)
{
    qFatal("library_readers_fuzz: %s", qPrintable(aWhat));
    std::abort();
}

// A fresh sheet folder with the sample's files, aContent standing for the file of aKind.
void readSheetFolder(TLibraryFile aKind, const QByteArray &aContent)
{
    const QString folder = state().Work + QStringLiteral("Fuzz.MAT/");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (int kind = lfMatrix; kind <= lfSetSeeds; ++kind) {
        const auto file = TLibraryFile(kind);
        writeFile(folder + LibraryFileName(file), file == aKind ? aContent : state().Sample.Files[file].first());
    }
    const IStorageSheetPtr sheet = LoadStorageSheet(folder, true);
    if (!sheet)
        return;
    // What the program asks of a loaded sheet first: its orders and their pieces, its off-cuts.
    const IListOfElementSetsPtr sets = sheet->ElementSets();
    for (int i = 0; sets && i < sets->Count(); ++i)
        if (const IListOfElementsPtr set = sets->GetSet(i))
            for (int e = 0; e < set->Count(); ++e)
                (void)set->GetElement(e)->GetArea();
    (void)sheet->ProductionWastes()->Count();
}

void readVeneerList(const QByteArray &aContent)
{
    const QString path = state().Work + LibraryFileName(lfVeneerList);
    writeFile(path, aContent);
    const IPtr<TListOfVeneer> list = TListOfVeneer::CreateWithBuiltIns();
    ReadVeneerListFile(path, *list);
}

void runExporter(const QByteArray &aContent)
{
    const QString path = state().Work + LibraryFileName(lfExporter);
    writeFile(path, aContent);
    TSetExporter exporter(path);
    exporter.SetClock([] { return QDateTime(QDate(2024, 6, 11), QTime(12, 0)); });
    (void)exporter.ExportLines(state().Order, state().Sheet);
    (void)exporter.DefaultOutputFileName(QStringLiteral("Sheet"), QStringLiteral("Order"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *aArgc, char ***aArgv)
{
    static QCoreApplication app(*aArgc, *aArgv);
    TFuzzState &s = state();
    s.Folder = ScratchFolder(QStringLiteral("kestrix-fuzz"));
    const QString programFolder = s.Folder->path() + QStringLiteral("/program/");
    UseDefaultSettings(programFolder);
    GetGlobalSettings()->GetApplicationSettings()->SetLogError(false);

    QString error;
    if (!MakeLibrarySample(programFolder, s.Sample, &error))
        fail(error);
    s.Sheet = LoadStorageSheet(s.Sample.SheetFolder, true);
    if (!s.Sheet || s.Sheet->ElementSets()->Count() == 0)
        fail(QStringLiteral("the sample sheet cannot be read back"));
    s.Order = s.Sheet->ElementSets()->GetSet(0);
    s.Work = s.Folder->path() + QStringLiteral("/work/");
    QDir().mkpath(s.Work);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *aData, std::size_t aSize)
{
    if (aSize == 0)
        return 0;
    const auto kind = TLibraryFile(aData[0] % lfCount);
    const QByteArray content(reinterpret_cast<const char *>(aData + 1), qsizetype(aSize - 1));
    switch (kind) {
    case lfVeneerList: readVeneerList(content); break;
    case lfExporter: runExporter(content); break;
    default: readSheetFolder(kind, content); break;
    }
    // Loading adds the sheet's cut tool and unknown edge bands to the process-wide lists: start them
    // anew so that they do not grow from input to input.
    ReleaseGlobalLists();
    return 0;
}
