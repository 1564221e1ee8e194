#include "solution/uCutSequence.h"

#include <algorithm>

namespace kestrix {

namespace {

TCutPiece pieceOf(TCutSchemeNode *aNode, const TNodeRect &aRect)
{
    TCutPiece piece;
    if (!aNode)
        return piece;
    // A trim no wider than the kerf leaves a strip of no size; the geometry then runs backwards.
    piece.Width = std::max<std::int64_t>(aRect.Width(), 0);
    piece.Height = std::max<std::int64_t>(aRect.Height(), 0);
    if (AsCutNode(aNode)) {
        piece.Kind = cpkStrip;
    } else if (const TCutSchemeElementNode *element = AsElementNode(aNode)) {
        piece.Kind = cpkPart;
        if (const ICutElementPtr source = element->GetElement())
            piece.Name = source->GetName();
    } else if (const TCutSchemeWasteNode *waste = AsWasteNode(aNode)) {
        const ICutWastePtr source = waste->GetWaste();
        piece.Kind = source && source->GetUseInProduction() ? cpkOffcut : cpkWaste;
        if (source)
            piece.Name = source->GetName();
    }
    return piece;
}

} // namespace

TCutSequence CutSequence(const ICutScheme *aScheme, std::int32_t aKerf)
{
    TCutSequence sequence;
    const auto *scheme = dynamic_cast<const TCutScheme *>(aScheme);
    if (!scheme || !scheme->GetMaterial())
        return sequence;
    WalkNodes(scheme->Root(), BoardRect(*scheme), aKerf, [&](TCutSchemeNode *aNode, const TNodeRect &aRect) {
        const TCutSchemeCutNode *node = AsCutNode(aNode);
        if (!node)
            return;
        TSequenceCut cut;
        cut.Number = int(sequence.size()) + 1;
        cut.Orientation = node->GetOrientation();
        cut.Piece = aRect;
        cut.Position = node->GetDistance();
        cut.Length = cut.Orientation == coVertical ? aRect.Height() : aRect.Width();
        cut.Trim = node->GetIsBaseCut();
        cut.PacketColumns = std::max(node->GetPacketXMul(), 1);
        cut.PacketRows = std::max(node->GetPacketYMul(), 1);
        cut.Frees = pieceOf(node->Left(), FirstPart(*node, aRect));
        cut.Remainder = pieceOf(node->Right(), SecondPart(*node, aRect, aKerf));
        cut.Node = node->GetCutSchemeNode_GUID();
        sequence.push_back(std::move(cut));
    });
    return sequence;
}

} // namespace kestrix
