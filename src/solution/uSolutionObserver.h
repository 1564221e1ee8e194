#pragma once
// The solution cursor: the solution on view, its current scheme and its current node, shared by every
// view of the scheme window so that all of them follow one selection.

#include "settings/uTSettingsUnit.h"
#include "solution/uCutSolution.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kestrix {

// What changed at the cursor.
enum TSolutionCursorChange : int {
    sccSolution = 0, // another solution was set
    sccSelection = 1 // the current scheme or node changed, or the drawing settings did
};

class ISolutionObserver : public virtual IInterface
{
public:
    virtual void SolutionCursorChanged(int aKind) = 0;
};

class ISolutionCursor : public virtual IInterface
{
public:
    // Observers are not counted; one registered twice is told twice.
    virtual void AddObserver(ISolutionObserver *aObserver) = 0;
    // Removes the first registration of aObserver.
    virtual void RemoveObserver(ISolutionObserver *aObserver) = 0;
    virtual void SetCurrentCutSchemeIndex(int aValue) = 0;
    virtual void SetCutSolution(const ICutSolutionPtr &aValue) = 0;
    virtual ICutSolutionPtr GetCutSolution() const = 0;
    // Null without a solution, with a negative index or an index beyond the schemes.
    virtual ICutSchemePtr GetCurrentCutScheme() const = 0;
    virtual int GetCurrentCutSchemeIndex() const = 0;
    virtual ICutSchemeNodePtr CurrentNode() const = 0;
    virtual void SetCurrentNode(ICutSchemeNode *aNode) = 0;
    // The current node's identity (0 for none): equal values are the same node object.
    virtual std::uintptr_t CurrentNodeId() const = 0;
    // The index of the first scheme whose tree holds aNode (or a node with its identifier); -1 for none.
    virtual int SchemeIndexForCutNode(ICutSchemeNode *aNode) const = 0;
};

using ISolutionCursorPtr = IPtr<ISolutionCursor>;

class TSolutionCursor : public TSafeInterfacedObject, public virtual ISolutionCursor, public virtual ISettingsObserver
{
public:
    // aDrawingSettings, when given, is the scheme drawing settings group: a change of it is a change of
    // what the views show, told with sccSelection.
    explicit TSolutionCursor(ISettings *aDrawingSettings = nullptr);
    ~TSolutionCursor() override;

    void AddObserver(ISolutionObserver *aObserver) override;
    void RemoveObserver(ISolutionObserver *aObserver) override;
    void SetCurrentCutSchemeIndex(int aValue) override;
    void SetCutSolution(const ICutSolutionPtr &aValue) override;
    ICutSolutionPtr GetCutSolution() const override { return fCutSolution; }
    ICutSchemePtr GetCurrentCutScheme() const override;
    int GetCurrentCutSchemeIndex() const override { return fCurrentCutSchemeIndex; }
    ICutSchemeNodePtr CurrentNode() const override { return fCurrentNode; }
    void SetCurrentNode(ICutSchemeNode *aNode) override;
    std::uintptr_t CurrentNodeId() const override;
    int SchemeIndexForCutNode(ICutSchemeNode *aNode) const override;

    void SettingsChanged() override;

private:
    void tell(int aKind);

    std::vector<ISolutionObserver *> fObservers;
    ICutSolutionPtr fCutSolution;
    int fCurrentCutSchemeIndex = 0;
    // Held, so that a node handed in stays valid however long it stays current; a node keeps only its
    // own scheme alive and refers to nothing that refers to the cursor.
    ICutSchemeNodePtr fCurrentNode;
    IPtr<ISettings> fDrawingSettings;
};

// ---- The values panels of the scheme window -------------------------------------------------------

struct TPanelRow
{
    QString Caption;
    QString Value;
    QString Unit;
    friend bool operator==(const TPanelRow &, const TPanelRow &) = default;
};

// The rows shown for the current node: name, dimensions, grain and veneers of an element; name,
// dimensions (and "Use in production" when aPreviewOnly) of a waste; kind, saw setting and level of a
// cut. No rows without a node.
std::vector<TPanelRow> NodePanelRows(ICutSchemeNode *aNode, bool aPreviewOnly);
// Name, waste, kerf share, boards, cuts, cut length and packets of a scheme; no rows without one.
std::vector<TPanelRow> SchemePanelRows(ICutScheme *aScheme);
// Criterion, yield, materials, sheets, cuts, cut length and packets of a solution; no rows without one.
std::vector<TPanelRow> SolutionPanelRows(ICutSolution *aSolution);

// The name of a criterion as the user reads it ("% Waste", "Count of Scheme", ...).
QString OptimalizationName(TOptimalizationType aType);
// A percentage with two decimals and the system's decimal separator.
QString PercentText(double aValue);

} // namespace kestrix
