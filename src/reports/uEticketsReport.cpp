/*
 * Prints adhesive labels for a cut solution: a label per scheme, per element and per waste piece
 * kept for production, and an optional closing label, placed in a grid of rows and columns on a
 * label sheet. prepare resets the state, reads the label settings, picks the paper and lays out
 * the grid, builds the label sequence, fits the font sizes, then turns each ticket into a label
 * with its lines, rectangle, printer-margin offsets, index and barcode. The order matters:
 * layOutSheet reads the paper that choosePaper chose, and buildLabels relies on fitFonts for
 * fMarks and for the fits that fitOf returns. Everything is placed in millimetres; PaintPage turns
 * the page for sideways sheets and draws each label, converting to the device.
 */
#include "reports/uEticketsReport.h"

#include "base/uResourceStrings.h"
#include "model/uDimensionCalc.h"
#include "model/uGlobalLists.h"
#include "reports/uPrintLimits.h"
#include "reports/uReportMeasure.h"
#include "settings/uGlobalSettings.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace kestrix {

namespace {

// The space between two lines of a label.
constexpr double kLineGap = 0.5;
// A text area without veneer margins keeps this much clear of the label's edges, above and below together.
constexpr double kClearance = 3.0;
// Kept clear on the left and on the right of a label's text area, in millimetres.
constexpr double kSidePadding = 1.0;
// The point size of the element number painted in the corner of an element label.
constexpr int kIndexPointSize = 32;
// The barcode: its height, and its module never wider than a scanner needs nor the symbol wider than
// this share of the label.
constexpr double kBarcodeHeight = 7.0;
// Kept clear above and below the barcode; textArea and the fitting both reserve the barcode's
// height plus twice this.
constexpr double kBarcodeGap = 0.5;
// paintLabel takes the smaller of this and the width the share allows, so a wide label never gets
// thicker bars than this.
constexpr double kMaxModule = 0.33;
constexpr double kBarcodeShare = 0.6;
// The edge mark of a veneer.
constexpr double kMarkLine = 0.4;
// The settings' position multipliers for the veneer texts count in steps of this many millimetres:
// a multiplier of 2 moves a text 10 mm along its edge.
constexpr double kMarkStep = 5.0;
// choosePaper takes the printer's paper as the label sheet when neither side differs from the
// sheet's by more than this many millimetres.
constexpr double kPaperTolerance = 0.5;
// Lines of stars stop this much short of the label's width, so that another device's rounding never
// shortens them with an ellipsis.
constexpr double kStarSlack = 0.5;
// The one font family of all label text.
const QString kFontName = QStringLiteral("Arial");

// A size of zero or less from the settings still gives a 1-point font.
QFont labelFont(int aPointSize)
{
    QFont font(kFontName);
    font.setPointSize(std::max(1, aPointSize));
    return font;
}

// The height of the text "A" at aPointSize, in millimetres.
double lineHeight(int aPointSize)
{
    // Measured once per point size and kept for the program's run; the fitting asks for the same
    // sizes many times during its halving search.
    static QHash<int, double> heights;
    const auto found = heights.constFind(aPointSize);
    if (found != heights.constEnd())
        return *found;
    const double height = TMmMetrics(labelFont(aPointSize)).Height();
    heights.insert(aPointSize, height);
    return height;
}

// The width of aText in the label font, in millimetres; measured on each call, unlike the heights.
double textWidth(const QString &aText, int aPointSize)
{
    return TMmMetrics(labelFont(aPointSize)).Width(aText);
}

// The caption and a space when its switch is on, nothing otherwise, so the value follows directly:
// caption(true, "Set:") gives "Set: ".
QString caption(bool aOn, const QString &aText)
{
    return aOn ? aText + QLatin1Char(' ') : QString();
}

} // namespace

// ---- Sequence and fitting ----------------------------------------------------------------------------

int SchemeLineCount(const TEticketsSettings &aLabels)
{
    // One line per scheme setting switched on, the star lines at the top and the bottom included.
    return int(aLabels.SchPrintTopLine) + int(aLabels.SchPrintBottomLine) + int(aLabels.SchPrintSchemeName)
           + int(aLabels.SchPrintSchemeDimension) + int(aLabels.SchPrintSheetName) + int(aLabels.SchPrintSetName);
}

// One line per element setting switched on, with the gross and net dimensions sharing a single
// line.
int ItemLineCount(const TEticketsSettings &aLabels)
{
    // The net dimension alone prints the dimension line too; counting it only with the gross dimension
    // would drop the label's last line to make room for a line nobody counted.
    const bool dimension = aLabels.ElePrintElementDimension || aLabels.ElePrintElementDimNetto;
    return int(aLabels.ElePrintElementName) + int(dimension) + int(aLabels.ElePrintElementIndex)
           + int(aLabels.ElePrintSetName) + int(aLabels.ElePrintSheetName);
}

// For each scheme: its scheme label when any scheme line is on, then labels for its elements (if
// printing is on for its material kind) and for its waste pieces used in production, each repeated
// once per copy of the scheme. Sorted, a scheme with elements A and B and two copies gives S0 A0
// B0 S1 A1 B1; unsorted it gives S0 A0 A1 B0 B1.
std::vector<TEticket> EticketSequence(const ICutSolution &aSolution, const TEticketsSettings &aLabels,
                                      const TPrintSettings &aPrint)
{
    std::vector<TEticket> sequence;
    const bool schemeLines = SchemeLineCount(aLabels) > 0;
    const bool itemLines = ItemLineCount(aLabels) > 0;
    // Nothing would be printed on any label, so there is no label at all, not even the closing
    // one.
    if (!schemeLines && !itemLines)
        return sequence;
    for (int s = 0; s < aSolution.GetSchemeCount(); ++s) {
        const ICutSchemePtr scheme = aSolution.GetScheme(s);
        // A missing scheme is skipped, but the later schemes keep their own index s.
        if (!scheme)
            continue;
        const ICutMaterialPtr material = scheme->GetMaterial();
        // A scheme counts as a sheet only when its material reports a matrix; without a material
        // it counts as an offcut.
        const bool sheet = material && material->GetIsMatrix();
        std::vector<TEticket> items;
        if (itemLines) {
            if (sheet ? aPrint.PrintEticketsEleOnSheets : aPrint.PrintEticketsEleOnOffCuts)
                for (int e = 0; e < scheme->GetElementCount(); ++e)
                    items.push_back({erElement, s, e, 0});
            // Waste labels depend only on this print switch and on each waste piece being marked
            // for use in production.
            if (aPrint.PrintEticketsOnlyForOffCuts)
                for (int w = 0; w < scheme->GetWasteCount(); ++w)
                    if (const ICutWastePtr waste = scheme->GetWaste(w); waste && waste->GetUseInProduction())
                        items.push_back({erWaste, s, w, 0});
        }
        // A count of zero or less still gives one copy.
        const int copies = std::max(1, scheme->GetSchemeValues().Count);
        if (aLabels.SortSchemesEtick) {
            // Board by board, in the order the boards are cut.
            for (int copy = 0; copy < copies; ++copy) {
                if (schemeLines)
                    sequence.push_back({erScheme, s, -1, copy});
                for (TEticket item : items) {
                    item.Copy = copy;
                    sequence.push_back(item);
                }
            }
            continue;
        }
        if (schemeLines)
            sequence.push_back({erScheme, s, -1, 0});
        for (TEticket item : items)
            for (int copy = 0; copy < copies; ++copy) {
                item.Copy = copy;
                sequence.push_back(item);
            }
    }
    // The closing label follows the whole job and refers to no scheme or item (-1).
    if (aLabels.OneEtickOnEndOfJob)
        sequence.push_back({erLastEmptyEtick, -1, -1, 0});
    return sequence;
}

// Returns the largest font size from aMin to aMax and the largest line count up to aLines whose
// lines, with 0.5 mm between them, fit aHeight. Example: 3 lines in 20 mm at a size whose line is
// 4 mm high: (20 - 1) / 4 = 4.75, and 3 lines fit.
TEticketFit FitEticketLines(int aLines, double aHeight, int aMax, int aMin,
                            const std::function<double(int aSize)> &aLineHeight)
{
    // The maximum is at least 1; a minimum above it is lowered to it, one below 1 is raised to 1.
    const int maximum = std::max(1, aMax);
    const int minimum = std::clamp(aMin, 1, maximum);
    // Nothing to fit: the largest size and no lines.
    if (aLines <= 0)
        return {maximum, 0};
    for (int lines = aLines; lines >= 1; --lines) {
        const auto fits = [&](int aSize) {
            const double height = aLineHeight(aSize);
            // A size that measures no height never fits, which also keeps the division from being
            // by zero.
            return height > 0 && lines <= (aHeight - (5.0 * lines - 5) / 10) / height;
        };
        // Not even the smallest size holds this many lines, so one line fewer is tried;
        // buildLabels later drops the lines that do not fit from the end.
        if (!fits(minimum))
            continue;
        if (fits(maximum))
            return {maximum, lines};
        // A line grows with its font, so the sizes that fit run from the smallest up to one largest: halving
        // the range between a size that fits and one that does not finds it in a few measurements, however
        // wide the range the settings give.
        int fitting = minimum;
        int tooLarge = maximum;
        // Throughout, fitting fits and tooLarge does not. Example: 6 to 20 with sizes up to 11
        // fitting tries 13, 9, 11 and 12 and returns 11.
        while (tooLarge - fitting > 1) {
            const int middle = fitting + (tooLarge - fitting) / 2;
            (fits(middle) ? fitting : tooLarge) = middle;
        }
        return {fitting, lines};
    }
    // Even a single line fails at the smallest size: one line at that size is still printed.
    return {minimum, 1};
}

// The three numbers in decimal, joined by hyphens: scheme 2, piece 5, board 1 give "2-5-1".
// buildLabels passes them 1-based.
QByteArray EticketBarcodeText(int aScheme, int aPiece, int aBoard)
{
    return QByteArray::number(aScheme) + '-' + QByteArray::number(aPiece) + '-' + QByteArray::number(aBoard);
}

// ---- Preparation -------------------------------------------------------------------------------------

TEticketsReport::TEticketsReport() : TCutReport(kmpEtickiets, ResString(TResString::ReportTitleEticketList)) {}

// Indices follow the label sequence; one outside the prepared labels gives an empty list, like the
// accessors below.
QStringList TEticketsReport::Lines(int aIndex) const
{
    return aIndex >= 0 && aIndex < int(fPrepared.size()) ? fPrepared[std::size_t(aIndex)].Lines : QStringList();
}

QByteArray TEticketsReport::BarcodeText(int aIndex) const
{
    return aIndex >= 0 && aIndex < int(fPrepared.size()) ? fPrepared[std::size_t(aIndex)].BarcodeText : QByteArray();
}

QRectF TEticketsReport::LabelRect(int aIndex) const
{
    return aIndex >= 0 && aIndex < int(fPrepared.size()) ? fPrepared[std::size_t(aIndex)].Rect : QRectF();
}

int TEticketsReport::PageOf(int aIndex) const
{
    // -1 marks an index with no prepared label.
    return aIndex >= 0 && aIndex < int(fPrepared.size()) ? fPrepared[std::size_t(aIndex)].Page : -1;
}

void TEticketsReport::prepare(const TReportContext &aContext)
{
    // Cleared first, so that a preparation that stops early leaves no labels or pages from an
    // earlier one.
    fSequence.clear();
    fPrepared.clear();
    fPageCount = 0;
    fPrint = aContext.PrintSettings;
    const IGlobalSettingsPtr global = GetGlobalSettings();
    // Without global settings the defaults are used; both go through SaneEticketsSettings first.
    fLabels =
        SaneEticketsSettings(global ? global->GetSolutionPrintSettings()->GetEticketsSettings() : TEticketsSettings());
    const ICutSolutionPtr solution = aContext.Cursor ? aContext.Cursor->GetCutSolution() : ICutSolutionPtr();
    // Without a solution the report has no labels and no page.
    if (!solution)
        return;
    const IDrawingSchemeSettingsPtr drawing = aContext.PrintDrawingSettings;
    // The index is printed in colour only when the job prints in colour and, when there are
    // drawing settings, they show colours.
    fIndexInColour = aContext.Color && (!drawing || drawing->GetShowColors());
    // A lightness of 0 to 10 scaled to 0 to 255: 4 gives 4 * 255 / 10 = 102.
    fIndexLightness = std::clamp(drawing ? drawing->GetColorForIndex() : 0, 0, 10) * 255 / 10;
    // layOutSheet reads fSheet and fPrinterMargins, so the paper must be chosen first.
    choosePaper(aContext);
    layOutSheet();
    // No row or no column width fits on the sheet: no labels and no page.
    if (fRows <= 0)
        return;
    fSequence = EticketSequence(*solution, fLabels, fPrint);
    // The fits and fMarks must be set before buildLabels, which sizes star lines and cuts lines by
    // them.
    fitFonts();
    buildLabels(*solution);
    const int perPage = fRows * fColumns;
    // Rounds up: 25 labels at 3 rows by 2 columns, 6 a page, make 5 pages.
    fPageCount = fPrepared.empty() ? 0 : (int(fPrepared.size()) + perPage - 1) / perPage;
}

void TEticketsReport::choosePaper(const TReportContext &aContext)
{
    // The report's own page layout is used when the job brings no valid one.
    QPageLayout printer = aContext.PageLayout.isValid() ? aContext.PageLayout : PageLayout();
    printer.setUnits(QPageLayout::Millimeter);
    const QSizeF physical = printer.fullRect(QPageLayout::Millimeter).size();
    const QMarginsF margins = printer.margins();
    fSheet = QSizeF(fLabels.PapierWidth, fLabels.PapierLength);
    fTurned = false;
    fPrinterMargins = margins;
    const bool differs = std::abs(physical.height() - fLabels.PapierLength) > kPaperTolerance
                         || std::abs(physical.width() - fLabels.PapierWidth) > kPaperTolerance;
    // The printer's paper matches the label sheet, or the sheet has no size: the physical paper
    // stands as the sheet and no layout of its own is set.
    if (!differs || fLabels.PapierLength <= 0 || fLabels.PapierWidth <= 0) {
        fSheet = physical;
        return;
    }
    // The label sheet's own paper. The switch to exchange its dimensions is for label sheets that go
    // through the printer sideways: the page is then as wide as the sheet is long, and the labels are
    // printed turned by a quarter so that they still land on the sheet.
    fTurned = fLabels.ReplacePapierDimensions;
    // An exact match keeps the page at the sheet's own size instead of a standard size near it.
    const QPageSize size(QSizeF(fLabels.PapierWidth, fLabels.PapierLength), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    const QPageLayout::Orientation orientation = fTurned ? QPageLayout::Landscape : QPageLayout::Portrait;
    QPageLayout own(size, orientation, QMarginsF(), QPageLayout::Millimeter);
    // Without minimum margins the printer's margins are taken as they are, not raised to the
    // page's minimums.
    own.setMinimumMargins(QMarginsF());
    own.setMargins(margins);
    SetPageLayout(own);
    // On a turned sheet the paper's top edge runs along the sheet's left edge, and so on round.
    if (fTurned)
        fPrinterMargins = QMarginsF(margins.top(), margins.right(), margins.bottom(), margins.left());
}

void TEticketsReport::layOutSheet()
{
    // At least one column, whatever the settings say.
    fColumns = std::max(1, fLabels.ColumnCount);
    const double height = fLabels.HeightRow;
    // Rows that fit between the sheet's top and bottom margins: (297 - 10 - 10) / 37 = 7.48 gives
    // 7; a row height of zero or less gives none.
    fRows =
        height > 0 ? int(std::floor((fLabels.PapierLength - (fLabels.TopMargin + fLabels.BottomMargin)) / height)) : 0;
    // Width left after the side margins and the gaps between columns, shared out: (210 - 5 - 5 - 2
    // * 2.5) / 3 = 65 mm.
    fLabelWidth = std::max(
        0.0, (fLabels.PapierWidth - fLabels.LeftMargin - fLabels.RightMargin - (fColumns - 1) * fLabels.ColumnSpace)
                 / fColumns);
    // Zero rows marks the sheet as unusable; prepare stops on it.
    if (fRows <= 0 || fLabelWidth <= 0) {
        fRows = 0;
        return;
    }
    // The first row may reach into the printer's top margin, the last into its bottom margin.
    const double top = std::max(0.0, fPrinterMargins.top() - fLabels.TopMargin);
    const double bottom =
        std::max(0.0, fLabels.TopMargin + fRows * height - (fSheet.height() - fPrinterMargins.bottom()));
    // One height serves every reduced label, so it takes the larger loss; a single row is both
    // first and last and loses both.
    fReducedHeight = std::max(0.0, fRows == 1 ? height - top - bottom : height - std::max(top, bottom));
}

void TEticketsReport::fitFonts()
{
    // The height of a veneer text line, used for the bands around element labels.
    fMarkHeight = lineHeight(fLabels.VeneerDescriptFontSize);
    // Veneer marks are drawn only when they are shown and element labels are printed on some
    // material.
    fMarks = fLabels.ShowVeneers && (fPrint.PrintEticketsEleOnSheets || fPrint.PrintEticketsEleOnOffCuts);
    const auto schemeArea = [](double aHeight) { return std::max(0.0, aHeight - kClearance); };
    // The same reductions textArea makes for an element or waste label, so that the fitted lines
    // fill the area they are later drawn in.
    const auto itemArea = [&](double aHeight) {
        double area = aHeight;
        if (fMarks)
            area = std::max(0.0, aHeight - (2 * fMarkHeight + kLineGap));
        // The area is unchanged only when there are no veneer bands (or no height), so the plain
        // clearance applies instead.
        if (area >= aHeight)
            area = std::max(0.0, aHeight - kClearance);
        if (fLabels.PrintBarCode)
            area = std::max(0.0, area - kBarcodeHeight - 2 * kBarcodeGap);
        return area;
    };
    const int schemeLines = SchemeLineCount(fLabels);
    const int itemLines = ItemLineCount(fLabels);
    const int maximum = fLabels.EtiMaxFontSize;
    const int minimum = fLabels.EtiMinFontSize;
    const double full = fLabels.HeightRow;
    // Four fits: scheme and item labels, each at the full row height and at the height left to a
    // row that reaches into the printer's margins.
    fSchemeFull = FitEticketLines(schemeLines, schemeArea(full), maximum, minimum, lineHeight);
    fSchemeReduced = FitEticketLines(schemeLines, schemeArea(fReducedHeight), maximum, minimum, lineHeight);
    fItemFull = FitEticketLines(itemLines, itemArea(full), maximum, minimum, lineHeight);
    fItemReduced = FitEticketLines(itemLines, itemArea(fReducedHeight), maximum, minimum, lineHeight);
    // The closing label's one line uses the scheme area of a full row, also on a reduced row.
    fClosing = FitEticketLines(1, schemeArea(full), maximum, minimum, lineHeight);
}

QString TEticketsReport::lengthText(int aValue, bool aWithUnit) const
{
    const IDimensionCalcPtr calc = GetDimensionCalc();
    return aWithUnit ? calc->LengthTextWithUnit(aValue) : calc->LengthText(aValue);
}

// As many stars as fit in aWidth less the slack, at least one: 60 mm with 1.5 mm stars gives 39.
QString TEticketsReport::starLine(const TEticketFit &aFit, double aWidth) const
{
    const double star = textWidth(QStringLiteral("*"), aFit.FontSize);
    const int count = star > 0 ? std::max(1, int((aWidth - kStarSlack) / star)) : 1;
    return QString(count, QLatin1Char('*'));
}

QString TEticketsReport::closingLine(const TEticketFit &aFit, double aWidth) const
{
    // The width each further " *" adds; the line starts with a lone star and adds pairs while they
    // fit.
    const double pair = textWidth(QStringLiteral(" *"), aFit.FontSize);
    const double star = textWidth(QStringLiteral("*"), aFit.FontSize);
    QString line = QStringLiteral("*");
    for (double used = star; pair > 0 && used + pair <= aWidth - kStarSlack; used += pair)
        line += QStringLiteral(" *");
    return line;
}

void TEticketsReport::buildLabels(const ICutSolution &aSolution)
{
    const ICutTaskPtr task = aSolution.GetCutTask();
    // The task name and the sheet's material name are the same on every label, so they are read
    // once.
    fTaskName = task ? task->GetName() : QString();
    const IStorageSheetPtr sheet = task ? task->GetStorageSheet() : IStorageSheetPtr();
    const ICutMaterialPtr material = sheet ? sheet->GetMaterial() : ICutMaterialPtr();
    fSheetName = material ? material->GetName() : QString();
    fUnit = GetDimensionCalc()->DisplayUnitSymbol();

    // Each element's 1-based place in the task's list, keyed by the element object itself: a
    // scheme's element gets a number only when it is that same object.
    QHash<const ICutElement *, int> numbers;
    const IListOfElementsPtr elements = task ? task->GetElements() : IListOfElementsPtr();
    for (int i = 0; elements && i < elements->Count(); ++i)
        if (const ICutElementPtr element = elements->GetElement(i))
            numbers.insert(element.get(), i + 1);

    const int perPage = fRows * fColumns;
    const double height = fLabels.HeightRow;
    fPrepared.reserve(fSequence.size());
    for (std::size_t i = 0; i < fSequence.size(); ++i) {
        const TEticket &ticket = fSequence[i];
        TLabel label;
        label.State = ticket.State;
        // Labels fill a page in order: with 6 labels a page, label 13 is the second on page 2.
        label.Page = int(i) / perPage;
        const int place = int(i) % perPage;
        // The labels run down the first column of a sheet, then down the next.
        const int column = place / fRows;
        const int row = place % fRows;
        label.Rect = QRectF(fLabels.LeftMargin + column * (fLabelWidth + fLabels.ColumnSpace),
                            fLabels.TopMargin + row * height, fLabelWidth, height);
        // Only labels on the sheet's outer columns and rows can reach into the printer's
        // unprintable margins; the offsets are how far they do.
        if (column == 0)
            label.Offsets.setLeft(std::max(0.0, fPrinterMargins.left() - label.Rect.left()));
        if (column == fColumns - 1)
            label.Offsets.setRight(std::max(0.0, label.Rect.right() - (fSheet.width() - fPrinterMargins.right())));
        if (row == 0)
            label.Offsets.setTop(std::max(0.0, fPrinterMargins.top() - label.Rect.top()));
        if (row == fRows - 1)
            label.Offsets.setBottom(std::max(0.0, label.Rect.bottom() - (fSheet.height() - fPrinterMargins.bottom())));
        // Only the top and bottom offsets matter here, because the reduced fits differ from the
        // full ones only in height.
        label.Reduced = label.Offsets.top() > 0 || label.Offsets.bottom() > 0;
        switch (ticket.State) {
        case erScheme: addSchemeLines(label, aSolution, ticket.Scheme); break;
        case erElement: {
            addElementLines(label, aSolution, ticket);
            const ICutSchemePtr scheme = aSolution.GetScheme(ticket.Scheme);
            const ICutElementPtr element = scheme ? scheme->GetElement(ticket.Item) : ICutElementPtr();
            // 0 when the element is not in the task's list, and then no index is printed.
            const int number = element ? numbers.value(element.get(), 0) : 0;
            if (number > 0)
                label.Index = QString::number(number);
            if (fLabels.PrintBarCode) {
                // Scheme, element and copy are passed 1-based.
                label.BarcodeText = EticketBarcodeText(ticket.Scheme + 1, ticket.Item + 1, ticket.Copy + 1);
                label.Barcode = MakeCode128(label.BarcodeText);
            }
            break;
        }
        case erWaste: addWasteLines(label, aSolution, ticket); break;
        // The width comes from textArea, which for this label uses only the clearance and the side
        // padding.
        case erLastEmptyEtick: label.Lines = QStringList{closingLine(fClosing, textArea(label).width())}; break;
        }
        const TEticketFit &fit = fitOf(label);
        // Lines the fitted count cannot hold are dropped from the end: five lines with a fit of
        // four lose the last.
        if (label.Lines.size() > fit.LineCount)
            label.Lines.resize(fit.LineCount);
        fPrepared.push_back(std::move(label));
    }
}

void TEticketsReport::addSchemeLines(TLabel &aLabel, const ICutSolution &aSolution, int aScheme) const
{
    const ICutSchemePtr scheme = aSolution.GetScheme(aScheme);
    const ICutMaterialPtr material = scheme ? scheme->GetMaterial() : ICutMaterialPtr();
    const TEticketsSettings &e = fLabels;
    // The star lines are sized to this width, so they run across the text area.
    const double width = textArea(aLabel).width();
    const TEticketFit &fit = fitOf(aLabel);
    QStringList &lines = aLabel.Lines;
    if (e.SchPrintTopLine)
        lines << starLine(fit, width);
    // The scheme number is 1-based and is followed by the optional caption and the material's
    // name.
    if (e.SchPrintSchemeName)
        lines << e.SchPrintSchemeNrText + QLatin1Char(' ') + QString::number(aScheme + 1) + QLatin1Char(' ')
                     + caption(e.SchPrintSchemeNameCaption, e.SchPrintSchemeNameText)
                     + (material ? material->GetName() : QString());
    if (e.SchPrintSchemeDimension) {
        // Each of the two lengths is followed by the display unit.
        const QString unit = QLatin1Char(' ') + fUnit;
        lines << caption(e.SchPrintSchemeDimCaption, e.SchPrintSchemeDimText)
                     + lengthText(material ? material->GetWidth() : 0, false) + unit + QStringLiteral(" x ")
                     + lengthText(material ? material->GetHeight() : 0, false) + unit;
    }
    if (e.SchPrintSetName)
        lines << caption(e.SchPrintSetNameCaption, e.SchPrintSetNameText) + fTaskName;
    if (e.SchPrintSheetName)
        lines << caption(e.SchPrintSheetNameCaption, e.SchPrintSheetNameText) + fSheetName;
    if (e.SchPrintBottomLine)
        lines << starLine(fit, width);
}

void TEticketsReport::addElementLines(TLabel &aLabel, const ICutSolution &aSolution, const TEticket &aTicket) const
{
    const ICutSchemePtr scheme = aSolution.GetScheme(aTicket.Scheme);
    const ICutElementPtr element = scheme ? scheme->GetElement(aTicket.Item) : ICutElementPtr();
    if (!element)
        return;
    const TEticketsSettings &e = fLabels;
    QStringList &lines = aLabel.Lines;
    if (e.ElePrintElementName)
        lines << caption(e.ElePrintEleNameCaption, e.ElePrintEleNameText) + element->GetName();
    const IElementVeneerPtr veneer = element->GetElementVeneer();
    // The gross dimension is written with the veneer symbols of width and height, followed by the
    // net one in parentheses only when they differ; with only the net switch on, the net dimension
    // is written with the net text after it.
    if (e.ElePrintElementDimension || e.ElePrintElementDimNetto) {
        const bool unit = e.EleDimPrintUnit;
        // scheme is not null here, since the element came from it; the net lengths follow the
        // scheme's precision settings.
        const TOverPrecisionAction action = scheme->GetOverMachinePrecisionAction();
        const int precision = scheme->GetMachinePrecisionFromMM();
        const int netWidth = element->GetWidthNetto(action, precision);
        const int netHeight = element->GetHeightNetto(action, precision);
        const QString net = lengthText(netWidth, unit) + QStringLiteral(" x ") + lengthText(netHeight, unit);
        QString line = caption(e.ElePrintEleDimCaption, e.ElePrintEleDimText);
        if (e.ElePrintElementDimension) {
            line += lengthText(element->GetWidth(), unit) + (veneer ? veneer->GetVeneerSymbol(0) : QString())
                    + QStringLiteral(" x ") + lengthText(element->GetHeight(), unit)
                    + (veneer ? veneer->GetVeneerSymbol(1) : QString());
            if (e.ElePrintElementDimNetto && (netWidth != element->GetWidth() || netHeight != element->GetHeight()))
                line += QStringLiteral(" (")
                        + (e.ElePrintEleDimCaption ? e.ElePrintEleDimNettoText + QStringLiteral(": ") : QString()) + net
                        + QLatin1Char(')');
        } else {
            line += net + QStringLiteral(" (") + e.ElePrintEleDimNettoText + QLatin1Char(')');
        }
        lines << line;
    }
    // The element's number on its scheme is its 1-based place in the scheme.
    addCommonLines(lines, aSolution, aTicket.Item + 1, aTicket.Scheme);

    // Marks are filled only when they are shown and the element has veneer.
    if (!fMarks || !veneer)
        return;
    const IListOfVeneerPtr list = GlobalVeneerList();
    const auto mark = [&](const QUuid &aID, int aLength) {
        TVeneerMark result;
        const int index = list ? list->IndexOfVeneerID(aID) : -1;
        // An index of 0 leaves the edge unmarked; an ID the list does not find, or no list, still
        // marks the edge, named with the missing-veneer text.
        if (index == 0)
            return result;
        const IVeneerPtr kind = index > 0 ? list->GetVeneerIdx(index) : IVeneerPtr();
        result.Present = true;
        result.Text = (kind ? kind->GetName() : ResString(TResString::VeneerNoExist)) + QLatin1Char(' ')
                      + lengthText(aLength, false);
        return result;
    };
    // The order top, bottom, left, right is the one paintMarks draws in; the top and bottom edges
    // carry the element's width, the sides its height.
    aLabel.Marks[0] = mark(veneer->GetTopVeneerGUID(), element->GetWidth());
    aLabel.Marks[1] = mark(veneer->GetBottomVeneerGUID(), element->GetWidth());
    aLabel.Marks[2] = mark(veneer->GetLeftVeneerGUID(), element->GetHeight());
    aLabel.Marks[3] = mark(veneer->GetRightVeneerGUID(), element->GetHeight());
}

void TEticketsReport::addWasteLines(TLabel &aLabel, const ICutSolution &aSolution, const TEticket &aTicket) const
{
    const ICutSchemePtr scheme = aSolution.GetScheme(aTicket.Scheme);
    const ICutWastePtr waste = scheme ? scheme->GetWaste(aTicket.Item) : ICutWastePtr();
    if (!waste)
        return;
    const TEticketsSettings &e = fLabels;
    QStringList &lines = aLabel.Lines;
    // A waste piece prints the fixed waste text in the name line.
    if (e.ElePrintElementName)
        lines << ResString(TResString::SolutionWaste);
    // The dimension text is always printed here, whether its caption switch is on or not.
    if (e.ElePrintElementDimension || e.ElePrintElementDimNetto)
        lines << e.ElePrintEleDimText + QLatin1Char(' ') + lengthText(waste->GetWidth(), e.EleDimPrintUnit)
                     + QStringLiteral(" x ") + lengthText(waste->GetHeight(), e.EleDimPrintUnit);
    addCommonLines(lines, aSolution, aTicket.Item + 1, aTicket.Scheme);
}

void TEticketsReport::addCommonLines(QStringList &aLines, const ICutSolution &, int aNumberOnScheme, int aScheme) const
{
    const TEticketsSettings &e = fLabels;
    if (e.ElePrintSetName)
        aLines << caption(e.ElePrintSetNameCaption, e.ElePrintSetNameText) + fTaskName;
    if (e.ElePrintSheetName)
        aLines << caption(e.ElePrintSheetNameCaption, e.ElePrintSheetNameText) + fSheetName;
    // The place on the scheme and the 1-based scheme number, each after its own text.
    if (e.ElePrintElementIndex)
        aLines << e.ElePrintElementIndexText + QLatin1Char(' ') + QString::number(aNumberOnScheme) + QLatin1Char(' ')
                      + e.ElePrintOnSchemeIndexText + QLatin1Char(' ') + QString::number(aScheme + 1);
}

const TEticketFit &TEticketsReport::fitOf(const TLabel &aLabel) const
{
    switch (aLabel.State) {
    // A label on a row that reaches into the printer's margins uses the fit made for the reduced
    // height.
    case erScheme: return aLabel.Reduced ? fSchemeReduced : fSchemeFull;
    case erElement:
    case erWaste: return aLabel.Reduced ? fItemReduced : fItemFull;
    case erLastEmptyEtick: break;
    }
    return fClosing;
}

// The part of the label the text lines use: inside the printer's margins and, on element labels, inside
// the veneer margins; with room for the barcode below.
QRectF TEticketsReport::textArea(const TLabel &aLabel) const
{
    QRectF area = aLabel.Rect.marginsRemoved(aLabel.Offsets);
    const bool item = aLabel.State == erElement || aLabel.State == erWaste;
    // The height before the reductions: a label with no height inside the printer's margins gets
    // an empty area.
    const double height = area.height();
    if (item && fMarks) {
        // Element and waste labels keep a band of one veneer line and half a gap on every side,
        // the room paintMarks writes in.
        const double band = fMarkHeight + kLineGap / 2;
        area.adjust(band, band, -band, -band);
    } else {
        // Other labels keep half the clearance above and half below.
        area.adjust(0, kClearance / 2, 0, -kClearance / 2);
    }
    if (item && fLabels.PrintBarCode)
        area.setBottom(area.bottom() - kBarcodeHeight - 2 * kBarcodeGap);
    area.adjust(kSidePadding, 0, -kSidePadding, 0);
    // Reductions larger than the label leave an empty area, never a negative one.
    if (area.height() < 0 || height <= 0)
        area.setHeight(0);
    if (area.width() < 0)
        area.setWidth(0);
    return area;
}

// ---- Painting ----------------------------------------------------------------------------------------

void TEticketsReport::PaintPage(int aIndex, const TPageCanvas &aCanvas) const
{
    // A page out of range or a canvas without a painter draws nothing.
    if (aIndex < 0 || aIndex >= PageCount() || !aCanvas.Painter)
        return;
    QPainter &painter = *aCanvas.Painter;
    painter.save();
    TPageCanvas canvas = aCanvas;
    if (fTurned) {
        // The sheet lies across the paper: its top edge along the paper's right edge.
        painter.translate(aCanvas.Paper.width(), 0);
        painter.rotate(90);
        canvas.Paper = QRect(0, 0, aCanvas.Paper.height(), aCanvas.Paper.width());
        canvas.Dpi = QPoint(aCanvas.Dpi.y(), aCanvas.Dpi.x());
    }
    const int perPage = fRows * fColumns;
    // The first label of the page; the last page may hold fewer than perPage.
    const std::size_t first = std::size_t(aIndex) * std::size_t(perPage);
    for (std::size_t i = first; i < std::min(fPrepared.size(), first + std::size_t(perPage)); ++i)
        paintLabel(canvas, fPrepared[i]);
    painter.restore();
}

void TEticketsReport::paintLabel(const TPageCanvas &aCanvas, const TLabel &aLabel) const
{
    QPainter &painter = *aCanvas.Painter;
    const QRectF rect = MmToDevice(aCanvas, aLabel.Rect);
    painter.save();
    if (fLabels.EtiShowFrame) {
        QPen pen(Qt::black);
        // A frame 0.2 mm wide in device units, never thinner than one.
        pen.setWidthF(std::max(1.0, 0.2 * aCanvas.Dpi.x() / kMmPerInch));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
    }
    // Nothing of a label reaches into the next one.
    painter.setClipRect(rect);
    const QRectF inner = aLabel.Rect.marginsRemoved(aLabel.Offsets);
    // The index and the veneer marks are drawn before the text lines, so the text lies over them.
    if (aLabel.State == erElement) {
        paintIndex(aCanvas, aLabel, inner);
        if (fMarks)
            paintMarks(aCanvas, aLabel, inner);
    }
    const TEticketFit &fit = fitOf(aLabel);
    const QRectF area = textArea(aLabel);
    // The same step of line height plus gap that the fitting assumed.
    const double step = lineHeight(fit.FontSize) + kLineGap;
    painter.setFont(labelFont(fit.FontSize));
    painter.setPen(Qt::black);
    // Measured on the painter's device, so that eliding matches what is drawn.
    const QFontMetricsF metrics(painter.font(), painter.device());
    for (int i = 0; i < aLabel.Lines.size(); ++i) {
        const QRectF line = MmToDevice(aCanvas, QRectF(area.left(), area.top() + i * step, area.width(), step));
        const QString &text = aLabel.Lines[i];
        // A line too wide for the area is cut short with an ellipsis.
        painter.drawText(line, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine),
                         metrics.horizontalAdvance(text) <= line.width()
                             ? text
                             : metrics.elidedText(text, Qt::ElideRight, line.width()));
    }
    if (!aLabel.Barcode.IsEmpty()) {
        // The symbol may use 60% of the text width: with 50 mm, 30 mm are shared among the modules
        // and both quiet zones, and a module never exceeds 0.33 mm.
        const double available = std::max(0.0, area.width() * kBarcodeShare);
        const double module = std::min(kMaxModule, available / (aLabel.Barcode.Modules + 2 * kBarcodeQuietModules));
        // The bars start after the left quiet zone and stand below the text area, one gap down.
        const QRectF bars(area.left() + kBarcodeQuietModules * module, area.bottom() + kBarcodeGap,
                          aLabel.Barcode.Modules * module, kBarcodeHeight);
        PaintBarcode(painter, aLabel.Barcode, MmToDevice(aCanvas, bars));
    }
    painter.restore();
}

void TEticketsReport::paintIndex(const TPageCanvas &aCanvas, const TLabel &aLabel, const QRectF &aInner) const
{
    if (aLabel.Index.isEmpty())
        return;
    QPainter &painter = *aCanvas.Painter;
    // The colour rule of the scheme drawing's index numbers: a translucent black when printing in colour,
    // a solid grey of the same lightness otherwise.
    if (fIndexInColour) {
        // With a lightness of 102, colour printing gives black at alpha 102 and plain printing the
        // grey 153.
        painter.setPen(QColor(0, 0, 0, fIndexLightness));
    } else {
        const int grey = 255 - fIndexLightness;
        painter.setPen(QColor(grey, grey, grey));
    }
    painter.setFont(labelFont(kIndexPointSize));
    QRectF area = aInner;
    // Keeps the number clear of the right and bottom veneer texts.
    if (fMarks)
        area.adjust(0, 0, -fMarkHeight, -fMarkHeight);
    painter.drawText(MmToDevice(aCanvas, area), int(Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine),
                     aLabel.Index);
}

void TEticketsReport::paintMarks(const TPageCanvas &aCanvas, const TLabel &aLabel, const QRectF &aInner) const
{
    QPainter &painter = *aCanvas.Painter;
    const double h = fMarkHeight;
    // How far the top and bottom texts start from the left end, and the side texts from the top.
    const double along = fLabels.LeftVeneerPosMulti * kMarkStep;
    const double down = fLabels.TopVeneerPosMulti * kMarkStep;
    QPen bar(Qt::black);
    bar.setWidthF(kMarkLine * aCanvas.Dpi.x() / kMmPerInch);
    bar.setCapStyle(Qt::FlatCap);
    const QFont font = labelFont(fLabels.VeneerDescriptFontSize);
    // The bars are drawn half their width inside each edge, so they lie wholly inside the label.
    const double line = kMarkLine / 2;
    // Each veneered edge: a bar along the edge, and the veneer's name and the edge's length beside it.
    const struct
    {
        QLineF Edge;
        QRectF Text; // before turning for the side edges
        double Angle;
        QPointF Pivot;
    } sides[] = {
        {QLineF(aInner.left(), aInner.top() + line, aInner.right(), aInner.top() + line),
         QRectF(aInner.left() + along, aInner.top() + kMarkLine / 2, aInner.width() - along, h),
         0,
         {}},
        {QLineF(aInner.left(), aInner.bottom() - line, aInner.right(), aInner.bottom() - line),
         QRectF(aInner.left() + along, aInner.bottom() - h - kMarkLine / 2, aInner.width() - along, h),
         0,
         {}},
        {QLineF(aInner.left() + line, aInner.top(), aInner.left() + line, aInner.bottom()),
         QRectF(0, 0, aInner.height() - down, h), 90, QPointF(aInner.left() + kMarkLine / 2 + h, aInner.top() + down)},
        {QLineF(aInner.right() - line, aInner.top(), aInner.right() - line, aInner.bottom()),
         QRectF(0, 0, aInner.height() - down, h), 90, QPointF(aInner.right() - kMarkLine / 2, aInner.top() + down)},
    };
    for (int i = 0; i < 4; ++i) {
        const TVeneerMark &mark = aLabel.Marks[i];
        if (!mark.Present)
            continue;
        const auto &side = sides[i];
        // The edge is horizontal or vertical, so the diagonal of the converted box from its two
        // ends is the converted edge.
        const QRectF edge = MmToDevice(aCanvas, QRectF(side.Edge.p1(), side.Edge.p2()));
        painter.setPen(bar);
        painter.drawLine(edge.topLeft(), edge.bottomRight());
        painter.setPen(Qt::black);
        painter.setFont(font);
        // Top and bottom texts are written straight along their edge.
        if (side.Angle == 0) {
            painter.drawText(MmToDevice(aCanvas, side.Text), int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine),
                             mark.Text);
            continue;
        }
        painter.save();
        // Side texts: the text box at the origin is drawn after moving to the pivot and turning by
        // the side's angle, so the text runs down the edge.
        const QRectF pivot = MmToDevice(aCanvas, QRectF(side.Pivot, QSizeF()));
        painter.translate(pivot.topLeft());
        painter.rotate(side.Angle);
        painter.drawText(MmToDevice(aCanvas, side.Text), int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine),
                         mark.Text);
        painter.restore();
    }
}

} // namespace kestrix
