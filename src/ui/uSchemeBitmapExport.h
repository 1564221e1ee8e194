#pragma once
// The bitmap export of the scheme window.

#include "solution/uSolutionObserver.h"

class QWidget;

namespace kestrix {

// The whole bitmap export of the scheme window; true once the save dialog was confirmed (the window then
// counts the solution as printed).
bool ExportSchemesToBitmaps(const ISolutionCursorPtr &aCursor, QWidget *aParent);

} // namespace kestrix
