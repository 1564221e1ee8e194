#pragma once
// Writes the sample library with the program's own library store.

#include <QString>

namespace kestrix::sample {

// Writes the sheets, their orders and off-cuts, the library sets (in "Baza/"), the veneer list and the
// set exporters (in "@_SetExporters/") into aProgramFolder, which stands for the program's folder.
// Returns false with aError set on failure.
// Uses the process-wide settings and lists: call it in a process of its own (or a test that resets them).
bool WriteSampleLibrary(const QString &aProgramFolder, QString *aError);

} // namespace kestrix::sample
