/*
 * Declares the abstract interfaces of the cutting model, plus a one-byte set of test statuses and
 * a few value types. Items, veneers, tools and sheets derive virtually from IObserved and report
 * their changes to observers, while the lists derive from IObserver and pass notifications on
 * without a sender. An element owns one IElementVeneer, whose four edges hold veneer identifiers
 * that are resolved against an IListOfVeneer. A storage sheet ties together its material,
 * settings, cut tool, element sets and production off-cuts, and its TestElement and TestWaste
 * methods answer with the TCutItemErrorStatusSet type that CutItemErrorText takes.
 */
#pragma once
// The interfaces of the cutting data model, declared together so that items, veneers, lists, tools and
// sheets can refer to one another without including each other's implementations.

#include "base/uCutTypes.h"
#include "base/uObserved.h"
#include "base/uSeeds.h"
#include "settings/uSettingsTypes.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <vector>

namespace kestrix {

// Declared ahead so that the IPtr aliases below, and the signatures that mention these interfaces,
// compile before the interfaces themselves are defined.
class ICutElement;
class ICutItem;
class ICutMaterial;
class ICutTool;
class ICutWaste;
class IElementVeneer;
class IIntegerArray;
class IListOfCutTools;
class IListOfElementSets;
class IListOfElements;
class IListOfItems;
class IListOfItemsCursor;
class IListOfStorageSheets;
class IListOfVeneer;
class IListOfWastes;
class ISheetSettings;
class IStorageSheet;
class IVeneer;

using ICutItemPtr = IPtr<ICutItem>;
using ICutElementPtr = IPtr<ICutElement>;
using ICutWastePtr = IPtr<ICutWaste>;
using ICutMaterialPtr = IPtr<ICutMaterial>;
using ICutToolPtr = IPtr<ICutTool>;
using IElementVeneerPtr = IPtr<IElementVeneer>;
using IIntegerArrayPtr = IPtr<IIntegerArray>;
using IListOfItemsPtr = IPtr<IListOfItems>;
using IListOfElementsPtr = IPtr<IListOfElements>;
using IListOfWastesPtr = IPtr<IListOfWastes>;
using IListOfElementSetsPtr = IPtr<IListOfElementSets>;
using IListOfStorageSheetsPtr = IPtr<IListOfStorageSheets>;
using IListOfCutToolsPtr = IPtr<IListOfCutTools>;
using IListOfVeneerPtr = IPtr<IListOfVeneer>;
using IListOfItemsCursorPtr = IPtr<IListOfItemsCursor>;
using ISheetSettingsPtr = IPtr<ISheetSettings>;
using IStorageSheetPtr = IPtr<IStorageSheet>;
using IVeneerPtr = IPtr<IVeneer>;

// The smallest length any item may have, and the narrowest net size veneers may leave (1 mm).
inline constexpr int kMinimumItemDimension = 1000;

// Colours are 0x00BBGGRR.
using TColor = std::uint32_t;

// ---- Error statuses -------------------------------------------------------------------------------

enum TCutItemErrorStatus : std::uint8_t {
    // Each value's position is its bit index in TCutItemErrorStatusSet's single byte, so the set
    // can hold only values 0 to 7, which these eight already fill; ciesDim, for example, is bit 2,
    // value 4.
    ciesOK,
    ciesNoCutItem,
    ciesDim,
    ciesMinCutOff,
    ciesMaxCutDis,
    ciesSomethingWrongWithDim,
    ciesVeneerNotExist,
    ciesVeneerToBig,
};

// A set of statuses, one bit per value (bit 0 for ciesOK).
class TCutItemErrorStatusSet
{
public:
    // An empty set with fBits 0; it does not even contain ciesOK, so IsEmpty is true and IsOKOnly
    // is false.
    constexpr TCutItemErrorStatusSet() = default;
    // Not explicit, so a single status converts to a one-member set wherever a set is expected;
    // TCutItemErrorStatusSet(ciesMinCutOff) holds bit 3, value 8.
    constexpr TCutItemErrorStatusSet(TCutItemErrorStatus aStatus) : fBits(bit(aStatus)) {}

    // Masks the status's bit; the byte result converts to bool, so any nonzero bit gives true.
    constexpr bool Contains(TCutItemErrorStatus aStatus) const { return fBits & bit(aStatus); }
    constexpr void Include(TCutItemErrorStatus aStatus) { fBits |= bit(aStatus); }
    // The ~ operates on the promoted int, so the result is cast back to a byte: Exclude(ciesDim)
    // masks with 0xFB and clears only bit 2.
    constexpr void Exclude(TCutItemErrorStatus aStatus) { fBits &= std::uint8_t(~bit(aStatus)); }
    constexpr bool IsEmpty() const { return fBits == 0; }
    // True when the set holds ciesOK and nothing else.
    constexpr bool IsOKOnly() const { return fBits == bit(ciesOK); }
    // The raw byte, in which bit n stands for the status of value n.
    constexpr std::uint8_t Bits() const { return fBits; }
    // Defaulted, so two sets are equal exactly when their bytes are equal.
    friend constexpr bool operator==(TCutItemErrorStatusSet, TCutItemErrorStatusSet) = default;

private:
    // Shifts 1 by the enumerator value: ciesOK gives 1 and ciesVeneerToBig gives 128.
    static constexpr std::uint8_t bit(TCutItemErrorStatus aStatus) { return std::uint8_t(1u << aStatus); }
    std::uint8_t fBits = 0;
};

// The size IStorageSheet::GetWorkArea returns; both members default to 0, and == compares both.
struct TMaterialSize
{
    int Width = 0;
    int Height = 0;
    bool operator==(const TMaterialSize &) const = default;
};

// ---- Cut items ------------------------------------------------------------------------------------

class ICutItem : public virtual IObserved
{
public:
    virtual QString GetName() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual int GetCount() const = 0;
    virtual double GetArea() const = 0;
    // TCutItem computes this as 2 x (width + height) in 64 bits, held at the int limits: a 600000
    // by 400000 item gives 2000000.
    virtual int GetPeriphery() const = 0;
    // TCutItem's setters return at once when the value is unchanged, so only real changes reach
    // observers.
    virtual void SetName(const QString &aValue) = 0;
    virtual void SetWidth(int aValue) = 0;
    virtual void SetHeight(int aValue) = 0;
    virtual void SetCount(int aValue) = 0;
};

// The virtual bases keep a single ICutItem and IObserved subobject when an implementation also
// derives from other interfaces that share them.
class ICutElement : public virtual ICutItem
{
public:
    // TCutElement never returns null here, because a null edge set given to it is replaced by an
    // empty one.
    virtual IElementVeneerPtr GetElementVeneer() const = 0;
    virtual bool GetStructure() const = 0;
    // TCutElement caches these three whenever an edge set is attached or reports a change. They
    // are the number of edges not carrying the no-veneer identifier, the summed lengths of those
    // edges, and that sum plus the report addition of each listed kind.
    virtual int GetVeneerCount() const = 0;
    virtual int GetLenghtOfVeneerN() const = 0;
    virtual int GetLenghtOfVeneerB() const = 0;
    // Explicit bases of the net dimensions (0: the gross dimension is the base). No notification.
    virtual void SetWidthNetto(int aValue) = 0;
    virtual void SetHeightNetto(int aValue) = 0;
    virtual void SetElementVeneer(const IElementVeneerPtr &aValue) = 0;
    virtual void SetStructure(bool aValue) = 0;
    // With aTestCountOfItem false, elements that differ only in count compare equal; aTestAdditive
    // and aTestUnknowXML are also passed on to the edge-set comparison.
    virtual bool CompareMeTo(ICutElement *aElementToCompare, bool aTestCountOfItem, bool aTestAdditive,
                             bool aTestUnknowXML) const = 0;
    // TCutElement starts each net figure from the explicit net base, or from the gross size when
    // that base is not positive. It subtracts the thickness of the two edges across that
    // dimension, then rounds the result with the dimension calculator.
    virtual double AreaNetto(TOverPrecisionAction aRoundMethod, int aTargetPrecisionFromMM) const = 0;
    virtual int PeripheryNetto(TOverPrecisionAction aRoundMethod, int aTargetPrecisionFromMM) const = 0;
    virtual int GetWidthNetto(TOverPrecisionAction aRoundMethod, int aTargetPrecisionFromMM) const = 0;
    virtual int GetHeightNetto(TOverPrecisionAction aRoundMethod, int aTargetPrecisionFromMM) const = 0;
};

class ICutWaste : public virtual ICutItem
{
public:
    virtual bool GetUseInProduction() const = 0;
    virtual bool GetItsFromToUseList() const = 0;
    virtual bool GetItsPreCutWaste() const = 0;
    // Never negative in TCutWaste: both its constructor and its setters replace a negative value
    // by 0.
    virtual int GetLeftBaseRestrictedWidth() const = 0;
    virtual int GetTopBaseRestrictedWidth() const = 0;
    virtual int GetRightBaseRestrictedWidth() const = 0;
    virtual int GetBottomBaseRestrictedWidth() const = 0;
    // TCutWaste's flag setters notify observers even when the flag already had that value, unlike
    // its width setters.
    virtual void SetItsFromToUseList(bool aValue) = 0;
    virtual void SetUseInProduction(bool aValue) = 0;
    virtual void SetItsPreCutWaste(bool aValue) = 0;
    virtual void SetLeftBaseRestrictedWidth(int aValue) = 0;
    virtual void SetTopBaseRestrictedWidth(int aValue) = 0;
    virtual void SetRightBaseRestrictedWidth(int aValue) = 0;
    virtual void SetBottomBaseRestrictedWidth(int aValue) = 0;
};

// A board to cut from; beyond ICutItem it adds only the matrix flag.
class ICutMaterial : public virtual ICutItem
{
public:
    // True for a board of the sheet's own format, false for an off-cut from stock.
    virtual bool GetIsMatrix() const = 0;
};

// ---- Veneers --------------------------------------------------------------------------------------

class IVeneer : public virtual IObserved
{
public:
    // The identifier is the key by which IListOfVeneer and an element's edges find this kind.
    virtual void SetID(const QUuid &aValue) = 0;
    virtual void SetName(const QString &aValue) = 0;
    virtual void SetWidth(int aValue) = 0;
    virtual void SetDesignIndex(int aValue) = 0;
    virtual void SetVisible(bool aValue) = 0;
    virtual void SetReportAdd(int aValue) = 0;
    virtual void SetUseVeneerWidth(bool aValue) = 0;
    virtual void SetColor(TColor aValue) = 0;
    virtual TColor GetColor() const = 0;
    // When true, GetWidth is subtracted from an element's net dimension for each edge of this
    // kind; when false, the kind subtracts nothing.
    virtual bool GetUseVeneerWidth() const = 0;
    virtual QUuid GetID() const = 0;
    virtual QString GetName() const = 0;
    virtual int GetWidth() const = 0;
    // Added once for each edge of this kind to an element's gross veneer length, on top of that
    // edge's own length.
    virtual int GetReportAdd() const = 0;
    virtual int GetDesignIndex() const = 0;
    virtual bool GetVisible() const = 0;
};

// The four edge assignments of one element, held as veneer identifiers.
class IElementVeneer : public virtual IObserved
{
public:
    // The kinds found in the process-wide veneer list under the edges' identifiers, or null.
    virtual IVeneerPtr GetRightVeneer() const = 0;
    virtual IVeneerPtr GetLeftVeneer() const = 0;
    virtual IVeneerPtr GetTopVeneer() const = 0;
    virtual IVeneerPtr GetBottomVeneer() const = 0;
    // These return the stored identifiers even when no listed kind matches them.
    virtual QUuid GetRightVeneerGUID() const = 0;
    virtual QUuid GetLeftVeneerGUID() const = 0;
    virtual QUuid GetTopVeneerGUID() const = 0;
    virtual QUuid GetBottomVeneerGUID() const = 0;
    // 0: the top/bottom pair, 1: the left/right pair; "", "-" or "=".
    virtual QString GetVeneerSymbol(int aIndex) const = 0;
    virtual void SetRightVeneerGUID(const QUuid &aValue) = 0;
    virtual void SetLeftVeneerGUID(const QUuid &aValue) = 0;
    virtual void SetTopVeneerGUID(const QUuid &aValue) = 0;
    virtual void SetBottomVeneerGUID(const QUuid &aValue) = 0;
    virtual void BeginUpdateLoop() = 0;
    virtual void EndUpdateLoop() = 0;
    // TCutElement::SetElementVeneer calls this with both flags true to decide whether a new edge
    // set differs from the current one.
    virtual bool CompareMeTo(IElementVeneer *aElementVeneerToCompare, bool aTestAdditive,
                             bool aTestUnknowXML) const = 0;
};

// ---- Lists ----------------------------------------------------------------------------------------

class IIntegerArray : public virtual IObserved
{
public:
    virtual void SortValues() = 0;
    virtual void RemoveDuplicateValues() = 0;
    virtual void AddRange(int aFrom, int aTo) = 0;
    virtual void Add(int aValue) = 0;
    virtual void InsertShifting(int aValue, int aIndex) = 0;
    virtual void DeleteRange(int aFrom, int aTo) = 0;
    virtual void Delete(int aIndex) = 0;
    virtual void Exchange(int aIndex1, int aIndex2) = 0;
    virtual int IndexOfValue(int aValue) const = 0;
    virtual void Clear() = 0;
    virtual int Length() const = 0;
    virtual int Last() const = 0;
    virtual int First() const = 0;
    virtual int Get(int aIndex) const = 0;
};

// Lists notify their observers (IListOfItemsObserver, which is IObserver) without a sender.
class IListOfItems : public virtual IObserver
{
public:
    virtual int Count() const = 0;
    // Items come back as IInterface; the typed lists add getters such as GetElement or GetWaste
    // that return the specific interface.
    virtual IInterfacePtr Get(int aIndex) const = 0;
    virtual int Find(IInterface *aItem) const = 0;
    virtual int IndexOf(IInterface *aItem) const = 0;
    virtual void AddObserver(IInterface *aObserver) = 0;
    virtual void RemoveObserver(IInterface *aObserver) = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual bool AreEqual(IInterface *aItem1, IInterface *aItem2, bool aTestCountOfItem, bool aTestAdditive,
                          bool aTestUnknowXML) const = 0;
    virtual IIntegerArrayPtr Mapper() const = 0;
};

// A named list of elements that also carries file names, file times as doubles, and modified and
// used flags.
class IListOfElements : public virtual IListOfItems
{
public:
    virtual QString GetName() const = 0;
    virtual bool GetModified() const = 0;
    virtual bool GetUsed() const = 0;
    virtual QString GetFileNameHASH() const = 0;
    virtual QString GetFileNameXML() const = 0;
    virtual void SetName(const QString &aValue) = 0;
    virtual void SetUsed(bool aValue) = 0;
    virtual void SetFileNameHASH(const QString &aValue) = 0;
    virtual void SetFileNameXML(const QString &aValue) = 0;
    virtual void SetModified(bool aValue) = 0;
    virtual double GetFileLastModificationTime() const = 0;
    virtual double GetFileCreationTime() const = 0;
    virtual void SetFileLastModificationTime(double aValue) = 0;
    virtual void SetFileCreationTime(double aValue) = 0;
    virtual ICutElementPtr GetElement(int aIndex) const = 0;
    virtual int Add(const ICutElementPtr &aElement) = 0;
    virtual int Remove(const ICutElementPtr &aElement) = 0;
    virtual void Insert(int aIndex, const ICutElementPtr &aElement) = 0;
    virtual void Aggregate(bool aTestAdditive, bool aTestUnknowXML) = 0;
    virtual double GlobalArea() const = 0;
    virtual IAllSeedsPtr Seeds() const = 0;
    virtual void ReducePrecision(TOverPrecisionAction aAction) = 0;
};

class IListOfWastes : public virtual IListOfItems
{
public:
    virtual bool GetModified() const = 0;
    virtual double GlobalArea() const = 0;
    virtual ICutWastePtr GetWaste(int aIndex) const = 0;
    virtual int Add(const ICutWastePtr &aWaste) = 0;
    virtual int Remove(const ICutWastePtr &aWaste) = 0;
    virtual void Aggregate(bool aTestAdditive, bool aTestUnknowXML) = 0;
    virtual void SetModified(bool aValue) = 0;
    virtual void ReducePrecision(TOverPrecisionAction aAction) = 0;
    // Equal name, size and production flag; counts are not compared.
    virtual bool AreEqualWastes(ICutWaste *aWaste1, ICutWaste *aWaste2) const = 0;
};

class IListOfElementSets : public virtual IListOfItems
{
public:
    virtual IListOfElementsPtr GetSet(int aIndex) const = 0;
    virtual int Add(const IListOfElementsPtr &aSet) = 0;
    virtual int Remove(const IListOfElementsPtr &aSet) = 0;
    // Put replaces the set at aIndex, whereas Add appends.
    virtual void Put(int aIndex, const IListOfElementsPtr &aSet) = 0;
};

class IListOfStorageSheets : public virtual IListOfItems
{
public:
    virtual IStorageSheetPtr GetSheet(int aIndex) const = 0;
    // The element sets that belong to no sheet.
    virtual IListOfElementSetsPtr LibrarySets() const = 0;
    virtual int Add(const IStorageSheetPtr &aSheet) = 0;
    virtual int Remove(const IStorageSheetPtr &aSheet) = 0;
    virtual IStorageSheetPtr StorageSheet(const QUuid &aGUID) const = 0;
};

class IListOfCutTools : public virtual IListOfItems
{
public:
    virtual ICutToolPtr GetCutToolIdx(int aIndex) const = 0;
    virtual ICutToolPtr GetCutToolGUID(const QUuid &aGUID) const = 0;
    virtual int CutToolIdxFromName(const QString &aName) const = 0;
    virtual bool ContainsEqualCutTool(ICutTool *aTool) const = 0;
    virtual bool CutToolGUIDExists(const QUuid &aGUID) const = 0;
    virtual int IndexOfSameCutParameters(ICutTool *aTool) const = 0;
    // Returns the tool's identifier; a new or unlisted tool is given a new one and appended.
    virtual QUuid AddCutTool(const ICutToolPtr &aValue, bool aItsNew) = 0;
    virtual void RemoveCutTool(const ICutToolPtr &aValue) = 0;
};

// The painters of the veneer designs are the drawing code's; the list only keeps the table.
class IVeneerDesignPainter : public virtual IInterface
{
};
using IVeneerDesignPainterPtr = IPtr<IVeneerDesignPainter>;
// TTableOfDesign is a fixed array of this many painter pointers, so GetTableOfDesign and
// SetTableOfDesign pass all 17 entries by value in one go.
inline constexpr int kTableOfDesignSize = 17;
struct TTableOfDesign
{
    IVeneerDesignPainterPtr Painters[kTableOfDesignSize];
};

class IListOfVeneer : public virtual IListOfItems
{
public:
    // TCutElement treats entry 0 as the no-veneer kind: edges carrying its identifier are not
    // counted as veneered.
    virtual IVeneerPtr GetVeneerIdx(int aIndex) const = 0;
    virtual IVeneerPtr GetVeneerGUID(const QUuid &aID) const = 0;
    virtual IVeneerPtr GetVeneerFromName(const QString &aName) const = 0;
    virtual int IndexOfVeneerID(const QUuid &aID) const = 0;
    virtual IVeneerDesignPainterPtr GetVeneerDesign(int aIndex) const = 0;
    virtual TTableOfDesign GetTableOfDesign() const = 0;
    virtual bool VeneerIDExists(const QUuid &aID) const = 0;
    virtual void SetTableOfDesign(const TTableOfDesign &aValue) = 0;
    virtual void AddVeneer(const IVeneerPtr &aVeneer, bool aDoGenerateNewGUID) = 0;
    // Appends the kinds in order as AddVeneer(kind, false) would, each kind compared only with those of
    // its identifier, so that a list of thousands is filled in linear time.
    virtual void AddVeneers(const std::vector<IVeneerPtr> &aVeneers) = 0;
    virtual void RemoveVeneer(const IVeneerPtr &aVeneer) = 0;
    virtual void RemoveInVisibleVeneers() = 0;
    virtual bool DesignKindWasUsedInAnotherVeneer(IVeneer *aVeneer, int aTestedKindDesignIndex) const = 0;
    // Besides the status set, this overload reports for each edge whether its kind is missing from
    // the list; the short overload returns only the set.
    virtual TCutItemErrorStatusSet TestElement(ICutElement *aElement, bool &aLeftVeneerNotExist,
                                               bool &aRightVeneerNotExist, bool &aTopVeneerNotExist,
                                               bool &aBottomVeneerNotExist) const = 0;
    virtual TCutItemErrorStatusSet TestElement(ICutElement *aElement) const = 0;
};

// Derives from IListOfItemsObserver, so it can be registered with the list it follows while it
// tracks a current item in it.
class IListOfItemsCursor : public virtual IListOfItemsObserver
{
public:
    virtual IListOfItemsPtr ListOfItems() const = 0;
    virtual IInterfacePtr CurrentItem() const = 0;
    virtual int CurrentIndex() const = 0;
    virtual int CurrentPosition() const = 0;
    // The item at the storage index equal to CurrentPosition (a display position used as a storage index).
    virtual IInterfacePtr ItemAtCurrentPosition() const = 0;
    virtual void SetCurrentItem(IInterface *aItem) = 0;
    virtual void SetListOfItems(const IListOfItemsPtr &aList) = 0;
    virtual void SetCurrentIndex(int aIndex) = 0;
    virtual void AddObserver(IInterface *aObserver) = 0;
    virtual void RemoveObserver(IInterface *aObserver) = 0;
};

class IListOfItemsCursorObserver : public virtual IInterface
{
public:
    // Receives the cursor that changed, and whether its current index is among the changes.
    virtual void CursorChanged(IListOfItemsCursor *aCursor, bool aIndexChanged) = 0;
};

// ---- Tools and sheets -----------------------------------------------------------------------------

class ICutTool : public virtual IObserved
{
public:
    virtual TCutStripeKind GetCutStripeKind() const = 0;
    virtual int GetCurfWidth() const = 0;
    virtual int GetMaxWidthCutDistance() const = 0;
    virtual int GetMinWidthCutDistance() const = 0;
    virtual int GetMaxDistanceOfCut() const = 0;
    virtual bool GetMultiSchemeCutting() const = 0;
    virtual bool GetPacketCutting() const = 0;
    // The identifier that IListOfCutTools uses in GetCutToolGUID, CutToolGUIDExists and
    // AddCutTool.
    virtual QUuid GetGUID() const = 0;
    virtual QString GetName() const = 0;
    virtual bool GetVisible() const = 0;
    virtual void SetVisible(bool aValue) = 0;
    virtual void SetName(const QString &aValue) = 0;
    virtual void SetGUID(const QUuid &aValue) = 0;
    virtual void SetCutStripeKind(TCutStripeKind aValue) = 0;
    virtual void SetCurfWidth(int aValue) = 0;
    virtual void SetMaxWidthCutDistance(int aValue) = 0;
    virtual void SetMinWidthCutDistance(int aValue) = 0;
    virtual void SetMaxDistanceOfCut(int aValue) = 0;
    virtual void SetMultiSchemeCutting(bool aValue) = 0;
    virtual void SetPacketCutting(bool aValue) = 0;
};

// Per-sheet settings; unlike the item interfaces, this one derives from IInterface rather than
// IObserved.
class ISheetSettings : public virtual IInterface
{
public:
    virtual bool GetUseSheetRegistry() const = 0;
    virtual bool GetSheetStructur() const = 0;
    virtual bool GetUseWasteStorage() const = 0;
    virtual double GetWasteStoragePrecent() const = 0;
    virtual TSheetAutoWasteValues GetAutoWasteValues() const = 0;
    virtual bool GetItsReel() const = 0;
    virtual TPreCutValues GetSheetPreCutValues() const = 0;
    virtual int GetStripBaseValue() const = 0;
    virtual TPreCutValues GetWastePreCutValues() const = 0;
    virtual bool GetAddCurfWidthToSheetBase() const = 0;
    virtual bool GetAddCurfWidthToWasteBase() const = 0;
    virtual void SetAddCurfWidthToWasteBase(bool aValue) = 0;
    virtual void SetAddCurfWidthToSheetBase(bool aValue) = 0;
    virtual void SetWastePreCutValues(const TPreCutValues &aValue) = 0;
    virtual void SetStripBaseValue(int aValue) = 0;
    virtual void SetSheetPreCutValues(const TPreCutValues &aValue) = 0;
    virtual void SetItsReel(bool aValue) = 0;
    virtual void SetAutoWasteValues(const TSheetAutoWasteValues &aValue) = 0;
    virtual void SetUseSheetRegistry(bool aValue) = 0;
    virtual void SetSheetStructur(bool aValue) = 0;
    virtual void SetUseWasteStorage(bool aValue) = 0;
    virtual void SetWasteStoragePrecent(double aValue) = 0;
};

// What CheckDimensions and the long test overloads report besides the status.
struct TDimensionCheck
{
    int Minimum = 0;
    int MaximumWidth = 0;
    int MaximumHeight = 0;
    bool WidthWrong = false;
    bool HeightWrong = false;
};

// ProductionWastes and ElementSets are non-const, unlike the other getters, because they may load
// data on their first call.
class IStorageSheet : public virtual IObserved
{
public:
    virtual QUuid GetSheetGUID() const = 0;
    virtual ICutMaterialPtr GetMaterial() const = 0;
    virtual ISheetSettingsPtr GetSettings() const = 0;
    virtual ICutToolPtr GetCutTool() const = 0;
    // Both load the sheet's orders and off-cuts on first use.
    virtual IListOfWastesPtr ProductionWastes() = 0;
    virtual IListOfElementSetsPtr ElementSets() = 0;
    virtual QString GetFolder() const = 0;
    virtual bool GetVisible() const = 0;
    virtual bool IsModified() const = 0;
    virtual TMaterialSize GetWorkArea() const = 0;
    virtual void SetFolder(const QString &aValue) = 0;
    virtual void SetSheetGUID(const QUuid &aValue) = 0;
    virtual void SetMaterial(const ICutMaterialPtr &aValue) = 0;
    virtual void SetSettings(const ISheetSettingsPtr &aValue) = 0;
    virtual void SetCutTool(const ICutToolPtr &aValue) = 0;
    virtual void SetVisible(bool aValue) = 0;
    virtual int ElementSetCount() const = 0;
    virtual void SetCountOfSetsOnlyBeforReadFromaDisk(int aCount) = 0;
    virtual void AddWaste(const ICutWastePtr &aWaste) = 0;
    virtual void RemoveWaste(const ICutWastePtr &aWaste) = 0;
    virtual bool IsWasteWorthKeeping(ICutWaste *aWaste) const = 0;
    virtual TCutItemErrorStatusSet CheckDimensions(int aWidth, int aHeight, bool aStructure, bool aUseTool,
                                                   TDimensionCheck &aCheck) const = 0;
    // There are three overloads each for elements and for off-cuts. The short one returns only the
    // set, and the others also fill the width and height flags or a whole TDimensionCheck.
    virtual TCutItemErrorStatusSet TestElement(ICutElement *aElement) const = 0;
    virtual TCutItemErrorStatusSet TestElement(ICutElement *aElement, bool &aWidthWrong, bool &aHeightWrong) const = 0;
    virtual TCutItemErrorStatusSet TestElement(ICutElement *aElement, TDimensionCheck &aCheck) const = 0;
    virtual TCutItemErrorStatusSet TestWaste(ICutWaste *aWaste) const = 0;
    virtual TCutItemErrorStatusSet TestWaste(ICutWaste *aWaste, bool &aWidthWrong, bool &aHeightWrong) const = 0;
    virtual TCutItemErrorStatusSet TestWaste(ICutWaste *aWaste, TDimensionCheck &aCheck) const = 0;
};

} // namespace kestrix
