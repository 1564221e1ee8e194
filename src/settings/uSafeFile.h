#pragma once
// Writing a whole file so that a failed or interrupted write leaves the old file as it was.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace kestrix {

// Writes aContent to a temporary file beside aPath and renames it over aPath. On failure the old file
// is untouched, the temporary file is gone, and aError (when given) says why.
bool WriteFileAtomically(const QString &aPath, const QByteArray &aContent, QString *aError = nullptr);

// Removes what interrupted writes of aPath left beside it: a write that was killed before it could
// replace the file leaves its temporary file, named aPath, a dot and six letters or digits. For the
// program's own folders (the library's writers call it before each write, so that such files never
// pile up); beside a file the user names, a file of that name may be the user's.
void RemoveLeftTemporaries(const QString &aPath);

// Writes a file the user named as the place of an output (an export, a document, an image). A new
// file, a plain file or a link to one is written as WriteFileAtomically writes. Anything else that is
// there (a device, a pipe, a link to one of them) is written into, as any program writes to it: a file
// renamed over it would take its place, and its reader would get nothing. aError as above.
bool WriteOutputFile(const QString &aPath, const QByteArray &aContent, QString *aError = nullptr);

// Writes all of aContent to the open aFile. False with aReason set to the system's reason ("disk
// full" for a full disk) when it does not take them all.
bool WriteAllTo(QFileDevice &aFile, const QByteArray &aContent, QString &aReason);

} // namespace kestrix
