#include "engine/uBlockShapes.h"

#include <algorithm>

namespace kestrix {

namespace {

TBlockShapeTable buildTable()
{
    TBlockShapeTable table{};
    int next = 1;
    for (int x = 1; x <= kBlockSideMax; ++x)
        for (int y = 1; y <= kBlockSideMax; ++y)
            table[std::size_t(next++)] = TBlockShape{std::uint8_t(x), std::uint8_t(y)};
    std::sort(table.begin() + 1, table.end(), [](const TBlockShape &a, const TBlockShape &b) {
        if (a.Product() != b.Product())
            return a.Product() < b.Product();
        return a.X > b.X;
    });
    return table;
}

} // namespace

const TBlockShapeTable &BlockShapeTable()
{
    static const TBlockShapeTable table = buildTable();
    return table;
}

void BlockShapes(std::int64_t aPieces, std::int64_t aMinX, std::int64_t aMaxX, std::int64_t aMinY,
                 std::int64_t aMaxY, TBlockShapeList &aResult)
{
    const TBlockShapeTable &table = BlockShapeTable();
    aResult.Count = 0;
    // The last index whose product is <= aPieces (among equal products the last one).
    int low = 1;
    int high = kBlockShapeCount - 1;
    int last = 0;
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (table[std::size_t(middle)].Product() <= aPieces) {
            last = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    if (last > 0) {
        const int product = table[std::size_t(last)].Product();
        for (int i = last; i >= 1 && table[std::size_t(i)].Product() == product; --i) {
            const TBlockShape shape = table[std::size_t(i)];
            if (shape.X >= aMinX && shape.X <= aMaxX && shape.Y >= aMinY && shape.Y <= aMaxY
                && aResult.Count < TBlockShapeList::kCapacity)
                aResult.Items[std::size_t(aResult.Count++)] = shape;
        }
    }
    if (aResult.Count == 0) {
        aResult.Items[0] = TBlockShape{1, 1};
        aResult.Count = 1;
    }
}

} // namespace kestrix
