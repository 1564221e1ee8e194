// Solutions built from many seeded passes on generated orders under every kind of sheet, each one
// walked by the solution checker; and the solutions of a real run rebuilt for every criterion.

#include "support/SettingsMatrix.h"
#include "support/SolutionTestSupport.h"

#include <random>

using namespace kestrix;
using namespace kestrix::test;

namespace {

class SeededSolutions : public EngineTest
{
};

TSheetAutoWasteValues keepLargeOffCuts()
{
    TSheetAutoWasteValues rules;
    rules.UseWasteAutomat = true;
    rules.UseAreaCriterium = true;
    rules.SufWasteArea = 300.0 * 200.0 * kMm * kMm;
    rules.UsePrecentCriterium = false;
    rules.UseProportionalCriterium = true;
    rules.NominatorRelation = 5;
    rules.DeNominatorRelation = 1;
    return rules;
}

} // namespace

TEST_F(SeededSolutions, EveryTreeHoldsTheOrderExactlyOnceAndAgreesWithItsStatistics)
{
    std::mt19937 random(977);
    int built = 0;
    for (const TSettingsCase &config : SettingsMatrix()) {
        SCOPED_TRACE(config.Label);
        int configBuilt = 0;
        for (int order = 0; order < 4; ++order) {
            SCOPED_TRACE(order);
            std::vector<TPart> parts = GeneratedOrder(random, 2 + order * 4, order % 2 == 1, 1900 * kMm);
            if (config.Sheet.Reel)
                for (TPart &part : parts) {
                    part.Width = std::min(part.Width, 1150 * kMm);
                    part.Height = std::min(part.Height, 1150 * kMm);
                }
            for (std::int32_t seed : {3, -41, 8 * 77, 99991}) {
                SCOPED_TRACE(seed);
                SetSwitches(config.Switches);
                const ICutTaskPtr task = MakeTask(config.Sheet, parts, seed);
                if (config.Label == std::string("off-cuts trimmed all round, strips") || order == 2) {
                    const ISheetSettingsPtr settings = task->GetStorageSheet()->GetSettings();
                    settings->SetAutoWasteValues(keepLargeOffCuts());
                }
                TEngine engine(task);
                ASSERT_EQ(engine.GetStatus(), 0) << EngineStatusText(engine.GetStatus()).toStdString();
                for (bool normalise : {false, true}) {
                    SCOPED_TRACE(normalise ? "normalised" : "pass order");
                    const ICutSolutionPtr solution = engine.BuildResult(bsCurrent, normalise);
                    // A pass may fail where the stock is counted or strips are forced on a reel.
                    if (!solution && (config.Sheet.Registry || config.Sheet.Reel))
                        continue;
                    TSolutionCheck check;
                    check.SameAsPass = !normalise && !config.Sheet.Reel;
                    ASSERT_TRUE(CheckSolution(engine, solution, check));
                    // A reel is cut into boards of a handy length, never into the rest of the reel.
                    for (int i = 0; config.Sheet.Reel && i < solution->GetSchemeCount(); ++i) {
                        EXPECT_LT(solution->GetScheme(i)->GetMaterial()->GetWidth(), 5 * config.Sheet.Height);
                    }
                    EXPECT_EQ(solution->GetOptimalization(), otCurrent);
                    ++built;
                    ++configBuilt;
                }
            }
        }
        EXPECT_GE(configBuilt, 16);
    }
    EXPECT_GE(built, 300);
}

TEST_F(SeededSolutions, BuildingTheSameCriterionTwiceGivesTheSameTrees)
{
    std::mt19937 random(31337);
    for (const TSettingsCase &config : SettingsMatrix()) {
        SCOPED_TRACE(config.Label);
        SetSwitches(config.Switches);
        std::vector<TPart> parts = GeneratedOrder(random, 9, false, 1900 * kMm);
        if (config.Sheet.Reel)
            for (TPart &part : parts) {
                part.Width = std::min(part.Width, 1150 * kMm);
                part.Height = std::min(part.Height, 1150 * kMm);
            }
        TEngine engine(MakeTask(config.Sheet, parts, 515));
        ASSERT_EQ(engine.GetStatus(), 0);
        for (bool normalise : {false, true}) {
            const ICutSolutionPtr first = engine.BuildResult(bsCurrent, normalise);
            if (!first)
                continue;
            // Whatever ran in between, the stored seed rebuilds the same result.
            engine.RunSinglePass(5);
            const ICutSolutionPtr second = engine.BuildResult(bsCurrent, normalise);
            ASSERT_TRUE(second);
            EXPECT_EQ(SolutionText(first), SolutionText(second));
            EXPECT_EQ(first->GetSolutionValues(), second->GetSolutionValues());
        }
    }
}

namespace {

class TPasses : public IEngineCallback
{
public:
    explicit TPasses(int aPasses) : fPasses(aPasses) {}
    bool Continue(bool) override { return ++fDone < fPasses; }
    void Pump() override {}

private:
    int fPasses;
    int fDone = 0;
};

} // namespace

// After a run each criterion rebuilds its best pass: the solution holds what the best record counted.
TEST_F(SeededSolutions, EachCriterionRebuildsItsBestPass)
{
    struct TCase
    {
        const char *Label;
        TSheetSetup Sheet;
    };
    TSheetSetup trimmed;
    trimmed.SheetPreCut = Trim(10 * kMm);
    TSheetSetup grained;
    grained.Grain = true;
    grained.Strips = cskHorizontal;
    const std::vector<TCase> cases = {{"trimmed", trimmed}, {"grain and strips", grained}};
    const std::vector<TPart> parts = {
        {"Side", 720 * kMm, 560 * kMm, 6, true},   {"Top", 800 * kMm, 560 * kMm, 3, true},
        {"Shelf", 764 * kMm, 540 * kMm, 7, false}, {"Back", 780 * kMm, 700 * kMm, 3, false},
        {"Door", 716 * kMm, 396 * kMm, 6, true},   {"Drawer", 450 * kMm, 140 * kMm, 12, false},
        {"Rail", 764 * kMm, 80 * kMm, 9, false}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Label);
        TEngine engine(MakeTask(c.Sheet, parts, 2024));
        ASSERT_EQ(engine.GetStatus(), 0);
        engine.SetPassBudget(25);
        TPasses passes(100);
        engine.Run(&passes);
        for (int criterion = 0; criterion < kBestCount; ++criterion) {
            SCOPED_TRACE(criterion);
            const TBestInfo &best = engine.Best(criterion);
            ASSERT_TRUE(best.Valid);
            const ICutSolutionPtr solution = engine.BuildResult(criterion, false);
            ASSERT_TRUE(CheckSolution(engine, solution, {true}));
            EXPECT_EQ(solution->GetOptimalization(), TOptimalizationType(criterion));
            EXPECT_EQ(solution->GetSchemeCount(), best.SchemesCount);
            EXPECT_EQ(solution->GetSolutionValues().SheetCount, best.MatrixCount);
            EXPECT_EQ(solution->GetSolutionValues().MaterialCount, best.MaterialCount);
            EXPECT_NEAR(solution->GetYieldPercent(), best.YieldPct, 1e-9);
        }
    }
}
