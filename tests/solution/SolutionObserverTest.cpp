// The solution cursor: what it holds after each change and whom it tells, and the value panels.

#include "support/SolutionTreeBuilder.h"

#include "base/uResourceStrings.h"
#include "model/uDimensionCalc.h"
#include "model/uVeneer.h"
#include "solution/uSolutionObserver.h"

using namespace kestrix;
using namespace kestrix::test;

namespace {

class TWatcher : public TSafeInterfacedObject, public virtual ISolutionObserver
{
public:
    void SolutionCursorChanged(int aKind) override
    {
        Kinds.push_back(aKind);
        if (OnChange)
            OnChange();
    }

    std::vector<int> Kinds;
    std::function<void()> OnChange;
};

class TDrawingSettings : public TSettings
{
public:
    void Touch() { Changed(); }
};

class SolutionCursor : public SolutionFixture
{
protected:
    // A solution of two schemes: a cut with an element and a waste, and a single element.
    IPtr<TCutSolution> TwoSchemes()
    {
        IPtr<TCutSolution> solution = MakeSolution(4000);
        IPtr<TCutScheme> first = MakeScheme(1000 * kMm, 1000 * kMm);
        TCutScheme *s = first.get();
        first->SetRootNode(Cut(s, coVertical, 400 * kMm, Leaf(s, Element("A", 400 * kMm, 1000 * kMm)),
                               Waste(s, 596 * kMm, 1000 * kMm)));
        IPtr<TCutScheme> second = MakeScheme(500 * kMm, 500 * kMm);
        second->SetRootNode(Leaf(second.get(), Element("B", 500 * kMm, 500 * kMm)));
        solution->AddScheme(ICutSchemePtr(first.get()));
        solution->AddScheme(ICutSchemePtr(second.get()));
        LayoutSolution(solution.get());
        return solution;
    }

    static ICutSchemeNodePtr root(const ICutSolutionPtr &aSolution, int aScheme)
    {
        return aSolution->GetScheme(aScheme)->GetRootNode();
    }
    static ICutSchemeNodePtr part(const ICutSchemeNodePtr &aCut, bool aSecond)
    {
        const IPtr<ICutSchemeCutNode> cut = Supports<ICutSchemeCutNode>(aCut);
        return aSecond ? cut->GetRightNode() : cut->GetLeftNode();
    }
};

} // namespace

TEST_F(SolutionCursor, SettingASolutionMakesItsFirstSchemeCurrent)
{
    IPtr<TSolutionCursor> cursor = New<TSolutionCursor>();
    IPtr<TWatcher> watcher = New<TWatcher>();
    cursor->AddObserver(watcher.get());
    EXPECT_EQ(cursor->GetCurrentCutSchemeIndex(), 0);
    EXPECT_FALSE(cursor->GetCurrentCutScheme());

    const IPtr<TCutSolution> solution = TwoSchemes();
    cursor->SetCutSolution(ICutSolutionPtr(solution.get()));
    EXPECT_EQ(cursor->GetCurrentCutSchemeIndex(), 0);
    EXPECT_EQ(cursor->GetCurrentCutScheme(), solution->GetScheme(0));
    EXPECT_EQ(watcher->Kinds, (std::vector<int>{sccSolution}));

    cursor->SetCutSolution(ICutSolutionPtr(New<TCutSolution>(1).get()));
    EXPECT_EQ(cursor->GetCurrentCutSchemeIndex(), -1);
    EXPECT_FALSE(cursor->GetCurrentCutScheme());
    EXPECT_EQ(watcher->Kinds, (std::vector<int>{sccSolution, sccSolution}));

    cursor->SetCutSolution(nullptr);
    EXPECT_EQ(cursor->GetCurrentCutSchemeIndex(), -1);
    EXPECT_FALSE(cursor->GetCutSolution());
    EXPECT_EQ(watcher->Kinds.size(), 2u);
    cursor->RemoveObserver(watcher.get());
}

TEST_F(SolutionCursor, WritingTheSchemeIndexKeepsTheNodeOnlyForTheSameIndex)
{
    IPtr<TSolutionCursor> cursor = New<TSolutionCursor>();
    const IPtr<TCutSolution> solution = TwoSchemes();
    cursor->SetCutSolution(ICutSolutionPtr(solution.get()));
    IPtr<TWatcher> watcher = New<TWatcher>();
    cursor->AddObserver(watcher.get());
    const ICutSchemeNodePtr node = root(ICutSolutionPtr(solution.get()), 0);
    cursor->SetCurrentNode(node.get());
    watcher->Kinds.clear();

    cursor->SetCurrentCutSchemeIndex(0);
    EXPECT_EQ(cursor->CurrentNode(), node);
    EXPECT_EQ(cursor->CurrentNodeId(), reinterpret_cast<std::uintptr_t>(node.get()));
    cursor->SetCurrentCutSchemeIndex(1);
    EXPECT_FALSE(cursor->CurrentNode());
    EXPECT_EQ(cursor->CurrentNodeId(), 0u);
    EXPECT_EQ(cursor->GetCurrentCutScheme(), solution->GetScheme(1));
    // The index is not held to the schemes there are.
    cursor->SetCurrentCutSchemeIndex(7);
    EXPECT_EQ(cursor->GetCurrentCutSchemeIndex(), 7);
    EXPECT_FALSE(cursor->GetCurrentCutScheme());
    EXPECT_EQ(watcher->Kinds, (std::vector<int>{sccSelection, sccSelection, sccSelection}));
    cursor->RemoveObserver(watcher.get());
}

TEST_F(SolutionCursor, ChoosingANodeMakesItsSchemeCurrentAndOffCutsAlwaysRefresh)
{
    IPtr<TSolutionCursor> cursor = New<TSolutionCursor>();
    const IPtr<TCutSolution> solution = TwoSchemes();
    const ICutSolutionPtr handle(solution.get());
    cursor->SetCutSolution(handle);
    IPtr<TWatcher> watcher = New<TWatcher>();
    cursor->AddObserver(watcher.get());

    struct TStep
    {
        const char *Label;
        ICutSchemeNodePtr Node;
        int Index;
        std::size_t Tells;
    };
    const ICutSchemeNodePtr waste = part(root(handle, 0), true);
    const TStep steps[] = {
        {"element of the second scheme", root(handle, 1), 1, 1},
        {"the same again", root(handle, 1), 1, 0},
        {"a waste while another node is current", waste, 0, 2},
        {"the same waste again", waste, 0, 1},
        {"a cut", root(handle, 0), 0, 1},
        {"none", nullptr, 0, 1},
        {"none again", nullptr, 0, 0},
    };
    for (const TStep &step : steps) {
        SCOPED_TRACE(step.Label);
        watcher->Kinds.clear();
        cursor->SetCurrentNode(step.Node.get());
        EXPECT_EQ(cursor->CurrentNode(), step.Node);
        EXPECT_EQ(cursor->GetCurrentCutSchemeIndex(), step.Index);
        EXPECT_EQ(watcher->Kinds, std::vector<int>(step.Tells, sccSelection));
    }
    cursor->RemoveObserver(watcher.get());
}

TEST_F(SolutionCursor, NodesAreFoundByTheirIdentifier)
{
    IPtr<TSolutionCursor> cursor = New<TSolutionCursor>();
    const IPtr<TCutSolution> solution = TwoSchemes();
    const ICutSolutionPtr handle(solution.get());
    const ICutSchemeNodePtr element = part(root(handle, 0), false);
    EXPECT_EQ(cursor->SchemeIndexForCutNode(element.get()), -1);
    cursor->SetCutSolution(handle);
    EXPECT_EQ(cursor->SchemeIndexForCutNode(element.get()), 0);
    EXPECT_EQ(cursor->SchemeIndexForCutNode(root(handle, 1).get()), 1);
    EXPECT_EQ(cursor->SchemeIndexForCutNode(nullptr), -1);

    // A node of another tree with the same identifier stands for the same piece of board.
    IPtr<TCutScheme> other = MakeScheme(500 * kMm, 500 * kMm);
    other->SetRootNode(Leaf(other.get(), Element("B", 500 * kMm, 500 * kMm)));
    EXPECT_EQ(cursor->SchemeIndexForCutNode(other->Root()), -1);
    other->Root()->SetGUID(root(handle, 1)->GetCutSchemeNode_GUID());
    EXPECT_EQ(cursor->SchemeIndexForCutNode(other->Root()), 1);

    // A node no scheme holds stays current without changing the scheme.
    IPtr<TCutScheme> stranger = MakeScheme(500 * kMm, 500 * kMm);
    stranger->SetRootNode(Waste(stranger.get(), 500 * kMm, 500 * kMm));
    cursor->SetCurrentCutSchemeIndex(1);
    cursor->SetCurrentNode(stranger->Root());
    EXPECT_EQ(cursor->CurrentNode().get(), static_cast<ICutSchemeNode *>(stranger->Root()));
    EXPECT_EQ(cursor->GetCurrentCutSchemeIndex(), 1);
}

TEST_F(SolutionCursor, ADrawingSettingsChangeIsASelectionChange)
{
    IPtr<TDrawingSettings> settings = New<TDrawingSettings>();
    IPtr<TWatcher> watcher = New<TWatcher>();
    {
        IPtr<TSolutionCursor> cursor = New<TSolutionCursor>(settings.get());
        cursor->AddObserver(watcher.get());
        settings->Touch();
        EXPECT_EQ(watcher->Kinds, (std::vector<int>{sccSelection}));
        cursor->RemoveObserver(watcher.get());
    }
    // The cursor is gone and no longer registered.
    settings->Touch();
    EXPECT_EQ(watcher->Kinds.size(), 1u);
}

TEST_F(SolutionCursor, ObserversRemovedWhileTellingAreNotToldAnyMore)
{
    IPtr<TSolutionCursor> cursor = New<TSolutionCursor>();
    IPtr<TWatcher> first = New<TWatcher>();
    IPtr<TWatcher> second = New<TWatcher>();
    IPtr<TWatcher> late = New<TWatcher>();
    first->OnChange = [&] {
        cursor->RemoveObserver(second.get());
        cursor->AddObserver(late.get());
    };
    cursor->AddObserver(first.get());
    cursor->AddObserver(second.get());
    cursor->AddObserver(first.get());
    cursor->SetCurrentCutSchemeIndex(3);
    EXPECT_EQ(first->Kinds.size(), 2u);
    EXPECT_TRUE(second->Kinds.empty());
    EXPECT_TRUE(late->Kinds.empty());
    first->OnChange = nullptr;
    cursor->RemoveObserver(first.get());
    cursor->RemoveObserver(first.get());
    cursor->SetCurrentCutSchemeIndex(4);
    EXPECT_EQ(first->Kinds.size(), 2u);
    EXPECT_EQ(late->Kinds.size(), 2u);
    cursor->RemoveObserver(late.get());
    cursor->RemoveObserver(late.get());
}

TEST_F(SolutionCursor, PanelsShowTheCurrentNodeSchemeAndSolution)
{
    const IPtr<TCutSolution> solution = TwoSchemes();
    const ICutSolutionPtr handle(solution.get());
    const IDimensionCalcPtr calc = GetDimensionCalc();
    EXPECT_TRUE(NodePanelRows(nullptr, true).empty());

    const ICutSchemeNodePtr cut = root(handle, 0);
    const std::vector<TPanelRow> cutRows = NodePanelRows(cut.get(), false);
    ASSERT_EQ(cutRows.size(), 3u);
    EXPECT_EQ(cutRows[0], (TPanelRow{QStringLiteral("Name"), QStringLiteral("Cut"), {}}));
    EXPECT_EQ(cutRows[1].Value, calc->LengthTextWithUnit(400 * kMm));
    EXPECT_EQ(cutRows[2], (TPanelRow{QStringLiteral("Cut level"), QStringLiteral("0"), {}}));

    const std::vector<TPanelRow> elementRows = NodePanelRows(part(cut, false).get(), true);
    ASSERT_EQ(elementRows.size(), 7u);
    EXPECT_EQ(elementRows[0].Value, QStringLiteral("A"));
    EXPECT_EQ(elementRows[1].Value,
              calc->LengthText(400 * kMm) + QStringLiteral(" x ") + calc->LengthTextWithUnit(1000 * kMm));
    EXPECT_EQ(elementRows[3].Caption, QStringLiteral("Veneer top"));

    const ICutSchemeNodePtr waste = part(cut, true);
    EXPECT_EQ(NodePanelRows(waste.get(), false).size(), 2u);
    const std::vector<TPanelRow> preview = NodePanelRows(waste.get(), true);
    ASSERT_EQ(preview.size(), 3u);
    EXPECT_EQ(preview[2], (TPanelRow{QStringLiteral("Use in production"), QStringLiteral("-"), {}}));

    solution->GetScheme(0)->GetMaterial()->SetName(QString());
    const std::vector<TPanelRow> scheme = SchemePanelRows(solution->GetScheme(0).get());
    ASSERT_EQ(scheme.size(), 7u);
    EXPECT_EQ(scheme[0].Value, QStringLiteral("No name"));
    EXPECT_EQ(scheme[1].Caption, QStringLiteral("Waste"));
    EXPECT_EQ(scheme[1].Unit, QStringLiteral("%"));
    EXPECT_EQ(scheme[3].Unit, QStringLiteral("pcs"));

    solution->SetOptimalization(otCutLenght);
    const std::vector<TPanelRow> totals = SolutionPanelRows(solution.get());
    ASSERT_EQ(totals.size(), 7u);
    EXPECT_EQ(totals[0], (TPanelRow{QStringLiteral("Optimalization"), QStringLiteral("Length of Cut"), {}}));
    EXPECT_TRUE(SolutionPanelRows(nullptr).empty());
    EXPECT_TRUE(SchemePanelRows(nullptr).empty());
}
