#pragma once
// A report: laid out once into pages, then painted as often as needed (the preview at any zoom, a
// printer, a PDF). A page is not a picture but a paint routine that works in the device's own pixels,
// so fonts are chosen and lines placed for the device's resolution and every output is sharp.
//
// A report lays its pages out in device-independent terms (millimetres and points) when it is
// prepared, so that the page count is the same on every device; painting a page then only converts.

#include "settings/uDrawingSchemeSettings.h"
#include "settings/uPrintSettingsTypes.h"
#include "solution/uSolutionObserver.h"

#include <QPageLayout>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace kestrix {

// Where one page is painted. The painter's origin is the corner of the paper; lengths are device pixels.
struct TPageCanvas
{
    QPainter *Painter = nullptr;
    // The whole sheet of paper.
    QRect Paper;
    // The paper less the printer's unprintable margins.
    QRect Printable;
    // Device pixels per inch, across and down.
    QPoint Dpi{96, 96};

    int MmToX(double aMm) const { return qRound(aMm * Dpi.x() / 25.4); }
    int MmToY(double aMm) const { return qRound(aMm * Dpi.y() / 25.4); }
    int PointsToY(double aPoints) const { return qRound(aPoints * Dpi.y() / 72.0); }
};

// The canvas of a painter whose device is the paper (a printer in full-page mode, a PDF writer without
// margins, a preview image), with the unprintable margins of aLayout.
TPageCanvas PageCanvasOf(QPainter &aPainter, const QPageLayout &aLayout);

// What a print job prints from.
enum class TPrintSourceKind {
    Solution, // a solution cursor: the solution job
    ElementList,
    WasteList,
    SheetSets,
    SheetList,
    ValueList, // other lists: veneers, report values
};

// Everything a report is prepared with.
struct TReportContext
{
    TPrintSourceKind SourceKind = TPrintSourceKind::Solution;
    // A solution source: the cursor with its solution and current scheme.
    ISolutionCursorPtr Cursor;
    // Any other source: the list (an element list, an off-cut list, a sheet's sets, the sheet list, a
    // list of report values); the report knows the type it takes.
    IInterfacePtr List;
    QString ExtraText; // for example the material's name
    QString Title;
    // The schemes chosen in the print settings, counted from 0; none: the settings' rule.
    std::optional<std::vector<int>> SelectedSchemes;
    // The print settings and the printout's drawing settings when the job was built.
    TPrintSettings PrintSettings;
    IDrawingSchemeSettingsPtr PrintDrawingSettings;
    // The kind's printer prints in colour.
    bool Color = true;
    // Paper, orientation and unprintable margins of the kind's printer.
    QPageLayout PageLayout;
};

// Answered by a report that shows "page n/total": when preparation gives more than one page, the job
// tells it the total and prepares it again.
class ICutReportPageCount
{
public:
    virtual ~ICutReportPageCount() = default;
    virtual void SetTotalPageCount(int aTotal) = 0;
};

class TCutReport
{
public:
    TCutReport(TKindOfMyPrinters aKind, QString aTitle);
    virtual ~TCutReport() = default;
    TCutReport(const TCutReport &) = delete;
    TCutReport &operator=(const TCutReport &) = delete;

    TKindOfMyPrinters Kind() const { return fKind; }
    QString Title() const { return fTitle; }
    // Set by Prepare: the paper the pages are laid out on.
    const QPageLayout &PageLayout() const { return fPageLayout; }
    // Prints without colour (the kind's printer has none when it was prepared).
    bool BlackAndWhite() const { return !fColor; }

    // Lays out the pages; may be called again (with the total page count known). The context's title,
    // when it has one, becomes the report's.
    void Prepare(const TReportContext &aContext);
    virtual int PageCount() const = 0;
    // Paints page aIndex (0-based). The canvas is the whole paper; the page keeps to its printable part.
    virtual void PaintPage(int aIndex, const TPageCanvas &aCanvas) const = 0;

protected:
    virtual void prepare(const TReportContext &aContext) = 0;
    // A report that prints on paper of its own (the label sheets) replaces the printer's while it prepares.
    void SetPageLayout(const QPageLayout &aLayout) { fPageLayout = aLayout; }

private:
    TKindOfMyPrinters fKind;
    QString fTitle;
    QPageLayout fPageLayout;
    bool fColor = true;
};

using TCutReportPtr = std::shared_ptr<TCutReport>;

// A report of a kind whose form does not exist yet: it has no page, so a job leaves it out.
class TEmptyReport : public TCutReport
{
public:
    using TCutReport::TCutReport;
    int PageCount() const override { return 0; }
    void PaintPage(int, const TPageCanvas &) const override {}

protected:
    void prepare(const TReportContext &) override {}
};

} // namespace kestrix
