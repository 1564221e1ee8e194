#pragma once
// The cuts of one scheme as the saw operator works through them: numbered in the order of the cut tree,
// depth first (a cut, then everything in the piece it frees, then the rest after the kerf), each with
// its direction, where the fence stands, how long the cut is and what comes off.
//
// Every cut of the tree is listed, repeated strips and blocks included: the tree already holds one node
// per cut, and a packet marker (a block of identical pieces that may be cut stacked) is given as the
// packet's columns and rows on the cut that starts it, so that the operator sees both.

#include "solution/uCutSolution.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <vector>

namespace kestrix {

// What a cut separates from the piece it cuts.
enum TCutPieceKind : std::uint8_t {
    cpkNone,   // nothing recorded there (the open end of a reel)
    cpkStrip,  // a piece that is cut further
    cpkPart,   // an element
    cpkOffcut, // a waste kept as an off-cut for production
    cpkWaste,  // waste, a trimmed strip included
};

// One piece as it leaves the saw, as it lies on the board (a turned element has its sizes exchanged).
struct TCutPiece
{
    TCutPieceKind Kind = cpkNone;
    QString Name; // the element's or the waste's; empty for a strip
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    friend bool operator==(const TCutPiece &, const TCutPiece &) = default;
};

struct TSequenceCut
{
    int Number = 0; // from 1
    TCutOrientation Orientation = coHorizontal;
    // The piece being cut, in board coordinates; the cut is measured from its top edge (a horizontal cut)
    // or its left edge (a vertical one).
    TNodeRect Piece;
    std::int64_t Position = 0;
    // Across the whole piece: its width for a horizontal cut, its height for a vertical one.
    std::int64_t Length = 0;
    bool Trim = false;
    // Columns and rows of the packet of identical pieces this cut starts; 1 × 1 for none.
    int PacketColumns = 1;
    int PacketRows = 1;
    // The first part (above or left of the cut).
    TCutPiece Frees;
    // The second part, after the kerf, when nothing further is cut from it; a strip when it is cut on.
    TCutPiece Remainder;
    // The tree's node, for selecting the cut in the drawing.
    QUuid Node;
    // The index in the sequence of the cut that freed the strip this cut works on; -1 on the board itself.
    int Strip = -1;
};

using TCutSequence = std::vector<TSequenceCut>;

// The cuts of aScheme with kerf aKerf; empty for a scheme without cuts or without a material.
TCutSequence CutSequence(const ICutScheme *aScheme, std::int32_t aKerf);

// The texts the scheme window and the printout show, lengths in the display unit: "Horizontal" or
// "Vertical"; "Part Side 560 x 720", "Strip 400 x 600", empty for nothing; "trim", "packet 3 x 1" or
// both, empty for a plain cut.
QString CutDirectionText(TCutOrientation aOrientation);
QString CutPieceText(const TCutPiece &aPiece);
QString CutNoteText(const TSequenceCut &aCut);

} // namespace kestrix
