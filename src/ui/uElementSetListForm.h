#pragma once
// The list of element sets, in one of two roles chosen when it is made: the orders of one storage sheet,
// or the library of standard element sets. One row per set with its name, (for orders, when the
// settings ask for it) its time, its number of elements and (for orders) whether it was cut; the last
// row adds a set. Sets are added, renamed, copied, moved and deleted here, each change written into the
// set folder at once: the sheet's folder for orders, the library folder for library sets.
//
// The window manager (uWindowManager.h) shows the other windows and the item clipboard
// (uListClipboard.h) holds copied and cut sets; without them those commands do nothing.

#include "model/Kestrix_TLB.h"
#include "reports/uPrintJob.h"
#include "ui/uLibraryListForm.h"
#include "ui/uWindowManager.h"

#include <QString>

class QAction;

namespace kestrix {

class TCallbackObserver;

class TElementSetListForm : public TLibraryListForm, public IListWindow
{
    Q_OBJECT

public:
    // aItsSheetListOfSets: the orders of a sheet; otherwise the library of element sets.
    explicit TElementSetListForm(bool aItsSheetListOfSets, QWidget *aParent = nullptr);
    ~TElementSetListForm() override;

    bool ItsSheetListOfSets() const { return fItsSheetListOfSets; }
    const IStorageSheetPtr &StorageSheet() const { return fStorageSheet; }
    const IListOfElementSetsPtr &ElementSetsList() const { return fElementSetsList; }
    // Orders: the sheet and its sets (read from its folder on first use).
    void SetStorageSheet(const IStorageSheetPtr &aSheet);
    // The sets shown (the library role takes the process-wide library).
    void SetElementSetsList(const IListOfElementSetsPtr &aList);
    bool GroupWasOrToCut() const { return f_GroupWasOrToCut; }
    void SetGroupWasOrToCut(bool aValue);
    // The folder of the window's set files: the sheet's folder (empty while the sheet has none) or the
    // library folder.
    QString SetFolder() const;

    // The focused set; null on the row that adds one.
    IListOfElementsPtr CurrentSet() const;
    void SetCurrentSet(const IListOfElementsPtr &aSet);

    // ---- the list window of the window manager ----
    TOverlayLForm *Form() override { return this; }
    TSWCase WindowCase() const override { return fItsSheetListOfSets ? swSheetedSets : swLibrabrySets; }
    void SetWindowData(const TListWindowData &aData, bool aAlreadyShown) override;
    TListWindowData WindowData() const override;
    void ShowMe() override;

    // ---- commands ----
    void AddSet();
    // Renames the current set.
    void EditSet();
    void DeleteSets();
    // On the row that adds a set: AddSet. Otherwise the elements of the current set.
    void ViewSet();
    void ShowOffCuts();
    // Back to the sheet list.
    void CloseForm();
    // Library only: saves the library, reads it again from its folder and shows it.
    void Reload();
    void ToggleGroupWasCut();
    void CutSets();
    void CopySets();
    void PasteSets();

    QAction *ElementSetAddAction() const { return fElementSetAdd; }
    QAction *ElementSetDeleteAction() const { return fElementSetDelete; }
    QAction *ElementSetEditAction() const { return fElementSetEdit; }
    QAction *ViewSetAction() const { return fViewSet; }
    QAction *WasteListAction() const { return fWasteList; }
    QAction *CloseFormAction() const { return fCloseForm; }
    QAction *RefreshBaseAction() const { return fRefreshBase; }
    QAction *GroupWasCutAction() const { return fGroupWasCut; }
    QAction *CutAction() const { return fCut; }
    QAction *CopyAction() const { return fCopy; }
    QAction *PasteAction() const { return fPaste; }

    void UpdateCommands() override;

protected:
    void FillRows() override;
    QString PlaceholderText() const override;
    QString CellText(const TListRow &aRow, int aColumn) const override;
    void PaintCell(QPainter &aPainter, const QStyleOptionViewItem &aOption, const TListRow &aRow,
                   int aColumn) const override;
    void RenameItem(const IInterfacePtr &aItem, const QString &aName) override;
    TPrintRequest PrintRequest() const override;
    void AddItem() override { AddSet(); }
    void EditItem() override { EditSet(); }
    void OpenItem() override { ViewSet(); }
    void FocusedRowChanged() override;
    void SortChanged() override;

private:
    enum TSetColumn { scName, scTime, scCount, scWasCut };

    void buildCommands();
    void setUpNaviBar();
    // The columns of the role; the time column only while the settings show set times.
    void buildColumns();
    void storeSettings() const;
    void updateTitle();
    void observe(const IListOfElementSetsPtr &aList);
    TSetColumn columnKind(int aColumn) const;
    // Asks for the set's name in the "Element set" dialog; true on OK (the set then has the name).
    bool askSetName(const IListOfElementsPtr &aSet);
    // Writes the set into the window's folder at once; a failure is told to the user and the set stays
    // in memory, marked to be written again.
    bool saveSet(const IListOfElementsPtr &aSet);
    // Saves the library so that every set has its files in the library folder; false when one has not.
    bool saveWholeLibrary();
    // The folder a set is saved into, made when the sheet has none yet; empty when it cannot be.
    QString folderForSaving();

    const bool fItsSheetListOfSets;
    IStorageSheetPtr fStorageSheet;
    IListOfElementSetsPtr fElementSetsList;
    bool f_GroupWasOrToCut = false;
    bool fReloading = false;
    bool fShowTime = false;
    std::vector<TSetColumn> fColumnKinds;
    IPtr<TCallbackObserver> fListObserver;

    QAction *fElementSetAdd = nullptr;
    QAction *fElementSetDelete = nullptr;
    QAction *fElementSetEdit = nullptr;
    QAction *fViewSet = nullptr;
    QAction *fWasteList = nullptr;
    QAction *fCloseForm = nullptr;
    QAction *fRefreshBase = nullptr;
    QAction *fGroupWasCut = nullptr;
    QAction *fCut = nullptr;
    QAction *fCopy = nullptr;
    QAction *fPaste = nullptr;
};

} // namespace kestrix
