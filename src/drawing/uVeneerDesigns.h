#pragma once
// The sixteen veneer designs: the stroke patterns that mark a veneered edge in a drawn scheme, in the
// veneer legend and in the samples of the veneer editor. Each veneer kind names one by its design index.

#include "drawing/uScaller.h"
#include "solution/uCutSolution.h" // TSchemeRect

#include <cstdint>

namespace kestrix {

// Which way the strip runs: along x (a top or bottom edge) or along y (a left or right edge).
enum TVeneerPaintOrientation : std::uint8_t { vpoHorizontal, vpoVertical };

// Paints one design into the strip aRect (model lengths) with lines of aColor and line width index
// aLineWidthIndex, cut off at the strip's end. Returns how deep into the strip the pattern reaches:
// half the strip thickness for the designs on its centre line, the whole thickness for the others.
using TVeneerDesignFunc = std::int32_t (*)(const TSchemeRect &aRect, IScaller &aScaller,
                                           TVeneerPaintOrientation aOrientation, TColor aColor,
                                           std::int32_t aLineWidthIndex);

inline constexpr int kVeneerDesignCount = 16;

// The painter of design aIndex; null outside 0..15, which paints nothing.
TVeneerDesignFunc VeneerDesign(int aIndex);

// Runs design aIndex; 0 (no room taken) for an index without a painter.
std::int32_t PaintVeneerDesign(int aIndex, const TSchemeRect &aRect, IScaller &aScaller,
                               TVeneerPaintOrientation aOrientation, TColor aColor, std::int32_t aLineWidthIndex);

// A design painter as the veneer list keeps it in its table of designs.
class TVeneerDesignPainter : public TSafeInterfacedObject, public virtual IVeneerDesignPainter
{
public:
    explicit TVeneerDesignPainter(TVeneerDesignFunc aFunc) : fFunc(aFunc) {}

    TVeneerDesignFunc Func() const { return fFunc; }

private:
    TVeneerDesignFunc fFunc;
};

// The table of the sixteen painters (the last slot of the table stays empty).
TTableOfDesign MakeTableOfDesign();
// Gives aList the table of the sixteen painters; done once at start-up for the process-wide list.
void InstallVeneerDesigns(IListOfVeneer &aList);
// The same for the process-wide veneer list.
void InstallVeneerDesigns();

} // namespace kestrix
