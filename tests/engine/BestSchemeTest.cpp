// Choosing the best results: the order of preference and the update after each pass.

#include "engine/uBestScheme.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace kestrix;

namespace {

// A baseline with middling values on every key, so each case can push one key either way.
TBestInfo base()
{
    TBestInfo info;
    info.Valid = true;
    info.YieldPct = 80;
    info.YieldLastSch = 0.5;
    info.TrashPct = 20;
    info.CutLength = 1000;
    info.IlPkt = 40;
    info.MaterialW = 100;
    info.MaterialH = 100;
    info.CutCount = 30;
    info.IlPkt4 = 2;
    info.IlPkt3 = 3;
    info.IlPkt2 = 4;
    info.SchemesCount = 3;
    info.YieldMtx = 0.8;
    info.Packets = 10;
    info.TrashAreaSr = 500;
    info.MaxCutLvl = 4;
    info.SredniLvl = 2;
    return info;
}

// Pass results that own the schemes they count.
class TResults
{
public:
    // Keeps each scheme alive in fSchemes, because TPassResult only holds raw pointers to them.
    // Results stay usable only while this TResults object lives.
    TPassResult Valid(double aYield, int aSchemes)
    {
        TPassResult result(fParams);
        result.Ok = true;
        result.YieldPct = aYield;
        for (int i = 0; i < aSchemes; ++i) {
            fSchemes.push_back(std::make_unique<TEngineScheme>(fParams));
            result.Schemes.push_back(fSchemes.back().get());
        }
        return result;
    }
    // The high yield of 99 shows that a failed pass's yield is not copied: the current slot must
    // record 0.
    TPassResult Failed()
    {
        TPassResult result(fParams);
        result.Ok = false;
        result.YieldPct = 99;
        return result;
    }

private:
    TCutParams fParams;
    std::vector<std::unique_ptr<TEngineScheme>> fSchemes;
};

} // namespace

TEST(BestScheme, KeysDecideInTheirOrder)
{
    struct Case
    {
        const char *label;
        std::function<void(TBestInfo &)> better;
        std::function<void(TBestInfo &)> worseOnLaterKey;
    };
    // Each case makes a better on one key and worse on every later key: the earlier key must win.
    const Case cases[] = {
        {"higher yield", [](TBestInfo &b) { b.YieldPct = 81; }, [](TBestInfo &b) { b.YieldLastSch = 0.9; }},
        {"smaller last scheme", [](TBestInfo &b) { b.YieldLastSch = 0.4; }, [](TBestInfo &b) { b.TrashPct = 30; }},
        {"less waste", [](TBestInfo &b) { b.TrashPct = 19; }, [](TBestInfo &b) { b.CutLength = 2000; }},
        {"shorter cut", [](TBestInfo &b) { b.CutLength = 999; }, [](TBestInfo &b) { b.IlPkt = 50; }},
        {"fewer points", [](TBestInfo &b) { b.IlPkt = 39; }, [](TBestInfo &b) { b.MaterialW = 10; }},
        {"larger leftover", [](TBestInfo &b) { b.MaterialH = 101; }, [](TBestInfo &b) { b.CutCount = 99; }},
        {"fewer cuts", [](TBestInfo &b) { b.CutCount = 29; }, [](TBestInfo &b) { b.IlPkt4 = 0; }},
        {"more shared by four", [](TBestInfo &b) { b.IlPkt4 = 3; }, [](TBestInfo &b) { b.IlPkt3 = 0; }},
        {"more shared by three", [](TBestInfo &b) { b.IlPkt3 = 4; }, [](TBestInfo &b) { b.SchemesCount = 9; }},
        {"fewer schemes", [](TBestInfo &b) { b.SchemesCount = 2; }, [](TBestInfo &b) { b.YieldMtx = 0.1; }},
        {"higher sheet yield", [](TBestInfo &b) { b.YieldMtx = 0.9; }, [](TBestInfo &b) { b.Packets = 99; }},
        {"fewer packets", [](TBestInfo &b) { b.Packets = 9; }, [](TBestInfo &b) { b.TrashAreaSr = 1; }},
        {"larger average waste", [](TBestInfo &b) { b.TrashAreaSr = 501; }, [](TBestInfo &b) { b.MaxCutLvl = 9; }},
        {"lower top level", [](TBestInfo &b) { b.MaxCutLvl = 3; }, [](TBestInfo &b) { b.SredniLvl = 9; }},
        {"lower average level", [](TBestInfo &b) { b.SredniLvl = 1; }, [](TBestInfo &b) { b.IlPkt2 = 0; }},
        {"more shared by two", [](TBestInfo &b) { b.IlPkt2 = 5; }, [](TBestInfo &) {}},
    };
    // a gets the better value on one key and worse values on later keys. a must still beat b, and
    // b must not beat a.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        TBestInfo a = base();
        TBestInfo b = base();
        c.better(a);
        c.worseOnLaterKey(a);
        EXPECT_TRUE(IsBetter(a, b));
        EXPECT_FALSE(IsBetter(b, a));
    }
    // IsBetter is strict: equal records are never better than each other.
    EXPECT_FALSE(IsBetter(base(), base()));
}

TEST(BestScheme, EqualYieldIsDecidedByTheSmallerLastScheme)
{
    TBestInfo a = base();
    TBestInfo b = base();
    a.YieldLastSch = 0.3;
    b.YieldLastSch = 0.7;
    EXPECT_TRUE(IsBetter(a, b));
}

TEST(BestScheme, FirstValidPassBecomesTheBestOfEveryCriterion)
{
    TResults results;
    // The table starts value-initialised, so no slot is valid. The first valid pass therefore
    // fills every slot with SchemesCount 2 and Num 3 (the fourth argument), and the callback
    // receives 0 to 4.
    TBestTable best{};
    std::vector<int> stored;
    const TPassResult result = results.Valid(70, 2);
    EXPECT_TRUE(UpdateBest(best, result, 5, 3, false, false, [&](int i) { stored.push_back(i); }));
    for (int i = 0; i < kBestCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(best[std::size_t(i)].Valid);
        EXPECT_EQ(best[std::size_t(i)].SchemesCount, 2);
        EXPECT_EQ(best[std::size_t(i)].Num, 3);
    }
    EXPECT_EQ(stored, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(BestScheme, WhileReplayingOnlyTheStrategysSeedsAreStored)
{
    TResults results;
    TBestTable best{};
    std::vector<int> stored;
    // With the fifth argument true, the callback receives only the index given as the third
    // argument, here 2.
    EXPECT_TRUE(UpdateBest(best, results.Valid(70, 2), 2, 0, true, false, [&](int i) { stored.push_back(i); }));
    EXPECT_EQ(stored, (std::vector<int>{2}));
}

TEST(BestScheme, InvalidPassOnlyChangesTheCurrentSlot)
{
    TResults results;
    TBestTable best{};
    UpdateBest(best, results.Valid(70, 2), 5, 0, false, false, nullptr);
    int stores = 0;
    // The failed pass returns false and calls no callback. Only bsCurrent changes: it becomes
    // invalid with Num 4, ItsReel taken from the sixth argument, and yield 0. The earlier slots
    // keep 70.
    EXPECT_FALSE(UpdateBest(best, results.Failed(), 5, 4, false, true, [&](int) { ++stores; }));
    EXPECT_EQ(stores, 0);
    EXPECT_FALSE(best[bsCurrent].Valid);
    EXPECT_EQ(best[bsCurrent].Num, 4);
    EXPECT_TRUE(best[bsCurrent].ItsReel);
    EXPECT_EQ(best[bsCurrent].YieldPct, 0);
    for (int i = 0; i < bsCurrent; ++i)
        EXPECT_EQ(best[std::size_t(i)].YieldPct, 70);
}

TEST(BestScheme, FewerSchemesWinTheirCriterionEvenWithLowerYield)
{
    TResults results;
    TBestTable best{};
    UpdateBest(best, results.Valid(80, 3), 5, 0, false, false, nullptr);
    std::vector<int> stored;
    // The second pass has a lower yield (75 against 80) but 2 schemes against 3. It takes only the
    // bsPageCount slot and returns true; bsTrashPct keeps the 80% pass.
    EXPECT_TRUE(UpdateBest(best, results.Valid(75, 2), 5, 1, false, false, [&](int i) { stored.push_back(i); }));
    EXPECT_EQ(stored, (std::vector<int>{bsPageCount}));
    EXPECT_EQ(best[bsTrashPct].YieldPct, 80);
    EXPECT_EQ(best[bsPageCount].YieldPct, 75);
    EXPECT_EQ(best[bsPageCount].Num, 1);
}

TEST(BestScheme, RecordTakesTheLargerOfWasteAndLeftover)
{
    TCutParams params;
    TPassResult result(params);
    result.Ok = true;
    result.LargestW = 100;
    result.LargestH = 50;
    result.SheetArea = 200;
    result.SheetFlatsArea = 150;
    result.DiscardLevelSum = 5;
    result.DiscardCount = 2;
    TRectangle leftover;
    leftover.X2 = 80;
    leftover.Y2 = 70;
    result.SolToUse.Insert(&leftover);
    // The leftover 80 x 70 (area 5600) is taken over LargestW x LargestH, 100 x 50 (5000).
    // YieldMtx = 150 / 200 = 0.75, SredniLvl = 5 / 2 = 2.5, and TrashCount stays 0.
    const TBestInfo info = BestInfoFromResult(result, 0, false);
    EXPECT_EQ(info.MaterialW, 80);
    EXPECT_EQ(info.MaterialH, 70);
    EXPECT_DOUBLE_EQ(info.YieldMtx, 0.75);
    EXPECT_DOUBLE_EQ(info.SredniLvl, 2.5);
    EXPECT_EQ(info.TrashCount, 0);
}
