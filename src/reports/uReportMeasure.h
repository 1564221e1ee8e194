#pragma once
// Lengths on printed pages: reports are laid out in millimetres when they are prepared, with texts
// measured in millimetres, and turned into a device's pixels when a page is painted.

#include "reports/uCutReport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>

namespace kestrix {

inline constexpr double kMmPerInch = 25.4;

// The texts of a font in millimetres. They are measured at a printer's resolution, so that widths taken
// when a report is prepared hold on paper; the screen's coarser hinting only makes texts narrower.
class TMmMetrics
{
public:
    explicit TMmMetrics(const QFont &aFont);
    double Width(const QString &aText) const;
    // The height of a line of the font.
    double Height() const;

private:
    QFontMetricsF fMetrics;
};

// aMm, millimetres from the paper's corner, in the pixels of aCanvas.
QRectF MmToDevice(const TPageCanvas &aCanvas, const QRectF &aMm);

} // namespace kestrix
