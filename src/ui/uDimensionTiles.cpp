/*
 * Measures and paints a split length as a row of text tiles, so that the integer part of each row
 * ends exactly where its tail begins. tailTiles fixes the five pieces after the integer part in
 * left-to-right order. DimensionTailWidth and DimensionTextWidth sum their advances, and
 * PaintDimensionTiles walks the same list when drawing, so measured widths and painted positions
 * always agree. BlendColors mixes two colours by weight for the faded tiles.
 */
#include "ui/uDimensionTiles.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include <array>
#include <utility>

namespace kestrix {

namespace {

// One painted piece of a value: its text and whether it is drawn in the blended colour instead of
// the plain one.
struct TTile
{
    QString Text;
    bool Blend = false;
};

// The order of this array is the painting order, and measuring uses the same array, so moving an
// entry changes both in step.
std::array<TTile, 5> tailTiles(const TDimensionValue &aValue)
{
    return {{{aValue.InSideNonZeros, false},
             {aValue.InSideZeros.Value, aValue.InSideZeros.DoBlendColor},
             {aValue.OverPrecisionTile.Value, aValue.OverPrecisionTile.DoBlendColor},
             {aValue.UnitTile, false},
             {aValue.AddedSymbolTile, false}}};
}

} // namespace

int DimensionTailWidth(const TDimensionValue &aValue, const QFontMetrics &aMetrics)
{
    int width = 0;
    // An empty tile adds an advance of zero, so the sum needs no skip.
    for (const TTile &tile : tailTiles(aValue))
        width += aMetrics.horizontalAdvance(tile.Text);
    return width;
}

int DimensionTextWidth(const TDimensionValue &aValue, const QFontMetrics &aMetrics)
{
    return aMetrics.horizontalAdvance(aValue.LeftOfDecimator) + DimensionTailWidth(aValue, aMetrics);
}

void PaintDimensionTiles(QPainter &aPainter, const QRect &aCell, const TDimensionValue &aValue, int aTailWidth,
                         const QColor &aPlain, const QColor &aBlended)
{
    const QFontMetrics metrics = aPainter.fontMetrics();
    // QRect::right() is left + width - 1, hence the + 1: a cell at x 10, width 100 has right()
    // 109, and a tail width of 30 puts the separator at x 80.
    const int separatorX = aCell.right() + 1 - aTailWidth;
    const int integerWidth = metrics.horizontalAdvance(aValue.LeftOfDecimator);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    aPainter.save();
    // The clip keeps an integer part wider than the space left of the separator from spilling out
    // of the cell; save/restore undo the clip and pen for the caller.
    aPainter.setClipRect(aCell, Qt::IntersectClip);
    aPainter.setPen(aPlain);
    aPainter.drawText(QRect(separatorX - integerWidth, aCell.top(), integerWidth, aCell.height()), flags,
                      aValue.LeftOfDecimator);
    int x = separatorX;
    for (const TTile &tile : tailTiles(aValue)) {
        // Empty tiles are skipped, so x only advances over text that is drawn.
        if (tile.Text.isEmpty())
            continue;
        const int width = metrics.horizontalAdvance(tile.Text);
        aPainter.setPen(tile.Blend ? aBlended : aPlain);
        aPainter.drawText(QRect(x, aCell.top(), width, aCell.height()), flags, tile.Text);
        x += width;
    }
    aPainter.restore();
}

QColor BlendColors(const QColor &aColor1, int aWeight1, const QColor &aColor2, int aWeight2)
{
    const int sum = aWeight1 + aWeight2;
    // A weight sum of zero or less would divide by zero, so aColor1 comes back unchanged.
    if (sum <= 0)
        return aColor1;
    // Example: weights 3 and 1 with reds 200 and 100 give (600 + 100) / 4 = 175. The result is
    // built from red, green and blue only, so it is opaque.
    const auto mix = [&](int a, int b) { return (aWeight1 * a + aWeight2 * b) / sum; };
    return QColor(mix(aColor1.red(), aColor2.red()), mix(aColor1.green(), aColor2.green()),
                  mix(aColor1.blue(), aColor2.blue()));
}

} // namespace kestrix
