#include "ui/uSolutionDrawSchemeFrame.h"

#include "drawing/uCutCanvas.h"
#include "drawing/uSchemaDraw.h"
#include "settings/uGlobalSettings.h"
#include "ui/uBalloonHint.h"
#include "ui/uSchemeItemDescription.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusTipEvent>

#include <cmath>

namespace kestrix {

namespace {

// Around the drawing and the thickness of veneer marks, in screen pixels.
constexpr int kMargin = 10;
constexpr int kVeneerThickness = 3;
// A hover highlight reaches this far beyond its item's rectangle (the outline of a cut).
constexpr int kHighlightReach = 3;
// Blue, in the model's colour order (0x00BBGGRR).
const QColor kHighlightColor(0, 0, 255);
constexpr int kCurrentCutPen = 3;
constexpr int kCurrentPieceAlpha = 50;
constexpr int kHoverCutPen = 1;
constexpr int kHoverPieceAlpha = 20;

bool isCut(const ICutSchemeDrawHoverTableItemPtr &aItem)
{
    return aItem && dynamic_cast<ICutSchemeCutNode *>(aItem->GetCutSchemeNode().get()) != nullptr;
}

QRect toQRect(const TCanvasRect &aRect)
{
    return QRect(QPoint(aRect.Left, aRect.Top), QPoint(aRect.Right, aRect.Bottom));
}

// A cut is outlined, a piece covered with translucent blue.
void paintHighlight(QPainter &aPainter, const QRect &aRect, bool aCut, int aPen, int aAlpha)
{
    aPainter.save();
    if (aCut) {
        aPainter.setPen(QPen(kHighlightColor, aPen));
        aPainter.setBrush(Qt::NoBrush);
        aPainter.drawRect(aRect);
    } else {
        QColor fill = kHighlightColor;
        fill.setAlpha(aAlpha);
        aPainter.fillRect(aRect, fill);
    }
    aPainter.restore();
}

} // namespace

TSolutionDrawSchemeFrame::TSolutionDrawSchemeFrame(QWidget *aParent)
    : QWidget(aParent),
      fHoverTable(CreateCutSchemeDrawHoverTable()),
      fBalloon(std::make_unique<TBalloonHint>())
{
    setObjectName(QStringLiteral("DrawSchemeFrame"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(100, 80);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    fBalloon->SetIcon(QStyle::SP_MessageBoxInformation);
    // The balloon opens at the mouse; it must not take the mouse away from the drawing under it.
    fBalloon->setWindowFlag(Qt::WindowTransparentForInput);
    fBallonTimer.setSingleShot(true);
    connect(&fBallonTimer, &QTimer::timeout, this, &TSolutionDrawSchemeFrame::balloonTimerFired);
    if (const IGlobalSettingsPtr settings = GetGlobalSettings()) {
        fDrawingSettings = IPtr<ISettings>(settings->GetDrawingSettings().get());
        if (fDrawingSettings)
            fDrawingSettings->AddObserver(static_cast<ISettingsObserver *>(&fListener));
    }
    fTimer.start();
}

TSolutionDrawSchemeFrame::~TSolutionDrawSchemeFrame()
{
    if (fDrawingSettings)
        fDrawingSettings->RemoveObserver(static_cast<ISettingsObserver *>(&fListener));
    if (fSolutionCursor)
        fSolutionCursor->RemoveObserver(&fListener);
    fHoverItem = nullptr;
    fHoverTable->Clear();
}

void TSolutionDrawSchemeFrame::SetSolutionCursor(const ISolutionCursorPtr &aCursor)
{
    if (aCursor == fSolutionCursor)
        return;
    if (fSolutionCursor)
        fSolutionCursor->RemoveObserver(&fListener);
    fSolutionCursor = aCursor;
    if (fSolutionCursor)
        fSolutionCursor->AddObserver(&fListener);
    hideBalloon();
    InvalidateScheme();
}

void TSolutionDrawSchemeFrame::ShowCutScheme()
{
    InvalidateScheme();
}

void TSolutionDrawSchemeFrame::InvalidateScheme()
{
    fCacheMustBeRepaint = true;
    update();
}

void TSolutionDrawSchemeFrame::StopBalloonHints()
{
    fDoShowBalloonHint = false;
    fBallonTimer.stop();
    hideBalloon();
}

void TSolutionDrawSchemeFrame::StartBalloonHints()
{
    fDoShowBalloonHint = true;
}

qreal TSolutionDrawSchemeFrame::pixelRatio() const
{
    return std::max<qreal>(1.0, devicePixelRatioF());
}

QRect TSolutionDrawSchemeFrame::WidgetRectOf(const TCanvasRect &aRect) const
{
    const qreal ratio = pixelRatio();
    const QRect image = toQRect(aRect);
    return QRect(QPoint(int(std::floor(image.left() / ratio)), int(std::floor(image.top() / ratio))),
                 QPoint(int(std::ceil(image.right() / ratio)), int(std::ceil(image.bottom() / ratio))));
}

// ---- Drawing --------------------------------------------------------------------------------------

// The image has the widget's size in device pixels and the screen's resolution times the pixel ratio,
// so that texts and lines come out as large and as sharp as the rest of the window at any scaling.
void TSolutionDrawSchemeFrame::rebuildCache()
{
    const qreal ratio = pixelRatio();
    const QSize pixels(std::max(1, int(std::ceil(width() * ratio))), std::max(1, int(std::ceil(height() * ratio))));
    fCacheBmp = QImage(pixels, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(ScreenDPI() * ratio / 0.0254);
    fCacheBmp.setDotsPerMeterX(dotsPerMeter);
    fCacheBmp.setDotsPerMeterY(dotsPerMeter);
    fCacheBmp.fill(Qt::white);
    fHoverTable->Clear();
    drawScheme();
    fPreviousSelectRect = {};
    fSelectNodeRect = {};
    highlightCurrentNode();
    fCacheBmp.setDevicePixelRatio(ratio);
    fCacheMustBeRepaint = false;
    // The table was drawn anew: the item under the mouse is one of its items now.
    fHoverItem = fMousePoint.x() >= 0 ? itemAt(fMousePoint) : nullptr;
    if (fHoverItem)
        fPreviousSelectRect = WidgetRectOf(fHoverItem->GetRect());
}

void TSolutionDrawSchemeFrame::drawScheme()
{
    const ICutSolutionPtr solution = fSolutionCursor ? fSolutionCursor->GetCutSolution() : nullptr;
    const int index = fSolutionCursor ? fSolutionCursor->GetCurrentCutSchemeIndex() : -1;
    const IGlobalSettingsPtr global = GetGlobalSettings();
    const IDrawingSchemeSettingsPtr settings = global ? global->GetDrawingSettings() : nullptr;
    if (!solution || !settings || !solution->GetScheme(index))
        return;
    const qreal ratio = pixelRatio();
    const int margin = qRound(kMargin * ratio);
    const IPtr<TImageCutCanvas> canvas = New<TImageCutCanvas>(fCacheBmp);
    TCanvasRect rect{margin, margin, fCacheBmp.width() - margin, fCacheBmp.height() - margin};
    TDrawSchemeParams params = SchemeParamsOf(*solution, index);
    if (settings->GetShowVeneer())
        rect.Top += DrawVeneerLegend(*canvas, rect, SchemeVeneerUsage(*params.Scheme), true, kVeneerThickness, false,
                                     settings->GetVeneerLineWidthIndex(), false);
    params.Canvas = canvas;
    params.Rect = rect;
    params.Settings = settings;
    params.VeneerThickness = std::max(1, qRound(kVeneerThickness * ratio));
    params.HoverTable = fHoverTable;
    DrawScheme(params);
}

void TSolutionDrawSchemeFrame::highlightCurrentNode()
{
    const ICutSchemeNodePtr node = fSolutionCursor ? fSolutionCursor->CurrentNode() : nullptr;
    const ICutSchemeDrawHoverTableItemPtr item =
        node ? fHoverTable->ItemOfNode(node->GetCutSchemeNode_GUID()) : nullptr;
    if (!item)
        return;
    const qreal ratio = pixelRatio();
    QPainter painter(&fCacheBmp);
    paintHighlight(painter, toQRect(item->GetRect()), isCut(item), qRound(kCurrentCutPen * ratio), kCurrentPieceAlpha);
    fSelectNodeRect = WidgetRectOf(item->GetRect());
}

void TSolutionDrawSchemeFrame::paintEvent(QPaintEvent *aEvent)
{
    const bool hoverOnly = !fCacheMustBeRepaint && fCacheBmp.deviceIndependentSize().toSize() == size()
                           && !fHoverRegion.isEmpty() && (aEvent->region() - fHoverRegion).isEmpty();
    fHoverRegion = {};
    if (fCacheMustBeRepaint || fCacheBmp.deviceIndependentSize().toSize() != size()
        || fCacheBmp.devicePixelRatio() != pixelRatio())
        rebuildCache();
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), fCacheBmp);
    paintHover(painter);
    if (!hoverOnly)
        fTimer.restart();
}

void TSolutionDrawSchemeFrame::paintHover(QPainter &aPainter)
{
    if (!fHoverItem || isCurrentNode(fHoverItem))
        return;
    const qreal ratio = pixelRatio();
    // The item's rectangle in the image's pixels, painted through the image's scale so that it lies
    // exactly where the item was drawn.
    aPainter.save();
    aPainter.scale(1 / ratio, 1 / ratio);
    paintHighlight(aPainter, toQRect(fHoverItem->GetRect()), isCut(fHoverItem), qRound(kHoverCutPen * ratio),
                   kHoverPieceAlpha);
    aPainter.restore();
}

void TSolutionDrawSchemeFrame::resizeEvent(QResizeEvent *aEvent)
{
    // Drawn again once, on the next paint, however many steps the resize takes.
    fCacheMustBeRepaint = true;
    QWidget::resizeEvent(aEvent);
}

// ---- Mouse ----------------------------------------------------------------------------------------

ICutSchemeDrawHoverTableItemPtr TSolutionDrawSchemeFrame::itemAt(const QPoint &aWidgetPoint) const
{
    if (fCacheMustBeRepaint)
        return nullptr;
    const qreal ratio = pixelRatio();
    return fHoverTable->ItemAt(int(std::floor(aWidgetPoint.x() * ratio)), int(std::floor(aWidgetPoint.y() * ratio)));
}

bool TSolutionDrawSchemeFrame::isCurrentNode(const ICutSchemeDrawHoverTableItemPtr &aItem) const
{
    const ICutSchemeNodePtr current = fSolutionCursor ? fSolutionCursor->CurrentNode() : nullptr;
    const ICutSchemeNodePtr node = aItem ? aItem->GetCutSchemeNode() : nullptr;
    return current && node && node->CompareMeGUIDTo(current->GetCutSchemeNode_GUID());
}

void TSolutionDrawSchemeFrame::updateItemArea(const QRect &aRect)
{
    if (aRect.isNull())
        return;
    const QRect area = aRect.adjusted(-kHighlightReach, -kHighlightReach, kHighlightReach, kHighlightReach);
    fHoverRegion += area;
    update(area);
}

void TSolutionDrawSchemeFrame::setHoverItem(const ICutSchemeDrawHoverTableItemPtr &aItem)
{
    if (aItem == fHoverItem)
        return;
    // The old highlight goes by repainting its area from the cache, the new one is painted over it.
    updateItemArea(fPreviousSelectRect);
    fHoverItem = aItem;
    fPreviousSelectRect = aItem ? WidgetRectOf(aItem->GetRect()) : QRect();
    updateItemArea(fPreviousSelectRect);
    setHint(DescriptionOneLine(DescribeSchemeItem(aItem)));
}

void TSolutionDrawSchemeFrame::mouseMoveEvent(QMouseEvent *aEvent)
{
    fBallonTimer.stop();
    const QPoint point = aEvent->position().toPoint();
    setHoverItem(itemAt(point));
    if (point != fMousePoint)
        hideBalloon();
    fMousePoint = point;
    if (!fBalloon->isVisible()) {
        fBalloonHideTime = kHoverBalloonHideMs;
        fBallonTimer.start(kBalloonDelayMs);
    }
    QWidget::mouseMoveEvent(aEvent);
}

void TSolutionDrawSchemeFrame::mouseReleaseEvent(QMouseEvent *aEvent)
{
    QWidget::mouseReleaseEvent(aEvent);
    if (!fSolutionCursor || fTimer.elapsed() < kClickGuardMs)
        return;
    fMousePoint = aEvent->position().toPoint();
    const ICutSchemeDrawHoverTableItemPtr item = itemAt(fMousePoint);
    const ICutSchemeNodePtr node = item ? item->GetCutSchemeNode() : nullptr;
    if (!node) {
        fSolutionCursor->SetCurrentNode(nullptr);
        return;
    }
    if (aEvent->modifiers() == Qt::AltModifier && !fPreviewArchiwum)
        toggleProduction(node);
    fSolutionCursor->SetCurrentNode(node.get());
    // The cursor's change redraws the scheme; the balloon describes the item as it is now.
    setHoverItem(item);
    fBallonTimer.stop();
    fBalloonHideTime = kClickBalloonHideMs;
    showBalloon(kClickBalloonHideMs);
}

// A pre-cut strip is the trimmed edge of the board and never kept, so Alt+click leaves it as it is.
void TSolutionDrawSchemeFrame::toggleProduction(const ICutSchemeNodePtr &aNode)
{
    const auto *wasteNode = dynamic_cast<ICutSchemeWasteNode *>(aNode.get());
    const ICutWastePtr waste = wasteNode ? wasteNode->GetWaste() : nullptr;
    if (!waste || waste->GetItsPreCutWaste())
        return;
    waste->SetUseInProduction(!waste->GetUseInProduction());
}

void TSolutionDrawSchemeFrame::leaveEvent(QEvent *aEvent)
{
    // The balloon opens at the mouse and so comes up under it; the window system then reports that the
    // mouse left the drawing, although it has not moved. Hiding the balloon then would take it away
    // the moment it appears.
    if (fBalloon->isVisible() && rect().contains(mapFromGlobal(QCursor::pos()))) {
        // Qt has already cleared the status bar for the leave; the item is still under the mouse.
        QStatusTipEvent tip(statusTip());
        QCoreApplication::sendEvent(this, &tip);
        QWidget::leaveEvent(aEvent);
        return;
    }
    fBallonTimer.stop();
    hideBalloon();
    fMousePoint = QPoint(-1, -1);
    setHoverItem(nullptr);
    QWidget::leaveEvent(aEvent);
}

void TSolutionDrawSchemeFrame::hideEvent(QHideEvent *aEvent)
{
    fBallonTimer.stop();
    hideBalloon();
    QWidget::hideEvent(aEvent);
}

// ---- Balloon and hint -----------------------------------------------------------------------------

void TSolutionDrawSchemeFrame::balloonTimerFired()
{
    if (fDoShowBalloonHint && underMouse())
        showBalloon(fBalloonHideTime);
}

void TSolutionDrawSchemeFrame::showBalloon(int aHideAfterMs)
{
    if (!fDoShowBalloonHint || !fHoverItem || fMousePoint.x() < 0)
        return;
    const TSchemeItemDescription description = DescribeSchemeItem(fHoverItem);
    if (description.Title.isEmpty())
        return;
    const QFontMetrics metrics(fBalloon->font());
    const QStringList lines =
        DescriptionLines(description, [&metrics](const QString &aText) { return metrics.horizontalAdvance(aText); });
    fBalloon->ShowAt(this, mapToGlobal(fMousePoint), description.Title, lines.join(u'\n'), aHideAfterMs);
}

void TSolutionDrawSchemeFrame::hideBalloon()
{
    fBalloon->HideBalloon();
}

// The status bar of the window shows it while the mouse is over the item.
void TSolutionDrawSchemeFrame::setHint(const QString &aText)
{
    if (aText == statusTip())
        return;
    setStatusTip(aText);
    QStatusTipEvent tip(aText);
    QCoreApplication::sendEvent(this, &tip);
}

} // namespace kestrix
