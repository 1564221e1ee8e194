/*
 * Lists every edge veneer that the given elements use, those missing from the veneer list first,
 * and offers in each row a combo box of visible veneers to replace it with. ApplyChanges turns the
 * rows with a real choice into a map from old to new identifier and applies it to the four edges
 * of every element under the list's lock. It then rebuilds the rows, which also resets every
 * choice. The window's size and position are read by RestorePlacement and written on every close
 * through done.
 */
#include "ui/uVeneersChangerForm.h"

#include "base/uResourceStrings.h"
#include "model/uGlobalLists.h"
#include "settings/uGlobalSettings.h"
#include "solution/uVeneerUsage.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>
#include <optional>

namespace kestrix {

namespace {

// colCount is the column count given to the table.
enum TColumn { colUsed, colChoice, colCount };

// The veneer a choice cell offers in an item: its identifier; none for "------No change------".
QUuid chosenID(const QComboBox &aBox)
{
    const QVariant data = aBox.currentData();
    // The "No change" item carries no data, so it yields a null identifier.
    return data.isValid() ? data.toUuid() : QUuid();
}

bool hasChoice(const QComboBox &aBox)
{
    // False both while the placeholder shows (index -1) and for the "No change" item.
    return aBox.currentIndex() >= 0 && aBox.currentData().isValid();
}

QComboBox *makeChoiceBox(QWidget *aParent)
{
    auto *box = new QComboBox(aParent);
    box->setPlaceholderText(ResString(TResString::VeneersChangerChoice));
    // Added without data, at index 0, which Choose relies on for a null veneer.
    box->addItem(ResString(TResString::VeneersChangerNoChange));
    const IListOfVeneerPtr veneers = GlobalVeneerList();
    // Hidden kinds are kept only for archived solutions; nothing new is given them.
    for (int i = 0; veneers && i < veneers->Count(); ++i)
        if (const IVeneerPtr veneer = veneers->GetVeneerIdx(i); veneer && veneer->GetVisible())
            box->addItem(veneer->GetName(), veneer->GetID());
    // Index -1 shows the placeholder, so each row starts with no choice.
    box->setCurrentIndex(-1);
    return box;
}

// Puts the chosen kinds on the edges of one element; the element hears of it once.
void exchangeEdges(ICutElement &aElement, const std::map<QUuid, QUuid> &aChanges)
{
    const IElementVeneerPtr edges = aElement.GetElementVeneer();
    if (!edges)
        return;
    // The lookup uses the element's original identifiers, so a value just written is not mapped
    // again; swapping A and B turns top A into B and left B into A.
    const auto changed = [&](const QUuid &aID) {
        const auto found = aChanges.find(aID);
        return found == aChanges.end() ? std::optional<QUuid>() : std::optional<QUuid>(found->second);
    };
    const std::optional<QUuid> top = changed(edges->GetTopVeneerGUID());
    const std::optional<QUuid> bottom = changed(edges->GetBottomVeneerGUID());
    const std::optional<QUuid> left = changed(edges->GetLeftVeneerGUID());
    const std::optional<QUuid> right = changed(edges->GetRightVeneerGUID());
    // An element with no edge to change is not touched, so no update loop runs for it.
    if (!top && !bottom && !left && !right)
        return;
    edges->BeginUpdateLoop();
    if (top)
        edges->SetTopVeneerGUID(*top);
    if (bottom)
        edges->SetBottomVeneerGUID(*bottom);
    if (left)
        edges->SetLeftVeneerGUID(*left);
    if (right)
        edges->SetRightVeneerGUID(*right);
    edges->EndUpdateLoop();
}

} // namespace

TVeneersChangerForm::TVeneersChangerForm(QWidget *aParent)
    : QDialog(aParent),
      Table(new QTableWidget(0, colCount, this)),
      ChangeButton(new QPushButton(ResString(TResString::VeneersChangerChange), this)),
      CloseButton(new QPushButton(ResString(TResString::VeneersChangerClose), this))
{
    setObjectName(QStringLiteral("VeneersChangerForm"));
    setWindowTitle(ResString(TResString::VeneersChangerCaption));
    Table->setObjectName(QStringLiteral("VeneersTable"));
    Table->setHorizontalHeaderLabels(
        {ResString(TResString::VeneersChangerUsed), ResString(TResString::VeneersChangerNew)});
    Table->verticalHeader()->hide();
    // With no selection and no editing, the name cells are read-only text.
    Table->setSelectionMode(QAbstractItemView::NoSelection);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Only the choice cells take the focus; the names are there to be read.
    Table->setFocusPolicy(Qt::NoFocus);
    Table->horizontalHeader()->setSectionResizeMode(colUsed, QHeaderView::Stretch);
    Table->horizontalHeader()->setSectionResizeMode(colChoice, QHeaderView::Stretch);
    ChangeButton->setObjectName(QStringLiteral("ChangeButton"));
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    ChangeButton->setAutoDefault(false);
    CloseButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ChangeButton);
    buttons->addWidget(CloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Table, 1);
    layout->addLayout(buttons);
    // The count ApplyChanges returns is not used here.
    connect(ChangeButton, &QPushButton::clicked, this, [this] { ApplyChanges(); });
    // Closing goes through reject and so through done, which stores the placement.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TVeneersChangerForm::SetElements(const IListOfElementsPtr &aElements)
{
    fElements = aElements;
    fillRows();
}

void TVeneersChangerForm::fillRows()
{
    fRows.clear();
    // Rows are gathered in two groups, missing kinds first and then known ones.
    const TSearchVeneersInList usage(fElements, false);
    for (const auto *group : {&usage.Missing(), &usage.Known()})
        for (const TVeneerReportItem &item : *group)
            fRows.push_back({item.ID, item.Name});
    // Setting the count to zero first drops the old rows with their items and choice boxes, so
    // every row gets a fresh, unchosen box.
    Table->setRowCount(0);
    Table->setRowCount(int(fRows.size()));
    for (int row = 0; row < int(fRows.size()); ++row) {
        auto *name = new QTableWidgetItem(fRows[std::size_t(row)].Name);
        // Enabled only: the name can be neither selected nor edited.
        name->setFlags(Qt::ItemIsEnabled);
        Table->setItem(row, colUsed, name);
        Table->setCellWidget(row, colChoice, makeChoiceBox(Table));
    }
}

QComboBox *TVeneersChangerForm::ChoiceBox(int aRow) const
{
    return qobject_cast<QComboBox *>(Table->cellWidget(aRow, colChoice));
}

void TVeneersChangerForm::Choose(int aRow, const IVeneerPtr &aVeneer)
{
    QComboBox *box = ChoiceBox(aRow);
    if (!box)
        return;
    // A null veneer picks "No change" at index 0; a veneer the box does not offer, such as a
    // hidden one, gives -1 and clears the choice.
    box->setCurrentIndex(aVeneer ? box->findData(aVeneer->GetID()) : 0);
}

int TVeneersChangerForm::ApplyChanges()
{
    std::map<QUuid, QUuid> changes;
    for (int row = 0; row < int(fRows.size()); ++row) {
        const QComboBox *box = ChoiceBox(row);
        // A row whose choice is its own veneer is left out; the map is keyed by the veneer the row
        // stands for.
        if (box && hasChoice(*box) && chosenID(*box) != fRows[std::size_t(row)].ID)
            changes[fRows[std::size_t(row)].ID] = chosenID(*box);
    }
    // Nothing chosen, or no elements, changes nothing and returns 0 without locking.
    if (changes.empty() || !fElements)
        return 0;
    fElements->Lock();
    for (int i = 0; i < fElements->Count(); ++i)
        if (const ICutElementPtr element = fElements->GetElement(i))
            exchangeEdges(*element, changes);
    fElements->Unlock();
    // Rebuilding shows the new usage and clears all choices.
    fillRows();
    // The map's size equals the number of rows applied as long as no two rows share an identifier.
    return int(changes.size());
}

void TVeneersChangerForm::RestorePlacement()
{
    const TWindowSettings placement = GetGlobalSettings()->GetApplicationSettings()->GetVeneerChangeWindowSettings();
    // A size with a zero or negative side is ignored and the default size kept.
    if (placement.Width > 0 && placement.Height > 0)
        resize(placement.Width, placement.Height);
    // A place on a screen that is gone (a second monitor unplugged) is not used.
    if (QGuiApplication::screenAt(QPoint(placement.Left, placement.Top)))
        move(placement.Left, placement.Top);
}

void TVeneersChangerForm::StorePlacement() const
{
    const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
    TWindowSettings placement = settings->GetVeneerChangeWindowSettings();
    const QRect frame = geometry();
    // pos() is the frame position and geometry() the client size, matching what move() and
    // resize() take in RestorePlacement.
    placement.Left = pos().x();
    placement.Top = pos().y();
    placement.Width = frame.width();
    placement.Height = frame.height();
    settings->SetVeneerChangeWindowSettings(placement);
}

void TVeneersChangerForm::done(int aResult)
{
    // Stored on every way of closing, before the dialog is hidden.
    StorePlacement();
    QDialog::done(aResult);
}

} // namespace kestrix
