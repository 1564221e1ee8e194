#pragma once
// Saving the schemes of a solution as DXF drawings, for CAD programs and saw software: every scheme
// into a folder the user picks, one file per scheme numbered as the bitmaps are (scheme_1.dxf ...), and
// under the next free name (scheme1_1.dxf ...) when such files are there already, so that no file is
// ever overwritten.

#include "solution/uSolutionObserver.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace kestrix {

// The files the drawings of aCount schemes go to in aFolder: none of them there yet.
QStringList SchemeDxfFileNames(const QString &aFolder, int aCount);

// Writes every scheme of aSolution into aFolder, then says how many files went where; a folder that is
// missing, a file or not writable, and a file that cannot be written, are named in a message instead
// (the export stops at the first failing file). The number of files written, or -1 after a failure.
int WriteSchemeDxfFiles(const ICutSolution &aSolution, const QString &aFolder);

// The whole export: the folder dialog (Qt's own, "DxfExportFolderDialog") and the writing. True when
// every scheme was written; false when the dialog was cancelled or a file failed.
bool ExportSchemesToDxf(const ISolutionCursorPtr &aCursor, QWidget *aParent);

} // namespace kestrix
