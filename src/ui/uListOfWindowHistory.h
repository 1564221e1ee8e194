#pragma once
// The back and forward history of the list windows: which window was shown with which sheet and set.
// Pure bookkeeping; the window manager shows what it names.

#include "base/uObserved.h"
#include "ui/uWindowManager.h"

#include <optional>
#include <vector>

namespace kestrix {

// One visit of a list window. What it keeps depends on the window: the sheet list its selected
// sheet, the sets of a sheet the sheet and the selected set, the elements of a set of a sheet that sheet
// and set, the off-cuts of a sheet the sheet, the library its selected set, the elements of a library
// set that set. Every other reference given is dropped.
class TListOfWindowHistoryItem
{
public:
    TListOfWindowHistoryItem() = default;
    TListOfWindowHistoryItem(TSWCase aType, const TListWindowData &aData);

    TSWCase Type() const { return fType; }
    const IStorageSheetPtr &Sheet() const { return fSheet; }
    const IListOfElementsPtr &Set() const { return fSet; }
    TListWindowData Data() const { return {fSheet, fSet}; }

    // Same window for the history's purpose: the same case and, for the sets and off-cuts of a sheet,
    // the same sheet identifier; for the elements of a set of a sheet also the same set; for the
    // elements of a library set the same set. The sheet list and the library are always equal to
    // themselves, whatever they had selected.
    bool IsEqual(const TListOfWindowHistoryItem &aOther) const;

    // What forgetting a deleted sheet or set does to this visit: false when the visit has to go (it
    // shows the sheet or the set's elements); otherwise a selection of it is dropped and true returned.
    bool ForgetSheet(const IStorageSheet *aSheet);
    bool ForgetSet(const IListOfElements *aSet);

    // Lets go of the sheet and the set.
    void DropReferences();

private:
    TSWCase fType = swNone;
    IStorageSheetPtr fSheet;
    IListOfElementsPtr fSet;
};

class IListOfWindowHistory : public virtual IObserved
{
public:
    virtual int ListCount() const = 0;
    // The index of the current visit, -1 when there is none.
    virtual int ListCursor() const = 0;
    // Null outside 0 .. ListCount() - 1.
    virtual const TListOfWindowHistoryItem *getItem(int aIndex) const = 0;

    // Records a visit: the visits after the cursor go, a visit equal to the current one is replaced,
    // the new one becomes current, and the oldest go when there are more than the limit.
    virtual void Add(const TListOfWindowHistoryItem &aItem) = 0;
    // The cursor steps back (down to -1) and the visit it lands on is returned (none at -1).
    virtual std::optional<TListOfWindowHistoryItem> Back() = 0;
    // The cursor steps forward when it can and the visit at the cursor is returned (none when empty).
    virtual std::optional<TListOfWindowHistoryItem> Forward() = 0;
    virtual bool CanBack() const = 0;
    virtual bool CanForward() const = 0;
    virtual void Clear() = 0;

    // A deleted sheet: visits of its sets, elements and off-cuts go, sheet-list visits forget it as
    // their selection. A deleted set: visits of its elements go, set-list visits forget it as their
    // selection. Afterwards runs of equal neighbours are merged into their newest visit.
    virtual void ForgetSheet(const IStorageSheetPtr &aSheet) = 0;
    virtual void ForgetSet(const IListOfElementsPtr &aSet) = 0;

    // At most this many visits are kept: when there are more, the oldest go until 80 % of it remain.
    virtual int GetItemsLimit() const = 0;
    virtual void SetItemsLimit(int aLimit) = 0;
};

using IListOfWindowHistoryPtr = IPtr<IListOfWindowHistory>;

class TListOfWindowHistory : public TObserved, public virtual IListOfWindowHistory
{
public:
    static constexpr int kDefaultItemsLimit = 20;

    int ListCount() const override { return int(fList.size()); }
    int ListCursor() const override { return fCursor; }
    const TListOfWindowHistoryItem *getItem(int aIndex) const override;

    void Add(const TListOfWindowHistoryItem &aItem) override;
    std::optional<TListOfWindowHistoryItem> Back() override;
    std::optional<TListOfWindowHistoryItem> Forward() override;
    bool CanBack() const override;
    bool CanForward() const override;
    void Clear() override;

    void ForgetSheet(const IStorageSheetPtr &aSheet) override;
    void ForgetSet(const IListOfElementsPtr &aSet) override;

    int GetItemsLimit() const override { return fLimit; }
    void SetItemsLimit(int aLimit) override;

private:
    std::optional<TListOfWindowHistoryItem> itemAtCursor() const;
    void removeAt(int aIndex);
    // True when something was removed.
    bool applyLimit();
    void mergeEqualNeighbours();
    template <class TForget> void forget(TForget aForget);

    std::vector<TListOfWindowHistoryItem> fList;
    int fLimit = kDefaultItemsLimit;
    int fCursor = -1;
};

using TListOfWindowHistoryPtr = IPtr<TListOfWindowHistory>;

} // namespace kestrix
