#include "ui/uSolutionDrawSchemeFrame.h"

#include "drawing/uSchemeImage.h"
#include "settings/uGlobalSettings.h"

#include <QPainter>

namespace kestrix {

class TSolutionDrawSchemeFrame::TObserver : public TSafeInterfacedObject, public virtual ISolutionObserver
{
public:
    explicit TObserver(TSolutionDrawSchemeFrame *aFrame) : fFrame(aFrame) {}
    void SolutionCursorChanged(int) override
    {
        if (fFrame)
            fFrame->ShowCutScheme();
    }
    void Detach() { fFrame = nullptr; }

private:
    TSolutionDrawSchemeFrame *fFrame;
};

TSolutionDrawSchemeFrame::TSolutionDrawSchemeFrame(QWidget *aParent) : QWidget(aParent), fObserver(New<TObserver>(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TSolutionDrawSchemeFrame::~TSolutionDrawSchemeFrame()
{
    if (fCursor)
        fCursor->RemoveObserver(fObserver.get());
    fObserver->Detach();
}

void TSolutionDrawSchemeFrame::SetSolutionCursor(const ISolutionCursorPtr &aCursor)
{
    if (fCursor)
        fCursor->RemoveObserver(fObserver.get());
    fCursor = aCursor;
    if (fCursor)
        fCursor->AddObserver(fObserver.get());
    ShowCutScheme();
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

void TSolutionDrawSchemeFrame::resizeEvent(QResizeEvent *aEvent)
{
    QWidget::resizeEvent(aEvent);
    InvalidateScheme();
}

void TSolutionDrawSchemeFrame::paintEvent(QPaintEvent *)
{
    if (fCacheMustBeRepaint) {
        fCacheMustBeRepaint = false;
        const ICutSolutionPtr solution = fCursor ? fCursor->GetCutSolution() : nullptr;
        const int index = fCursor ? fCursor->GetCurrentCutSchemeIndex() : -1;
        if (solution && index >= 0 && index < solution->GetSchemeCount() && !size().isEmpty())
            fCacheBmp = RenderSchemeImage(*solution, index, size(), *GetGlobalSettings()->GetDrawingSettings());
        else
            fCacheBmp = QImage();
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!fCacheBmp.isNull())
        painter.drawImage(0, 0, fCacheBmp);
}

} // namespace kestrix
