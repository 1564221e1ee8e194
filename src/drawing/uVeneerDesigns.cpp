#include "drawing/uVeneerDesigns.h"

#include "model/uGlobalLists.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace kestrix {

namespace {

// No strip is long enough to need more strokes than this; a scale gone wrong must not hang the drawing.
constexpr std::int64_t kMaxStrokes = 20000;

// A strip seen as "along" (from its start to its end) and "across" (0 at the top or left side, t at the
// other), so that every design is written once for both orientations.
class TStrip
{
public:
    TStrip(const TSchemeRect &aRect, IScaller &aScaller, TVeneerPaintOrientation aOrientation, TColor aColor,
           std::int32_t aLineWidthIndex)
        : fRect(aRect), fScaller(aScaller), fOrientation(aOrientation), fColor(aColor), fWidthIndex(aLineWidthIndex)
    {
        const std::int64_t width = aRect.Width();
        const std::int64_t height = aRect.Height();
        fLength = aOrientation == vpoHorizontal ? width : height;
        fThickness = aOrientation == vpoHorizontal ? height : width;
    }

    std::int64_t Length() const { return fLength; }
    std::int64_t Thickness() const { return fThickness; }
    bool IsEmpty() const { return fLength <= 0 || fThickness <= 0; }
    // A length in screen pixels in model lengths; 0 when the scale cannot express it.
    std::int64_t Pixels(std::int32_t aCount) const { return std::max(0, fScaller.ScreenPixelsToModel(aCount)); }

    // A stroke between two (along, across) points, cut off where it leaves 0..length.
    void Stroke(double aAlong1, double aAcross1, double aAlong2, double aAcross2)
    {
        if (aAlong1 > aAlong2) {
            std::swap(aAlong1, aAlong2);
            std::swap(aAcross1, aAcross2);
        }
        const double end = double(fLength);
        if (aAlong2 < 0 || aAlong1 > end)
            return;
        if (aAlong2 > aAlong1) {
            const double span = aAlong2 - aAlong1;
            const double slope = (aAcross2 - aAcross1) / span;
            if (aAlong1 < 0) {
                aAcross1 += slope * (0 - aAlong1);
                aAlong1 = 0;
            }
            if (aAlong2 > end) {
                aAcross2 -= slope * (aAlong2 - end);
                aAlong2 = end;
            }
        }
        point(aAlong1, aAcross1, fX1, fY1);
        point(aAlong2, aAcross2, fX2, fY2);
        TCanvasRect drawn;
        fScaller.DrawLine(fX1, fY1, fX2, fY2, fWidthIndex, fColor, drawn);
    }

    // A stroke along the strip at one depth, from aFrom to aTo.
    void Along(double aFrom, double aTo, double aAcross) { Stroke(aFrom, aAcross, aTo, aAcross); }
    // A stroke across the strip at one place, from depth aFrom to aTo.
    void Across(double aAlong, double aFrom, double aTo)
    {
        if (aAlong < 0 || aAlong > double(fLength))
            return;
        Stroke(aAlong, aFrom, aAlong, aTo);
    }

    // Calls aPaint(start) for start = aFirst, aFirst + aPeriod, ... while the start lies before the end.
    template <class TPaint>
    void Repeat(std::int64_t aFirst, std::int64_t aPeriod, const TPaint &aPaint)
    {
        if (aPeriod <= 0)
            return;
        if ((fLength - aFirst) / aPeriod > kMaxStrokes)
            return;
        for (std::int64_t start = aFirst; start < fLength; start += aPeriod)
            aPaint(double(start));
    }

private:
    void point(double aAlong, double aAcross, std::int32_t &aX, std::int32_t &aY) const
    {
        const auto along = std::int32_t(std::llround(aAlong));
        const auto across = std::int32_t(std::llround(aAcross));
        if (fOrientation == vpoHorizontal) {
            aX = fRect.Left + along;
            aY = fRect.Top + across;
        } else {
            aX = fRect.Left + across;
            aY = fRect.Top + along;
        }
    }

    TSchemeRect fRect;
    IScaller &fScaller;
    TVeneerPaintOrientation fOrientation;
    TColor fColor;
    std::int32_t fWidthIndex;
    std::int64_t fLength = 0;
    std::int64_t fThickness = 0;
    std::int32_t fX1 = 0, fY1 = 0, fX2 = 0, fY2 = 0;
};

// Pieces of the centre line, repeating every aPeriod screen pixels from one thickness in: each piece
// from aOn[i] to aOn[i + 1] pixels within the period.
void centreDashes(TStrip &aStrip, std::int32_t aPeriod, std::initializer_list<std::int32_t> aOn)
{
    const double centre = double(aStrip.Thickness()) / 2;
    std::vector<std::int64_t> marks;
    for (std::int32_t pixels : aOn)
        marks.push_back(aStrip.Pixels(pixels));
    aStrip.Repeat(aStrip.Thickness(), aStrip.Pixels(aPeriod), [&](double aStart) {
        for (std::size_t i = 0; i + 1 < marks.size(); i += 2)
            aStrip.Along(aStart + double(marks[i]), aStart + double(marks[i + 1]), centre);
    });
}

// A design paints a non-empty strip of thickness t; the painter around it makes the strip and says how
// deep into it the design reached: half way for the centre-line designs, the whole strip for the others.
using TStripDesign = void (*)(TStrip &aStrip, double t);

template <TStripDesign aDesign, bool aCentreLine>
std::int32_t painter(const TSchemeRect &aRect, IScaller &aScaller, TVeneerPaintOrientation aOrientation,
                     TColor aColor, std::int32_t aWidth)
{
    TStrip strip(aRect, aScaller, aOrientation, aColor, aWidth);
    if (strip.IsEmpty())
        return 0;
    aDesign(strip, double(strip.Thickness()));
    return std::int32_t(aCentreLine ? strip.Thickness() / 2 : strip.Thickness());
}

// 0: one continuous line on the centre line.
void designLine(TStrip &aStrip, double t)
{
    aStrip.Along(0, double(aStrip.Length()), t / 2);
}

// 1: zigzag, each stroke across one square of side t.
void designZigzag(TStrip &aStrip, double t)
{
    bool down = true;
    aStrip.Repeat(0, aStrip.Thickness(), [&](double a) {
        aStrip.Stroke(a, down ? 0 : t, a + t, down ? t : 0);
        down = !down;
    });
}

// 2: dashes on the centre line, 5 pixels every 10.
void designDashes(TStrip &aStrip, double)
{
    centreDashes(aStrip, 10, {0, 5});
}

// 3: dash-dot every 20 pixels: stroke 0..4, dot 8..9, stroke 13..17.
void designDashDot(TStrip &aStrip, double)
{
    centreDashes(aStrip, 20, {0, 4, 8, 9, 13, 17});
}

// 4: dots on the centre line, 1 pixel every 5.
void designDots(TStrip &aStrip, double)
{
    centreDashes(aStrip, 5, {0, 1});
}

// 5: a chain of crosses, each filling a cell three thicknesses long.
void designCrosses(TStrip &aStrip, double t)
{
    aStrip.Repeat(0, 3 * aStrip.Thickness(), [&](double a) {
        aStrip.Stroke(a, 0, a + 3 * t, t);
        aStrip.Stroke(a, t, a + 3 * t, 0);
    });
}

// 6: a double line along both sides of the aStrip.
void designDoubleLine(TStrip &aStrip, double t)
{
    aStrip.Along(0, double(aStrip.Length()), 0);
    aStrip.Along(0, double(aStrip.Length()), t);
}

// 7: a ladder: both sides with a rung every two thicknesses.
void designLadder(TStrip &aStrip, double t)
{
    aStrip.Along(0, double(aStrip.Length()), 0);
    aStrip.Along(0, double(aStrip.Length()), t);
    aStrip.Repeat(aStrip.Thickness(), 2 * aStrip.Thickness(), [&](double a) { aStrip.Across(a, 0, t); });
}

// 8: a square wave: one thickness along each side in turn, joined by strokes across.
void designSquareWave(TStrip &aStrip, double t)
{
    bool low = true;
    aStrip.Repeat(0, aStrip.Thickness(), [&](double a) {
        aStrip.Along(a, a + t, low ? t : 0);
        aStrip.Across(a + t, 0, t);
        low = !low;
    });
}

// 9: a comb: strokes across the whole aStrip, one every thickness, on a line along the outer side.
void designComb(TStrip &aStrip, double t)
{
    aStrip.Along(0, double(aStrip.Length()), 0);
    aStrip.Repeat(0, aStrip.Thickness(), [&](double a) { aStrip.Across(a, 0, t); });
}

// 10: chevrons ">" two thicknesses apart, each one thickness long.
void designChevrons(TStrip &aStrip, double t)
{
    aStrip.Repeat(0, 2 * aStrip.Thickness(), [&](double a) {
        aStrip.Stroke(a, 0, a + t, t / 2);
        aStrip.Stroke(a + t, t / 2, a, t);
    });
}

// 11: a saw tooth: a slope over two thicknesses, then straight back across.
void designSawTooth(TStrip &aStrip, double t)
{
    aStrip.Repeat(0, 2 * aStrip.Thickness(), [&](double a) {
        aStrip.Stroke(a, t, a + 2 * t, 0);
        aStrip.Across(a + 2 * t, 0, t);
    });
}

// 12: a spine on the centre line with a stroke across every two thicknesses.
void designSpine(TStrip &aStrip, double t)
{
    aStrip.Along(0, double(aStrip.Length()), t / 2);
    aStrip.Repeat(aStrip.Thickness(), 2 * aStrip.Thickness(), [&](double a) { aStrip.Across(a, 0, t); });
}

// 13: a row of boxes two thicknesses long with a gap of one thickness.
void designBoxes(TStrip &aStrip, double t)
{
    aStrip.Repeat(0, 3 * aStrip.Thickness(), [&](double a) {
        aStrip.Along(a, a + 2 * t, 0);
        aStrip.Along(a, a + 2 * t, t);
        aStrip.Across(a, 0, t);
        aStrip.Across(a + 2 * t, 0, t);
    });
}

// 14: bricks: dashes two thicknesses long on both sides, the far side shifted by half a period.
void designBricks(TStrip &aStrip, double t)
{
    aStrip.Repeat(0, 3 * aStrip.Thickness(), [&](double a) {
        aStrip.Along(a, a + 2 * t, 0);
        aStrip.Along(a + 1.5 * t, a + 3.5 * t, t);
    });
}

// 15: a row of parallel diagonal strokes, one per square of side t.
void designDiagonals(TStrip &aStrip, double t)
{
    aStrip.Repeat(0, aStrip.Thickness(), [&](double a) { aStrip.Stroke(a, t, a + t, 0); });
}

constexpr TVeneerDesignFunc kDesigns[kVeneerDesignCount] = {
    painter<designLine, true>,
    painter<designZigzag, false>,
    painter<designDashes, true>,
    painter<designDashDot, true>,
    painter<designDots, true>,
    painter<designCrosses, false>,
    painter<designDoubleLine, false>,
    painter<designLadder, false>,
    painter<designSquareWave, false>,
    painter<designComb, false>,
    painter<designChevrons, false>,
    painter<designSawTooth, false>,
    painter<designSpine, false>,
    painter<designBoxes, false>,
    painter<designBricks, false>,
    painter<designDiagonals, false>,
};

} // namespace

TVeneerDesignFunc VeneerDesign(int aIndex)
{
    if (aIndex < 0 || aIndex >= kVeneerDesignCount)
        return nullptr;
    return kDesigns[aIndex];
}

std::int32_t PaintVeneerDesign(int aIndex, const TSchemeRect &aRect, IScaller &aScaller,
                               TVeneerPaintOrientation aOrientation, TColor aColor, std::int32_t aLineWidthIndex)
{
    const TVeneerDesignFunc design = VeneerDesign(aIndex);
    return design ? design(aRect, aScaller, aOrientation, aColor, aLineWidthIndex) : 0;
}

TTableOfDesign MakeTableOfDesign()
{
    TTableOfDesign table;
    for (int i = 0; i < kVeneerDesignCount; ++i)
        table.Painters[i] = New<TVeneerDesignPainter>(kDesigns[i]);
    return table;
}

void InstallVeneerDesigns(IListOfVeneer &aList)
{
    aList.SetTableOfDesign(MakeTableOfDesign());
}

void InstallVeneerDesigns()
{
    if (const IListOfVeneerPtr list = GlobalVeneerList())
        InstallVeneerDesigns(*list);
}

} // namespace kestrix
