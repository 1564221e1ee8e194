/*
 * Lays table printouts out in millimetres and paints them at the resolution of any device. prepare
 * first reads the settings and the content area. It then lets the subclass fill titles and
 * sections through buildTables, loads the logo and measures every section's columns. Finally it
 * cuts the title, section titles, column headers, rows and summaries into bands, each with its
 * kind, section, index, top and height. PaintPage only walks a page's bands, converting to device
 * pixels with MmToDevice, and adds the footer. The order matters: the title height needs the logo
 * box, and pagination needs the measured heights.
 */
#include "reports/uCutTableReport.h"

#include "base/uResourceStrings.h"
#include "reports/uReportMeasure.h"
#include "settings/uGlobalSettings.h"

#include <QDate>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLocale>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kestrix {

namespace {

// The report's own margins where the printer allows less.
constexpr double kMinimumMargin = 10.0;
// Inner space of a cell on each side, and the space between the title band and the table, between
// tables, and above the footer.
constexpr double kCellPadding = 1.2;
// Widths measured when preparing are given this much more, so that a text never loses its end to the
// rounding of another device.
constexpr double kWidthSlack = 0.4;
constexpr double kBandGap = 4.0;
constexpr double kLogoGap = 4.0;
// A row is this much higher than its font's line, so that framed cells do not touch their text.
constexpr double kRowSpacing = 1.35;
constexpr double kHeaderSpacing = 1.5;
// The name column never gets narrower than this while other columns can give way.
constexpr double kMinimumStretch = 25.0;
constexpr double kCheckBox = 3.0;
// The logo box is given in screen pixels.
constexpr double kLogoDpi = 96.0;
constexpr int kMissingLogoHeight = 5;
constexpr double kFrameLineMm = 0.15;
constexpr double kRuleLineMm = 0.3;
// Zeros that carry no meaning print in this grey.
const QColor kBlendColor(150, 150, 150);

// This is the cell's plain text: the integer part, then the tiles in the order paintDimension
// draws them.
QString joined(const TDimensionValue &aValue)
{
    return aValue.LeftOfDecimator + aValue.InSideNonZeros + aValue.InSideZeros.Value + aValue.OverPrecisionTile.Value
           + aValue.UnitTile + aValue.AddedSymbolTile;
}

// Everything paintDimension draws right of the separator; its width reserves room behind the
// integers.
QString rightOfSeparator(const TDimensionValue &aValue)
{
    return aValue.InSideNonZeros + aValue.InSideZeros.Value + aValue.OverPrecisionTile.Value + aValue.UnitTile
           + aValue.AddedSymbolTile;
}

Qt::Alignment alignmentOf(TTableAlign aAlign)
{
    switch (aAlign) {
    case TTableAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case TTableAlign::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case TTableAlign::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The logo scaled into the box, keeping its proportions: a wide picture makes the box lower, a tall one
// narrower, rounded up to whole pixels.
QSize logoBoxFor(const QSize &aPicture, const QSize &aBox)
{
    // Without a picture or a box the result has width 0 and kMissingLogoHeight height; loadLogo
    // takes width 0 as no logo.
    if (aPicture.isEmpty() || aBox.isEmpty())
        return {0, kMissingLogoHeight};
    const std::int64_t w = aBox.width();
    const std::int64_t h = aBox.height();
    // The aspect ratios are compared by cross-multiplying in 64 bits. A 400×100 picture in a
    // 200×200 box is wider, so it gives 200 × ⌈200·100 ÷ 400⌉ = 200×50. A 100×400 picture gives
    // 50×200.
    if (std::int64_t(aPicture.width()) * h > std::int64_t(aPicture.height()) * w)
        return QSize(int(w), int((w * aPicture.height() + aPicture.width() - 1) / aPicture.width()));
    return QSize(int((h * aPicture.width() + aPicture.height() - 1) / aPicture.height()), int(h));
}

} // namespace

TCutTableReport::TCutTableReport(QString aTitle) : TCutReport(kmpTable, std::move(aTitle)) {}

TTableCell TCutTableReport::LengthCell(std::int64_t aValue, const QString &aMark)
{
    TTableCell cell;
    cell.IsDimension = true;
    GetDimensionCalc()->SplitValue(cell.Dimension, aValue);
    cell.Dimension.AddedSymbolTile = aMark;
    cell.Text = joined(cell.Dimension);
    return cell;
}

TTableCell TCutTableReport::CheckCell(bool aChecked)
{
    TTableCell cell;
    cell.Checked = aChecked;
    return cell;
}

TTableColumn TCutTableReport::IndexColumn()
{
    return {ResString(TResString::ColIndex), TTableAlign::Right};
}

TTableColumn TCutTableReport::NameColumn(const QString &aCaption)
{
    TTableColumn column{aCaption};
    column.Stretch = true;
    return column;
}

TTableColumn TCutTableReport::LengthColumn(const QString &aCaption)
{
    TTableColumn column{aCaption, TTableAlign::Right};
    column.Dimension = true;
    return column;
}

TTableColumn TCutTableReport::NumberColumn(const QString &aCaption)
{
    return {aCaption, TTableAlign::Right};
}

TTableColumn TCutTableReport::TextColumn(const QString &aCaption, TTableAlign aAlign)
{
    return {aCaption, aAlign};
}

QString TCutTableReport::NameText(const QString &aName) const
{
    if (aName.isEmpty() && fReplaceEmptyNames)
        return ResString(TResString::SolutionNoName);
    return aName;
}

QString TCutTableReport::PageNumberText(int aIndex) const
{
    const QString number = QString::number(aIndex + 1);
    // Page 3 of 5 reads "3/5"; while fTotalPageCount is 0 it reads "3".
    return fTotalPageCount > 0 ? number + QLatin1Char('/') + QString::number(fTotalPageCount) : number;
}

double TCutTableReport::TitleLeft() const
{
    // Title text starts past the logo and its gap, or at the content's left edge without a logo.
    return fContent.left() + (fLogoBox.width() > 0 ? fLogoBox.width() + kLogoGap : 0.0);
}

void TCutTableReport::prepare(const TReportContext &aContext)
{
    // Settings come first: buildTables uses fReplaceEmptyNames through NameText, and measuring
    // uses the fonts and fContent.
    readSettings(aContext);
    // Everything built is reset, so a repeat prepare with the total page count starts afresh.
    fTitles = TTableTitles();
    fSections.clear();
    fPages.clear();
    buildTables(aContext, fTitles, fSections);
    // A subclass that names no table gets the report's title.
    if (fTitles.TableName.isEmpty())
        fTitles.TableName = Title();
    loadLogo();
    measureColumns();
    paginate();
}

void TCutTableReport::readSettings(const TReportContext &aContext)
{
    const TPrintSettings &settings = aContext.PrintSettings;
    fFontName = settings.TableFontName.isEmpty() ? QStringLiteral("Arial") : settings.TableFontName;
    // An ini edited by hand must not make a font nobody can read or a page of one row.
    fFontSize = std::clamp(settings.TableFontSize, 4, 48);
    fHeaderIncrease = std::clamp(settings.TableColumnHeaderFontInc, 0, 24);
    fHeaderBold = settings.TableColumnHeaderFontBold;
    fFrameCells = settings.TablePrintFrameInBands;
    fReplaceEmptyNames = settings.TableReplaceEmptyNames;
    // The date is fixed at preparation in the locale's short format, so later repaints show the
    // same date.
    fDate = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    fUnit = GetDimensionCalc()->DisplayUnitSymbol();

    QPageLayout layout = PageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = layout.margins();
    // Each side keeps the larger of the printer's margin and 10 mm. On A4 with 4 mm printer
    // margins the content is 190 mm wide.
    fContent = paper.adjusted(std::max(margins.left(), kMinimumMargin), std::max(margins.top(), kMinimumMargin),
                              -std::max(margins.right(), kMinimumMargin), -std::max(margins.bottom(), kMinimumMargin));
}

void TCutTableReport::loadLogo()
{
    fLogo = QImage();
    QSize box(0, kMissingLogoHeight);
    if (const IGlobalSettingsPtr global = GetGlobalSettings()) {
        // A file that is absent or unreadable leaves fLogo null, so its size is empty and the box
        // width becomes 0.
        QImageReader reader(global->Config().ProgramFolder + QStringLiteral("logo.bmp"));
        // A damaged or absurd file is no logo: the reader refuses what it cannot decode within its limit.
        fLogo = reader.read();
        const IApplicationSettingsPtr application = global->GetApplicationSettings();
        // The box is given in pixels by the QR width and height settings.
        box = logoBoxFor(fLogo.size(), QSize(application->GetQR_Width(), application->GetQR_Height()));
        if (box.width() == 0)
            fLogo = QImage();
    }
    // At 96 pixels per inch, a 96×96 box becomes one inch square in millimetres.
    fLogoBox = QSizeF(box.width() * kMmPerInch / kLogoDpi, box.height() * kMmPerInch / kLogoDpi);
}

QFont TCutTableReport::font(bool aHeader, bool aBold) const
{
    QFont result(fFontName);
    result.setPointSize(aHeader ? fFontSize + fHeaderIncrease : fFontSize);
    // A header font is bold when asked or when the header-bold setting is on.
    result.setBold(aBold || (aHeader && fHeaderBold));
    return result;
}

void TCutTableReport::measureColumns()
{
    const TMmMetrics text(font(false));
    const TMmMetrics header(font(true));
    const TMmMetrics bold(font(false, true));
    // Rows are 1.35 text lines high and header bands 1.5 header lines. The footer is one row plus
    // the band gap above it.
    fLineHeight = text.Height() * kRowSpacing;
    fHeaderHeight = header.Height() * kHeaderSpacing;
    fFooterHeight = text.Height() * kRowSpacing + kBandGap;
    // The title band holds four text lines (date, order, sheet, additional) and the table name at
    // header height, or the logo's height if taller.
    const double titleLines = 4 * fLineHeight + fHeaderHeight;
    fTitleHeight = std::max(fLogoBox.height(), titleLines) + kBandGap;

    fColumns.assign(fSections.size(), {});
    for (std::size_t s = 0; s < fSections.size(); ++s) {
        const TTableSection &section = fSections[s];
        std::vector<TColumnLayout> &columns = fColumns[s];
        columns.resize(section.Columns.size());
        std::vector<double> natural(section.Columns.size());
        std::vector<double> integers(section.Columns.size());
        std::vector<double> fractions(section.Columns.size());
        for (std::size_t c = 0; c < section.Columns.size(); ++c)
            natural[c] = section.ShowColumnHeader ? header.Width(section.Columns[c].Caption) : 0.0;
        for (const TTableRow &row : section.Rows) {
            // Group rows span the whole table and are not measured per column.
            if (row.Kind == TTableRowKind::Group)
                continue;
            // Heading rows are painted bold, so they are measured bold.
            const TMmMetrics &measure = row.Kind == TTableRowKind::Heading ? bold : text;
            for (std::size_t c = 0; c < std::min(row.Cells.size(), section.Columns.size()); ++c) {
                const TTableCell &cell = row.Cells[c];
                // A check column needs only room for its box, whatever its cells' texts.
                if (section.Columns[c].Check)
                    natural[c] = std::max(natural[c], kCheckBox);
                else if (cell.IsDimension) {
                    // The widest integer part and the widest right part are measured apart, so
                    // separators line up. With "1234" beside a short right part and "7" beside a
                    // long one, the column needs both the longest integer and the longest right
                    // part.
                    integers[c] = std::max(integers[c], measure.Width(cell.Dimension.LeftOfDecimator));
                    fractions[c] = std::max(fractions[c], measure.Width(rightOfSeparator(cell.Dimension)));
                } else
                    natural[c] = std::max(natural[c], measure.Width(cell.Text));
            }
        }
        double fixed = 0;
        int stretch = -1;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // Each column gets padding on both sides and the slack; a dimension column gets at
            // least its integer and right parts together.
            natural[c] = std::max(natural[c], integers[c] + fractions[c]) + 2 * kCellPadding + kWidthSlack;
            // Only the first stretch column stretches; any later one is sized like a fixed column.
            if (section.Columns[c].Stretch && stretch < 0)
                stretch = int(c);
            else
                fixed += natural[c];
        }
        // The name column takes what is left; when the others leave too little they give way alike, and
        // their texts are shortened when printed.
        const double width = fContent.width();
        const double room = stretch >= 0 ? width - kMinimumStretch : width;
        // Fixed columns shrink by one factor when they do not fit. Take 190 mm of content, a
        // stretch column and 200 mm of fixed columns. There is room for 165 mm, so the factor is
        // 0.825, and the name column keeps max(25, 190 − 165) = 25 mm.
        const double scale = fixed > room && fixed > 0 ? std::max(0.0, room) / fixed : 1.0;
        double left = fContent.left();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // Without shrinking, the name column takes whatever the fixed columns leave, but never
            // less than kMinimumStretch nor more than the whole width.
            double w = int(c) == stretch ? std::max(kMinimumStretch, width - fixed * scale) : natural[c] * scale;
            if (int(c) == stretch)
                w = std::min(w, width);
            columns[c].Left = left;
            columns[c].Width = w;
            // Separator is measured from the column's left edge to where the integers end. Right
            // parts therefore end one padding before the column's right edge.
            columns[c].Separator = w - kCellPadding - fractions[c];
            left += w;
        }
    }
}

double TCutTableReport::rowHeight(const TTableSection &aSection, int aRow) const
{
    return aSection.Rows[std::size_t(aRow)].Kind == TTableRowKind::Group ? fHeaderHeight : fLineHeight;
}

void TCutTableReport::paginate()
{
    fPages.clear();
    const bool anyRows = std::any_of(fSections.begin(), fSections.end(),
                                     [](const TTableSection &aSection) { return !aSection.Rows.empty(); });
    // With no row in any section there are no pages at all, not even a title page.
    if (!anyRows)
        return;
    const double top = fContent.top();
    // The footer's height is kept free at the bottom of every page.
    const double bottom = fContent.bottom() - fFooterHeight;
    double y = top;
    const auto newPage = [&] {
        fPages.emplace_back();
        y = top;
    };
    const auto place = [&](TTableBand::TKind aKind, int aSection, int aIndex, double aHeight) {
        fPages.back().push_back({aKind, aSection, aIndex, y, aHeight});
        y += aHeight;
    };
    // Starts a new page unless aHeight still fits on this one (a page that is still empty takes anything).
    const auto room = [&](double aHeight) {
        // The y > top test lets a band taller than a page go onto an empty page instead of opening
        // new pages forever.
        if (y + aHeight > bottom && y > top)
            newPage();
    };

    newPage();
    // The title band opens the first page only.
    place(TTableBand::Title, -1, 0, fTitleHeight);
    bool first = true;
    for (int s = 0; s < int(fSections.size()); ++s) {
        const TTableSection &section = fSections[std::size_t(s)];
        if (section.Rows.empty())
            continue;
        // The gap goes only between tables, not above the first.
        if (!first)
            y += kBandGap;
        first = false;
        const double header = section.ShowColumnHeader ? fHeaderHeight : 0.0;
        const double titleHeight = section.Title.isEmpty() ? 0.0 : fHeaderHeight;
        // A table's title and headers stay with its first row.
        room(titleHeight + header + rowHeight(section, 0));
        if (titleHeight > 0)
            place(TTableBand::SectionTitle, s, 0, titleHeight);
        if (header > 0)
            place(TTableBand::ColumnHeader, s, 0, header);
        for (int r = 0; r < int(section.Rows.size()); ++r) {
            const double height = rowHeight(section, r);
            // A table that runs on repeats its column header at the top of the new page; its title
            // is not repeated.
            if (y + height > bottom && y > top) {
                newPage();
                if (header > 0)
                    place(TTableBand::ColumnHeader, s, 0, header);
            }
            place(TTableBand::Row, s, r, height);
        }
        if (section.Summary.empty())
            continue;
        // The summary heading needs room for itself and one line, so it never ends a page alone.
        y += kCellPadding;
        room(2 * fLineHeight);
        place(TTableBand::SummaryHeading, s, 0, fLineHeight);
        for (int i = 0; i < int(section.Summary.size()); ++i) {
            room(fLineHeight);
            place(TTableBand::SummaryLine, s, i, fLineHeight);
        }
    }
}

// ---- Painting ----------------------------------------------------------------------------------------

namespace {

void drawFitted(QPainter &aPainter, const QRectF &aRect, Qt::Alignment aAlign, const QString &aText)
{
    if (aText.isEmpty())
        return;
    const QFontMetricsF metrics(aPainter.font(), aPainter.device());
    // Text that fits is drawn as it is; longer text is cut at the right with an ellipsis, always
    // on one line.
    if (metrics.horizontalAdvance(aText) <= aRect.width()) {
        aPainter.drawText(aRect, int(aAlign | Qt::TextSingleLine), aText);
        return;
    }
    aPainter.drawText(aRect, int(aAlign | Qt::TextSingleLine),
                      metrics.elidedText(aText, Qt::ElideRight, aRect.width()));
}

QPen linePen(const TPageCanvas &aCanvas, double aMm)
{
    QPen pen(Qt::black);
    // The width is converted from millimetres at the device's resolution and kept to at least one
    // pixel. For example, 0.15 mm gives about 3.5 px at 600 dpi and 1 px at 96 dpi.
    pen.setWidthF(std::max(1.0, aMm * aCanvas.Dpi.x() / kMmPerInch));
    return pen;
}

} // namespace

void TCutTableReport::PaintPage(int aIndex, const TPageCanvas &aCanvas) const
{
    if (aIndex < 0 || aIndex >= PageCount() || !aCanvas.Painter)
        return;
    QPainter &painter = *aCanvas.Painter;
    // The painter's state is saved and restored, so the pen, font and antialiasing set here do not
    // reach the caller.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const TTableBand &band : fPages[std::size_t(aIndex)]) {
        switch (band.Kind) {
        case TTableBand::Title: paintTitle(aCanvas, band); break;
        case TTableBand::SectionTitle: paintSectionTitle(aCanvas, band); break;
        case TTableBand::ColumnHeader: paintColumnHeader(aCanvas, band); break;
        case TTableBand::Row: paintRow(aCanvas, band); break;
        case TTableBand::SummaryHeading:
        case TTableBand::SummaryLine: paintSummary(aCanvas, band); break;
        }
    }
    // The footer is painted on every page after its bands.
    paintFooter(aCanvas, aIndex);
    painter.restore();
}

void TCutTableReport::paintTitle(const TPageCanvas &aCanvas, const TTableBand &aBand) const
{
    QPainter &painter = *aCanvas.Painter;
    const double top = aBand.Top;
    if (!fLogo.isNull())
        painter.drawImage(MmToDevice(aCanvas, QRectF(fContent.left(), top, fLogoBox.width(), fLogoBox.height())),
                          fLogo);
    const double left = TitleLeft();
    const double width = fContent.right() - left;
    // line(n) is the n-th title line, counted from 0, in millimetres.
    const auto line = [&](int aLine) { return QRectF(left, top + aLine * fLineHeight, width, fLineHeight); };
    painter.setPen(Qt::black);
    painter.setFont(font(false));
    const QString separator = QStringLiteral(": ");
    drawFitted(painter, MmToDevice(aCanvas, line(0)), Qt::AlignLeft | Qt::AlignVCenter,
               ResString(TResString::TableDate) + separator + fDate);
    // An empty order or sheet leaves its line blank; the other lines keep their places.
    if (!fTitles.Order.isEmpty())
        drawFitted(painter, MmToDevice(aCanvas, line(1)), Qt::AlignLeft | Qt::AlignVCenter,
                   ResString(TResString::TableOrder) + QLatin1Char(' ') + fTitles.Order);
    if (!fTitles.Sheet.isEmpty())
        drawFitted(painter, MmToDevice(aCanvas, line(2)), Qt::AlignLeft | Qt::AlignVCenter,
                   ResString(TResString::TableSheet) + separator + fTitles.Sheet);
    drawFitted(painter, MmToDevice(aCanvas, line(3)), Qt::AlignLeft | Qt::AlignVCenter, fTitles.Additional);
    if (fTitles.ShowsDimensions) {
        // Dimension and unit go right-aligned on the first two lines, sharing the rectangles of
        // the date and the order.
        drawFitted(painter, MmToDevice(aCanvas, line(0)), Qt::AlignRight | Qt::AlignVCenter,
                   ResString(TResString::TableDim) + separator + ResString(TResString::TableDimBrutto));
        drawFitted(painter, MmToDevice(aCanvas, line(1)), Qt::AlignRight | Qt::AlignVCenter,
                   ResString(TResString::TableUnit) + QStringLiteral(": [") + fUnit + QLatin1Char(']'));
    }
    painter.setFont(font(true, true));
    // The table name goes below the four lines, in the bold header font.
    drawFitted(painter, MmToDevice(aCanvas, QRectF(left, top + 4 * fLineHeight, width, fHeaderHeight)),
               Qt::AlignLeft | Qt::AlignVCenter, fTitles.TableName);
}

void TCutTableReport::paintSectionTitle(const TPageCanvas &aCanvas, const TTableBand &aBand) const
{
    QPainter &painter = *aCanvas.Painter;
    painter.setPen(Qt::black);
    painter.setFont(font(true, true));
    drawFitted(painter, MmToDevice(aCanvas, QRectF(fContent.left(), aBand.Top, fContent.width(), aBand.Height)),
               Qt::AlignLeft | Qt::AlignVCenter, fSections[std::size_t(aBand.Section)].Title);
}

void TCutTableReport::paintColumnHeader(const TPageCanvas &aCanvas, const TTableBand &aBand) const
{
    QPainter &painter = *aCanvas.Painter;
    const TTableSection &section = fSections[std::size_t(aBand.Section)];
    const std::vector<TColumnLayout> &columns = fColumns[std::size_t(aBand.Section)];
    painter.setFont(font(true));
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const QRectF cell(columns[c].Left, aBand.Top, columns[c].Width, aBand.Height);
        if (fFrameCells) {
            painter.setPen(linePen(aCanvas, kFrameLineMm));
            painter.drawRect(MmToDevice(aCanvas, cell));
        }
        painter.setPen(Qt::black);
        const TTableColumn &column = section.Columns[c];
        // Dimension and check captions are centred whatever the column's alignment.
        const Qt::Alignment align =
            column.Dimension || column.Check ? Qt::AlignHCenter | Qt::AlignVCenter : alignmentOf(column.Align);
        drawFitted(painter, MmToDevice(aCanvas, cell.adjusted(kCellPadding, 0, -kCellPadding, 0)), align,
                   column.Caption);
    }
    // Without cell frames, a rule under the captions marks where the header ends, across the
    // table's width.
    if (!fFrameCells && !columns.empty()) {
        painter.setPen(linePen(aCanvas, kRuleLineMm));
        const double y = aBand.Top + aBand.Height;
        const double right = columns.back().Left + columns.back().Width;
        // Zero-height rectangles are converted just to get device points at both ends of the rule.
        painter.drawLine(
            MmToDevice(aCanvas, QRectF(columns.front().Left, y, right - columns.front().Left, 0)).topLeft(),
            MmToDevice(aCanvas, QRectF(right, y, 0, 0)).topLeft());
    }
}

void TCutTableReport::paintRow(const TPageCanvas &aCanvas, const TTableBand &aBand) const
{
    QPainter &painter = *aCanvas.Painter;
    const TTableSection &section = fSections[std::size_t(aBand.Section)];
    const std::vector<TColumnLayout> &columns = fColumns[std::size_t(aBand.Section)];
    const TTableRow &row = section.Rows[std::size_t(aBand.Index)];
    // A section without columns paints no rows.
    if (columns.empty())
        return;
    const double left = columns.front().Left;
    const double right = columns.back().Left + columns.back().Width;
    // A group row spans all columns and shows only its first cell's text, bold and aligned to the
    // bottom.
    if (row.Kind == TTableRowKind::Group) {
        const QRectF band(left, aBand.Top, right - left, aBand.Height);
        if (fFrameCells) {
            painter.setPen(linePen(aCanvas, kFrameLineMm));
            painter.drawRect(MmToDevice(aCanvas, band));
        }
        painter.setPen(Qt::black);
        painter.setFont(font(false, true));
        drawFitted(painter, MmToDevice(aCanvas, band.adjusted(kCellPadding, 0, -kCellPadding, 0)),
                   Qt::AlignLeft | Qt::AlignBottom, row.Cells.empty() ? QString() : row.Cells.front().Text);
        return;
    }
    painter.setFont(font(false, row.Kind == TTableRowKind::Heading));
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const QRectF cell(columns[c].Left, aBand.Top, columns[c].Width, aBand.Height);
        if (fFrameCells) {
            painter.setPen(linePen(aCanvas, kFrameLineMm));
            painter.drawRect(MmToDevice(aCanvas, cell));
        }
        // A row with fewer cells than columns leaves the rest empty, framed when frames are on.
        if (c < row.Cells.size())
            paintCell(aCanvas, section.Columns[c], columns[c], row.Cells[c], cell);
    }
}

void TCutTableReport::paintCell(const TPageCanvas &aCanvas, const TTableColumn &aColumn, const TColumnLayout &aLayout,
                                const TTableCell &aCell, const QRectF &aRect) const
{
    QPainter &painter = *aCanvas.Painter;
    painter.setPen(Qt::black);
    if (aColumn.Check) {
        // The box is at most 3 mm, and smaller in a low row (70% of its height), centred in the
        // cell.
        const double size = std::min(kCheckBox, aRect.height() * 0.7);
        const QRectF box(aRect.center().x() - size / 2, aRect.center().y() - size / 2, size, size);
        painter.setPen(linePen(aCanvas, kFrameLineMm));
        painter.drawRect(MmToDevice(aCanvas, box));
        if (aCell.Checked) {
            painter.setPen(linePen(aCanvas, kRuleLineMm));
            // The tick is inset 20% on each side. It runs from the left middle down to the bottom
            // at 40% of the width, then up to the top right.
            const QRectF tick = MmToDevice(aCanvas, box.adjusted(size * 0.2, size * 0.2, -size * 0.2, -size * 0.2));
            QPainterPath path;
            path.moveTo(tick.left(), tick.center().y());
            path.lineTo(tick.left() + tick.width() * 0.4, tick.bottom());
            path.lineTo(tick.right(), tick.top());
            painter.drawPath(path);
        }
        return;
    }
    if (aCell.IsDimension) {
        paintDimension(aCanvas, aLayout, aCell, aRect);
        return;
    }
    drawFitted(painter, MmToDevice(aCanvas, aRect.adjusted(kCellPadding, 0, -kCellPadding, 0)),
               alignmentOf(aColumn.Align), aCell.Text);
}

void TCutTableReport::paintDimension(const TPageCanvas &aCanvas, const TColumnLayout &aLayout, const TTableCell &aCell,
                                     const QRectF &aRect) const
{
    QPainter &painter = *aCanvas.Painter;
    const TDimensionValue &value = aCell.Dimension;
    const QRectF cell = MmToDevice(aCanvas, aRect);
    // Separator is a length in millimetres, so it is converted as a rectangle's width and added to
    // the cell's device left edge.
    const double separator = cell.left() + MmToDevice(aCanvas, QRectF(0, 0, aLayout.Separator, 0)).width();
    // The integer part is right-aligned to end exactly at the separator.
    painter.drawText(QRectF(cell.left(), cell.top(), separator - cell.left(), cell.height()),
                     int(Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine), value.LeftOfDecimator);
    // The part right of the separator, tile by tile: zeros that carry no meaning in the faded colour.
    const QFontMetricsF metrics(painter.font(), painter.device());
    double x = separator;
    const std::pair<QString, bool> tiles[] = {
        {value.InSideNonZeros, false},
        {value.InSideZeros.Value, value.InSideZeros.DoBlendColor},
        {value.OverPrecisionTile.Value, value.OverPrecisionTile.DoBlendColor},
        {value.UnitTile, false},
        {value.AddedSymbolTile, false},
    };
    for (const auto &[text, blend] : tiles) {
        if (text.isEmpty())
            continue;
        // Tiles marked for blending are painted in the grey; the pen is set anew for each tile.
        painter.setPen(blend ? kBlendColor : QColor(Qt::black));
        const double width = metrics.horizontalAdvance(text);
        painter.drawText(QRectF(x, cell.top(), width + 1, cell.height()),
                         int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), text);
        // x moves on by each tile's measured width, so the tiles join without gaps.
        x += width;
    }
    painter.setPen(Qt::black);
}

void TCutTableReport::paintSummary(const TPageCanvas &aCanvas, const TTableBand &aBand) const
{
    QPainter &painter = *aCanvas.Painter;
    const TTableSection &section = fSections[std::size_t(aBand.Section)];
    const std::vector<TColumnLayout> &columns = fColumns[std::size_t(aBand.Section)];
    // Without columns the summary spans the content area.
    const double left = columns.empty() ? fContent.left() : columns.front().Left;
    const double right = columns.empty() ? fContent.right() : columns.back().Left + columns.back().Width;
    painter.setPen(Qt::black);
    if (aBand.Kind == TTableBand::SummaryHeading) {
        painter.setPen(linePen(aCanvas, kRuleLineMm));
        const QRectF line = MmToDevice(aCanvas, QRectF(left, aBand.Top, right - left, 0));
        painter.drawLine(line.topLeft(), line.topRight());
        painter.setPen(Qt::black);
        painter.setFont(font(false, true));
        drawFitted(painter, MmToDevice(aCanvas, QRectF(left + kCellPadding, aBand.Top, right - left, aBand.Height)),
                   Qt::AlignLeft | Qt::AlignVCenter, ResString(TResString::ReportSummary));
        return;
    }
    painter.setFont(font(false));
    const TMmMetrics measure(font(false));
    double captions = 0;
    // The caption width is taken over all the section's summary lines, so every value starts in
    // the same place.
    for (const TTableSummaryLine &line : section.Summary)
        captions = std::max(captions, measure.Width(line.Caption) + kWidthSlack);
    const TTableSummaryLine &line = section.Summary[std::size_t(aBand.Index)];
    // The value starts after the caption column and its paddings.
    const double valueLeft = left + kCellPadding + captions + 2 * kCellPadding;
    drawFitted(painter,
               MmToDevice(aCanvas, QRectF(left + kCellPadding, aBand.Top, captions + kCellPadding, aBand.Height)),
               Qt::AlignLeft | Qt::AlignVCenter, line.Caption);
    drawFitted(painter,
               MmToDevice(aCanvas, QRectF(valueLeft, aBand.Top, std::max(0.0, right - valueLeft), aBand.Height)),
               Qt::AlignLeft | Qt::AlignVCenter, line.Value);
}

void TCutTableReport::paintFooter(const TPageCanvas &aCanvas, int aIndex) const
{
    QPainter &painter = *aCanvas.Painter;
    // The footer's top matches the height paginate kept free, so no band reaches it.
    const double top = fContent.bottom() - fFooterHeight + kBandGap;
    painter.setPen(linePen(aCanvas, kFrameLineMm));
    const QRectF rule = MmToDevice(aCanvas, QRectF(fContent.left(), top, fContent.width(), 0));
    painter.drawLine(rule.topLeft(), rule.topRight());
    painter.setPen(Qt::black);
    painter.setFont(font(false));
    const QRectF band = MmToDevice(aCanvas, QRectF(fContent.left(), top, fContent.width(), fFooterHeight - kBandGap));
    // The application line is left-aligned and the page number right-aligned in the same band.
    drawFitted(painter, band, Qt::AlignLeft | Qt::AlignVCenter,
               ResString(TResString::TableFooter).arg(ResString(TResString::ApplicationTitle)));
    drawFitted(painter, band, Qt::AlignRight | Qt::AlignVCenter, PageNumberText(aIndex));
}

} // namespace kestrix
