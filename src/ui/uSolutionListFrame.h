#pragma once
// The thumbnails of a solution's schemes: one entry per scheme with the scheme drawn small and its
// figures below it. A thumbnail is drawn only when its entry is first painted and is kept per scheme,
// so that a solution of a hundred schemes opens at once and scrolls smoothly.

#include "ui/uSolutionVirtualFrame.h"

#include <QHash>
#include <QPixmap>

class QListWidget;
class QPainter;

namespace kestrix {

// Paints one entry off-screen: the thumbnail centred in its box and the scheme's texts below it.
class TSolutionItemForm
{
public:
    // The size of one entry for aFont: the thumbnail's box and the text lines under it.
    static QSize EntrySize(const QFont &aFont);
    // The size the thumbnail is shown at.
    static QSize PreviewSize(const QFont &aFont);
    // The texts of scheme aIndex, one per line.
    static QStringList Lines(const ICutSolution &aSolution, int aIndex);
    static void Paint(QPainter &aPainter, const QRect &aRect, const QPixmap &aThumbnail, const QStringList &aLines,
                      bool aSelected, const QPalette &aPalette);
};

class TSolutionListFrame : public TSolutionVirtualFrame
{
    Q_OBJECT

public:
    explicit TSolutionListFrame(QWidget *aParent = nullptr);

    void SetPreviewOnly(bool aValue) { fPreviewOnly = aValue; }
    QListWidget *View() const { return fView; }
    // The thumbnail of scheme aIndex, drawn now when it is not kept yet.
    QPixmap Thumbnail(int aIndex);
    // How many thumbnails were drawn since the solution was set.
    int RenderedCount() const { return fRenderedCount; }

protected:
    void CursorChanged(int aKind) override;

private:
    void fill();
    void followCursor();

    QListWidget *fView = nullptr;
    QHash<int, QPixmap> fCache;
    int fRenderedCount = 0;
    bool fPreviewOnly = false;
    bool fLock = false;
};

} // namespace kestrix
