/*
 * Tests the seed store and ClampSeedCriterion. A single seed that holds nothing answers with the
 * shared generator's current state on each read, a stored value stays, and storing 0 makes it
 * follow the generator again; a double seed is two such halves, F and G. A list holds one solution
 * seed plus scheme seed pairs that grow on demand in batches of a hundred, and the store holds
 * kSeedListCount lists picked by clamped criterion. Cloning a list or the store copies the values
 * into independent objects and fixes empty seeds to the generator state at that moment.
 */
#include "base/uMyClone.h"
#include "base/uRandom.h"
#include "base/uSeeds.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

using namespace kestrix;

namespace {

// Seeds that hold nothing answer with the shared generator's state: each test fixes that state and
// gives it back afterwards.
struct SeedsFixture : ::testing::Test
{
    // Saved when the fixture is built, before SetUp changes the state, and restored in TearDown.
    std::int32_t saved = RandomGenerator().GetRandSeed();
    // Every empty seed in these tests must report this state.
    void SetUp() override { RandomGenerator().SetRandSeed(424242); }
    void TearDown() override { RandomGenerator().SetRandSeed(saved); }
};

} // namespace

TEST(SeedCriterion, ClampsEverythingOutsideTheFiveCriteriaToTheLatestPass)
{
    // Criteria 0 to 5 pass through; anything above 5 or negative becomes 5.
    const struct
    {
        int in, out;
    } cases[] = {{0, 0}, {1, 1}, {4, 4}, {5, 5}, {6, 5}, {7, 5}, {-1, 5}, {INT_MIN, 5}, {INT_MAX, 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ClampSeedCriterion(c.in), c.out);
    }
}

TEST_F(SeedsFixture, EmptySeedFollowsTheGeneratorAndStoredSeedStays)
{
    IPtr<ISeed> seed = New<TSeed>();
    EXPECT_EQ(seed->Get(), 424242);
    RandomGenerator().Random(10);
    // After a draw the empty seed reports the new state, so it reads the generator on each Get
    // rather than at creation.
    EXPECT_EQ(seed->Get(), RandomGenerator().GetRandSeed());

    seed->Set(-17);
    RandomGenerator().Random(10);
    // A stored value ignores later draws.
    EXPECT_EQ(seed->Get(), -17);

    seed->Set(0);
    EXPECT_EQ(seed->Get(), RandomGenerator().GetRandSeed());
}

TEST_F(SeedsFixture, DoubleSeedKeepsItsHalvesApartAndClearsBoth)
{
    IPtr<IDoubleSeed> pair = New<TDoubleSeed>();
    pair->SetF(11);
    pair->SetG(22);
    EXPECT_EQ(pair->GetF(), 11);
    EXPECT_EQ(pair->GetG(), 22);
    // Clear empties both halves, so each follows the generator again.
    pair->Clear();
    EXPECT_EQ(pair->GetF(), 424242);
    EXPECT_EQ(pair->GetG(), 424242);
}

TEST_F(SeedsFixture, SchemeSeedGrowsInBatchesOfAHundred)
{
    // Each step works on the same list, so growth and the pairs in use accumulate.
    const struct
    {
        int index, capacity, count;
    } steps[] = {{0, 100, 1}, {99, 100, 100}, {5, 100, 100}, {100, 200, 101}, {250, 300, 251}, {3, 300, 251}};
    // A fresh list has room for 100 pairs and none in use; asking for index i puts i+1 pairs in
    // use unless more already are, and grows capacity to the next multiple of 100 above i: 250
    // gives 300 and 251.
    IPtr<TListOfSeeds> list = New<TListOfSeeds>();
    EXPECT_EQ(list->Capacity(), 100);
    EXPECT_EQ(list->SchemeSeedsCount(), 0);
    for (const auto &s : steps) {
        SCOPED_TRACE(s.index);
        EXPECT_TRUE(list->SchemeSeed(s.index));
        EXPECT_EQ(list->Capacity(), s.capacity);
        EXPECT_EQ(list->SchemeSeedsCount(), s.count);
    }
}

TEST_F(SeedsFixture, SchemeSeed250OnAFreshListGivesThreeHundredPairs)
{
    IPtr<TListOfSeeds> list = New<TListOfSeeds>();
    // Pairs 0 to 249 come into use empty; only pair 250 gets a value.
    list->SchemeSeed(250)->SetF(9);
    EXPECT_EQ(list->Capacity(), 300);
    EXPECT_EQ(list->SchemeSeedsCount(), 251);
    EXPECT_EQ(list->SchemeSeed(250)->GetF(), 9);
    EXPECT_EQ(list->SchemeSeed(249)->GetF(), 424242);
}

TEST_F(SeedsFixture, NegativeSchemeIndexIsRefused)
{
    IPtr<TListOfSeeds> list = New<TListOfSeeds>();
    // A negative index throws before the list changes.
    EXPECT_THROW(list->SchemeSeed(-1), std::out_of_range);
    EXPECT_EQ(list->SchemeSeedsCount(), 0);
}

TEST_F(SeedsFixture, SolutionSeedStartsEmptyAndKeepsWhatIsSet)
{
    IPtr<IListOfSeeds> list = New<TListOfSeeds>();
    EXPECT_EQ(list->GetSolSeed(), 424242);
    list->SetSolSeed(123);
    RandomGenerator().Random(3);
    EXPECT_EQ(list->GetSolSeed(), 123);
}

TEST_F(SeedsFixture, ClearAllSchemeSeedsEmptiesThePairsInUse)
{
    IPtr<TListOfSeeds> list = New<TListOfSeeds>();
    for (int i = 0; i < 130; ++i) {
        list->SchemeSeed(i)->SetF(i + 1);
        list->SchemeSeed(i)->SetG(-(i + 1));
    }
    list->SetSolSeed(77);
    // Clearing empties the pairs and the count but keeps the grown capacity and the solution seed.
    list->ClearAllSchemeSeeds();
    EXPECT_EQ(list->SchemeSeedsCount(), 0);
    EXPECT_EQ(list->GetSolSeed(), 77);
    EXPECT_EQ(list->Capacity(), 200);
    for (int i : {0, 64, 129}) {
        SCOPED_TRACE(i);
        // Asking again brings the pairs back into use, empty.
        EXPECT_EQ(list->SchemeSeed(i)->GetF(), 424242);
        EXPECT_EQ(list->SchemeSeed(i)->GetG(), 424242);
    }
}

TEST_F(SeedsFixture, ListCloneCopiesTheSeedsInUseAndIsIndependent)
{
    IPtr<TListOfSeeds> source = New<TListOfSeeds>();
    source->SetSolSeed(5);
    source->SchemeSeed(0)->SetF(10);
    source->SchemeSeed(0)->SetG(20);
    source->SchemeSeed(149)->SetF(30);
    source->SchemeSeed(149)->SetG(40);

    IPtr<IListOfSeeds> copy = CloneAs<IListOfSeeds>(IPtr<IListOfSeeds>(source.get()));
    ASSERT_TRUE(copy);
    ASSERT_NE(copy.get(), static_cast<IListOfSeeds *>(source.get()));
    EXPECT_EQ(copy->GetSolSeed(), 5);
    // Pair 149 was used, so the copy has 150 pairs in use.
    EXPECT_EQ(copy->SchemeSeedsCount(), 150);
    EXPECT_EQ(copy->SchemeSeed(0)->GetF(), 10);
    EXPECT_EQ(copy->SchemeSeed(0)->GetG(), 20);
    EXPECT_EQ(copy->SchemeSeed(149)->GetF(), 30);
    EXPECT_EQ(copy->SchemeSeed(149)->GetG(), 40);

    // Changing the copy must leave the source alone, so pairs are copied rather than shared.
    copy->SetSolSeed(6);
    copy->SchemeSeed(0)->SetF(99);
    EXPECT_EQ(source->GetSolSeed(), 5);
    EXPECT_EQ(source->SchemeSeed(0)->GetF(), 10);
}

TEST_F(SeedsFixture, ListCloneFixesEmptySeedsToTheStateAtCopyTime)
{
    IPtr<TListOfSeeds> source = New<TListOfSeeds>();
    source->SchemeSeed(2)->SetF(8);
    // Empty seeds are fixed to the state at clone time, 424242, so moving the generator to 1
    // afterwards changes what the source reports but not the copy.
    IPtr<IListOfSeeds> copy = CloneAs<IListOfSeeds>(IPtr<IListOfSeeds>(source.get()));
    RandomGenerator().SetRandSeed(1);
    EXPECT_EQ(copy->GetSolSeed(), 424242);
    EXPECT_EQ(copy->SchemeSeed(2)->GetG(), 424242);
    EXPECT_EQ(copy->SchemeSeed(2)->GetF(), 8);
    EXPECT_EQ(source->GetSolSeed(), 1);
}

TEST_F(SeedsFixture, StoreHoldsSixSeparateLists)
{
    IPtr<TAllSeeds> store = New<TAllSeeds>();
    for (int i = 0; i < kSeedListCount; ++i)
        store->GetSeeds(i)->SetSolSeed(100 + i);
    for (int i = 0; i < kSeedListCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store->GetSeeds(i)->GetSolSeed(), 100 + i);
    }
    // Indices run from 0 to 5; 6 and 7 are past the end and -1 is before it.
    for (int bad : {-1, 6, 7})
        EXPECT_THROW(store->GetSeeds(bad), std::out_of_range) << bad;
}

TEST_F(SeedsFixture, SeedForCriterionSevenLandsInTheLatestPassList)
{
    IPtr<IAllSeeds> store = New<TAllSeeds>();
    // Criterion 7 clamps to 5, so only list 5 gets the value.
    store->GetSeeds(ClampSeedCriterion(7))->SetSolSeed(31337);
    EXPECT_EQ(store->GetSeeds(5)->GetSolSeed(), 31337);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(store->GetSeeds(i)->GetSolSeed(), 424242) << i;
}

TEST_F(SeedsFixture, SetSeedsReplacesOneListAndRefusesBadArguments)
{
    IPtr<TAllSeeds> store = New<TAllSeeds>();
    IPtr<IListOfSeeds> list = New<TListOfSeeds>();
    store->SetSeeds(3, list);
    // The same pointer comes back, so the store keeps the given list rather than a copy.
    EXPECT_EQ(store->GetSeeds(3), list);
    EXPECT_THROW(store->SetSeeds(6, list), std::out_of_range);
    // A null list is refused and list 0 stays in place.
    EXPECT_THROW(store->SetSeeds(0, nullptr), std::invalid_argument);
    EXPECT_TRUE(store->GetSeeds(0));
}

TEST_F(SeedsFixture, StoreCloneClonesEveryList)
{
    IPtr<TAllSeeds> store = New<TAllSeeds>();
    for (int i = 0; i < kSeedListCount; ++i) {
        store->GetSeeds(i)->SetSolSeed(i + 1);
        // List i uses pair i, so its copy must have i+1 pairs in use.
        store->GetSeeds(i)->SchemeSeed(i)->SetG(-(i + 1));
    }
    IPtr<IAllSeeds> copy = CloneAs<IAllSeeds>(IPtr<IAllSeeds>(store.get()));
    ASSERT_TRUE(copy);
    for (int i = 0; i < kSeedListCount; ++i) {
        SCOPED_TRACE(i);
        IListOfSeedsPtr list = copy->GetSeeds(i);
        // Each list in the copy is a separate object from the source's.
        EXPECT_NE(list, store->GetSeeds(i));
        EXPECT_EQ(list->GetSolSeed(), i + 1);
        EXPECT_EQ(list->SchemeSeedsCount(), i + 1);
        EXPECT_EQ(list->SchemeSeed(i)->GetG(), -(i + 1));
    }
    copy->GetSeeds(0)->SetSolSeed(50);
    EXPECT_EQ(store->GetSeeds(0)->GetSolSeed(), 1);
}
