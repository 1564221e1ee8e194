/*
 * Holds this program copy's lock mark in the library folder and reports who else holds it. The
 * constructor only wires the timer and the folder watch; Start opens the lock, begins both and
 * takes the first look. Every look reads the other holders and signals only when their text
 * changed.
 */
#include "ui/uLibraryLockWatcher.h"

namespace kestrix {

TLibraryLockWatcher::TLibraryLockWatcher(const QString &aFolder, QObject *aParent) : QObject(aParent), fLock(aFolder)
{
    // The constant counts seconds, while QTimer takes milliseconds.
    fTimer.setInterval(kHolderRefreshSeconds * 1000);
    connect(&fTimer, &QTimer::timeout, this, &TLibraryLockWatcher::refresh);
    connect(&fWatcher, &QFileSystemWatcher::directoryChanged, this, &TLibraryLockWatcher::lookForOthers);
}

void TLibraryLockWatcher::Start()
{
    fLock.Open();
    fWatcher.addPath(fLock.Folder());
    fTimer.start();
    lookForOthers();
}

void TLibraryLockWatcher::refresh()
{
    fLock.Refresh();
    lookForOthers();
}

void TLibraryLockWatcher::lookForOthers()
{
    const QString text = OtherHoldersText(fLock.Others());
    // The first look always says what it found, so that the window starts from it.
    if (fSaid && text == fOthersText)
        return;
    fSaid = true;
    fOthersText = text;
    Q_EMIT OthersChanged(fOthersText);
}

} // namespace kestrix
