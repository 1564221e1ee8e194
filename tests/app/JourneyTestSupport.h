#pragma once
// What the journeys through the real program share: waiting for its modal dialogs, keys and clicks that
// reach the window whose shortcut they are, finding rows, sheets and orders by name, and grabbing windows
// for the manual.

#include "model/Kestrix_TLB.h"
#include "settings/uGlobalSettings.h"
#include "storage/uUserMessage.h"
#include "ui/uMasterForm.h"
#include "ui/uMeOverlayLFormWithListOfItems.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

class QWidget;

namespace kestrix::test {

// Runs aAct on the next modal widget of the given type as soon as it is shown (the dialogs run their own
// event loops, so the test acts from a timer inside them).
template <class TDialog> void OnNextDialog(std::function<void(TDialog &)> aAct)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, aAct] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<TDialog *>(modal);
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        aAct(*dialog);
    });
    timer->start();
}

// Runs aAct once aReady holds, polled from the event loops the program runs meanwhile.
void When(std::function<bool()> aReady, std::function<void()> aAct);

// Writes the step to the test's output when KESTRIX_JOURNEY_TRACE is set.
void Trace(const char *aStep);

// Saves aWidget as aName.png into $KESTRIX_GRAB_DIR when that is set: the manual's and the README's
// pictures of the windows come from the journeys.
void Grab(QWidget *aWidget, const char *aName);

template <class TWindow> TWindow *CurrentWindow()
{
    TMasterForm *master = TMasterForm::Instance();
    return master ? qobject_cast<TWindow *>(master->Current()) : nullptr;
}

// After a dialog closed the offscreen platform does not give the master window its activation back.
void ActivateMaster();
void ClickRow(TMeOverlayLFormWithListOfItems &aWindow, int aRow);
// A key for the list window: its commands' shortcuts are live only while the focus is inside it.
void Key(TMeOverlayLFormWithListOfItems &aWindow, int aKey, Qt::KeyboardModifiers aModifiers = {});
int RowNamed(const TMeOverlayLFormWithListOfItems &aWindow, const QString &aName);
void TypeInto(QWidget *aField, const QString &aText);

// From the orders of aSheet: aOrder's row, Enter; the order's window is then current and shows its rows.
void OpenOrder(const QString &aSheet, const QString &aOrder);

IStorageSheetPtr SheetNamed(const QString &aName);
IListOfElementsPtr SetNamed(const IStorageSheetPtr &aSheet, const QString &aName);
QStringList ElementNames(const IListOfElementsPtr &aSet);

// A journey through the real program on a copy of the sample library in a folder of the test's own,
// with the settings and lists of the process put back afterwards.
class TProgramJourneyFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Every question of the program is answered with its confirming button and written down.
    void AnswerEveryMessage();
    // Runs the program and, once it shows its first window, aJourney; a journey that did not get to its
    // end (fDone unset) ends the program without asking. The program's exit code.
    int RunJourney(const std::function<void()> &aJourney);

    QTemporaryDir fFolder;
    QString fIni;
    QString fLibrary;
    QStringList fMessages;
    TMessageBoxHandler fOldHandler;
    TGlobalSettingsConfig fSaved;
    bool fDone = false;
};

} // namespace kestrix::test
