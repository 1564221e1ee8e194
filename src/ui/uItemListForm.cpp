/*
 * Drives one list window, which shows either a sheet's elements, a sheet's off-cuts or a library
 * set, as fixed by the TShowedItemsType given to the constructor; most branches go on fMyItemsType
 * or IsWasteList. The window observes its list, and any change rebuilds the rows. FillRows sorts
 * the list, judges each item into row flags and measures the widest value tail per dimension
 * column, which PaintCell uses to align the tiles. The tool bar and a mirrored context menu share
 * the command actions, which UpdateCommands enables. Bulk work goes to the list command functions,
 * and DoActionBeforeHide saves the list when the window is left.
 */
#include "ui/uItemListForm.h"

#include "base/uMyClone.h"
#include "base/uResourceStrings.h"
#include "model/uCutItem.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "reports/uListOfPrinters.h"
#include "settings/uGlobalSettings.h"
#include "storage/uLibraryLimits.h"
#include "storage/uSaveSetManager.h"
#include "storage/uSetExporter.h"
#include "storage/uSetFolder.h"
#include "storage/uUserMessage.h"
#include "ui/uBalloonHint.h"
#include "ui/uBottomInfoFrame.h"
#include "ui/uDimensionSpinEdit.h"
#include "ui/uDimensionTiles.h"
#include "ui/uElementForm.h"
#include "ui/uItemFrame.h"
#include "ui/uItemListCommands.h"
#include "ui/uLibraryPanel.h"
#include "ui/uNaviButtonsBarFrame.h"
#include "ui/uWasteForm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace kestrix {

namespace {

// Gaps between the cell's edges and its text. Painting and the automatic column widths both use
// them, so a measured width fits what is painted.
constexpr int kInsetLeft = 4;
constexpr int kInsetRight = 6;
// The colour of a value marked as faulty.
const QColor kRed(255, 0, 0);

QAction *makeAction(QWidget *aOwner, TResString aCaption, const QList<QKeySequence> &aKeys = {})
{
    return AddWindowCommand(aOwner, ResString(aCaption), aKeys);
}

IApplicationSettingsPtr appSettings()
{
    return GetGlobalSettings()->GetApplicationSettings();
}

// A status counts as OK only when it is exactly the set holding ciesOK alone.
bool isOK(TCutItemErrorStatusSet aStatus)
{
    return aStatus == TCutItemErrorStatusSet(ciesOK);
}

} // namespace

// ---- construction ----------------------------------------------------------------------------------

TItemListForm::TItemListForm(TShowedItemsType aType, QWidget *aParent)
    : TMeOverlayLFormWithListOfItems(aParent),
      fMyItemsType(aType)
{
    // Every notification from the observed list rebuilds the rows; observe attaches this observer
    // to a list.
    fObserver = New<TCallbackObserver>([this](IInterface *) { listChanged(); });
    // The single-shot timer opens the add dialog by itself when the window is shown with an empty
    // list. ShowMe starts it; HideMe, ItemAdd, the destructor, and SetCutItems with a non-empty
    // list stop it.
    fTimer = new QTimer(this);
    fTimer->setSingleShot(true);
    fTimer->setInterval(kEmptyListAddDelayMs);
    connect(fTimer, &QTimer::timeout, this, [this] { timerFired(); });

    // The bottom info frame and the navigation bar go into hosts that the base form provides.
    fBottomInfoFrame = new TBottomInfoFrame(BottomHost());
    BottomHost()->layout()->addWidget(fBottomInfoFrame);
    fNaviBarFrame = new TNaviButtonsBarFrame(NaviHost());
    NaviHost()->layout()->addWidget(fNaviBarFrame);
    setUpNaviBarHandlers();

    buildActions();
    buildToolBar();
    buildContextMenu();

    // Every window registers all sort kinds; an off-cut list then hides the veneer and structure
    // kinds.
    for (TCutItemSortKind kind : {ciskName, ciskWidth, ciskHeight, ciskVeneerTop, ciskVeneerBottom, ciskVeneerLeft,
                                  ciskVeneerRight, ciskStructure, ciskCount, ciskTime})
        AddSortKind(kind);
    if (IsWasteList())
        for (TCutItemSortKind kind : {ciskVeneerTop, ciskVeneerBottom, ciskVeneerLeft, ciskVeneerRight, ciskStructure})
            SetSortKindVisible(kind, false);

    const IApplicationSettingsPtr settings = appSettings();
    // Each window type keeps its own sort state in the application settings, read here and written
    // back by storeSettings.
    switch (fMyItemsType) {
    case sitSheetedElements:
        SetSortState(settings->GetSheetedItemsSortKind(), settings->GetSheetedItemsSortRevers());
        SetTitle(ResString(TResString::IlTitleElements));
        break;
    case sitSheetedWastes:
        SetSortState(settings->GetSheetedWastesSortKind(), settings->GetSheetedWastesSortRevers());
        SetTitle(ResString(TResString::IlTitleOffCuts));
        break;
    case sitLibraryELements:
        SetSortState(settings->GetLibraryItemsSortKind(), settings->GetLibraryItemsSortRevers());
        SetTitle(ResString(TResString::IlTitleLibrary));
        break;
    }
    setupColumns();

    // Only a sheet's element list offers exporters. The others pass an empty list, which hides the
    // save button.
    QStringList exporters;
    if (fMyItemsType == sitSheetedElements) {
        const TListOfSetsExporters list;
        for (const ISetExporterPtr &exporter : list.Exporters())
            exporters << exporter->GetName();
    }
    SetExporters(exporters);
    RefreshList();
}

// Stops the timer, stores the sort and column settings, unhooks the observer from the list and
// then detaches it, in that order.
TItemListForm::~TItemListForm()
{
    fTimer->stop();
    storeSettings();
    observe(nullptr);
    fObserver->Detach();
}

void TItemListForm::buildActions()
{
    // The context menu entries copy these shortcut sets in buildContextMenu.
    fItemAdd = makeAction(this, TResString::IlAdd, {QKeySequence(Qt::Key_Insert)});
    fItemDelete = makeAction(this, TResString::IlDelete, {QKeySequence(Qt::Key_Delete)});
    fItemEdit = makeAction(this, TResString::IlEdit);
    fCutAction = makeAction(this, TResString::IlCut,
                            {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
    fCopyAction = makeAction(this, TResString::IlCopy,
                             {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    fPasteAction = makeAction(this, TResString::IlPaste,
                              {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
    fProcessTask = makeAction(this, TResString::IlCutOder, {QKeySequence(Qt::Key_F9)});
    fOpenLibrary = makeAction(this, TResString::IlLibrary, {QKeySequence(Qt::Key_F5)});
    fImportAction = makeAction(this, TResString::IlImport);
    fAggregateAction = makeAction(this, TResString::IlAggregate, {QKeySequence(Qt::Key_F7)});
    fReduceAction = makeAction(this, TResString::IlReduce);
    fVeneersChangeAction = makeAction(this, TResString::IlChange, {QKeySequence(Qt::CTRL | Qt::Key_F8)});
    fSaveSetAction = makeAction(this, TResString::IlSave);
    fPrintAction = makeAction(this, TResString::IlPrint, {QKeySequence(Qt::CTRL | Qt::Key_P)});
    fPrintPreViewAction = makeAction(this, TResString::IlPreview, {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P)});
    fReportAction = makeAction(this, TResString::IlReport, {QKeySequence(Qt::Key_F10)});

    // Hidden actions still exist, so UpdateCommands sets their enabled state in every window type
    // alike.
    const bool elements = !IsWasteList();
    fProcessTask->setVisible(fMyItemsType == sitSheetedElements);
    fOpenLibrary->setVisible(elements);
    fImportAction->setVisible(elements);
    fVeneersChangeAction->setVisible(elements);
    fSaveSetAction->setVisible(fMyItemsType == sitSheetedElements);

    connect(fItemAdd, &QAction::triggered, this, [this] { ItemAdd(); });
    connect(fItemDelete, &QAction::triggered, this, [this] { ItemDelete(); });
    connect(fItemEdit, &QAction::triggered, this, [this] { ItemEdit(); });
    connect(fCutAction, &QAction::triggered, this, [this] { OnCutAction(); });
    connect(fCopyAction, &QAction::triggered, this, [this] { OnCopyAction(); });
    connect(fPasteAction, &QAction::triggered, this, [this] { OnPasteAction(); });
    connect(fProcessTask, &QAction::triggered, this, [this] { OnProcessTask(); });
    connect(fOpenLibrary, &QAction::triggered, this, [this] { OnOpenLibrary(); });
    connect(fImportAction, &QAction::triggered, this, [this] { OnImportAction(); });
    // Each of the three list tools also becomes the default action of the list tools button, so
    // the button's face repeats the last tool used.
    connect(fAggregateAction, &QAction::triggered, this, [this] {
        lastListToolUsed(fAggregateAction);
        OnAggregateAction();
    });
    connect(fReduceAction, &QAction::triggered, this, [this] {
        lastListToolUsed(fReduceAction);
        OnReduceAction();
    });
    connect(fVeneersChangeAction, &QAction::triggered, this, [this] {
        lastListToolUsed(fVeneersChangeAction);
        OnVeneersChangeAction();
    });
    connect(fPrintAction, &QAction::triggered, this, [this] { OnPrintAction(); });
    connect(fPrintPreViewAction, &QAction::triggered, this, [this] { OnPrintPreviewAction(); });
    connect(fReportAction, &QAction::triggered, this, [this] { OnReportAction(); });
}

void TItemListForm::buildToolBar()
{
    QToolBar *bar = ToolBar();
    bar->addAction(fItemAdd);
    bar->addAction(fItemDelete);
    bar->addAction(fItemEdit);
    bar->addSeparator();
    bar->addAction(fCutAction);
    bar->addAction(fCopyAction);
    bar->addAction(fPasteAction);
    bar->addSeparator();
    bar->addAction(fProcessTask);
    bar->addAction(fOpenLibrary);
    bar->addAction(fImportAction);

    // With MenuButtonPopup, a click on the button runs its default action and the arrow opens the
    // menu of all list tools. Aggregate is the default until another tool is used.
    fListToolsButton = new QToolButton(bar);
    fListToolsButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto *tools = new QMenu(fListToolsButton);
    tools->addAction(fAggregateAction);
    if (!IsWasteList())
        tools->addAction(fVeneersChangeAction);
    tools->addAction(fReduceAction);
    fListToolsButton->setMenu(tools);
    fListToolsButton->setDefaultAction(fAggregateAction);
    bar->addWidget(fListToolsButton);

    // SetExporters decides the save button's shape. fSaveButtonAction is kept to show or hide the
    // button's slot in the tool bar.
    fSaveButton = new QToolButton(bar);
    fSaveMenu = new QMenu(fSaveButton);
    fSaveButtonAction = bar->addWidget(fSaveButton);
    bar->addSeparator();
    bar->addAction(fPrintAction);
    bar->addAction(fPrintPreViewAction);
    bar->addAction(fReportAction);
    bar->addSeparator();
    bar->addAction(SearchAction());
    bar->addAction(VeneersAction());
    bar->addAction(OptionsAction());
}

void TItemListForm::buildContextMenu()
{
    QMenu *menu = ContextMenu();
    // Each entry copies its command's text and shortcuts. It reacts only while the list widget has
    // focus (WidgetShortcut) and fires the command through its trigger. The pair is kept so
    // PrepareContextMenu and ContextMenuEntry can find the entry of a command.
    const auto entry = [&](QAction *aCommand) {
        auto *item = new QAction(aCommand->text(), menu);
        item->setShortcuts(aCommand->shortcuts());
        item->setShortcutContext(Qt::WidgetShortcut);
        connect(item, &QAction::triggered, aCommand, &QAction::trigger);
        menu->addAction(item);
        fMenuEntries.emplace_back(aCommand, item);
    };
    entry(fItemAdd);
    entry(fItemDelete);
    entry(fItemEdit);
    menu->addSeparator();
    entry(fCutAction);
    entry(fCopyAction);
    entry(fPasteAction);
    menu->addSeparator();
    entry(fPrintAction);
    entry(fPrintPreViewAction);
    menu->addSeparator();
    entry(fAggregateAction);
    if (!IsWasteList())
        entry(fVeneersChangeAction);
    entry(fReduceAction);
    menu->addSeparator();
    if (fMyItemsType == sitSheetedElements)
        entry(fProcessTask);
    entry(fReportAction);
    if (!IsWasteList()) {
        entry(fOpenLibrary);
        entry(fImportAction);
    }
    menu->addSeparator();
    entry(VeneersAction());
    entry(OptionsAction());
}

// A linear search over the pairs. A command with no entry, such as the save set action, gives
// null.
QAction *TItemListForm::ContextMenuEntry(QAction *aCommand) const
{
    for (const auto &[command, item] : fMenuEntries)
        if (command == aCommand)
            return item;
    return nullptr;
}

// The previous exporter actions are deleted before new ones are built. Each new action captures
// its index, which OnExporterAction receives.
void TItemListForm::SetExporters(const QStringList &aNames)
{
    for (QAction *action : fExporterActions)
        delete action;
    fExporterActions.clear();
    fSaveMenu->clear();
    for (int i = 0; i < aNames.size(); ++i) {
        auto *action = new QAction(aNames[i], this);
        connect(action, &QAction::triggered, this, [this, i] { OnExporterAction(i); });
        fExporterActions.push_back(action);
        fSaveMenu->addAction(action);
    }
    // The button shows only in a sheet's element window with at least one exporter.
    const bool offered = fMyItemsType == sitSheetedElements && !fExporterActions.empty();
    fSaveButtonAction->setVisible(offered);
    // With exactly one exporter the button runs it directly and has no menu. With two or more, its
    // face is the save set action and any click opens the menu of exporters.
    if (fExporterActions.size() == 1) {
        fSaveButton->setMenu(nullptr);
        fSaveButton->setPopupMode(QToolButton::DelayedPopup);
        fSaveButton->setDefaultAction(fExporterActions.front());
    } else {
        fSaveButton->setDefaultAction(fSaveSetAction);
        fSaveButton->setMenu(fSaveMenu);
        fSaveButton->setPopupMode(QToolButton::InstantPopup);
    }
    // Called last, so the new exporter actions get their enabled state.
    UpdateCommands();
}

void TItemListForm::lastListToolUsed(QAction *aAction)
{
    fListToolsButton->setDefaultAction(aAction);
}

// ---- columns ---------------------------------------------------------------------------------------

TItemListForm::TColumnKind TItemListForm::columnKind(int aColumn) const
{
    // An off-cut list has four columns that map to name, length, width and count, so column 3 is
    // ckCount. In an element list the column index is the TColumnKind itself. Columns out of range
    // fall back to ckName.
    if (IsWasteList()) {
        static constexpr TColumnKind kWaste[] = {ckName, ckLength, ckWidth, ckCount};
        return aColumn >= 0 && aColumn < 4 ? kWaste[aColumn] : ckName;
    }
    return aColumn >= 0 && aColumn <= ckCount ? TColumnKind(aColumn) : ckName;
}

int TItemListForm::automaticWidth(TColumnKind aKind, const QString &aCaption) const
{
    // Values are measured in the list font and captions in the header font; each width includes
    // both insets.
    const QFontMetrics metrics(ListView()->font());
    const QFontMetrics header(ListView()->header()->font());
    const int insets = kInsetLeft + kInsetRight;
    const int caption = header.horizontalAdvance(aCaption + QLatin1Char(' ')) + insets;
    switch (aKind) {
    case ckLength:
    case ckWidth: {
        // A dimension column fits the length text of 100000000 with its unit and a space on each
        // side, or its caption if that is wider.
        const QString sample = QLatin1Char(' ') + GetDimensionCalc()->LengthTextWithUnit(100000000) + QLatin1Char(' ');
        return std::max(caption, metrics.horizontalAdvance(sample) + insets);
    }
    // The structure column is sized from its caption plus four letters only.
    case ckStructure: return header.horizontalAdvance(aCaption + QStringLiteral("aaaa")) + insets;
    case ckCount: {
        const QString sample = QStringLiteral(" 10000 ") + ResString(TResString::Pieces);
        return std::max(caption, metrics.horizontalAdvance(sample) + insets);
    }
    default: {
        // A veneer column: wide enough for the longest name of the veneer list, within reason.
        int widest = metrics.horizontalAdvance(QStringLiteral("wwwwwww"));
        if (const IListOfVeneerPtr veneers = GlobalVeneerList())
            for (int i = 1; i < veneers->Count(); ++i)
                if (const IVeneerPtr veneer = veneers->GetVeneerIdx(i))
                    widest = std::max(widest, metrics.horizontalAdvance(veneer->GetName()));
        return std::max(caption, std::min(widest, metrics.horizontalAdvance(QLatin1Char('w')) * 16) + insets);
    }
    }
}

// A stored width below zero means none was stored, and the column is measured instead. The name
// column is given 100 in every case.
void TItemListForm::setupColumns()
{
    const IApplicationSettingsPtr settings = appSettings();
    std::vector<TListColumn> columns;
    const auto add = [&](TResString aCaption, Qt::Alignment aAlignment, TCutItemSortKind aSort, TColumnKind aKind,
                         int aStoredWidth) {
        const QString caption = ResString(aCaption);
        const int width = aStoredWidth < 0 ? automaticWidth(aKind, caption) : aStoredWidth;
        columns.push_back({caption, aAlignment, aSort, width});
    };
    // Off-cut and element windows keep their widths in different settings records, and the library
    // keeps an element record of its own.
    if (IsWasteList()) {
        const TWasteColumnSize size = settings->GetWasteColumnSize();
        add(TResString::IlColName, Qt::AlignLeft, ciskName, ckName, 100);
        add(TResString::IlColLength, Qt::AlignRight, ciskWidth, ckLength, size.LengthWidth);
        add(TResString::IlColWidth, Qt::AlignRight, ciskHeight, ckWidth, size.HeightWidth);
        add(TResString::IlColCount, Qt::AlignRight, ciskCount, ckCount, size.CountWidth);
    } else {
        const TEleColumnSize size =
            fMyItemsType == sitLibraryELements ? settings->GetLibColumnSize() : settings->GetEleColumnSize();
        add(TResString::IlColName, Qt::AlignLeft, ciskName, ckName, 100);
        add(TResString::IlColLength, Qt::AlignRight, ciskWidth, ckLength, size.LengthWidth);
        add(TResString::IlColWidth, Qt::AlignRight, ciskHeight, ckWidth, size.HeightWidth);
        add(TResString::IlColVeneerTop, Qt::AlignRight, ciskVeneerTop, ckVeneerTop, size.VeneerTopWidth);
        add(TResString::IlColVeneerBottom, Qt::AlignRight, ciskVeneerBottom, ckVeneerBottom, size.VeneerBottomWidth);
        add(TResString::IlColVeneerLeft, Qt::AlignRight, ciskVeneerLeft, ckVeneerLeft, size.VeneerLeftWidth);
        add(TResString::IlColVeneerRight, Qt::AlignRight, ciskVeneerRight, ckVeneerRight, size.VeneerRightWidth);
        add(TResString::IlColStructure, Qt::AlignHCenter, ciskStructure, ckStructure, size.StructureWidth);
        add(TResString::IlColCount, Qt::AlignRight, ciskCount, ckCount, size.CountWidth);
    }
    SetColumns(columns);
}

void TItemListForm::storeSettings()
{
    const IApplicationSettingsPtr settings = appSettings();
    switch (fMyItemsType) {
    case sitSheetedElements:
        settings->SetSheetedItemsSortKind(SortKind());
        settings->SetSheetedItemsSortRevers(SortReverse());
        if (fLibraryPanel)
            fLibraryPanel->StoreSortSettings();
        break;
    case sitSheetedWastes:
        settings->SetSheetedWastesSortKind(SortKind());
        settings->SetSheetedWastesSortRevers(SortReverse());
        break;
    case sitLibraryELements:
        settings->SetLibraryItemsSortKind(SortKind());
        settings->SetLibraryItemsSortRevers(SortReverse());
        break;
    }
    // Off-cut widths are read from columns 1 to 3, which match the four-column layout of
    // columnKind. The name column's width is not stored.
    if (IsWasteList()) {
        TWasteColumnSize size;
        size.LengthWidth = ColumnWidth(1);
        size.HeightWidth = ColumnWidth(2);
        size.CountWidth = ColumnWidth(3);
        settings->SetWasteColumnSize(size);
        return;
    }
    TEleColumnSize size;
    // In an element list the column index equals the kind, so the kinds serve as column indices.
    size.LengthWidth = ColumnWidth(ckLength);
    size.HeightWidth = ColumnWidth(ckWidth);
    size.VeneerTopWidth = ColumnWidth(ckVeneerTop);
    size.VeneerBottomWidth = ColumnWidth(ckVeneerBottom);
    size.VeneerLeftWidth = ColumnWidth(ckVeneerLeft);
    size.VeneerRightWidth = ColumnWidth(ckVeneerRight);
    size.StructureWidth = ColumnWidth(ckStructure);
    size.CountWidth = ColumnWidth(ckCount);
    if (fMyItemsType == sitLibraryELements)
        settings->SetLibColumnSize(size);
    else
        settings->SetEleColumnSize(size);
}

// ---- the list and the sheet ------------------------------------------------------------------------

void TItemListForm::observe(const IListOfItemsPtr &aItems)
{
    // Unhooks from the old list before taking the new one, so the window hears from only one list.
    // A null list just unhooks.
    if (fItems)
        fItems->RemoveObserver(fObserver.get());
    fItems = aItems;
    if (fItems)
        fItems->AddObserver(fObserver.get());
}

void TItemListForm::listChanged()
{
    RefreshList();
}

// Everything is reset inside one update bracket. The measured tails start again from 0, the
// selection and focus are cleared, and the auto-add timer stops only when the new list already has
// items. The focus and the bottom item are cleared once more after EndUpdate.
void TItemListForm::SetCutItems(const IListOfItemsPtr &aItems)
{
    BeginUpdate();
    fOverPrecisionW = 0;
    fOverPrecisionH = 0;
    ClearSelection();
    observe(aItems);
    if (fItems && fItems->Count() > 0)
        fTimer->stop();
    FocusRow(-1);
    fBottomInfoFrame->SetList(fItems, IsWasteList());
    if (fLibraryPanel)
        fLibraryPanel->SetTargetList(Supports<IListOfElements>(fItems));
    updateNaviBar();
    RefreshList();
    EndUpdate();
    FocusRow(-1);
    fBottomInfoFrame->ClearItem();
}

// The sheet changes both the row judgements and the navigation levels, so both are refreshed.
void TItemListForm::SetStorageSheet(const IStorageSheetPtr &aSheet)
{
    fStorageSheet = aSheet;
    fBottomInfoFrame->SetSheet(aSheet);
    updateNaviBar();
    RefreshList();
}

// Everything the window tells the navigation bar, in one place.
void TItemListForm::updateNaviBar()
{
    // A sheet adds a third navigation level: the sheet list, the sheet, then the set. Without a
    // sheet there are two levels. Set is null in an off-cut window, and Level2List is the sheet's
    // element sets.
    fNaviBar.Levels = fStorageSheet ? 3 : 2;
    fNaviBar.Sheet = fStorageSheet;
    fNaviBar.List = fItems;
    fNaviBar.Set = IsWasteList() ? nullptr : Supports<IListOfElements>(fItems);
    fNaviBar.Level2List = fStorageSheet ? IListOfItemsPtr(fStorageSheet->ElementSets()) : nullptr;
    fNaviBarFrame->SetLibrary(fMyItemsType == sitLibraryELements);
    fNaviBarFrame->SetLevelCount(fNaviBar.Levels);
    fNaviBarFrame->SetSheet(fStorageSheet);
    fNaviBarFrame->SetCurrentSet(fNaviBar.Set);
    fNaviBarFrame->SetLevel2List(Supports<IListOfElementSets>(fNaviBar.Level2List));
}

// A click on a level's caption: the list of sheets (or the library), the sheet with this one selected,
// one level up (the sheet's sets with this set selected).
void TItemListForm::setUpNaviBarHandlers()
{
    // Level 0 shows the library's sets or the sheet list, with nothing selected in it.
    fNaviBarFrame->SetLevelHandler(0, [this] {
        if (IWindowManager *manager = WindowManager())
            fMyItemsType == sitLibraryELements ? manager->ShowLibrarySets(nullptr) : manager->ShowSheetList(nullptr);
    });
    // Level 1 shows the library's sets with this set selected, or the sheet list with this sheet
    // selected.
    fNaviBarFrame->SetLevelHandler(1, [this] {
        IWindowManager *manager = WindowManager();
        if (!manager)
            return;
        if (fMyItemsType == sitLibraryELements)
            manager->ShowLibrarySets(Supports<IListOfElements>(fItems));
        else
            manager->ShowSheetList(fStorageSheet);
    });
    // Level 2 goes one window up.
    fNaviBarFrame->SetLevelHandler(2, [] {
        if (IWindowManager *manager = WindowManager())
            manager->GoUp();
    });
}

TSWCase TItemListForm::WindowCase() const
{
    switch (fMyItemsType) {
    case sitSheetedElements: return swSheetedItems;
    case sitSheetedWastes: return swSheetedWastes;
    case sitLibraryELements: return swLibraryItems;
    }
    return swNone;
}

void TItemListForm::SetWindowData(const TListWindowData &aData, bool)
{
    // A library window never keeps a sheet. An off-cut window shows the sheet's production
    // off-cuts, or nothing without a sheet; the others show the given set.
    SetStorageSheet(fMyItemsType == sitLibraryELements ? nullptr : aData.Sheet);
    if (IsWasteList())
        SetCutItems(aData.Sheet ? IListOfItemsPtr(aData.Sheet->ProductionWastes()) : nullptr);
    else
        SetCutItems(aData.Set);
}

// The off-cut list is not passed on; SetWindowData finds it again from the sheet.
TListWindowData TItemListForm::WindowData() const
{
    TListWindowData data;
    data.Sheet = fStorageSheet;
    if (!IsWasteList())
        data.Set = Supports<IListOfElements>(fItems);
    return data;
}

void TItemListForm::ShowMe()
{
    TMeOverlayLFormWithListOfItems::ShowMe();
    if (IWindowManager *manager = WindowManager())
        manager->SetShowedWindow(WindowCase());
    // A missing or empty list starts the timer, so the add dialog opens by itself unless the user
    // adds an item or the window hides first.
    if (!fItems || fItems->Count() == 0) {
        UpdateCommands();
        fBottomInfoFrame->ClearItem();
        fTimer->start();
    }
}

void TItemListForm::timerFired()
{
    // Checks again when it fires. A window hidden in the meantime, or a list that has since got
    // items, does nothing.
    if (!isVisible() || (fItems && fItems->Count() > 0))
        return;
    ItemAdd();
    ListView()->setFocus(Qt::OtherFocusReason);
}

void TItemListForm::HideMe()
{
    fTimer->stop();
    HideApplicationBalloonHint();
    // While fClearReferanceLock is set, the hidden window keeps its sheet, observer and navigation
    // state. Otherwise it drops them, but fItems itself stays set.
    if (!fClearReferanceLock) {
        fStorageSheet = nullptr;
        fBottomInfoFrame->SetSheet(nullptr);
        if (fItems)
            fItems->RemoveObserver(fObserver.get());
        fNaviBar = {};
    }
    TMeOverlayLFormWithListOfItems::HideMe();
}

// The list stays in memory, still marked as changed, so the next leaving or closing tries again.
void TItemListForm::reportSaveFailure(const QString &aName, const QString &aFolder) const
{
    ShowMessageBox({ResString(TResString::WriteErrorCaption),
                    ResString(TResString::IlSaveFailed).arg(aName, QDir::toNativeSeparators(aFolder)), mbOK, miError});
}

// Saves according to the window type. A sheet's order goes into the sheet's folder, a sheet's
// off-cuts are saved with the sheet, and a library set is saved alone through a one-entry set
// list. The two sheet cases save nothing without a sheet.
void TItemListForm::DoActionBeforeHide()
{
    if (!fItems)
        return;
    switch (fMyItemsType) {
    case sitSheetedElements: {
        if (fStorageSheet)
            SaveSheetOrder(Supports<IListOfElements>(fItems), *fStorageSheet);
        return;
    }
    case sitSheetedWastes:
        if (fStorageSheet)
            SaveStorageSheet(QString(), fStorageSheet);
        return;
    case sitLibraryELements: {
        const auto set = Supports<IListOfElements>(fItems);
        if (!set)
            return;
        const IPtr<TListOfElementSets> sets = New<TListOfElementSets>();
        sets->Add(set);
        if (!SaveListOfElementSets(sets))
            reportSaveFailure(set->GetName(), QString());
        return;
    }
    }
}

// ---- rows ------------------------------------------------------------------------------------------

std::uint32_t TItemListForm::judgeRow(IInterface *aItem, IListOfVeneer *aVeneers, TCutItemErrorStatusSet *aSheetStatus,
                                      TCutItemErrorStatusSet *aVeneerStatus, bool *aWidthWrong,
                                      bool *aHeightWrong) const
{
    // An element is tested against the sheet, when there is one, and against the veneer list; an
    // off-cut is tested only against the sheet. Any failure sets rfInvalid. An element too long
    // for the sheet with a bad top veneer gets rfInvalid, rfSheetTestFailed, rfLengthMarked and
    // rfVeneerTopMarked. Each out-pointer may be null.
    std::uint32_t flags = 0;
    bool widthWrong = false;
    bool heightWrong = false;
    TCutItemErrorStatusSet sheetStatus(ciesOK);
    TCutItemErrorStatusSet veneerStatus(ciesOK);
    if (auto *element = dynamic_cast<ICutElement *>(aItem)) {
        if (fStorageSheet)
            sheetStatus = fStorageSheet->TestElement(element, widthWrong, heightWrong);
        bool left = false;
        bool right = false;
        bool top = false;
        bool bottom = false;
        if (aVeneers)
            veneerStatus = aVeneers->TestElement(element, left, right, top, bottom);
        if (!isOK(veneerStatus)) {
            flags |= rfInvalid;
            flags |= (top ? rfVeneerTopMarked : 0u) | (bottom ? rfVeneerBottomMarked : 0u)
                     | (left ? rfVeneerLeftMarked : 0u) | (right ? rfVeneerRightMarked : 0u);
        }
    } else if (auto *waste = dynamic_cast<ICutWaste *>(aItem)) {
        if (fStorageSheet)
            sheetStatus = fStorageSheet->TestWaste(waste, widthWrong, heightWrong);
    }
    if (!isOK(sheetStatus)) {
        flags |= rfInvalid | rfSheetTestFailed;
        flags |= (widthWrong ? rfLengthMarked : 0u) | (heightWrong ? rfWidthMarked : 0u);
    }
    if (aSheetStatus)
        *aSheetStatus = sheetStatus;
    if (aVeneerStatus)
        *aVeneerStatus = veneerStatus;
    if (aWidthWrong)
        *aWidthWrong = widthWrong;
    if (aHeightWrong)
        *aHeightWrong = heightWrong;
    return flags;
}

void TItemListForm::FillRows()
{
    if (!fItems)
        return;
    // The list itself is sorted by the window's sort state before its mapper is read, so the rows
    // follow that order.
    SortCutItems(fItems.get(), SortKind(), SortReverse());
    const IIntegerArrayPtr mapper = fItems->Mapper();
    const QFont plain = ListView()->font();
    QFont bold = plain;
    bold.setBold(true);
    const QFontMetrics plainMetrics(plain);
    const QFontMetrics boldMetrics(bold);
    const IDimensionCalcPtr calc = GetDimensionCalc();
    const bool withUnit = appSettings()->GetShowUnitOnList();
    // The tails of the lengths are made of few distinct tiles (".5", "0", " mm", "="): each tile is
    // measured once per font, the rows only add their tiles up, as the painting places them.
    QHash<QString, int> plainAdvances;
    QHash<QString, int> boldAdvances;
    // An empty tile counts 0. Each font has its own cache, keyed on the tile text.
    const auto advance = [&](const QString &aTile, bool aBold) {
        if (aTile.isEmpty())
            return 0;
        QHash<QString, int> &cache = aBold ? boldAdvances : plainAdvances;
        const auto found = cache.constFind(aTile);
        if (found != cache.constEnd())
            return *found;
        const int width = (aBold ? boldMetrics : plainMetrics).horizontalAdvance(aTile);
        cache.insert(aTile, width);
        return width;
    };
    TDimensionValue value;
    // value is refilled by each split. Only the parts right of the integer digits are added, and
    // the widest sum per column becomes fOverPrecisionW or fOverPrecisionH for PaintCell.
    const auto tailWidth = [&](int aValue, const QString &aMark, bool aBold) {
        if (withUnit)
            calc->SplitValueWithUnitAndMark(aValue, aMark, value);
        else
            calc->SplitValueWithMark(aValue, aMark, value);
        return advance(value.InSideNonZeros, aBold) + advance(value.InSideZeros.Value, aBold)
               + advance(value.OverPrecisionTile.Value, aBold) + advance(value.UnitTile, aBold)
               + advance(value.AddedSymbolTile, aBold);
    };
    const IListOfVeneerPtr veneers = GlobalVeneerList();
    // On a reel sheet, an off-cut whose name begins with '_' shows "Reel" instead of a length, so
    // its length does not widen the length tail.
    const bool reel = fStorageSheet && fStorageSheet->GetSettings() && fStorageSheet->GetSettings()->GetItsReel();
    for (int i = 0; i < mapper->Length(); ++i) {
        const IInterfacePtr item = fItems->Get(mapper->Get(i));
        auto *cutItem = dynamic_cast<ICutItem *>(item.get());
        if (!cutItem)
            continue;
        // A value marked faulty is painted bold, so its tail is measured in the bold font.
        const std::uint32_t flags = judgeRow(item.get(), veneers.get());
        QString markW;
        QString markH;
        if (auto *element = dynamic_cast<ICutElement *>(cutItem)) {
            // Veneer symbol 0 goes after the length and symbol 1 after the width.
            if (const IElementVeneerPtr veneer = element->GetElementVeneer()) {
                markW = veneer->GetVeneerSymbol(0);
                markH = veneer->GetVeneerSymbol(1);
            }
        }
        const bool reelLength = reel && IsWasteList() && cutItem->GetName().startsWith(QLatin1Char('_'));
        if (!reelLength)
            fOverPrecisionW = std::max(fOverPrecisionW, tailWidth(cutItem->GetWidth(), markW, flags & rfLengthMarked));
        fOverPrecisionH = std::max(fOverPrecisionH, tailWidth(cutItem->GetHeight(), markH, flags & rfWidthMarked));
        AddRow(item, flags);
    }
}

QString TItemListForm::PlaceholderText() const
{
    return ResString(IsWasteList() ? TResString::IlAddOffCut : TResString::IlAddElement);
}

// Returns a blank for an element without veneers, a missing veneer list or veneer index 0. A GUID
// not found in the list (index below 0) gives the error text. Any kind other than top, bottom or
// left reads the right edge.
QString TItemListForm::veneerCellText(ICutElement *aElement, TColumnKind aKind) const
{
    const IElementVeneerPtr edges = aElement->GetElementVeneer();
    const IListOfVeneerPtr veneers = GlobalVeneerList();
    if (!edges || !veneers)
        return QStringLiteral(" ");
    QUuid id;
    switch (aKind) {
    case ckVeneerTop: id = edges->GetTopVeneerGUID(); break;
    case ckVeneerBottom: id = edges->GetBottomVeneerGUID(); break;
    case ckVeneerLeft: id = edges->GetLeftVeneerGUID(); break;
    default: id = edges->GetRightVeneerGUID(); break;
    }
    const int index = veneers->IndexOfVeneerID(id);
    if (index < 0)
        return ResString(TResString::IlVeneerError);
    if (index == 0)
        return QStringLiteral(" ");
    return veneers->GetVeneerIdx(index)->GetName();
}

// False only for a row without a cut item or for a reel off-cut's length, by the same test as
// FillRows; the callers then show "Reel". The split uses the same unit setting and veneer symbol
// as FillRows, so painted tails match the measured widths.
bool TItemListForm::dimensionValue(const TListRow &aRow, TColumnKind aKind, TDimensionValue &aValue) const
{
    auto *item = dynamic_cast<ICutItem *>(aRow.Item.get());
    if (!item)
        return false;
    if (aKind == ckLength && IsWasteList() && fStorageSheet && fStorageSheet->GetSettings()
        && fStorageSheet->GetSettings()->GetItsReel() && item->GetName().startsWith(QLatin1Char('_')))
        return false;
    QString mark;
    if (auto *element = dynamic_cast<ICutElement *>(item))
        if (const IElementVeneerPtr veneer = element->GetElementVeneer())
            mark = veneer->GetVeneerSymbol(aKind == ckLength ? 0 : 1);
    const int value = aKind == ckLength ? item->GetWidth() : item->GetHeight();
    const IDimensionCalcPtr calc = GetDimensionCalc();
    if (appSettings()->GetShowUnitOnList())
        calc->SplitValueWithUnitAndMark(value, mark, aValue);
    else
        calc->SplitValueWithMark(value, mark, aValue);
    return true;
}

QString TItemListForm::CellText(const TListRow &aRow, int aColumn) const
{
    auto *item = dynamic_cast<ICutItem *>(aRow.Item.get());
    if (!item)
        return {};
    const TColumnKind kind = columnKind(aColumn);
    switch (kind) {
    case ckName: return item->GetName();
    case ckLength:
    case ckWidth: {
        TDimensionValue value;
        if (!dimensionValue(aRow, kind, value))
            return ResString(TResString::Reel);
        // Joins all parts, the integer part included, in painting order.
        return value.LeftOfDecimator + value.InSideNonZeros + value.InSideZeros.Value + value.OverPrecisionTile.Value
               + value.UnitTile + value.AddedSymbolTile;
    }
    case ckStructure: {
        auto *element = dynamic_cast<ICutElement *>(item);
        return element && element->GetStructure() ? QStringLiteral("+") : QString();
    }
    // A count of 3 reads as "3" plus a space and the pieces word.
    case ckCount: return QString::number(item->GetCount()) + QLatin1Char(' ') + ResString(TResString::Pieces);
    default:
        if (auto *element = dynamic_cast<ICutElement *>(item))
            return veneerCellText(element, kind);
        return {};
    }
}

QString TItemListForm::CellTextOf(IInterface *aItem, int aColumn) const
{
    // An item without a row gives empty text.
    const int row = RowOf(aItem);
    return row < 0 ? QString() : CellText(Row(row), aColumn);
}

// ---- painting --------------------------------------------------------------------------------------

void TItemListForm::PaintCell(QPainter &aPainter, const QStyleOptionViewItem &aOption, const TListRow &aRow,
                              int aColumn) const
{
    // The background is filled first; RowBackground picks its colour from the selection and the
    // row's validity.
    const QPalette &palette = aOption.palette;
    const bool selected = aOption.state & QStyle::State_Selected;
    const bool listFocused = ListView()->hasFocus();
    const bool valid = !(aRow.Flags & rfInvalid);
    const QColor background = RowBackground(aOption, selected, valid);
    aPainter.fillRect(aOption.rect, background);
    const QColor windowText = palette.color(QPalette::Active, QPalette::Text);
    const QRect cell = aOption.rect.adjusted(kInsetLeft, 0, -kInsetRight, 0);
    QFont font = aOption.font;

    // The placeholder row draws the italic add prompt and nothing else, in highlight text only
    // when it is selected and the list has focus.
    if (aRow.IsPlaceholder()) {
        font.setItalic(true);
        aPainter.setFont(font);
        aPainter.setPen(selected && listFocused ? palette.color(QPalette::Active, QPalette::HighlightedText)
                                                : windowText);
        aPainter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          aPainter.fontMetrics().elidedText(PlaceholderText(), Qt::ElideRight, cell.width()));
        return;
    }

    const TColumnKind kind = columnKind(aColumn);
    std::uint32_t markFlag = 0;
    switch (kind) {
    case ckLength: markFlag = rfLengthMarked; break;
    case ckWidth: markFlag = rfWidthMarked; break;
    case ckVeneerTop: markFlag = rfVeneerTopMarked; break;
    case ckVeneerBottom: markFlag = rfVeneerBottomMarked; break;
    case ckVeneerLeft: markFlag = rfVeneerLeftMarked; break;
    case ckVeneerRight: markFlag = rfVeneerRightMarked; break;
    default: break;
    }
    // A cell is marked only when its row is invalid and carries this column's flag. Name,
    // structure and count columns have flag 0, so they are never marked.
    const bool marked = !valid && (aRow.Flags & markFlag);
    const bool cut = IsItemCut(aRow.Item.get());
    const QColor grey = palette.color(QPalette::Disabled, QPalette::Text);
    // A cut item is drawn grey. A marked cell is red, or a grey-red blend when cut. A selected row
    // outside name editing takes the highlight text only when the list has focus and the item is
    // not cut; otherwise it takes a blend of the base colour and the highlight text.
    const QColor base = cut ? grey : windowText;
    QColor color = base;
    if (marked)
        color = cut ? BlendColors(grey, 12, kRed, 10) : kRed;
    if (selected && !IsEditingName()) {
        const QColor highlightText = palette.color(QPalette::Active, QPalette::HighlightedText);
        color = listFocused && !cut ? highlightText : BlendColors(base, 12, highlightText, 10);
    }
    // The chosen colour blended toward the background, passed to the tile painter as its second
    // colour.
    const QColor blended = BlendColors(color, 12, background, 10);
    font.setBold(marked);
    font.setItalic(false);
    aPainter.setFont(font);
    aPainter.setPen(color);

    // Dimensions are painted as tiles aligned on the window's widest tail. A reel length falls
    // through and is drawn as text.
    if (kind == ckLength || kind == ckWidth) {
        TDimensionValue value;
        if (dimensionValue(aRow, kind, value)) {
            PaintDimensionTiles(aPainter, cell, value, kind == ckLength ? fOverPrecisionW : fOverPrecisionH, color,
                                blended);
            return;
        }
    }
    Qt::Alignment alignment = Qt::AlignLeft;
    // The alignment comes from the column definition; a column past the defined ones stays
    // left-aligned.
    if (aColumn < ColumnCount())
        alignment = Columns()[std::size_t(aColumn)].Alignment;
    aPainter.drawText(cell, int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine,
                      aPainter.fontMetrics().elidedText(CellText(aRow, aColumn), Qt::ElideRight, cell.width()));
}

// ---- searching -------------------------------------------------------------------------------------

bool TItemListForm::Matches(IInterface *aItem, const QString &aText) const
{
    // Case-insensitive substring match on the name and on the stored integers of length, width and
    // count, not their displayed text; "25" thus matches a count of 250. It then tries the
    // element's veneer names from index 1, and last "+" matches an element with structure.
    auto *item = dynamic_cast<ICutItem *>(aItem);
    if (!item)
        return false;
    const auto contains = [&](const QString &aValue) { return aValue.contains(aText, Qt::CaseInsensitive); };
    if (contains(item->GetName()) || contains(QString::number(item->GetWidth()))
        || contains(QString::number(item->GetHeight())) || contains(QString::number(item->GetCount())))
        return true;
    auto *element = dynamic_cast<ICutElement *>(item);
    if (!element)
        return false;
    if (const IElementVeneerPtr edges = element->GetElementVeneer()) {
        const IListOfVeneerPtr veneers = GlobalVeneerList();
        for (const QUuid &id : {edges->GetTopVeneerGUID(), edges->GetBottomVeneerGUID(), edges->GetLeftVeneerGUID(),
                                edges->GetRightVeneerGUID()}) {
            const int index = veneers ? veneers->IndexOfVeneerID(id) : -1;
            if (index >= 1 && contains(veneers->GetVeneerIdx(index)->GetName()))
                return true;
        }
    }
    return element->GetStructure() && contains(QStringLiteral("+"));
}

bool TItemListForm::ItemMatches(IInterface *aItem, const QString &aText) const
{
    return Matches(aItem, aText);
}

// ---- commands --------------------------------------------------------------------------------------

bool TItemListForm::PrintersAvailable() const
{
    // Printing needs at least one printer known to the printer list.
    return TListOfMyPrinters::Instance().Count() > 0;
}

void TItemListForm::UpdateCommands()
{
    TMeOverlayLFormWithListOfItems::UpdateCommands();
    // Nothing more is done until buildActions has made the actions.
    if (!fItemAdd)
        return;
    const bool notEmpty = fItems && fItems->Count() > 0;
    const int selected = SelectedCount();
    const bool elements = !IsWasteList();
    // Adding is always possible; delete, cut and copy need a selection, and editing needs exactly
    // one selected item and a focused item.
    fItemAdd->setEnabled(true);
    fItemDelete->setEnabled(selected > 0);
    fItemEdit->setEnabled(selected == 1 && FocusedItem() != nullptr);
    fCutAction->setEnabled(selected > 0);
    fCopyAction->setEnabled(selected > 0);
    fPasteAction->setEnabled(ClipboardHoldsItemsOfMyKind());
    fProcessTask->setEnabled(notEmpty && fMyItemsType == sitSheetedElements);
    fOpenLibrary->setEnabled(elements);
    fImportAction->setEnabled(elements);
    fAggregateAction->setEnabled(notEmpty);
    fReduceAction->setEnabled(notEmpty);
    fVeneersChangeAction->setEnabled(notEmpty && elements);
    fSaveSetAction->setEnabled(notEmpty && fMyItemsType == sitSheetedElements);
    for (QAction *exporter : fExporterActions)
        exporter->setEnabled(notEmpty && fMyItemsType == sitSheetedElements);
    // Printing and preview need items and at least one printer.
    const bool print = notEmpty && PrintersAvailable();
    fPrintAction->setEnabled(print);
    fPrintPreViewAction->setEnabled(print);
    fReportAction->setEnabled(notEmpty);
    fListToolsButton->setEnabled(notEmpty);
    // The bottom frame follows the focused item on every update.
    fBottomInfoFrame->SetItem(FocusedItem());
}

void TItemListForm::PrepareContextMenu()
{
    // Enables first, so the entries copy the current states. Edit and Delete entries hide when
    // disabled. Print, preview, report, veneers and cut-order entries hide on an empty list. All
    // other entries stay visible, disabled or not.
    UpdateCommands();
    const bool notEmpty = fItems && fItems->Count() > 0;
    for (const auto &[command, item] : fMenuEntries) {
        item->setEnabled(command->isEnabled());
        bool visible = true;
        if (command == fItemEdit || command == fItemDelete)
            visible = command->isEnabled();
        else if (command == fPrintAction || command == fPrintPreViewAction || command == fReportAction
                 || command == VeneersAction() || command == fProcessTask)
            visible = notEmpty;
        item->setVisible(visible);
    }
}

void TItemListForm::FocusedRowChanged()
{
    UpdateCommands();
}

void TItemListForm::SelectionChanged()
{
    fBottomInfoFrame->SetItem(FocusedItem());
}

// ---- add -------------------------------------------------------------------------------------------

void TItemListForm::ItemAdd()
{
    if (!fItems)
        return;
    // Stopping the timer keeps a cancelled manual add from being followed by the automatic dialog
    // on a still-empty list.
    fTimer->stop();
    HideApplicationBalloonHint();
    if (IsWasteList())
        wasteAddLoop();
    else
        elementAddLoop();
}

void TItemListForm::elementAddLoop()
{
    const auto list = Supports<IListOfElements>(fItems);
    if (!list)
        return;
    // The first new element copies the focused element when it is also selected. It gets a cloned
    // veneer, not the shared one, and goes in at that element's storage index. Later elements
    // start from the defaults with the last accepted name and structure.
    IInterface *focused = FocusedItem();
    const ICutElementPtr firstTemplate =
        focused && IsSelected(focused) ? Supports<ICutElement>(focused) : ICutElementPtr();
    // Structure starts from the sheet's setting, or true when there is no sheet or no settings.
    bool structure =
        fStorageSheet && fStorageSheet->GetSettings() ? fStorageSheet->GetSettings()->GetSheetStructur() : true;
    QString rememberedName;
    TElementForm form(true, fStorageSheet, this);
    // The count check measures the list with a minimum-sized element of that count added, and
    // returns the excess text, empty when within limits.
    form.SetCountCheck([list](int aCount) {
        TSetMeasure measure(*list);
        measure.Add(QString(), kMinimumItemDimension, kMinimumItemDimension, aCount);
        return measure.Excess();
    });
    bool first = true;
    while (true) {
        ICutElementPtr element;
        int index = -1;
        if (first && firstTemplate) {
            IElementVeneerPtr veneer;
            if (const auto source = Supports<IMyClone>(firstTemplate->GetElementVeneer()))
                veneer = Supports<IElementVeneer>(source->Clone());
            element = New<TCutElement>(firstTemplate->GetName(), firstTemplate->GetWidth(), firstTemplate->GetHeight(),
                                       firstTemplate->GetCount(), firstTemplate->GetStructure(), veneer);
            // A template not found in the list gives an index below 0, and the copy is appended.
            index = list->IndexOf(firstTemplate.get());
        } else {
            const TDefaultCutElementValues defaults = GetGlobalSettings()->GetDefaultCutElementValues();
            element = New<TCutElement>(rememberedName.isEmpty() ? defaults.Name : rememberedName, defaults.Width,
                                       defaults.Height, defaults.Count, structure);
        }
        first = false;
        form.SetElement(element);
        // The same dialog is reused. Each accepted element is added and selected only, and the
        // loop offers the next one; any other result ends the loop.
        const int result = form.exec();
        if (result == QDialog::Accepted) {
            element = form.GetElement();
            rememberedName = element->GetName();
            structure = element->GetStructure();
            // Only the first element can carry an index, since index is reset to -1 each round;
            // later ones are appended.
            if (index >= 0)
                list->Insert(index, element);
            else
                list->Add(element);
            SelectAsOnly(element.get());
            continue;
        }
        // The library result opens the library panel, unless it is already visible, and ends the
        // loop.
        if (result == kLibraryModalResult && !IsLibraryPanelVisible())
            OnOpenLibrary();
        return;
    }
}

void TItemListForm::wasteAddLoop()
{
    const auto list = Supports<IListOfWastes>(fItems);
    if (!list)
        return;
    // The first off-cut takes the name and count of the focused, selected off-cut. After an
    // accepted one the last name is reused, but the count returns to the default. Length and width
    // start at 0 with their fields emptied, so both must be typed.
    IInterface *focused = FocusedItem();
    const ICutWastePtr firstTemplate = focused && IsSelected(focused) ? Supports<ICutWaste>(focused) : ICutWastePtr();
    QString rememberedName;
    TWasteForm form(true, fStorageSheet, this);
    bool first = true;
    while (true) {
        const TDefaultCutWasteValues defaults = GetGlobalSettings()->GetDefaultCutWasteValues();
        QString name = defaults.Name;
        int count = defaults.Count;
        if (first && firstTemplate) {
            name = firstTemplate->GetName();
            count = firstTemplate->GetCount();
        }
        if (!rememberedName.isEmpty())
            name = rememberedName;
        first = false;
        ICutWastePtr waste = New<TCutWaste>(name, 0, 0, count, true);
        form.SetWaste(waste);
        form.WasteValueFrame->WidthSpinEdit->SetText(QString());
        form.WasteValueFrame->HeightSpinEdit->SetText(QString());
        if (form.exec() != QDialog::Accepted)
            return;
        waste = form.GetWaste();
        rememberedName = waste->GetName();
        list->Add(waste);
        SelectAsOnly(waste.get());
    }
}

// ---- edit ------------------------------------------------------------------------------------------

void TItemListForm::ItemEdit()
{
    // The enabled states are refreshed first. Callers such as the Tab key reach this without their
    // own check, and editing is off unless one item is selected and focused.
    UpdateCommands();
    if (!fItemEdit->isEnabled())
        return;
    HideApplicationBalloonHint();
    IInterface *item = FocusedItem();
    if (const auto element = Supports<ICutElement>(item))
        editElement(element);
    else if (const auto waste = Supports<ICutWaste>(item))
        editWaste(waste);
}

// The count check takes this element's own share out before adding it back with the new count. An
// element of count 4 changed to 6 is measured as the list without those 4 plus 6. An element no
// longer in the list is only added.
void TItemListForm::editElement(const ICutElementPtr &aElement)
{
    TElementForm form(false, fStorageSheet, this);
    form.SetElement(aElement);
    if (const auto list = Supports<IListOfElements>(fItems))
        form.SetCountCheck([list, aElement](int aCount) {
            TSetMeasure measure(*list);
            if (list->IndexOf(aElement.get()) >= 0)
                measure.Remove(*aElement);
            measure.Add(aElement->GetName(), aElement->GetWidth(), aElement->GetHeight(), aCount);
            return measure.Excess();
        });
    if (form.exec() != QDialog::Accepted)
        return;
    BeginUpdate();
    // Called only to write the dialog's values into the element; the result is not needed. The
    // update bracket rebuilds the rows once afterwards.
    form.GetElement();
    EndUpdate();
}

void TItemListForm::editWaste(const ICutWastePtr &aWaste)
{
    TWasteForm form(false, fStorageSheet, this);
    form.SetWaste(aWaste);
    if (form.exec() != QDialog::Accepted)
        return;
    BeginUpdate();
    form.GetWaste();
    EndUpdate();
}

bool TItemListForm::ListKeyPressed(QKeyEvent *aEvent)
{
    const int key = aEvent->key();
    // The keypad flag is dropped, so keypad Enter counts as a plain key.
    const Qt::KeyboardModifiers modifiers = aEvent->modifiers() & ~Qt::KeypadModifier;
    const bool onPlaceholder = FocusedRow() >= 0 && FocusedRow() == PlaceholderRow();
    // Return, Enter or Space without modifiers adds on the placeholder row and edits a single
    // selection; otherwise it does nothing. The key is consumed in every case.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && modifiers == Qt::NoModifier) {
        if (onPlaceholder)
            ItemAdd();
        else if (SelectedCount() == 1)
            ItemEdit();
        return true;
    }
    // Tab without Alt tries to edit and is always consumed, so the focus does not move on.
    if (key == Qt::Key_Tab && !(modifiers & Qt::AltModifier)) {
        ItemEdit();
        return true;
    }
    return false;
}

void TItemListForm::ListDoubleClicked(int aRow)
{
    // A double click outside the rows does nothing, and on the placeholder it adds.
    if (aRow < 0)
        return;
    if (aRow == PlaceholderRow()) {
        ItemAdd();
        return;
    }
    if (SelectedCount() == 1)
        ItemEdit();
}

// ---- rename ----------------------------------------------------------------------------------------

void TItemListForm::NameEdited(const TListRow &aRow, const QString &aText)
{
    // The view is still closing its editor: the rows are rebuilt once it has.
    BeginUpdate();
    // The edited row joins the selection, then every selected item whose name differs takes the
    // new text. Renaming one of several selected rows renames all of them.
    SelectItem(aRow.Item.get(), true);
    const std::vector<IInterfacePtr> selected = Selects();
    for (const IInterfacePtr &entry : selected)
        if (auto *item = dynamic_cast<ICutItem *>(entry.get()); item && item->GetName() != aText)
            item->SetName(aText);
    // The queued call runs from the event loop, after this handler has returned.
    QMetaObject::invokeMethod(
        this, [this] { EndUpdate(); }, Qt::QueuedConnection);
}

// ---- delete ----------------------------------------------------------------------------------------

IInterface *TItemListForm::itemToFocusAfterDelete() const
{
    // Looks from the focused row down for the first unselected row, then upward from just above
    // it. With rows 0 to 4, rows 1 and 2 selected and focus on 1, row 3 is chosen. Gives null when
    // every row is selected.
    const int current = std::max(FocusedRow(), 0);
    for (int row = current; row < ItemRowCount(); ++row)
        if (!IsSelected(Row(row).Item.get()))
            return Row(row).Item.get();
    // The min keeps the upward search inside the item rows when the focus is past them, for
    // example on the placeholder.
    for (int row = std::min(current, ItemRowCount()) - 1; row >= 0; --row)
        if (!IsSelected(Row(row).Item.get()))
            return Row(row).Item.get();
    return nullptr;
}

void TItemListForm::ItemDelete()
{
    UpdateCommands();
    if (!fItemDelete->isEnabled() || !fItems)
        return;
    HideApplicationBalloonHint();
    TUserMessage message;
    message.Caption = ResString(TResString::IlDeleteCaption);
    message.Buttons = mbOKCancel;
    message.Icon = miQuestion;
    // One item is named in the question; several are counted as pieces.
    if (SelectedCount() == 1) {
        const auto item = Supports<ICutItem>(Selects().front());
        message.Text = ResString(TResString::IlDeleteOne) + QLatin1Char(' ') + (item ? item->GetName() : QString())
                       + QLatin1Char('?');
    } else {
        message.Text = ResString(TResString::IlDeleteSeveral) + QLatin1Char(' ') + QString::number(SelectedCount())
                       + QLatin1Char(' ') + ResString(TResString::Pieces) + QLatin1Char('?');
    }
    if (ShowMessageBox(message) != mrOK)
        return;
    // The neighbour is picked before anything is removed, while the selection still marks the rows
    // to skip. It is held by pointer, so it stays alive through the removal.
    const IInterfacePtr next(itemToFocusAfterDelete());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BeginUpdate();
    const std::vector<IInterfacePtr> selected = Selects();
    const auto elements = Supports<IListOfElements>(fItems);
    const auto wastes = Supports<IListOfWastes>(fItems);
    // Each selected item is removed through the typed list, and the rows are rebuilt once at
    // EndUpdate.
    for (const IInterfacePtr &item : selected) {
        if (elements)
            elements->Remove(Supports<ICutElement>(item));
        else if (wastes)
            wastes->Remove(Supports<ICutWaste>(item));
    }
    ClearSelection();
    EndUpdate();
    QApplication::restoreOverrideCursor();
    // The chosen neighbour becomes the only selection; with none, nothing is selected.
    if (next)
        SelectAsOnly(next.get());
}

// ---- hints -----------------------------------------------------------------------------------------

void TItemListForm::ListMouseMoved(int aRow, const QPoint &)
{
    // Moving within one row leaves the hint as it is.
    if (aRow == fHintRow)
        return;
    fHintRow = aRow;
    showRowHint(aRow);
}

void TItemListForm::showRowHint(int aRow)
{
    // Hints appear only for an invalid item row in a window with a sheet; every other row hides
    // the hint.
    if (aRow < 0 || aRow >= ItemRowCount() || !fStorageSheet || !(Row(aRow).Flags & rfInvalid)) {
        HideApplicationBalloonHint();
        return;
    }
    TCutItemErrorStatusSet sheetStatus;
    TCutItemErrorStatusSet veneerStatus;
    bool widthWrong = false;
    bool heightWrong = false;
    // The row is judged again because the row keeps only its flags, not the statuses needed for
    // the text.
    const std::uint32_t flags = judgeRow(Row(aRow).Item.get(), GlobalVeneerList().get(), &sheetStatus, &veneerStatus,
                                         &widthWrong, &heightWrong);
    QString text;
    int column = -1;
    if (!isOK(sheetStatus)) {
        // A sheet failure is shown before a veneer failure. Its hint points at the length column,
        // or at the width column when only the width is wrong.
        text = CutItemErrorText(sheetStatus, widthWrong, heightWrong);
        column = widthWrong ? 1 : (heightWrong ? 2 : 1);
    } else {
        text = CutItemErrorText(veneerStatus, false, false);
        const std::pair<std::uint32_t, int> veneerColumns[] = {{rfVeneerTopMarked, ckVeneerTop},
                                                               {rfVeneerBottomMarked, ckVeneerBottom},
                                                               {rfVeneerLeftMarked, ckVeneerLeft},
                                                               {rfVeneerRightMarked, ckVeneerRight}};
        // A veneer hint points at the first marked edge in top, bottom, left, right order, or at
        // the right edge when none is marked.
        column = ckVeneerRight;
        for (const auto &[flag, veneerColumn] : veneerColumns)
            if (flags & flag) {
                column = veneerColumn;
                break;
            }
    }
    // The column is clamped to the last existing column.
    const QModelIndex index = ListView()->model()->index(aRow, std::min(column, ColumnCount() - 1));
    const QRect rect = ListView()->visualRect(index);
    // The hint is anchored at the cell's right edge, halfway down, in global coordinates.
    const QPoint anchor = ListView()->viewport()->mapToGlobal(QPoint(rect.right(), rect.center().y()));
    ApplicationBalloonHint()->ShowAt(ListView(), anchor, ResString(TResString::IncorrectElementProperty), text);
}

// ---- factories -------------------------------------------------------------------------------------

TItemListForm *CreateSheetedItemsForm(QWidget *aParent)
{
    // Each factory fixes the window type for the window's whole life.
    return new TItemListForm(sitSheetedElements, aParent);
}

TItemListForm *CreateSheetedWastesForm(QWidget *aParent)
{
    return new TItemListForm(sitSheetedWastes, aParent);
}

TItemListForm *CreateLibraryItemsForm(QWidget *aParent)
{
    return new TItemListForm(sitLibraryELements, aParent);
}

} // namespace kestrix
