/*
 * Shows the process-wide veneer list in a list view frame and offers Add, Edit, Delete and Close
 * as window-wide actions, each mirrored by a push button built from it. The form follows a list
 * cursor through an observer that re-runs UpdateActions on every cursor notification, so enabling
 * always follows the focused row. Add and Edit run the lazily made TVeneerForm modally and then
 * put the focus back on the list. Closing by any route saves the list and accepts the dialog.
 * VeneerListForm keeps one instance, sized from the settings and centred each time the program
 * shows it.
 */
#include "ui/uVeneerListForm.h"

#include "base/uResourceStrings.h"
#include "model/uGlobalLists.h"
#include "settings/uGlobalSettings.h"
#include "storage/uUserMessage.h"
#include "storage/uVeneerListFile.h"
#include "ui/uFontFollower.h"
#include "ui/uMasterForm.h"
#include "ui/uVeneerForm.h"
#include "ui/uVeneersListViewFrame.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrix {

namespace {

// The first two display positions hold the built-in kinds ("no veneer" and the default veneer), which
// can be neither edited nor deleted.
constexpr int kFirstEditablePosition = 2;
// Display position of the default veneer; the editor is told when it is editing this kind.
constexpr int kDefaultVeneerPosition = 1;

// The action is added to aParent with a window-wide shortcut context, so its keys work anywhere in
// the active window; aParent owns it.
QAction *newAction(QWidget *aParent, const char *aName, TResString aCaption, const QList<QKeySequence> &aKeys)
{
    auto *action = new QAction(ResString(aCaption), aParent);
    action->setObjectName(QLatin1String(aName));
    action->setShortcuts(aKeys);
    action->setShortcutContext(Qt::WindowShortcut);
    aParent->addAction(action);
    return action;
}

QPointer<TVeneerListForm> &theForm()
{
    // A QPointer becomes null once the form is deleted, so VeneerListForm then makes a new one
    // instead of returning a dangling pointer.
    static QPointer<TVeneerListForm> form;
    return form;
}

void deleteTheForm()
{
    // Runs from both aboutToQuit and the post routine; after the first deletion the pointer is
    // null and deleting null does nothing.
    delete theForm().data();
}

} // namespace

// The buttons are built from the actions in the initialiser list, which works only because the
// header declares the actions before the buttons.
TVeneerListForm::TVeneerListForm(QWidget *aParent)
    : QDialog(aParent),
      ListViewFrame(new TVeneersListViewFrame(this)),
      AddAction(newAction(this, "AddAction", TResString::ButtonAdd, {QKeySequence(Qt::Key_Insert)})),
      // Tab reaches the command through the list's own key handling (see eventFilter).
      EditAction(newAction(this, "EditAction", TResString::VeneerEdit, {})),
      DeleteAction(newAction(this, "DeleteAction", TResString::VeneerDelete,
                             {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::SHIFT | Qt::Key_Delete)})),
      CloseAction(newAction(this, "CloseAction", TResString::VeneerClose, {QKeySequence(Qt::Key_Escape)})),
      AddButton(buttonFor(AddAction)),
      EditButton(buttonFor(EditAction)),
      DeleteButton(buttonFor(DeleteAction)),
      CloseButton(buttonFor(CloseAction)),
      fObserver(New<TCursorCallbackObserver>([this](IListOfItemsCursor *, bool) { UpdateActions(); }))
{
    setObjectName(QStringLiteral("VeneerListForm"));
    setWindowTitle(ResString(TResString::VeneerListCaption));
    AddButton->setObjectName(QStringLiteral("AddButton"));
    EditButton->setObjectName(QStringLiteral("EditButton"));
    DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("ButtonRow"));
    buttons->addWidget(AddButton);
    buttons->addWidget(EditButton);
    buttons->addWidget(DeleteButton);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListViewFrame, 1);
    layout->addLayout(buttons);

    connect(AddAction, &QAction::triggered, this, &TVeneerListForm::AddVeneer);
    connect(EditAction, &QAction::triggered, this, &TVeneerListForm::EditVeneer);
    connect(DeleteAction, &QAction::triggered, this, &TVeneerListForm::DeleteVeneer);
    connect(CloseAction, &QAction::triggered, this, &TVeneerListForm::CloseList);
    // A double click goes through EditVeneer, which checks the enabling itself, so double-clicking
    // a built-in kind does nothing.
    connect(ListViewFrame->ListView, &QTreeView::doubleClicked, this, &TVeneerListForm::EditVeneer);
    ListViewFrame->ListView->installEventFilter(this);
    FollowProgramFont(this, [this] { ListViewFrame->FontsChanged(); });
    // With no cursor yet, only Close is enabled.
    UpdateActions();
}

TVeneerListForm::~TVeneerListForm()
{
    // Unhooks from the cursor so it no longer calls back into a destroyed form.
    if (fCursor)
        fCursor->RemoveObserver(fObserver.get());
    fObserver->Detach();
}

// A button that stands for its command: clicking it triggers the command, and it follows its enabling.
QPushButton *TVeneerListForm::buttonFor(QAction *aAction)
{
    auto *button = new QPushButton(aAction->text(), this);
    // With auto-default off, Enter in the list does not press whichever button is nearest.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, aAction, &QAction::trigger);
    // QAction::changed fires for any property change; the lambda re-reads only the enabled state,
    // so the caption stays as it was at creation.
    connect(aAction, &QAction::changed, button, [button, aAction] { button->setEnabled(aAction->isEnabled()); });
    return button;
}

void TVeneerListForm::SetListCursor(const IListOfItemsCursorPtr &aCursor)
{
    // The old cursor is unhooked first so a replaced cursor stops driving UpdateActions.
    if (fCursor)
        fCursor->RemoveObserver(fObserver.get());
    fCursor = aCursor;
    if (fCursor) {
        fCursor->AddObserver(fObserver.get());
        // Focuses no kind, so the window always opens with Edit and Delete disabled.
        fCursor->SetCurrentIndex(-1);
    }
    // The frame ignores a cursor it already has; it then learns of the cleared index through its
    // own observer.
    ListViewFrame->SetListCursor(aCursor);
    UpdateActions();
}

IListOfVeneerPtr TVeneerListForm::veneerList() const
{
    return fCursor ? Supports<IListOfVeneer>(fCursor->ListOfItems()) : nullptr;
}

IVeneerPtr TVeneerListForm::currentVeneer() const
{
    return fCursor ? Supports<IVeneer>(fCursor->CurrentItem()) : nullptr;
}

void TVeneerListForm::UpdateActions()
{
    // Example: the default veneer at display position 1 has a current veneer but fails the
    // position test, so Edit and Delete stay off; Add only needs a list.
    const bool editable = currentVeneer() && fCursor->CurrentPosition() >= kFirstEditablePosition;
    AddAction->setEnabled(veneerList() != nullptr);
    EditAction->setEnabled(editable);
    DeleteAction->setEnabled(editable);
    CloseAction->setEnabled(true);
}

TVeneerForm *TVeneerListForm::Editor()
{
    // Parented to the form, so it is deleted with it.
    if (!fEditor)
        fEditor = new TVeneerForm(this);
    return fEditor;
}

void TVeneerListForm::focusList()
{
    ListViewFrame->ListView->setFocus(Qt::OtherFocusReason);
}

void TVeneerListForm::AddVeneer()
{
    const IListOfVeneerPtr list = veneerList();
    if (!list)
        return;
    TVeneerForm *editor = Editor();
    // A null veneer asks the editor for a new kind; the false flag says it is not the default one.
    editor->SetVeneer(nullptr, list, false);
    if (editor->exec() == QDialog::Accepted) {
        // The new kind has its own identifier already; it stands at the end until the list is sorted again.
        const IVeneerPtr veneer = editor->GetVeneer();
        list->AddVeneer(veneer, false);
        // The cursor is moved by identifier because the new kind's storage index is known only
        // after AddVeneer.
        fCursor->SetCurrentIndex(list->IndexOfVeneerID(veneer->GetID()));
    }
    focusList();
}

// The editor writes into the kind itself; the kind tells the list, which tells the rows.
void TVeneerListForm::EditVeneer()
{
    // Refreshes the enabling first, so the check below matches the cursor as it is now, for
    // example after the row change a double click causes.
    UpdateActions();
    const IVeneerPtr veneer = currentVeneer();
    if (!EditAction->isEnabled() || !veneer)
        return;
    TVeneerForm *editor = Editor();
    // The last argument tells the editor it holds the default veneer at display position 1.
    editor->SetVeneer(veneer, veneerList(), fCursor->CurrentPosition() == kDefaultVeneerPosition);
    editor->exec();
    focusList();
}

// Elements that name the deleted kind keep its identifier: they show a missing veneer until they get another.
void TVeneerListForm::DeleteVeneer()
{
    // Refreshes the enabling first, so the check below matches the cursor as it is now.
    UpdateActions();
    const IListOfVeneerPtr list = veneerList();
    const IVeneerPtr veneer = currentVeneer();
    if (!DeleteAction->isEnabled() || !list || !veneer)
        return;
    const TUserMessage question{ResString(TResString::VeneerDeleteCaption),
                                ResString(TResString::VeneerDeleteQuestion) + QLatin1Char(' ') + veneer->GetName(),
                                mbOKCancel, miQuestion};
    // Anything but OK leaves the list untouched.
    if (ShowMessageBox(question) != mrOK)
        return;
    // The row is taken before removal, while the storage index still names the deleted kind.
    const int row = ListViewFrame->RowOfStorageIndex(fCursor->CurrentIndex());
    list->RemoveVeneer(veneer);
    // Removing puts the display order back to storage order.
    ListViewFrame->SortAsSettingsSay();
    // The row that took the deleted kind's place is focused, so that several kinds can be deleted in a row.
    const int next = std::min(row, ListViewFrame->RowCount() - 1);
    fCursor->SetCurrentIndex(ListViewFrame->StorageIndexAt(next));
    focusList();
}

void TVeneerListForm::CloseList()
{
    // Without a list there is nothing to save, but the window still closes.
    if (const IListOfVeneerPtr list = veneerList())
        SaveVeneerList(*list);
    // Accepted is returned by every way of closing, including Esc.
    QDialog::done(QDialog::Accepted);
}

void TVeneerListForm::reject()
{
    // Esc, the close box and reject() all save the list through CloseList instead of discarding.
    CloseList();
}

int TVeneerListForm::ShowModal(QWidget *aOwner)
{
    // Kept in a QPointer, so an owner deleted before placement is treated as absent.
    fOwner = aOwner;
    return exec();
}

int TVeneerListForm::minimumButtonsWidth() const
{
    int width = 0;
    int count = 0;
    // Sums the four buttons' preferred widths, then adds spacing between them and the outer
    // margins.
    for (const QPushButton *button : {AddButton, EditButton, DeleteButton, CloseButton}) {
        width += button->sizeHint().width();
        ++count;
    }
    const QMargins margins = layout()->contentsMargins();
    // spacing() can be negative when the style decides; that is counted as zero.
    const int spacing = std::max(0, layout()->spacing());
    // Example: four 80-pixel buttons, spacing 6 and margins 9 and 9 give 320 + 18 + 18 = 356.
    return width + (count - 1) * spacing + margins.left() + margins.right();
}

void TVeneerListForm::placeWindow()
{
    // Only Width and Height of the stored record are used; the window is always centred, not put
    // back at Left and Top.
    const TWindowSettings settings = GetGlobalSettings()->GetApplicationSettings()->GetVeneerListWindowsSettings();
    const int minimum = minimumButtonsWidth();
    setMinimumWidth(minimum);
    // A stored size smaller than the buttons or the layout's minimum height is enlarged to it.
    resize(std::max(settings.Width, minimum), std::max(settings.Height, minimumSizeHint().height()));
    QWidget *centre = TMasterForm::Instance();
    if (!centre || !centre->isVisible())
        centre = fOwner ? fOwner->window() : nullptr;
    QRect area;
    if (centre && centre->isVisible())
        area = centre->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // No usable area leaves the position to the window system.
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
}

void TVeneerListForm::storePlacement() const
{
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    // The current record is read first so fields not set here keep their values.
    TWindowSettings placement = settings->GetVeneerListWindowsSettings();
    placement.Left = x();
    placement.Top = y();
    placement.Width = width();
    placement.Height = height();
    settings->SetVeneerListWindowsSettings(placement);
}

void TVeneerListForm::showEvent(QShowEvent *aEvent)
{
    // A spontaneous show comes from the window system, such as restoring from minimised; only a
    // show by the program re-places the window.
    if (!aEvent->spontaneous())
        placeWindow();
    QDialog::showEvent(aEvent);
    UpdateActions();
    // The list gets the focus so the keys act on rows at once.
    focusList();
}

void TVeneerListForm::hideEvent(QHideEvent *aEvent)
{
    // Only a hide by the program, such as closing, records the placement; minimising does not.
    if (!aEvent->spontaneous())
        storePlacement();
    QDialog::hideEvent(aEvent);
}

bool TVeneerListForm::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aWatched == ListViewFrame->ListView && aEvent->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(aEvent);
        // Tab edits only while there is a kind to edit; otherwise it moves on as usual.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier && EditAction->isEnabled()) {
            EditAction->trigger();
            // Returning true stops the list from also handling the Tab.
            return true;
        }
    }
    return QDialog::eventFilter(aWatched, aEvent);
}

TVeneerListForm *VeneerListForm()
{
    if (!theForm()) {
        // The instance is a child of the master window.
        theForm() = new TVeneerListForm(TMasterForm::Instance());
        // Freed when the program ends, while the settings its list view writes to are still there.
        static const bool once = [] {
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, &deleteTheForm);
            qAddPostRoutine(deleteTheForm);
            return true;
        }();
        Q_UNUSED(once);
    }
    return theForm();
}

void ShowVeneerList(QWidget *aOwner)
{
    TVeneerListForm *form = VeneerListForm();
    // The cursor is set on every call, which also clears the focused kind.
    form->SetListCursor(GetVeneersCursor());
    form->ShowModal(aOwner);
}

} // namespace kestrix
