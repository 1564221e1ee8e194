/*
 * Lists the storage sheets of the global sheet list, with columns for name, length, width, grain,
 * stock and order count. It offers commands to add, edit, delete, copy, paste, save and print
 * sheets, and to open a sheet's orders, the library and the archive. An observer on the list
 * rebuilds the rows on every change. FillRows sorts the list, adds rows in mapper order and
 * measures the length columns; CellText and PaintCell then draw each cell. Adding and editing go
 * through one process-wide editor function set with SetSheetEditor, and both do nothing while it
 * is empty.
 */
#include "ui/uSheetListForm.h"

#include "base/uResourceStrings.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "model/uStorageSheet.h"
#include "settings/uGlobalSettings.h"
#include "storage/uErrorLogFile.h"
#include "storage/uSaveSetManager.h"
#include "storage/uUserMessage.h"
#include "ui/uArchiwumForm.h"
#include "ui/uCallbackObserver.h"
#include "ui/uDimensionTiles.h"
#include "ui/uListClipboard.h"
#include "ui/uListWindowSupport.h"
#include "ui/uNaviButtonsBarFrame.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolBar>
#include <QTreeView>

#include <algorithm>

namespace kestrix {

namespace {

// The function-local static is built on first use and shared by every list window.
TSheetEditor &sheetEditor()
{
    static TSheetEditor editor;
    return editor;
}

QString res(TResString aId)
{
    return ResString(aId);
}

// Passed to the clipboard's HoldsOnly, so pasting is offered only for storage sheets.
bool isStorageSheet(IInterface *aItem)
{
    return dynamic_cast<IStorageSheet *>(aItem) != nullptr;
}

IApplicationSettingsPtr appSettings()
{
    return GetGlobalSettings()->GetApplicationSettings();
}

// Joins the tiles of a split length into one string; this string is used both for cell text and
// for measuring widths.
QString joined(const TDimensionValue &aValue)
{
    return aValue.LeftOfDecimator + aValue.InSideNonZeros + aValue.InSideZeros.Value + aValue.OverPrecisionTile.Value
           + aValue.UnitTile + aValue.AddedSymbolTile;
}

} // namespace

// Returns the editor it replaces, so a caller can put it back.
TSheetEditor SetSheetEditor(TSheetEditor aEditor)
{
    return std::exchange(sheetEditor(), std::move(aEditor));
}

TSheetListForm::TSheetListForm(QWidget *aParent) : TLibraryListForm(aParent), fItems(GlobalStorageSheets())
{
    buildCommands();
    setUpNaviBar();
    buildColumns();
    // Time is a sort kind without its own column.
    for (TCutItemSortKind kind :
         {ciskName, ciskWidth, ciskHeight, ciskStructure, ciskCount, ciskCountOfOders, ciskTime})
        AddSortKind(kind);
    SetSortState(appSettings()->GetSheetSortKind(), appSettings()->GetSheetSortRevers());
    SetTitle(res(TResString::SheetListTitle));

    // Every change of the library or of one of its sheets shows at once.
    fListObserver = New<TCallbackObserver>([this](IInterface *) { RefreshList(); });
    // The callback captures this, which is why the destructor detaches and unregisters it before
    // the form goes.
    fItems->AddObserver(fListObserver.get());
    RefreshList();
}

TSheetListForm::~TSheetListForm()
{
    fListObserver->Detach();
    fItems->RemoveObserver(fListObserver.get());
    // Column widths are read from the view, so they are saved while it still exists.
    storeSettings();
}

void TSheetListForm::buildCommands()
{
    fSheetAdd = AddCommand(res(TResString::SheetListAdd), {QKeySequence(Qt::Key_Insert)});
    fSheetDelete = AddCommand(res(TResString::SheetListDelete), {QKeySequence(Qt::Key_Delete)});
    fSheetEdit = AddCommand(res(TResString::SheetListEdit));
    fViewSheetListOfSets = AddCommand(res(TResString::SheetListViewOrders));
    fViewLibrary = AddCommand(res(TResString::SheetListLibrary), {QKeySequence(Qt::Key_F5)});
    fArchiwumFile = AddCommand(res(TResString::SheetListArchiwum), {QKeySequence(Qt::Key_F3)});
    fCopy = AddCommand(res(TResString::SheetListCopy), {QKeySequence(Qt::CTRL | Qt::Key_C)});
    fCut = AddCommand(res(TResString::SheetListCut), {QKeySequence(Qt::CTRL | Qt::Key_X)});
    fPaste = AddCommand(res(TResString::SheetListPaste), {QKeySequence(Qt::CTRL | Qt::Key_V)});
    fSave = AddCommand(res(TResString::SheetListSave));
    fSave->setToolTip(res(TResString::SheetListSaveHint));
    fSave->setStatusTip(res(TResString::SheetListSaveHint));
    // F3 opens the archive here; the search keeps F3 inside its own bar.
    SetSearchKeysInSearchBarOnly(true);

    connect(fSheetAdd, &QAction::triggered, this, [this] { AddSheet(); });
    connect(fSheetDelete, &QAction::triggered, this, [this] { DeleteSheets(); });
    connect(fSheetEdit, &QAction::triggered, this, [this] { EditSheet(); });
    connect(fViewSheetListOfSets, &QAction::triggered, this, [this] { ViewOrders(); });
    connect(fViewLibrary, &QAction::triggered, this, [this] { ViewLibrary(); });
    connect(fArchiwumFile, &QAction::triggered, this, [this] { ShowArchiwum(); });
    connect(fCopy, &QAction::triggered, this, [this] { CopySheets(); });
    connect(fPaste, &QAction::triggered, this, [this] { PasteSheets(); });
    connect(fSave, &QAction::triggered, this, [this] { SaveStorage(); });

    QToolBar *bar = ToolBar();
    bar->addActions({fSheetAdd, fSheetEdit, fSheetDelete});
    bar->addSeparator();
    bar->addActions({fViewSheetListOfSets, fViewLibrary, fArchiwumFile});
    bar->addSeparator();
    bar->addActions({fCopy, fPaste});
    bar->addSeparator();
    // The print, options and veneer actions come from the base form, and this form adds them to
    // its own bar and menu.
    bar->addActions({PrintAction(), PrintPreViewAction(), fSave});
    bar->addSeparator();
    bar->addActions({VeneersAction(), OptionsAction()});

    QMenu *menu = ContextMenu();
    menu->addActions({fSheetAdd, fSheetEdit, fSheetDelete});
    menu->addSeparator();
    menu->addActions({fViewSheetListOfSets, fViewLibrary, fArchiwumFile});
    menu->addSeparator();
    menu->addActions({fCopy, fCut, fPaste});
    menu->addSeparator();
    menu->addActions({PrintAction(), PrintPreViewAction(), fSave, VeneersAction(), OptionsAction()});
}

// Each column but the name keeps the width the user gave it; -1 measures what the column must show.
void TSheetListForm::buildColumns()
{
    // A stored width of 0 or less means the width was never set, so it is measured.
    const TSheetColumnSize stored = appSettings()->GetSheetColumnSize();
    const QFontMetrics metrics = ListView()->fontMetrics();
    const QString space(QLatin1Char(' '));
    // A large sample length padded with spaces on both sides, as the widest text a length column
    // is sized for.
    const QString longest = space + joined(dimensionOf(100000000)) + space;
    auto width = [&](int aStored, const QStringList &aTexts) {
        return aStored > 0 ? aStored : ColumnWidthFor(metrics, aTexts);
    };
    const QString length = res(TResString::SheetListColLength);
    const QString widthCaption = res(TResString::SheetListColWidth);
    const QString structure = res(TResString::SheetListColStructure);
    const QString count = res(TResString::SheetListColCount);
    const QString orders = res(TResString::SheetListColCountOfOrders);
    // A sample of 10000 pieces, used to size both count columns.
    const QString manyPieces = space + PiecesText(10000);
    // The name column always starts at 200, and storeSettings saves no width for it.
    SetColumns(
        {{res(TResString::SheetListColName), Qt::AlignLeft, ciskName, 200},
         {length, Qt::AlignRight, ciskWidth, width(stored.LengthWidth, {length + space, longest})},
         {widthCaption, Qt::AlignRight, ciskHeight, width(stored.HeightWidth, {widthCaption + space, longest})},
         {structure, Qt::AlignHCenter, ciskStructure,
          width(stored.StructureWidth, {structure + QStringLiteral("aaaa")})},
         {count, Qt::AlignRight, ciskCount, width(stored.CountWidth, {count + space, manyPieces})},
         {orders, Qt::AlignRight, ciskCountOfOders, width(stored.CountOfOrdersWidth, {orders + space, manyPieces})}});
}

void TSheetListForm::storeSettings() const
{
    const IApplicationSettingsPtr settings = appSettings();
    settings->SetSheetSortKind(SortKind());
    settings->SetSheetSortRevers(SortReverse());
    TSheetColumnSize sizes;
    // Only the five columns that buildColumns can restore are saved.
    sizes.LengthWidth = ColumnWidth(colLength);
    sizes.HeightWidth = ColumnWidth(colWidth);
    sizes.StructureWidth = ColumnWidth(colStructure);
    sizes.CountWidth = ColumnWidth(colCount);
    sizes.CountOfOrdersWidth = ColumnWidth(colCountOfOrders);
    settings->SetSheetColumnSize(sizes);
}

// ---- rows ------------------------------------------------------------------------------------------

TDimensionValue TSheetListForm::dimensionOf(int aValue) const
{
    // Whether the unit is shown follows the application setting on each call, so a change shows at
    // the next repaint or rebuild.
    TDimensionValue value;
    if (appSettings()->GetShowUnitOnList())
        GetDimensionCalc()->SplitValueWithUnit(value, aValue);
    else
        GetDimensionCalc()->SplitValue(value, aValue);
    return value;
}

void TSheetListForm::FillRows()
{
    // The shared list is sorted in place by the form's sort before the rows are built.
    SortStorageSheets(fItems.get(), SortKind(), SortReverse());
    const IIntegerArrayPtr mapper = fItems->Mapper();
    const QFontMetrics metrics = ListView()->fontMetrics();
    // The widest integer part of each length column: with the widest tail it is what the column needs.
    int leftW = 0;
    int leftH = 0;
    // The left part is the full text width minus the tail. For example, 60 pixels of text with a
    // 20-pixel tail gives 40; only the largest values are kept.
    auto measure = [&](int aValue, int &aTail, int &aLeft) {
        const TDimensionValue value = dimensionOf(aValue);
        const int tail = DimensionTailWidth(value, metrics);
        // fOverPrecisionW and fOverPrecisionH are only raised here, never reset, so each tail
        // width keeps its largest value across rebuilds.
        aTail = std::max(aTail, tail);
        aLeft = std::max(aLeft, DimensionTextWidth(value, metrics) - tail);
    };
    for (int position = 0; position < mapper->Length(); ++position) {
        const IStorageSheetPtr sheet = fItems->GetSheet(mapper->Get(position));
        if (!sheet)
            continue;
        if (const ICutMaterialPtr material = sheet->GetMaterial()) {
            const bool reel = sheet->GetSettings() && sheet->GetSettings()->GetItsReel();
            // The length cell of a reel shows the reel word instead of a length, so a reel's
            // length is not measured.
            if (!reel)
                measure(material->GetWidth(), fOverPrecisionW, leftW);
            measure(material->GetHeight(), fOverPrecisionH, leftH);
        }
        // A sheet without material still gets a row; its cells come out empty.
        AddRow(IInterfacePtr(sheet.get()));
    }
    // A unit or more decimals switched on since the columns were measured must not cut the lengths.
    for (const auto &[column, needed] :
         {std::pair{int(colLength), leftW + fOverPrecisionW}, std::pair{int(colWidth), leftH + fOverPrecisionH}})
        if (needed > 0 && ColumnWidth(column) < needed + 12)
            SetColumnWidth(column, needed + 12);
}

QString TSheetListForm::PlaceholderText() const
{
    return res(TResString::SheetListAddSheet);
}

QString TSheetListForm::CellText(const TListRow &aRow, int aColumn) const
{
    const IStorageSheetPtr sheet = Supports<IStorageSheet>(aRow.Item);
    const ICutMaterialPtr material = sheet ? sheet->GetMaterial() : nullptr;
    if (!material)
        return {};
    const ISheetSettingsPtr settings = sheet->GetSettings();
    switch (aColumn) {
    case colName: return material->GetName();
    case colLength:
        // A reel shows the reel word in the length column instead of a length.
        return settings && settings->GetItsReel() ? res(TResString::Reel) : joined(dimensionOf(material->GetWidth()));
    case colWidth: return joined(dimensionOf(material->GetHeight()));
    case colStructure: return settings && settings->GetSheetStructur() ? QStringLiteral("+") : QString();
    case colCount: return PiecesText(material->GetCount());
    case colCountOfOrders: return PiecesText(sheet->ElementSetCount());
    default: return {};
    }
}

// Lengths are painted as tiles whose decimal separators line up down the column.
void TSheetListForm::PaintCell(QPainter &aPainter, const QStyleOptionViewItem &aOption, const TListRow &aRow,
                               int aColumn) const
{
    const IStorageSheetPtr sheet = Supports<IStorageSheet>(aRow.Item);
    const ICutMaterialPtr material = sheet ? sheet->GetMaterial() : nullptr;
    const bool reel = sheet && sheet->GetSettings() && sheet->GetSettings()->GetItsReel();
    const bool dimension = material && (aColumn == colWidth || (aColumn == colLength && !reel));
    if (!dimension) {
        TLibraryListForm::PaintCell(aPainter, aOption, aRow, aColumn);
        return;
    }
    const bool selected = aOption.state & QStyle::State_Selected;
    const QColor background = RowBackground(aOption, selected, true);
    aPainter.fillRect(aOption.rect, background);
    QColor text = aOption.palette.color(QPalette::Text);
    // Highlighted text colour is used only while the view has focus; an unfocused selection keeps
    // the normal text colour.
    if (selected && ListView()->hasFocus())
        text = aOption.palette.color(QPalette::Active, QPalette::HighlightedText);
    aPainter.setFont(aOption.font);
    const TDimensionValue value = dimensionOf(aColumn == colLength ? material->GetWidth() : material->GetHeight());
    // Every row gets the same tail width for its column from FillRows, so the decimal separators
    // line up. The rectangle is inset 4 pixels on the left and 6 on the right.
    PaintDimensionTiles(aPainter, aOption.rect.adjusted(4, 0, -6, 0), value,
                        aColumn == colLength ? fOverPrecisionW : fOverPrecisionH, text,
                        BlendColors(text, 1, background, 1));
}

// ---- the current sheet -----------------------------------------------------------------------------

IStorageSheetPtr TSheetListForm::CurrentSheet() const
{
    return FocusedAs<IStorageSheet>();
}

void TSheetListForm::SetCurrentSheet(const IStorageSheetPtr &aSheet)
{
    SelectIfListed(aSheet.get());
}

void TSheetListForm::FocusedRowChanged()
{
    // The process-wide cursor follows, so that the rest of the program knows the current sheet.
    const IStorageSheetPtr sheet = CurrentSheet();
    // A focused row that is no sheet, such as the placeholder, leaves the cursor alone but still
    // gives the bar a null sheet.
    if (sheet)
        GetStorageSheetsCursor()->SetCurrentItem(sheet.get());
    NaviBar()->SetSheet(sheet);
}

// The bar shows the list of sheets and the sheet the cursor is on; its caption opens the sheet's orders.
void TSheetListForm::setUpNaviBar()
{
    NaviBar()->SetLevelCount(2);
    // Level 1 opens the current sheet's orders and does nothing when no sheet is focused.
    NaviBar()->SetLevelHandler(1, [this] {
        if (CurrentSheet())
            ViewOrders();
    });
}

// ---- the window manager ----------------------------------------------------------------------------

void TSheetListForm::SetWindowData(const TListWindowData &aData, bool)
{
    // The rows are rebuilt first, so the given sheet is listed before it is selected.
    RefreshList();
    SetCurrentSheet(aData.Sheet);
    // The first row is chosen by the rebuild itself when no sheet is given: the bar follows it too.
    NaviBar()->SetSheet(CurrentSheet());
}

TListWindowData TSheetListForm::WindowData() const
{
    return {FocusedOrFirstSelectedAs<IStorageSheet>(), nullptr};
}

void TSheetListForm::ShowMe()
{
    TLibraryListForm::ShowMe();
    if (IWindowManager *manager = WindowManager())
        manager->SetShowedWindow(swSheetList);
    UpdateCommands();
}

// ---- commands --------------------------------------------------------------------------------------

void TSheetListForm::UpdateCommands()
{
    TLibraryListForm::UpdateCommands();
    const int selected = SelectedCount();
    IListClipboard *clipboard = ListClipboard();
    fSheetDelete->setEnabled(selected > 0);
    // Editing and viewing orders need exactly one selected row; EditSheet and ViewOrders check
    // these states again.
    fSheetEdit->setEnabled(selected == 1);
    fViewSheetListOfSets->setEnabled(selected == 1);
    fCopy->setEnabled(selected > 0 && clipboard);
    // Sheets are copied, never moved.
    fCut->setEnabled(false);
    fPaste->setEnabled(clipboard && clipboard->HoldsOnly(isStorageSheet));
}

void TSheetListForm::SortChanged()
{
    // The sort is saved at once, not only when the form closes.
    appSettings()->SetSheetSortKind(SortKind());
    appSettings()->SetSheetSortRevers(SortReverse());
}

void TSheetListForm::saveSheetSettings(const IStorageSheetPtr &aSheet) const
{
    if (SaveSheetSettings(aSheet))
        return;
    // The message names the sheet's full folder path.
    TellUser(res(TResString::SheetListSheetSaveFailedCaption),
             res(TResString::SheetListSheetSaveFailed) + QLatin1Char(' ') + SheetsRootFolder() + aSheet->GetFolder());
}

void TSheetListForm::AddSheet()
{
    const TSheetEditor &editor = sheetEditor();
    if (!editor)
        return;
    const IStorageSheetPtr sheet = NewStorageSheet();
    // The new sheet joins the list only after the editor returns true; a cancelled one is dropped.
    // A failed save only warns, and the sheet is still added.
    if (!editor(sheet, res(TResString::SheetListProperties), this))
        return;
    saveSheetSettings(sheet);
    fItems->Add(sheet);
    RefreshList();
    SetCurrentSheet(sheet);
}

void TSheetListForm::EditSheet()
{
    const TSheetEditor &editor = sheetEditor();
    const IStorageSheetPtr sheet = CurrentSheet();
    // The enabled state of the edit command stands for the single selection, so a direct call with
    // several sheets selected does nothing.
    if (!editor || !sheet || !fSheetEdit->isEnabled())
        return;
    BeginUpdate();
    if (editor(sheet, res(TResString::SheetListProperties), this))
        saveSheetSettings(sheet);
    // The list is rebuilt even after a cancel, inside the update bracket.
    RefreshList();
    EndUpdate();
}

bool TSheetListForm::removeSheetFolder(const IStorageSheet &aSheet) const
{
    // A sheet with no folder has nothing on disk, so it counts as removed.
    if (aSheet.GetFolder().isEmpty())
        return true;
    QString folder = SheetsRootFolder() + aSheet.GetFolder();
    // Trailing slashes are cut so the path names the folder itself.
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (!QFileInfo::exists(folder)) {
        WriteErrorLog(kErrorSheetFolderMissing, folder);
        // A folder that is already gone is logged and counts as removed.
        return true;
    }
    return DeleteToRecycleBin(folder);
}

void TSheetListForm::DeleteSheets()
{
    const std::vector<IStorageSheetPtr> sheets = SelectedAs<IStorageSheet>();
    if (sheets.empty())
        return;
    const bool one = sheets.size() == 1;
    // Only the first sheet's name is used, and only in the message for a single sheet.
    const QString name = sheets.front()->GetMaterial() ? sheets.front()->GetMaterial()->GetName() : QString();
    const QString space(QLatin1Char(' '));
    const QString caption =
        res(one ? TResString::SheetListDeleteOneCaption : TResString::SheetListDeleteSeveralCaption);
    const QString subject =
        one ? QString(res(TResString::SheetListDeleteOne) + space + name) : res(TResString::SheetListDeleteSeveral);
    const QString text = subject + space + res(TResString::SheetListDeleteTail);
    if (!ConfirmWithUser(caption, text))
        return;

    // The row to select next is taken before anything is removed.
    IInterfacePtr next = ItemAfterDeletion(*this);
    QStringList kept;
    {
        // All removals happen inside one change bracket, which closes before the new selection is
        // set. The bracket's manager can be null, and then no sheet is forgotten there.
        const TChangeBracket bracket(*this);
        for (const IStorageSheetPtr &sheet : sheets) {
            // A folder that stays on disk would bring the sheet back at the next start: the sheet stays.
            if (!removeSheetFolder(*sheet)) {
                kept << SheetsRootFolder() + sheet->GetFolder();
                // When no next row exists, the first sheet kept becomes the selection.
                if (!next)
                    next = IInterfacePtr(sheet.get());
                continue;
            }
            if (bracket.Manager())
                bracket.Manager()->ForgetSheet(sheet);
            fItems->Remove(sheet);
        }
    }
    if (next)
        SelectAsOnly(next.get());
    if (!kept.isEmpty())
        TellUser(res(TResString::SheetListTrashFailedCaption),
                 res(TResString::SheetListTrashFailed) + QLatin1Char('\n') + kept.join(QLatin1Char('\n')));
}

void TSheetListForm::ViewOrders()
{
    // Asking for orders on the placeholder row adds a sheet instead.
    if (RowCount() > 0 && FocusedRow() == PlaceholderRow()) {
        AddSheet();
        return;
    }
    const IStorageSheetPtr sheet = CurrentSheet();
    if (!sheet || !fViewSheetListOfSets->isEnabled())
        return;
    {
        const TWaitCursor wait;
        BeginUpdate();
        // The sheet's sets are loaded under a wait cursor and an update bracket before the orders
        // window opens.
        sheet->ElementSets();
        EndUpdate();
    }
    if (IWindowManager *manager = WindowManager())
        manager->ShowSheetedSets(nullptr, sheet);
}

void TSheetListForm::ViewLibrary()
{
    IWindowManager *manager = WindowManager();
    if (!manager || !GlobalLibrarySets())
        return;
    // The library cursor's item can be no list of elements, and then a null list is passed.
    manager->ShowLibrarySets(Supports<IListOfElements>(GetLibrarySetsCursor()->CurrentItem()));
}

void TSheetListForm::ShowArchiwum()
{
    const IStorageSheetPtr current = CurrentSheet();
    // The flag is true only while the archive dialog exists; the dialog's scope closes before the
    // flag is cleared.
    fClearReferanceLock = true;
    {
        TArchiwumForm archive(current, this);
        {
            // Solutions the archive's index does not know yet are read from their files.
            const TWaitCursor wait;
            archive.LoadFolder();
        }
        archive.exec();
    }
    fClearReferanceLock = false;
    // Veneers that only archived solutions knew were listed while the archive was read: they go again.
    const IListOfVeneerPtr veneers = GlobalVeneerList();
    veneers->RemoveInVisibleVeneers();
    // The veneer list is sorted again with the saved veneer sort.
    SortVeneers(veneers.get(), appSettings()->GetVeneerSortKind(), appSettings()->GetVeneerSortRevers());
    RefreshList();
    // The sheet that was current before the archive is selected again after the rebuild.
    SetCurrentSheet(current);
}

void TSheetListForm::CopySheets()
{
    IListClipboard *clipboard = ListClipboard();
    if (!clipboard || SelectedCount() == 0)
        return;
    // The selected rows go to the clipboard; copying refreshes the command states, since paste may
    // now be possible.
    clipboard->Take(Selects(), nullptr, QString());
    UpdateCommands();
    UpdateAllRows();
}

void TSheetListForm::PasteSheets()
{
    IListClipboard *clipboard = ListClipboard();
    if (!clipboard || !clipboard->HoldsOnly(isStorageSheet))
        return;
    std::vector<IInterfacePtr> pasted;
    QStringList failed;
    BeginUpdate();
    // The selection is cleared first, so only the pasted sheets end up selected.
    ClearSelection();
    clipboard->Paste([&](const IInterfacePtr &aClone) {
        const IStorageSheetPtr sheet = Supports<IStorageSheet>(aClone);
        if (!sheet)
            return;
        // The copy must not share the original's folder: it gets a new one, named after its material.
        sheet->SetFolder(QString());
        if (!SaveStorageSheet(QString(), sheet))
            failed << (sheet->GetMaterial() ? sheet->GetMaterial()->GetName() : QString());
        fItems->Add(sheet);
        pasted.push_back(aClone);
    });
    RefreshList();
    EndUpdate();
    SelectItems(*this, pasted);
    if (!failed.isEmpty())
        TellUser(res(TResString::SheetListSheetSaveFailedCaption),
                 res(TResString::SheetListSheetSaveFailed) + QLatin1Char(' ') + failed.join(QStringLiteral(", ")));
}

void TSheetListForm::SaveStorage()
{
    bool saved = false;
    {
        const TWaitCursor wait;
        // Both saves always run, and the message reports success only when both did.
        const bool sheets = SaveGlobalStorageSheets();
        // The library is saved even when a sheet failed: its sets are at stake as well.
        const bool library = SaveGlobalLibrarySets();
        saved = sheets && library;
    }
    TUserMessage message;
    message.Caption = res(TResString::ApplicationTitle);
    message.Text = res(saved ? TResString::SheetListSaveDone : TResString::SheetListSaveFailed);
    message.Icon = saved ? miInformation : miWarning;
    ShowMessageBox(message);
    RefreshList();
}

TPrintRequest TSheetListForm::PrintRequest() const
{
    TPrintRequest request;
    request.SourceKind = TPrintSourceKind::SheetList;
    request.List = IInterfacePtr(fItems.get());
    request.ExportName = res(TResString::SheetListTitle);
    return request;
}

// ---- renaming in place -----------------------------------------------------------------------------

void TSheetListForm::RenameItem(const IInterfacePtr &aItem, const QString &aName)
{
    const IStorageSheetPtr sheet = Supports<IStorageSheet>(aItem);
    const ICutMaterialPtr material = sheet ? sheet->GetMaterial() : nullptr;
    // A sheet without material, or a name that did not change, writes nothing to disk.
    if (!material || material->GetName() == aName)
        return;
    material->SetName(aName);
    saveSheetSettings(sheet);
}

} // namespace kestrix
