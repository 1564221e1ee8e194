#pragma once
// Small helpers shared by the tests: real files in temporary folders.

#include <QByteArray>
#include <QString>

namespace kestrix::test {

// Writes aContent to aPath (creating folders); fails the current test when that is impossible.
void WriteFile(const QString &aPath, const QByteArray &aContent);
QByteArray ReadFile(const QString &aPath);

// Makes a character device node at aPath with the numbers of a system device (1, 3 is /dev/null; 1, 7
// is /dev/full), so that a test can write to a device inside its own folder. False where the system
// does not let this process make nodes; the test then skips.
bool MakeDeviceNode(const QString &aPath, unsigned aMajor, unsigned aMinor);
bool IsCharacterDevice(const QString &aPath);

// While it lives, files of this process cannot grow beyond aBytes: writes past it fail (even as root),
// which is how tests make a save fail half-way.
class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(long aBytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    long fOldSoft;
    void (*fOldHandler)(int);
};

} // namespace kestrix::test
