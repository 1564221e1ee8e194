#include "ui/uSolutionVirtualFrame.h"

namespace kestrix {

// The cursor holds plain pointers to its observers; the frame itself is no reference-counted object,
// so a small counted object stands in for it and is detached before the frame goes.
class TSolutionVirtualFrame::TObserver : public TSafeInterfacedObject, public virtual ISolutionObserver
{
public:
    explicit TObserver(TSolutionVirtualFrame *aFrame) : fFrame(aFrame) {}
    void SolutionCursorChanged(int aKind) override
    {
        if (fFrame)
            fFrame->CursorChanged(aKind);
    }
    void Detach() { fFrame = nullptr; }

private:
    TSolutionVirtualFrame *fFrame;
};

TSolutionVirtualFrame::TSolutionVirtualFrame(QWidget *aParent)
    : QWidget(aParent),
      fObserver(New<TObserver>(this)),
      fHeaderFont(font())
{
    fHeaderFont.setBold(true);
}

TSolutionVirtualFrame::~TSolutionVirtualFrame()
{
    if (fSolutionCursor)
        fSolutionCursor->RemoveObserver(fObserver.get());
    fObserver->Detach();
}

void TSolutionVirtualFrame::SetSolutionCursor(const ISolutionCursorPtr &aCursor)
{
    if (aCursor == fSolutionCursor)
        return;
    if (fSolutionCursor)
        fSolutionCursor->RemoveObserver(fObserver.get());
    fSolutionCursor = aCursor;
    if (fSolutionCursor)
        fSolutionCursor->AddObserver(fObserver.get());
    CursorChanged(sccSolution);
}

} // namespace kestrix
