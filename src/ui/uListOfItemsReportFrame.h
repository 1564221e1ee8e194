#pragma once
// The statistics of an element or off-cut list as two tables: the items grouped by name with their
// count, area, periphery and (for elements) veneer lengths, and for an element list the veneers its
// edges use. The statistics are made once when the list is set; the window prints and saves them.

#include "solution/uItemStatistics.h"

#include <QWidget>

class QLabel;
class QTableWidget;

namespace kestrix {

class TListOfItemsReportFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TListOfItemsReportFrame(QWidget *aParent = nullptr);

    // An element or off-cut list; anything else shows empty tables.
    void SetListOfItems(const IListOfItemsPtr &aList);
    IListOfItemsPtr GetListOfItems() const { return fListOfItems; }
    bool IsElementList() const;

    // The report table (header row, groups, summary row); null without a list.
    IListOfCutItemReportPtr ItemStatistics() const;
    // The veneer rows with header (with units) and summary; null unless an element list is shown.
    IElementsVeneerReportItemsPtr VeneerStatistics() const { return fVeneerStatistics; }

    QLabel *ItemCaption() const { return fItemCaption; }
    QTableWidget *ItemTable() const { return fItemTable; }
    QLabel *VeneerCaption() const { return fVeneerCaption; }
    QTableWidget *VeneerTable() const { return fVeneerTable; }

private:
    void fillItemTable();
    void fillVeneerTable();

    IListOfItemsPtr fListOfItems;
    IListOfCutItemReportItemsPtr fItemStatistics;
    IElementsVeneerReportItemsPtr fVeneerStatistics;
    QLabel *fItemCaption = nullptr;
    QTableWidget *fItemTable = nullptr;
    QLabel *fVeneerCaption = nullptr;
    QTableWidget *fVeneerTable = nullptr;
};

// The fields of a report row as the list report shows and saves them: for elements name, count, area,
// periphery, net and gross veneer length; for off-cuts name, count, area, periphery.
QStringList ItemReportFields(const ICutItemReportItem &aRow, bool aElements);

} // namespace kestrix
