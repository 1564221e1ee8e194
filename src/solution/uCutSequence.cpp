/*
 * Lists the cuts of one scheme's tree as numbered sequence entries for the saw operator and turns
 * those entries into display texts. CutSequence walks the tree with collect, using the same
 * FirstPart and SecondPart geometry as the layout pass. cutOf describes one cut node, and pieceOf
 * describes what lies on each side of it. The three text functions read only the finished entries
 * and take their lengths from the global dimension calculator.
 */
#include "solution/uCutSequence.h"

#include "base/uResourceStrings.h"
#include "model/uDimensionCalc.h"

#include <QStringList>

#include <algorithm>

namespace kestrix {

namespace {

// A null part gives cpkNone with zero sizes. A cut node is reported as an unnamed strip. A waste
// counts as an off-cut only when it exists and is marked for production; a null waste becomes
// plain unnamed waste.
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

// Position is the node's distance from the piece's top or left edge, not a board coordinate.
// Number and Strip are left for collect to fill in.
TSequenceCut cutOf(const TCutSchemeCutNode &aNode, const TNodeRect &aRect, std::int32_t aKerf)
{
    TSequenceCut cut;
    cut.Orientation = aNode.GetOrientation();
    cut.Piece = aRect;
    cut.Position = aNode.GetDistance();
    cut.Length = cut.Orientation == coVertical ? aRect.Height() : aRect.Width();
    cut.Trim = aNode.GetIsBaseCut();
    // Packet multipliers of 0 or below are shown as 1, so CutNoteText sees no packet for them.
    cut.PacketColumns = std::max(aNode.GetPacketXMul(), 1);
    cut.PacketRows = std::max(aNode.GetPacketYMul(), 1);
    cut.Frees = pieceOf(aNode.Left(), FirstPart(aNode, aRect));
    cut.Remainder = pieceOf(aNode.Right(), SecondPart(aNode, aRect, aKerf));
    cut.Node = aNode.GetCutSchemeNode_GUID();
    return cut;
}

// Depth first: the cut, then the strip it frees, then what is left after the kerf (which stays on the
// piece the cut was made on).
void collect(TCutSchemeNode *aNode, const TNodeRect &aRect, std::int32_t aKerf, int aStrip, TCutSequence &aSequence)
{
    const TCutSchemeCutNode *node = AsCutNode(aNode);
    if (!node)
        return;
    // The index is taken before the push, so the third cut gets index 2 and Number 3.
    const int index = int(aSequence.size());
    aSequence.push_back(cutOf(*node, aRect, aKerf));
    aSequence.back().Number = index + 1;
    aSequence.back().Strip = aStrip;
    // Cuts inside the freed strip point back at this cut's index. For example, cuts under the left
    // part of the first cut get Strip 0, while cuts in its right part keep -1.
    collect(node->Left(), FirstPart(*node, aRect), aKerf, index, aSequence);
    collect(node->Right(), SecondPart(*node, aRect, aKerf), aKerf, aStrip, aSequence);
}

} // namespace

// The result is also empty when aScheme is not a TCutScheme or when its root is not a cut node.
// aKerf should be the kerf the tree was built with, otherwise the pieces' rectangles shift.
TCutSequence CutSequence(const ICutScheme *aScheme, std::int32_t aKerf)
{
    TCutSequence sequence;
    const auto *scheme = dynamic_cast<const TCutScheme *>(aScheme);
    if (!scheme || !scheme->GetMaterial())
        return sequence;
    collect(scheme->Root(), BoardRect(*scheme), aKerf, -1, sequence);
    return sequence;
}

QString CutDirectionText(TCutOrientation aOrientation)
{
    return ResString(aOrientation == coVertical ? TResString::CutSeqVertical : TResString::CutSeqHorizontal);
}

QString CutPieceText(const TCutPiece &aPiece)
{
    TResString kind = TResString::CutSeqStrip;
    switch (aPiece.Kind) {
    case cpkNone: return QString();
    case cpkStrip: kind = TResString::CutSeqStrip; break;
    case cpkPart: kind = TResString::CutSeqPart; break;
    case cpkOffcut: kind = TResString::CutSeqOffcut; break;
    case cpkWaste: kind = TResString::CutSeqWaste; break;
    }
    const IDimensionCalcPtr calc = GetDimensionCalc();
    QString text = ResString(kind);
    // Waste is named after its kind already ("Waste", "Precut waste"); a part or an off-cut by its name.
    if ((aPiece.Kind == cpkPart || aPiece.Kind == cpkOffcut) && !aPiece.Name.isEmpty())
        text += u' ' + aPiece.Name;
    return text + u' ' + calc->LengthText64(aPiece.Width) + QStringLiteral(" x ") + calc->LengthText64(aPiece.Height);
}

QString CutNoteText(const TSequenceCut &aCut)
{
    QStringList notes;
    if (aCut.Trim)
        notes << ResString(TResString::CutSeqTrim);
    // A packet of 3 columns and 1 row gives a product of 3 and is noted. Packets of 1 × 1 or
    // smaller are not noted.
    if (aCut.PacketColumns * aCut.PacketRows > 1)
        notes << ResString(TResString::CutSeqPacket).arg(aCut.PacketColumns).arg(aCut.PacketRows);
    return notes.join(QStringLiteral(", "));
}

} // namespace kestrix
