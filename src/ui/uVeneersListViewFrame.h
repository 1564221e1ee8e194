#pragma once
// The list view of the veneer kinds: name, thickness, report addition and a sample of the design, one row
// per kind in the list's display order. The "no veneer" entry and hidden kinds are not shown; the
// default veneer says so behind its name. A click on a column header sorts by that column.

#include "model/Kestrix_TLB.h"
#include "model/uDimensionCalc.h"
#include "ui/uCallbackObserver.h"

#include <QWidget>

#include <vector>

class QTreeView;

namespace kestrix {

class TVeneersListModel;

class TVeneersListViewFrame : public QWidget
{
    Q_OBJECT

public:
    enum TColumn : int { kNameColumn, kThicknessColumn, kReportAddColumn, kDesignColumn, kColumnCount };

    // The column widths are read from the initialisation file here and written back in the destructor.
    explicit TVeneersListViewFrame(QWidget *aParent = nullptr);
    ~TVeneersListViewFrame() override;

    // Shows the list of aCursor and follows it: its changes rebuild the rows, its current item is the
    // focused row, and a row the user focuses becomes its current item.
    void SetListCursor(const IListOfItemsCursorPtr &aCursor);
    IListOfItemsCursorPtr ListCursor() const { return fCursor; }
    IListOfVeneerPtr VeneerList() const;

    void RebuildRows();
    int RowCount() const { return int(fRows.size()); }
    // The storage index of the kind in aRow, -1 outside the rows.
    int StorageIndexAt(int aRow) const;
    // The row of the kind at storage index aIndex, -1 when it is not shown.
    int RowOfStorageIndex(int aIndex) const;
    IVeneerPtr VeneerAt(int aRow) const;
    // What a cell shows as text: the name (with the default mark), the lengths with their marks; the
    // design cell shows its index.
    QString CellText(int aRow, int aColumn) const;
    // The split length of a thickness or report-addition cell.
    TDimensionValue CellValue(int aRow, int aColumn) const;
    // The widest right part (separator onward) of the thickness and of the report-addition cells, in pixels.
    int WidthOverPrecision() const { return fWidthOverPrecision; }
    int AddReportOverPrecision() const { return fAddReportOverPrecision; }

    // A click on the header of aColumn: the same column again reverses the order, another sorts
    // ascending; the choice is kept in the application settings.
    void SortByColumn(int aColumn);
    // Sorts the display order as the application settings say and rebuilds the rows.
    void SortAsSettingsSay();
    static TCutItemSortKind SortKindOfColumn(int aColumn);
    // The program's fonts changed: the header takes the icon font, and the lengths are measured again.
    void FontsChanged();

    QTreeView *const ListView;

private:
    void cursorChanged(bool aIndexChanged);
    void showCurrent();
    void rowFocused(int aRow);
    void measure();
    void showSortIndicator();
    void readColumnWidths();
    void writeColumnWidths() const;

    TVeneersListModel *fModel;
    IListOfItemsCursorPtr fCursor;
    TCursorCallbackObserverPtr fObserver;
    std::vector<int> fRows; // storage indexes in display order
    int fWidthOverPrecision = 0;
    int fAddReportOverPrecision = 0;
    bool fLock = false; // set while the rows or the focused row are being set from the cursor
};

} // namespace kestrix
