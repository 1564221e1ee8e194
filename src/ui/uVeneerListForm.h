#pragma once
// "List of veneers": the window in which the user adds, edits and deletes the veneer kinds of the
// process-wide list. It is shown modally; closing it writes the veneer files.

#include "model/Kestrix_TLB.h"
#include "ui/uCallbackObserver.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QPushButton;

namespace kestrix {

class TVeneerForm;
class TVeneersListViewFrame;

class TVeneerListForm : public QDialog
{
    Q_OBJECT

public:
    explicit TVeneerListForm(QWidget *aParent = nullptr);
    ~TVeneerListForm() override;

    // Follows aCursor (its list is the one edited) with no kind focused.
    void SetListCursor(const IListOfItemsCursorPtr &aCursor);
    IListOfItemsCursorPtr ListCursor() const { return fCursor; }
    void UpdateActions();
    // Shows the window modally, centred on the master window (or, without one, on aOwner's window).
    int ShowModal(QWidget *aOwner = nullptr);

    // The editor of one kind, made on first use and kept with the window.
    TVeneerForm *Editor();

    // The commands; Edit and Delete do nothing while they are disabled.
    void AddVeneer();
    void EditVeneer();
    void DeleteVeneer();
    // Writes the veneer files and closes the window; a failed write is reported and the window closes all the same.
    void CloseList();
    // Esc and the window's close button close the list as Close does.
    void reject() override;

    TVeneersListViewFrame *const ListViewFrame;
    QAction *const AddAction;
    QAction *const EditAction;
    QAction *const DeleteAction;
    QAction *const CloseAction;
    QPushButton *const AddButton;
    QPushButton *const EditButton;
    QPushButton *const DeleteButton;
    QPushButton *const CloseButton;

protected:
    void showEvent(QShowEvent *aEvent) override;
    void hideEvent(QHideEvent *aEvent) override;
    // Tab in the list edits the focused kind.
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    QPushButton *buttonFor(QAction *aAction);
    IListOfVeneerPtr veneerList() const;
    IVeneerPtr currentVeneer() const;
    int minimumButtonsWidth() const;
    void placeWindow();
    void storePlacement() const;
    void focusList();

    IListOfItemsCursorPtr fCursor;
    TCursorCallbackObserverPtr fObserver;
    TVeneerForm *fEditor = nullptr;
    QPointer<QWidget> fOwner;
};

// The program's list window, made on first use and kept to the end of the program.
TVeneerListForm *VeneerListForm();
// What the "Veneers" command of the list windows does: gives the window the process-wide veneer cursor
// and shows it modally over aOwner's window; returns when the window is closed (the veneer files written).
void ShowVeneerList(QWidget *aOwner = nullptr);

} // namespace kestrix
