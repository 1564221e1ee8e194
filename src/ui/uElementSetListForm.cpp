/*
 * Shows a list of element sets in one of two roles fixed at construction: the orders of one
 * storage sheet or the process-wide library of sets. The constructor builds the commands, columns
 * and navi bar, then restores the sort state of its role from the application settings. A callback
 * observer registered on the shown list of sets calls RefreshList on every change, and FillRows
 * sorts the list and adds one row per set in the order of the list's mapper. Each command writes
 * its change straight to the window's set folder through saveSet, folderForSaving or the delete
 * and paste paths. Column widths, sort state and grouping go back to the settings on every sort
 * change and in the destructor.
 */
#include "ui/uElementSetListForm.h"

#include "base/uResourceStrings.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "settings/uGlobalSettings.h"
#include "storage/uErrorLogFile.h"
#include "storage/uSaveSetManager.h"
#include "storage/uSetFolder.h"
#include "storage/uSetTextFile.h"
#include "storage/uSheetFiles.h"
#include "storage/uUserMessage.h"
#include "ui/uCallbackObserver.h"
#include "ui/uDimensionTiles.h"
#include "ui/uListClipboard.h"
#include "ui/uListWindowSupport.h"
#include "ui/uNaviButtonsBarFrame.h"
#include "ui/uSetNameForm.h"

#include <QAction>
#include <QDateTime>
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

// Shorthand for the localized text of a resource id, used for every caption, column title and
// message in this window.
QString res(TResString aId)
{
    return ResString(aId);
}

// Predicate for the clipboard's HoldsOnly test in UpdateCommands and PasteSets: an item counts as
// a set when it implements IListOfElements.
bool isElementSet(IInterface *aItem)
{
    return dynamic_cast<IListOfElements *>(aItem) != nullptr;
}

IApplicationSettingsPtr appSettings()
{
    return GetGlobalSettings()->GetApplicationSettings();
}

// The current moment in the model's DateTimeValue form; it is stamped as the creation time of
// added and pasted sets.
double now()
{
    return DateTimeValue(QDateTime::currentDateTime());
}

} // namespace

// The observer must exist before any list is observed, because observe registers its pointer.
// While no list is set, FillRows adds nothing, so the closing RefreshList shows no set rows.
TElementSetListForm::TElementSetListForm(bool aItsSheetListOfSets, QWidget *aParent)
    : TLibraryListForm(aParent),
      fItsSheetListOfSets(aItsSheetListOfSets)
{
    // The callback ignores which item changed and rebuilds all rows for any change the observed
    // list reports.
    fListObserver = New<TCallbackObserver>([this](IInterface *) { RefreshList(); });
    buildCommands();
    buildColumns();
    setUpNaviBar();
    for (TCutItemSortKind kind : {ciskName, ciskCount, ciskTime, ciskModificationTime})
        AddSortKind(kind);
    const IApplicationSettingsPtr settings = appSettings();
    if (fItsSheetListOfSets) {
        SetSortState(settings->GetSetsSortKind(), settings->GetSetsSortRevers());
        // Grouping by cut state is read only in the orders role; the library role keeps the false
        // initializer.
        f_GroupWasOrToCut = settings->GetSetsGrupenCuted();
    } else {
        SetSortState(settings->GetLibrarySortKind(), settings->GetLibrarySortRevers());
    }
    // The checkable command mirrors the flag. It is hidden in the library role but is still given
    // the flag there.
    fGroupWasCut->setChecked(f_GroupWasOrToCut);
    updateTitle();
    RefreshList();
}

TElementSetListForm::~TElementSetListForm()
{
    // The observer's callback holds this. It is detached, and observe(nullptr) takes it off the
    // watched list, before storeSettings writes the widths, sort state and grouping of this role.
    fListObserver->Detach();
    observe(nullptr);
    storeSettings();
}

// Creates all eleven commands and puts the same QAction objects in the tool bar and the context
// menu, so the enabled state set by UpdateCommands applies to both places at once.
void TElementSetListForm::buildCommands()
{
    fElementSetAdd = AddCommand(res(TResString::SetListAdd), {QKeySequence(Qt::Key_Insert)});
    fElementSetDelete = AddCommand(res(TResString::SetListDelete), {QKeySequence(Qt::Key_Delete)});
    fElementSetEdit = AddCommand(res(TResString::SetListEdit));
    fViewSet = AddCommand(res(TResString::SetListView));
    fWasteList = AddCommand(res(TResString::SetListOffCuts), {QKeySequence(Qt::Key_F4)});
    fCloseForm = AddCommand(res(TResString::SetListClose), {QKeySequence(Qt::Key_Escape)});
    fRefreshBase = AddCommand(res(TResString::SetListReload), {QKeySequence(Qt::Key_F5)});
    fGroupWasCut = AddCommand(res(TResString::SetListGroup));
    fGroupWasCut->setCheckable(true);
    fCut = AddCommand(res(TResString::SetListCut),
                      {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
    fCopy = AddCommand(res(TResString::SetListCopy),
                       {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    fPaste = AddCommand(res(TResString::SetListPaste),
                        {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
    // Offcuts and grouping exist only for orders; reloading from disk exists only for the library.
    fWasteList->setVisible(fItsSheetListOfSets);
    fGroupWasCut->setVisible(fItsSheetListOfSets);
    fRefreshBase->setVisible(!fItsSheetListOfSets);

    connect(fElementSetAdd, &QAction::triggered, this, [this] { AddSet(); });
    connect(fElementSetDelete, &QAction::triggered, this, [this] { DeleteSets(); });
    connect(fElementSetEdit, &QAction::triggered, this, [this] { EditSet(); });
    connect(fViewSet, &QAction::triggered, this, [this] { ViewSet(); });
    connect(fWasteList, &QAction::triggered, this, [this] { ShowOffCuts(); });
    connect(fCloseForm, &QAction::triggered, this, [this] { CloseForm(); });
    connect(fRefreshBase, &QAction::triggered, this, [this] { Reload(); });
    // The checkable action toggles its own check mark when triggered. ToggleGroupWasCut then sets
    // it again from the flag, so the mark and f_GroupWasOrToCut cannot disagree.
    connect(fGroupWasCut, &QAction::triggered, this, [this] { ToggleGroupWasCut(); });
    connect(fCut, &QAction::triggered, this, [this] { CutSets(); });
    connect(fCopy, &QAction::triggered, this, [this] { CopySets(); });
    connect(fPaste, &QAction::triggered, this, [this] { PasteSets(); });

    QToolBar *bar = ToolBar();
    bar->addActions({fCloseForm, fElementSetAdd, fElementSetEdit, fElementSetDelete, fViewSet});
    bar->addSeparator();
    bar->addActions({fWasteList, fRefreshBase, fGroupWasCut});
    bar->addSeparator();
    bar->addActions({fCut, fCopy, fPaste});
    bar->addSeparator();
    bar->addActions({PrintAction(), PrintPreViewAction(), VeneersAction(), OptionsAction()});

    QMenu *menu = ContextMenu();
    menu->addActions({fElementSetAdd, fElementSetEdit, fElementSetDelete, fViewSet});
    menu->addSeparator();
    menu->addActions({fWasteList, fRefreshBase, fGroupWasCut});
    menu->addSeparator();
    menu->addActions({fCut, fCopy, fPaste});
    menu->addSeparator();
    menu->addActions({PrintAction(), PrintPreViewAction(), VeneersAction(), OptionsAction()});
}

// The name column is always first, with a fixed width of 200. Each other column takes its stored
// width when that is positive, or otherwise a width measured from sample texts. fColumnKinds is
// built in step with columns, so a view column index maps to its kind. Example: orders with the
// time column off give the columns Name, Count, WasCut and the kinds {scName, scCount, scWasCut},
// so column 1 is the count.
void TElementSetListForm::buildColumns()
{
    // Recorded so that ShowMe can tell whether the time-column option changed while the window was
    // hidden.
    fShowTime = fItsSheetListOfSets && appSettings()->GetShowTimeColumForSets();
    const TSetsColumnSize stored =
        fItsSheetListOfSets ? appSettings()->GetSheetSetsColumnSize() : appSettings()->GetLibSetsColumnSize();
    const QFontMetrics metrics = ListView()->fontMetrics();
    const QString space(QLatin1Char(' '));
    // A stored width of zero or less means nothing is stored. For example, stored 0 gives the
    // measured width, and stored 90 gives 90.
    auto width = [&](int aStored, const QStringList &aTexts) {
        return aStored > 0 ? aStored : ColumnWidthFor(metrics, aTexts);
    };
    const QString time = res(TResString::SetListColTime);
    const QString count = res(TResString::SetListColCount);
    const QString wasCut = res(TResString::SetListColWasCut);

    std::vector<TListColumn> columns{{res(TResString::SetListColName), Qt::AlignLeft, ciskName, 200}};
    fColumnKinds = {scName};
    if (fShowTime) {
        columns.push_back(
            {time, Qt::AlignLeft, ciskModificationTime,
             width(stored.TimeWidth, {time + space, space + QStringLiteral("0000-00-00 00:00:00") + space})});
        fColumnKinds.push_back(scTime);
    }
    columns.push_back(
        {count, Qt::AlignRight, ciskCount, width(stored.OrdersCountWidth, {count + space, space + PiecesText(10000)})});
    fColumnKinds.push_back(scCount);
    if (fItsSheetListOfSets) {
        columns.push_back(
            {wasCut, Qt::AlignHCenter, ciskTime, width(stored.WasCutWidth, {wasCut + QStringLiteral("aa")})});
        fColumnKinds.push_back(scWasCut);
    }
    SetColumns(columns);
}

TElementSetListForm::TSetColumn TElementSetListForm::columnKind(int aColumn) const
{
    // Indices outside the built columns, such as -1 or 3 when there are three columns, fall back
    // to scName.
    return aColumn >= 0 && aColumn < int(fColumnKinds.size()) ? fColumnKinds[std::size_t(aColumn)] : scName;
}

void TElementSetListForm::storeSettings() const
{
    const IApplicationSettingsPtr settings = appSettings();
    // Starting from the stored sizes means the width of a column that is not shown, such as a
    // hidden time column, keeps its old value instead of being overwritten.
    TSetsColumnSize sizes = fItsSheetListOfSets ? settings->GetSheetSetsColumnSize() : settings->GetLibSetsColumnSize();
    // The loop starts at 1 because the name column is first and its width is never stored.
    for (int column = 1; column < int(fColumnKinds.size()); ++column) {
        switch (fColumnKinds[std::size_t(column)]) {
        case scTime: sizes.TimeWidth = ColumnWidth(column); break;
        case scCount: sizes.OrdersCountWidth = ColumnWidth(column); break;
        case scWasCut: sizes.WasCutWidth = ColumnWidth(column); break;
        case scName: break;
        }
    }
    if (fItsSheetListOfSets) {
        settings->SetSheetSetsColumnSize(sizes);
        settings->SetSetsSortKind(SortKind());
        settings->SetSetsSortRevers(SortReverse());
        // Grouping is stored only for orders, which matches the constructor reading it only for
        // that role.
        settings->SetSetsGrupenCuted(f_GroupWasOrToCut);
    } else {
        settings->SetLibSetsColumnSize(sizes);
        settings->SetLibrarySortKind(SortKind());
        settings->SetLibrarySortRevers(SortReverse());
    }
}

void TElementSetListForm::updateTitle()
{
    if (!fItsSheetListOfSets) {
        SetTitle(res(TResString::SetListTitleLibrary));
        return;
    }
    const ICutMaterialPtr material = fStorageSheet ? fStorageSheet->GetMaterial() : nullptr;
    // With no sheet or no material, the title is the orders text followed by one space.
    SetTitle(res(TResString::SetListTitleOrders) + QLatin1Char(' ') + (material ? material->GetName() : QString()));
}

// ---- what the window shows -------------------------------------------------------------------------

void TElementSetListForm::observe(const IListOfElementSetsPtr &aList)
{
    // The old list is released before the new one is taken, so the old list stops triggering
    // RefreshList here. A null argument only unregisters.
    if (fElementSetsList)
        fElementSetsList->RemoveObserver(fListObserver.get());
    fElementSetsList = aList;
    if (fElementSetsList)
        fElementSetsList->AddObserver(fListObserver.get());
}

void TElementSetListForm::SetStorageSheet(const IStorageSheetPtr &aSheet)
{
    // A null sheet leaves sets null, so the window then shows no set rows and the navi bar gets no
    // sheet.
    fStorageSheet = aSheet;
    IListOfElementSetsPtr sets;
    if (aSheet) {
        // The first use reads the sheet's orders from its folder.
        const TWaitCursor wait;
        sets = aSheet->ElementSets();
    }
    SetElementSetsList(sets);
    updateTitle();
    NaviBar()->SetSheet(aSheet);
}

void TElementSetListForm::SetElementSetsList(const IListOfElementSetsPtr &aList)
{
    // Any selection belongs to the old list, so it is cleared inside the update bracket before the
    // list is swapped and the rows are rebuilt.
    BeginUpdate();
    ClearSelection();
    observe(aList);
    RefreshList();
    EndUpdate();
}

void TElementSetListForm::SetGroupWasOrToCut(bool aValue)
{
    f_GroupWasOrToCut = aValue;
    fGroupWasCut->setChecked(aValue);
    // For orders the setting is written at once, not only when the form is destroyed.
    if (fItsSheetListOfSets)
        appSettings()->SetSetsGrupenCuted(aValue);
    // Re-sorting with the current kind rebuilds the rows; FillRows applies the grouping only in
    // the orders role.
    Sort(SortKind(), SortReverse());
}

// Unlike folderForSaving, this never creates a folder. For orders it joins the sheets root with
// the sheet's own folder name and returns empty while the sheet has no folder.
QString TElementSetListForm::SetFolder() const
{
    if (!fItsSheetListOfSets)
        return ElementSetsRootFolder();
    if (!fStorageSheet || fStorageSheet->GetFolder().isEmpty())
        return {};
    return SheetsRootFolder() + fStorageSheet->GetFolder();
}

void TElementSetListForm::FillRows()
{
    if (!fElementSetsList)
        return;
    // The sort sets the list's mapper. Rows are added in mapper order, where each mapper entry is
    // the index of a set in the list, and null sets are skipped.
    SortElementSets(fElementSetsList.get(), SortKind(), fItsSheetListOfSets && f_GroupWasOrToCut, true, SortReverse());
    const IIntegerArrayPtr mapper = fElementSetsList->Mapper();
    for (int position = 0; position < mapper->Length(); ++position)
        if (const IListOfElementsPtr set = fElementSetsList->GetSet(mapper->Get(position)))
            AddRow(IInterfacePtr(set.get()));
}

QString TElementSetListForm::PlaceholderText() const
{
    return res(fItsSheetListOfSets ? TResString::SetListAddOrder : TResString::SetListAddSet);
}

QString TElementSetListForm::CellText(const TListRow &aRow, int aColumn) const
{
    // A row whose item is not a set, such as the row that adds one, gets empty text in every
    // column.
    const IListOfElementsPtr set = Supports<IListOfElements>(aRow.Item);
    if (!set)
        return {};
    switch (columnKind(aColumn)) {
    case scName: return set->GetName();
    case scTime: return SetTimeText(set->GetFileLastModificationTime());
    case scCount: return PiecesText(set->Count());
    // A set marked used shows "+"; any other set shows nothing in this column.
    case scWasCut: return set->GetUsed() ? QStringLiteral("+") : QString();
    }
    return {};
}

// A set held on the clipboard as cut is drawn greyed until the paste takes it away.
void TElementSetListForm::PaintCell(QPainter &aPainter, const QStyleOptionViewItem &aOption, const TListRow &aRow,
                                    int aColumn) const
{
    IListClipboard *clipboard = ListClipboard();
    // The row that adds a set is never treated as cut, and without a clipboard every row paints
    // normally through the base form.
    const bool cut = !aRow.IsPlaceholder() && clipboard && clipboard->IsCut(aRow.Item.get());
    if (!cut) {
        TLibraryListForm::PaintCell(aPainter, aOption, aRow, aColumn);
        return;
    }
    const bool selected = aOption.state & QStyle::State_Selected;
    aPainter.fillRect(aOption.rect, RowBackground(aOption, selected, true));
    QColor text = aOption.palette.color(QPalette::Disabled, QPalette::Text);
    // On a selected row, the disabled text colour is blended with the highlighted-text colour at
    // the weights 12 and 10, so a cut row still reads as greyed but stays visible on the
    // highlight.
    if (selected)
        text = BlendColors(text, 12, aOption.palette.color(QPalette::Active, QPalette::HighlightedText), 10);
    aPainter.setFont(aOption.font);
    aPainter.setPen(text);
    // The text is inset 4 pixels on the left and 6 on the right, then elided at the right end to
    // fit the cell.
    const QRect cell = aOption.rect.adjusted(4, 0, -6, 0);
    // The alignment comes from the column definition, and any column index past the defined ones
    // is aligned left.
    const Qt::Alignment alignment = aColumn < ColumnCount() ? Columns()[std::size_t(aColumn)].Alignment : Qt::AlignLeft;
    const QString value = aPainter.fontMetrics().elidedText(CellText(aRow, aColumn), Qt::ElideRight, cell.width());
    aPainter.drawText(cell, int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine, value);
}

// ---- the current set -------------------------------------------------------------------------------

IListOfElementsPtr TElementSetListForm::CurrentSet() const
{
    return FocusedAs<IListOfElements>();
}

void TElementSetListForm::SetCurrentSet(const IListOfElementsPtr &aSet)
{
    SelectIfListed(aSet.get());
}

void TElementSetListForm::FocusedRowChanged()
{
    const IListOfElementsPtr set = CurrentSet();
    // The navi bar always follows the focus. In the library role the process-wide library cursor
    // also moves, but only onto a real set, so the placeholder row leaves it where it was.
    NaviBar()->SetCurrentSet(set);
    if (fItsSheetListOfSets)
        return;
    if (set)
        GetLibrarySetsCursor()->SetCurrentItem(set.get());
}

// Orders: the list of sheets, the sheet (its caption selects it in the list of sheets) and the order
// the cursor is on. The library: "Library" and the set the cursor is on.
void TElementSetListForm::setUpNaviBar()
{
    NaviBar()->SetLibrary(!fItsSheetListOfSets);
    // Orders have three levels (the sheet list, the sheet, the order) and the library has two.
    NaviBar()->SetLevelCount(fItsSheetListOfSets ? 3 : 2);
    // Each handler looks up the window manager when clicked, so a click does nothing while there
    // is none. Level 0 opens the top list of the role with nothing positioned.
    NaviBar()->SetLevelHandler(0, [this] {
        if (IWindowManager *manager = WindowManager())
            fItsSheetListOfSets ? manager->ShowSheetList(nullptr) : manager->ShowLibrarySets(nullptr);
    });
    if (fItsSheetListOfSets)
        NaviBar()->SetLevelHandler(1, [this] {
            if (IWindowManager *manager = WindowManager())
                manager->ShowSheetList(fStorageSheet);
        });
}

// ---- the window manager ----------------------------------------------------------------------------

void TElementSetListForm::SetWindowData(const TListWindowData &aData, bool aAlreadyShown)
{
    const IApplicationSettingsPtr settings = appSettings();
    // Sort state and grouping are reloaded from the settings only when the window is being shown
    // afresh; an already shown window keeps the state it has.
    if (!aAlreadyShown) {
        if (fItsSheetListOfSets) {
            SetSortState(settings->GetSetsSortKind(), settings->GetSetsSortRevers());
            f_GroupWasOrToCut = settings->GetSetsGrupenCuted();
        } else {
            SetSortState(settings->GetLibrarySortKind(), settings->GetLibrarySortRevers());
            f_GroupWasOrToCut = false;
        }
        fGroupWasCut->setChecked(f_GroupWasOrToCut);
    }
    if (fItsSheetListOfSets) {
        // Another sheet, or no list yet, makes SetStorageSheet read the sheet's sets. The same
        // sheet only rebuilds the rows.
        if (aData.Sheet != fStorageSheet || !fElementSetsList)
            SetStorageSheet(aData.Sheet);
        else
            RefreshList();
    } else {
        fStorageSheet = nullptr;
        // The library role attaches the global library once, then only refreshes on later shows.
        if (!fElementSetsList)
            SetElementSetsList(GlobalLibrarySets());
        else
            RefreshList();
    }
    updateTitle();
    SetCurrentSet(aData.Set);
    // The navi bar gets what CurrentSet now reports, not aData.Set itself.
    NaviBar()->SetCurrentSet(CurrentSet());
}

TListWindowData TElementSetListForm::WindowData() const
{
    // The sheet and the focused or first selected set, given back to the window manager, which can
    // later pass them to SetWindowData.
    return {fStorageSheet, FocusedOrFirstSelectedAs<IListOfElements>()};
}

void TElementSetListForm::ShowMe()
{
    // The options may have switched the time column on or off since the window was last shown.
    if (fShowTime != (fItsSheetListOfSets && appSettings()->GetShowTimeColumForSets())) {
        // The columns are rebuilt before the rows so that the cells match the new column kinds.
        buildColumns();
        RefreshList();
    }
    TLibraryListForm::ShowMe();
    if (IWindowManager *manager = WindowManager())
        manager->SetShowedWindow(WindowCase());
    UpdateCommands();
}

// ---- commands --------------------------------------------------------------------------------------

void TElementSetListForm::UpdateCommands()
{
    TLibraryListForm::UpdateCommands();
    // Edit and view need exactly one selected set, and delete, cut and copy need at least one. For
    // example, with two sets selected, delete, cut and copy are on while edit and view are off.
    // Paste needs a list and a clipboard that holds only sets.
    const int selected = SelectedCount();
    const bool hasList = bool(fElementSetsList);
    IListClipboard *clipboard = ListClipboard();
    fElementSetAdd->setEnabled(hasList);
    fElementSetDelete->setEnabled(selected > 0);
    fElementSetEdit->setEnabled(selected == 1);
    fViewSet->setEnabled(selected == 1);
    fWasteList->setEnabled(fItsSheetListOfSets && fStorageSheet);
    // Reload stays off while a reload runs, because Reload calls this with fReloading set.
    fRefreshBase->setEnabled(!fItsSheetListOfSets && hasList && !fReloading);
    fGroupWasCut->setEnabled(fItsSheetListOfSets);
    fCut->setEnabled(selected > 0 && clipboard);
    fCopy->setEnabled(selected > 0 && clipboard);
    fPaste->setEnabled(hasList && clipboard && clipboard->HoldsOnly(isElementSet));
}

void TElementSetListForm::SortChanged()
{
    // Every sort change writes the widths, sort state and grouping of this role at once.
    storeSettings();
}

bool TElementSetListForm::askSetName(const IListOfElementsPtr &aSet)
{
    TSetNameForm form(this);
    form.SetSet(aSet);
    if (form.exec() != QDialog::Accepted)
        return false;
    // GetSet writes the dialog's values into the set. On cancel it is never called, so the set
    // keeps its old name.
    form.GetSet();
    return true;
}

QString TElementSetListForm::folderForSaving()
{
    if (!fItsSheetListOfSets)
        return ElementSetsRootFolder();
    if (!fStorageSheet)
        return {};
    // A sheet without a folder gets one now; a folder that vanished is made again with the sheet's
    // files, so that it is a sheet folder the next start reads.
    const QString folder = SheetFolder(*fStorageSheet);
    if (folder.isEmpty())
        return {};
    // The matrix file marks a sheet folder. When it is missing, the sheet's settings are saved
    // first, and a failed save returns empty, so no set is written into that folder.
    if (!QFileInfo::exists(folder + QLatin1String(kMatrixFileName)) && !SaveSheetSettings(fStorageSheet))
        return {};
    return folder;
}

bool TElementSetListForm::saveSet(const IListOfElementsPtr &aSet)
{
    const QString folder = folderForSaving();
    // An empty folder counts as a failure without trying to save.
    if (!folder.isEmpty() && SaveSetToFolder(*aSet, folder, fItsSheetListOfSets))
        return true;
    aSet->SetModified(true);
    TellUser(res(TResString::SetListSaveFailedCaption),
             res(TResString::SetListSaveFailed) + QLatin1Char(' ') + aSet->GetName()
                 + (folder.isEmpty() ? QString() : QStringLiteral(" (") + folder + QLatin1Char(')')));
    return false;
}

void TElementSetListForm::AddSet()
{
    if (!fElementSetsList)
        return;
    // A set cancelled in the name dialog is dropped without ever entering the list.
    const IListOfElementsPtr set = New<TListOfElements>();
    set->SetName(res(TResString::SetListNewSetName));
    if (!askSetName(set))
        return;
    // Sorted by time, the new set is the newest one.
    set->SetFileCreationTime(now());
    set->SetModified(true);
    // The set is added even when the save fails; saveSet has then marked it modified and told the
    // user.
    saveSet(set);
    fElementSetsList->Add(set);
    RefreshList();
    SetCurrentSet(set);
    // After SetCurrentSet, ViewSet opens the window with the new set's elements.
    ViewSet();
}

void TElementSetListForm::EditSet()
{
    const IListOfElementsPtr set = CurrentSet();
    // Checking the command's enabled state makes a call with more or fewer than one selected set
    // do nothing.
    if (!set || !fElementSetEdit->isEnabled())
        return;
    BeginUpdate();
    if (askSetName(set))
        saveSet(set);
    RefreshList();
    EndUpdate();
}

void TElementSetListForm::DeleteSets()
{
    const std::vector<IListOfElementsPtr> sets = SelectedAs<IListOfElements>();
    if (sets.empty())
        return;
    const bool one = sets.size() == 1;
    const QString space(QLatin1Char(' '));
    TResString caption;
    QString text;
    if (fItsSheetListOfSets) {
        caption = one ? TResString::SetListDeleteOrderCaption : TResString::SetListDeleteOrdersCaption;
        text = res(one ? TResString::SetListDeleteOrder : TResString::SetListDeleteOrders);
    } else {
        caption = one ? TResString::SetListDeleteSetCaption : TResString::SetListDeleteSetsCaption;
        text = res(one ? TResString::SetListDeleteSet : TResString::SetListDeleteSets);
    }
    // One set is named; several are counted. For example, three selected sets give the question
    // text, a space, "3", a space, the pieces word and "?".
    text += space + (one ? sets.front()->GetName() : QString::number(sets.size()) + space + res(TResString::Pieces))
            + QLatin1Char('?');
    if (!ConfirmWithUser(res(caption), text))
        return;

    // The row to select afterwards is found before anything is removed, while all rows still
    // exist.
    IInterfacePtr next = ItemAfterDeletion(*this);
    const QString folder = SetFolder();
    QStringList kept;
    {
        const TChangeBracket bracket(*this);
        for (const IListOfElementsPtr &set : sets) {
            // A file left on disk would bring the set back at the next start: the set stays, to be
            // written again whole.
            if (!folder.isEmpty() && !DeleteSetFiles(folder, *set)) {
                set->SetModified(true);
                kept << set->GetName();
                // When no row follows the deleted ones, the first set that had to stay takes the
                // selection.
                if (!next)
                    next = IInterfacePtr(set.get());
                continue;
            }
            // The bracket's manager, when there is one, forgets the set before it leaves the list.
            if (bracket.Manager())
                bracket.Manager()->ForgetSet(set);
            fElementSetsList->Remove(set);
        }
    }
    if (next)
        SelectAsOnly(next.get());
    if (!kept.isEmpty())
        TellUser(res(TResString::SetListTrashFailedCaption),
                 res(TResString::SetListTrashFailed) + space + kept.join(QStringLiteral(", ")));
}

void TElementSetListForm::ViewSet()
{
    // The check on RowCount means an empty list never takes the placeholder path.
    if (RowCount() > 0 && FocusedRow() == PlaceholderRow()) {
        AddSet();
        return;
    }
    const IListOfElementsPtr set = CurrentSet();
    IWindowManager *manager = WindowManager();
    // The view command is enabled only with exactly one selected set, and nothing is shown without
    // a window manager.
    if (!set || !fViewSet->isEnabled() || !manager)
        return;
    const TWaitCursor wait;
    // Orders open with their sheet; library sets open on their own.
    if (fItsSheetListOfSets)
        manager->ShowSheetedItems(set, fStorageSheet);
    else
        manager->ShowLibraryItems(set);
}

// Offcuts exist only for a sheet, so the library role and a window without a sheet do nothing
// here.
void TElementSetListForm::ShowOffCuts()
{
    IWindowManager *manager = WindowManager();
    if (fItsSheetListOfSets && fStorageSheet && manager)
        manager->ShowSheetedWastes(fStorageSheet);
}

void TElementSetListForm::CloseForm()
{
    // Esc in the search field ends the search, not the window.
    if (SearchEdit()->hasFocus()) {
        SearchEdit()->clear();
        SearchToolBar()->setVisible(false);
        ListView()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Both roles go back to the sheet list; the orders role positions it on its own sheet, and the
    // library role passes null.
    if (IWindowManager *manager = WindowManager())
        manager->ShowSheetList(fItsSheetListOfSets ? fStorageSheet : nullptr);
}

void TElementSetListForm::Reload()
{
    if (fItsSheetListOfSets || fReloading || !fElementSetsList)
        return;
    // The flag and the UpdateCommands call turn the reload command off for the whole run, and the
    // guard above refuses a nested call.
    fReloading = true;
    UpdateCommands();
    const bool saved = saveWholeLibrary();
    bool read = true;
    // Reading after a failed save would drop what the save could not write: the list stays as it is.
    if (saved) {
        const TChangeBracket bracket(*this);
        // The pointers are copied first because each Remove changes Count and shifts the indices
        // of the sets after it.
        std::vector<IListOfElementsPtr> old;
        for (int i = 0; i < fElementSetsList->Count(); ++i)
            old.push_back(fElementSetsList->GetSet(i));
        for (const IListOfElementsPtr &set : old) {
            if (bracket.Manager())
                bracket.Manager()->ForgetSet(set);
            fElementSetsList->Remove(set);
        }
        read = LoadElementSetsInto(*fElementSetsList);
    }
    // The flag is cleared and the commands updated before any message, so the reload command is
    // back on while the user reads it.
    fReloading = false;
    UpdateCommands();
    if (!saved) {
        WriteErrorLog(kErrorLibrarySave, ElementSetsRootFolder());
        TellUser(res(TResString::SaveLibraryErrorCaption), res(TResString::SetListReloadFailed));
    } else if (!read) {
        WriteErrorLog(kErrorLibraryLoad, ElementSetsRootFolder());
        TellUser(res(TResString::NoLibraryFileCaption), res(TResString::NoLibraryFile));
    }
}

// Reading the library replaces every set by what its files hold: each set must have its text file
// first. An unchanged set is not written again by a save, so one whose file went is marked changed.
bool TElementSetListForm::saveWholeLibrary()
{
    const TWaitCursor wait;
    const QString folder = ElementSetsRootFolder();
    // A set has its file when its hash name is not empty and the folder holds that name with the
    // set text extension.
    auto hasFile = [&](const IListOfElements &aSet) {
        return !aSet.GetFileNameHASH().isEmpty()
               && QFileInfo::exists(folder + aSet.GetFileNameHASH() + QLatin1String(kSetTextExtension));
    };
    // The first pass marks every set without a file as modified, so that the save writes it too.
    for (int i = 0; i < fElementSetsList->Count(); ++i)
        if (const IListOfElementsPtr set = fElementSetsList->GetSet(i); set && !hasFile(*set))
            set->SetModified(true);
    if (!SaveListOfElementSets(fElementSetsList, folder))
        return false;
    // The second pass checks again after the save, so a save that reports success but left a set
    // without its file still returns false.
    for (int i = 0; i < fElementSetsList->Count(); ++i)
        if (const IListOfElementsPtr set = fElementSetsList->GetSet(i); set && !hasFile(*set))
            return false;
    return true;
}

void TElementSetListForm::ToggleGroupWasCut()
{
    // In the library role the toggle does nothing, although its action is hidden there anyway.
    if (fItsSheetListOfSets)
        SetGroupWasOrToCut(!f_GroupWasOrToCut);
}

void TElementSetListForm::CutSets()
{
    IListClipboard *clipboard = ListClipboard();
    if (!clipboard || SelectedCount() == 0 || !fElementSetsList)
        return;
    // A cut gives the clipboard the source list and folder, while a copy gives neither; the header
    // comment on PasteSets says a paste of cut sets takes their files from that folder.
    clipboard->Take(Selects(), IListOfItemsPtr(fElementSetsList.get()), SetFolder());
    UpdateCommands();
    // All rows are repainted so that PaintCell greys the newly cut rows and ungreys rows that no
    // longer count as cut.
    UpdateAllRows();
}

void TElementSetListForm::CopySets()
{
    IListClipboard *clipboard = ListClipboard();
    if (!clipboard || SelectedCount() == 0)
        return;
    clipboard->Take(Selects(), nullptr, QString());
    UpdateCommands();
    // Repainting all rows also clears the grey from rows of an earlier cut that this copy replaced
    // on the clipboard.
    UpdateAllRows();
}

void TElementSetListForm::PasteSets()
{
    IListClipboard *clipboard = ListClipboard();
    if (!clipboard || !fElementSetsList || !clipboard->HoldsOnly(isElementSet))
        return;
    // Completing a paste of cut sets takes their files from the source folder: nothing is pasted
    // unless this window can write the copies.
    const QString folder = folderForSaving();
    if (folder.isEmpty()) {
        TellUser(res(TResString::SetListSaveFailedCaption), res(TResString::SetListSaveFailed));
        return;
    }
    std::vector<IInterfacePtr> pasted;
    QStringList failed;
    BeginUpdate();
    ClearSelection();
    clipboard->Paste([&](const IInterfacePtr &aClone) {
        const IListOfElementsPtr set = Supports<IListOfElements>(aClone);
        if (!set)
            return;
        // Each clone starts unused and without file names, so it does not carry the source set's
        // file names. It gets a fresh creation time and is marked modified, then it is saved into
        // this window's folder.
        set->SetUsed(false);
        set->SetFileNameHASH(QString());
        set->SetFileNameXML(QString());
        set->SetFileCreationTime(now());
        set->SetModified(true);
        if (!SaveSetToFolder(*set, folder, fItsSheetListOfSets))
            failed << set->GetName();
        // A clone whose save failed is still added, stays marked modified, and is named in one
        // message after the loop.
        fElementSetsList->Add(set);
        pasted.push_back(aClone);
    });
    RefreshList();
    EndUpdate();
    // The pasted clones are selected after the rows are rebuilt, which needs EndUpdate to have run
    // first.
    SelectItems(*this, pasted);
    if (!failed.isEmpty())
        TellUser(res(TResString::SetListSaveFailedCaption),
                 res(TResString::SetListSaveFailed) + QLatin1Char(' ') + failed.join(QStringLiteral(", ")));
}

TPrintRequest TElementSetListForm::PrintRequest() const
{
    TPrintRequest request;
    // Both roles use the SheetSets kind. The material name is extra text only when there is a
    // sheet with a material, and the export name is the title shown on the window.
    request.SourceKind = TPrintSourceKind::SheetSets;
    request.List = IInterfacePtr(fElementSetsList.get());
    const ICutMaterialPtr material = fStorageSheet ? fStorageSheet->GetMaterial() : nullptr;
    request.ExtraText = material ? material->GetName() : QString();
    request.ExportName = TitlePanel()->text();
    return request;
}

// ---- renaming in place -----------------------------------------------------------------------------

void TElementSetListForm::RenameItem(const IInterfacePtr &aItem, const QString &aName)
{
    const IListOfElementsPtr set = Supports<IListOfElements>(aItem);
    // Renaming to the same name writes nothing; any other name is saved at once through saveSet.
    if (!set || set->GetName() == aName)
        return;
    set->SetName(aName);
    saveSet(set);
}

} // namespace kestrix
