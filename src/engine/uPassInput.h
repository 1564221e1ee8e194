#pragma once
// What a pass reads of the engine that runs it: the parameters, the pieces and materials it starts
// from, the seeds, and which materials are full sheets. The engine is the one implementation; tests
// drive passes through it as well.

#include "engine/uCutParams.h"
#include "engine/uRectangleCollection.h"

#include <cstdint>

namespace kestrix {

class IPassInput
{
public:
    virtual ~IPassInput() = default;
    virtual const TCutParams &Params() const = 0;
    // The pieces of the order and the materials in stock, as loaded from the task.
    virtual const TRectangleCollection &Flats() const = 0;
    virtual const TRectangleCollection &Materials() const = 0;
    // The generator state a pass of criterion aCriterion starts from, and the one its scheme
    // aSchemeIndex starts from.
    virtual std::int32_t SolutionSeed(int aCriterion) const = 0;
    virtual std::int32_t SchemeSeed(int aSchemeIndex, int aCriterion) const = 0;
    // Whether a rectangle stands for a full sheet of the sheet's own format (not an off-cut, not a
    // rectangle the optimiser made).
    virtual bool IsMatrix(const TRectangle &aRect) const = 0;
};

} // namespace kestrix
