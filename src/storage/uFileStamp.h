#pragma once
// What a library file held when this program last read or wrote it, so that a save can tell whether
// someone else changed it since: another copy of the program on a computer that shares the library
// folder, or the command-line tool. Before an item's files are written, what is on disk is compared with
// what this program knew, and a change is put to the user through the message routine: reload the file
// (the edits made here are dropped), overwrite it, or keep both (the edits made here go to a copy under
// a new name). Where nobody can be asked (the command-line tool) the answer is the one that changes
// nothing on disk, and the save is refused.
//
// A file is "changed" when its content differs from what was read or written here: the size, and when
// that is equal the content's hash, decide. The modification time alone would miss a second write of
// equal size within the coarse time steps of network and FAT file systems, and would call a file that was
// only touched changed. A file never read or written here is never changed: a new item's name is free.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kestrix {

struct TFileStamp
{
    bool Exists = false;
    qint64 Size = 0;
    QDateTime Modified;
    // Of the content; empty when the file is missing, or was not read.
    QByteArray Hash;

    bool SameContent(const TFileStamp &aOther) const
    {
        return Exists == aOther.Exists && Size == aOther.Size && Hash == aOther.Hash;
    }
};

// The stamp of aContent as the content of aPath (its time from the file as it is now).
TFileStamp StampOfContent(const QString &aPath, const QByteArray &aContent);

// Records that the program holds aContent as the content of aPath: what it read or wrote just now.
void NoteFileContent(const QString &aPath, const QByteArray &aContent);
// Forgets what was recorded for aPath: a file this program deleted, or gave up.
void ForgetFileContent(const QString &aPath);
// Forgets everything recorded (a test's next library).
void ForgetAllFileContents();

// Of aPaths, those whose content on disk is not what this program recorded. Paths never recorded are
// left out, and so are files that are gone (or are no longer files): writing them again loses nothing.
QStringList FilesChangedOnDisk(const QStringList &aPaths);

// Whether writing aContent to aPath would change what this program knows the file holds: an edit made
// here. True for a path never recorded.
bool DiffersFromKnown(const QString &aPath, const QByteArray &aContent);

// What to do with an item whose files someone else changed.
enum class TChangedFileAnswer { Cancel, Reload, Overwrite, KeepBoth };

// Asks, through the message routine, what to do with the item aItemName whose files aChanged are not as
// they were read; KeepBoth is offered only when aCanKeepBoth (an item that can live under another name).
// Without anyone to ask: Cancel, and the message (on standard error in the command-line tool) says the
// item was not written.
TChangedFileAnswer AskAboutChangedFiles(const QString &aItemName, const QStringList &aChanged,
                                        bool aCanKeepBoth = true);

} // namespace kestrix
