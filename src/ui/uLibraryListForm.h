#pragma once
// What the list windows over the library on disk (the sheet list and the set lists) have in common
// beyond the list-window base: Enter and a double click open the row's item (the row that adds one adds
// one), Tab edits it, an in-place rename renames every selected item, Print and Preview print the
// window's list report, the name column follows the view's width, commands are made alike, and a
// change of many items runs inside one bracket.

#include "ui/uListWindowSupport.h"
#include "ui/uMeOverlayLFormWithListOfItems.h"

#include <QKeySequence>
#include <QList>

#include <vector>

class QAction;
class QKeyEvent;

namespace kestrix {

class IWindowManager;

class TNaviButtonsBarFrame;

class TLibraryListForm : public TMeOverlayLFormWithListOfItems
{
    Q_OBJECT

public:
    explicit TLibraryListForm(QWidget *aParent = nullptr);

    // The window's list report, printed on its printer or shown in the preview; while enabled.
    void PrintItems();
    void PreviewItems();
    // The navigation bar over the list.
    TNaviButtonsBarFrame *NaviBar() const { return fNaviBar; }
    QAction *PrintAction() const { return fPrint; }
    QAction *PrintPreViewAction() const { return fPrintPreView; }

    // Print and Preview: the list is not empty and the printer store knows a printer.
    void UpdateCommands() override;

protected:
    // Adds a new item (the dialog that asks for it, and what follows).
    virtual void AddItem() = 0;
    // Edits the current item, when its command is enabled.
    virtual void EditItem() = 0;
    // Opens the current item; on the row that adds one, adds one.
    virtual void OpenItem() = 0;
    // Gives aItem the name aName (not empty) and writes it at once.
    virtual void RenameItem(const IInterfacePtr &aItem, const QString &aName) = 0;
    // What Print and Preview print.
    virtual TPrintRequest PrintRequest() const = 0;

    // The focused item as I (null on the row that adds one), and the selected items that answer I, in
    // display order.
    template <class I> IPtr<I> FocusedAs() const { return Supports<I>(FocusedItem()); }
    // The focused item, else the first selected one: what the history remembers of the window.
    template <class I> IPtr<I> FocusedOrFirstSelectedAs() const
    {
        if (IPtr<I> focused = FocusedAs<I>())
            return focused;
        return Selects().empty() ? nullptr : Supports<I>(Selects().front());
    }
    template <class I> std::vector<IPtr<I>> SelectedAs() const
    {
        std::vector<IPtr<I>> items;
        for (const IInterfacePtr &item : Selects())
            if (IPtr<I> typed = Supports<I>(item))
                items.push_back(typed);
        return items;
    }
    // Selects aItem alone and focuses it, when it is listed.
    void SelectIfListed(IInterface *aItem);

    // A command of the window with its shortcuts, live while the window holds the focus.
    QAction *AddCommand(const QString &aCaption, const QList<QKeySequence> &aKeys = {});

    // A change of several items: the wait cursor, and the window and the window manager each announce
    // their change once, at the end (the window refreshes then).
    class TChangeBracket
    {
    public:
        explicit TChangeBracket(TLibraryListForm &aWindow);
        ~TChangeBracket();
        TChangeBracket(const TChangeBracket &) = delete;
        TChangeBracket &operator=(const TChangeBracket &) = delete;
        // Null when the program has none (the window tests).
        IWindowManager *Manager() const { return fManager; }

    private:
        TWaitCursor fWait;
        TLibraryListForm &fWindow;
        IWindowManager *fManager;
    };

    bool ListKeyPressed(QKeyEvent *aEvent) override;
    void ListDoubleClicked(int aRow) override;
    // The edited row's item joins the selection, and every selected item takes the name.
    void NameEdited(const TListRow &aRow, const QString &aText) override;

private:
    bool listViewKey(QKeyEvent *aEvent);

    TNaviButtonsBarFrame *fNaviBar = nullptr;

    QAction *fPrint = nullptr;
    QAction *fPrintPreView = nullptr;
};

} // namespace kestrix
