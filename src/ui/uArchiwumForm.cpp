/*
 * The archive browser: a sortable list of archived solution files with Open, Delete and Close
 * buttons. fFiles holds the entries. fillRows rebuilds the tree from it and stores each entry's
 * index in the row, which FileAt uses to map rows back to files. The sort kind and direction live
 * in the application settings: LoadFolder and fillRows read them, and SortByColumn writes them.
 * The opener is one shared function set by SetArchiwumOpener, and Open is enabled only while one
 * is installed and a row is current. The constructor restores the window's place and size, and
 * done stores them on every close.
 */
#include "ui/uArchiwumForm.h"

#include "base/uResourceStrings.h"
#include "settings/uGlobalSettings.h"
#include "storage/uUserMessage.h"
#include "ui/uListWindowSupport.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrix {

namespace {

constexpr int kDefaultWidth = 640;      // pixels, the least first width of the dialog
constexpr int kDefaultWidthDigits = 84; // the first width in digits of the font, for larger fonts

// A function-local static shared by every form. It stays empty until SetArchiwumOpener installs a
// function.
TArchiwumOpener &archiwumOpener()
{
    static TArchiwumOpener opener;
    return opener;
}

QString res(TResString aId)
{
    return ResString(aId);
}

IApplicationSettingsPtr appSettings()
{
    return GetGlobalSettings()->GetApplicationSettings();
}

// What a click on each column sorts by.
TCutItemSortKind kindOfColumn(int aColumn)
{
    // Any column other than the first three, including colDate and numbers out of range, sorts by
    // time.
    switch (aColumn) {
    case TArchiwumForm::colSolution: return ciskName;
    case TArchiwumForm::colSheet: return ciskMaterialName;
    case TArchiwumForm::colSchemes: return ciskCount;
    default: return ciskTime;
    }
}

// Several kinds share one column: count and scheme index both map to the schemes column, and both
// times map to the date column. An unknown kind gives -1, which matches no column.
int columnOfKind(TCutItemSortKind aKind)
{
    switch (aKind) {
    case ciskName: return TArchiwumForm::colSolution;
    case ciskMaterialName: return TArchiwumForm::colSheet;
    case ciskCount:
    case ciskSchemeIndex: return TArchiwumForm::colSchemes;
    case ciskTime:
    case ciskModificationTime: return TArchiwumForm::colDate;
    default: return -1;
    }
}

} // namespace

TArchiwumOpener SetArchiwumOpener(TArchiwumOpener aOpener)
{
    // Returns the opener it replaces, so a caller can put that one back later.
    return std::exchange(archiwumOpener(), std::move(aOpener));
}

TArchiwumForm::TArchiwumForm(const IStorageSheetPtr &aSheet, QWidget *aParent)
    : QDialog(aParent),
      fSheet(aSheet),
      fFiles(New<TArchiwumFileList>())
{
    setWindowTitle(res(TResString::ArchiwumCaption));
    fList = new QTreeWidget(this);
    fList->setRootIsDecorated(false);
    fList->setUniformRowHeights(true);
    fList->setAllColumnsShowFocus(true);
    fList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fList->setHeaderLabels({res(TResString::ArchiwumColSolution), res(TResString::ArchiwumColSheet),
                            res(TResString::ArchiwumColDate), res(TResString::ArchiwumColSchemes)});
    fList->headerItem()->setTextAlignment(colSchemes, Qt::AlignRight | Qt::AlignVCenter);
    fList->header()->setSectionsClickable(true);
    fList->header()->setSortIndicatorShown(true);
    fList->header()->setStretchLastSection(false);
    fList->header()->setSectionResizeMode(colSolution, QHeaderView::Stretch);
    for (int column : {colSheet, colDate, colSchemes})
        fList->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);

    fOpenButton = new QPushButton(res(TResString::ArchiwumOpen), this);
    fDeleteButton = new QPushButton(res(TResString::ArchiwumDelete), this);
    fCloseButton = new QPushButton(res(TResString::ArchiwumClose), this);
    // No button is auto-default, so none becomes the dialog's default button and Return is left to
    // keyPressEvent, which opens the current row.
    fOpenButton->setAutoDefault(false);
    fDeleteButton->setAutoDefault(false);
    fCloseButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout();
    buttons->addWidget(fOpenButton);
    buttons->addWidget(fDeleteButton);
    buttons->addStretch(1);
    buttons->addWidget(fCloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fList, 1);
    layout->addLayout(buttons);

    connect(fList->header(), &QHeaderView::sectionClicked, this, [this](int aColumn) { SortByColumn(aColumn); });
    connect(fList, &QTreeWidget::itemDoubleClicked, this, [this] { OpenCurrent(); });
    connect(fList, &QTreeWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(fOpenButton, &QPushButton::clicked, this, [this] { OpenCurrent(); });
    connect(fDeleteButton, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(fCloseButton, &QPushButton::clicked, this, &QDialog::reject);
    restorePlace();
    updateButtons();
}

TArchiwumForm::~TArchiwumForm() = default;

bool TArchiwumForm::LoadFolder(const QString &aFolder)
{
    // An empty argument means the archive folder from the directory settings.
    const QString folder = aFolder.isEmpty() ? GetGlobalSettings()->GetDirectories()->GetArchiwumFolder() : aFolder;
    const bool loaded = fFiles->LoadFromFolder(folder);
    // The list is sorted and the rows refilled even when loading failed, so a missing folder shows
    // an empty list.
    fFiles->SortBySettings();
    fillRows();
    return loaded;
}

void TArchiwumForm::fillRows()
{
    // The current entry is kept by pointer across the clear. It stays current after a re-sort; if
    // it is gone, the first row becomes current.
    const TArchiwumFilePtr current = CurrentFile();
    fList->clear();
    const QLocale locale;
    for (int i = 0; i < fFiles->Count(); ++i) {
        const TArchiwumFilePtr file = fFiles->GetFile(i);
        auto *item = new QTreeWidgetItem(fList);
        item->setText(colSolution, file->SolutionName());
        item->setText(colSheet, file->SheetName());
        item->setText(colDate, locale.toString(file->SolutionDate(), QLocale::ShortFormat));
        item->setText(colSchemes, QString::number(file->SchemeCount()));
        item->setTextAlignment(colSchemes, Qt::AlignRight | Qt::AlignVCenter);
        // FileAt reads this index, not the row number, to find the entry in fFiles.
        item->setData(colSolution, Qt::UserRole, i);
        if (file == current)
            fList->setCurrentItem(item);
    }
    if (!fList->currentItem() && fList->topLevelItemCount() > 0)
        fList->setCurrentItem(fList->topLevelItem(0));
    const IApplicationSettingsPtr settings = appSettings();
    fList->header()->setSortIndicator(columnOfKind(settings->GetArchiwumSortKind()),
                                      settings->GetArchiwumSortRevers() ? Qt::DescendingOrder : Qt::AscendingOrder);
    updateButtons();
}

int TArchiwumForm::RowCount() const
{
    return fList->topLevelItemCount();
}

TArchiwumFilePtr TArchiwumForm::FileAt(int aRow) const
{
    // A row outside 0..RowCount()-1 gives null instead of querying the tree.
    const QTreeWidgetItem *item = aRow >= 0 && aRow < RowCount() ? fList->topLevelItem(aRow) : nullptr;
    return item ? fFiles->GetFile(item->data(colSolution, Qt::UserRole).toInt()) : nullptr;
}

TArchiwumFilePtr TArchiwumForm::CurrentFile() const
{
    QTreeWidgetItem *item = fList->currentItem();
    return item ? FileAt(fList->indexOfTopLevelItem(item)) : nullptr;
}

QString TArchiwumForm::CellText(int aRow, int aColumn) const
{
    const QTreeWidgetItem *item = aRow >= 0 && aRow < RowCount() ? fList->topLevelItem(aRow) : nullptr;
    return item ? item->text(aColumn) : QString();
}

void TArchiwumForm::SortByColumn(int aColumn)
{
    const IApplicationSettingsPtr settings = appSettings();
    const TCutItemSortKind kind = kindOfColumn(aColumn);
    // Example: sorted by sheet ascending, a click on Sheet gives descending, while a click on Date
    // gives ascending by time. A click on Schemes while sorted by scheme index also reverses, and
    // the kind switches to count.
    const bool reverse =
        columnOfKind(settings->GetArchiwumSortKind()) == aColumn ? !settings->GetArchiwumSortRevers() : false;
    settings->SetArchiwumSortKind(kind);
    settings->SetArchiwumSortRevers(reverse);
    fFiles->Sort(kind, reverse);
    fillRows();
}

void TArchiwumForm::OpenCurrent()
{
    const TArchiwumFilePtr file = CurrentFile();
    if (file && archiwumOpener())
        archiwumOpener()(file, fSheet, this);
}

void TArchiwumForm::DeleteSelected()
{
    // Selected entries are collected first, because removing them shifts the rows.
    std::vector<TArchiwumFilePtr> files;
    for (int row = 0; row < RowCount(); ++row)
        if (fList->topLevelItem(row)->isSelected())
            files.push_back(FileAt(row));
    if (files.empty())
        return;
    const bool one = files.size() == 1;
    const QString caption = res(one ? TResString::DeleteArchiwumFileCaption : TResString::DeleteArchiwumFilesCaption);
    const QString text = one ? res(TResString::DeleteArchiwumFile) + files.front()->SolutionName()
                             : res(TResString::DeleteArchiwumFiles);
    if (!ConfirmWithUser(caption, text))
        return;
    QStringList kept;
    for (const TArchiwumFilePtr &file : files) {
        // Each file's position is searched for by pointer every time, because each removal shifts
        // the indexes after it.
        int index = 0;
        while (index < fFiles->Count() && fFiles->GetFile(index) != file)
            ++index;
        if (!fFiles->RemoveFile(index))
            kept << file->FilePath();
    }
    fillRows();
    if (!kept.isEmpty())
        TellUser(QString(), res(TResString::ArchiwumTrashFailed) + QLatin1Char('\n') + kept.join(QLatin1Char('\n')));
}

void TArchiwumForm::updateButtons()
{
    const bool current = fList->currentItem() != nullptr;
    // Open needs both a current row and an installed opener.
    fOpenButton->setEnabled(current && bool(archiwumOpener()));
    fDeleteButton->setEnabled(!fList->selectedItems().isEmpty());
}

void TArchiwumForm::keyPressEvent(QKeyEvent *aEvent)
{
    // Only unmodified Return, Enter and Delete are handled here; every other key goes to QDialog,
    // so Esc still closes.
    if (aEvent->modifiers() == Qt::NoModifier) {
        switch (aEvent->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: OpenCurrent(); return;
        case Qt::Key_Delete: DeleteSelected(); return;
        default: break;
        }
    }
    QDialog::keyPressEvent(aEvent);
}

// The stored place is used only while it is on a screen of this desktop; otherwise the dialog opens
// where Qt puts it (centred over its parent).
void TArchiwumForm::restorePlace()
{
    const TWindowSettings place = appSettings()->GetArchiWindowSettings();
    // Without a stored size the list has room for an order's name beside the sheet's name and the date.
    const int width = std::max(kDefaultWidth, fontMetrics().horizontalAdvance(QLatin1Char('0')) * kDefaultWidthDigits);
    // A stored size of zero or less counts as none, so the width above and a height of 700 are
    // used.
    resize(place.Width > 0 ? place.Width : width, place.Height > 0 ? place.Height : 700);
    const QRect wanted(QPoint(place.Left, place.Top), size());
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(wanted)) {
            move(wanted.topLeft());
            return;
        }
}

void TArchiwumForm::storePlace() const
{
    // Starts from the stored record so any fields not set here keep their values.
    TWindowSettings place = appSettings()->GetArchiWindowSettings();
    place.Left = pos().x();
    place.Top = pos().y();
    place.Width = width();
    place.Height = height();
    appSettings()->SetArchiWindowSettings(place);
}

void TArchiwumForm::done(int aResult)
{
    // Stored before QDialog::done, so Close, Esc and accept all save the place.
    storePlace();
    QDialog::done(aResult);
}

} // namespace kestrix
