/*
 * Keeps, for one drawing of a scheme, a list of items that each pair a scheme node with the pixel
 * rectangle it was drawn in, and looks items up by point, by node GUID or by index. Add puts cut
 * items at the front. ItemAt returns the first rectangle that holds the point, so it finds a cut
 * before a piece beneath it. Clear drops each item's node before emptying the list, and the
 * destructor calls it, so an item still held elsewhere then answers with a null node.
 */
#include "drawing/uCutSchemeDrawHoverTable.h"

namespace kestrix {

TCutSchemeDrawHoverTableItem::TCutSchemeDrawHoverTableItem(const ICutSchemeNodePtr &aNode, const TCanvasRect &aRect)
    : fCutSchemeNode(aNode), fRect(aRect)
{
}

TCutSchemeDrawHoverTableItemForCutNode::TCutSchemeDrawHoverTableItemForCutNode(const ICutSchemeNodePtr &aNode,
                                                                               const TCanvasRect &aRect,
                                                                               std::int64_t aCutLength)
    : TCutSchemeDrawHoverTableItem(aNode, aRect), fCutLength(aCutLength)
{
}

TCutSchemeDrawHoverTable::~TCutSchemeDrawHoverTable()
{
    Clear();
}

void TCutSchemeDrawHoverTable::Clear()
{
    for (const ICutSchemeDrawHoverTableItemPtr &item : fList)
        item->ClearNode();
    fList.clear();
}

void TCutSchemeDrawHoverTable::Add(const ICutSchemeDrawHoverTableItemPtr &aItem)
{
    if (!aItem)
        return;
    // Inserting at the front puts the newest cut first, while other items keep their order of
    // adding at the back.
    if (Supports<ICutSchemeCutNode>(aItem->GetCutSchemeNode()))
        fList.insert(fList.begin(), aItem);
    else
        fList.push_back(aItem);
}

ICutSchemeDrawHoverTableItemPtr TCutSchemeDrawHoverTable::ItemAt(int aX, int aY) const
{
    // A linear scan where the first hit wins; edges count as inside, so two touching rectangles
    // both hold their shared border and the earlier item takes it.
    for (const ICutSchemeDrawHoverTableItemPtr &item : fList)
        if (RectContains(item->GetRect(), aX, aY))
            return item;
    return nullptr;
}

ICutSchemeDrawHoverTableItemPtr TCutSchemeDrawHoverTable::ItemOfNode(const QUuid &aNodeGUID) const
{
    for (const ICutSchemeDrawHoverTableItemPtr &item : fList) {
        const ICutSchemeNodePtr node = item->GetCutSchemeNode();
        // A cleared item has a null node and is skipped.
        if (node && node->CompareMeGUIDTo(aNodeGUID))
            return item;
    }
    return nullptr;
}

ICutSchemeDrawHoverTableItemPtr TCutSchemeDrawHoverTable::Get(int aIndex) const
{
    // Any index out of range, negative ones included, gives null.
    if (aIndex < 0 || aIndex >= int(fList.size()))
        return nullptr;
    return fList[std::size_t(aIndex)];
}

ICutSchemeDrawHoverTablePtr CreateCutSchemeDrawHoverTable()
{
    return New<TCutSchemeDrawHoverTable>();
}

ICutSchemeDrawHoverTableItemPtr CreateCutSchemeDrawHoverTableItem(const ICutSchemeNodePtr &aNode,
                                                                  const TCanvasRect &aRect)
{
    return New<TCutSchemeDrawHoverTableItem>(aNode, aRect);
}

ICutSchemeDrawHoverTableItemPtr CreateCutSchemeDrawHoverTableItemForCutNode(const ICutSchemeNodePtr &aNode,
                                                                            const TCanvasRect &aRect,
                                                                            std::int64_t aCutLength)
{
    return New<TCutSchemeDrawHoverTableItemForCutNode>(aNode, aRect, aCutLength);
}

} // namespace kestrix
