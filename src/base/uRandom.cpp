/*
 * Seeds the generator from the high-resolution clock and hands out the one process-wide generator,
 * built on first use.
 */
#include "base/uRandom.h"

#include <chrono>

namespace kestrix {

void TRandomGenerator::Randomize() noexcept
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    fRandSeed = std::uint32_t(std::uint64_t(ticks));
}

TRandomGenerator &RandomGenerator() noexcept
{
    static TRandomGenerator generator;
    return generator;
}

} // namespace kestrix
