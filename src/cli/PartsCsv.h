#pragma once
// The comma-separated lists of an ad-hoc order: the parts ("name,length,width,count[,grain]") and the
// off-cuts in stock ("name,length,width,count"), each after one header line, read by the parts import
// with its columns fixed. Lengths are millimetres with a decimal point (or a unit: "60 cm"), taken to
// whole micrometres as typed millimetres are (round(x × 1000), ties to even). A field may stand in
// double quotes, with "" for a quote inside; blank lines are skipped.
//
// Sizes are not judged here (a part of 0 or -5 mm is the optimiser's finding); what cannot be a part
// at all is: a wrong number of fields, a field that is no number, a negative count, a length beyond
// the 32-bit micrometre range, or more pieces than a count can hold.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace kestrix::cli {

struct TCsvItem
{
    QString Name;
    std::int32_t Length = 0; // micrometres, the item's width in the model
    std::int32_t Width = 0;  // micrometres, the item's height in the model
    std::int32_t Count = 0;
    bool Grain = false;
};

// A length in millimetres ("600.5") as micrometres; empty when it is no finite number or does not fit
// a 32-bit length. A text that is no number and one out of range get different reasons in aReason.
std::optional<std::int32_t> MillimetreTextToLength(const QString &aText, QString &aReason);

// Read the whole file into aItems, in file order. False with aError set to a one-line reason that
// names the file (and the line, "FILE:LINE: ..."), when the file cannot be read or a line is bad.
bool ReadPartsCsv(const QString &aPath, std::vector<TCsvItem> &aItems, QString &aError);
bool ReadOffcutsCsv(const QString &aPath, std::vector<TCsvItem> &aItems, QString &aError);

} // namespace kestrix::cli
