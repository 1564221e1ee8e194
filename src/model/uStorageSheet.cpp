/*
 * Judges whether elements and off-cuts fit a storage sheet, and keeps the sheet's material,
 * settings, cut tool, orders and off-cuts together. A dimension check starts at CheckDimensions or
 * at one of the TestElement/TestWaste overloads. It derives work lengths from the material size
 * minus the sheet pre-cuts, applies the tool's minimum, maximum and kerf gates, and then runs
 * FitAxis on each axis, either in the given orientation or with the longer side along the longer
 * work length. A library sheet loads its orders and off-cuts through a loader callback the first
 * time their accessors are used. Three forwarding observers turn changes of the material, the tool
 * and the order list into the sheet's own notifications; the destructor unregisters them.
 */
#include "model/uStorageSheet.h"

#include "model/uCutItem.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uSheetSettings.h"
#include "settings/uGlobalSettings.h"

#include <algorithm>
#include <limits>

namespace kestrix {

namespace {

// Passes a notification on to one member function of the sheet. Held only by the sheet, so the raw
// back pointer never outlives it.
class TSheetSourceObserver : public TObserver
{
public:
    using THandler = void (TStorageSheet::*)();
    TSheetSourceObserver(TStorageSheet *aSheet, THandler aHandler) : fSheet(aSheet), fHandler(aHandler) {}
    // The notification's argument is ignored; each observer only calls the sheet handler it was
    // built with.
    void Notify(IInterface *) override { (fSheet->*fHandler)(); }

private:
    TStorageSheet *fSheet;
    THandler fHandler;
};

int clampToInt(std::int64_t aValue)
{
    // Narrows 64-bit lengths for the int fields of the results by pinning them to the int range
    // instead of letting them wrap. Example: 3000000000 becomes 2147483647 rather than a negative
    // number.
    return int(std::clamp<std::int64_t>(aValue, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

TAxisFit fits(std::int64_t aFull)
{
    // A fitting axis is not bad, reports ciesOK and gives the full work length as its maximum.
    return {ciesOK, false, aFull};
}

TAxisFit bad(TCutItemErrorStatus aCause, std::int64_t aMaximum)
{
    return {aCause, true, aMaximum};
}

// A pre-cut as the saw takes it: nothing for a negative value, and one kerf more when the sheet says
// every trim cut also removes a kerf.
std::int64_t effectivePreCut(int aPreCut, bool aAddKerf, std::int64_t aKerf)
{
    // Example: pre-cut -5 with kerf 4 and aAddKerf gives 4, so the kerf is counted even where no
    // trim width is set.
    const std::int64_t value = std::max(aPreCut, 0);
    return aAddKerf ? value + aKerf : value;
}

std::int64_t withoutPreCut(std::int64_t aLength, std::int64_t aPreCut)
{
    // Only a positive pre-cut shortens the length; a zero from effectivePreCut leaves it
    // unchanged.
    return aPreCut > 0 ? aLength - aPreCut : aLength;
}

void setFlags(TDimensionCheck &aCheck, bool aWidthWrong, bool aHeightWrong)
{
    aCheck.WidthWrong = aWidthWrong;
    aCheck.HeightWrong = aHeightWrong;
}

} // namespace

// ---- Axis fit -------------------------------------------------------------------------------------

std::int64_t NeededLength(std::int64_t aDimension, const TAxisFitRules &aRules)
{
    // Example: dimension 600, minimum cut 10 and kerf 4 give 614. With minimum 0 the kerf is not
    // added either, and the result is 600.
    return aRules.MinCut > 0 ? aDimension + aRules.MinCut + aRules.Kerf : aDimension;
}

TAxisFit FitAxis(std::int64_t aDimension, std::int64_t aFull, std::int64_t aOneSided, const TAxisFitRules &aRules)
{
    // Short names keep the branch tests below readable; each is bound to the argument or rule
    // beside it.
    const std::int64_t d = aDimension;
    const std::int64_t A = aFull;
    const std::int64_t L = aOneSided;
    const std::int64_t k = aRules.Kerf;
    const std::int64_t m = aRules.MinCut;
    const std::int64_t n = NeededLength(d, aRules);
    const bool E = aRules.ExactLastBase;
    const bool R = aRules.ReduceRedundBaseCut;

    // A dimension longer than the full work length never fits, whatever the rules, and the full
    // length is reported as its maximum.
    if (A < d)
        return bad(ciesDim, A);

    if (A == d) {
        // Exactly the work length: only the far pre-cut, if the saw has to make it, can be too narrow.
        if (E || L - A <= k || n <= L)
            return fits(A);
        return bad(ciesMinCutOff, L - m - k);
    }

    // The dimension is shorter than the work length: what is left beside it must be cut off.
    if (E && R) {
        if (d + k < A && A < n)
            return bad(ciesMinCutOff, A - m - k);
        return fits(A);
    }
    if (E) {
        // With exact trimming alone, a leftover narrower than a kerf is a dimension error rather
        // than a cut-off error.
        if (A < d + k)
            return bad(ciesDim, A);
        if (d + k < A && A < n)
            return bad(ciesMinCutOff, A - m - k);
        return fits(A);
    }
    // No far pre-cut, since the one-sided length equals the full one. Example: d = 995, A = L =
    // 1000, k = 4, m = 10: 999 < 1000 < 1009, so ciesMinCutOff with maximum 1000 - 10 - 4 = 986.
    if (A == L) {
        if (d + k > L)
            return bad(ciesDim, A);
        if (d + k < L && L < n)
            return bad(ciesMinCutOff, L - m - k);
        return fits(A);
    }
    // A far pre-cut no wider than a kerf: the leftover is measured against the one-sided length.
    if (L - A <= k) {
        if (d + k < L && L < n)
            return bad(ciesMinCutOff, L - m - k);
        return fits(A);
    }
    // A wider far pre-cut: dimension, kerf and minimum cut must fit the one-sided length. Example:
    // d = 600, A = 1000, L = 1010, k = 4, m = 10 gives n = 614 <= 1010, so it fits with maximum
    // 1000.
    if (n > L)
        return bad(ciesMinCutOff, L - m - k);
    return fits(A);
}

bool AxisAdmits(std::int64_t aFull, std::int64_t aDimension, const TAxisFitRules &aRules)
{
    // Unlike FitAxis, ignores the one-sided length and the engine rules. Example: full 1000,
    // dimension 995, k = 4, m = 10 needs 1009, so it is not admitted.
    return aFull == aDimension || (aFull > aDimension && aFull >= NeededLength(aDimension, aRules));
}

// ---- TStorageSheet --------------------------------------------------------------------------------

TStorageSheet::TStorageSheet(bool aItsNewSheet, bool aVisible)
    : fSetsReadFromDisk(aItsNewSheet), fSheetGUID(QUuid::createUuid()), fVisible(aVisible)
{
    // The observers are made before any source is registered, since the AddObserver calls below
    // and SetCutTool use them.
    fMaterialObserver = New<TSheetSourceObserver>(this, &TStorageSheet::materialChanged);
    fToolObserver = New<TSheetSourceObserver>(this, &TStorageSheet::cutToolChanged);
    fSetsObserver = New<TSheetSourceObserver>(this, &TStorageSheet::elementSetsChanged);

    // Default format and settings come from the global settings; a later SetMaterial or
    // SetSettings replaces them, as Clone does.
    const TDefaultStorageSheetValues defaults = GetGlobalSettings()->GetDefaultStorageSheetValues();
    fMaterial = New<TCutMaterial>(defaults.Name, defaults.Width, defaults.Height, defaults.Count, true);

    IPtr<TSheetSettings> settings = New<TSheetSettings>();
    settings->SetSheetPreCutValues(defaults.SheetPreCut);
    settings->SetWastePreCutValues(defaults.WastePreCut);
    settings->SetStripBaseValue(defaults.StripBaseValue);
    settings->SetSheetStructur(defaults.Structure);
    settings->SetItsReel(defaults.ItsReel);
    settings->SetUseWasteStorage(defaults.UseWasteStorage);
    settings->SetUseSheetRegistry(defaults.UseSheetRegistry);
    settings->SetWasteStoragePrecent(defaults.Precent);
    settings->SetAutoWasteValues(defaults.AutoWaste);
    fSettings = settings;

    fElementSets = New<TListOfElementSets>();
    fProductionWastes = New<TListOfWastes>();
    // These registrations pair with the RemoveObserver calls in the destructor.
    fElementSets->AddObserver(fSetsObserver.get());
    fMaterial->AddObserver(fMaterialObserver.get());

    const IListOfCutToolsPtr tools = GlobalCutTools();
    // Without a listed tool the tool identifier stays null and GetCutTool returns null.
    if (tools && tools->Count() > 0)
        SetCutTool(tools->GetCutToolIdx(0));
}

TStorageSheet::~TStorageSheet()
{
    // Each observer is removed from the very source it was added to, so no source keeps calling a
    // destroyed sheet.
    if (fObservedTool)
        fObservedTool->RemoveObserver(fToolObserver.get());
    if (fMaterial)
        fMaterial->RemoveObserver(fMaterialObserver.get());
    if (fElementSets)
        fElementSets->RemoveObserver(fSetsObserver.get());
}

ICutToolPtr TStorageSheet::GetCutTool() const
{
    // Looked up by identifier on every call, so the result is whatever the global list holds under
    // that identifier.
    if (fCutToolGUID.isNull())
        return nullptr;
    return GlobalCutTools()->GetCutToolGUID(fCutToolGUID);
}

void TStorageSheet::loadSetsOnFirstUse()
{
    if (fSetsReadFromDisk)
        return;
    // Marked first: the loader fills the lists through the very accessors that brought us here.
    fSetsReadFromDisk = true;
    // Without a folder or a loader the lists stay empty, but the sheet now counts as loaded, so
    // ElementSetCount switches to the list's own count.
    if (!fFolder.isEmpty() && fSetsLoader)
        fSetsLoader(*this);
}

IListOfWastesPtr TStorageSheet::ProductionWastes()
{
    loadSetsOnFirstUse();
    return fProductionWastes;
}

IListOfElementSetsPtr TStorageSheet::ElementSets()
{
    loadSetsOnFirstUse();
    return fElementSets;
}

bool TStorageSheet::IsModified() const
{
    // A sheet whose orders were never loaded reports no changes. The fields are read directly, so
    // this const check never triggers a load.
    if (!fSetsReadFromDisk)
        return false;
    // Any modified order set or a modified off-cut list makes the sheet modified; null sets are
    // skipped.
    for (int i = 0; i < fElementSets->Count(); ++i)
        if (const IListOfElementsPtr set = fElementSets->GetSet(i); set && set->GetModified())
            return true;
    return fProductionWastes->GetModified();
}

void TStorageSheet::SetMaterial(const ICutMaterialPtr &aValue)
{
    // The observer moves from the old material to the new one, leaving one registration; a null
    // value leaves the sheet without material and unregistered.
    if (fMaterial)
        fMaterial->RemoveObserver(fMaterialObserver.get());
    fMaterial = aValue;
    if (fMaterial)
        fMaterial->AddObserver(fMaterialObserver.get());
}

void TStorageSheet::SetCutTool(const ICutToolPtr &aValue)
{
    if (fObservedTool)
        fObservedTool->RemoveObserver(fToolObserver.get());
    fObservedTool = aValue;
    // The identifier is what GetCutTool resolves; a null tool clears it.
    fCutToolGUID = aValue ? aValue->GetGUID() : QUuid();
    if (fObservedTool)
        fObservedTool->AddObserver(fToolObserver.get());
}

int TStorageSheet::ElementSetCount() const
{
    // Before loading, returns the count set by SetCountOfSetsOnlyBeforReadFromaDisk without
    // touching the list; afterwards it returns the list's own count.
    return fSetsReadFromDisk ? fElementSets->Count() : fElementSetsCount;
}

void TStorageSheet::SetCountOfSetsOnlyBeforReadFromaDisk(int aCount)
{
    // Ignored once loaded, so it cannot contradict the list's count.
    if (!fSetsReadFromDisk)
        fElementSetsCount = aCount;
}

void TStorageSheet::AddWaste(const ICutWastePtr &aWaste)
{
    // Going through ProductionWastes loads a library sheet's off-cuts first, so the change is made
    // to the loaded list; a null off-cut is ignored.
    if (aWaste)
        ProductionWastes()->Add(aWaste);
}

void TStorageSheet::RemoveWaste(const ICutWastePtr &aWaste)
{
    if (aWaste)
        ProductionWastes()->Remove(aWaste);
}

void TStorageSheet::materialChanged()
{
    // Material and tool changes notify with a null subject, while elementSetsChanged calls
    // Changed(), which passes the sheet itself.
    TObserved::Changed(nullptr);
}

void TStorageSheet::cutToolChanged()
{
    TObserved::Changed(nullptr);
}

void TStorageSheet::elementSetsChanged()
{
    Changed();
}

// ---- Dimensions -----------------------------------------------------------------------------------

ISheetSettingsPtr TStorageSheet::settingsOrDefault() const
{
    if (fSettings)
        return fSettings;
    // A fresh default object on each call, never stored, so a sheet without settings still
    // measures with default pre-cuts.
    return New<TSheetSettings>();
}

std::int64_t TStorageSheet::kerf() const
{
    const ICutToolPtr tool = GetCutTool();
    // No tool means no kerf.
    return tool ? tool->GetCurfWidth() : 0;
}

TStorageSheet::TWorkLengths TStorageSheet::workLengths() const
{
    const ISheetSettingsPtr settings = settingsOrDefault();
    const TPreCutValues preCuts = settings->GetSheetPreCutValues();
    const bool addKerf = settings->GetAddCurfWidthToSheetBase();
    const std::int64_t k = kerf();
    const std::int64_t left = effectivePreCut(preCuts.LeftWidth, addKerf, k);
    const std::int64_t right = effectivePreCut(preCuts.RightWidth, addKerf, k);
    const std::int64_t top = effectivePreCut(preCuts.TopWidth, addKerf, k);
    const std::int64_t bottom = effectivePreCut(preCuts.BottomWidth, addKerf, k);

    // A reel's width is kReelWidth whatever the material; without material both lengths start at
    // 0.
    const std::int64_t width = settings->GetItsReel() ? kReelWidth : (fMaterial ? fMaterial->GetWidth() : 0);
    const std::int64_t height = fMaterial ? fMaterial->GetHeight() : 0;

    TWorkLengths lengths;
    // One-sided lengths lose only the left and top pre-cuts, full lengths the right and bottom
    // too. Example: width 2800, pre-cuts 10, kerf 4 added: each becomes 14, one-sided 2786, full
    // 2772.
    lengths.OneSidedWidth = withoutPreCut(width, left);
    lengths.OneSidedHeight = withoutPreCut(height, top);
    lengths.FullWidth = withoutPreCut(lengths.OneSidedWidth, right);
    lengths.FullHeight = withoutPreCut(lengths.OneSidedHeight, bottom);
    return lengths;
}

TMaterialSize TStorageSheet::GetWorkArea() const
{
    const TWorkLengths lengths = workLengths();
    return {clampToInt(lengths.FullWidth), clampToInt(lengths.FullHeight)};
}

TCutItemErrorStatusSet TStorageSheet::CheckDimensions(int aWidth, int aHeight, bool aStructure, bool aUseTool,
                                                      TDimensionCheck &aCheck) const
{
    // Reset first, so fields no branch sets keep their defaults.
    aCheck = {};
    // Off-cuts come this way (see TestWaste), limited only by the minimum item size and the
    // material size, capped at kMaximumWasteDimension.
    if (!aUseTool)
        return checkWithoutTool(aWidth, aHeight, aCheck);
    return checkWithTool(aWidth, aHeight, aStructure, aCheck);
}

TCutItemErrorStatusSet TStorageSheet::checkWithoutTool(int aWidth, int aHeight, TDimensionCheck &aCheck) const
{
    aCheck.Minimum = kMinimumItemDimension;
    // Without material the maximum is 0, so every dimension is wrong.
    aCheck.MaximumWidth = std::min(fMaterial ? fMaterial->GetWidth() : 0, kMaximumWasteDimension);
    aCheck.MaximumHeight = std::min(fMaterial ? fMaterial->GetHeight() : 0, kMaximumWasteDimension);
    setFlags(aCheck, aWidth < kMinimumItemDimension || aWidth > aCheck.MaximumWidth,
             aHeight < kMinimumItemDimension || aHeight > aCheck.MaximumHeight);
    if (aCheck.WidthWrong || aCheck.HeightWrong)
        return ciesDim;
    return ciesOK;
}

TCutItemErrorStatusSet TStorageSheet::checkWithTool(int aWidth, int aHeight, bool aStructure,
                                                    TDimensionCheck &aCheck) const
{
    // A sheet whose tool is gone is judged as if cut with a saw without kerf or limits, rather than
    // not at all.
    const ICutToolPtr tool = GetCutTool();
    const IEngineSettingsPtr engine = GetGlobalSettings()->GetEngineSettings();
    TAxisFitRules rules;
    // Without a tool, MinCut, Kerf and maxCut are 0, which switches off their gates below.
    rules.MinCut = tool ? tool->GetMinWidthCutDistance() : 0;
    rules.Kerf = tool ? tool->GetCurfWidth() : 0;
    rules.ExactLastBase = engine->GetExactLastBase();
    rules.ReduceRedundBaseCut = engine->GetReduceRedundBaseCut();
    const int maxCut = tool ? tool->GetMaxDistanceOfCut() : 0;

    const TWorkLengths lengths = workLengths();
    // The orientation is kept only when both the sheet's structure setting and the item's
    // structure flag are set.
    const bool keepOrientation = settingsOrDefault()->GetSheetStructur() && aStructure;
    aCheck.Minimum = kMinimumItemDimension;
    if (keepOrientation) {
        aCheck.MaximumWidth = clampToInt(lengths.FullWidth);
        aCheck.MaximumHeight = clampToInt(lengths.FullHeight);
    } else {
        // When turning is allowed, the width limit is the longer work length and the height limit
        // the shorter.
        aCheck.MaximumWidth = clampToInt(std::max(lengths.FullWidth, lengths.FullHeight));
        aCheck.MaximumHeight = clampToInt(std::min(lengths.FullWidth, lengths.FullHeight));
    }

    // The gates run in this order and the first failure decides both the status and the limits
    // reported: minimum item size, tool minimum cut width, tool maximum cut distance, then the
    // fit.
    if (aWidth < kMinimumItemDimension || aHeight < kMinimumItemDimension) {
        setFlags(aCheck, aWidth < kMinimumItemDimension, aHeight < kMinimumItemDimension);
        return ciesDim;
    }
    if (rules.MinCut > 0 && (aWidth < rules.MinCut || aHeight < rules.MinCut)) {
        setFlags(aCheck, aWidth < rules.MinCut, aHeight < rules.MinCut);
        // Reports the tool's minimum in place of the general one.
        aCheck.Minimum = int(rules.MinCut);
        return ciesMinCutOff;
    }
    if (maxCut > 0 && (aWidth > maxCut || aHeight > maxCut)) {
        setFlags(aCheck, aWidth > maxCut, aHeight > maxCut);
        // Both limits report maxCut, whichever side exceeded it.
        aCheck.MaximumWidth = maxCut;
        aCheck.MaximumHeight = maxCut;
        return ciesMaxCutDis;
    }
    if (keepOrientation)
        return fitKeepingOrientation(aWidth, aHeight, lengths, rules, aCheck);
    return fitTurning(aWidth, aHeight, lengths, rules, aCheck);
}

TCutItemErrorStatusSet TStorageSheet::fitKeepingOrientation(int aWidth, int aHeight, const TWorkLengths &aLengths,
                                                            const TAxisFitRules &aRules,
                                                            TDimensionCheck &aCheck) const
{
    // Each side is fitted on its own axis only; turning is not tried.
    const TAxisFit width = FitAxis(aWidth, aLengths.FullWidth, aLengths.OneSidedWidth, aRules);
    const TAxisFit height = FitAxis(aHeight, aLengths.FullHeight, aLengths.OneSidedHeight, aRules);
    setFlags(aCheck, width.Bad, height.Bad);
    aCheck.MaximumWidth = clampToInt(width.Maximum);
    aCheck.MaximumHeight = clampToInt(height.Maximum);
    // Two failing axes collapse into ciesSomethingWrongWithDim alone, dropping the individual
    // causes.
    if (width.Bad && height.Bad)
        return ciesSomethingWrongWithDim;
    TCutItemErrorStatusSet result(ciesOK);
    // A failing axis leaves its cause in the set; the ciesOK added by the fitting axis is removed
    // below.
    result.Include(width.Cause);
    result.Include(height.Cause);
    if (width.Bad || height.Bad)
        result.Exclude(ciesOK);
    return result;
}

TCutItemErrorStatusSet TStorageSheet::fitTurning(int aWidth, int aHeight, const TWorkLengths &aLengths,
                                                 const TAxisFitRules &aRules, TDimensionCheck &aCheck) const
{
    // The longer element side goes along the longer work length; on a square work area the height
    // counts as the longer, and of a square element the width.
    const bool heightIsLonger = aLengths.FullHeight >= aLengths.FullWidth;
    // Example: a work area of 2772 x 2050 makes the width the big axis. An element of 500 x 2000
    // puts 2000 along 2772 and 500 across 2050.
    const std::int64_t bigFull = heightIsLonger ? aLengths.FullHeight : aLengths.FullWidth;
    const std::int64_t bigOneSided = heightIsLonger ? aLengths.OneSidedHeight : aLengths.OneSidedWidth;
    const std::int64_t smallFull = heightIsLonger ? aLengths.FullWidth : aLengths.FullHeight;
    const std::int64_t smallOneSided = heightIsLonger ? aLengths.OneSidedWidth : aLengths.OneSidedHeight;
    const bool widthIsLonger = aWidth >= aHeight;
    const int longSide = std::max(aWidth, aHeight);
    const int shortSide = std::min(aWidth, aHeight);

    const TAxisFit along = FitAxis(longSide, bigFull, bigOneSided, aRules);
    const TAxisFit across = FitAxis(shortSide, smallFull, smallOneSided, aRules);
    TCutItemErrorStatusSet result(ciesOK);
    result.Include(along.Cause);
    result.Include(across.Cause);
    if (along.Bad || across.Bad) {
        result.Exclude(ciesOK);
        // Failures map back to the element's own width and height; a square element's width counts
        // as its long side.
        const TAxisFit &widthFit = widthIsLonger ? along : across;
        const TAxisFit &heightFit = widthIsLonger ? across : along;
        setFlags(aCheck, widthFit.Bad, heightFit.Bad);
        aCheck.MaximumWidth = clampToInt(widthFit.Maximum);
        aCheck.MaximumHeight = clampToInt(heightFit.Maximum);
        return result;
    }

    // Passing both axes is not enough. AxisAdmits must also accept either both sides across the
    // short length, or the long side along and the short side across.
    const bool fitsAcrossEitherWay = AxisAdmits(smallFull, aWidth, aRules) && AxisAdmits(smallFull, aHeight, aRules);
    const bool fitsLongAlong = AxisAdmits(bigFull, longSide, aRules) && AxisAdmits(smallFull, shortSide, aRules);
    if (fitsAcrossEitherWay || fitsLongAlong)
        return ciesOK;
    // Neither side is flagged, since each fits alone; the limits are each work length less minimum
    // cut and kerf.
    setFlags(aCheck, false, false);
    aCheck.MaximumWidth = clampToInt(bigFull - aRules.MinCut - aRules.Kerf);
    aCheck.MaximumHeight = clampToInt(smallFull - aRules.MinCut - aRules.Kerf);
    return ciesSomethingWrongWithDim;
}

// ---- Element and off-cut tests --------------------------------------------------------------------

TCutItemErrorStatusSet TStorageSheet::TestElement(ICutElement *aElement) const
{
    TDimensionCheck check;
    // The overloads differ only in how much of the check they hand back.
    return TestElement(aElement, check);
}

TCutItemErrorStatusSet TStorageSheet::TestElement(ICutElement *aElement, bool &aWidthWrong, bool &aHeightWrong) const
{
    TDimensionCheck check;
    const TCutItemErrorStatusSet result = TestElement(aElement, check);
    aWidthWrong = check.WidthWrong;
    aHeightWrong = check.HeightWrong;
    return result;
}

TCutItemErrorStatusSet TStorageSheet::TestElement(ICutElement *aElement, TDimensionCheck &aCheck) const
{
    aCheck = {};
    // A null element gives ciesNoCutItem with an empty check.
    if (!aElement)
        return ciesNoCutItem;
    // The saw cuts the net size, as exactly as it is stored.
    const int precision = GetGlobalSettings()->GetEngineSettings()->GetDecimalPlacesPrecisonMachine();
    // Elements are always checked with the tool and with their own structure flag.
    return CheckDimensions(aElement->GetWidthNetto(opaDoNothing, precision),
                           aElement->GetHeightNetto(opaDoNothing, precision), aElement->GetStructure(), true,
                           aCheck);
}

TCutItemErrorStatusSet TStorageSheet::TestWaste(ICutWaste *aWaste) const
{
    TDimensionCheck check;
    return TestWaste(aWaste, check);
}

TCutItemErrorStatusSet TStorageSheet::TestWaste(ICutWaste *aWaste, bool &aWidthWrong, bool &aHeightWrong) const
{
    TDimensionCheck check;
    const TCutItemErrorStatusSet result = TestWaste(aWaste, check);
    aWidthWrong = check.WidthWrong;
    aHeightWrong = check.HeightWrong;
    return result;
}

TCutItemErrorStatusSet TStorageSheet::TestWaste(ICutWaste *aWaste, TDimensionCheck &aCheck) const
{
    aCheck = {};
    if (!aWaste)
        return ciesNoCutItem;
    // Off-cuts are checked without the tool and without structure, so only checkWithoutTool's size
    // limits apply.
    return CheckDimensions(aWaste->GetWidth(), aWaste->GetHeight(), false, false, aCheck);
}

// ---- Off-cuts worth keeping -----------------------------------------------------------------------

namespace {

// Longest side over shortest side; a rectangle without area is infinitely slender.
double sideRatio(std::int64_t aFirst, std::int64_t aSecond)
{
    const std::int64_t longer = std::max(aFirst, aSecond);
    const std::int64_t shorter = std::min(aFirst, aSecond);
    if (shorter <= 0)
        return std::numeric_limits<double>::infinity();
    // Example: 1200 and 400 give 3.0 in either order.
    return double(longer) / double(shorter);
}

} // namespace

bool TStorageSheet::IsWasteWorthKeeping(ICutWaste *aWaste) const
{
    if (!aWaste)
        return false;
    const ISheetSettingsPtr settings = settingsOrDefault();
    const TSheetAutoWasteValues rules = settings->GetAutoWasteValues();
    // With neither the area nor the share criterion enabled nothing is kept, even when the
    // proportion criterion is on.
    if (!rules.UseAreaCriterium && !rules.UsePrecentCriterium)
        return false;

    const double area = aWaste->GetArea();
    if (rules.UseAreaCriterium && area < rules.SufWasteArea)
        return false;
    // A reel has no area of its own to take a share of.
    if (rules.UsePrecentCriterium && !settings->GetItsReel()) {
        const double materialArea = fMaterial ? fMaterial->GetArea() : 0.0;
        // Example: a material of 2800 x 2070 (area 5796000) with 5 percent needs an off-cut area
        // of at least 289800.
        if (area < materialArea * rules.SufWastePrecent / 100.0)
            return false;
    }
    if (rules.UseProportionalCriterium) {
        // Example: a relation of 3:1 allows 3.0, so an off-cut of 1000 x 200 (5.0) is rejected. A
        // zero in the relation makes the allowed ratio infinite, and every off-cut passes.
        const double allowed = sideRatio(rules.NominatorRelation, rules.DeNominatorRelation);
        const double actual = sideRatio(aWaste->GetWidth(), aWaste->GetHeight());
        if (allowed < actual)
            return false;
    }
    return true;
}

// ---- Cloning --------------------------------------------------------------------------------------

IInterfacePtr TStorageSheet::Clone() const
{
    // With aItsNewSheet true, the copy counts as loaded with empty orders and off-cuts, and takes
    // a new identifier from the constructor.
    IPtr<TStorageSheet> copy = New<TStorageSheet>(true, fVisible);
    // Parts the source lacks keep the constructor's defaults in the copy.
    if (fMaterial)
        copy->SetMaterial(CloneAs<ICutMaterial>(fMaterial));
    if (fSettings)
        copy->SetSettings(CloneAs<ISheetSettings>(fSettings));

    // The copy gets a tool of its own, so that editing one sheet's saw leaves the other's alone.
    if (const ICutToolPtr source = GetCutTool()) {
        const ICutToolPtr cloned = CloneAs<ICutTool>(source);
        // The clone is used only when the global list holds a tool under its identifier; otherwise
        // the copy stays on the constructor's first listed tool.
        if (const ICutToolPtr listed = GlobalCutTools()->GetCutToolGUID(cloned->GetGUID())) {
            copy->SetCutTool(listed);
            const QString materialName = copy->fMaterial ? copy->fMaterial->GetName() : QString();
            // The new name is the listed tool's name, a space and the copy's material name.
            listed->SetName(listed->GetName() + QLatin1Char(' ') + materialName);
        }
    }
    return IInterfacePtr(static_cast<IStorageSheet *>(copy.get()));
}

// ---- New sheets and their tools -------------------------------------------------------------------

IStorageSheetPtr NewStorageSheet()
{
    // Visible and counted as loaded; OwnCutTool then moves it off the shared first tool.
    const IStorageSheetPtr sheet = New<TStorageSheet>(true, true);
    OwnCutTool(*sheet);
    return sheet;
}

ICutToolPtr OwnCutTool(IStorageSheet &aSheet)
{
    const IListOfCutToolsPtr tools = GlobalCutTools();
    const ICutToolPtr shared = tools->Count() > 0 ? tools->GetCutToolIdx(0) : nullptr;
    const ICutToolPtr tool = aSheet.GetCutTool();
    // A tool other than the first listed one already belongs to the sheet and is returned
    // unchanged.
    if (tool && tool != shared)
        return tool;
    // Here the tool is either the shared first tool or null, so the copy is made from the first
    // listed tool in both cases.
    const ICutToolPtr source = tool ? tool : shared;
    if (!source)
        return nullptr;
    // The clone counts only when the list knows its identifier; otherwise null is returned and the
    // sheet keeps its tool.
    const ICutToolPtr own = tools->GetCutToolGUID(CloneAs<ICutTool>(source)->GetGUID());
    if (!own)
        return nullptr;
    const ICutMaterialPtr material = aSheet.GetMaterial();
    own->SetName(source->GetName() + QLatin1Char(' ') + (material ? material->GetName() : QString()));
    // Like the tools of the sheets read from the library: a sheet's own saw is not offered in tool lists.
    own->SetVisible(false);
    aSheet.SetCutTool(own);
    return own;
}

} // namespace kestrix
