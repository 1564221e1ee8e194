#pragma once
// The small picture of the element frame: the element in its proportions with the marks of its edge
// veneers, as the scheme drawing marks them, and its length and width.

#include "drawing/uCutCanvas.h"
#include "model/Kestrix_TLB.h"

#include <QWidget>

#include <cstdint>
#include <optional>

namespace kestrix {

struct TElementPreviewData
{
    // As typed; the element is drawn only when both are positive.
    std::optional<std::int32_t> Length;
    std::optional<std::int32_t> Width;
    // The kind on each edge; null or the "no veneer" kind leaves the edge unmarked.
    IVeneerPtr Top;
    IVeneerPtr Bottom;
    IVeneerPtr Left;
    IVeneerPtr Right;
    TColor Fill = 0xFFFFFF;
};

// Thickness of a veneer mark in screen pixels.
inline constexpr int kPreviewVeneerThickness = 6;

// Paints the element centred on the canvas, as large as its proportions allow with room for the two
// dimension texts, and returns its rectangle in pixels (empty when nothing was drawn).
TCanvasRect PaintElementPreview(const ICutCanvasPtr &aCanvas, const TElementPreviewData &aData);

class TElementPreview : public QWidget
{
    Q_OBJECT

public:
    explicit TElementPreview(QWidget *aParent = nullptr);

    void SetData(const TElementPreviewData &aData);
    const TElementPreviewData &Data() const { return fData; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *aEvent) override;

private:
    TElementPreviewData fData;
};

} // namespace kestrix
