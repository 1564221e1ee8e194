#pragma once
// What the sheet and set list windows share: the wait cursor of a long command, the confirmation of a
// deletion, the item a deletion leaves selected, the selection of pasted items, a key filter for the
// list view, printing and previewing a list report, and the time text of a set.

#include "reports/uPrintJob.h"
#include "ui/uMeOverlayLFormWithListOfItems.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QFontMetrics;

namespace kestrix {

// Shows the wait cursor while it lives.
class TWaitCursor
{
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};

// Asks aText under aCaption with OK and Cancel (question icon); true on OK.
bool ConfirmWithUser(const QString &aCaption, const QString &aText);
// Tells the user about a failure (warning icon, OK); the application's title when aCaption is empty.
void TellUser(const QString &aCaption, const QString &aText);

// The item to select once the selected items of aWindow are gone: the first unselected item at or after
// the focused row, else the nearest unselected item before it; null when none is left.
IInterfacePtr ItemAfterDeletion(const TMeOverlayLFormWithListOfItems &aWindow);

// Clears the selection, selects aItems and focuses the last of them.
void SelectItems(TMeOverlayLFormWithListOfItems &aWindow, const std::vector<IInterfacePtr> &aItems);

// Print and Preview are offered while the printer store knows at least one printer.
bool PrintersAvailable();
// Shows the job of aRequest in the print preview, in a window of its own; nothing when the job has no
// page (the job has told the user why).
void PreviewListReport(const TPrintRequest &aRequest);

// The width a column needs to show each of aTexts (cell insets included).
int ColumnWidthFor(const QFontMetrics &aMetrics, const QStringList &aTexts);

// A count with the pieces unit: "12 pcs".
QString PiecesText(int aCount);

// "yyyy-mm-dd hh:mm:ss" of a set's time (days since 30 December 1899, local time); empty for none.
QString SetTimeText(double aTime);

// Passes the events of a watched object to a function before the object sees them; the function
// returns whether it used the event. The list windows see their list view's keys this way, Tab
// included (the view would give Tab to the focus chain), and the resizing of its viewport.
class TEventHook : public QObject
{
public:
    using THandler = std::function<bool(QEvent *aEvent)>;
    // Lives as long as aWatched.
    TEventHook(QObject *aWatched, THandler aHandler);

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    THandler fHandler;
};

} // namespace kestrix
