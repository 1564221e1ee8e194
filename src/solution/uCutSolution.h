#pragma once
// The solution model: the result of one optimisation as a list of cutting schemes, each a guillotine
// cut tree over one board format, repeated on as many identical boards as its count says.
//
// Every inner node of a tree is one straight cut through a rectangle that splits it into a first part
// (above a horizontal cut, left of a vertical one) and a second part after the kerf; every leaf is an
// element or a waste. The nodes belong to their scheme: the scheme owns the root, a cut node owns its two
// parts, and a reference to any node counts on the scheme, so a node handed out keeps its tree alive
// and no node ever refers back to anything that refers to it.

#include "model/uCutTask.h"

#include <QUuid>

#include <cstdint>
#include <memory>
#include <vector>

namespace kestrix {

// A rectangle of the board in micrometres; Right and Bottom are the far edges (not inclusive pixels).
struct TSchemeRect
{
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    bool IsEmpty() const { return Left == Right || Top == Bottom; }
    std::int64_t Width() const { return std::int64_t(Right) - Left; }
    std::int64_t Height() const { return std::int64_t(Bottom) - Top; }
    friend bool operator==(const TSchemeRect &, const TSchemeRect &) = default;
};

// Statistics of one scheme, for one board.
struct TSchemeValues
{
    std::int32_t Count = 0;        // identical boards cut with the scheme
    double TrashPercent = 0;       // waste of one board, kerf included
    double TrashCurfPercent = 0;   // the kerf's share
    std::int32_t CutCount = 0;     // cuts on one board
    std::int64_t CutLenght = 0;    // cut length on one board
    std::int32_t PackageCount = 0; // packets on the scheme
    double FormatsArea = 0;        // area of the elements on one board
    std::int32_t MaxCutLevel = -1; // deepest cut level; -1 until set
    friend bool operator==(const TSchemeValues &, const TSchemeValues &) = default;
};

// Totals of a solution.
struct TSolutionValues
{
    double SolutionTrashPercent = 0;
    // A negative value: the yield is worked out from the schemes.
    double SolutionYieldPercent = 0;
    std::int32_t MaterialCount = 0;
    std::int32_t SheetCount = 0;
    std::int32_t CutCount = 0;
    std::int64_t CutLenght = 0;
    std::int32_t PackageCount = 0;
    friend bool operator==(const TSolutionValues &, const TSolutionValues &) = default;
};

// ---- Node interfaces ------------------------------------------------------------------------------

class ICutSchemeNode : public virtual IInterface
{
public:
    virtual QUuid GetCutSchemeNode_GUID() const = 0;
    // True when aGUIDToCompare is this node's identifier (a copy of a node answers for it as well).
    virtual bool CompareMeGUIDTo(const QUuid &aGUIDToCompare) const = 0;
};

class ICutSchemeElementNode : public virtual ICutSchemeNode
{
public:
    virtual ICutElementPtr GetElement() const = 0;
    // The element lies turned by a quarter: its width runs along the board's height.
    virtual bool GetRotated() const = 0;
    // Its place in the scheme's element list.
    virtual int GetElementIndex() const = 0;
};

class ICutSchemeWasteNode : public virtual ICutSchemeNode
{
public:
    virtual ICutWastePtr GetWaste() const = 0;
};

class ICutSchemeCutNode : public virtual ICutSchemeNode
{
public:
    virtual std::int32_t GetDistance() const = 0;
    virtual TCutOrientation GetOrientation() const = 0;
    virtual IPtr<ICutSchemeNode> GetLeftNode() const = 0;
    virtual IPtr<ICutSchemeNode> GetRightNode() const = 0;
    virtual bool GetIsBaseCut() const = 0;
    virtual std::int32_t GetPacketXMul() const = 0;
    virtual std::int32_t GetPacketYMul() const = 0;
    virtual std::int32_t GetCutLevel() const = 0;
    virtual double GetElementArea() const = 0;
    virtual TSchemeRect GetBlock() const = 0;
    virtual TSchemeRect GetElementUnion() const = 0;
    virtual void SetBlock(const TSchemeRect &aValue) = 0;
    virtual void SetCutLevel(std::int32_t aValue) = 0;
    virtual void SetElementUnion(const TSchemeRect &aValue) = 0;
    virtual void SetElementArea(double aValue) = 0;
};

using ICutSchemeNodePtr = IPtr<ICutSchemeNode>;
using ICutSchemeElementNodePtr = IPtr<ICutSchemeElementNode>;
using ICutSchemeWasteNodePtr = IPtr<ICutSchemeWasteNode>;
using ICutSchemeCutNodePtr = IPtr<ICutSchemeCutNode>;

// ---- Scheme and solution interfaces ---------------------------------------------------------------

class ICutScheme : public virtual IInterface
{
public:
    // The number of the first board cut with this scheme, counting boards from 0 across the solution.
    virtual std::int32_t GetIndexInSolution() const = 0;
    virtual int GetElementCount() const = 0;
    // Wastes with a width and a height above 0.
    virtual int GetWasteCount() const = 0;
    // Wastes kept as off-cuts for production.
    virtual int GetProductionWasteCount() const = 0;
    // (material area − elements area) × 100 / material area; the stored value for a material of no area.
    virtual double GetTrashPercent() const = 0;
    // Σ net area of the element leaves (the scheme's rounding rule and precision).
    virtual double GetNetElementsArea() const = 0;
    virtual TSchemeValues GetSchemeValues() const = 0;
    virtual ICutSchemeNodePtr GetRootNode() const = 0;
    virtual ICutMaterialPtr GetMaterial() const = 0;
    // Null outside the range.
    virtual ICutElementPtr GetElement(int aIndex) const = 0;
    virtual ICutWastePtr GetWaste(int aIndex) const = 0;
    // The first index of aCutElement in the element list, -1 when it is not there.
    virtual int ElementIndexOnScheme(ICutElement *aCutElement) const = 0;
    virtual TOverPrecisionAction GetOverMachinePrecisionAction() const = 0;
    virtual int GetMachinePrecisionFromMM() const = 0;
    virtual void SetIndexInSolution(std::int32_t aValue) = 0;
    virtual void SetSchemeValues(const TSchemeValues &aValue) = 0;
    virtual void SetMachinePrecisionFromMM(int aValue) = 0;
    virtual void SetOverMachinePrecisionAction(TOverPrecisionAction aValue) = 0;
};

using ICutSchemePtr = IPtr<ICutScheme>;

class ICutSolution : public virtual IInterface
{
public:
    virtual ICutTaskPtr GetCutTask() const = 0;
    virtual TOptimalizationType GetOptimalization() const = 0;
    virtual TMaterialSize GetMaxMaterial() const = 0;
    virtual TSolutionValues GetSolutionValues() const = 0;
    virtual int GetSchemeCount() const = 0;
    // Null outside the range.
    virtual ICutSchemePtr GetScheme(int aIndex) const = 0;
    virtual bool GetItsCutting() const = 0;
    virtual double GetSolutionTrashPercent() const = 0;
    // The stored yield, or the yield worked out from the schemes when the stored one is negative.
    virtual double GetYieldPercent() const = 0;
    virtual bool GetCurfWasAddToBaseW() const = 0;
    virtual bool GetCurfWasAddToBaseS() const = 0;
    virtual std::int32_t GetSourceAppVersion() const = 0;
    virtual void SetSourceAppVersion(std::int32_t aValue) = 0;
    virtual void SetCurfWasAddToBaseW(bool aValue) = 0;
    virtual void SetCurfWasAddToBaseS(bool aValue) = 0;
    virtual void SetItsCutting(bool aValue) = 0;
    virtual void SetOptimalization(TOptimalizationType aValue) = 0;
    virtual void SetMaxMaterial(const TMaterialSize &aValue) = 0;
    virtual void SetSolutionValues(const TSolutionValues &aValue) = 0;
    virtual void SetCutTask(const ICutTaskPtr &aValue) = 0;
    // Appends aScheme and numbers it after the scheme before it.
    virtual void AddScheme(const ICutSchemePtr &aScheme) = 0;
    virtual void SortSchemes() = 0;
};

using ICutSolutionPtr = IPtr<ICutSolution>;

// ---- Nodes ----------------------------------------------------------------------------------------

class TCutScheme;
class TCutSchemeNode;

// Where a node hangs: the scheme's root or one part of a cut node. The holder owns the node.
using TNodeSlot = std::unique_ptr<TCutSchemeNode>;

// The base of every node. Counting is the scheme's: a node lives exactly as long as its parent keeps it.
class TCutSchemeNode : public virtual ICutSchemeNode
{
public:
    explicit TCutSchemeNode(TCutScheme *aScheme);
    ~TCutSchemeNode() override;
    TCutSchemeNode(const TCutSchemeNode &) = delete;
    TCutSchemeNode &operator=(const TCutSchemeNode &) = delete;

    void _AddRef() noexcept override;
    void _Release() noexcept override;

    QUuid GetCutSchemeNode_GUID() const override { return fGUID; }
    bool CompareMeGUIDTo(const QUuid &aGUIDToCompare) const override { return fGUID == aGUIDToCompare; }

    TCutScheme *Scheme() const { return fScheme; }
    // Gives the node the identity of another one (a copy that stands for the same piece of the board).
    void SetGUID(const QUuid &aValue) { fGUID = aValue; }

private:
    TCutScheme *fScheme;
    QUuid fGUID;
};

class TCutSchemeElementNode : public TCutSchemeNode, public virtual ICutSchemeElementNode
{
public:
    // Adds the element to the scheme's element list.
    TCutSchemeElementNode(TCutScheme *aScheme, const ICutElementPtr &aElement, bool aRotated);

    ICutElementPtr GetElement() const override { return fElement; }
    bool GetRotated() const override { return fRotated; }
    int GetElementIndex() const override { return fElementIndex; }

private:
    ICutElementPtr fElement;
    bool fRotated;
    int fElementIndex;
};

class TCutSchemeWasteNode : public TCutSchemeNode, public virtual ICutSchemeWasteNode
{
public:
    // Adds the waste to the scheme's waste list when it has an area.
    TCutSchemeWasteNode(TCutScheme *aScheme, const ICutWastePtr &aWaste);

    ICutWastePtr GetWaste() const override { return fWaste; }

private:
    ICutWastePtr fWaste;
};

class TCutSchemeCutNode : public TCutSchemeNode, public virtual ICutSchemeCutNode
{
public:
    // Distance 0, horizontal, not a base cut, packet 1 × 1, no parts.
    explicit TCutSchemeCutNode(TCutScheme *aScheme);
    ~TCutSchemeCutNode() override;

    std::int32_t GetDistance() const override { return fDistance; }
    TCutOrientation GetOrientation() const override { return fOrientation; }
    ICutSchemeNodePtr GetLeftNode() const override { return ICutSchemeNodePtr(fLeftNode.get()); }
    ICutSchemeNodePtr GetRightNode() const override { return ICutSchemeNodePtr(fRightNode.get()); }
    bool GetIsBaseCut() const override { return fIsBaseCut; }
    std::int32_t GetPacketXMul() const override { return fPacketXMul; }
    std::int32_t GetPacketYMul() const override { return fPacketYMul; }
    std::int32_t GetCutLevel() const override { return fCutLevel; }
    double GetElementArea() const override { return fElementArea; }
    TSchemeRect GetBlock() const override { return fBlock; }
    TSchemeRect GetElementUnion() const override { return fElementUnion; }
    void SetBlock(const TSchemeRect &aValue) override { fBlock = aValue; }
    void SetCutLevel(std::int32_t aValue) override { fCutLevel = aValue; }
    void SetElementUnion(const TSchemeRect &aValue) override { fElementUnion = aValue; }
    void SetElementArea(double aValue) override { fElementArea = aValue; }

    void SetDistance(std::int32_t aValue) { fDistance = aValue; }
    void SetOrientation(TCutOrientation aValue) { fOrientation = aValue; }
    void SetIsBaseCut(bool aValue) { fIsBaseCut = aValue; }
    void SetPacketXMul(std::int32_t aValue) { fPacketXMul = aValue; }
    void SetPacketYMul(std::int32_t aValue) { fPacketYMul = aValue; }

    // The parts, owned by this node (either may be empty).
    TCutSchemeNode *Left() const { return fLeftNode.get(); }
    TCutSchemeNode *Right() const { return fRightNode.get(); }
    TNodeSlot &LeftSlot() { return fLeftNode; }
    TNodeSlot &RightSlot() { return fRightNode; }
    void SetLeftNode(TNodeSlot aNode) { fLeftNode = std::move(aNode); }
    void SetRightNode(TNodeSlot aNode) { fRightNode = std::move(aNode); }

private:
    std::int32_t fDistance = 0;
    TCutOrientation fOrientation = coHorizontal;
    TSchemeRect fBlock;
    TSchemeRect fElementUnion;
    double fElementArea = 0;
    std::int32_t fCutLevel = 0;
    bool fIsBaseCut = false;
    std::int32_t fPacketXMul = 1;
    std::int32_t fPacketYMul = 1;
    TNodeSlot fLeftNode;
    TNodeSlot fRightNode;
};

// The node kinds without a cast at every call site.
inline TCutSchemeCutNode *AsCutNode(TCutSchemeNode *aNode)
{
    return dynamic_cast<TCutSchemeCutNode *>(aNode);
}
inline TCutSchemeElementNode *AsElementNode(TCutSchemeNode *aNode)
{
    return dynamic_cast<TCutSchemeElementNode *>(aNode);
}
inline TCutSchemeWasteNode *AsWasteNode(TCutSchemeNode *aNode)
{
    return dynamic_cast<TCutSchemeWasteNode *>(aNode);
}

// ---- Scheme ---------------------------------------------------------------------------------------

class TCutScheme : public TSafeInterfacedObject, public virtual ICutScheme
{
public:
    // The engine setting's machine precision and no rounding.
    TCutScheme();
    TCutScheme(int aMachinePrecisionFromMM, TOverPrecisionAction aOverMachinePrecisionAction);
    ~TCutScheme() override;

    std::int32_t GetIndexInSolution() const override { return fIndexInSolution; }
    int GetElementCount() const override { return int(fElements.size()); }
    int GetWasteCount() const override { return int(fWaste.size()); }
    int GetProductionWasteCount() const override;
    double GetTrashPercent() const override;
    double GetNetElementsArea() const override;
    TSchemeValues GetSchemeValues() const override { return fSchemeValues; }
    ICutSchemeNodePtr GetRootNode() const override { return ICutSchemeNodePtr(fRootNode.get()); }
    ICutMaterialPtr GetMaterial() const override { return fMaterial; }
    ICutElementPtr GetElement(int aIndex) const override;
    ICutWastePtr GetWaste(int aIndex) const override;
    int ElementIndexOnScheme(ICutElement *aCutElement) const override;
    TOverPrecisionAction GetOverMachinePrecisionAction() const override { return fOverMachinePrecisionAction; }
    int GetMachinePrecisionFromMM() const override { return fMachinePrecisionFromMM; }
    void SetIndexInSolution(std::int32_t aValue) override { fIndexInSolution = aValue; }
    void SetSchemeValues(const TSchemeValues &aValue) override { fSchemeValues = aValue; }
    void SetMachinePrecisionFromMM(int aValue) override { fMachinePrecisionFromMM = aValue; }
    void SetOverMachinePrecisionAction(TOverPrecisionAction aValue) override { fOverMachinePrecisionAction = aValue; }

    void SetMaterial(const ICutMaterialPtr &aValue) { fMaterial = aValue; }
    TCutSchemeNode *Root() const { return fRootNode.get(); }
    TNodeSlot &RootSlot() { return fRootNode; }
    void SetRootNode(TNodeSlot aNode) { fRootNode = std::move(aNode); }

    // Called by the leaves as they are made; AddElement returns the element's index.
    int AddElement(const ICutElementPtr &aElement);
    void AddWaste(const ICutWastePtr &aWaste);

private:
    std::int32_t fIndexInSolution = 0;
    TSchemeValues fSchemeValues;
    std::vector<ICutElementPtr> fElements;
    std::vector<ICutWastePtr> fWaste;
    ICutMaterialPtr fMaterial;
    TOverPrecisionAction fOverMachinePrecisionAction;
    int fMachinePrecisionFromMM;
    TNodeSlot fRootNode;
};

inline TCutScheme *AsScheme(ICutScheme *aScheme)
{
    return dynamic_cast<TCutScheme *>(aScheme);
}

// ---- Solution -------------------------------------------------------------------------------------

class TCutSolution : public TSafeInterfacedObject, public virtual ICutSolution
{
public:
    explicit TCutSolution(std::int32_t aSourceAppVersion);
    ~TCutSolution() override;

    ICutTaskPtr GetCutTask() const override { return fCutTask; }
    TOptimalizationType GetOptimalization() const override { return fOptimalization; }
    TMaterialSize GetMaxMaterial() const override { return fMaxMaterial; }
    TSolutionValues GetSolutionValues() const override { return fSolutionValues; }
    int GetSchemeCount() const override { return int(fSchemes.size()); }
    ICutSchemePtr GetScheme(int aIndex) const override;
    bool GetItsCutting() const override { return fItsCutting; }
    double GetSolutionTrashPercent() const override { return fSolutionValues.SolutionTrashPercent; }
    double GetYieldPercent() const override;
    bool GetCurfWasAddToBaseW() const override { return fCurfWasAddToBaseW; }
    bool GetCurfWasAddToBaseS() const override { return fCurfWasAddToBaseS; }
    std::int32_t GetSourceAppVersion() const override { return fSourceAppVersion; }
    void SetSourceAppVersion(std::int32_t aValue) override { fSourceAppVersion = aValue; }
    void SetCurfWasAddToBaseW(bool aValue) override { fCurfWasAddToBaseW = aValue; }
    void SetCurfWasAddToBaseS(bool aValue) override { fCurfWasAddToBaseS = aValue; }
    void SetItsCutting(bool aValue) override { fItsCutting = aValue; }
    void SetOptimalization(TOptimalizationType aValue) override { fOptimalization = aValue; }
    void SetMaxMaterial(const TMaterialSize &aValue) override { fMaxMaterial = aValue; }
    void SetSolutionValues(const TSolutionValues &aValue) override { fSolutionValues = aValue; }
    void SetCutTask(const ICutTaskPtr &aValue) override { fCutTask = aValue; }
    void AddScheme(const ICutSchemePtr &aScheme) override;
    void SortSchemes() override;

private:
    void renumber();
    bool sheetIsReel() const;

    std::vector<ICutSchemePtr> fSchemes;
    TSolutionValues fSolutionValues;
    ICutTaskPtr fCutTask;
    TOptimalizationType fOptimalization = otPercent;
    TMaterialSize fMaxMaterial;
    bool fItsCutting = false;
    bool fCurfWasAddToBaseW = false;
    bool fCurfWasAddToBaseS = false;
    std::int32_t fSourceAppVersion;
};

// The program's version as solutions are stamped with it: 100 × major + minor.
std::int32_t ProgramVersionNumber();

// The kerf that the trees of aSolution's schemes were cut with: the task's cut tool's; 0 without one.
std::int32_t SolutionKerf(const ICutSolution *aSolution);

// Gives every cut node of every scheme its rectangle, the bounding rectangle of the elements below it,
// the net area of the elements in its first part and its cut level.
void LayoutSolution(ICutSolution *aSolution);

// A rectangle of the tree geometry in 64 bits: parts of a reel run up to the 32-bit limit, and a part
// after a kerf may start beyond it.
struct TNodeRect
{
    std::int64_t Left = 0;
    std::int64_t Top = 0;
    std::int64_t Right = 0;
    std::int64_t Bottom = 0;

    std::int64_t Width() const { return Right - Left; }
    std::int64_t Height() const { return Bottom - Top; }
    friend bool operator==(const TNodeRect &, const TNodeRect &) = default;
};

// The whole board of aScheme: (0, 0, material width, material height).
TNodeRect BoardRect(const TCutScheme &aScheme);

// The two parts a cut of aNode makes in aRect with kerf aKerf.
TNodeRect FirstPart(const TCutSchemeCutNode &aNode, const TNodeRect &aRect);
TNodeRect SecondPart(const TCutSchemeCutNode &aNode, const TNodeRect &aRect, std::int32_t aKerf);

// Calls aVisit(node, rectangle) for every node below aNode (aNode included), parents before children
// and the first part before the second, with the rectangle the tree geometry gives each node.
template <class TVisit>
void WalkNodes(TCutSchemeNode *aNode, const TNodeRect &aRect, std::int32_t aKerf, const TVisit &aVisit)
{
    if (!aNode)
        return;
    aVisit(aNode, aRect);
    if (TCutSchemeCutNode *cut = AsCutNode(aNode)) {
        WalkNodes(cut->Left(), FirstPart(*cut, aRect), aKerf, aVisit);
        WalkNodes(cut->Right(), SecondPart(*cut, aRect, aKerf), aKerf, aVisit);
    }
}

} // namespace kestrix
