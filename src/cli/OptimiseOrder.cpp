/*
 * Finds the sheet and order that an optimise run cuts: either by unique name among the library's
 * shown sheets and their orders, or by building a new sheet, cut tool and order from a parts file,
 * an optional off-cuts file and the ad-hoc options. Lookups walk each list through its mapper, so
 * only displayed items count, and a name must match exactly one item or the call fails with a
 * one-line reason. The ad-hoc path sets up the sheet's material and settings, attaches a tool
 * derived from the standard cut tool, and adds the tool and the sheet to the process-wide lists
 * before returning. A separate check finds the first element whose net size needs more decimals
 * than the machine precision.
 */
#include "cli/OptimiseOrder.h"

#include "cli/PartsCsv.h"
#include "model/uCutItem.h"
#include "model/uCutTask.h"
#include "model/uCutTool.h"
#include "model/uDimensionCalc.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uStorageSheet.h"

#include <QFileInfo>

#include <vector>

namespace kestrix::cli {

namespace {

// "No pre-cut" as the sheet settings hold it.
constexpr int kNoPreCut = -1000;

// The items of a list in its display order.
template <class TPtr, class TGet> std::vector<TPtr> shownItems(const IListOfItems &aList, TGet aGet)
{
    // The mapper yields list indices in display order. A null mapper gives an empty vector, and
    // positions whose getter returns null are skipped, so the result can be shorter than the
    // mapper.
    std::vector<TPtr> items;
    const IIntegerArrayPtr mapper = aList.Mapper();
    for (int position = 0; mapper && position < mapper->Length(); ++position)
        if (TPtr item = aGet(mapper->Get(position)))
            items.push_back(item);
    return items;
}

// A sheet without a material gets an empty name, so it can only match an empty aName.
QString materialName(const IStorageSheetPtr &aSheet)
{
    const ICutMaterialPtr material = aSheet->GetMaterial();
    return material ? material->GetName() : QString();
}

// The shown sheets of the library whose material is named aName.
std::vector<IStorageSheetPtr> sheetsNamed(const QString &aName)
{
    // Without a global sheet list nothing matches, and callers then report the name as unknown.
    const IListOfStorageSheetsPtr sheets = GlobalStorageSheets();
    if (!sheets)
        return {};
    std::vector<IStorageSheetPtr> named;
    for (const IStorageSheetPtr &sheet :
         shownItems<IStorageSheetPtr>(*sheets, [&](int aIndex) { return sheets->GetSheet(aIndex); }))
        if (materialName(sheet) == aName)
            named.push_back(sheet);
    return named;
}

// The orders of aSheet named aName; reading them loads the sheet's orders.
std::vector<IListOfElementsPtr> ordersNamed(IStorageSheet &aSheet, const QString &aName)
{
    const IListOfElementSetsPtr sets = aSheet.ElementSets();
    if (!sets)
        return {};
    std::vector<IListOfElementsPtr> named;
    for (const IListOfElementsPtr &order :
         shownItems<IListOfElementsPtr>(*sets, [&](int aIndex) { return sets->GetSet(aIndex); }))
        if (order->GetName() == aName)
            named.push_back(order);
    return named;
}

ICutToolPtr makeCutTool(const TAdHocSheetOptions &aSheet)
{
    // Only options that were given change the tool. For example, with only Kerf set, every other
    // limit and switch keeps the standard tool's value.
    const ICutToolPtr tool = CreateStandardCutTool();
    if (aSheet.Kerf)
        tool->SetCurfWidth(*aSheet.Kerf);
    if (aSheet.MaxCut)
        tool->SetMaxDistanceOfCut(*aSheet.MaxCut);
    if (aSheet.MaxRip)
        tool->SetMaxWidthCutDistance(*aSheet.MaxRip);
    if (aSheet.MinCut)
        tool->SetMinWidthCutDistance(*aSheet.MinCut);
    if (aSheet.NoPacket)
        tool->SetPacketCutting(false);
    if (aSheet.NoMultiScheme)
        tool->SetMultiSchemeCutting(false);
    if (aSheet.Strips)
        tool->SetCutStripeKind(*aSheet.Strips);
    // The cut task finds its tool by identifier in the process-wide list.
    GlobalCutTools()->AddCutTool(tool, true);
    return tool;
}

void applySheetOptions(IStorageSheet &aSheet, const TAdHocSheetOptions &aOptions)
{
    const ICutMaterialPtr material = aSheet.GetMaterial();
    // Length goes to the material's width and Width to its height, as the option fields note.
    material->SetWidth(aOptions.Length);
    material->SetHeight(aOptions.Width);
    // A missing Stock leaves the boards uncounted, and it also turns the sheet registry off
    // further down, so both follow the same option.
    material->SetCount(aOptions.Stock.value_or(kUncountedBoards));

    const ISheetSettingsPtr settings = aSheet.GetSettings();
    settings->SetSheetStructur(aOptions.Grain);
    // The command line describes the whole board: a reel among the ini's defaults would quietly
    // replace its length.
    settings->SetItsReel(false);
    settings->SetAddCurfWidthToSheetBase(true);
    settings->SetAddCurfWidthToWasteBase(true);
    // A missing trim becomes kNoPreCut on all four edges. A given trim of 5000 µm sets {5000,
    // 5000, 5000, 5000}.
    const int trim = aOptions.Trim.value_or(kNoPreCut);
    settings->SetSheetPreCutValues({trim, trim, trim, trim});
    const int offcutTrim = aOptions.OffcutTrim.value_or(kNoPreCut);
    settings->SetWastePreCutValues({offcutTrim, offcutTrim, offcutTrim, offcutTrim});
    settings->SetUseSheetRegistry(aOptions.Stock.has_value());
    // Waste storage is used only when an off-cuts file was named, but the percentage is set either
    // way (20 unless given).
    settings->SetUseWasteStorage(!aOptions.OffcutsFile.isEmpty());
    settings->SetWasteStoragePrecent(aOptions.OffcutPercent);
}

IListOfElementsPtr makeOrder(const QString &aName, const std::vector<TCsvItem> &aParts)
{
    const IListOfElementsPtr order = New<TListOfElements>();
    order->SetName(aName);
    order->Lock();
    // Each CSV line becomes one element with its own count and grain, in file order, so repeated
    // names stay separate elements.
    for (const TCsvItem &part : aParts)
        order->Add(New<TCutElement>(part.Name, part.Length, part.Width, part.Count, part.Grain));
    order->Unlock();
    return order;
}

} // namespace

bool FindLibrarySheet(const QString &aName, IStorageSheetPtr &aSheet, QString &aError)
{
    const std::vector<IStorageSheetPtr> sheets = sheetsNamed(aName);
    // Exactly one match is required: none gives "no sheet named", two or more give "more than
    // one". A duplicated material name therefore cannot be picked by name at all.
    if (sheets.size() != 1) {
        aError = sheets.empty() ? QStringLiteral("no sheet named \"%1\" in the library").arg(aName)
                                : QStringLiteral("more than one sheet is named \"%1\"").arg(aName);
        return false;
    }
    aSheet = sheets.front();
    return true;
}

std::vector<IListOfElementsPtr> SheetOrdersNamed(IStorageSheet &aSheet, const QString &aName)
{
    // Exposes the file-local lookup unchanged. An empty vector covers both a sheet without element
    // sets and no match.
    return ordersNamed(aSheet, aName);
}

bool FindLibraryOrder(const TOptimiseOptions &aOptions, TOrderOnSheet &aResult, QString &aError)
{
    IStorageSheetPtr sheet;
    if (!FindLibrarySheet(aOptions.Sheet, sheet, aError))
        return false;
    const std::vector<IListOfElementsPtr> orders = ordersNamed(*sheet, aOptions.Order);
    if (orders.size() != 1) {
        aError = orders.empty()
                     ? QStringLiteral("the sheet \"%1\" has no order named \"%2\"").arg(aOptions.Sheet, aOptions.Order)
                     : QStringLiteral("the sheet \"%1\" has more than one order named \"%2\"")
                           .arg(aOptions.Sheet, aOptions.Order);
        return false;
    }
    aResult.Sheet = sheet;
    aResult.Order = orders.front();
    return true;
}

bool MakeAdHocOrder(const TOptimiseOptions &aOptions, TOrderOnSheet &aResult, QString &aError)
{
    std::vector<TCsvItem> parts;
    // The parts file is read first, so its error is the one reported. The off-cuts file is read
    // only when named, and any failure returns before a sheet or tool is created or listed.
    if (!ReadPartsCsv(aOptions.PartsFile, parts, aError))
        return false;
    std::vector<TCsvItem> offcuts;
    if (!aOptions.AdHoc.OffcutsFile.isEmpty() && !ReadOffcutsCsv(aOptions.AdHoc.OffcutsFile, offcuts, aError))
        return false;

    const IStorageSheetPtr sheet = New<TStorageSheet>(true, true);
    applySheetOptions(*sheet, aOptions.AdHoc);
    // makeCutTool already adds the tool to the global list, so each ad-hoc call adds one more tool
    // there.
    sheet->SetCutTool(makeCutTool(aOptions.AdHoc));
    for (const TCsvItem &offcut : offcuts)
        sheet->AddWaste(New<TCutWaste>(offcut.Name, offcut.Length, offcut.Width, offcut.Count, true));
    // The cut task finds its sheet by identifier in the process-wide list.
    GlobalStorageSheets()->Add(sheet);

    aResult.Sheet = sheet;
    // The order is named after the parts file without its folder and last extension:
    // "/tmp/kitchen.v2.csv" gives "kitchen.v2".
    aResult.Order = makeOrder(QFileInfo(aOptions.PartsFile).completeBaseName(), parts);
    return true;
}

ICutElementPtr FirstElementBeyondMachinePrecision(const IListOfElements &aOrder, int aMachinePrecision)
{
    const IDimensionCalcPtr calc = GetDimensionCalc();
    // Walks storage order, unlike the display-order lookups above, and skips null elements.
    // opaDoNothing asks for unrounded sizes, and the first element with extra decimals in either
    // width or height is returned.
    for (int i = 0; i < aOrder.Count(); ++i) {
        const ICutElementPtr element = aOrder.GetElement(i);
        if (!element)
            continue;
        if (calc->ExtraMachineDecimals(element->GetWidthNetto(opaDoNothing, aMachinePrecision)) != 0
            || calc->ExtraMachineDecimals(element->GetHeightNetto(opaDoNothing, aMachinePrecision)) != 0)
            return element;
    }
    return nullptr;
}

} // namespace kestrix::cli
