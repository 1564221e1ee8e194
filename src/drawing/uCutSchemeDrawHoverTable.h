#pragma once
// The record of one drawing of a scheme: which piece or cut was drawn where, so that the scheme window
// can tell what lies under the mouse and where the cursor's node was drawn.
//
// Cuts stand before pieces: a point on a cut line or kerf band also lies inside the rectangles of the
// pieces beside it, and the cut is what the user points at there.

#include "drawing/uCutCanvas.h"
#include "solution/uCutSolution.h"

#include <cstdint>
#include <vector>

namespace kestrix {

// Whether the point lies in the pixel rectangle, both edges included.
inline bool RectContains(const TCanvasRect &aRect, int aX, int aY)
{
    return aRect.Left <= aX && aX <= aRect.Right && aRect.Top <= aY && aY <= aRect.Bottom;
}

class ICutSchemeDrawHoverTableItem : public virtual IInterface
{
public:
    // Null once the reference was cleared.
    virtual ICutSchemeNodePtr GetCutSchemeNode() const = 0;
    virtual TCanvasRect GetRect() const = 0;
    virtual void ClearNode() = 0;
};
using ICutSchemeDrawHoverTableItemPtr = IPtr<ICutSchemeDrawHoverTableItem>;

class ICutSchemeDrawHoverTable : public virtual IInterface
{
public:
    virtual void Clear() = 0;
    virtual void Add(const ICutSchemeDrawHoverTableItemPtr &aItem) = 0;
    virtual ICutSchemeDrawHoverTableItemPtr ItemAt(int aX, int aY) const = 0;
    virtual ICutSchemeDrawHoverTableItemPtr ItemOfNode(const QUuid &aNodeGUID) const = 0;
    virtual int Count() const = 0;
    virtual ICutSchemeDrawHoverTableItemPtr Get(int aIndex) const = 0;
};
using ICutSchemeDrawHoverTablePtr = IPtr<ICutSchemeDrawHoverTable>;

// The node is held counted until the item is cleared: a table is cleared before every drawing and
// when its frame goes, so it never outlives its use, and it never answers with a node that is gone.
class TCutSchemeDrawHoverTableItem : public TSafeInterfacedObject, public virtual ICutSchemeDrawHoverTableItem
{
public:
    TCutSchemeDrawHoverTableItem(const ICutSchemeNodePtr &aNode, const TCanvasRect &aRect);

    ICutSchemeNodePtr GetCutSchemeNode() const override { return fCutSchemeNode; }
    TCanvasRect GetRect() const override { return fRect; }
    void ClearNode() override { fCutSchemeNode = nullptr; }

private:
    ICutSchemeNodePtr fCutSchemeNode;
    TCanvasRect fRect;
};

class TCutSchemeDrawHoverTableItemForCutNode : public TCutSchemeDrawHoverTableItem
{
public:
    TCutSchemeDrawHoverTableItemForCutNode(const ICutSchemeNodePtr &aNode, const TCanvasRect &aRect,
                                           std::int64_t aCutLength);

    std::int64_t GetCutLength() const { return fCutLength; }

private:
    std::int64_t fCutLength;
};

class TCutSchemeDrawHoverTable : public TSafeInterfacedObject, public virtual ICutSchemeDrawHoverTable
{
public:
    ~TCutSchemeDrawHoverTable() override;

    void Clear() override;
    // A cut goes before every item, anything else after every item.
    void Add(const ICutSchemeDrawHoverTableItemPtr &aItem) override;
    ICutSchemeDrawHoverTableItemPtr ItemAt(int aX, int aY) const override;
    ICutSchemeDrawHoverTableItemPtr ItemOfNode(const QUuid &aNodeGUID) const override;
    int Count() const override { return int(fList.size()); }
    ICutSchemeDrawHoverTableItemPtr Get(int aIndex) const override;

private:
    std::vector<ICutSchemeDrawHoverTableItemPtr> fList;
};

ICutSchemeDrawHoverTablePtr CreateCutSchemeDrawHoverTable();
ICutSchemeDrawHoverTableItemPtr CreateCutSchemeDrawHoverTableItem(const ICutSchemeNodePtr &aNode,
                                                                  const TCanvasRect &aRect);
ICutSchemeDrawHoverTableItemPtr CreateCutSchemeDrawHoverTableItemForCutNode(const ICutSchemeNodePtr &aNode,
                                                                            const TCanvasRect &aRect,
                                                                            std::int64_t aCutLength);

} // namespace kestrix
