/*
 * Shows the library of element sets in a panel and adds whole sets to a target list as many times
 * as the user asks. Refresh rebuilds the view from the global library into fShown, sorted apart
 * from the library's own order. Each row keeps its index into fShown, which maps a row back to its
 * set. Double-click, Enter or Space asks for a count, checks the limits, clones the elements into
 * the target, saves the set and signals ElementsAdded. ReloadLibrarySets swaps the library's
 * content for what is on disk.
 */
#include "ui/uLibraryPanel.h"

#include "base/uMyClone.h"
#include "base/uResourceStrings.h"
#include "model/uGlobalLists.h"
#include "model/uListOfItems.h"
#include "settings/uGlobalSettings.h"
#include "storage/uLibraryLimits.h"
#include "storage/uSaveSetManager.h"
#include "storage/uUserMessage.h"
#include "ui/uCountOfSetForm.h"
#include "ui/uWindowManager.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <QScopeGuard>

#include <algorithm>
#include <climits>

namespace kestrix {

namespace {

// Column indices of the tree view; colName also holds each row's index into fShown.
enum TColumn { colName, colCount };

// The set sits this far below the top of the list after copies of it were added, so that the user
// sees it and the sets around it.
constexpr int kSetRowOffset = 100;

// One choice of the sort menu: the sort kind and the caption shown for it.
struct TSortEntry
{
    TCutItemSortKind Kind;
    TResString Caption;
};

// The sort menu lists these kinds in this order; buildSortMenu makes one checkable action per
// entry.
constexpr TSortEntry kSortEntries[] = {
    {ciskName, TResString::LibPanelSortByName},
    {ciskCount, TResString::LibPanelSortByCount},
    {ciskTime, TResString::LibPanelSortByTime},
    {ciskModificationTime, TResString::LibPanelSortByModificationTime},
};

IApplicationSettingsPtr appSettings()
{
    return GetGlobalSettings()->GetApplicationSettings();
}

// The library sets in the panel's order, sorted in a list of their own so that the library window's
// order stays as the user left it there.
std::vector<IListOfElementsPtr> sortedSets(const IListOfElementSets &aLibrary, TCutItemSortKind aKind, bool aReverse)
{
    // The sets are gathered into a temporary list so that sorting it leaves the library itself
    // unchanged.
    const IPtr<TListOfElementSets> sorted = New<TListOfElementSets>();
    for (int i = 0; i < aLibrary.Count(); ++i)
        if (const IListOfElementsPtr set = aLibrary.GetSet(i))
            sorted->Add(set);
    SortElementSets(sorted.get(), aKind, false, true, aReverse);
    std::vector<IListOfElementsPtr> order;
    // The mapper gives, for each display position, the set's index in the temporary list; reading
    // it in order gives the sorted sequence.
    const IIntegerArrayPtr mapper = sorted->Mapper();
    for (int position = 0; position < mapper->Length(); ++position)
        order.push_back(sorted->GetSet(mapper->Get(position)));
    // Removes the sets one by one, so the temporary list holds none of them when it goes.
    while (sorted->Count() > 0)
        sorted->Remove(sorted->GetSet(0));
    return order;
}

// The product is taken in 64 bits and clamped to the int range; for example, 2,000,000 times 2,000
// is 4,000,000,000, which becomes 2,147,483,647.
int multipliedCount(int aCount, int aCopies)
{
    const std::int64_t count = std::int64_t(aCount) * aCopies;
    return int(std::clamp<std::int64_t>(count, INT_MIN, INT_MAX));
}

// Empty when aCopies copies of aSet joined to aTarget stay within the limits. The counts are multiplied
// in full: a product beyond 32 bits is refused, not cut to the largest count.
QString insertedExcess(const IListOfElements &aTarget, const IListOfElements &aSet, int aCopies)
{
    // The measure starts from the target's current content, and each element of the set is added
    // with its count times the copies.
    TSetMeasure measure(aTarget);
    for (int i = 0; i < aSet.Count(); ++i)
        if (const ICutElementPtr element = aSet.GetElement(i))
            measure.Add(element->GetName(), element->GetWidth(), element->GetHeight(),
                        std::int64_t(element->GetCount()) * aCopies);
    return measure.Excess();
}

// SaveListOfElementSets takes a list, so the one set is wrapped in a temporary list and taken out
// again afterwards; on failure the user is told and false is returned.
bool saveLibrarySet(const IListOfElementsPtr &aSet)
{
    const IListOfElementSetsPtr one = New<TListOfElementSets>();
    one->Add(aSet);
    const bool saved = SaveListOfElementSets(one);
    one->Remove(aSet);
    if (!saved)
        ShowUserMessage(ResString(TResString::SaveLibraryErrorCaption), ResString(TResString::SaveLibraryError));
    return saved;
}

// The panel's bar buttons: text only, flat until hovered.
QToolButton *toolButton(const QString &aText, QWidget *aParent)
{
    auto *button = new QToolButton(aParent);
    button->setText(aText);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// The sort kind and direction start from the application settings, and the count is asked with the
// "Count of set" form until SetCountAsker replaces it.
TLibraryPanel::TLibraryPanel(QWidget *aParent)
    : QWidget(aParent),
      fSortKind(appSettings()->GetLibraryPanelSortKind()),
      fSortReverse(appSettings()->GetLibraryPanelSortRevers()),
      fAskCount(&TCountOfSetForm::Ask),
      fView(new QTreeWidget(this)),
      fReload(toolButton(ResString(TResString::LibPanelReload), this)),
      fSort(toolButton(ResString(TResString::LibPanelSort), this)),
      fClose(toolButton(ResString(TResString::LibPanelClose), this)),
      fSortMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("LibraryPanel"));
    fView->setObjectName(QStringLiteral("LibrarySetsView"));
    fView->setColumnCount(2);
    fView->setHeaderLabels({ResString(TResString::LibPanelName), ResString(TResString::LibPanelCount)});
    fView->setRootIsDecorated(false);
    fView->setUniformRowHeights(true);
    fView->setSelectionMode(QAbstractItemView::SingleSelection);
    fView->setSelectionBehavior(QAbstractItemView::SelectRows);
    fView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    fView->header()->setStretchLastSection(false);
    // The name column takes the width the fixed count column leaves.
    fView->header()->setSectionResizeMode(colName, QHeaderView::Stretch);
    fView->header()->setSectionResizeMode(colCount, QHeaderView::Fixed);
    fView->header()->resizeSection(colCount, kCountColumnWidth);
    fView->headerItem()->setTextAlignment(colCount, Qt::AlignRight | Qt::AlignVCenter);
    // The filter turns Enter, Return and Space on the view into the same action as a double-click.
    fView->installEventFilter(this);
    connect(fView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *aItem) { activated(aItem); });

    fReload->setObjectName(QStringLiteral("ReloadButton"));
    fSort->setObjectName(QStringLiteral("SortButton"));
    fClose->setObjectName(QStringLiteral("CloseButton"));
    fSort->setMenu(fSortMenu);
    // A click opens the sort menu at once instead of triggering a default action.
    fSort->setPopupMode(QToolButton::InstantPopup);
    buildSortMenu();
    connect(fReload, &QToolButton::clicked, this, [this] { Reload(); });
    // PanelHidden is emitted only for this button, so the window can reflect that the panel was
    // closed from inside.
    connect(fClose, &QToolButton::clicked, this, [this] {
        HidePanel();
        Q_EMIT PanelHidden();
    });

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(fReload);
    bar->addWidget(fSort);
    bar->addStretch(1);
    bar->addWidget(fClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(fView, 1);

    // Library changes refresh the list only while the panel is visible; ShowPanel refreshes
    // anyway.
    fLibraryObserver = New<TCallbackObserver>([this](IInterface *) {
        if (isVisible())
            Refresh();
    });
    // The panel starts hidden and is shown by Toggle or ShowPanel.
    hide();
}

TLibraryPanel::~TLibraryPanel()
{
    // Observation ends before the observer is detached, so the library drops its reference first.
    observeLibrary(false);
    fLibraryObserver->Detach();
}

bool TLibraryPanel::Toggle()
{
    if (isVisible())
        HidePanel();
    else
        ShowPanel();
    return isVisible();
}

void TLibraryPanel::ShowPanel()
{
    // Without a global library the panel stays as it was.
    if (!GlobalLibrarySets())
        return;
    // The list is filled before the panel shows, it observes only once visible, and the width
    // comes last, once the splitter can see the panel.
    Refresh();
    show();
    observeLibrary(true);
    applyStoredWidth();
}

void TLibraryPanel::HidePanel()
{
    observeLibrary(false);
    hide();
}

int TLibraryPanel::StoredWidth()
{
    // A stored width of zero or less means none, so the default of 300 is used.
    const int stored = appSettings()->GetWindowSettings().LibPanelWidth;
    return stored > 0 ? stored : kDefaultWidth;
}

void TLibraryPanel::StoreWidth(int aWidth)
{
    TWindowSettings settings = appSettings()->GetWindowSettings();
    // 300 is stored as -1 and any other width as given; 250 stays 250.
    settings.LibPanelWidth = aWidth == kDefaultWidth ? -1 : aWidth;
    appSettings()->SetWindowSettings(settings);
}

void TLibraryPanel::applyStoredWidth()
{
    // Sets the panel's splitter size to the stored width and gives the rest to the first other
    // pane. With sizes {700, 200}, the panel at index 1 and a width of 300, the total is 900 and
    // the rest 600, so the sizes become {600, 300}; any further panes get 0.
    const int width = StoredWidth();
    auto *splitter = qobject_cast<QSplitter *>(parentWidget());
    // Outside a splitter the panel is only resized.
    if (!splitter) {
        resize(width, height());
        return;
    }
    // Connects once for each splitter it is put into, so that splitterMoved is not called twice
    // per move.
    if (splitter != fSplitter) {
        fSplitter = splitter;
        connect(splitter, &QSplitter::splitterMoved, this, &TLibraryPanel::splitterMoved);
    }
    QList<int> sizes = splitter->sizes();
    const int own = splitter->indexOf(this);
    int total = 0;
    for (const int size : sizes)
        total += size;
    const int rest = std::max(0, total - width);
    for (int i = 0; i < sizes.size(); ++i)
        sizes[i] = i == own ? width : 0;
    // The other side (the list) takes what the panel leaves.
    for (int i = 0; i < sizes.size(); ++i)
        if (i != own) {
            sizes[i] = rest;
            break;
        }
    splitter->setSizes(sizes);
}

void TLibraryPanel::splitterMoved()
{
    // Stores the width only while the panel is shown and in a splitter it knows.
    if (isVisible() && fSplitter)
        StoreWidth(fSplitter->sizes().value(fSplitter->indexOf(this)));
}

void TLibraryPanel::observeLibrary(bool aObserve)
{
    // The previous library is always let go first, so repeated calls never leave the observer on
    // two libraries or on the same one twice.
    if (fObservedLibrary)
        fObservedLibrary->RemoveObserver(fLibraryObserver.get());
    fObservedLibrary = aObserve ? GlobalLibrarySets() : nullptr;
    if (fObservedLibrary)
        fObservedLibrary->AddObserver(fLibraryObserver.get());
}

void TLibraryPanel::Refresh()
{
    // The current set is kept by identity across the rebuild, because the rows and fShown are
    // replaced.
    const IListOfElementsPtr current = CurrentSet();
    const IListOfElementSetsPtr library = GlobalLibrarySets();
    fShown = library ? sortedSets(*library, fSortKind, fSortReverse) : std::vector<IListOfElementsPtr>();
    fView->clear();
    const QString pieces = ResString(TResString::Pieces);
    for (int row = 0; row < int(fShown.size()); ++row) {
        const IListOfElementsPtr &set = fShown[std::size_t(row)];
        auto *item = new QTreeWidgetItem(fView);
        item->setText(colName, set->GetName());
        item->setText(colCount, QString::number(set->Count()) + u' ' + pieces);
        item->setTextAlignment(colCount, Qt::AlignRight | Qt::AlignVCenter);
        // The row index links the item to fShown, since the view items are rebuilt on every
        // refresh.
        item->setData(colName, Qt::UserRole, row);
    }
    SetCurrentSet(current);
}

bool TLibraryPanel::Reload()
{
    // The list is refreshed even when the reload failed.
    const bool reloaded = ReloadLibrarySets();
    Refresh();
    return reloaded;
}

void TLibraryPanel::SetSort(TCutItemSortKind aKind, bool aReverse)
{
    // Changes only the panel; the settings get the new sort from StoreSortSettings.
    fSortKind = aKind;
    fSortReverse = aReverse;
    updateSortMenu();
    Refresh();
}

void TLibraryPanel::StoreSortSettings() const
{
    appSettings()->SetLibraryPanelSortKind(fSortKind);
    appSettings()->SetLibraryPanelSortRevers(fSortReverse);
}

void TLibraryPanel::buildSortMenu()
{
    auto *kinds = new QActionGroup(fSortMenu);
    for (const TSortEntry &entry : kSortEntries) {
        QAction *action = fSortMenu->addAction(ResString(entry.Caption));
        action->setCheckable(true);
        action->setData(int(entry.Kind));
        kinds->addAction(action);
        // Choosing the kind that is sorted by already turns the order round.
        connect(action, &QAction::triggered, this,
                [this, kind = entry.Kind] { SetSort(kind, kind == fSortKind ? !fSortReverse : false); });
    }
    fSortMenu->addSeparator();
    QAction *descending = fSortMenu->addAction(ResString(TResString::LibPanelSortDescending));
    descending->setObjectName(QStringLiteral("DescendingAction"));
    descending->setCheckable(true);
    // The descending item keeps the kind and sets the direction from its check mark.
    connect(descending, &QAction::triggered, this, [this](bool aChecked) { SetSort(fSortKind, aChecked); });
    updateSortMenu();
}

void TLibraryPanel::updateSortMenu()
{
    // The descending action is told apart by its object name, and the kind actions by the kind
    // stored in their data.
    for (QAction *action : fSortMenu->actions()) {
        if (action->objectName() == u"DescendingAction")
            action->setChecked(fSortReverse);
        else if (action->isCheckable())
            action->setChecked(action->data().toInt() == int(fSortKind));
    }
}

IListOfElementsPtr TLibraryPanel::CurrentSet() const
{
    const QTreeWidgetItem *item = fView->currentItem();
    if (!item)
        return nullptr;
    // A row outside fShown gives null, as does no current item.
    const int row = item->data(colName, Qt::UserRole).toInt();
    return row >= 0 && row < int(fShown.size()) ? fShown[std::size_t(row)] : nullptr;
}

void TLibraryPanel::SetCurrentSet(const IListOfElementsPtr &aSet)
{
    // A set that is not listed leaves the current item as it is.
    const auto found = std::find(fShown.begin(), fShown.end(), aSet);
    if (found == fShown.end())
        return;
    // The item's position equals the set's index in fShown, because Refresh adds the items in
    // fShown's order.
    fView->setCurrentItem(fView->topLevelItem(int(found - fShown.begin())));
}

bool TLibraryPanel::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aWatched == fView && aEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(aEvent)->key();
        // These keys are consumed; every other event goes on to the base class.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            activated(fView->currentItem());
            return true;
        }
    }
    return QWidget::eventFilter(aWatched, aEvent);
}

void TLibraryPanel::activated(QTreeWidgetItem *aItem)
{
    if (!aItem)
        return;
    // Items without a valid row index are ignored.
    const int row = aItem->data(colName, Qt::UserRole).toInt();
    if (row < 0 || row >= int(fShown.size()))
        return;
    // A copy of the reference: adding lists the library again, which replaces fShown.
    const IListOfElementsPtr set = fShown[std::size_t(row)];
    AddCopiesOf(set);
}

TAddedElements TLibraryPanel::AddCopiesOf(const IListOfElementsPtr &aSet)
{
    // Nothing is added without a set, a target or a count asker, nor when the asking is cancelled.
    if (!aSet || !fTarget || !fAskCount)
        return {};
    const std::optional<int> copies = fAskCount(window(), aSet->GetName());
    if (!copies)
        return {};
    return InsertSet(aSet, *copies);
}

TAddedElements TLibraryPanel::InsertSet(const IListOfElementsPtr &aLibrarySet, int aCopies)
{
    // Held here: the caller's reference may live in fShown, which Refresh replaces.
    const IListOfElementsPtr aSet = aLibrarySet;
    TAddedElements added;
    // A count below 1 adds nothing.
    if (!aSet || !fTarget || aCopies < 1)
        return added;
    // The limits are checked before anything changes, so a refused set leaves the target
    // untouched.
    if (!WithinLimitsOrTell(insertedExcess(*fTarget, *aSet, aCopies)))
        return added;
    // All additions happen between the target's Lock and Unlock.
    fTarget->Lock();
    for (int i = 0; i < aSet->Count(); ++i) {
        const ICutElementPtr element = aSet->GetElement(i);
        // Elements that are null or cannot be cloned are skipped, so the returned list may be
        // shorter than the set.
        const ICutElementPtr copy = element ? CloneAs<ICutElement>(element) : nullptr;
        if (!copy)
            continue;
        copy->SetCount(multipliedCount(element->GetCount(), aCopies));
        fTarget->Add(copy);
        added.push_back(copy);
    }
    fTarget->Unlock();
    // The set is marked used and saved whether or not any element was added.
    aSet->SetUsed(true);
    saveLibrarySet(aSet);
    Refresh();
    scrollToSet(aSet);
    Q_EMIT ElementsAdded(added);
    return added;
}

void TLibraryPanel::scrollToSet(const IListOfElementsPtr &aSet)
{
    SetCurrentSet(aSet);
    QTreeWidgetItem *item = fView->currentItem();
    if (!item || CurrentSet() != aSet)
        return;
    QScrollBar *bar = fView->verticalScrollBar();
    // The item's top in content coordinates is its viewport position plus the scroll value. A top
    // of 40 at scroll 500 gives 540, and scrolling to 440 puts the row 100 pixels below the top,
    // or to 0 near the start.
    const int top = fView->visualItemRect(item).top() + bar->value();
    bar->setValue(std::max(0, top - kSetRowOffset));
}

bool ReloadLibrarySets()
{
    // A call made while a reload runs returns false; the scope guard clears the flag on every
    // return.
    static bool running = false;
    const IListOfElementSetsPtr library = GlobalLibrarySets();
    if (running || !library)
        return false;
    running = true;
    const auto done = qScopeGuard([] { running = false; });
    // When saving fails nothing is read, and the library keeps its content.
    if (!SaveGlobalLibrarySets())
        return false;
    // When reading fails the library is left as saved.
    const IListOfElementSetsPtr fresh = LoadListOfElementSets();
    if (!fresh)
        return false;
    // The window manager announces its changes once, after the whole swap.
    IWindowManager *manager = WindowManager();
    if (manager)
        manager->BeginUpdate();
    library->Lock();
    // Each old set is forgotten by the manager before it leaves the library.
    while (library->Count() > 0) {
        const IListOfElementsPtr set = library->GetSet(0);
        if (manager)
            manager->ForgetSet(set);
        library->Remove(set);
    }
    // The fresh sets are moved into the same library object, so observers of the global library,
    // such as this panel, stay attached.
    while (fresh->Count() > 0) {
        const IListOfElementsPtr set = fresh->GetSet(0);
        fresh->Remove(set);
        library->Add(set);
    }
    library->Unlock();
    if (manager)
        manager->EndUpdate();
    return true;
}

} // namespace kestrix
