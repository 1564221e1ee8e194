/*
 * Builds the canvas a report page is painted on and does the part of preparing that every report
 * shares. PageCanvasOf turns a painter's device and a page layout into paper and printable
 * rectangles in device pixels. Prepare takes the context's title, paper and colour before handing
 * over to the subclass's prepare, so the subclass already sees the new PageLayout().
 */
#include "reports/uCutReport.h"

#include <QPaintDevice>

namespace kestrix {

TPageCanvas PageCanvasOf(QPainter &aPainter, const QPageLayout &aLayout)
{
    TPageCanvas canvas;
    canvas.Painter = &aPainter;
    const QPaintDevice *device = aPainter.device();
    // A painter without a device leaves Paper and Printable empty and Dpi at its default of 96.
    if (!device)
        return canvas;
    canvas.Paper = QRect(0, 0, device->width(), device->height());
    canvas.Dpi = QPoint(device->logicalDpiX(), device->logicalDpiY());
    // The margins are read in millimetres because MmToX and MmToY take millimetres; a layout kept
    // in another unit would otherwise be misread.
    QPageLayout layout = aLayout;
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF margins = layout.margins();
    canvas.Printable = canvas.Paper.adjusted(canvas.MmToX(margins.left()), canvas.MmToY(margins.top()),
                                             -canvas.MmToX(margins.right()), -canvas.MmToY(margins.bottom()));
    return canvas;
}

TCutReport::TCutReport(TKindOfMyPrinters aKind, QString aTitle)
    : fKind(aKind),
      fTitle(std::move(aTitle)),
      fPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter)
{
}

void TCutReport::Prepare(const TReportContext &aContext)
{
    if (!aContext.Title.isEmpty())
        fTitle = aContext.Title;
    // An invalid layout in the context keeps the paper of an earlier Prepare, or the A4 portrait
    // set by the constructor.
    if (aContext.PageLayout.isValid())
        fPageLayout = aContext.PageLayout;
    fColor = aContext.Color;
    prepare(aContext);
}

} // namespace kestrix
