#pragma once
// A veneer design shown as a short horizontal strip, as the veneer list and the design choice of the
// veneer editor show a kind's design.

#include "model/Kestrix_TLB.h"

#include <QPixmap>

class QPainter;
class QRect;
class QSize;

namespace kestrix {

// Paints design aDesignIndex in aColor as a strip across aRect (its full width, a band through its middle).
// An index without a painter paints nothing.
void PaintVeneerDesignSample(QPainter &aPainter, const QRect &aRect, int aDesignIndex, TColor aColor);

// The same as a picture of aSize (logical pixels) for a screen of device pixel ratio aRatio, on a
// transparent background.
QPixmap VeneerDesignSamplePixmap(int aDesignIndex, TColor aColor, const QSize &aSize, qreal aRatio);

} // namespace kestrix
