#pragma once
// The table reports: the elements of an order, of a solution per scheme and cut from sheets or off-cuts,
// the off-cuts of a solution, its schemes and its values, the sheet list, the sets of a sheet and the
// off-cut list of a sheet.

#include "reports/uCutTableReport.h"
#include "solution/uSolutionStatistics.h"

namespace kestrix {

// A list of report values handed to a print job as its list (a report window's values).
class IReportValueList : public virtual IInterface
{
public:
    virtual TReportValueItems Values() const = 0;
};

using IReportValueListPtr = IPtr<IReportValueList>;

class TReportValueList : public TSafeInterfacedObject, public virtual IReportValueList
{
public:
    explicit TReportValueList(TReportValueItems aValues) : fValues(std::move(aValues)) {}
    TReportValueItems Values() const override { return fValues; }

private:
    TReportValueItems fValues;
};

// What a veneer cell of the element tables shows for an edge: the veneer's name, nothing for an edge
// without veneer, "error!" for a veneer that is not in the veneer list.
QString VeneerCellText(const QUuid &aID);

// The elements of an order with their veneers, and a second table of the veneers they use.
class TListOfElementsTableReport : public TCutTableReport
{
public:
    enum class TSource {
        List,         // the job's list, an order, with the sheet's material name
        TaskElements, // the order of the job's solution
        OnSheets,     // what the job's solution cuts from full sheets
        OnOffCuts,    // what it cuts from off-cuts
    };
    explicit TListOfElementsTableReport(TSource aSource);

protected:
    void buildTables(const TReportContext &aContext, TTableTitles &aTitles,
                     std::vector<TTableSection> &aSections) override;

private:
    TSource fSource;
};

// The elements of a solution scheme by scheme.
class TElementReport : public TCutTableReport
{
public:
    TElementReport();

protected:
    void buildTables(const TReportContext &aContext, TTableTitles &aTitles,
                     std::vector<TTableSection> &aSections) override;
};

// The off-cuts a solution leaves, equal ones together.
class TWasteReport : public TCutTableReport
{
public:
    TWasteReport();

protected:
    void buildTables(const TReportContext &aContext, TTableTitles &aTitles,
                     std::vector<TTableSection> &aSections) override;
};

// The schemes of a solution with their counts, cuts and waste.
class TSchemeReport : public TCutTableReport
{
public:
    TSchemeReport();

protected:
    void buildTables(const TReportContext &aContext, TTableTitles &aTitles,
                     std::vector<TTableSection> &aSections) override;
};

// The values of a solution (caption, value, unit), or of the job's list of report values.
class TValuesReport : public TCutTableReport
{
public:
    TValuesReport();

protected:
    void buildTables(const TReportContext &aContext, TTableTitles &aTitles,
                     std::vector<TTableSection> &aSections) override;
};

class TListOfSheetsTableReport : public TCutTableReport
{
public:
    TListOfSheetsTableReport();

protected:
    void buildTables(const TReportContext &aContext, TTableTitles &aTitles,
                     std::vector<TTableSection> &aSections) override;
};

// The element sets (orders) of a sheet.
class TListOfElementSetsTableReport : public TCutTableReport
{
public:
    TListOfElementSetsTableReport();

protected:
    void buildTables(const TReportContext &aContext, TTableTitles &aTitles,
                     std::vector<TTableSection> &aSections) override;
};

// The off-cuts in a sheet's stock.
class TListOfWastesTableReport : public TCutTableReport
{
public:
    TListOfWastesTableReport();

protected:
    void buildTables(const TReportContext &aContext, TTableTitles &aTitles,
                     std::vector<TTableSection> &aSections) override;
};

} // namespace kestrix
