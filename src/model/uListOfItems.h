#pragma once
// Lists of model objects. Every list keeps its items in storage order and, beside it, a display order
// (the mapper) that sorting permutes; it observes its items and tells its own observers, without a
// sender, when anything in it changed.

#include "base/uAdditives.h"
#include "base/uMyClone.h"
#include "model/Kestrix_TLB.h"

#include <vector>

namespace kestrix {

// A dynamic array of integers; the lists use it as their display order. Never notifies.
class TIntegerArray : public TObserved, public virtual IIntegerArray
{
public:
    void SortValues() override;
    void RemoveDuplicateValues() override;
    void AddRange(int aFrom, int aTo) override;
    void Add(int aValue) override { AddRange(aValue, aValue); }
    void InsertShifting(int aValue, int aIndex) override;
    void DeleteRange(int aFrom, int aTo) override;
    void Delete(int aIndex) override { DeleteRange(aIndex, aIndex); }
    void Exchange(int aIndex1, int aIndex2) override;
    int IndexOfValue(int aValue) const override;
    void Clear() override { fTable.clear(); }
    int Length() const override { return int(fTable.size()); }
    int Last() const override { return Get(Length() - 1); }
    int First() const override { return Get(0); }
    int Get(int aIndex) const override;

    const std::vector<int> &Values() const { return fTable; }

private:
    std::vector<int> fTable;
};

class TListOfItems : public TObserver, public virtual IListOfItems
{
public:
    TListOfItems();
    ~TListOfItems() override;

    int Count() const override { return int(fItems.size()); }
    IInterfacePtr Get(int aIndex) const override;
    int Find(IInterface *aItem) const override;
    int IndexOf(IInterface *aItem) const override;
    void AddObserver(IInterface *aObserver) override;
    void RemoveObserver(IInterface *aObserver) override;
    void Lock() override { fLock = true; }
    void Unlock() override;
    bool AreEqual(IInterface *aItem1, IInterface *aItem2, bool aTestCountOfItem, bool aTestAdditive,
                  bool aTestUnknowXML) const override;
    IIntegerArrayPtr Mapper() const override { return fMapper; }

    // An item reports a change: the list passes it on.
    void Notify(IInterface *aSender) override;

protected:
    // Stores aItem at storage index aIndex (appends when aIndex < 0) and shows it; returns its index.
    virtual int InsertItem(int aIndex, const IInterfacePtr &aItem);
    // Removes the first occurrence of aItem; the display order falls back to storage order.
    // Returns the removed storage index, or -1.
    virtual int RemoveItem(IInterface *aItem);
    // Replaces the item at storage index aIndex (display order unchanged).
    void PutItem(int aIndex, const IInterfacePtr &aItem);
    // Tells the list's observers now, or at Unlock.
    virtual void Changed();
    // Whether the item takes a place in the display order (invisible sheets do not).
    virtual bool IsShown(IInterface *aItem) const;
    void RebuildMapper();
    const std::vector<IInterfacePtr> &Items() const { return fItems; }

private:
    void watch(IInterface *aItem);
    void unwatch(IInterface *aItem);

    std::vector<IInterface *> fObservers;
    std::vector<IInterfacePtr> fItems;
    IPtr<TIntegerArray> fMapper;
    bool fLock = false;
    bool fNeedUpdate = false;
};

// Elements or off-cuts: a list that knows whether it was modified.
class TListOfCutItems : public TListOfItems
{
public:
    bool GetModified() const { return fModified; }
    void SetModified(bool aValue) { fModified = aValue; }
    // Sum of count × area.
    double GlobalArea() const;

    void Notify(IInterface *aSender) override;

protected:
    int InsertItem(int aIndex, const IInterfacePtr &aItem) override;
    int RemoveItem(IInterface *aItem) override;
    // Sums the counts of equal items into the first of them and removes the others.
    void AggregateItems(bool aTestAdditive, bool aTestUnknowXML);
    void ReduceItemsPrecision(TOverPrecisionAction aAction);

private:
    bool fModified = false;
};

// An order or a library set ("element set").
class TListOfElements : public TListOfCutItems,
                        public virtual IListOfElements,
                        public virtual IMyClone,
                        public IAdditivesHost
{
public:
    TListOfElements();
    ~TListOfElements() override;

    QString GetName() const override { return fName; }
    bool GetModified() const override { return TListOfCutItems::GetModified(); }
    bool GetUsed() const override { return fUsed; }
    QString GetFileNameHASH() const override { return fFileNameHASH; }
    QString GetFileNameXML() const override { return fFileNameXML; }
    void SetName(const QString &aValue) override;
    void SetUsed(bool aValue) override;
    void SetFileNameHASH(const QString &aValue) override { fFileNameHASH = aValue; }
    void SetFileNameXML(const QString &aValue) override { fFileNameXML = aValue; }
    void SetModified(bool aValue) override { TListOfCutItems::SetModified(aValue); }
    double GetFileLastModificationTime() const override { return fFileLastModificationTime; }
    double GetFileCreationTime() const override { return fFileCreationTime; }
    void SetFileLastModificationTime(double aValue) override { fFileLastModificationTime = aValue; }
    void SetFileCreationTime(double aValue) override { fFileCreationTime = aValue; }
    ICutElementPtr GetElement(int aIndex) const override;
    int Add(const ICutElementPtr &aElement) override;
    int Remove(const ICutElementPtr &aElement) override;
    void Insert(int aIndex, const ICutElementPtr &aElement) override;
    void Aggregate(bool aTestAdditive, bool aTestUnknowXML) override { AggregateItems(aTestAdditive, aTestUnknowXML); }
    double GlobalArea() const override { return TListOfCutItems::GlobalArea(); }
    IAllSeedsPtr Seeds() const override { return fSeeds; }
    void ReducePrecision(TOverPrecisionAction aAction) override { ReduceItemsPrecision(aAction); }

    bool AreEqual(IInterface *aItem1, IInterface *aItem2, bool aTestCountOfItem, bool aTestAdditive,
                  bool aTestUnknowXML) const override;
    // A copy named like the source, modified, with no files, not cut, and copies of every element.
    IInterfacePtr Clone() const override;
    TAdditiveOwner *AdditiveOwner() const override { return fAdditives.get(); }

private:
    QString fName;
    QString fFileNameHASH;
    QString fFileNameXML;
    bool fUsed = false;
    std::unique_ptr<TAdditiveOwner> fAdditives;
    IAllSeedsPtr fSeeds;
    double fFileLastModificationTime = 0;
    double fFileCreationTime = 0;
};

// A sheet's stock of off-cuts.
class TListOfWastes : public TListOfCutItems, public virtual IListOfWastes
{
public:
    bool GetModified() const override { return TListOfCutItems::GetModified(); }
    double GlobalArea() const override { return TListOfCutItems::GlobalArea(); }
    ICutWastePtr GetWaste(int aIndex) const override;
    int Add(const ICutWastePtr &aWaste) override;
    int Remove(const ICutWastePtr &aWaste) override;
    void Aggregate(bool aTestAdditive, bool aTestUnknowXML) override { AggregateItems(aTestAdditive, aTestUnknowXML); }
    void SetModified(bool aValue) override { TListOfCutItems::SetModified(aValue); }
    void ReducePrecision(TOverPrecisionAction aAction) override { ReduceItemsPrecision(aAction); }
    bool AreEqualWastes(ICutWaste *aWaste1, ICutWaste *aWaste2) const override;

    bool AreEqual(IInterface *aItem1, IInterface *aItem2, bool aTestCountOfItem, bool aTestAdditive,
                  bool aTestUnknowXML) const override;
};

class TListOfElementSets : public TListOfItems, public virtual IListOfElementSets
{
public:
    IListOfElementsPtr GetSet(int aIndex) const override;
    int Add(const IListOfElementsPtr &aSet) override { return InsertItem(-1, aSet); }
    int Remove(const IListOfElementsPtr &aSet) override { return RemoveItem(aSet.get()); }
    void Put(int aIndex, const IListOfElementsPtr &aSet) override;

    // Equal sets hold the same elements, whatever their order and however they are split into lines.
    bool AreEqual(IInterface *aItem1, IInterface *aItem2, bool aTestCountOfItem, bool aTestAdditive,
                  bool aTestUnknowXML) const override;
};

class TListOfStorageSheets : public TListOfItems, public virtual IListOfStorageSheets
{
public:
    TListOfStorageSheets();

    IStorageSheetPtr GetSheet(int aIndex) const override;
    IListOfElementSetsPtr LibrarySets() const override { return fLibrarySets; }
    int Add(const IStorageSheetPtr &aSheet) override { return InsertItem(-1, aSheet); }
    int Remove(const IStorageSheetPtr &aSheet) override { return RemoveItem(aSheet.get()); }
    IStorageSheetPtr StorageSheet(const QUuid &aGUID) const override;

    bool AreEqual(IInterface *aItem1, IInterface *aItem2, bool aTestCountOfItem, bool aTestAdditive,
                  bool aTestUnknowXML) const override;

protected:
    bool IsShown(IInterface *aItem) const override;

private:
    IListOfElementSetsPtr fLibrarySets;
};

class TListOfCutTools : public TListOfItems, public virtual IListOfCutTools
{
public:
    ICutToolPtr GetCutToolIdx(int aIndex) const override;
    ICutToolPtr GetCutToolGUID(const QUuid &aGUID) const override;
    int CutToolIdxFromName(const QString &aName) const override;
    bool ContainsEqualCutTool(ICutTool *aTool) const override;
    bool CutToolGUIDExists(const QUuid &aGUID) const override;
    int IndexOfSameCutParameters(ICutTool *aTool) const override;
    QUuid AddCutTool(const ICutToolPtr &aValue, bool aItsNew) override;
    void RemoveCutTool(const ICutToolPtr &aValue) override;

    bool AreEqual(IInterface *aItem1, IInterface *aItem2, bool aTestCountOfItem, bool aTestAdditive,
                  bool aTestUnknowXML) const override;
};

// One list and its current item.
class TListOfItemsCursor : public TSafeInterfacedObject, public virtual IListOfItemsCursor
{
public:
    explicit TListOfItemsCursor(const IListOfItemsPtr &aList = nullptr);
    ~TListOfItemsCursor() override;

    IListOfItemsPtr ListOfItems() const override { return fListOfItems; }
    IInterfacePtr CurrentItem() const override;
    int CurrentIndex() const override { return fCurrentIndex; }
    int CurrentPosition() const override;
    IInterfacePtr ItemAtCurrentPosition() const override;
    void SetCurrentItem(IInterface *aItem) override;
    void SetListOfItems(const IListOfItemsPtr &aList) override;
    void SetCurrentIndex(int aIndex) override;
    void AddObserver(IInterface *aObserver) override;
    void RemoveObserver(IInterface *aObserver) override;

    // The list changed.
    void Notify(IInterface *aSender) override;

private:
    void tell(bool aIndexChanged);

    std::vector<IInterface *> fObservers;
    IListOfItemsPtr fListOfItems;
    int fCurrentIndex = -1;
};

// Display-order sorts; storage order is never touched.
void SortCutItems(IListOfItems *aList, TCutItemSortKind aKind, bool aReverse);
void SortStorageSheets(IListOfStorageSheets *aList, TCutItemSortKind aKind, bool aReverse);
// Keeps the "no veneer" entry and the default veneer (the first two) in front.
void SortVeneers(IListOfVeneer *aList, TCutItemSortKind aKind, bool aReverse);
void SortElementSets(IListOfElementSets *aList, TCutItemSortKind aKind, bool aUsedLast, bool aByFileTimes,
                     bool aReverse);

} // namespace kestrix
