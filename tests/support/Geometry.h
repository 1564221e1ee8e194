#pragma once
// Rectangles of the optimiser written the way tests think of them: corners in micrometres.

#include "engine/uRectangle.h"

#include <cstdint>

namespace kestrix::test {

// One piece (count 1) from (aX1, aY1) to (aX2, aY2), standing for aSource when given.
inline TRectangle Rect(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                       ICutItem *aSource = nullptr)
{
    TRectangle r;
    r.X1 = aX1;
    r.Y1 = aY1;
    r.X2 = aX2;
    r.Y2 = aY2;
    r.Source = aSource;
    r.Count = 1;
    return r;
}

} // namespace kestrix::test
