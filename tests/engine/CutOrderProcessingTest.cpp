// The machine-precision check before an order is cut: which orders fit the saw, when the user is asked
// how to round, and what a refused or confirmed question leaves behind.

#include "engine/uCutOrderProcessing.h"
#include "support/EngineTestSupport.h"

#include <optional>
#include <vector>

using namespace kestrix;
using namespace kestrix::test;

namespace {

// Fixture for the precision check: it saves the machine precision, the default over-precision
// rule, the ask check box and the dimension unit, and gives each test a known starting state.
class CutOrderProcessing : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const IEngineSettingsPtr engine = GetGlobalSettings()->GetEngineSettings();
        fSavedPrecision = engine->GetDecimalPlacesPrecisonMachine();
        fSavedAction = engine->GetWhatToDoInOverPrecisionCase();
        fSavedAsk = engine->GetShowAskWindowForMachineOverPrecsion();
        fSavedUnit = GetGlobalSettings()->GetApplicationSettings()->GetDimensionUnit();
        // Every test starts on a saw that cuts whole millimetres, with no default rule, asking off
        // and millimetres shown; tests that need other values change them after this.
        SetMachine(0, opaDoNothing, false);
        GetGlobalSettings()->GetApplicationSettings()->SetDimensionUnit(duMm);
    }
    void TearDown() override
    {
        // Restoring here keeps a test's changed settings from leaking into later tests that share
        // the global settings.
        SetMachine(fSavedPrecision, fSavedAction, fSavedAsk);
        GetGlobalSettings()->GetApplicationSettings()->SetDimensionUnit(fSavedUnit);
        EngineTest::TearDown();
    }

    // Writes all three machine settings together, so a case never mixes a new precision with an
    // older rule or check box.
    static void SetMachine(int aPrecision, TOverPrecisionAction aAction, bool aAsk)
    {
        const IEngineSettingsPtr engine = GetGlobalSettings()->GetEngineSettings();
        engine->SetDecimalPlacesPrecisonMachine(aPrecision);
        engine->SetWhatToDoInOverPrecisionCase(aAction);
        engine->SetShowAskWindowForMachineOverPrecsion(aAsk);
    }
    // Reads the check box, which ChooseOverPrecisionAction may rewrite from the user's answer.
    static bool Asking() { return GetGlobalSettings()->GetEngineSettings()->GetShowAskWindowForMachineOverPrecsion(); }

    // Half a millimetre too fine for a saw that cuts whole millimetres.
    static IListOfElementsPtr HalfMillimetreOrder()
    {
        // The Shelf at index 1 is 600.5 mm wide, so rounding gives 601 mm (math or up) or 600 mm
        // (down).
        return MakeOrder({{"Side", 720 * kMm, 400 * kMm, 2, false}, {"Shelf", 600500, 400 * kMm, 1, false}});
    }

private:
    int fSavedPrecision = 0;
    TOverPrecisionAction fSavedAction = opaDoNothing;
    bool fSavedAsk = false;
    TDimensionUnit fSavedUnit = duMm;
};

// A question that must not be put.
const TOverPrecisionQuestion kNeverAsk = [](const TOverPrecisionAnswer &) -> std::optional<TOverPrecisionAnswer> {
    // ADD_FAILURE records the failure and lets the test go on; returning nullopt answers as Cancel
    // would.
    ADD_FAILURE() << "the user was asked";
    return std::nullopt;
};

TEST_F(CutOrderProcessing, WhichOrdersFitTheMachinePrecision)
{
    struct Case
    {
        const char *label;
        int precision;
        TDimensionUnit unit;
        std::vector<TPart> parts;
        bool fits;
    };
    // In the two centimetre rows the result matches the millimetre rows of the same precision:
    // 600.5 mm fails with no decimals, and 600.1 mm fits with one.
    const std::vector<Case> cases{
        {"empty order", 0, duMm, {}, true},
        {"whole millimetres", 0, duMm, {{"A", 600 * kMm, 400 * kMm, 1, false}}, true},
        {"half a millimetre wide", 0, duMm, {{"A", 600500, 400 * kMm, 1, false}}, false},
        {"half a millimetre high", 0, duMm, {{"A", 600 * kMm, 400500, 1, false}}, false},
        {"the last of several",
         0,
         duMm,
         {{"A", 600 * kMm, 400 * kMm, 1, false},
          {"B", 500 * kMm, 300 * kMm, 1, false},
          {"C", 500 * kMm, 300001, 1, false}},
         false},
        {"half a millimetre with one decimal", 1, duMm, {{"A", 600500, 400 * kMm, 1, false}}, true},
        {"a twentieth with one decimal", 1, duMm, {{"A", 600050, 400 * kMm, 1, false}}, false},
        {"half a millimetre in centimetres", 0, duCm, {{"A", 600500, 400 * kMm, 1, false}}, false},
        {"a tenth of a millimetre in centimetres", 1, duCm, {{"A", 600100, 400 * kMm, 1, false}}, true},
    };
    for (const Case &c : cases) {
        // SCOPED_TRACE puts the row's label on any failure inside this iteration.
        SCOPED_TRACE(c.label);
        SetMachine(c.precision, opaDoNothing, false);
        GetGlobalSettings()->GetApplicationSettings()->SetDimensionUnit(c.unit);
        EXPECT_EQ(OrderFitsMachinePrecision(MakeOrder(c.parts)), c.fits);
    }
    // A null order counts as fitting.
    EXPECT_TRUE(OrderFitsMachinePrecision(nullptr));
}

// The saw cuts the net size, not the size the order was typed with.
TEST_F(CutOrderProcessing, TheNetSizeIsWhatMustFit)
{
    // The typed size fits, so only the net sizes set below decide the result.
    const IListOfElementsPtr order = MakeOrder({{"A", 600 * kMm, 400 * kMm, 1, false}});
    // A net width of 599.5 mm fails even though the typed width is a whole 600 mm.
    order->GetElement(0)->SetWidthNetto(599500);
    EXPECT_FALSE(OrderFitsMachinePrecision(order));
    order->GetElement(0)->SetWidthNetto(599 * kMm);
    // The width is whole again, so this failure comes from the net height alone.
    order->GetElement(0)->SetHeightNetto(399500);
    EXPECT_FALSE(OrderFitsMachinePrecision(order));
    order->GetElement(0)->SetHeightNetto(399 * kMm);
    EXPECT_TRUE(OrderFitsMachinePrecision(order));
}

// Without asking, the default rule rounds the order, and the task built with it cuts the rounded size.
TEST_F(CutOrderProcessing, TheDefaultRuleRoundsTheTaskWithoutAsking)
{
    const IStorageSheetPtr sheet = MakeSheet(TSheetSetup());
    const IListOfElementsPtr order = HalfMillimetreOrder();
    ASSERT_FALSE(OrderFitsMachinePrecision(order));
    for (const auto &[action, width] : std::vector<std::pair<TOverPrecisionAction, int>>{
             {opaRoundMath, 601000}, {opaRoundDown, 600000}, {opaRoundUp, 601000}}) {
        SCOPED_TRACE(int(action));
        SetMachine(0, action, false);
        const std::optional<TOverPrecisionAction> chosen = ChooseOverPrecisionAction(order, kNeverAsk);
        ASSERT_EQ(chosen, action);
        // The chosen rule goes into the task, and the task's own rule and precision are what round
        // the Shelf's net width.
        const ICutTaskPtr task = BuildCutTask(order, sheet, false, *chosen, 0);
        EXPECT_EQ(task->GetOverMachinePrecisionAction(), action);
        EXPECT_EQ(task->GetElements()->GetElement(1)->GetWidthNetto(task->GetOverMachinePrecisionAction(),
                                                                    task->GetMachinePrecisionFromMM()),
                  width);
        // Using the default rule without a question leaves the check box off.
        EXPECT_FALSE(Asking());
    }
}

// An order that fits goes on with the default rule, whatever it is, and nobody is asked.
TEST_F(CutOrderProcessing, AnOrderThatFitsKeepsTheDefaultRule)
{
    for (const TOverPrecisionAction action : {opaDoNothing, opaRoundUp, opaRoundDown, opaRoundMath}) {
        for (const bool ask : {false, true}) {
            // The trace value combines the rule and the check box, so 31 is the rule numbered 3
            // with asking on.
            SCOPED_TRACE(int(action) * 10 + int(ask));
            SetMachine(0, action, ask);
            EXPECT_EQ(ChooseOverPrecisionAction(MakeOrder({{"A", 600 * kMm, 400 * kMm, 1, false}}), kNeverAsk), action);
            // An empty order also fits, so it too keeps the rule without a question.
            EXPECT_EQ(ChooseOverPrecisionAction(MakeOrder({}), kNeverAsk), action);
            // A fitting order leaves the check box as it was, on or off.
            EXPECT_EQ(Asking(), ask);
        }
    }
}

// Table of the question: when it is put, what it is offered, what each answer returns, and what it
// leaves in the check box.
TEST_F(CutOrderProcessing, WhenTheUserIsAskedAndWhatTheAnswerDoes)
{
    struct Case
    {
        const char *label;
        TOverPrecisionAction defaultAction;
        bool ask;
        std::optional<TOverPrecisionAnswer> answer; // empty: Cancel
        bool asked;
        std::optional<TOverPrecisionAction> result;
        bool askingAfter;
    };
    // With asking off, the question is still put when there is no default rule. Cancel leaves the
    // check box as it was, while OK writes the answer's box. An OK answer without a rule returns
    // no rule.
    const std::vector<Case> cases{
        {"asking off, a default rule", opaRoundUp, false, std::nullopt, false, opaRoundUp, false},
        {"asking off, no default rule, Cancel", opaDoNothing, false, std::nullopt, true, std::nullopt, false},
        {"asking off, no default rule, OK", opaDoNothing, false, TOverPrecisionAnswer{opaRoundDown, true}, true,
         opaRoundDown, true},
        {"asking on, Cancel keeps the setting", opaRoundMath, true, std::nullopt, true, std::nullopt, true},
        {"asking on, OK with the box cleared", opaRoundMath, true, TOverPrecisionAnswer{opaRoundUp, false}, true,
         opaRoundUp, false},
        {"asking on, OK with the box kept", opaRoundDown, true, TOverPrecisionAnswer{opaRoundMath, true}, true,
         opaRoundMath, true},
        {"OK without a rule does nothing but keeps the box", opaDoNothing, true,
         TOverPrecisionAnswer{opaDoNothing, false}, true, std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        SetMachine(0, c.defaultAction, c.ask);
        std::vector<TOverPrecisionAnswer> presets;
        // Records every preset the question is called with and gives the row's answer.
        const TOverPrecisionQuestion question = [&](const TOverPrecisionAnswer &aPreset) {
            presets.push_back(aPreset);
            return c.answer;
        };
        EXPECT_EQ(ChooseOverPrecisionAction(HalfMillimetreOrder(), question), c.result);
        // ASSERT stops the row here on a wrong count, so presets[0] below is only read when
        // exactly one question was put.
        ASSERT_EQ(presets.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            // The question is offered the current default rule and check box as its starting
            // answer.
            EXPECT_EQ(presets[0], (TOverPrecisionAnswer{c.defaultAction, c.ask}));
        }
        EXPECT_EQ(Asking(), c.askingAfter);
        // Only the check box is the user's to change here, never the default rule.
        EXPECT_EQ(GetGlobalSettings()->GetEngineSettings()->GetWhatToDoInOverPrecisionCase(), c.defaultAction);
    }
}

} // namespace
