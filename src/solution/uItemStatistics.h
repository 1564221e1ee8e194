#pragma once
// The item statistics of the list reports: the items of an element or off-cut list grouped by name,
// with count, area, periphery and veneer lengths per group and in total, and the veneer statistics of
// an element list. They hold texts only, made once for one report.

#include "model/Kestrix_TLB.h"

#include <QString>

#include <vector>

namespace kestrix {

class IReportItem : public virtual IInterface
{
public:
    virtual QString GetName() const = 0;
    virtual QString GetCount() const = 0;
    virtual QString GetVeneerLengthN() const = 0;
    virtual QString GetVeneerLengthB() const = 0;
};

class ICutItemReportItem : public virtual IReportItem
{
public:
    virtual QString GetArea() const = 0;
    virtual QString GetPeriphery() const = 0;
};

class IElementVeneersReportItem : public virtual IReportItem
{
};

using IReportItemPtr = IPtr<IReportItem>;
using ICutItemReportItemPtr = IPtr<ICutItemReportItem>;
using IElementVeneersReportItemPtr = IPtr<IElementVeneersReportItem>;

class IListOfCutItemReport : public virtual IInterface
{
public:
    virtual void Exchange(int aIndex1, int aIndex2) = 0;
    virtual int Count() const = 0;
    // Null outside the range.
    virtual ICutItemReportItemPtr Get(int aIndex) const = 0;
};

using IListOfCutItemReportPtr = IPtr<IListOfCutItemReport>;

class IListOfCutItemReportItems : public virtual IInterface
{
public:
    virtual IListOfCutItemReportPtr GetList() const = 0;
};

using IListOfCutItemReportItemsPtr = IPtr<IListOfCutItemReportItems>;

class IElementsVeneerReportItems : public virtual IInterface
{
public:
    virtual int Count() const = 0;
    // Null outside the range.
    virtual IElementVeneersReportItemPtr Get(int aIndex) const = 0;
};

using IElementsVeneerReportItemsPtr = IPtr<IElementsVeneerReportItems>;

class TReportItem : public TSafeInterfacedObject, public virtual IReportItem
{
public:
    TReportItem(const QString &aName, const QString &aVeneerLengthBrutto, const QString &aVeneerLengthNetto,
                const QString &aCount);

    QString GetName() const override { return fName; }
    QString GetCount() const override { return fCount; }
    QString GetVeneerLengthN() const override { return fVeneerLengthN; }
    QString GetVeneerLengthB() const override { return fVeneerLengthB; }

private:
    QString fName;
    QString fCount;
    QString fVeneerLengthN;
    QString fVeneerLengthB;
};

class TCutItemReportItem : public TReportItem, public virtual ICutItemReportItem
{
public:
    TCutItemReportItem(const QString &aName, const QString &aVeneerLengthBrutto, const QString &aVeneerLengthNetto,
                       const QString &aPeriphery, const QString &aArea, const QString &aCount);

    QString GetArea() const override { return fArea; }
    QString GetPeriphery() const override { return fPeriphery; }

private:
    QString fArea;
    QString fPeriphery;
};

class TElementVeneersReportItem : public TReportItem, public virtual IElementVeneersReportItem
{
public:
    using TReportItem::TReportItem;
};

// The groups of a list, in the order they were started, with their totals.
class TListOfCutItemReport : public TSafeInterfacedObject, public virtual IListOfCutItemReport
{
public:
    explicit TListOfCutItemReport(const IListOfItemsPtr &aListOfItems);

    void Exchange(int aIndex1, int aIndex2) override;
    int Count() const override { return int(fCutItemReportItemList.size()); }
    ICutItemReportItemPtr Get(int aIndex) const override;
    void Insert(int aIndex, const ICutItemReportItemPtr &aItem);
    void Add(const ICutItemReportItemPtr &aItem);
    // The rows, for sorting in place.
    std::vector<ICutItemReportItemPtr> &Rows() { return fCutItemReportItemList; }

    int TotalCount() const { return fTotalCount; }
    long double TotalPeriphery() const { return fTotalPeriphery; }
    long double TotalVeneerNetto() const { return fTotalVeneerNetto; }
    long double TotalVeneerBrutto() const { return fTotalVeneerbrutto; }
    long double TotalArea() const { return fTotalArea; }

private:
    std::vector<ICutItemReportItemPtr> fCutItemReportItemList;
    int fTotalCount = 0;
    long double fTotalPeriphery = 0;
    long double fTotalVeneerNetto = 0;
    long double fTotalVeneerbrutto = 0;
    long double fTotalArea = 0;
};

// The list report's table: a header row, the groups sorted by name, a summary row.
class TListOfCutItemReportItems : public TSafeInterfacedObject, public virtual IListOfCutItemReportItems
{
public:
    explicit TListOfCutItemReportItems(const IListOfItemsPtr &aListOfItems);

    IListOfCutItemReportPtr GetList() const override { return fList; }

private:
    IListOfCutItemReportPtr fList;
};

class TListOfElementsReportItems : public TListOfCutItemReportItems
{
public:
    using TListOfCutItemReportItems::TListOfCutItemReportItems;
};

class TListOfWastesReportItems : public TListOfCutItemReportItems
{
public:
    using TListOfCutItemReportItems::TListOfCutItemReportItems;
};

// The veneer rows of an element list: an optional header, the veneers missing from the veneer list,
// the known ones, and a summary.
class TElementsVeneerReportItems : public TSafeInterfacedObject, public virtual IElementsVeneerReportItems
{
public:
    TElementsVeneerReportItems(const IListOfElementsPtr &aElements, bool aWithHeader, bool aHeaderWithUnits);

    int Count() const override { return int(fReportItemList.size()); }
    IElementVeneersReportItemPtr Get(int aIndex) const override;

private:
    std::vector<IElementVeneersReportItemPtr> fReportItemList;
};

// The table of an element or off-cut list; null for any other list.
IListOfCutItemReportItemsPtr MakeItemStatistics(const IListOfItemsPtr &aList);
// The same, only for an element list (null for anything else).
IListOfCutItemReportItemsPtr MakeElementStatistics(const IListOfItemsPtr &aList);
// The same, only for an off-cut list (null for anything else).
IListOfCutItemReportItemsPtr MakeWasteStatistics(const IListOfItemsPtr &aList);
// Null for a null list.
IElementsVeneerReportItemsPtr MakeVeneerStatistics(const IListOfElementsPtr &aElements, bool aWithHeader,
                                                   bool aHeaderWithUnits);

} // namespace kestrix
