#include "ui/uVeneerDesignSample.h"

#include "drawing/uScaller.h"
#include "drawing/uVeneerDesigns.h"

#include <QImage>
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
constexpr double kMetresPerInch = 0.0254;

// The sample in device pixels. The designs measure their patterns in screen pixels through the surface's
// resolution, so the image claims the screen's resolution times aRatio: on a screen that doubles its
// pixels the pattern doubles too and stays sharp, where a painter that scales would leave it no room.
QImage sampleImage(int aDesignIndex, TColor aColor, const QSize &aSize, qreal aRatio)
{
    const qreal ratio = aRatio > 0 ? aRatio : 1.0;
    const QSize pixels(int(std::ceil(aSize.width() * ratio)), int(std::ceil(aSize.height() * ratio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const int dpm = int(std::lround(ScreenDPI() * ratio / kMetresPerInch));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    const int thickness = std::min(int(std::lround(kStripThickness * ratio)), pixels.height());
    const int top = (pixels.height() - thickness) / 2;
    {
        QPainter painter(&image);
        // One model length per device pixel.
        const ICutCanvasPtr canvas = New<TPainterCutCanvas>(&painter, pixels);
        const IScallerPtr scaller = New<TScaller>(canvas);
        PaintVeneerDesign(aDesignIndex, TSchemeRect{0, top, pixels.width(), top + thickness}, *scaller, vpoHorizontal,
                          aColor, kLineWidthIndex);
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace

void PaintVeneerDesignSample(QPainter &aPainter, const QRect &aRect, int aDesignIndex, TColor aColor)
{
    if (!VeneerDesign(aDesignIndex) || aRect.width() <= 0 || aRect.height() <= 0)
        return;
    const qreal ratio = aPainter.device() ? aPainter.device()->devicePixelRatio() : 1.0;
    aPainter.drawImage(aRect, sampleImage(aDesignIndex, aColor, aRect.size(), ratio));
}

QPixmap VeneerDesignSamplePixmap(int aDesignIndex, TColor aColor, const QSize &aSize, qreal aRatio)
{
    if (!VeneerDesign(aDesignIndex) || aSize.isEmpty()) {
        QPixmap empty(aSize.expandedTo(QSize(1, 1)));
        empty.fill(Qt::transparent);
        return empty;
    }
    return QPixmap::fromImage(sampleImage(aDesignIndex, aColor, aSize, aRatio));
}

} // namespace kestrix
