#pragma once
// Painting a split length (integer part, decimals, faded zeros, over-precision tail, unit, mark) into a
// list cell so that the decimal separators of all rows of a column line up: each row's integer part ends
// at the same x, where the column's widest right part (separator onward) begins.

#include "model/uDimensionCalc.h"

#include <QColor>

class QFontMetrics;
class QPainter;
class QRect;

namespace kestrix {

// The width of the right part of aValue (separator, decimals, tail, unit, mark) in aMetrics; a column
// keeps the largest of its rows.
int DimensionTailWidth(const TDimensionValue &aValue, const QFontMetrics &aMetrics);
// The width of the whole value.
int DimensionTextWidth(const TDimensionValue &aValue, const QFontMetrics &aMetrics);

// Paints aValue into aCell (already inset by the caller), right-aligned on the column's tail width
// aTailWidth. Tiles marked for blending use aBlended, the rest aPlain. The painter's font is used.
void PaintDimensionTiles(QPainter &aPainter, const QRect &aCell, const TDimensionValue &aValue, int aTailWidth,
                         const QColor &aPlain, const QColor &aBlended);

// The mix of two colours with weights aWeight1 : aWeight2, channel by channel, integer division.
QColor BlendColors(const QColor &aColor1, int aWeight1, const QColor &aColor2, int aWeight2);

} // namespace kestrix
