/*
 * Shows the statistics of a list in two read-only tables under bold captions. SetListOfItems keeps
 * the list, builds the item statistics and, for an element list only, the veneer statistics, and
 * then refills both tables. The getters hand those same statistics objects to the report window,
 * so the screen and the saved text come from one computation. Each refill rebuilds a table from
 * scratch through fillTable. The veneer caption and table start hidden and show only while veneer
 * statistics exist.
 */
#include "ui/uListOfItemsReportFrame.h"

#include "base/uResourceStrings.h"
#include "model/uListOfItems.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kestrix {

namespace {

QTableWidget *makeTable(QWidget *aParent)
{
    auto *table = new QTableWidget(aParent);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    // Without a vertical header, the name column is the first column the user sees.
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(false);
    return table;
}

QLabel *makeCaption(const QString &aText, QWidget *aParent)
{
    auto *label = new QLabel(aText, aParent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The first of aRows heads the columns; the others fill the table, the last (the summary) in bold. The
// name column is left-aligned, the numbers right-aligned.
void fillTable(QTableWidget &aTable, const std::vector<QStringList> &aRows)
{
    // clear() removes the items and header labels but keeps the row and column counts, so both are
    // reset explicitly.
    aTable.clear();
    aTable.setRowCount(0);
    // An empty row set leaves a table with no columns rather than stale headers.
    if (aRows.empty()) {
        aTable.setColumnCount(0);
        return;
    }
    aTable.setColumnCount(int(aRows.front().size()));
    aTable.setHorizontalHeaderLabels(aRows.front());
    // There is one table row fewer than aRows because the first entry became the header. Example:
    // 5 entries give 4 table rows, and the last one, at index 3, is bold. A header alone gives no
    // rows.
    aTable.setRowCount(int(aRows.size()) - 1);
    for (int row = 1; row < int(aRows.size()); ++row) {
        const bool summary = row == int(aRows.size()) - 1;
        for (int column = 0; column < aRows[row].size(); ++column) {
            auto *cell = new QTableWidgetItem(aRows[row][column]);
            cell->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            if (summary) {
                QFont bold = cell->font();
                bold.setBold(true);
                cell->setFont(bold);
            }
            aTable.setItem(row - 1, column, cell);
        }
    }
    // Columns are first sized to their contents, and then the name column stretches over the
    // remaining width.
    aTable.resizeColumnsToContents();
    aTable.resizeRowsToContents();
    aTable.horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

} // namespace

QStringList ItemReportFields(const ICutItemReportItem &aRow, bool aElements)
{
    // The header row goes through here too, so its column count matches the data rows for the same
    // aElements: four columns for off-cuts, six for elements.
    QStringList fields{aRow.GetName(), aRow.GetCount(), aRow.GetArea(), aRow.GetPeriphery()};
    if (aElements)
        fields << aRow.GetVeneerLengthN() << aRow.GetVeneerLengthB();
    return fields;
}

TListOfItemsReportFrame::TListOfItemsReportFrame(QWidget *aParent) : QWidget(aParent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The item caption's text is set per list in SetListOfItems; the veneer caption is fixed.
    fItemCaption = makeCaption(QString(), this);
    fItemTable = makeTable(this);
    fVeneerCaption = makeCaption(ResString(TResString::ReportFormVeneers), this);
    fVeneerTable = makeTable(this);
    layout->addWidget(fItemCaption);
    // When both tables are shown, the stretch factors give the item table three fifths of the
    // spare height and the veneer table two fifths.
    layout->addWidget(fItemTable, 3);
    layout->addWidget(fVeneerCaption);
    layout->addWidget(fVeneerTable, 2);
    fVeneerCaption->hide();
    fVeneerTable->hide();
}

bool TListOfItemsReportFrame::IsElementList() const
{
    // The answer comes from the interface the current list supports rather than from a stored
    // flag, so it follows whatever list was set last.
    return Supports<IListOfElements>(fListOfItems) != nullptr;
}

IListOfCutItemReportPtr TListOfItemsReportFrame::ItemStatistics() const
{
    // Null before any list is set, or when MakeItemStatistics returned nothing.
    return fItemStatistics ? fItemStatistics->GetList() : nullptr;
}

void TListOfItemsReportFrame::SetListOfItems(const IListOfItemsPtr &aList)
{
    fListOfItems = aList;
    fItemStatistics = MakeItemStatistics(aList);
    const IListOfElementsPtr elements = Supports<IListOfElements>(aList);
    // An off-cut list gets no veneer statistics, which hides the veneer table and makes
    // ReportLines stop before the veneer block.
    fVeneerStatistics = elements ? MakeVeneerStatistics(elements, true, true) : nullptr;
    fItemCaption->setText(ResString(elements ? TResString::ReportFormElements : TResString::ReportFormWastes));
    // These fills must come after fListOfItems is assigned, because fillItemTable asks
    // IsElementList, which reads that field.
    fillItemTable();
    fillVeneerTable();
}

void TListOfItemsReportFrame::fillItemTable()
{
    std::vector<QStringList> rows;
    const IListOfCutItemReportPtr report = ItemStatistics();
    const bool elements = IsElementList();
    // A null report ends the loop at once, so the table is emptied rather than left with the
    // previous list's rows.
    for (int i = 0; report && i < report->Count(); ++i)
        if (const ICutItemReportItemPtr row = report->Get(i))
            rows.push_back(ItemReportFields(*row, elements));
    fillTable(*fItemTable, rows);
}

void TListOfItemsReportFrame::fillVeneerTable()
{
    std::vector<QStringList> rows;
    for (int i = 0; fVeneerStatistics && i < fVeneerStatistics->Count(); ++i)
        if (const IElementVeneersReportItemPtr row = fVeneerStatistics->Get(i))
            rows.push_back({row->GetName(), row->GetCount(), row->GetVeneerLengthN(), row->GetVeneerLengthB()});
    fillTable(*fVeneerTable, rows);
    // Visibility follows whether statistics exist, not the row count, so an element list without
    // veneer rows still shows the caption and an empty table.
    fVeneerCaption->setVisible(fVeneerStatistics != nullptr);
    fVeneerTable->setVisible(fVeneerStatistics != nullptr);
}

} // namespace kestrix
