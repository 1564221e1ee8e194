/*
 * Brings settings read from the ini into the ranges of uPrintLimits.h and returns the clamped
 * copy, leaving the stored settings untouched. Two helpers handle doubles and turn a value that is
 * not finite into the default. The public functions apply them field by field, or clamp a single
 * integer.
 */
#include "reports/uPrintLimits.h"

#include <algorithm>
#include <cmath>

namespace kestrix {

namespace {

// Clamps into [aMinimum, aMaximum]. NaN or infinity gives aDefault, because std::clamp would pass
// a NaN straight through.
double within(double aValue, double aMinimum, double aMaximum, double aDefault)
{
    if (!std::isfinite(aValue))
        return aDefault;
    return std::clamp(aValue, aMinimum, aMaximum);
}

// A length that is "none" when not positive.
double positiveWithin(double aValue, double aMinimum, double aMaximum, double aDefault)
{
    if (!std::isfinite(aValue))
        return aDefault;
    // Zero and negative values pass through unchanged, so the callers' "none" meanings survive.
    // For paper, 0.5 becomes 10 and -3 stays -3.
    return aValue <= 0 ? aValue : std::clamp(aValue, aMinimum, aMaximum);
}

} // namespace

TEticketsSettings SaneEticketsSettings(const TEticketsSettings &aLabels)
{
    // A default-constructed settings object supplies the fallback for each length that is not
    // finite.
    const TEticketsSettings defaults;
    TEticketsSettings e = aLabels;
    e.PapierLength = positiveWithin(e.PapierLength, kMinPaperMm, kMaxPaperMm, defaults.PapierLength);
    e.PapierWidth = positiveWithin(e.PapierWidth, kMinPaperMm, kMaxPaperMm, defaults.PapierWidth);
    e.LeftMargin = within(e.LeftMargin, 0, kMaxPaperMm, defaults.LeftMargin);
    e.TopMargin = within(e.TopMargin, 0, kMaxPaperMm, defaults.TopMargin);
    e.RightMargin = within(e.RightMargin, 0, kMaxPaperMm, defaults.RightMargin);
    e.BottomMargin = within(e.BottomMargin, 0, kMaxPaperMm, defaults.BottomMargin);
    e.HeightRow = positiveWithin(e.HeightRow, kMinLabelRowMm, kMaxPaperMm, defaults.HeightRow);
    // Integer fields need no finiteness test. ColumnCount of 0 becomes 1 and 500 becomes 100.
    e.ColumnCount = std::clamp(e.ColumnCount, 1, kMaxLabelColumns);
    e.ColumnSpace = std::clamp(e.ColumnSpace, 0, int(kMaxPaperMm));
    e.LeftVeneerPosMulti = std::clamp(e.LeftVeneerPosMulti, 0, kMaxVeneerMarkSteps);
    e.TopVeneerPosMulti = std::clamp(e.TopVeneerPosMulti, 0, kMaxVeneerMarkSteps);
    // A font size of 0 becomes 1 and 5000 becomes 200 points.
    e.EtiMaxFontSize = std::clamp(e.EtiMaxFontSize, kMinLabelPoints, kMaxLabelPoints);
    e.EtiMinFontSize = std::clamp(e.EtiMinFontSize, kMinLabelPoints, kMaxLabelPoints);
    e.VeneerDescriptFontSize = std::clamp(e.VeneerDescriptFontSize, kMinLabelPoints, kMaxLabelPoints);
    return e;
}

int SaneCopies(int aCopies)
{
    return std::clamp(aCopies, 1, kMaxCopies);
}

int SaneSchemesOnPage(int aCount)
{
    return std::clamp(aCount, 1, kMaxSchemesOnPage);
}

int SanePaperTenths(int aTenths)
{
    // The millimetre limits in tenths are 100 and 20000. A positive 50 becomes 100, while 0 or -1
    // stays as given.
    constexpr int kMinimum = int(kMinPaperMm * 10);
    constexpr int kMaximum = int(kMaxPaperMm * 10);
    return aTenths <= 0 ? aTenths : std::clamp(aTenths, kMinimum, kMaximum);
}

} // namespace kestrix
