#pragma once
// The list of storage sheets: the window the program starts with. One row per sheet of the library
// with its name, board length ("Reel" for a reel) and width, grain, stock and number of orders; the last
// row adds a sheet. From here the user adds, edits, copies and deletes sheets, opens a sheet's orders,
// the library of element sets and the archive, and saves the whole library.
//
// The sheet dialog and the item clipboard belong to the program: the dialog is reached through
// SetSheetEditor, the clipboard through uListClipboard.h. The window manager (uWindowManager.h) shows
// the other windows; without one (the window tests) those commands do nothing.

#include "model/Kestrix_TLB.h"
#include "model/uDimensionCalc.h"
#include "reports/uPrintJob.h"
#include "ui/uLibraryListForm.h"
#include "ui/uWindowManager.h"

#include <QString>

#include <functional>

class QAction;

namespace kestrix {

class TCallbackObserver;

// Shows aSheet in the sheet dialog titled aCaption, modally over aOwner; on OK the dialog has written
// its values into the sheet and the result is true.
using TSheetEditor = std::function<bool(const IStorageSheetPtr &aSheet, const QString &aCaption, QWidget *aOwner)>;
// Installs the program's sheet dialog and returns the editor it replaces. Without one, adding and
// editing a sheet change nothing.
TSheetEditor SetSheetEditor(TSheetEditor aEditor);

// The error log's code for a sheet deleted while its folder is already gone.
inline constexpr int kErrorSheetFolderMissing = 40;

class TSheetListForm : public TLibraryListForm, public IListWindow
{
    Q_OBJECT

public:
    // Shows the process-wide sheet library, sorted as the application settings say.
    explicit TSheetListForm(QWidget *aParent = nullptr);
    ~TSheetListForm() override;

    const IListOfStorageSheetsPtr &Items() const { return fItems; }
    // The focused sheet; null on the row that adds one.
    IStorageSheetPtr CurrentSheet() const;
    // Selects aSheet alone and focuses it (nothing when it is not listed).
    void SetCurrentSheet(const IStorageSheetPtr &aSheet);

    // ---- the list window of the window manager ----
    TOverlayLForm *Form() override { return this; }
    TSWCase WindowCase() const override { return swSheetList; }
    void SetWindowData(const TListWindowData &aData, bool aAlreadyShown) override;
    TListWindowData WindowData() const override;
    void ShowMe() override;

    // ---- commands ----
    void AddSheet();
    void EditSheet();
    void DeleteSheets();
    // On the row that adds a sheet: AddSheet. Otherwise the orders of the current sheet.
    void ViewOrders();
    void ViewLibrary();
    // The archive window, modally, for the current sheet.
    void ShowArchiwum();
    void CopySheets();
    void PasteSheets();
    // Saves every sheet and the library of element sets, and says how it went.
    void SaveStorage();

    QAction *SheetAddAction() const { return fSheetAdd; }
    QAction *SheetDeleteAction() const { return fSheetDelete; }
    QAction *SheetEditAction() const { return fSheetEdit; }
    QAction *ViewSheetListOfSetsAction() const { return fViewSheetListOfSets; }
    QAction *ViewLibraryAction() const { return fViewLibrary; }
    QAction *ArchiwumFileAction() const { return fArchiwumFile; }
    QAction *CopyAction() const { return fCopy; }
    QAction *CutAction() const { return fCut; }
    QAction *PasteAction() const { return fPaste; }
    QAction *SaveAction() const { return fSave; }
    QAction *VeenersListAction() const { return VeneersAction(); }

    void UpdateCommands() override;

protected:
    void FillRows() override;
    QString PlaceholderText() const override;
    QString CellText(const TListRow &aRow, int aColumn) const override;
    void PaintCell(QPainter &aPainter, const QStyleOptionViewItem &aOption, const TListRow &aRow,
                   int aColumn) const override;
    void RenameItem(const IInterfacePtr &aItem, const QString &aName) override;
    TPrintRequest PrintRequest() const override;
    void AddItem() override { AddSheet(); }
    void EditItem() override { EditSheet(); }
    void OpenItem() override { ViewOrders(); }
    void FocusedRowChanged() override;
    void SortChanged() override;

private:
    enum TColumn { colName, colLength, colWidth, colStructure, colCount, colCountOfOrders };

    void buildCommands();
    void setUpNaviBar();
    void buildColumns();
    void storeSettings() const;
    // Moves the sheet's folder to the trash; a folder already gone is logged. False when the folder is
    // there and could not be moved.
    bool removeSheetFolder(const IStorageSheet &aSheet) const;
    // Writes the sheet's settings files; a failure is told to the user, the sheet stays as it is.
    void saveSheetSettings(const IStorageSheetPtr &aSheet) const;
    TDimensionValue dimensionOf(int aValue) const;

    IListOfStorageSheetsPtr fItems;
    IPtr<TCallbackObserver> fListObserver;

    QAction *fSheetAdd = nullptr;
    QAction *fSheetDelete = nullptr;
    QAction *fSheetEdit = nullptr;
    QAction *fViewSheetListOfSets = nullptr;
    QAction *fViewLibrary = nullptr;
    QAction *fArchiwumFile = nullptr;
    QAction *fCopy = nullptr;
    QAction *fCut = nullptr;
    QAction *fPaste = nullptr;
    QAction *fSave = nullptr;
};

} // namespace kestrix
