/*
 * Stores interface items and watches each one that is observable. It keeps fMapper as the storage
 * indices of the items it shows, in display order, and tells its own observers on every change
 * unless locked. Cut-item lists add a modified flag and merge equal items. Element sets compare by
 * normalised content, storage sheets leave invisible sheets out of the map, and cut tools match by
 * name and cutting parameters. A cursor registers with a list, keeps a current storage index and
 * passes change news on to its own observers.
 */
#include "model/uListOfItems.h"

#include "base/uSeeds.h"
#include "model/uDimensionCalc.h"
#include "settings/uGlobalSettings.h"

#include <algorithm>

namespace kestrix {

// ---- TListOfItems ---------------------------------------------------------------------------------

TListOfItems::TListOfItems() : fMapper(New<TIntegerArray>()) {}

TListOfItems::~TListOfItems()
{
    // Each item was registered with watch on insertion, so the list must leave every observable
    // item before it goes.
    for (const IInterfacePtr &item : fItems)
        unwatch(item.get());
}

IInterfacePtr TListOfItems::Get(int aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        return nullptr;
    return fItems[std::size_t(aIndex)];
}

int TListOfItems::Find(IInterface *aItem) const
{
    // Matches by content through AreEqual with every test on; the base AreEqual always answers
    // false, so this finds nothing unless a subclass overrides it.
    for (int i = 0; i < Count(); ++i)
        if (AreEqual(fItems[std::size_t(i)].get(), aItem, true, true, true))
            return i;
    return -1;
}

int TListOfItems::IndexOf(IInterface *aItem) const
{
    // Matches by identity; the first place of an object that stands twice wins.
    for (int i = 0; i < Count(); ++i)
        if (fItems[std::size_t(i)].get() == aItem)
            return i;
    return -1;
}

void TListOfItems::AddObserver(IInterface *aObserver)
{
    // Duplicates are not checked, so an observer added twice is told twice and needs two removals.
    fObservers.push_back(aObserver);
}

void TListOfItems::RemoveObserver(IInterface *aObserver)
{
    auto it = std::find(fObservers.begin(), fObservers.end(), aObserver);
    if (it != fObservers.end())
        fObservers.erase(it);
}

void TListOfItems::Unlock()
{
    fLock = false;
    // Changes made while locked only set fNeedUpdate, so unlocking sends a single notification for
    // all of them.
    if (fNeedUpdate)
        Changed();
}

bool TListOfItems::AreEqual(IInterface *, IInterface *, bool, bool, bool) const
{
    return false;
}

void TListOfItems::Notify(IInterface *)
{
    Changed();
}

int TListOfItems::InsertItem(int aIndex, const IInterfacePtr &aItem)
{
    watch(aItem.get());
    // A negative or too-large index appends: with Count() 3, aIndex -1 stores at 3.
    const bool append = aIndex < 0 || aIndex >= Count();
    const int index = append ? Count() : aIndex;
    fItems.insert(fItems.begin() + index, aItem);
    // A hidden item is stored and watched but gets no map entry and no notification.
    if (!IsShown(aItem.get()))
        return index;
    if (append)
        fMapper->Add(index);
    else
        // Hidden items leave the display order shorter than the storage; never insert past its end.
        fMapper->InsertShifting(index, std::min(index, fMapper->Length()));
    Changed();
    return index;
}

int TListOfItems::RemoveItem(IInterface *aItem)
{
    const int index = IndexOf(aItem);
    if (index < 0)
        return -1;
    // Holds a reference so the item stays alive through unwatch and the notifications below.
    const IInterfacePtr keep = fItems[std::size_t(index)];
    fItems.erase(fItems.begin() + index);
    // The same object may stand twice; it keeps telling us while one of its places remains.
    if (IndexOf(aItem) < 0)
        unwatch(aItem);
    // Every later storage index drops by one after the erase, so the map is rebuilt from scratch
    // rather than patched.
    RebuildMapper();
    Changed();
    return index;
}

void TListOfItems::PutItem(int aIndex, const IInterfacePtr &aItem)
{
    if (aIndex < 0 || aIndex >= Count())
        return;
    IInterfacePtr old = fItems[std::size_t(aIndex)];
    // The new item is watched before the old one is left, so putting the same object back does not
    // drop the registration.
    watch(aItem.get());
    fItems[std::size_t(aIndex)] = aItem;
    if (old.get() != aItem.get() && IndexOf(old.get()) < 0)
        unwatch(old.get());
    Changed();
}

void TListOfItems::Changed()
{
    if (fLock) {
        fNeedUpdate = true;
        return;
    }
    // A copy: an observer that unregisters itself or another while being told cannot upset the walk.
    const std::vector<IInterface *> snapshot = fObservers;
    for (IInterface *entry : snapshot) {
        if (std::find(fObservers.begin(), fObservers.end(), entry) == fObservers.end())
            continue;
        if (auto *observer = dynamic_cast<IListOfItemsObserver *>(entry))
            observer->Notify(nullptr);
    }
    // Cleared only after a real notification, so a locked call leaves it set for Unlock.
    fNeedUpdate = false;
}

bool TListOfItems::IsShown(IInterface *) const
{
    return true;
}

// Lists the storage indices of shown items in storage order: with items 0 to 3 and item 1 hidden,
// the map becomes [0, 2, 3].
void TListOfItems::RebuildMapper()
{
    fMapper->Clear();
    for (int i = 0; i < Count(); ++i)
        if (IsShown(fItems[std::size_t(i)].get()))
            fMapper->Add(i);
}

void TListOfItems::watch(IInterface *aItem)
{
    // Items without IObserved are kept but not watched; watched items report back through Notify.
    if (auto *observed = dynamic_cast<IObserved *>(aItem))
        observed->AddObserver(static_cast<IObserver *>(this));
}

void TListOfItems::unwatch(IInterface *aItem)
{
    if (auto *observed = dynamic_cast<IObserved *>(aItem))
        observed->RemoveObserver(static_cast<IObserver *>(this));
}

// ---- TListOfCutItems ------------------------------------------------------------------------------

double TListOfCutItems::GlobalArea() const
{
    double area = 0;
    // Sums count times area over the items; entries that are not ICutItem add nothing. For
    // example, counts 2 and 3 with areas 0.5 and 1 give 4.
    for (const IInterfacePtr &entry : Items())
        if (auto *item = dynamic_cast<ICutItem *>(entry.get()))
            area += item->GetCount() * item->GetArea();
    return area;
}

void TListOfCutItems::Notify(IInterface *aSender)
{
    // Only news from a cut item marks the list modified, yet every notice is passed on.
    if (dynamic_cast<ICutItem *>(aSender))
        fModified = true;
    Changed();
}

int TListOfCutItems::InsertItem(int aIndex, const IInterfacePtr &aItem)
{
    fModified = true;
    return TListOfItems::InsertItem(aIndex, aItem);
}

int TListOfCutItems::RemoveItem(IInterface *aItem)
{
    const int index = TListOfItems::RemoveItem(aItem);
    if (index >= 0)
        fModified = true;
    return index;
}

void TListOfCutItems::AggregateItems(bool aTestAdditive, bool aTestUnknowXML)
{
    // Count() is read on every pass, so the bounds follow the list as merged items are removed.
    for (int i = 0; i < Count() - 1; ++i) {
        auto *first = dynamic_cast<ICutItem *>(Get(i).get());
        int j = i + 1;
        while (j < Count()) {
            const IInterfacePtr other = Get(j);
            // Counts are left out of the equality test so items that differ only in count can
            // merge.
            if (!first || !AreEqual(first, other.get(), false, aTestAdditive, aTestUnknowXML)) {
                ++j;
                continue;
            }
            // After the merge, j stays put because removal shifts the next item into place: counts
            // 2 and 3 become one item of 5.
            first->SetCount(first->GetCount() + dynamic_cast<ICutItem *>(other.get())->GetCount());
            RemoveItem(other.get());
        }
    }
}

void TListOfCutItems::ReduceItemsPrecision(TOverPrecisionAction aAction)
{
    const IDimensionCalcPtr calc = GetDimensionCalc();
    // Walks a copy of the item vector, so a change to the list made while items report new sizes
    // cannot upset the loop.
    for (const IInterfacePtr &entry : std::vector<IInterfacePtr>(Items())) {
        auto *item = dynamic_cast<ICutItem *>(entry.get());
        if (!item)
            continue;
        item->SetWidth(calc->RoundToDisplayPrecision(item->GetWidth(), aAction));
        item->SetHeight(calc->RoundToDisplayPrecision(item->GetHeight(), aAction));
    }
}

// ---- TListOfElements ------------------------------------------------------------------------------

TListOfElements::TListOfElements()
    : fAdditives(CreateAdditiveOwner(this, typeid(TListOfElements)))
    , fSeeds(New<TAllSeeds>())
{
}

TListOfElements::~TListOfElements() = default;

void TListOfElements::SetName(const QString &aValue)
{
    QString name = aValue;
    // Only trailing whitespace is trimmed: "Door  " becomes "Door"; an unchanged name sends no
    // notice.
    while (!name.isEmpty() && name.back().isSpace())
        name.chop(1);
    if (name == fName)
        return;
    fName = name;
    TListOfCutItems::SetModified(true);
    Changed();
}

void TListOfElements::SetUsed(bool aValue)
{
    if (aValue == fUsed)
        return;
    fUsed = aValue;
    TListOfCutItems::SetModified(true);
    Changed();
}

ICutElementPtr TListOfElements::GetElement(int aIndex) const
{
    return Supports<ICutElement>(Get(aIndex));
}

int TListOfElements::Add(const ICutElementPtr &aElement)
{
    return InsertItem(-1, aElement);
}

int TListOfElements::Remove(const ICutElementPtr &aElement)
{
    return RemoveItem(aElement.get());
}

void TListOfElements::Insert(int aIndex, const ICutElementPtr &aElement)
{
    // Any out-of-range index appends.
    InsertItem(aIndex < 0 || aIndex >= Count() ? -1 : aIndex, aElement);
}

bool TListOfElements::AreEqual(IInterface *aItem1, IInterface *aItem2, bool aTestCountOfItem, bool aTestAdditive,
                               bool aTestUnknowXML) const
{
    auto *a = dynamic_cast<ICutElement *>(aItem1);
    auto *b = dynamic_cast<ICutElement *>(aItem2);
    // Both items must be elements; the comparison itself is CompareMeTo with the caller's flags.
    return a && b && a->CompareMeTo(b, aTestCountOfItem, aTestAdditive, aTestUnknowXML);
}

IInterfacePtr TListOfElements::Clone() const
{
    IPtr<TListOfElements> copy = New<TListOfElements>();
    copy->fName = fName;
    for (const IInterfacePtr &element : Items())
        copy->Add(Supports<ICutElement>(CloneObject(element.get())));
    copy->fAdditives = CloneAdditiveOwner(copy.get(), *fAdditives);
    copy->fSeeds = Supports<IAllSeeds>(CloneObject(fSeeds.get()));
    // Marked modified even when the copy holds no elements, since only Add would otherwise set it.
    copy->TListOfCutItems::SetModified(true);
    return IInterfacePtr(static_cast<IListOfElements *>(copy.get()));
}

// ---- TListOfWastes --------------------------------------------------------------------------------

ICutWastePtr TListOfWastes::GetWaste(int aIndex) const
{
    return Supports<ICutWaste>(Get(aIndex));
}

int TListOfWastes::Add(const ICutWastePtr &aWaste)
{
    return InsertItem(-1, aWaste);
}

int TListOfWastes::Remove(const ICutWastePtr &aWaste)
{
    return RemoveItem(aWaste.get());
}

bool TListOfWastes::AreEqualWastes(ICutWaste *aWaste1, ICutWaste *aWaste2) const
{
    // Use in production, name, width and height must match exactly; count is judged by AreEqual.
    return aWaste1 && aWaste2 && aWaste1->GetUseInProduction() == aWaste2->GetUseInProduction()
           && aWaste1->GetName() == aWaste2->GetName() && aWaste1->GetWidth() == aWaste2->GetWidth()
           && aWaste1->GetHeight() == aWaste2->GetHeight();
}

bool TListOfWastes::AreEqual(IInterface *aItem1, IInterface *aItem2, bool aTestCountOfItem, bool, bool) const
{
    auto *a = dynamic_cast<ICutWaste *>(aItem1);
    auto *b = dynamic_cast<ICutWaste *>(aItem2);
    if (!AreEqualWastes(a, b))
        return false;
    // Count is compared only when the caller asks; the additive and XML flags play no part here.
    return !aTestCountOfItem || a->GetCount() == b->GetCount();
}

// ---- TListOfElementSets ---------------------------------------------------------------------------

IListOfElementsPtr TListOfElementSets::GetSet(int aIndex) const
{
    return Supports<IListOfElements>(Get(aIndex));
}

void TListOfElementSets::Put(int aIndex, const IListOfElementsPtr &aSet)
{
    PutItem(aIndex, aSet);
}

bool TListOfElementSets::AreEqual(IInterface *aItem1, IInterface *aItem2, bool aTestCountOfItem, bool aTestAdditive,
                                  bool aTestUnknowXML) const
{
    auto *a = dynamic_cast<IListOfElements *>(aItem1);
    auto *b = dynamic_cast<IListOfElements *>(aItem2);
    if (!a || !b)
        return false;
    // Compare summed, name-sorted copies, so order and splitting into lines do not matter.
    auto normalised = [&](IListOfElements *aSet) {
        // Works on clones so that aggregating and sorting leave the compared sets untouched.
        IListOfElementsPtr copy = Supports<IListOfElements>(CloneObject(aSet));
        copy->Aggregate(aTestAdditive, aTestUnknowXML);
        SortCutItems(copy.get(), ciskName, false);
        return copy;
    };
    const IListOfElementsPtr first = normalised(a);
    const IListOfElementsPtr second = normalised(b);
    // Equal sets must have the same number of lines after merging.
    if (first->Count() != second->Count())
        return false;
    const IIntegerArrayPtr firstOrder = first->Mapper();
    const IIntegerArrayPtr secondOrder = second->Mapper();
    for (int p = 0; p < first->Count(); ++p) {
        // Reads each copy through its Mapper, which holds the display order, so lines are paired
        // by position in that order.
        const ICutElementPtr x = first->GetElement(firstOrder->Get(p));
        const ICutElementPtr y = second->GetElement(secondOrder->Get(p));
        if (!x || !y || !x->CompareMeTo(y.get(), aTestCountOfItem, aTestAdditive, aTestUnknowXML))
            return false;
    }
    return true;
}

// ---- TListOfStorageSheets -------------------------------------------------------------------------

TListOfStorageSheets::TListOfStorageSheets() : fLibrarySets(New<TListOfElementSets>()) {}

IStorageSheetPtr TListOfStorageSheets::GetSheet(int aIndex) const
{
    return Supports<IStorageSheet>(Get(aIndex));
}

IStorageSheetPtr TListOfStorageSheets::StorageSheet(const QUuid &aGUID) const
{
    for (const IInterfacePtr &entry : Items())
        if (auto *sheet = dynamic_cast<IStorageSheet *>(entry.get()); sheet && sheet->GetSheetGUID() == aGUID)
            return IStorageSheetPtr(sheet);
    return nullptr;
}

bool TListOfStorageSheets::AreEqual(IInterface *aItem1, IInterface *aItem2, bool, bool, bool) const
{
    // Sheets are equal only as the same object; null never matches.
    return aItem1 && aItem1 == aItem2;
}

bool TListOfStorageSheets::IsShown(IInterface *aItem) const
{
    auto *sheet = dynamic_cast<IStorageSheet *>(aItem);
    // Invisible sheets stay stored but are left out of the display map; entries that are not
    // sheets count as shown.
    return !sheet || sheet->GetVisible();
}

// ---- TListOfCutTools ------------------------------------------------------------------------------

namespace {

bool sameCutParameters(const ICutTool *a, const ICutTool *b)
{
    // The tool's name is not part of this test; the list's AreEqual adds it.
    return a->GetCutStripeKind() == b->GetCutStripeKind() && a->GetCurfWidth() == b->GetCurfWidth()
           && a->GetMaxWidthCutDistance() == b->GetMaxWidthCutDistance()
           && a->GetMinWidthCutDistance() == b->GetMinWidthCutDistance()
           && a->GetMaxDistanceOfCut() == b->GetMaxDistanceOfCut()
           && a->GetMultiSchemeCutting() == b->GetMultiSchemeCutting()
           && a->GetPacketCutting() == b->GetPacketCutting();
}

} // namespace

ICutToolPtr TListOfCutTools::GetCutToolIdx(int aIndex) const
{
    return Supports<ICutTool>(Get(aIndex));
}

ICutToolPtr TListOfCutTools::GetCutToolGUID(const QUuid &aGUID) const
{
    for (const IInterfacePtr &entry : Items())
        if (auto *tool = dynamic_cast<ICutTool *>(entry.get()); tool && tool->GetGUID() == aGUID)
            return ICutToolPtr(tool);
    return nullptr;
}

int TListOfCutTools::CutToolIdxFromName(const QString &aName) const
{
    // Compares names exactly, case included, and returns the first match.
    for (int i = 0; i < Count(); ++i)
        if (const ICutToolPtr tool = GetCutToolIdx(i); tool && tool->GetName() == aName)
            return i;
    return -1;
}

bool TListOfCutTools::ContainsEqualCutTool(ICutTool *aTool) const
{
    for (const IInterfacePtr &entry : Items())
        if (AreEqual(entry.get(), aTool, true, true, true))
            return true;
    return false;
}

bool TListOfCutTools::CutToolGUIDExists(const QUuid &aGUID) const
{
    return GetCutToolGUID(aGUID) != nullptr;
}

int TListOfCutTools::IndexOfSameCutParameters(ICutTool *aTool) const
{
    // Ignores names, so it finds a tool that cuts the same way under another name.
    if (!aTool)
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (const ICutToolPtr tool = GetCutToolIdx(i); tool && sameCutParameters(tool.get(), aTool))
            return i;
    return -1;
}

QUuid TListOfCutTools::AddCutTool(const ICutToolPtr &aValue, bool aItsNew)
{
    if (!aValue)
        return {};
    // A tool is added when flagged new, or when no tool with the same name and parameters is
    // present; it then gets a fresh GUID and the settings are marked changed.
    if (aItsNew || !ContainsEqualCutTool(aValue.get())) {
        aValue->SetGUID(QUuid::createUuid());
        InsertItem(-1, aValue);
        GetGlobalSettings()->GetApplicationSettings()->SetCutToolsChanged(true);
    }
    // When an equal tool already exists, nothing is added and the caller's own GUID comes back,
    // not the stored tool's.
    return aValue->GetGUID();
}

void TListOfCutTools::RemoveCutTool(const ICutToolPtr &aValue)
{
    if (!aValue)
        return;
    RemoveItem(aValue.get());
    // Marked changed even when the tool was not in the list.
    GetGlobalSettings()->GetApplicationSettings()->SetCutToolsChanged(true);
}

bool TListOfCutTools::AreEqual(IInterface *aItem1, IInterface *aItem2, bool, bool, bool) const
{
    auto *a = dynamic_cast<ICutTool *>(aItem1);
    auto *b = dynamic_cast<ICutTool *>(aItem2);
    return a && b && a->GetName() == b->GetName() && sameCutParameters(a, b);
}

// ---- TListOfItemsCursor ---------------------------------------------------------------------------

TListOfItemsCursor::TListOfItemsCursor(const IListOfItemsPtr &aList)
{
    // A null list leaves a cursor over nothing, whose queries answer null or -1.
    if (!aList)
        return;
    fListOfItems = aList;
    fListOfItems->AddObserver(static_cast<IListOfItemsObserver *>(this));
}

TListOfItemsCursor::~TListOfItemsCursor()
{
    if (fListOfItems)
        fListOfItems->RemoveObserver(static_cast<IListOfItemsObserver *>(this));
}

IInterfacePtr TListOfItemsCursor::CurrentItem() const
{
    return fListOfItems ? fListOfItems->Get(fCurrentIndex) : nullptr;
}

int TListOfItemsCursor::CurrentPosition() const
{
    if (!fListOfItems || !fListOfItems->Mapper())
        return -1;
    // Turns the current storage index into a display position: with map [0, 2, 3] and index 2 it
    // gives 1; a hidden or unset item gives -1.
    return fListOfItems->Mapper()->IndexOfValue(fCurrentIndex);
}

IInterfacePtr TListOfItemsCursor::ItemAtCurrentPosition() const
{
    return fListOfItems ? fListOfItems->Get(CurrentPosition()) : nullptr;
}

void TListOfItemsCursor::SetCurrentItem(IInterface *aItem)
{
    // Looks the item up by identity; an item not in the list clears the selection to -1.
    SetCurrentIndex(fListOfItems ? fListOfItems->IndexOf(aItem) : -1);
}

void TListOfItemsCursor::SetListOfItems(const IListOfItemsPtr &aList)
{
    if (aList == fListOfItems)
        return;
    if (fListOfItems)
        fListOfItems->RemoveObserver(static_cast<IListOfItemsObserver *>(this));
    fListOfItems = aList;
    // The index is reset before observers are told, and the new list is watched only after that
    // notice.
    fCurrentIndex = -1;
    tell(false);
    if (fListOfItems)
        fListOfItems->AddObserver(static_cast<IListOfItemsObserver *>(this));
}

void TListOfItemsCursor::SetCurrentIndex(int aIndex)
{
    // There is no range check; observers hear only of an actual change.
    if (aIndex == fCurrentIndex)
        return;
    fCurrentIndex = aIndex;
    tell(true);
}

void TListOfItemsCursor::AddObserver(IInterface *aObserver)
{
    // Removing first keeps each observer registered once, at the end of the order.
    RemoveObserver(aObserver);
    fObservers.push_back(aObserver);
}

void TListOfItemsCursor::RemoveObserver(IInterface *aObserver)
{
    auto it = std::find(fObservers.begin(), fObservers.end(), aObserver);
    if (it != fObservers.end())
        fObservers.erase(it);
}

void TListOfItemsCursor::Notify(IInterface *)
{
    // An index left past the end after a removal is cleared to -1 before observers hear of it.
    if (fListOfItems && fCurrentIndex >= fListOfItems->Count())
        fCurrentIndex = -1;
    tell(false);
}

void TListOfItemsCursor::tell(bool aIndexChanged)
{
    // A copy for the same reason as TListOfItems::Changed; only IListOfItemsCursorObserver entries
    // are told.
    const std::vector<IInterface *> snapshot = fObservers;
    for (IInterface *entry : snapshot) {
        if (std::find(fObservers.begin(), fObservers.end(), entry) == fObservers.end())
            continue;
        if (auto *observer = dynamic_cast<IListOfItemsCursorObserver *>(entry))
            observer->CursorChanged(this, aIndexChanged);
    }
}

} // namespace kestrix
