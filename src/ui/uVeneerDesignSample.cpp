#include "ui/uVeneerDesignSample.h"

#include "drawing/uScaller.h"
#include "drawing/uVeneerDesigns.h"

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace kestrix {

namespace {

// A strip as thick as an edge band drawn large: enough for every design's pattern to show.
constexpr int kStripThickness = 10;
// 0.75 pt: one screen pixel, the width of the lines of the scheme drawing.
constexpr std::int32_t kLineWidthIndex = 5;

} // namespace

void PaintVeneerDesignSample(QPainter &aPainter, const QRect &aRect, int aDesignIndex, TColor aColor)
{
    if (!VeneerDesign(aDesignIndex) || aRect.width() <= 0 || aRect.height() <= 0)
        return;
    const int thickness = std::min(kStripThickness, aRect.height());
    const int top = aRect.top() + (aRect.height() - thickness) / 2;
    const TSchemeRect strip{aRect.left(), top, aRect.left() + aRect.width(), top + thickness};
    aPainter.save();
    aPainter.setClipRect(aRect, Qt::IntersectClip);
    {
        // One model length per pixel: the designs are measured in screen pixels anyway.
        const ICutCanvasPtr canvas = New<TPainterCutCanvas>(&aPainter, aRect.size());
        const IScallerPtr scaller = New<TScaller>(canvas);
        PaintVeneerDesign(aDesignIndex, strip, *scaller, vpoHorizontal, aColor, kLineWidthIndex);
    }
    aPainter.restore();
}

QPixmap VeneerDesignSamplePixmap(int aDesignIndex, TColor aColor, const QSize &aSize, qreal aRatio)
{
    const qreal ratio = aRatio > 0 ? aRatio : 1.0;
    QPixmap pixmap(QSize(int(std::ceil(aSize.width() * ratio)), int(std::ceil(aSize.height() * ratio))));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    PaintVeneerDesignSample(painter, QRect(QPoint(0, 0), aSize), aDesignIndex, aColor);
    return pixmap;
}

} // namespace kestrix
