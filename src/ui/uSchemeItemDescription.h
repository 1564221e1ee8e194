#pragma once
// What the scheme window says about the piece or cut under the mouse: a title naming its kind and
// lines of label and value, shown in a balloon and, on one line, as the hint of the drawing.

#include "drawing/uCutSchemeDrawHoverTable.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kestrix {

struct TSchemeItemLine
{
    QString Label; // without the colon
    QString Value;
    friend bool operator==(const TSchemeItemLine &, const TSchemeItemLine &) = default;
};

struct TSchemeItemDescription
{
    // "Object type: Element" and the like; empty for an item without a node.
    QString Title;
    std::vector<TSchemeItemLine> Lines;
};

// A cut: its kind (pre-cut or cut), saw setting and length. An element: name, dimensions, grain and the
// four edge veneers (a blank for none, "error!" for a kind missing from the veneer list). An off-cut:
// its kind (off-cut, waste or pre-cut strip), dimensions and whether it goes to production.
TSchemeItemDescription DescribeSchemeItem(const ICutSchemeDrawHoverTableItemPtr &aItem);

// The balloon's lines: each label with its colon, padded with spaces to the widest label as aTextWidth
// measures it in the balloon's font, a tab, the value. Padding keeps the values in one column even in a
// proportional font, as the tab alone would not when one label crosses a tab stop.
QStringList DescriptionLines(const TSchemeItemDescription &aDescription,
                             const std::function<int(const QString &)> &aTextWidth);

// Everything on one line, for the hint: "Object type: Element; Name: Door; ...".
QString DescriptionOneLine(const TSchemeItemDescription &aDescription);

} // namespace kestrix
