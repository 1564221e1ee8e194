#include "uVeneerDesigns.h"

#include "uGlobalLists.h"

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

// The designs on the centre line reach half way into the strip; the others fill it.
std::int32_t half(const TStrip &aStrip)
{
    return std::int32_t(aStrip.Thickness() / 2);
}
std::int32_t whole(const TStrip &aStrip)
{
    return std::int32_t(aStrip.Thickness());
}

// Pieces of the centre line, repeating every aPeriod screen pixels from one thickness in: each piece
// from aOn[i] to aOn[i + 1] pixels within the period.
std::int32_t centreDashes(TStrip &aStrip, std::int32_t aPeriod, std::initializer_list<std::int32_t> aOn)
{
    if (aStrip.IsEmpty())
        return 0;
    const double centre = double(aStrip.Thickness()) / 2;
    std::vector<std::int64_t> marks;
    for (std::int32_t pixels : aOn)
        marks.push_back(aStrip.Pixels(pixels));
    aStrip.Repeat(aStrip.Thickness(), aStrip.Pixels(aPeriod), [&](double aStart) {
        for (std::size_t i = 0; i + 1 < marks.size(); i += 2)
            aStrip.Along(aStart + double(marks[i]), aStart + double(marks[i + 1]), centre);
    });
    return half(aStrip);
}

// 0: one continuous line on the centre line.
std::int32_t designLine(const TSchemeRect &aRect, IScaller &aScaller, TVeneerPaintOrientation aOrientation,
                        TColor aColor, std::int32_t aWidth)
{
    TStrip strip(aRect, aScaller, aOrientation, aColor, aWidth);
    if (strip.IsEmpty())
        return 0;
    strip.Along(0, double(strip.Length()), double(strip.Thickness()) / 2);
    return half(strip);
}

// 1: zigzag, each stroke across one square of side t.
std::int32_t designZigzag(const TSchemeRect &aRect, IScaller &aScaller, TVeneerPaintOrientation aOrientation,
                          TColor aColor, std::int32_t aWidth)
{
    TStrip strip(aRect, aScaller, aOrientation, aColor, aWidth);
    if (strip.IsEmpty())
        return 0;
    const double t = double(strip.Thickness());
    bool down = true;
    strip.Repeat(0, strip.Thickness(), [&](double a) {
        strip.Stroke(a, down ? 0 : t, a + t, down ? t : 0);
        down = !down;
    });
    return whole(strip);
}

// 2: dashes on the centre line, 5 pixels every 10.
std::int32_t designDashes(const TSchemeRect &aRect, IScaller &aScaller, TVeneerPaintOrientation aOrientation,
                          TColor aColor, std::int32_t aWidth)
{
    TStrip strip(aRect, aScaller, aOrientation, aColor, aWidth);
    return centreDashes(strip, 10, {0, 5});
}

// 3: dash-dot every 20 pixels: stroke 0..4, dot 8..9, stroke 13..17.
std::int32_t designDashDot(const TSchemeRect &aRect, IScaller &aScaller, TVeneerPaintOrientation aOrientation,
                           TColor aColor, std::int32_t aWidth)
{
    TStrip strip(aRect, aScaller, aOrientation, aColor, aWidth);
    return centreDashes(strip, 20, {0, 4, 8, 9, 13, 17});
}

// 4: dots on the centre line, 1 pixel every 5.
std::int32_t designDots(const TSchemeRect &aRect, IScaller &aScaller, TVeneerPaintOrientation aOrientation,
                        TColor aColor, std::int32_t aWidth)
{
    TStrip strip(aRect, aScaller, aOrientation, aColor, aWidth);
    return centreDashes(strip, 5, {0, 1});
}

// 5: a chain of crosses, each filling a cell three thicknesses long.
std::int32_t designCrosses(const TSchemeRect &aRect, IScaller &aScaller, TVeneerPaintOrientation aOrientation,
                           TColor aColor, std::int32_t aWidth)
{
    TStrip strip(aRect, aScaller, aOrientation, aColor, aWidth);
    if (strip.IsEmpty())
        return 0;
    const double t = double(strip.Thickness());
    strip.Repeat(0, 3 * strip.Thickness(), [&](double a) {
        strip.Stroke(a, 0, a + 3 * t, t);
        strip.Stroke(a, t, a + 3 * t, 0);
    });
    return whole(strip);
}

// 6: a double line along both sides of the strip.
std::int32_t designDoubleLine(const TSchemeRect &aRect, IScaller &aScaller, TVeneerPaintOrientation aOrientation,
                              TColor aColor, std::int32_t aWidth)
{
    TStrip strip(aRect, aScaller, aOrientation, aColor, aWidth);
    if (strip.IsEmpty())
        return 0;
    const double t = double(strip.Thickness());
    strip.Along(0, double(strip.Length()), 0);
    strip.Along(0, double(strip.Length()), t);
    return whole(strip);
}

// 7: a ladder: both sides with a rung every two thicknesses.
std::int32_t designLadder(const TSchemeRect &aRect, IScaller &aScaller, TVeneerPaintOrientation aOrientation,
                          TColor aColor, std::int32_t aWidth)
{
    TStrip strip(aRect, aScaller, aOrientation, aColor, aWidth);
    if (strip.IsEmpty())
        return 0;
    const double t = double(strip.Thickness());
    strip.Along(0, double(strip.Length()), 0);
    strip.Along(0, double(strip.Length()), t);
    strip.Repeat(strip.Thickness(), 2 * strip.Thickness(), [&](double a) { strip.Across(a, 0, t); });
    return whole(strip);
}

// 8: a square wave: one thickness along each side in turn, joined by strokes across.
std::int32_t designSquareWave(const TSchemeRect &aRect, IScaller &aScaller, TVeneerPaintOrientation aOrientation,
                              TColor aColor, std::int32_t aWidth)
{
    TStrip strip(aRect, aScaller, aOrientation, aColor, aWidth);
    if (strip.IsEmpty())
        return 0;
    const double t = double(strip.Thickness());
    bool low = true;
    strip.Repeat(0, strip.Thickness(), [&](double a) {
        strip.Along(a, a + t, low ? t : 0);
        strip.Across(a + t, 0, t);
        low = !low;
    });
    return whole(strip);
}

// 9: a comb: strokes across the whole strip, one every thickness, on a line along the outer side.
std::int32_t designComb(const TSchemeRect &aRect, IScaller &aScaller, TVeneerPaintOrientation aOrientation,
                        TColor aColor, std::int32_t aWidth)
{
    TStrip strip(aRect, aScaller, aOrientation, aColor, aWidth);
    if (strip.IsEmpty())
        return 0;
    const double t = double(strip.Thickness());
    strip.Along(0, double(strip.Length()), 0);
    strip.Repeat(0, strip.Thickness(), [&](double a) { strip.Across(a, 0, t); });
    return whole(strip);
}

// 10: chevrons ">" two thicknesses apart, each one thickness long.
std::int32_t designChevrons(const TSchemeRect &aRect, IScaller &aScaller, TVeneerPaintOrientation aOrientation,
                            TColor aColor, std::int32_t aWidth)
{
    TStrip strip(aRect, aScaller, aOrientation, aColor, aWidth);
    if (strip.IsEmpty())
        return 0;
    const double t = double(strip.Thickness());
    strip.Repeat(0, 2 * strip.Thickness(), [&](double a) {
        strip.Stroke(a, 0, a + t, t / 2);
        strip.Stroke(a + t, t / 2, a, t);
    });
    return whole(strip);
}

// 11: a saw tooth: a slope over two thicknesses, then straight back across.
std::int32_t designSawTooth(const TSchemeRect &aRect, IScaller &aScaller, TVeneerPaintOrientation aOrientation,
                            TColor aColor, std::int32_t aWidth)
{
    TStrip strip(aRect, aScaller, aOrientation, aColor, aWidth);
    if (strip.IsEmpty())
        return 0;
    const double t = double(strip.Thickness());
    strip.Repeat(0, 2 * strip.Thickness(), [&](double a) {
        strip.Stroke(a, t, a + 2 * t, 0);
        strip.Across(a + 2 * t, 0, t);
    });
    return whole(strip);
}

// 12: a spine on the centre line with a stroke across every two thicknesses.
std::int32_t designSpine(const TSchemeRect &aRect, IScaller &aScaller, TVeneerPaintOrientation aOrientation,
                         TColor aColor, std::int32_t aWidth)
{
    TStrip strip(aRect, aScaller, aOrientation, aColor, aWidth);
    if (strip.IsEmpty())
        return 0;
    const double t = double(strip.Thickness());
    strip.Along(0, double(strip.Length()), t / 2);
    strip.Repeat(strip.Thickness(), 2 * strip.Thickness(), [&](double a) { strip.Across(a, 0, t); });
    return whole(strip);
}

// 13: a row of boxes two thicknesses long with a gap of one thickness.
std::int32_t designBoxes(const TSchemeRect &aRect, IScaller &aScaller, TVeneerPaintOrientation aOrientation,
                         TColor aColor, std::int32_t aWidth)
{
    TStrip strip(aRect, aScaller, aOrientation, aColor, aWidth);
    if (strip.IsEmpty())
        return 0;
    const double t = double(strip.Thickness());
    strip.Repeat(0, 3 * strip.Thickness(), [&](double a) {
        strip.Along(a, a + 2 * t, 0);
        strip.Along(a, a + 2 * t, t);
        strip.Across(a, 0, t);
        strip.Across(a + 2 * t, 0, t);
    });
    return whole(strip);
}

// 14: bricks: dashes two thicknesses long on both sides, the far side shifted by half a period.
std::int32_t designBricks(const TSchemeRect &aRect, IScaller &aScaller, TVeneerPaintOrientation aOrientation,
                          TColor aColor, std::int32_t aWidth)
{
    TStrip strip(aRect, aScaller, aOrientation, aColor, aWidth);
    if (strip.IsEmpty())
        return 0;
    const double t = double(strip.Thickness());
    strip.Repeat(0, 3 * strip.Thickness(), [&](double a) {
        strip.Along(a, a + 2 * t, 0);
        strip.Along(a + 1.5 * t, a + 3.5 * t, t);
    });
    return whole(strip);
}

// 15: a row of parallel diagonal strokes, one per square of side t.
std::int32_t designDiagonals(const TSchemeRect &aRect, IScaller &aScaller, TVeneerPaintOrientation aOrientation,
                             TColor aColor, std::int32_t aWidth)
{
    TStrip strip(aRect, aScaller, aOrientation, aColor, aWidth);
    if (strip.IsEmpty())
        return 0;
    const double t = double(strip.Thickness());
    strip.Repeat(0, strip.Thickness(), [&](double a) { strip.Stroke(a, t, a + t, 0); });
    return whole(strip);
}

constexpr TVeneerDesignFunc kDesigns[kVeneerDesignCount] = {
    designLine,     designZigzag,   designDashes,     designDashDot, designDots,  designCrosses,
    designDoubleLine, designLadder, designSquareWave, designComb,    designChevrons, designSawTooth,
    designSpine,    designBoxes,    designBricks,     designDiagonals,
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
