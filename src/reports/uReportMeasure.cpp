/*
 * Measures text in millimetres by giving QFontMetricsF a 1x1 image set to 1200 dpi and converting
 * its pixel results back. MmToDevice goes the other way and scales a millimetre rectangle by a
 * canvas's dpi.
 */
#include "reports/uReportMeasure.h"

#include <QImage>

namespace kestrix {

namespace {

constexpr double kMeasureDpi = 1200.0;

const QImage &measureDevice()
{
    static const QImage image = [] {
        QImage device(1, 1, QImage::Format_RGB32);
        // Only the resolution matters, not the size: 1200 / 25.4 * 1000 rounds to 47244 dots per
        // metre.
        device.setDotsPerMeterX(qRound(kMeasureDpi / kMmPerInch * 1000));
        device.setDotsPerMeterY(qRound(kMeasureDpi / kMmPerInch * 1000));
        return device;
    }();
    return image;
}

double pixelsToMm(double aPixels)
{
    // For example, 1200 pixels at 1200 dpi is one inch, 25.4 mm.
    return aPixels * kMmPerInch / kMeasureDpi;
}

} // namespace

TMmMetrics::TMmMetrics(const QFont &aFont) : fMetrics(aFont, &measureDevice()) {}

double TMmMetrics::Width(const QString &aText) const
{
    return pixelsToMm(fMetrics.horizontalAdvance(aText));
}

double TMmMetrics::Height() const
{
    return pixelsToMm(fMetrics.height());
}

QRectF MmToDevice(const TPageCanvas &aCanvas, const QRectF &aMm)
{
    // Separate x and y scales allow unequal resolutions. At 600 dpi one millimetre is about 23.6
    // pixels.
    const double sx = aCanvas.Dpi.x() / kMmPerInch;
    const double sy = aCanvas.Dpi.y() / kMmPerInch;
    return QRectF(aMm.left() * sx, aMm.top() * sy, aMm.width() * sx, aMm.height() * sy);
}

} // namespace kestrix
