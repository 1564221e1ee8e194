/*
 * Turns the scheme node under the mouse into a title and label-value lines, then lays those lines
 * out for a balloon or joins them into one hint line. DescribeSchemeItem picks a describe function
 * by the node's kind. DescriptionLines and DescriptionOneLine only format a finished description,
 * so both accept whatever DescribeSchemeItem returned, an empty description included.
 */
#include "ui/uSchemeItemDescription.h"

#include "base/uResourceStrings.h"
#include "model/uDimensionCalc.h"
#include "model/uGlobalLists.h"

#include <algorithm>

namespace kestrix {

namespace {

QString dimensionsText(const ICutItem &aItem)
{
    const IDimensionCalcPtr calc = GetDimensionCalc();
    // The width is given bare and the height with the unit, so the unit appears once, after the
    // height.
    return calc->LengthText(aItem.GetWidth()) + QStringLiteral(" x ") + calc->LengthTextWithUnit(aItem.GetHeight());
}

// A blank, not an empty value, for an edge without veneer, so that the line still reads as answered.
QString veneerText(const QUuid &aID)
{
    const IListOfVeneerPtr veneers = GlobalVeneerList();
    // A missing veneer list also gives -1, so every edge then reads as the error text.
    const int index = veneers ? veneers->IndexOfVeneerID(aID) : -1;
    if (index < 0)
        return ResString(TResString::SchemeItemVeneerError);
    if (index == 0)
        return QStringLiteral(" ");
    return veneers->GetVeneerGUID(aID)->GetName();
}

QString titleOf(const QString &aKind)
{
    return ResString(TResString::SchemeItemObjectType) + QStringLiteral(": ") + aKind;
}

TSchemeItemDescription describeCut(const ICutSchemeCutNode &aCut, const ICutSchemeDrawHoverTableItem &aItem)
{
    const IDimensionCalcPtr calc = GetDimensionCalc();
    // Only the hover item made for a cut node knows the cut's length; any other item shows a
    // length of 0.
    const auto *cutItem = dynamic_cast<const TCutSchemeDrawHoverTableItemForCutNode *>(&aItem);
    const std::int64_t length = cutItem ? cutItem->GetCutLength() : 0;
    return {titleOf(ResString(aCut.GetIsBaseCut() ? TResString::PanelPrecut : TResString::PanelCut)),
            {{ResString(TResString::PanelSawSetting), calc->LengthTextWithUnit(aCut.GetDistance())},
             {ResString(TResString::SchemeItemCutLength), calc->LengthTextWithUnit64(length)}}};
}

TSchemeItemDescription describeElement(const ICutElement &aElement)
{
    TSchemeItemDescription description{titleOf(ResString(TResString::SchemeItemElement)), {}};
    std::vector<TSchemeItemLine> &lines = description.Lines;
    lines.push_back({ResString(TResString::PanelName), aElement.GetName()});
    lines.push_back({ResString(TResString::PanelDimensions), dimensionsText(aElement)});
    lines.push_back({ResString(TResString::PanelStructure), aElement.GetStructure() ? QStringLiteral("+") : QString()});
    const IElementVeneerPtr veneer = aElement.GetElementVeneer();
    // All four edge lines go through this one lambda with a member-function pointer; an element
    // with no veneer object gets a blank on every edge.
    const auto edge = [&](TResString aLabel, QUuid (IElementVeneer::*aGetter)() const) {
        lines.push_back({ResString(aLabel), veneer ? veneerText((veneer.get()->*aGetter)()) : QStringLiteral(" ")});
    };
    edge(TResString::PanelVeneerTop, &IElementVeneer::GetTopVeneerGUID);
    edge(TResString::PanelVeneerBottom, &IElementVeneer::GetBottomVeneerGUID);
    edge(TResString::PanelVeneerLeft, &IElementVeneer::GetLeftVeneerGUID);
    edge(TResString::PanelVeneerRight, &IElementVeneer::GetRightVeneerGUID);
    return description;
}

TSchemeItemDescription describeWaste(const ICutWaste &aWaste)
{
    // A pre-cut strip is named as such whatever its production flag, but the use-in-production
    // line below still shows that flag.
    TResString kind = aWaste.GetUseInProduction() ? TResString::SchemeItemOffCut : TResString::SolutionWaste;
    if (aWaste.GetItsPreCutWaste())
        kind = TResString::SolutionPrecutWaste;
    return {titleOf(ResString(kind)),
            {{ResString(TResString::PanelDimensions), dimensionsText(aWaste)},
             {ResString(TResString::PanelUseInProduction),
              ResString(aWaste.GetUseInProduction() ? TResString::SchemeItemYes : TResString::SchemeItemNo)}}};
}

} // namespace

TSchemeItemDescription DescribeSchemeItem(const ICutSchemeDrawHoverTableItemPtr &aItem)
{
    // An empty description (no title, no lines) is returned for a null item, a null node, an
    // element or waste node whose source is gone, or a node of any other kind.
    const ICutSchemeNodePtr node = aItem ? aItem->GetCutSchemeNode() : nullptr;
    if (!node)
        return {};
    if (const auto *cut = dynamic_cast<ICutSchemeCutNode *>(node.get()))
        return describeCut(*cut, *aItem);
    if (const auto *element = dynamic_cast<ICutSchemeElementNode *>(node.get()))
        if (const ICutElementPtr source = element->GetElement())
            return describeElement(*source);
    if (const auto *waste = dynamic_cast<ICutSchemeWasteNode *>(node.get()))
        if (const ICutWastePtr source = waste->GetWaste())
            return describeWaste(*source);
    return {};
}

QStringList DescriptionLines(const TSchemeItemDescription &aDescription,
                             const std::function<int(const QString &)> &aTextWidth)
{
    int widest = 0;
    // First pass: the widest label with its colon, measured in the balloon's font. Example:
    // "Name:" at 40 and "Dimensions:" at 80 give 80, so "Name:" later gets spaces until it
    // measures at least 80 and "Dimensions:" gets none.
    for (const TSchemeItemLine &line : aDescription.Lines)
        widest = std::max(widest, aTextWidth(line.Label + u':'));
    QStringList lines;
    for (const TSchemeItemLine &line : aDescription.Lines) {
        QString label = line.Label + u':';
        // A space of no width would never reach the widest label.
        const int limit = label.size() + 200;
        while (aTextWidth(label) < widest && label.size() < limit)
            label += u' ';
        lines << label + u'\t' + line.Value;
    }
    return lines;
}

QString DescriptionOneLine(const TSchemeItemDescription &aDescription)
{
    QStringList parts;
    if (!aDescription.Title.isEmpty())
        parts << aDescription.Title;
    for (const TSchemeItemLine &line : aDescription.Lines)
        parts << line.Label + QStringLiteral(": ") + line.Value.trimmed();
    return parts.join(QStringLiteral("; "));
}

} // namespace kestrix
