#pragma once
// The optimiser's pseudo-random generator.
//
// Every random choice of a pass draws from one process-wide generator whose whole state is one 32-bit
// value, so a pass is fully determined by the state it starts from and a stored seed rebuilds its
// result bit for bit. That only holds while the arithmetic below stays exactly as it is: a linear
// congruential step with multiplier 134775813 (0x08088405) and increment 1, and the range mapping by
// the upper half of the 64-bit product. Random() sits in the optimiser's inner loop, so it stays
// inline and free of Qt.

#include <cstddef>
#include <cstdint>

namespace kestrix {

class TRandomGenerator
{
public:
    static constexpr std::uint32_t kMultiplier = 134775813u;
    static constexpr std::uint32_t kIncrement = 1u;

    explicit TRandomGenerator(std::int32_t aSeed = 0) noexcept : fRandSeed(std::uint32_t(aSeed)) {}

    // Advances the state and returns a value in 0 .. aRange - 1 (0 for a range of 0). The range is
    // taken as unsigned, so callers pass positive ranges only.
    std::int32_t Random(std::int32_t aRange) noexcept
    {
        fRandSeed = fRandSeed * kMultiplier + kIncrement;
        const auto result =
            std::uint32_t((std::uint64_t(fRandSeed) * std::uint64_t(std::uint32_t(aRange))) >> 32);
        fStamp += result;
        return std::int32_t(result);
    }

    // Makes aCount draws of aRange whose values are not needed, as aCount calls of Random would (the
    // values join the stamp as well), in a loop that keeps the state in a register.
    void Skip(std::int32_t aRange, std::size_t aCount) noexcept
    {
        std::uint32_t state = fRandSeed;
        std::uint32_t stamp = fStamp;
        for (std::size_t i = 0; i < aCount; ++i) {
            state = state * kMultiplier + kIncrement;
            stamp += std::uint32_t((std::uint64_t(state) * std::uint64_t(std::uint32_t(aRange))) >> 32);
        }
        fRandSeed = state;
        fStamp = stamp;
    }

    std::int32_t GetRandSeed() const noexcept { return std::int32_t(fRandSeed); }
    void SetRandSeed(std::int32_t aSeed) noexcept { fRandSeed = std::uint32_t(aSeed); }

    // The stamp sums the values drawn since it was last cleared: a cheap fingerprint of a draw
    // sequence. Reading it first adds the current state.
    std::int32_t _getStamp() noexcept
    {
        fStamp += fRandSeed;
        return std::int32_t(fStamp);
    }
    void _clearStamp() noexcept { fStamp = fRandSeed; }

    // Seeds the state from the low 32 bits of the high-resolution clock.
    void Randomize() noexcept;

private:
    // Unsigned, so that the step and the stamp wrap modulo 2^32 without undefined behaviour.
    std::uint32_t fRandSeed;
    std::uint32_t fStamp = 0;
};

// The process-wide generator, made on first use and kept to the end of the program. The optimiser
// takes the reference once per pass rather than calling this in its inner loop.
TRandomGenerator &RandomGenerator() noexcept;

} // namespace kestrix
