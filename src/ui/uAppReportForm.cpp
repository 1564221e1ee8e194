/*
 * Base dialog that turns four actions (Print, Preview, Close, Save) into shortcuts and buttons.
 * Print and Preview call the subclass's DoPrint and Save calls its DoSave, which can use
 * ChooseReportFile and WriteReportFile. Print and Preview are enabled only while printers are
 * available, checked at construction and again on each show. The window's size and position come
 * from the TPlacementStore callbacks at construction and go back to them when the program hides
 * the window.
 */
#include "ui/uAppReportForm.h"

#include "base/uResourceStrings.h"
#include "settings/uGlobalSettings.h"
#include "settings/uSafeFile.h"
#include "storage/uUserMessage.h"
#include "ui/uListWindowSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kestrix {

namespace {

QString chooseSaveFile(QWidget *aParent, const QString &aProposed, const QString &aFilter)
{
    return QFileDialog::getSaveFileName(aParent, ResString(TResString::ReportFormSave), aProposed, aFilter);
}

QString saveFilter()
{
    return ResString(TResString::ReportFormSaveFilter) + QStringLiteral(";;") + ResString(TResString::AllFilesFilter);
}

// The folder named in the global configuration when the settings exist and name one, otherwise the
// executable's folder.
QString programFolder()
{
    const IGlobalSettingsPtr global = GetGlobalSettings();
    if (global && !global->Config().ProgramFolder.isEmpty())
        return global->Config().ProgramFolder;
    return QCoreApplication::applicationDirPath();
}

} // namespace

TAppReportForm::TAppReportForm(TPlacementStore aPlacement, QWidget *aParent)
    : QDialog(aParent),
      fPlacement(std::move(aPlacement)),
      fSaveFileChooser(chooseSaveFile)
{
    setWindowTitle(ResString(TResString::ReportFormCaption));
    setSizeGripEnabled(true);

    // Each action is added to the dialog with window-wide shortcuts, so Ctrl+P, Escape and Alt+F4
    // work wherever the focus is in the window.
    fPrintAction = makeAction(ResString(TResString::ReportFormPrint), {QKeySequence(Qt::CTRL | Qt::Key_P)});
    fPreviewAction = makeAction(ResString(TResString::ReportFormPreview), {});
    fCloseAction = makeAction(ResString(TResString::ReportFormClose),
                              {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_F4)});
    fSaveAction = makeAction(ResString(TResString::ReportFormSave), {});
    connect(fPrintAction, &QAction::triggered, this, [this] { DoPrint(false); });
    connect(fPreviewAction, &QAction::triggered, this, [this] { DoPrint(true); });
    connect(fCloseAction, &QAction::triggered, this, &QDialog::reject);
    connect(fSaveAction, &QAction::triggered, this, [this] { DoSave(); });

    auto *layout = new QVBoxLayout(this);
    fContent = new QVBoxLayout();
    layout->addLayout(fContent, 1);
    auto *buttons = new QHBoxLayout();
    fPreviewButton = addButton(fPreviewAction);
    fPrintButton = addButton(fPrintAction);
    buttons->addWidget(fPreviewButton);
    buttons->addWidget(fPrintButton);
    buttons->addStretch(1);
    fSaveButton = addButton(fSaveAction);
    fCloseButton = addButton(fCloseAction);
    buttons->addWidget(fSaveButton);
    buttons->addWidget(fCloseButton);
    layout->addLayout(buttons);
    // With every button's auto-default off, Enter triggers Close.
    fCloseButton->setDefault(true);

    UpdatePrintActions();
    restorePlacement();
}

QString TAppReportForm::WithTxtExtension(const QString &aName)
{
    if (aName.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        return aName;
    return aName + QStringLiteral(".txt");
}

QString TAppReportForm::ReportLine(const QStringList &aFields)
{
    return aFields.join(QLatin1Char('\t'));
}

void TAppReportForm::UpdatePrintActions()
{
    const bool printers = PrintersAvailable();
    fPrintAction->setEnabled(printers);
    fPreviewAction->setEnabled(printers);
}

QString TAppReportForm::ChooseReportFile(const QString &aProposedName)
{
    // Without a chooser nothing can be asked, so the result is the same as a cancel.
    if (!fSaveFileChooser)
        return {};
    const QString proposed = QDir(programFolder()).filePath(aProposedName);
    const QString chosen = fSaveFileChooser(this, proposed, saveFilter());
    if (chosen.isEmpty())
        return {};
    // "stats.csv" becomes "stats.csv.txt", while "Stats.TXT" is kept as it is.
    return WithTxtExtension(chosen);
}

bool TAppReportForm::WriteReportFile(const QString &aPath, const QStringList &aLines)
{
    QString content;
    for (const QString &line : aLines)
        content += line + QStringLiteral("\r\n");
    QString error;
    // On failure WriteOutputFile puts the reason into error, and the message box shows it below
    // the fixed text.
    if (WriteOutputFile(aPath, content.toUtf8(), &error))
        return true;
    TUserMessage message;
    message.Caption = ResString(TResString::ReportFormSaveFailedCaption);
    message.Text = ResString(TResString::ReportFormSaveFailed) + QLatin1Char('\n') + error;
    message.Icon = miError;
    ShowMessageBox(message);
    return false;
}

void TAppReportForm::showEvent(QShowEvent *aEvent)
{
    UpdatePrintActions();
    QDialog::showEvent(aEvent);
}

void TAppReportForm::hideEvent(QHideEvent *aEvent)
{
    // Only hides that come from the program itself store the placement; hides that start outside
    // the application, such as the window system minimizing the window, are skipped.
    if (!aEvent->spontaneous())
        storePlacement();
    QDialog::hideEvent(aEvent);
}

QAction *TAppReportForm::makeAction(const QString &aText, const QList<QKeySequence> &aKeys)
{
    auto *action = new QAction(aText, this);
    action->setShortcuts(aKeys);
    action->setShortcutContext(Qt::WindowShortcut);
    QWidget::addAction(action);
    return action;
}

// A button that runs its action and follows the action's enabling.
QPushButton *TAppReportForm::addButton(QAction *aAction)
{
    auto *button = new QPushButton(aAction->text(), this);
    button->setAutoDefault(false);
    button->setEnabled(aAction->isEnabled());
    connect(button, &QPushButton::clicked, aAction, &QAction::trigger);
    // Keeps the button's enabling in step with later changes to the action, such as
    // UpdatePrintActions after a change in printers.
    connect(aAction, &QAction::changed, button, [button, aAction] { button->setEnabled(aAction->isEnabled()); });
    return button;
}

void TAppReportForm::restorePlacement()
{
    if (!fPlacement.Load)
        return;
    const TWindowSettings placement = fPlacement.Load();
    // The default size is applied first, and a stored size replaces it only when both its width
    // and height are positive.
    if (fPlacement.DefaultSize.isValid())
        resize(fPlacement.DefaultSize);
    if (placement.Width > 0 && placement.Height > 0)
        resize(placement.Width, placement.Height);
    // A place on a screen that is gone (a second monitor unplugged) is not used.
    if ((placement.Width > 0 || placement.Left != 0 || placement.Top != 0)
        && QGuiApplication::screenAt(QPoint(placement.Left, placement.Top)))
        move(placement.Left, placement.Top);
}

void TAppReportForm::storePlacement() const
{
    // The stored record is read first so that its fields other than position and size are written
    // back unchanged.
    if (!fPlacement.Load || !fPlacement.Store)
        return;
    TWindowSettings placement = fPlacement.Load();
    placement.Left = pos().x();
    placement.Top = pos().y();
    placement.Width = width();
    placement.Height = height();
    fPlacement.Store(placement);
}

} // namespace kestrix
