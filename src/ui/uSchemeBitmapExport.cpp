/*
 * Answers the scheme window's bitmap export with false and ignores both arguments.
 */
#include "ui/uSchemeBitmapExport.h"

namespace kestrix {

bool ExportSchemesToBitmaps(const ISolutionCursorPtr &, QWidget *)
{
    return false;
}

} // namespace kestrix
