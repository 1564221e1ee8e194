#pragma once
// Keeps this copy's mark in the library folder (storage/uLibraryLock.h) while the program runs and
// tells who else has the library open: at once, whenever the folder's list of files changes (another copy
// came or went), and at every refresh of the mark, which also catches a copy that vanished without
// removing its mark and folders whose changes the system does not report (network shares).

#include "storage/uLibraryLock.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace kestrix {

class TLibraryLockWatcher : public QObject
{
    Q_OBJECT

public:
    // Writes the mark into aFolder and looks for the others (OthersChanged follows from Start).
    explicit TLibraryLockWatcher(const QString &aFolder, QObject *aParent = nullptr);

    // Writes the mark, starts watching and says who else is there.
    void Start();
    // What was last said: empty when nobody else has the library open.
    QString OthersText() const { return fOthersText; }
    const TLibraryLock &Lock() const { return fLock; }

Q_SIGNALS:
    // The others changed: "Also open on HOST by USER since TIME", or empty.
    void OthersChanged(const QString &aText);

private:
    void refresh();
    void lookForOthers();

    TLibraryLock fLock;
    QFileSystemWatcher fWatcher;
    QTimer fTimer;
    QString fOthersText;
    bool fSaid = false;
};

} // namespace kestrix
