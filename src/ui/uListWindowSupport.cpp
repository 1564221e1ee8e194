/*
 * Small helpers shared by the list windows: a wait cursor held for a scope, message boxes that
 * confirm or warn, the choice of which item to focus after a deletion, reselecting items, a print
 * preview of a list report, column width and text formatting, and an event filter that passes
 * events to a function.
 */
#include "ui/uListWindowSupport.h"

#include "base/uResourceStrings.h"
#include "reports/uListOfPrinters.h"
#include "storage/uUserMessage.h"
#include "ui/uPreviewForm.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace kestrix {

TWaitCursor::TWaitCursor()
{
    // Override cursors stack in Qt, so nested TWaitCursor objects each restore one level when they
    // are destroyed.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TWaitCursor::~TWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

bool ConfirmWithUser(const QString &aCaption, const QString &aText)
{
    TUserMessage message;
    message.Caption = aCaption;
    message.Text = aText;
    message.Buttons = mbOKCancel;
    message.Icon = miQuestion;
    // Any result other than OK counts as a refusal.
    return ShowMessageBox(message) == mrOK;
}

void TellUser(const QString &aCaption, const QString &aText)
{
    TUserMessage message;
    // An empty caption falls back to the application title.
    message.Caption = aCaption.isEmpty() ? ResString(TResString::ApplicationTitle) : aCaption;
    message.Text = aText;
    message.Buttons = mbOK;
    message.Icon = miWarning;
    ShowMessageBox(message);
}

IInterfacePtr ItemAfterDeletion(const TMeOverlayLFormWithListOfItems &aWindow)
{
    const int count = aWindow.ItemRowCount();
    // The focused row is clamped into range; with no rows it becomes 0, neither loop runs, and the
    // result is null.
    const int focused = std::clamp(aWindow.FocusedRow(), 0, std::max(count - 1, 0));
    auto unselected = [&](int aRow) { return !aWindow.IsSelected(aWindow.Row(aRow).Item.get()); };
    // The first unselected row from the focused one downwards wins, then the nearest one above it.
    // Example: five rows with rows 2 and 3 selected and focus on 2 give row 4; with rows 2 to 4
    // selected, row 1.
    for (int row = focused; row < count; ++row)
        if (unselected(row))
            return aWindow.Row(row).Item;
    for (int row = std::min(focused, count) - 1; row >= 0; --row)
        if (unselected(row))
            return aWindow.Row(row).Item;
    return nullptr;
}

void SelectItems(TMeOverlayLFormWithListOfItems &aWindow, const std::vector<IInterfacePtr> &aItems)
{
    if (aItems.empty())
        return;
    aWindow.SelectAsOnly(aItems.back().get());
    for (const IInterfacePtr &item : aItems)
        aWindow.SelectItem(item.get(), true);
    // Commands are updated once, after all items are selected.
    aWindow.UpdateCommands();
}

bool PrintersAvailable()
{
    return TListOfMyPrinters::Instance().Count() > 0;
}

void PreviewListReport(const TPrintRequest &aRequest)
{
    TPrintJob job;
    // When no job can be built, no preview is shown.
    if (!BuildPrintJob(aRequest, job))
        return;
    auto *preview = new TPreviewForm(std::move(job));
    // The preview deletes itself when closed and blocks the other windows while open; this
    // function returns right after show.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowModality(Qt::ApplicationModal);
    preview->resize(900, 700);
    preview->show();
}

int ColumnWidthFor(const QFontMetrics &aMetrics, const QStringList &aTexts)
{
    int width = 0;
    for (const QString &text : aTexts)
        width = std::max(width, aMetrics.horizontalAdvance(text));
    // The cells are inset 4 pixels on the left and 6 on the right; a caption also needs the header's
    // margins and room for the sort arrow.
    return width + 24;
}

QString PiecesText(int aCount)
{
    return QString::number(aCount) + QLatin1Char(' ') + ResString(TResString::Pieces);
}

QString SetTimeText(double aTime)
{
    // Zero, negative, NaN and infinite values give an empty text; the !(aTime > 0) form also
    // catches NaN.
    if (!(aTime > 0) || !std::isfinite(aTime))
        return {};
    // The whole part counts days from the base date below, and the fraction is the time of day.
    // Example: 1.25 gives the day after the base date at 06:00:00.
    const double days = std::floor(aTime);
    const qint64 milliseconds = std::llround((aTime - days) * 86400000.0);
    // Counted in UTC so that no daylight-saving step shifts the wall-clock time the value holds.
    const QDateTime time =
        QDateTime(QDate(1899, 12, 30).addDays(qint64(days)), QTime(0, 0), Qt::UTC).addMSecs(milliseconds);
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The hook is a child of the watched object, so it is deleted together with it.
TEventHook::TEventHook(QObject *aWatched, THandler aHandler) : QObject(aWatched), fHandler(std::move(aHandler))
{
    aWatched->installEventFilter(this);
}

bool TEventHook::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    // A handler that returns true swallows the event; otherwise normal processing goes on.
    if (fHandler && fHandler(aEvent))
        return true;
    return QObject::eventFilter(aWatched, aEvent);
}

} // namespace kestrix
