#pragma once
// The small window that tells the user to wait while a confirmed solution is written to the archive;
// the windows behind it are disabled meanwhile, so it is the one sign that the program is working.

#include "storage/uConfirmSolution.h"

#include <QFrame>

class QLabel;

namespace kestrix {

class TPleaseWaitForm : public QFrame
{
    Q_OBJECT

public:
    explicit TPleaseWaitForm(QWidget *aParent = nullptr);

    // Shows aText centred over aOver (the active window when null, else the screen) and paints it at
    // once: the caller is about to be busy.
    void ShowText(const QString &aText, QWidget *aOver = nullptr);

    QLabel *const TextLabel;
};

// Makes the archive's please-wait hook show and hide a TPleaseWaitForm; returns the hook it replaces.
// Called once at start-up.
TPleaseWaitHook InstallPleaseWaitForm();

} // namespace kestrix
