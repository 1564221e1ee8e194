/*
 * Builds the navigation bar: Back, Next and Up actions, then three breadcrumb levels, each a bold
 * caption button, a down-arrow button and a popup list. Captions are worked out from the library
 * flag, the sheet and the set whenever one of them is set. Each popup is refilled when opened, and
 * the objects behind its rows are kept in fEntries so that a chosen row index can be mapped back
 * and shown through the window manager. A callback observer on the installed window manager calls
 * UpdateButtons on each change; followWindowManager registers it again when another manager has
 * been installed.
 */
#include "ui/uNaviButtonsBarFrame.h"

#include "base/uResourceStrings.h"
#include "model/uGlobalLists.h"
#include "settings/uGlobalSettings.h"
#include "ui/uCallbackObserver.h"
#include "ui/uListPopupForm.h"
#include "ui/uWindowManager.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace kestrix {

namespace {

// The trimmed name only decides emptiness; a real name is returned untrimmed, so "  " gives the
// no-name text while " A " stays " A ".
QString setName(const IListOfElementsPtr &aSet)
{
    const QString name = aSet->GetName().trimmed();
    return name.isEmpty() ? ResString(TResString::NaviNoSetName) : aSet->GetName();
}

// No material, or a material whose name is blank, falls back to the generic sheet text.
QString sheetName(const IStorageSheetPtr &aSheet)
{
    const ICutMaterialPtr material = aSheet->GetMaterial();
    const QString name = material ? material->GetName() : QString();
    return name.trimmed().isEmpty() ? ResString(TResString::NaviSheet) : name;
}

// A caption is at most this many average characters wide; a longer name ends in "..." and shows whole
// in the caption's tool tip.
constexpr int kCaptionCharacters = 30;

} // namespace

// The order matters: both builders add to the layout made here, so the stretch comes last and
// packs everything left, and updateCaptions needs the level buttons to exist. The manager is
// followed before UpdateButtons reads it.
TNaviButtonsBarFrame::TNaviButtonsBarFrame(QWidget *aParent)
    : QWidget(aParent),
      fManagerObserver(New<TCallbackObserver>([this](IInterface *) { UpdateButtons(); }))
{
    setObjectName(QStringLiteral("NaviButtonsBarFrame"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    buildButtons();
    buildLevels();
    layout->addStretch(1);
    updateCaptions();
    updateLevelVisibility();
    followWindowManager();
    UpdateButtons();
}

TNaviButtonsBarFrame::~TNaviButtonsBarFrame()
{
    // A manager that is no longer installed may be gone already: only the installed one is told.
    if (fManager && fManager == WindowManager())
        fManager->RemoveObserver(fManagerObserver.get());
    fManagerObserver->Detach();
}

void TNaviButtonsBarFrame::buildButtons()
{
    // Action and Button are references to the member pointers, so the loop below fills
    // fBackAction, fBackButton and the rest.
    struct TButton
    {
        QAction *&Action;
        QToolButton *&Button;
        TResString Caption;
        TResString Hint;
        QStyle::StandardPixmap Icon;
        const char *Name;
    };
    const TButton buttons[] = {
        {fBackAction, fBackButton, TResString::NaviBack, TResString::NaviBackHint, QStyle::SP_ArrowBack, "Back"},
        {fNextAction, fNextButton, TResString::NaviNext, TResString::NaviNextHint, QStyle::SP_ArrowForward, "Next"},
        {fUpAction, fUpButton, TResString::NaviUp, TResString::NaviUpHint, QStyle::SP_ArrowUp, "Up"},
    };
    for (const TButton &b : buttons) {
        b.Action = new QAction(style()->standardIcon(b.Icon), ResString(b.Caption), this);
        b.Action->setToolTip(ResString(b.Hint));
        b.Action->setStatusTip(ResString(b.Hint));
        b.Button = new QToolButton(this);
        b.Button->setObjectName(QLatin1String(b.Name) + QStringLiteral("Button"));
        b.Button->setDefaultAction(b.Action);
        b.Button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b.Button->setAutoRaise(true);
        layout()->addWidget(b.Button);
    }
    // The window manager is looked up at click time, not taken from fManager, so a click always
    // goes to the one installed now.
    connect(fBackAction, &QAction::triggered, this, [] {
        if (IWindowManager *manager = WindowManager())
            manager->GoBack();
    });
    connect(fNextAction, &QAction::triggered, this, [] {
        if (IWindowManager *manager = WindowManager())
            manager->GoForward();
    });
    connect(fUpAction, &QAction::triggered, this, [] {
        if (IWindowManager *manager = WindowManager())
            manager->GoUp();
    });
}

// A separator goes only before levels 1 and 2, so fSeparators[0] stays null; updateLevelVisibility
// checks for that.
void TNaviButtonsBarFrame::buildLevels()
{
    auto *line = new QLabel(this);
    line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    layout()->addWidget(line);
    for (int level = 0; level < kLevels; ++level) {
        const auto at = std::size_t(level);
        if (level > 0) {
            auto *separator = new QLabel(QStringLiteral("\u203A"), this);
            fSeparators[at] = separator;
            layout()->addWidget(separator);
        }
        auto *caption = new QToolButton(this);
        caption->setObjectName(QStringLiteral("LevelButton%1").arg(level));
        caption->setAutoRaise(true);
        caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        caption->setToolButtonStyle(Qt::ToolButtonTextOnly);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        // The handler is read when the caption is clicked, so SetLevelHandler may be called after
        // the bar is built.
        connect(caption, &QToolButton::clicked, this, [this, at] {
            if (fLevelHandlers[at])
                fLevelHandlers[at]();
        });
        auto *arrow = new QToolButton(this);
        arrow->setObjectName(QStringLiteral("DropDownButton%1").arg(level));
        arrow->setAutoRaise(true);
        arrow->setArrowType(Qt::DownArrow);
        connect(arrow, &QToolButton::clicked, this, [this, level] { openDropDown(level); });
        auto *dropDown = new TListPopupForm(this);
        connect(dropDown, &TListPopupForm::Chosen, this, [this, level](int aIndex) { chosen(level, aIndex); });
        // A resized popup stores its size in the settings, and openDropDown reads it back for the
        // next popup.
        connect(dropDown, &TListPopupForm::Resized, this,
                [](const QSize &aSize) { GetGlobalSettings()->GetApplicationSettings()->SetNaviPopupSize(aSize); });
        fLevelButtons[at] = caption;
        fDropDownButtons[at] = arrow;
        fDropDowns[at] = dropDown;
        layout()->addWidget(caption);
        layout()->addWidget(arrow);
    }
}

void TNaviButtonsBarFrame::SetLevelCount(int aCount)
{
    // Out-of-range counts are pulled into 1..3: 0 gives 1, 5 gives 3.
    fLevelCount = std::clamp(aCount, 1, kLevels);
    updateLevelVisibility();
}

void TNaviButtonsBarFrame::SetLibrary(bool aLibrary)
{
    fLibrary = aLibrary;
    updateCaptions();
}

void TNaviButtonsBarFrame::SetSheet(const IStorageSheetPtr &aSheet)
{
    fSheet = aSheet;
    updateCaptions();
}

void TNaviButtonsBarFrame::SetCurrentSet(const IListOfElementsPtr &aSet)
{
    fSet = aSet;
    updateCaptions();
}

void TNaviButtonsBarFrame::SetLevel1List(const IListOfItemsPtr &aList)
{
    // Nothing is refreshed here; the list is read only when the level-1 drop-down is next opened.
    fLevel1List = aList;
}

void TNaviButtonsBarFrame::SetLevel2List(const IListOfElementSetsPtr &aList)
{
    fLevel2List = aList;
}

void TNaviButtonsBarFrame::SetLevelHandler(int aLevel, std::function<void()> aHandler)
{
    if (aLevel < 0 || aLevel >= kLevels)
        return;
    fLevelHandlers[std::size_t(aLevel)] = std::move(aHandler);
}

QString TNaviButtonsBarFrame::LevelCaption(int aLevel) const
{
    // at() throws std::out_of_range for a level outside 0..2.
    return fCaptions.at(std::size_t(aLevel));
}

void TNaviButtonsBarFrame::UpdateButtons()
{
    // Following first means a newly installed manager is observed before its state is read; with
    // no manager all three actions are disabled.
    followWindowManager();
    IWindowManager *manager = WindowManager();
    fBackAction->setEnabled(manager && manager->CanGoBack());
    fNextAction->setEnabled(manager && manager->CanGoForward());
    fUpAction->setEnabled(manager && manager->IsListWindow());
}

void TNaviButtonsBarFrame::showEvent(QShowEvent *aEvent)
{
    QWidget::showEvent(aEvent);
    UpdateButtons();
}

void TNaviButtonsBarFrame::updateCaptions()
{
    // In a library window the levels read library, set, "Set"; otherwise list of sheets, sheet,
    // set.
    const QString set = fSet ? setName(fSet) : ResString(TResString::NaviSet);
    const QString sheet = fSheet ? sheetName(fSheet) : ResString(TResString::NaviSheet);
    setCaption(0, ResString(fLibrary ? TResString::NaviLibrary : TResString::NaviListOfSheets));
    setCaption(1, fLibrary ? set : sheet);
    setCaption(2, fLibrary ? ResString(TResString::NaviSet) : set);
}

void TNaviButtonsBarFrame::setCaption(int aLevel, const QString &aText)
{
    // The whole text is kept for LevelCaption; the button shows it cut to 30 average character
    // widths, and the tool tip carries the full text only when it was cut.
    fCaptions.at(std::size_t(aLevel)) = aText;
    QToolButton *button = LevelButton(aLevel);
    const QFontMetrics metrics(button->font());
    const QString shown = metrics.elidedText(aText, Qt::ElideRight, metrics.averageCharWidth() * kCaptionCharacters);
    button->setText(shown);
    button->setToolTip(shown == aText ? QString() : aText);
}

void TNaviButtonsBarFrame::updateLevelVisibility()
{
    for (int level = 0; level < kLevels; ++level) {
        const auto at = std::size_t(level);
        // With a count of 2, level 2's caption, arrow and separator are hidden.
        const bool visible = level < fLevelCount;
        fLevelButtons[at]->setVisible(visible);
        fDropDownButtons[at]->setVisible(visible);
        if (fSeparators[at])
            fSeparators[at]->setVisible(visible);
    }
}

void TNaviButtonsBarFrame::openDropDown(int aLevel)
{
    QStringList texts;
    // Entries are rebuilt on every opening, so the list reflects the sheets and sets as they are
    // now.
    const int current = fillEntries(aLevel, texts);
    TListPopupForm *dropDown = DropDown(aLevel);
    dropDown->SetItems(texts, current);
    dropDown->Popup(LevelButton(aLevel), GetGlobalSettings()->GetApplicationSettings()->GetNaviPopupSize());
}

int TNaviButtonsBarFrame::fillEntries(int aLevel, QStringList &aTexts)
{
    std::vector<IInterfacePtr> &entries = fEntries.at(std::size_t(aLevel));
    entries.clear();
    // Level 0 has two fixed rows and no entries; chosen handles it by row index alone.
    if (aLevel == 0) {
        aTexts << ResString(TResString::NaviListOfSheets) << ResString(TResString::NaviLibrary);
        return fLibrary ? 1 : 0;
    }
    if (aLevel == 1 && !fLibrary) {
        addSheetEntries(aTexts);
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (fSheet && entries[i].get() == static_cast<IInterface *>(fSheet.get()))
                return int(i);
        // -1 means the current sheet is not in the list, for example when it is hidden or not set.
        return -1;
    }
    IListOfElementSetsPtr sets;
    if (aLevel == 1)
        sets = fLevel1List ? Supports<IListOfElementSets>(fLevel1List) : GlobalLibrarySets();
    else
        sets = fLevel2List ? fLevel2List : (fSheet ? fSheet->ElementSets() : nullptr);
    addSetEntries(aLevel, sets, aTexts);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (fSet && entries[i].get() == static_cast<IInterface *>(fSet.get()))
            return int(i);
    return -1;
}

void TNaviButtonsBarFrame::addSheetEntries(QStringList &aTexts)
{
    const IListOfStorageSheetsPtr sheets =
        fLevel1List ? Supports<IListOfStorageSheets>(fLevel1List) : GlobalStorageSheets();
    if (!sheets)
        return;
    for (int i = 0; i < sheets->Count(); ++i) {
        const IStorageSheetPtr sheet = sheets->GetSheet(i);
        // A hidden sheet is kept in the library but shown nowhere.
        if (!sheet || !sheet->GetVisible())
            continue;
        // Entries and texts are appended together, so row i of the popup is entry i. Skipped
        // sheets make these indices differ from the sheet list's own indices.
        fEntries[1].push_back(IInterfacePtr(sheet.get()));
        aTexts << sheetName(sheet);
    }
}

void TNaviButtonsBarFrame::addSetEntries(int aLevel, const IListOfElementSetsPtr &aSets, QStringList &aTexts)
{
    if (!aSets)
        return;
    for (int i = 0; i < aSets->Count(); ++i) {
        const IListOfElementsPtr set = aSets->GetSet(i);
        if (!set)
            continue;
        // As with sheets, a null set adds neither an entry nor a text, keeping rows and entries in
        // step.
        fEntries.at(std::size_t(aLevel)).push_back(IInterfacePtr(set.get()));
        aTexts << setName(set);
    }
}

void TNaviButtonsBarFrame::chosen(int aLevel, int aIndex)
{
    IWindowManager *manager = WindowManager();
    if (!manager)
        return;
    if (aLevel == 0) {
        // Row 0 is the sheet list, given the current sheet only outside the library; row 1 is the
        // library, given the current set only inside it.
        if (aIndex == 0)
            manager->ShowSheetList(fLibrary ? nullptr : fSheet);
        else
            manager->ShowLibrarySets(fLibrary ? fSet : nullptr);
        return;
    }
    const std::vector<IInterfacePtr> &entries = fEntries.at(std::size_t(aLevel));
    // The index is checked against the entries of the popup as last opened, so a stale or negative
    // index does nothing.
    if (aIndex < 0 || aIndex >= int(entries.size()))
        return;
    const IInterfacePtr entry = entries[std::size_t(aIndex)];
    // Level 1 outside the library opens the chosen sheet's sets; level 1 in the library opens the
    // chosen set's items; level 2 opens the set's items within the current sheet.
    if (aLevel == 1 && !fLibrary)
        manager->ShowSheetedSets(nullptr, Supports<IStorageSheet>(entry));
    else if (aLevel == 1)
        manager->ShowLibraryItems(Supports<IListOfElements>(entry));
    else
        manager->ShowSheetedItems(Supports<IListOfElements>(entry), fSheet);
}

void TNaviButtonsBarFrame::followWindowManager()
{
    IWindowManager *manager = WindowManager();
    // Comparing pointers means an unchanged manager gets the observer only once, however often
    // UpdateButtons runs.
    if (manager == fManager)
        return;
    fManager = manager;
    if (fManager)
        fManager->AddObserver(fManagerObserver.get());
}

} // namespace kestrix
