#pragma once
// `kestrix-cli render FILE.sol --dxf DIR`: one DXF drawing per scheme, for CAD programs and saw software.

#include "solution/uCutSolution.h"

#include <QString>

namespace kestrix::cli {

// The name of scheme aIndex's drawing (0-based) among aCount: "scheme-01.dxf", numbered as the images.
QString SchemeDrawingName(int aIndex, int aCount);

// Writes every scheme of aSolution into aDir (made when missing). A drawing already there is replaced,
// whole or not at all, as the images are: a script that renders again gets the new drawings. False
// with aError set to a one-line reason naming the folder or the file at the first failure; the files
// written before it stay.
bool WriteSchemeDrawings(const ICutSolution &aSolution, const QString &aDir, QString &aError);

} // namespace kestrix::cli
