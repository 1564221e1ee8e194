/*
 * Tests TRandomGenerator against fixed draw sequences and its side features. Random(range)
 * advances a 32-bit state and returns a value in [0, range); the tables pin exact values and end
 * states so that stored seeds keep reproducing their results. A running stamp is set to the
 * current state on clearing, grows by each draw and by the state on each read; Skip must leave
 * state and stamp as the same number of draws would. Randomize takes the state from the clock, and
 * RandomGenerator() returns one shared instance whose state tests restore afterwards.
 */
#include "base/uRandom.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

using namespace kestrix;

namespace {

// Draw sequences computed independently of this code with exact 64-bit arithmetic; stored seeds of
// existing orders only reproduce their results while these stay the same.
struct TSequenceCase
{
    const char *name;
    std::int32_t start;
    // Draw i uses ranges[i] and must give expected[i].
    std::vector<std::int32_t> ranges;
    std::vector<std::int32_t> expected;
    // The generator state after the last draw of the row.
    std::int32_t endState;
};

// The empty-range row expects 0 from range 0 and still an advanced state.
const TSequenceCase kSequences[] = {
    {"from zero", 0, {100, 100, 2, 14, 4, 1000}, {0, 3, 1, 2, 1, 671}, std::int32_t(2884733762u)},
    // A state with the top bit set and the largest range: the product must be taken unsigned.
    {"full range", -1, {2147483647, 2147483647}, {2080095741, 433171958}, 866343917},
    {"negative start", -123456789, {10, 1 << 30, 7}, {4, 716131646, 2}, 1422552286},
    {"empty range", 0, {0}, {0}, 1},
};

} // namespace

TEST(RandomGenerator, ReproducesTheReferenceSequences)
{
    for (const auto &c : kSequences) {
        SCOPED_TRACE(c.name);
        TRandomGenerator generator(c.start);
        std::vector<std::int32_t> drawn;
        for (auto range : c.ranges)
            drawn.push_back(generator.Random(range));
        EXPECT_EQ(drawn, c.expected);
        // Matching the end state checks that each draw advanced the state exactly once, not only
        // that results agree.
        EXPECT_EQ(generator.GetRandSeed(), c.endState);
    }
}

TEST(RandomGenerator, FirstDrawFromZeroLeavesStateOne)
{
    TRandomGenerator generator;
    // The default constructor starts from state 0: its first draws match the from-zero row.
    EXPECT_EQ(generator.Random(100), 0);
    EXPECT_EQ(generator.GetRandSeed(), 1);
    EXPECT_EQ(generator.Random(100), 3);
    EXPECT_EQ(generator.GetRandSeed(), 134775814);
}

TEST(RandomGenerator, SettingTheStateReplaysTheSameDraws)
{
    TRandomGenerator generator;
    // The state with only the top bit set; each draw below uses a different range, from 1 to 50.
    generator.SetRandSeed(std::numeric_limits<std::int32_t>::min());
    std::vector<std::int32_t> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(generator.Random(i + 1));
    generator.SetRandSeed(std::numeric_limits<std::int32_t>::min());
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(generator.Random(i + 1), first[std::size_t(i)]) << "draw " << i;
}

TEST(RandomGenerator, ResultsStayInsideTheRange)
{
    TRandomGenerator generator(987654321);
    // Range 1 must always give 0; the largest range reaches the largest results.
    for (std::int32_t range : {1, 2, 3, 4, 14, 1000, std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(range);
        for (int i = 0; i < 2000; ++i) {
            const auto value = generator.Random(range);
            ASSERT_GE(value, 0);
            ASSERT_LT(value, range);
        }
    }
}

TEST(RandomGenerator, StampSumsDrawsAndAddsStateWhenRead)
{
    TRandomGenerator generator(5);
    // Clearing puts the current state, 5, into the stamp, which is why base equals the start
    // state.
    generator._clearStamp();
    const std::uint32_t base = 5;
    std::uint32_t sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += std::uint32_t(generator.Random(1000));
    const auto state = std::uint32_t(generator.GetRandSeed());
    EXPECT_EQ(generator._getStamp(), std::int32_t(base + sum + state));
    // Reading again adds the state once more.
    EXPECT_EQ(generator._getStamp(), std::int32_t(base + sum + 2 * state));
    generator._clearStamp();
    // Clearing sets the stamp to the current state and the read adds it once more, giving twice
    // the state.
    EXPECT_EQ(generator._getStamp(), std::int32_t(2 * state));
}

TEST(RandomGenerator, SkippingDrawsLeavesStateAndStampAsDrawingThem)
{
    for (const std::int32_t range : {2, 14, 1000}) {
        SCOPED_TRACE(range);
        TRandomGenerator drawn(-77);
        TRandomGenerator skipped(-77);
        drawn._clearStamp();
        skipped._clearStamp();
        for (int i = 0; i < 1001; ++i)
            drawn.Random(range);
        // Skips of 1000, 0 and 1 add up to the 1001 draws; a zero count must change nothing.
        skipped.Skip(range, 1000);
        skipped.Skip(range, 0);
        skipped.Skip(range, 1);
        EXPECT_EQ(skipped.GetRandSeed(), drawn.GetRandSeed());
        EXPECT_EQ(skipped._getStamp(), drawn._getStamp());
    }
}

TEST(RandomGenerator, StampWrapsModulo2To32)
{
    // Start state 0xFFFFFFFF and four draws near 2^31: the sum passes 2^32 and must wrap.
    TRandomGenerator generator(-1);
    generator._clearStamp();
    for (int i = 0; i < 4; ++i)
        generator.Random(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(generator._getStamp(), 185906434);
}

// The state is the low 32 bits of the clock's count at the call: it lies between two readings taken
// around it (modulo 2^32), and a later call gives a later state.
TEST(RandomGenerator, RandomizeTakesTheStateFromTheClock)
{
    const auto ticks = [] {
        // The clock count is cut to its low 32 bits, as the state is expected to be.
        return std::uint32_t(std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    };
    TRandomGenerator generator(0x5A5A5A5A);
    const std::uint32_t before = ticks();
    generator.Randomize();
    const std::uint32_t after = ticks();
    const auto state = std::uint32_t(generator.GetRandSeed());
    // Unsigned differences keep the between-readings check right even if the low 32 bits wrap
    // between the two readings.
    EXPECT_LE(state - before, after - before);

    // The pause makes the clock move, so the second state must differ.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    generator.Randomize();
    EXPECT_NE(std::uint32_t(generator.GetRandSeed()), state);
    // The second state must lie past the first reading window.
    EXPECT_GE(std::uint32_t(generator.GetRandSeed()) - before, after - before);
}

TEST(RandomGenerator, SharedInstanceIsOneObject)
{
    TRandomGenerator &shared = RandomGenerator();
    EXPECT_EQ(&shared, &RandomGenerator());
    // The shared state is saved and put back so later tests find it unchanged.
    const auto saved = shared.GetRandSeed();
    shared.SetRandSeed(0);
    EXPECT_EQ(RandomGenerator().Random(100), 0);
    EXPECT_EQ(RandomGenerator().GetRandSeed(), 1);
    shared.SetRandSeed(saved);
}
