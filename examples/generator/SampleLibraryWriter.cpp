/*
 * Builds the sample library in memory from the tables in SampleLibraryData and saves it with the
 * program's own store functions. WriteSampleLibrary points the global directory settings into the
 * target folder and zeroes the random seed. It then saves the veneer list, every sheet with its
 * saw, off-cuts and orders, the library sets, and finally the exporter definitions as raw files.
 * Parts refer to edge bands by name-derived UUIDs, so they match the veneer list without sharing
 * objects.
 */
#include "SampleLibraryWriter.h"

#include "SampleLibraryData.h"
#include "base/uRandom.h"
#include "model/uCutItem.h"
#include "model/uCutTool.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uStorageSheet.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"
#include "settings/uSafeFile.h"
#include "storage/uSaveSetManager.h"
#include "storage/uVeneerListFile.h"

#include <QDir>

#include <cmath>

namespace kestrix::sample {

namespace {

// Rounds to the nearest whole micrometre, halves away from zero: 0.5 mm gives 500, 0.0005 mm gives
// 1.
int micrometres(double aMillimetres)
{
    return int(std::lround(aMillimetres * 1000.0));
}

// Fixed identities, so that the sample's files are the same on every run.
QUuid bandId(int aBand)
{
    // Real bands count from 1, so band n is Bands()[n - 1], and n must not exceed the table's
    // size.
    if (aBand == None)
        return kNoVeneerID;
    static const QUuid space(QStringLiteral("{6b3f1c52-9a4e-4d7b-8f1e-2c5a7d9e0b13}"));
    // A version 5 UUID depends only on the namespace and the band's name, so every run gives the
    // same id, and two bands with one name would share it.
    return QUuid::createUuidV5(space, QString::fromUtf8(Bands()[std::size_t(aBand - 1)].name));
}

void addBands(IListOfVeneer &aVeneers)
{
    // Index i is band i + 1, matching bandId's offset.
    for (std::size_t i = 0; i < Bands().size(); ++i) {
        const TBandData &band = Bands()[i];
        IVeneerPtr veneer = New<TVeneer>(bandId(int(i) + 1), QString::fromUtf8(band.name),
                                         micrometres(band.thicknessMm), micrometres(band.reportAddMm),
                                         band.designIndex);
        veneer->SetColor(band.color);
        aVeneers.AddVeneer(veneer, false);
    }
}

IListOfElementsPtr makeSet(const TOrder &aOrder)
{
    IPtr<TListOfElements> set = New<TListOfElements>();
    set->SetName(QString::fromUtf8(aOrder.name));
    set->SetUsed(aOrder.used);
    for (const TPart &part : aOrder.parts) {
        ICutElementPtr element = New<TCutElement>(QString::fromUtf8(part.name), micrometres(part.lengthMm),
                                                  micrometres(part.widthMm), part.count, part.grain, nullptr);
        const IElementVeneerPtr edges = element->GetElementVeneer();
        // The four edge setters sit between BeginUpdateLoop and EndUpdateLoop, which must stay
        // paired.
        edges->BeginUpdateLoop();
        edges->SetTopVeneerGUID(bandId(part.top));
        edges->SetBottomVeneerGUID(bandId(part.bottom));
        edges->SetLeftVeneerGUID(bandId(part.left));
        edges->SetRightVeneerGUID(bandId(part.right));
        edges->EndUpdateLoop();
        set->Add(element);
    }
    return IListOfElementsPtr(set.get());
}

IStorageSheetPtr makeSheet(const TSheetData &aData)
{
    IStorageSheetPtr sheet = New<TStorageSheet>(true, true);
    const ICutMaterialPtr material = sheet->GetMaterial();
    material->SetName(QString::fromUtf8(aData.name));
    // The data's length goes to the material's width and its width to the height: a 2800 by 2070
    // sheet gets width 2800000 and height 2070000.
    material->SetWidth(micrometres(aData.lengthMm));
    material->SetHeight(micrometres(aData.widthMm));
    material->SetCount(aData.stock);

    const ISheetSettingsPtr settings = sheet->GetSettings();
    settings->SetSheetStructur(aData.grain);
    settings->SetUseSheetRegistry(aData.useStock);
    // Off-cut storage is switched on only for sheets that list off-cuts.
    settings->SetUseWasteStorage(!aData.offCuts.empty());
    settings->SetWasteStoragePrecent(20);
    // A negative trim becomes -1000 on all four sides, and 10 mm becomes 10000; the off-cut
    // pre-cut below is always -1000.
    const int trim = aData.trimMm < 0 ? -1000 : micrometres(aData.trimMm);
    settings->SetSheetPreCutValues({trim, trim, trim, trim});
    settings->SetWastePreCutValues({-1000, -1000, -1000, -1000});

    ICutToolPtr saw = New<TCutTool>();
    // Each sheet gets its own saw, named after its material and added to the global tool list
    // before the sheet takes it.
    saw->SetName(QStringLiteral("Panel saw ") + material->GetName());
    saw->SetCurfWidth(micrometres(aData.kerfMm));
    saw->SetMultiSchemeCutting(true);
    saw->SetPacketCutting(true);
    GlobalCutTools()->AddCutTool(saw, true);
    sheet->SetCutTool(saw);

    for (const TOffCut &offCut : aData.offCuts)
        sheet->AddWaste(New<TCutWaste>(QString::fromUtf8(offCut.name), micrometres(offCut.lengthMm),
                                       micrometres(offCut.widthMm), offCut.count, true));
    for (const TOrder &order : aData.orders)
        sheet->ElementSets()->Add(makeSet(order));
    return sheet;
}

} // namespace

bool WriteSampleLibrary(const QString &aProgramFolder, QString *aError)
{
    QString root = QDir(aProgramFolder).absolutePath() + QLatin1Char('/');
    if (!QDir().mkpath(root)) {
        *aError = QStringLiteral("cannot make %1").arg(root);
        return false;
    }
    // These directory settings are process-wide and are redirected into root before anything is
    // saved.
    const IDirectoriesPtr directories = GetGlobalSettings()->GetDirectories();
    directories->SetSheetsFolder(root);
    directories->SetElementSetsFolder(root + QLatin1String("Baza/"));
    directories->SetVeneerListFolder(root);
    // Stored seeds of 0 mean "none"; a generator at 0 writes them as such.
    RandomGenerator().SetRandSeed(0);

    const IListOfVeneerPtr veneers = GlobalVeneerList();
    addBands(*veneers);
    // Each step stops at the first failure and leaves the files already written in place.
    if (!SaveVeneerList(*veneers)) {
        *aError = QStringLiteral("cannot write the veneer list");
        return false;
    }
    for (const TSheetData &data : Sheets()) {
        if (!SaveStorageSheet(QString(), makeSheet(data))) {
            *aError = QStringLiteral("cannot write the sheet %1").arg(QString::fromUtf8(data.name));
            return false;
        }
    }
    IListOfElementSetsPtr library = New<TListOfElementSets>();
    for (const TOrder &order : LibrarySets())
        library->Add(makeSet(order));
    if (!SaveListOfElementSets(library, root + QLatin1String("Baza/"))) {
        *aError = QStringLiteral("cannot write the library sets");
        return false;
    }
    // The exporters folder of the settings' default, beside the program.
    const QString exporters = root + QLatin1String("@_SetExporters/");
    QDir().mkpath(exporters);
    for (const TExporterFile &exporter : SetExporters()) {
        // The content is written up to its terminating NUL, keeping its CR LF line ends; aError is
        // handed on to WriteFileAtomically rather than set here.
        if (!WriteFileAtomically(exporters + QString::fromUtf8(exporter.fileName), QByteArray(exporter.content), aError))
            return false;
    }
    return true;
}

} // namespace kestrix::sample
