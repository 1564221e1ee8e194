/*
 * Helpers for the journey tests, which drive the real program from inside its own event loop. When
 * runs a test body once the master window shows a list, and the input helpers first make the
 * master window and the list active so that clicks and keys reach them. The lookups find sheets,
 * orders and part names in the global lists by exact name. The fixture saves and resets the global
 * settings and lists around each test and works on a fresh copy of the sample library, and
 * RunJourney ties these together around RunProgram.
 */
#include "JourneyTestSupport.h"

#include "StartupTestSupport.h"

#include "app/uStartup.h"
#include "model/uGlobalLists.h"
#include "storage/uLoadReport.h"
#include "ui/uElementSetListForm.h"
#include "ui/uItemListForm.h"
#include "ui/uSingleInstance.h"

#include <QDir>
#include <QTest>
#include <QTreeView>

namespace kestrix::test {

// Polls aReady every 20 ms until it holds, then runs aAct once. The timer is stopped before aAct,
// because aAct may open dialogs with their own event loops, where the timer would otherwise fire
// again. The timer has no parent, so it deletes itself.
void When(std::function<bool()> aReady, std::function<void()> aAct)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, aReady, aAct] {
        if (!aReady())
            return;
        timer->stop();
        timer->deleteLater();
        aAct();
    });
    timer->start();
}

void Trace(const char *aStep)
{
    if (qEnvironmentVariableIsSet("KESTRIX_JOURNEY_TRACE"))
        qInfo("step %s", aStep);
}

// Saves a picture only when the folder variable is set and the folder can be made; otherwise
// nothing happens.
void Grab(QWidget *aWidget, const char *aName)
{
    const QString folder = qEnvironmentVariable("KESTRIX_GRAB_DIR");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    QTest::qWait(50); // the layouts settle from posted events
    aWidget->grab().save(QDir(folder).filePath(QString::fromLatin1(aName) + QStringLiteral(".png")));
}

// The wait's result is ignored: a window that does not become active within 5 s lets the test go
// on.
void ActivateMaster()
{
    TMasterForm *master = TMasterForm::Instance();
    if (!master || master->isActiveWindow())
        return;
    master->activateWindow();
    (void)QTest::qWaitForWindowActive(master, 5000);
}

// Scrolls first, so the row's rectangle lies inside the viewport when its centre is clicked in
// column 0.
void ClickRow(TMeOverlayLFormWithListOfItems &aWindow, int aRow)
{
    ActivateMaster();
    QTreeView *view = aWindow.ListView();
    const QModelIndex index = view->model()->index(aRow, 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

// Waits for the focus, so the key goes to the list view and not to a widget that still holds the
// focus.
void Key(TMeOverlayLFormWithListOfItems &aWindow, int aKey, Qt::KeyboardModifiers aModifiers)
{
    ActivateMaster();
    aWindow.ListView()->setFocus();
    (void)QTest::qWaitFor([&] { return QApplication::focusWidget() == aWindow.ListView(); }, 5000);
    QTest::keyClick(aWindow.ListView(), Qt::Key(aKey), aModifiers);
}

// Gives the first row whose first column matches exactly, so of two equal names the upper one
// wins; -1 when no row matches.
int RowNamed(const TMeOverlayLFormWithListOfItems &aWindow, const QString &aName)
{
    for (int row = 0; row < aWindow.ItemRowCount(); ++row)
        if (aWindow.RowCellText(row, 0) == aName)
            return row;
    return -1;
}

// Ctrl+A selects what the field holds, so the typed text replaces it.
void TypeInto(QWidget *aField, const QString &aText)
{
    if (QWidget *window = aField->window(); !window->isActiveWindow()) {
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window);
    }
    aField->setFocus();
    QTest::keyClick(aField, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(aField, aText);
}

// Uses fatal assertions, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop their own steps.
void OpenOrder(const QString &aSheet, const QString &aOrder)
{
    auto *sets = CurrentWindow<TElementSetListForm>();
    ASSERT_NE(sets, nullptr);
    const int row = RowNamed(*sets, aOrder);
    ASSERT_GE(row, 0) << aOrder.toStdString();
    ClickRow(*sets, row);
    Key(*sets, Qt::Key_Return);
    auto *items = CurrentWindow<TItemListForm>();
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->GetCutItems().get(), static_cast<IListOfItems *>(SetNamed(SheetNamed(aSheet), aOrder).get()));
    // The window takes the new list at once but rebuilds its rows with the next events; on a busy machine
    // a key sent before that would act on the rows of the order shown before.
    const int count = items->GetCutItems()->Count();
    (void)QTest::qWaitFor([&] { return items->ItemRowCount() == count; }, 5000);
    ASSERT_EQ(items->ItemRowCount(), count);
}

IStorageSheetPtr SheetNamed(const QString &aName)
{
    const IListOfStorageSheetsPtr sheets = GlobalStorageSheets();
    for (int i = 0; i < sheets->Count(); ++i)
        if (sheets->GetSheet(i)->GetMaterial()->GetName() == aName)
            return sheets->GetSheet(i);
    return nullptr;
}

// aSheet must not be null; gives null when no set has the name.
IListOfElementsPtr SetNamed(const IStorageSheetPtr &aSheet, const QString &aName)
{
    const IListOfElementSetsPtr sets = aSheet->ElementSets();
    for (int i = 0; i < sets->Count(); ++i)
        if (sets->GetSet(i)->GetName() == aName)
            return sets->GetSet(i);
    return nullptr;
}

// A null set gives an empty list.
QStringList ElementNames(const IListOfElementsPtr &aSet)
{
    QStringList names;
    for (int i = 0; aSet && i < aSet->Count(); ++i)
        names << aSet->GetElement(i)->GetName();
    return names;
}

// The settings are saved before they are released, so TearDown can restore them; the previous
// message handler is kept for the same reason.
void TProgramJourneyFixture::SetUp()
{
    fSaved = GetGlobalSettings()->Config();
    ReleaseGlobalLists();
    ReleaseGlobalSettings(false);
    LibraryLoadReport().Take();
    fOldHandler = SetMessageBoxHandler(nullptr);
    fIni = fFolder.filePath(QStringLiteral("kestrix.ini"));
    fLibrary = fFolder.filePath(QStringLiteral("library"));
    ASSERT_TRUE(CopySampleLibrary(fLibrary));
}

void TProgramJourneyFixture::TearDown()
{
    CloseProgramData(false);
    SetGlobalListLoaders({});
    LibraryLoadReport().Take();
    SetMessageBoxHandler(fOldHandler);
    ConfigureGlobalSettings(fSaved);
}

void TProgramJourneyFixture::AnswerEveryMessage()
{
    SetMessageBoxHandler([this](const TUserMessage &aMessage) {
        fMessages << aMessage.Caption + QStringLiteral(": ") + aMessage.Text;
        return aMessage.Buttons == mbOK || aMessage.Buttons == mbOKCancel ? mrOK : mrYes;
    });
}

// Holds the single-instance lock on the test's folder for the whole run, so RunProgram treats this
// program as the first instance.
int TProgramJourneyFixture::RunJourney(const std::function<void()> &aJourney)
{
    TSingleInstance instance(fFolder.path());
    if (!instance.TryToBeFirst()) {
        ADD_FAILURE() << "another instance holds the test's folder";
        return -1;
    }
    When([] { return TMasterForm::Instance() && TMasterForm::Instance()->Current(); },
         [this, aJourney] {
             aJourney();
             // The journey returned without setting fDone, as after a failed assertion: the close
             // is allowed and the loop quit so RunProgram returns.
             if (!fDone && TMasterForm::Instance()) {
                 TMasterForm::Instance()->AllowClose();
                 QApplication::quit();
             }
         });
    return RunProgram({fIni, fLibrary}, instance);
}

} // namespace kestrix::test
