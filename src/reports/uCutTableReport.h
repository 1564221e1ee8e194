#pragma once
// The table reports' common form: a title band with the logo, the date, the order, the sheet and the
// table's name; per table its column headers, detail rows and a summary; a footer with the program line
// and the page number. A report only says what its tables hold; the form measures them in the table
// font, gives the columns their widths and breaks the rows into pages.
//
// Everything is laid out in millimetres on the report's paper when the report is prepared, so the page
// count is the same on every device; painting converts to the device and draws.

#include "model/uDimensionCalc.h"
#include "reports/uCutReport.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <vector>

namespace kestrix {

struct TTableCell
{
    TTableCell() = default;
    TTableCell(QString aText) : Text(std::move(aText)) {}

    QString Text;
    // A length split for aligning the decimal separators of its column.
    bool IsDimension = false;
    TDimensionValue Dimension;
    // A check box column: whether the box is ticked.
    bool Checked = false;
};

enum class TTableAlign { Left, Right, Center };

struct TTableColumn
{
    TTableColumn(QString aCaption = QString(), TTableAlign aAlign = TTableAlign::Left, bool aStretch = false)
        : Caption(std::move(aCaption)),
          Align(aAlign),
          Stretch(aStretch)
    {
    }

    QString Caption;
    TTableAlign Align = TTableAlign::Left;
    // Takes the width the other columns leave (the name column).
    bool Stretch = false;
    // Cells are split lengths, aligned on the decimal separator.
    bool Dimension = false;
    // Cells are check boxes.
    bool Check = false;
};

enum class TTableRowKind {
    Detail,
    // A heading across the whole table (a scheme of the elements-per-scheme report); its text is the first
    // cell's.
    Group,
    // A line of the solution values whose caption is a group heading: printed bold.
    Heading,
};

struct TTableRow
{
    TTableRowKind Kind = TTableRowKind::Detail;
    std::vector<TTableCell> Cells;
};

struct TTableSummaryLine
{
    QString Caption;
    QString Value;
};

// One table of a report.
struct TTableSection
{
    // Printed above the column headers when not empty (the veneer table under the elements).
    QString Title;
    std::vector<TTableColumn> Columns;
    std::vector<TTableRow> Rows;
    std::vector<TTableSummaryLine> Summary;
    bool ShowColumnHeader = true;
};

// The texts of the title band; an empty one leaves its line empty.
struct TTableTitles
{
    QString Order;
    QString Sheet;
    QString Additional;
    // The table's name; the report's title when empty.
    QString TableName;
    // The tables show lengths: the dimension kind and the unit are printed.
    bool ShowsDimensions = true;
};

// Where something is printed on a page, in millimetres from the paper's corner.
struct TTableBand
{
    enum TKind { Title, SectionTitle, ColumnHeader, Row, SummaryHeading, SummaryLine };
    TKind Kind = Row;
    int Section = 0;
    int Index = 0; // the row or summary line
    double Top = 0;
    double Height = 0;
};

class TCutTableReport : public TCutReport, public ICutReportPageCount
{
public:
    TCutTableReport(QString aTitle);

    int PageCount() const override { return int(fPages.size()); }
    void PaintPage(int aIndex, const TPageCanvas &aCanvas) const override;
    void SetTotalPageCount(int aTotal) override { fTotalPageCount = aTotal; }

    // What preparation made, for the tests and the benchmarks.
    const std::vector<TTableSection> &Sections() const { return fSections; }
    const TTableTitles &Titles() const { return fTitles; }
    const std::vector<std::vector<TTableBand>> &Pages() const { return fPages; }
    // The logo box in millimetres; width 0 without a logo.
    QSizeF LogoBox() const { return fLogoBox; }
    // Where the date and the title lines start, in millimetres from the paper's left edge.
    double TitleLeft() const;
    // The footer of page aIndex: the page number, and "/" and the total once the job told it.
    QString PageNumberText(int aIndex) const;
    // A name as the tables print it: "No name" for an empty one when the print settings say so.
    QString NameText(const QString &aName) const;

protected:
    void prepare(const TReportContext &aContext) override;
    // Fills the report's tables and title texts from aContext. A report without rows has no page.
    virtual void buildTables(const TReportContext &aContext, TTableTitles &aTitles,
                             std::vector<TTableSection> &aSections) = 0;

    // Cells the reports share.
    static TTableCell TextCell(const QString &aText) { return TTableCell(aText); }
    static TTableCell NumberCell(long long aValue) { return TTableCell(QString::number(aValue)); }
    static TTableCell LengthCell(std::int64_t aValue, const QString &aMark = QString());
    static TTableCell CheckCell(bool aChecked);
    // Column shapes.
    static TTableColumn IndexColumn();
    static TTableColumn NameColumn(const QString &aCaption);
    static TTableColumn LengthColumn(const QString &aCaption);
    static TTableColumn NumberColumn(const QString &aCaption);
    static TTableColumn TextColumn(const QString &aCaption, TTableAlign aAlign = TTableAlign::Left);

private:
    struct TColumnLayout
    {
        double Left = 0;
        double Width = 0;
        // Dimension columns: where the decimal separator stands, from the cell's left edge.
        double Separator = 0;
    };

    void readSettings(const TReportContext &aContext);
    void loadLogo();
    void measureColumns();
    void paginate();
    double rowHeight(const TTableSection &aSection, int aRow) const;

    QFont font(bool aHeader, bool aBold = false) const;
    void paintTitle(const TPageCanvas &aCanvas, const TTableBand &aBand) const;
    void paintSectionTitle(const TPageCanvas &aCanvas, const TTableBand &aBand) const;
    void paintColumnHeader(const TPageCanvas &aCanvas, const TTableBand &aBand) const;
    void paintRow(const TPageCanvas &aCanvas, const TTableBand &aBand) const;
    void paintCell(const TPageCanvas &aCanvas, const TTableColumn &aColumn, const TColumnLayout &aLayout,
                   const TTableCell &aCell, const QRectF &aRect) const;
    void paintDimension(const TPageCanvas &aCanvas, const TColumnLayout &aLayout, const TTableCell &aCell,
                        const QRectF &aRect) const;
    void paintSummary(const TPageCanvas &aCanvas, const TTableBand &aBand) const;
    void paintFooter(const TPageCanvas &aCanvas, int aIndex) const;

    // Settings taken when prepared.
    QString fFontName;
    int fFontSize = 8;
    int fHeaderIncrease = 2;
    bool fHeaderBold = true;
    bool fFrameCells = false;
    bool fReplaceEmptyNames = false;

    TTableTitles fTitles;
    std::vector<TTableSection> fSections;
    std::vector<std::vector<TColumnLayout>> fColumns;
    std::vector<std::vector<TTableBand>> fPages;
    QString fDate;
    QString fUnit;
    QImage fLogo;
    QSizeF fLogoBox;
    // The printable part of the paper less the report's own margins, in millimetres.
    QRectF fContent;
    double fLineHeight = 0;
    double fHeaderHeight = 0;
    double fTitleHeight = 0;
    double fFooterHeight = 0;
    int fTotalPageCount = 0;
};

} // namespace kestrix
