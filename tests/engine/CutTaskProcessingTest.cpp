// Running an order: what a test, a run, a refusal and a failing run leave in the order, the reel's cut
// tool and the runner. A scripted runner stands in for the progress window; the plain runner drives
// the real engine.

#include "engine/uCutOrderProcessing.h"
#include "support/EngineTestSupport.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// A runner that plays back a script and writes down what it saw.
class TScriptedRunner : public IOptimisationRunner
{
public:
    int TestStatus = 0;
    int RunStatus = 0;
    bool Cutting = false;
    bool ThrowInRun = false;
    // Called with the task during the run, as the engine stores the seeds of its best results.
    std::function<void(const ICutTaskPtr &)> DuringRun;

    ICutTaskPtr Task;
    bool TaskWasCurrent = false;
    TCutStripeKind StripsDuringTest = cskNone;
    bool Ran = false;
    int Disposals = 0;

    int InitEngineAndTestTask(const ICutTaskPtr &aTask) override
    {
        Task = aTask;
        TaskWasCurrent = aTask && GetCurrentCutTask() == aTask;
        if (aTask && aTask->GetCutTool())
            StripsDuringTest = aTask->GetCutTool()->GetCutStripeKind();
        fStatus = TestStatus;
        return fStatus;
    }
    void RunEngine() override
    {
        Ran = true;
        if (DuringRun)
            DuringRun(Task);
        fStatus = RunStatus;
        if (ThrowInRun)
            throw std::runtime_error("run failed");
    }
    int GetStatus() const override { return fStatus; }
    bool IsCutting() const override { return Cutting; }
    void DisposeEngine() override { ++Disposals; }

private:
    int fStatus = -1;
};

// Seeds a run could not come up with by chance: criterion k gets solution seed 1000 + k and k + 1 pairs.
void WriteRunSeeds(const ICutTaskPtr &aTask)
{
    for (int k = 0; k < kSeedListCount; ++k) {
        const IListOfSeedsPtr list = aTask->GetSeeds()->GetSeeds(k);
        list->SetSolSeed(1000 + k);
        list->ClearAllSchemeSeeds();
        for (int j = 0; j <= k; ++j) {
            list->SchemeSeed(j)->SetG(100 * k + j);
            list->SchemeSeed(j)->SetF(-(100 * k + j));
        }
    }
}

struct TSeedPicture
{
    std::int32_t Solution;
    std::vector<std::pair<std::int32_t, std::int32_t>> Pairs;
    friend bool operator==(const TSeedPicture &, const TSeedPicture &) = default;
};

std::vector<TSeedPicture> Picture(const IAllSeedsPtr &aSeeds)
{
    std::vector<TSeedPicture> picture;
    for (int k = 0; k < kSeedListCount; ++k) {
        const IListOfSeedsPtr list = aSeeds->GetSeeds(k);
        TSeedPicture one{list->GetSolSeed(), {}};
        for (int j = 0; j < list->SchemeSeedsCount(); ++j)
            one.Pairs.emplace_back(list->SchemeSeed(j)->GetG(), list->SchemeSeed(j)->GetF());
        picture.push_back(one);
    }
    return picture;
}

class CutTaskProcessing : public EngineTest
{
protected:
    // An order whose seeds are already set: eight pairs under every criterion, more than any run writes,
    // so that pairs left over from before show.
    IListOfElementsPtr SeededOrder()
    {
        const IListOfElementsPtr order =
            MakeOrder({{"Side", 720 * kMm, 400 * kMm, 2, false}, {"Shelf", 600 * kMm, 380 * kMm, 3, false}});
        for (int k = 0; k < kSeedListCount; ++k) {
            const IListOfSeedsPtr list = order->Seeds()->GetSeeds(k);
            list->SetSolSeed(7 + k);
            for (int j = 0; j < 8; ++j) {
                list->SchemeSeed(j)->SetG(j + 1);
                list->SchemeSeed(j)->SetF(j + 2);
            }
        }
        return order;
    }

    IStorageSheetPtr ReelSheet(TCutStripeKind aStrips)
    {
        TSheetSetup setup;
        setup.Reel = true;
        setup.Strips = aStrips;
        return MakeSheet(setup);
    }
};

TEST_F(CutTaskProcessing, ASuccessfulRunLeavesTheRunsSeedsInTheOrder)
{
    const IListOfElementsPtr order = SeededOrder();
    order->SetUsed(true);
    const std::vector<TSeedPicture> before = Picture(order->Seeds());
    TScriptedRunner runner;
    runner.Cutting = true;
    runner.DuringRun = [&](const ICutTaskPtr &aTask) {
        // The run starts from the order's seeds.
        EXPECT_EQ(Picture(aTask->GetSeeds()), before);
        WriteRunSeeds(aTask);
    };
    TCutTaskOutcome outcome;

    ASSERT_TRUE(ProcessCutTask(order, MakeSheet({}), false, opaDoNothing, 0, runner, outcome));

    EXPECT_TRUE(runner.TaskWasCurrent);
    EXPECT_TRUE(runner.Ran);
    EXPECT_EQ(runner.Disposals, 1);
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_TRUE(outcome.Cutting);
    const std::vector<TSeedPicture> after = Picture(order->Seeds());
    EXPECT_EQ(after, Picture(runner.Task->GetSeeds()));
    // The order's eight old pairs are gone: criterion k keeps exactly the run's k + 1.
    for (int k = 0; k < kSeedListCount; ++k) {
        EXPECT_EQ(after[std::size_t(k)].Solution, 1000 + k);
        EXPECT_EQ(int(after[std::size_t(k)].Pairs.size()), k + 1);
    }
    EXPECT_TRUE(order->GetUsed()) << "the used flag is the caller's to set";
}

TEST_F(CutTaskProcessing, EveryEndOfARunDisposesRestoresTheReelAndCopiesSeedsOnlyOnSuccess)
{
    struct Case
    {
        const char *label;
        int testStatus;
        int runStatus;
        bool cutting;
        bool succeeds;
        bool runs;
    };
    const std::vector<Case> cases{
        {"cut", 0, 0, true, true, true},
        {"run ended without cutting", 0, 0, false, true, true},
        {"element too big", esElementTooBig, 0, false, false, false},
        {"refused, but the runner says cut", esNoElements, 0, true, false, false},
        {"run ended with a status", 0, esVeneerNotExist, true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const IListOfElementsPtr order = SeededOrder();
        order->SetUsed(true);
        const std::vector<TSeedPicture> before = Picture(order->Seeds());
        const IStorageSheetPtr sheet = ReelSheet(cskHorizontal);
        TScriptedRunner runner;
        runner.TestStatus = c.testStatus;
        runner.RunStatus = c.runStatus;
        runner.Cutting = c.cutting;
        runner.DuringRun = WriteRunSeeds;
        TCutTaskOutcome outcome;

        EXPECT_EQ(ProcessCutTask(order, sheet, false, opaDoNothing, 0, runner, outcome), c.succeeds);

        EXPECT_EQ(runner.Ran, c.runs);
        EXPECT_EQ(runner.Disposals, 1);
        EXPECT_EQ(outcome.Cutting, c.cutting);
        EXPECT_EQ(outcome.Status, c.runs ? c.runStatus : c.testStatus);
        EXPECT_EQ(runner.StripsDuringTest, cskVertical);
        EXPECT_EQ(sheet->GetCutTool()->GetCutStripeKind(), cskHorizontal);
        EXPECT_EQ(Picture(order->Seeds()) == before, !c.succeeds);
        EXPECT_TRUE(order->GetUsed());
    }
}

TEST_F(CutTaskProcessing, ARunThatThrowsStillCleansUpAndPassesTheExceptionOn)
{
    const IListOfElementsPtr order = SeededOrder();
    const std::vector<TSeedPicture> before = Picture(order->Seeds());
    const IStorageSheetPtr sheet = ReelSheet(cskNone);
    TScriptedRunner runner;
    runner.Cutting = true;
    runner.ThrowInRun = true;
    runner.DuringRun = WriteRunSeeds;
    TCutTaskOutcome outcome;

    EXPECT_THROW(ProcessCutTask(order, sheet, false, opaDoNothing, 0, runner, outcome), std::runtime_error);

    EXPECT_EQ(runner.Disposals, 1);
    EXPECT_TRUE(outcome.Cutting);
    EXPECT_EQ(runner.StripsDuringTest, cskVertical);
    EXPECT_EQ(sheet->GetCutTool()->GetCutStripeKind(), cskNone);
    EXPECT_EQ(Picture(order->Seeds()), before);
}

TEST_F(CutTaskProcessing, TheEngineRunnerRunsTheRealEngineAndLetsItGo)
{
    RandomGenerator().SetRandSeed(17);
    const IListOfElementsPtr order =
        MakeOrder({{"Side", 720 * kMm, 400 * kMm, 2, false}, {"Shelf", 600 * kMm, 380 * kMm, 3, false}});
    const IStorageSheetPtr sheet = MakeSheet({});
    TEngineRunner runner(8);
    TCutTaskOutcome outcome;

    ASSERT_TRUE(ProcessCutTask(order, sheet, false, opaDoNothing, 0, runner, outcome));

    EXPECT_EQ(outcome.Status, 0);
    EXPECT_TRUE(outcome.Cutting);
    EXPECT_EQ(runner.Engine(), nullptr);
    // The order now holds the seeds the engine stored in the task, which is still the current one.
    ASSERT_TRUE(GetCurrentCutTask());
    EXPECT_EQ(Picture(order->Seeds()), Picture(GetCurrentCutTask()->GetSeeds()));
    EXPECT_GT(order->Seeds()->GetSeeds(0)->SchemeSeedsCount(), 0);

    // A part larger than the board is refused by the engine's test.
    const IListOfElementsPtr tooBig = MakeOrder({{"Top", 3000 * kMm, 400 * kMm, 1, false}});
    TEngineRunner refusing(8, false);
    EXPECT_FALSE(ProcessCutTask(tooBig, sheet, false, opaDoNothing, 0, refusing, outcome));
    EXPECT_EQ(outcome.Status, esElementTooBig);
    EXPECT_FALSE(outcome.Cutting);
    EXPECT_EQ(refusing.Engine(), nullptr);
}

} // namespace
