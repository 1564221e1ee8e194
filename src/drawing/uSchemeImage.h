#pragma once
// One scheme of a solution as an image, the way the scheme window shows it: white ground, the veneer
// legend on top when veneers are shown, the scheme below it, 10 pixels clear of the edges.

#include "drawing/uCutSchemeDrawHoverTable.h"
#include "settings/uDrawingSchemeSettings.h"
#include "solution/uCutSolution.h"

#include <QImage>
#include <QMargins>
#include <QSize>

namespace kestrix {

// A null table is allowed; a table given is filled with the drawn pieces and cuts.
QImage RenderSchemeImage(const ICutSolution &aSolution, int aSchemeIndex, QSize aSize,
                         const IDrawingSchemeSettings &aSettings,
                         const ICutSchemeDrawHoverTablePtr &aHoverTable = nullptr);

// The same inside other margins (in pixels, from the image's edges): the bitmap export keeps a margin
// that grows with the picture.
QImage RenderSchemeImage(const ICutSolution &aSolution, int aSchemeIndex, QSize aSize, const QMargins &aMargins,
                         const IDrawingSchemeSettings &aSettings,
                         const ICutSchemeDrawHoverTablePtr &aHoverTable = nullptr);

} // namespace kestrix
