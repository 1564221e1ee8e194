/*
 * Implements veneer kinds, the per-edge veneer choice of an element, and the veneer list with its
 * process-wide instance. A kind notifies its own observers and then sets the application's
 * veneer-changed flag whenever a setter really changes a value. Element edges hold only
 * identifiers and resolve them through the global list on each request, so a removed kind simply
 * resolves to null. The pair symbols are recomputed after each edge change unless an update loop
 * defers that to EndUpdateLoop. The global list is built on first request with two built-in kinds,
 * then filled by the registered loader; ReleaseVeneerList empties the slot so the next request
 * builds it again.
 */
#include "model/uVeneer.h"

#include "base/uResourceStrings.h"
#include "model/uGlobalLists.h"
#include "settings/uGlobalSettings.h"

#include <QMultiHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace kestrix {

namespace {

// The design table hands out painters 0 to 15; its last entry is never reachable.
constexpr int kLastReachableDesign = 15;

// Each real change of a kind, and each add or remove on the list, ends here so that the list is
// saved later.
void markVeneerListChanged()
{
    GetGlobalSettings()->GetApplicationSettings()->SetVeneerChanged(true);
}

// Whether an edge with this identifier carries veneer. A kind equal to the "no veneer" entry is no
// veneer; an identifier that resolves to no kind is veneer unless it is the "no veneer" identifier.
bool isVeneeredEdge(IListOfVeneer *aList, const QUuid &aID)
{
    // Without a list, both lookups give null and the answer rests on the identifier alone:
    // kNoVeneerID gives false and any other identifier gives true.
    const IVeneerPtr noVeneer = aList ? aList->GetVeneerIdx(0) : nullptr;
    const QUuid noVeneerID = noVeneer ? noVeneer->GetID() : kNoVeneerID;
    const IVeneerPtr found = aList ? aList->GetVeneerGUID(aID) : nullptr;
    if (!found)
        return aID != noVeneerID;
    if (!noVeneer)
        return true;
    return !aList->AreEqual(found.get(), noVeneer.get(), false, false, false);
}

// Counts the veneered edges of one pair: top veneered and bottom not gives 1, so "-"; both give 2,
// so "="; neither gives an empty string.
QString pairSymbol(bool aFirst, bool aSecond)
{
    const int veneered = int(aFirst) + int(aSecond);
    if (veneered == 0)
        return {};
    return veneered == 1 ? QStringLiteral("-") : QStringLiteral("=");
}

// Two edges are alike when both resolve to equal kinds, or, failing a kind on either side, when they
// carry the same identifier.
bool sameEdge(IListOfVeneer *aList, const QUuid &aFirst, const QUuid &aSecond, bool aTestAdditive, bool aTestUnknowXML)
{
    // An identifier that resolves on one side only falls back to comparing identifiers, so two
    // identifiers that no longer resolve still count as alike when they are equal.
    const IVeneerPtr first = aList ? aList->GetVeneerGUID(aFirst) : nullptr;
    const IVeneerPtr second = aList ? aList->GetVeneerGUID(aSecond) : nullptr;
    if (first && second)
        return aList->AreEqual(first.get(), second.get(), false, aTestAdditive, aTestUnknowXML);
    return aFirst == aSecond;
}

// Null when there is no global list or when the identifier is not listed.
IVeneerPtr globalVeneer(const QUuid &aID)
{
    const IListOfVeneerPtr list = GlobalVeneerList();
    return list ? list->GetVeneerGUID(aID) : nullptr;
}

// Function-local static shared by GetVeneersCursor and ReleaseVeneerList; it starts empty.
IListOfItemsCursorPtr &veneersSlot()
{
    static IListOfItemsCursorPtr slot;
    return slot;
}

} // namespace

// ---- TVeneer ---------------------------------------------------------------------------------------

TVeneer::TVeneer() : fID(QUuid::createUuid()) {}

TVeneer::TVeneer(const QUuid &aID, const QString &aName, int aWidth, int aReportAdd, int aDesignIndex)
    : fID(aID),
      fName(aName),
      fWidth(aWidth),
      fDesignIndex(aDesignIndex),
      fReportAdd(aReportAdd)
{
}

// Observers of this kind hear of the change before the list is flagged.
void TVeneer::valueChanged()
{
    Changed();
    markVeneerListChanged();
}

void TVeneer::SetName(const QString &aValue)
{
    // Writing the same value again neither notifies nor flags the list; the other setters keep
    // this rule too.
    if (fName == aValue)
        return;
    fName = aValue;
    valueChanged();
}

void TVeneer::SetWidth(int aValue)
{
    if (fWidth == aValue)
        return;
    fWidth = aValue;
    valueChanged();
}

void TVeneer::SetDesignIndex(int aValue)
{
    if (fDesignIndex == aValue)
        return;
    fDesignIndex = aValue;
    valueChanged();
}

void TVeneer::SetVisible(bool aValue)
{
    if (fVisible == aValue)
        return;
    fVisible = aValue;
    valueChanged();
}

void TVeneer::SetReportAdd(int aValue)
{
    if (fReportAdd == aValue)
        return;
    fReportAdd = aValue;
    valueChanged();
}

void TVeneer::SetUseVeneerWidth(bool aValue)
{
    if (fUseVeneerWidth == aValue)
        return;
    fUseVeneerWidth = aValue;
    valueChanged();
}

void TVeneer::SetColor(TColor aValue)
{
    if (fColor == aValue)
        return;
    fColor = aValue;
    valueChanged();
}

IInterfacePtr TVeneer::Clone() const
{
    // Starts from an empty name, width 0 and design -1, so only values that differ from these
    // reach valueChanged; a kind with a non-empty name therefore marks the veneer list changed
    // when cloned.
    IPtr<TVeneer> copy = New<TVeneer>(fID, QString(), 0, 0, -1);
    copy->SetName(fName);
    copy->SetWidth(fWidth);
    copy->SetDesignIndex(fDesignIndex);
    copy->SetReportAdd(fReportAdd);
    copy->SetVisible(fVisible);
    copy->SetUseVeneerWidth(fUseVeneerWidth);
    copy->SetColor(fColor);
    return IInterfacePtr(static_cast<IVeneer *>(copy.get()));
}

// ---- TElementVeneer --------------------------------------------------------------------------------

TElementVeneer::TElementVeneer()
{
    const IListOfVeneerPtr list = GlobalVeneerList();
    const IVeneerPtr noVeneer = list ? list->GetVeneerIdx(0) : nullptr;
    // Takes the identifier of list entry 0, or kNoVeneerID when there is no list or no entry.
    const QUuid noVeneerID = noVeneer ? noVeneer->GetID() : kNoVeneerID;
    fRightVeneer = fLeftVeneer = fTopVeneer = fBottomVeneer = noVeneerID;
    // computeSymbols rather than updateSymbols, so construction sends no Changed; with all four
    // edges bare, both symbols start empty.
    computeSymbols();
}

IVeneerPtr TElementVeneer::GetRightVeneer() const
{
    return globalVeneer(fRightVeneer);
}

IVeneerPtr TElementVeneer::GetLeftVeneer() const
{
    return globalVeneer(fLeftVeneer);
}

IVeneerPtr TElementVeneer::GetTopVeneer() const
{
    return globalVeneer(fTopVeneer);
}

IVeneerPtr TElementVeneer::GetBottomVeneer() const
{
    return globalVeneer(fBottomVeneer);
}

QString TElementVeneer::GetVeneerSymbol(int aIndex) const
{
    // Index 0 is the top/bottom pair and 1 the left/right pair; any other index gives an empty
    // string.
    if (aIndex < 0 || aIndex > 1)
        return {};
    return fVeneerSymbol[aIndex];
}

void TElementVeneer::SetRightVeneerGUID(const QUuid &aValue)
{
    // The edge setters store without comparing, so even an unchanged identifier recomputes the
    // symbols and notifies, unless an update loop is open.
    fRightVeneer = aValue;
    updateSymbols();
}

void TElementVeneer::SetLeftVeneerGUID(const QUuid &aValue)
{
    fLeftVeneer = aValue;
    updateSymbols();
}

void TElementVeneer::SetTopVeneerGUID(const QUuid &aValue)
{
    fTopVeneer = aValue;
    updateSymbols();
}

void TElementVeneer::SetBottomVeneerGUID(const QUuid &aValue)
{
    fBottomVeneer = aValue;
    updateSymbols();
}

void TElementVeneer::EndUpdateLoop()
{
    // The flag must be cleared first, or updateSymbols would return without doing anything.
    fItsUpdateLoop = false;
    updateSymbols();
}

bool TElementVeneer::CompareMeTo(IElementVeneer *aElementVeneerToCompare, bool aTestAdditive, bool aTestUnknowXML) const
{
    // A null element never compares equal. All four edges must match, and the first mismatch ends
    // the test.
    if (!aElementVeneerToCompare)
        return false;
    const IListOfVeneerPtr list = GlobalVeneerList();
    IElementVeneer *other = aElementVeneerToCompare;
    return sameEdge(list.get(), fRightVeneer, other->GetRightVeneerGUID(), aTestAdditive, aTestUnknowXML)
           && sameEdge(list.get(), fTopVeneer, other->GetTopVeneerGUID(), aTestAdditive, aTestUnknowXML)
           && sameEdge(list.get(), fLeftVeneer, other->GetLeftVeneerGUID(), aTestAdditive, aTestUnknowXML)
           && sameEdge(list.get(), fBottomVeneer, other->GetBottomVeneerGUID(), aTestAdditive, aTestUnknowXML);
}

IInterfacePtr TElementVeneer::Clone() const
{
    // The copy starts with bare edges; the loop gives one recomputation and one Changed for all
    // four setters.
    IPtr<TElementVeneer> copy = New<TElementVeneer>();
    copy->BeginUpdateLoop();
    copy->SetRightVeneerGUID(fRightVeneer);
    copy->SetLeftVeneerGUID(fLeftVeneer);
    copy->SetTopVeneerGUID(fTopVeneer);
    copy->SetBottomVeneerGUID(fBottomVeneer);
    copy->EndUpdateLoop();
    return IInterfacePtr(static_cast<IElementVeneer *>(copy.get()));
}

void TElementVeneer::updateSymbols()
{
    if (fItsUpdateLoop)
        return;
    computeSymbols();
    Changed();
}

void TElementVeneer::computeSymbols()
{
    // The symbols depend on the global list as it is at this moment.
    const IListOfVeneerPtr list = GlobalVeneerList();
    fVeneerSymbol[0] = pairSymbol(isVeneeredEdge(list.get(), fTopVeneer), isVeneeredEdge(list.get(), fBottomVeneer));
    fVeneerSymbol[1] = pairSymbol(isVeneeredEdge(list.get(), fLeftVeneer), isVeneeredEdge(list.get(), fRightVeneer));
}

// ---- TListOfVeneer ---------------------------------------------------------------------------------

IPtr<TListOfVeneer> TListOfVeneer::CreateWithBuiltIns()
{
    IPtr<TListOfVeneer> list = New<TListOfVeneer>();
    // The built-in default thickness is the negated setting, e.g. a setting of 2 gives a width of
    // -2.
    const int defaultWidth = -GetGlobalSettings()->GetApplicationSettings()->GetAddThickToVeneeredItem();
    // InsertItem is called directly, not AddVeneer, so the changed flag stays untouched; this
    // order places "no veneer" at 0 and the default at 1.
    list->InsertItem(-1, IVeneerPtr(New<TVeneer>(kNoVeneerID, ResString(TResString::NoVeneer), 0, 0, -1)));
    list->InsertItem(
        -1, IVeneerPtr(New<TVeneer>(kDefaultVeneerID, ResString(TResString::DefaultVeneer), defaultWidth, 0, 1)));
    return list;
}

IVeneerPtr TListOfVeneer::GetVeneerIdx(int aIndex) const
{
    return Supports<IVeneer>(Get(aIndex));
}

IVeneerPtr TListOfVeneer::GetVeneerGUID(const QUuid &aID) const
{
    return GetVeneerIdx(IndexOfVeneerID(aID));
}

IVeneerPtr TListOfVeneer::GetVeneerFromName(const QString &aName) const
{
    // Exact, case-sensitive match; with duplicate names the earliest in list order wins.
    for (const IInterfacePtr &item : Items()) {
        IVeneerPtr veneer = Supports<IVeneer>(item);
        if (veneer && veneer->GetName() == aName)
            return veneer;
    }
    return nullptr;
}

int TListOfVeneer::IndexOfVeneerID(const QUuid &aID) const
{
    // Asked for every edge of every element a list draws or tests: no reference is taken on the way.
    const std::vector<IInterfacePtr> &items = Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Returns the first matching index, so with two entries sharing an identifier the later
        // one is never found here; -1 when none matches.
        const auto *veneer = dynamic_cast<const IVeneer *>(items[i].get());
        if (veneer && veneer->GetID() == aID)
            return int(i);
    }
    return -1;
}

IVeneerDesignPainterPtr TListOfVeneer::GetVeneerDesign(int aIndex) const
{
    // Any index outside 0 to kLastReachableDesign gives null instead of reading the table.
    if (aIndex < 0 || aIndex > kLastReachableDesign)
        return nullptr;
    return fTableOfDesign.Painters[aIndex];
}

bool TListOfVeneer::VeneerIDExists(const QUuid &aID) const
{
    if (Count() == 0)
        return false;
    return IndexOfVeneerID(aID) >= 0;
}

void TListOfVeneer::AddVeneer(const IVeneerPtr &aVeneer, bool aDoGenerateNewGUID)
{
    // Skips null and any kind that Find already locates; a new identifier is set before insertion,
    // when asked for.
    if (!aVeneer || Find(aVeneer.get()) >= 0)
        return;
    if (aDoGenerateNewGUID)
        aVeneer->SetID(QUuid::createUuid());
    InsertItem(-1, aVeneer);
    markVeneerListChanged();
}

void TListOfVeneer::AddVeneers(const std::vector<IVeneerPtr> &aVeneers)
{
    // Equal kinds share their identifier: only those need comparing.
    QMultiHash<QUuid, IInterface *> byID;
    for (const IInterfacePtr &item : Items())
        if (const auto *veneer = dynamic_cast<const IVeneer *>(item.get()))
            byID.insert(veneer->GetID(), item.get());
    bool added = false;
    for (const IVeneerPtr &veneer : aVeneers) {
        if (!veneer)
            continue;
        // Only kinds with the same identifier are compared. A kind with a known identifier but
        // other values is appended, leaving two entries with one identifier, and IndexOfVeneerID
        // then resolves to the earlier one.
        const auto same = byID.equal_range(veneer->GetID());
        if (std::any_of(same.first, same.second,
                        [&](IInterface *aHeld) { return AreEqual(aHeld, veneer.get(), true, true, true); }))
            continue;
        InsertItem(-1, veneer);
        // Recording the new kind also skips later duplicates within aVeneers itself.
        byID.insert(veneer->GetID(), veneer.get());
        added = true;
    }
    // Flags the list once for the whole batch, and not at all when nothing was added.
    if (added)
        markVeneerListChanged();
}

void TListOfVeneer::RemoveVeneer(const IVeneerPtr &aVeneer)
{
    if (!aVeneer)
        return;
    // The list is marked changed whether or not RemoveItem found the kind.
    RemoveItem(aVeneer.get());
    markVeneerListChanged();
}

void TListOfVeneer::RemoveInVisibleVeneers()
{
    int index = 0;
    // Count is re-read on each pass because every removal shortens the list.
    while (index < Count()) {
        const IVeneerPtr veneer = GetVeneerIdx(index);
        // Entries that are not veneers and visible kinds stay and are passed over.
        if (!veneer || veneer->GetVisible()) {
            ++index;
            continue;
        }
        // The next kind moves into this index; look at it again.
        if (RemoveItem(veneer.get()) < 0)
            ++index;
        markVeneerListChanged();
    }
}

bool TListOfVeneer::DesignKindWasUsedInAnotherVeneer(IVeneer *aVeneer, int aTestedKindDesignIndex) const
{
    // A negative design index, such as the -1 of "no veneer", never counts as used.
    if (aTestedKindDesignIndex < 0)
        return false;
    // The own entry is located by identifier and skipped; a null aVeneer skips nothing, so every
    // entry is tested.
    const int ownIndex = aVeneer ? IndexOfVeneerID(aVeneer->GetID()) : -1;
    for (int i = 0; i < Count(); ++i) {
        if (i == ownIndex)
            continue;
        const IVeneerPtr veneer = GetVeneerIdx(i);
        if (veneer && veneer->GetDesignIndex() == aTestedKindDesignIndex)
            return true;
    }
    return false;
}

TCutItemErrorStatusSet TListOfVeneer::TestElement(ICutElement *aElement, bool &aLeftVeneerNotExist,
                                                  bool &aRightVeneerNotExist, bool &aTopVeneerNotExist,
                                                  bool &aBottomVeneerNotExist) const
{
    // All four flags are reset first so they describe only this element.
    aLeftVeneerNotExist = aRightVeneerNotExist = aTopVeneerNotExist = aBottomVeneerNotExist = false;
    if (!aElement)
        return ciesNoCutItem;
    TCutItemErrorStatusSet result = ciesOK;
    // An element without an edge object passes the existence test.
    if (const IElementVeneerPtr edges = aElement->GetElementVeneer()) {
        const std::pair<QUuid, bool *> checks[] = {
            {edges->GetLeftVeneerGUID(), &aLeftVeneerNotExist},
            {edges->GetTopVeneerGUID(), &aTopVeneerNotExist},
            {edges->GetRightVeneerGUID(), &aRightVeneerNotExist},
            {edges->GetBottomVeneerGUID(), &aBottomVeneerNotExist},
        };
        // Every missing edge is flagged, not just the first one found.
        for (const auto &[id, flag] : checks) {
            if (VeneerIDExists(id))
                continue;
            *flag = true;
            result = ciesVeneerNotExist;
        }
    }
    // Missing kinds are reported before sizes are tested, so the ciesVeneerToBig check runs only
    // for elements whose edges all exist.
    if (!result.IsOKOnly())
        return result;
    const int precision = GetGlobalSettings()->GetEngineSettings()->GetDecimalPlacesPrecisonMachine();
    // Net width or height below kMinimumItemDimension at machine precision means the veneer leaves
    // too little of the part.
    if (aElement->GetWidthNetto(opaDoNothing, precision) < kMinimumItemDimension
        || aElement->GetHeightNetto(opaDoNothing, precision) < kMinimumItemDimension)
        return ciesVeneerToBig;
    return result;
}

TCutItemErrorStatusSet TListOfVeneer::TestElement(ICutElement *aElement) const
{
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    return TestElement(aElement, left, right, top, bottom);
}

// The three flags are ignored, and so is visibility; non-veneer items never compare equal.
bool TListOfVeneer::AreEqual(IInterface *aItem1, IInterface *aItem2, bool, bool, bool) const
{
    auto *first = dynamic_cast<IVeneer *>(aItem1);
    auto *second = dynamic_cast<IVeneer *>(aItem2);
    if (!first || !second)
        return false;
    return first->GetID() == second->GetID() && first->GetName() == second->GetName()
           && first->GetWidth() == second->GetWidth() && first->GetReportAdd() == second->GetReportAdd()
           && first->GetUseVeneerWidth() == second->GetUseVeneerWidth()
           && first->GetDesignIndex() == second->GetDesignIndex() && first->GetColor() == second->GetColor();
}

// ---- The process-wide list -------------------------------------------------------------------------

IListOfItemsCursorPtr GetVeneersCursor()
{
    IListOfItemsCursorPtr &slot = veneersSlot();
    // Once the slot holds a cursor, it is returned without building anything.
    if (slot)
        return slot;
    const IPtr<TListOfVeneer> list = TListOfVeneer::CreateWithBuiltIns();
    // The loader, when one is registered, fills the new list beyond its two built-in kinds.
    return MakeGlobalListCursor(slot, IListOfItemsPtr(list.get()), [&] {
        if (GlobalListLoaders().Veneers)
            GlobalListLoaders().Veneers(*list);
    });
}

void ReleaseVeneerList()
{
    // Only the slot is cleared; cursors already handed out are left as they are.
    veneersSlot() = nullptr;
}

} // namespace kestrix
