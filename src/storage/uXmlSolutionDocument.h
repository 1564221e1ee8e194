#pragma once
// The solution document of the XML exchange format: one solution with its statistics, the sheet and
// cut tool it was cut with, its cut task and every scheme's cut tree.

#include "solution/uCutSolution.h"

#include <QByteArray>
#include <QString>

namespace kestrix {

// The attribute that says which part of its parent cut a node is, and its two values.
inline const QString kCutNodeCaseAttribute = QStringLiteral("CutNode_Case");
inline const QString kCutNodeLeftCase = QStringLiteral("cutCase_Left");
inline const QString kCutNodeRightCase = QStringLiteral("cutCase_Right");

// The document of aSolution; aSchemeIndex >= 0 writes only that scheme, -1 all of them.
QByteArray WriteSolutionXml(const ICutSolution &aSolution, int aSchemeIndex = -1);

// Null when the text is not an XML document (aNotLoaded set, nothing logged: the caller knows which
// file it was) or a level of it fails (logged with code 31).
//
// The solution's task finds its sheet and cut tool in the process-wide lists by identifier. When the
// library no longer holds one of them (logged), the task keeps one rebuilt from the document's SHEET
// or CUT_TOOL instead: an archived solution stays a full record of what was cut and can still be drawn.
// The rebuilt ones are not added to the library.
ICutSolutionPtr ParseSolutionXml(const QByteArray &aDocument, bool *aNotLoaded = nullptr);

} // namespace kestrix
