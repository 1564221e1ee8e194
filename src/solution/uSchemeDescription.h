#pragma once
// Fills the placeholders of a description template line with the values of one scheme.

#include "solution/uCutSolution.h"

#include <QString>

namespace kestrix {

// What a description line is about.
struct TDescriptionContext
{
    ICutSchemePtr Scheme;
    ICutTaskPtr CutTask;
    // The library sheet's material name, shown after an off-cut's own name.
    QString SheetMaterialName;
    // The scheme shown, counted from 0.
    int CurrentSchemeIndex = 0;
    // The schemes of the solution.
    int SchemeCount = 0;
    // The sheets and off-cuts the solution uses.
    int MaterialCount = 0;
    TOptimalizationType Goal = otPercent;
};

// The 32 values, in order, as texts ("%n:d" values are whole numbers written in decimal).
QStringList DescriptionValues(bool aWrapped, const TDescriptionContext &aContext);

// aTemplateLine with every "%n:s" and "%n:d" (n = 0..31) replaced by value n and "%%" by a percent sign.
// The separator (value 23) is two spaces, or a line feed and a carriage return when aWrapped is set.
// A placeholder that names no value, or that is incomplete, is left in the line as it stands.
QString ExpandDescriptLine(const QString &aTemplateLine, bool aWrapped, const TDescriptionContext &aContext);

// The same over any list of values; the engine of ExpandDescriptLine.
QString FormatPositional(const QString &aTemplateLine, const QStringList &aValues);

} // namespace kestrix
