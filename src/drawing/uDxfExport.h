#pragma once
// A scheme as a drawing for CAD programs and saw software: AutoCAD R12 ASCII DXF, the oldest form that
// every one of them reads, in millimetres.
//
// The board lies in the first quadrant with its bottom-left corner at (0, 0): DXF's y axis points up,
// the scheme's down from the board's top edge, so a point (x, y) of the scheme is (x, board height - y)
// in the file. On their own layers: the board's outline (BOARD), every part (PARTS), every off-cut kept
// for production (OFFCUTS), every pre-cut strip (TRIM) and every other waste (WASTE) as a closed
// polyline of its rectangle; every cut as a line along the middle of its kerf (CUTS); the names and
// sizes of the parts and off-cuts and a title below the board (TEXT). Texts are in the ANSI code page of
// the settings when DXF knows it (ANSI_1250 to ANSI_1258), else in Windows-1252; a character the code
// page lacks is written as \U+XXXX of its UTF-16 code units (a surrogate pair beyond U+FFFF). Names are
// shown as they are: what a CAD program would read as a code ("%%u", "\U+", "^J") is escaped.

#include "solution/uCutSolution.h"

#include <QByteArray>
#include <QString>

namespace kestrix {

inline constexpr const char *kDxfLayerBoard = "BOARD";
inline constexpr const char *kDxfLayerParts = "PARTS";
inline constexpr const char *kDxfLayerOffCuts = "OFFCUTS";
inline constexpr const char *kDxfLayerWaste = "WASTE";
inline constexpr const char *kDxfLayerTrim = "TRIM";
inline constexpr const char *kDxfLayerCuts = "CUTS";
inline constexpr const char *kDxfLayerText = "TEXT";

// Scheme aSchemeIndex of aSolution as a DXF file; empty when there is no such scheme or it has no board.
QByteArray SchemeDxf(const ICutSolution &aSolution, int aSchemeIndex);

// Writes SchemeDxf to aPath so that a failed write leaves a file of that name as it was. False with
// aError set to the reason when there is nothing to write or the file cannot be written.
bool WriteSchemeDxf(const ICutSolution &aSolution, int aSchemeIndex, const QString &aPath, QString *aError = nullptr);

} // namespace kestrix
