#pragma once
// The large drawing of the current scheme in the scheme window. It follows the solution cursor: the
// scheme is drawn once into a cached image (again only when the cursor, the drawing settings or the
// size change), the cursor's node is highlighted in that image, and the piece or cut under the mouse is
// highlighted on the screen alone and described in a balloon. A click makes the node under the mouse the
// cursor's node; Alt+click on an off-cut also moves it between production and waste.

#include "drawing/uCutSchemeDrawHoverTable.h"
#include "settings/uTSettingsUnit.h"
#include "solution/uSolutionObserver.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace kestrix {

class TBalloonHint;

class TSolutionDrawSchemeFrame : public QWidget
{
    Q_OBJECT

public:
    // Clicks that come sooner after a drawing are ignored: they belong to what was clicked before the
    // drawing changed under the mouse (a double click in the scheme list, a dialog closed over it).
    static constexpr int kClickGuardMs = 300;
    static constexpr int kBalloonDelayMs = 750;
    static constexpr int kHoverBalloonHideMs = 10000;
    static constexpr int kClickBalloonHideMs = 20000;

    explicit TSolutionDrawSchemeFrame(QWidget *aParent = nullptr);
    ~TSolutionDrawSchemeFrame() override;

    // Observes aCursor while it is set; null detaches.
    void SetSolutionCursor(const ISolutionCursorPtr &aCursor);
    ISolutionCursorPtr SolutionCursor() const { return fSolutionCursor; }
    // A solution from the archive is only looked at: Alt+click does not change its off-cuts.
    void SetPreviewArchiwum(bool aValue) { fPreviewArchiwum = aValue; }
    bool PreviewArchiwum() const { return fPreviewArchiwum; }
    // Shows the cursor's current scheme; the image is drawn again on the next paint.
    void ShowCutScheme();
    // Draws everything again from scratch on the next paint.
    void InvalidateScheme();
    // The window stops the balloons while one of its dialogs is open.
    void StopBalloonHints();
    void StartBalloonHints();

    // What the last drawing put where, in the cached image's pixels.
    ICutSchemeDrawHoverTablePtr HoverTable() const { return fHoverTable; }
    // An item's rectangle in this widget's coordinates.
    QRect WidgetRectOf(const TCanvasRect &aRect) const;
    // The balloon that describes the item under the mouse.
    TBalloonHint *Balloon() const { return fBalloon.get(); }

protected:
    void paintEvent(QPaintEvent *aEvent) override;
    void resizeEvent(QResizeEvent *aEvent) override;
    void mouseMoveEvent(QMouseEvent *aEvent) override;
    void mouseReleaseEvent(QMouseEvent *aEvent) override;
    void leaveEvent(QEvent *aEvent) override;
    void hideEvent(QHideEvent *aEvent) override;

private:
    // Hears the cursor and the screen drawing settings without making the widget a counted object.
    class TListener : public virtual ISolutionObserver, public virtual ISettingsObserver
    {
    public:
        explicit TListener(TSolutionDrawSchemeFrame &aFrame) : fFrame(aFrame) {}
        void _AddRef() noexcept override {}
        void _Release() noexcept override {}
        void SolutionCursorChanged(int) override { fFrame.InvalidateScheme(); }
        void SettingsChanged() override { fFrame.InvalidateScheme(); }

    private:
        TSolutionDrawSchemeFrame &fFrame;
    };

    void rebuildCache();
    void drawScheme();
    void highlightCurrentNode();
    void paintHover(QPainter &aPainter);
    void setHoverItem(const ICutSchemeDrawHoverTableItemPtr &aItem);
    void updateItemArea(const QRect &aRect);
    ICutSchemeDrawHoverTableItemPtr itemAt(const QPoint &aWidgetPoint) const;
    bool isCurrentNode(const ICutSchemeDrawHoverTableItemPtr &aItem) const;
    void toggleProduction(const ICutSchemeNodePtr &aNode);
    void showBalloon(int aHideAfterMs);
    void hideBalloon();
    void balloonTimerFired();
    void setHint(const QString &aText);
    qreal pixelRatio() const;

    TListener fListener{*this};
    ISolutionCursorPtr fSolutionCursor;
    IPtr<ISettings> fDrawingSettings;
    ICutSchemeDrawHoverTablePtr fHoverTable;
    QImage fCacheBmp;
    bool fCacheMustBeRepaint = true;
    // The item under the mouse and its rectangle on the widget (empty for none).
    ICutSchemeDrawHoverTableItemPtr fHoverItem;
    QRect fPreviousSelectRect;
    // The cursor node's rectangle on the widget.
    QRect fSelectNodeRect;
    QPoint fMousePoint{-1, -1};
    std::unique_ptr<TBalloonHint> fBalloon;
    QTimer fBallonTimer;
    int fBalloonHideTime = kHoverBalloonHideMs;
    bool fDoShowBalloonHint = true;
    // Since the last paint that was not only a hover highlight moving.
    QElapsedTimer fTimer;
    // What hover changes asked to repaint: a paint of that alone is no new drawing for the click guard.
    QRegion fHoverRegion;
    bool fPreviewArchiwum = false;
};

} // namespace kestrix
