#pragma once
// The window in which an order is typed: one list of cut items in one of three roles, the elements of a
// set of a sheet (an order), the off-cuts of a sheet, or the elements of a library set. It adds, edits,
// renames, deletes, selects and searches items itself; the commands on the list as a whole (the item
// clipboard, aggregate, reduce, change veneers, the exporters, printing, the report, the library panel
// and cutting the order) call one protected function each, filled in elsewhere.

#include "model/Kestrix_TLB.h"
#include "model/uDimensionCalc.h"
#include "ui/uCallbackObserver.h"
#include "ui/uMeOverlayLFormWithListOfItems.h"
#include "ui/uWindowManager.h"

#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

class QTimer;
class QToolButton;

namespace kestrix {

class TBottomInfoFrame;
class TLibraryPanel;
struct TListCommandResult;
class TNaviButtonsBarFrame;

enum TShowedItemsType : std::uint8_t { sitSheetedElements, sitSheetedWastes, sitLibraryELements };

// What the window would hand the navigation bar (kept together until the bar exists).
struct TNaviBarState
{
    int Levels = 0;             // levels shown: 3 with a sheet, 2 without
    IStorageSheetPtr Sheet;     // the current sheet
    IListOfElementsPtr Set;     // the current set (element lists only)
    IListOfItemsPtr List;       // the shown list
    IListOfItemsPtr Level2List; // the sheet's sets, the level-2 drop-down
};

class TItemListForm : public TMeOverlayLFormWithListOfItems, public IListWindow
{
    Q_OBJECT

public:
    // Row flags, as the filler finds them.
    enum TRowFlag : std::uint32_t {
        rfInvalid = 1u << 0,
        rfLengthMarked = 1u << 1,
        rfWidthMarked = 1u << 2,
        rfVeneerTopMarked = 1u << 3,
        rfVeneerBottomMarked = 1u << 4,
        rfVeneerLeftMarked = 1u << 5,
        rfVeneerRightMarked = 1u << 6,
        rfSheetTestFailed = 1u << 7,
    };

    // Time from showing an empty list to the add dialog opening by itself.
    static constexpr int kEmptyListAddDelayMs = 500;

    explicit TItemListForm(TShowedItemsType aType, QWidget *aParent = nullptr);
    ~TItemListForm() override;

    TShowedItemsType ItemsType() const { return fMyItemsType; }
    bool IsWasteList() const { return fMyItemsType == sitSheetedWastes; }

    // The shown list: observed, every change of it refreshes the window.
    IListOfItemsPtr GetCutItems() const { return fItems; }
    void SetCutItems(const IListOfItemsPtr &aItems);
    IStorageSheetPtr GetStorageSheet() const { return fStorageSheet; }
    void SetStorageSheet(const IStorageSheetPtr &aSheet);

    // IListWindow
    TOverlayLForm *Form() override { return this; }
    TSWCase WindowCase() const override;
    void SetWindowData(const TListWindowData &aData, bool aAlreadyShown) override;
    TListWindowData WindowData() const override;

    void ShowMe() override;
    void HideMe() override;
    // Saves the list: the set into the sheet's folder, the sheet's off-cut stock, or the library set.
    void DoActionBeforeHide() override;

    // The commands the window carries out itself.
    void ItemAdd();
    void ItemEdit();
    void ItemDelete();
    void UpdateCommands() override;

    // The exporters behind the Save button (element lists of a sheet only).
    void SetExporters(const QStringList &aNames);

    QAction *AddAction() const { return fItemAdd; }
    QAction *DeleteAction() const { return fItemDelete; }
    QAction *EditAction() const { return fItemEdit; }
    QAction *CutAction() const { return fCutAction; }
    QAction *CopyAction() const { return fCopyAction; }
    QAction *PasteAction() const { return fPasteAction; }
    QAction *ProcessTaskAction() const { return fProcessTask; }
    QAction *OpenLibraryAction() const { return fOpenLibrary; }
    QAction *ImportAction() const { return fImportAction; }
    QAction *AggregateAction() const { return fAggregateAction; }
    QAction *ReduceAction() const { return fReduceAction; }
    QAction *VeneersChangeAction() const { return fVeneersChangeAction; }
    QAction *SaveSetAction() const { return fSaveSetAction; }
    const std::vector<QAction *> &ExporterActions() const { return fExporterActions; }
    QAction *PrintAction() const { return fPrintAction; }
    QAction *PrintPreviewAction() const { return fPrintPreViewAction; }
    QAction *ReportAction() const { return fReportAction; }
    QToolButton *ListToolsButton() const { return fListToolsButton; }
    TNaviButtonsBarFrame *NaviBar() const { return fNaviBarFrame; }
    // The library panel beside the list (element lists; made on first use).
    TLibraryPanel *LibraryPanel() const { return fLibraryPanel; }
    QToolButton *SaveButton() const { return fSaveButton; }
    TBottomInfoFrame *BottomInfoFrame() const { return fBottomInfoFrame; }
    // The context menu's entry for a command (null when the menu does not offer it).
    QAction *ContextMenuEntry(QAction *aCommand) const;
    QTimer *EmptyListTimer() const { return fTimer; }
    const TNaviBarState &NaviBarState() const { return fNaviBar; }

    // The cell texts as the rows show them (tests, the search).
    QString CellTextOf(IInterface *aItem, int aColumn) const;
    // Whether aItem matches a search text.
    bool Matches(IInterface *aItem, const QString &aText) const;

protected:
    // ---- the commands of the item clipboard and the list as a whole (uItemListFormCommands.cpp) ----
    virtual void OnCutAction();
    virtual void OnCopyAction();
    virtual void OnPasteAction();
    virtual void OnProcessTask();
    virtual void OnOpenLibrary();
    // Parts from a CSV file or pasted spreadsheet rows, added to the list as typed elements are.
    virtual void OnImportAction();
    virtual void OnAggregateAction();
    virtual void OnReduceAction();
    virtual void OnVeneersChangeAction();
    virtual void OnExporterAction(int aIndex);
    virtual void OnPrintAction();
    virtual void OnPrintPreviewAction();
    virtual void OnReportAction();
    // Whether aItem lies on the item clipboard as cut (drawn grey).
    virtual bool IsItemCut(IInterface *aItem) const;
    // Whether the item clipboard holds items of this list's kind (Paste).
    virtual bool ClipboardHoldsItemsOfMyKind() const;
    // Whether the library panel is shown (the add dialog's "Library" opens it when hidden).
    virtual bool IsLibraryPanelVisible() const;
    // Whether the print settings report at least one printer.
    virtual bool PrintersAvailable() const;

    // ---- the base's parts ----
    void FillRows() override;
    QString PlaceholderText() const override;
    QString CellText(const TListRow &aRow, int aColumn) const override;
    void PaintCell(QPainter &aPainter, const QStyleOptionViewItem &aOption, const TListRow &aRow,
                   int aColumn) const override;
    bool ItemMatches(IInterface *aItem, const QString &aText) const override;
    void NameEdited(const TListRow &aRow, const QString &aText) override;
    bool ListKeyPressed(QKeyEvent *aEvent) override;
    void ListDoubleClicked(int aRow) override;
    void ListMouseMoved(int aRow, const QPoint &aPos) override;
    void PrepareContextMenu() override;
    void FocusedRowChanged() override;
    void SelectionChanged() override;

private:
    enum TColumnKind : std::uint8_t {
        ckName,
        ckLength,
        ckWidth,
        ckVeneerTop,
        ckVeneerBottom,
        ckVeneerLeft,
        ckVeneerRight,
        ckStructure,
        ckCount
    };

    void buildActions();
    void buildToolBar();
    void buildContextMenu();
    void setupColumns();
    void storeSettings();
    TColumnKind columnKind(int aColumn) const;
    int automaticWidth(TColumnKind aKind, const QString &aCaption) const;
    void listChanged();
    void observe(const IListOfItemsPtr &aItems);
    void updateNaviBar();
    void setUpNaviBarHandlers();
    void reportSaveFailure(const QString &aName, const QString &aFolder) const;
    void elementAddLoop();
    void wasteAddLoop();
    void editWaste(const ICutWastePtr &aWaste);
    void editElement(const ICutElementPtr &aElement);
    IInterface *itemToFocusAfterDelete() const;
    void timerFired();
    std::uint32_t judgeRow(IInterface *aItem, IListOfVeneer *aVeneers, TCutItemErrorStatusSet *aSheetStatus = nullptr,
                           TCutItemErrorStatusSet *aVeneerStatus = nullptr, bool *aWidthWrong = nullptr,
                           bool *aHeightWrong = nullptr) const;
    QString veneerCellText(ICutElement *aElement, TColumnKind aKind) const;
    bool dimensionValue(const TListRow &aRow, TColumnKind aKind, TDimensionValue &aValue) const;
    void showRowHint(int aRow);
    void lastListToolUsed(QAction *aAction);
    // The selection and focus a list command leaves behind.
    void applyCommandResult(const TListCommandResult &aResult);
    void makeLibraryPanel();
    void libraryElementsAdded(const std::vector<ICutElementPtr> &aElements);

    TShowedItemsType fMyItemsType;
    IListOfItemsPtr fItems;
    IStorageSheetPtr fStorageSheet;
    TCallbackObserverPtr fObserver;
    QTimer *fTimer = nullptr;
    TBottomInfoFrame *fBottomInfoFrame = nullptr;
    TNaviBarState fNaviBar;
    TNaviButtonsBarFrame *fNaviBarFrame = nullptr;
    TLibraryPanel *fLibraryPanel = nullptr;
    int fHintRow = -1;

    QAction *fItemAdd = nullptr;
    QAction *fItemDelete = nullptr;
    QAction *fItemEdit = nullptr;
    QAction *fCutAction = nullptr;
    QAction *fCopyAction = nullptr;
    QAction *fPasteAction = nullptr;
    QAction *fProcessTask = nullptr;
    QAction *fOpenLibrary = nullptr;
    QAction *fImportAction = nullptr;
    QAction *fAggregateAction = nullptr;
    QAction *fReduceAction = nullptr;
    QAction *fVeneersChangeAction = nullptr;
    QAction *fSaveSetAction = nullptr;
    std::vector<QAction *> fExporterActions;
    QAction *fPrintAction = nullptr;
    QAction *fPrintPreViewAction = nullptr;
    QAction *fReportAction = nullptr;
    QToolButton *fListToolsButton = nullptr;
    QToolButton *fSaveButton = nullptr;
    QAction *fSaveButtonAction = nullptr;
    QMenu *fSaveMenu = nullptr;
    // The context menu's own entries, so that hiding one leaves the tool bar as it is.
    std::vector<std::pair<QAction *, QAction *>> fMenuEntries; // command, entry
};

// The window factories of the three roles (the window manager's): the sort kind and direction come from
// the role's settings, and go back there when the window is destroyed.
TItemListForm *CreateSheetedItemsForm(QWidget *aParent = nullptr);
TItemListForm *CreateSheetedWastesForm(QWidget *aParent = nullptr);
TItemListForm *CreateLibraryItemsForm(QWidget *aParent = nullptr);

} // namespace kestrix
