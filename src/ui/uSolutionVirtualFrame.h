#pragma once
// The base of every view and value panel of the scheme window: it holds the window's solution cursor
// and follows it while it has one, so that all views show one selection.

#include "solution/uSolutionObserver.h"

#include <QFont>
#include <QWidget>

namespace kestrix {

class TSolutionVirtualFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TSolutionVirtualFrame(QWidget *aParent = nullptr);
    ~TSolutionVirtualFrame() override;

    // Observes aCursor while it is set; null detaches. The frame shows the cursor's state at once.
    void SetSolutionCursor(const ISolutionCursorPtr &aCursor);
    const ISolutionCursorPtr &SolutionCursor() const { return fSolutionCursor; }
    // Shows everything again, as for a new solution: after a change of the display unit or precision.
    void Refresh() { CursorChanged(sccSolution); }

protected:
    // aKind is a TSolutionCursorChange; also called with sccSolution when a cursor is set or detached.
    virtual void CursorChanged(int aKind) = 0;
    // The font of the column headers of the frame's list views.
    const QFont &HeaderFont() const { return fHeaderFont; }

private:
    class TObserver;

    ISolutionCursorPtr fSolutionCursor;
    IPtr<TObserver> fObserver;
    QFont fHeaderFont;
};

} // namespace kestrix
