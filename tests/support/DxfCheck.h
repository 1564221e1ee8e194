#pragma once
// DXF files of schemes read back by an independent reader: the script dxf_check.py beside this file,
// run with Debian's python3-ezdxf, compares each file with what the solution holds.

#include "solution/uCutSolution.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

namespace kestrix::test {

// What the file of scheme aIndex at aPath must hold, in millimetres with y up from the board's bottom
// edge: the board, every element leaf as a part (each also checked here to be as large as its element,
// turned when rotated), every waste leaf among the leftovers, every part's name among the texts, and no
// more cut lines than cut nodes.
QJsonObject ExpectedSchemeDxf(const ICutSolution &aSolution, int aIndex, const QString &aPath);

// Skips the current test when python3-ezdxf is missing, or fails it when the environment says CI=true:
// CI must have the reader. The test goes on only when !IsSkipped() && !HasFailure().
void RequireDxfReader();

// Runs the script on aFiles (objects as ExpectedSchemeDxf gives them); a file that disagrees fails the
// current test with the script's lines.
void CheckDxfFiles(const QJsonArray &aFiles);

} // namespace kestrix::test
