#pragma once
// What the start-up tests share: a copy of the sample library in a folder of the test's own.

#include <QString>

namespace kestrix::test {

// Copies the committed sample library (examples/library) into aFolder, which is made; false when a file
// could not be copied.
bool CopySampleLibrary(const QString &aFolder);

} // namespace kestrix::test
