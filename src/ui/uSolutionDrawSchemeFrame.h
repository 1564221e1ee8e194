#pragma once
// The current scheme of the scheme window, drawn large.

#include "solution/uSolutionObserver.h"

#include <QImage>
#include <QWidget>

namespace kestrix {

class TSolutionDrawSchemeFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TSolutionDrawSchemeFrame(QWidget *aParent = nullptr);
    ~TSolutionDrawSchemeFrame() override;

    // Observes aCursor while it is set; null detaches.
    void SetSolutionCursor(const ISolutionCursorPtr &aCursor);
    void SetPreviewArchiwum(bool aValue) { fPreviewArchiwum = aValue; }
    // Shows the cursor's current scheme; the drawing is made again on the next paint.
    void ShowCutScheme();
    // Draws again from scratch.
    void InvalidateScheme();
    void StopBalloonHints() {}
    void StartBalloonHints() {}

protected:
    void paintEvent(QPaintEvent *aEvent) override;
    void resizeEvent(QResizeEvent *aEvent) override;

private:
    class TObserver;

    ISolutionCursorPtr fCursor;
    IPtr<TObserver> fObserver;
    QImage fCacheBmp;
    bool fCacheMustBeRepaint = true;
    bool fPreviewArchiwum = false;
};

} // namespace kestrix
