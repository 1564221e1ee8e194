/*
 * Shows the visible veneers of a cursor's list in the list's display order, leaving out display
 * position 0, with one row per veneer holding its storage index. TVeneersListModel reads every
 * cell through the frame and TVeneerRowDelegate paints the rows. A cursor observer reselects the
 * row on an index change and rebuilds the rows on any other change. Row focus in the view is
 * written back to the cursor, with fLock stopping the echo while the frame changes the selection
 * itself. Clicking a header sorts the list itself by the settings' sort kind and direction. Column
 * widths are read from the ini file when the frame is made and written back when it is destroyed.
 */
#include "ui/uVeneersListViewFrame.h"

#include "base/uResourceStrings.h"
#include "model/uListOfItems.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"
#include "settings/uIniFile.h"
#include "ui/uDimensionTiles.h"
#include "ui/uFontFollower.h"
#include "ui/uVeneerDesignSample.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <functional>

namespace kestrix {

namespace {

const QString kWidthSection = QStringLiteral("VeneersListViewFrameColumnsWidth_Section");
// %1 is replaced by the column number, giving one key per column.
const QString kWidthKey = QStringLiteral("VeneersListViewFrameColumnsWidth_%1");
// One default per column, in column order; readColumnWidths uses them for absent or unusable
// stored widths.
constexpr std::array<int, TVeneersListViewFrame::kColumnCount> kDefaultWidths{300, 80, 80, 130};
// Cell text keeps this far from the cell's left and right edges.
constexpr int kInsetLeft = 4;
constexpr int kInsetRight = 6;
// Added to the font height to give the row height.
constexpr int kRowPadding = 6;
// The "no veneer" entry is never shown: rows start at the display position after it.
constexpr int kFirstShownPosition = 1;

TResString captionOf(int aColumn)
{
    switch (aColumn) {
    case TVeneersListViewFrame::kThicknessColumn: return TResString::VeneerColumnThickness;
    case TVeneersListViewFrame::kReportAddColumn: return TResString::VeneerColumnReportAdd;
    case TVeneersListViewFrame::kDesignColumn: return TResString::VeneerDesignKind;
    // Any other column, the name column included, gets the name caption.
    default: return TResString::VeneerColumnName;
    }
}

bool isLengthColumn(int aColumn)
{
    // These two columns are right-aligned and painted as dimension tiles.
    return aColumn == TVeneersListViewFrame::kThicknessColumn || aColumn == TVeneersListViewFrame::kReportAddColumn;
}

QString joined(const TDimensionValue &aValue)
{
    // The parts are joined into plain text for the display and tooltip roles.
    return aValue.LeftOfDecimator + aValue.InSideNonZeros + aValue.InSideZeros.Value + aValue.OverPrecisionTile.Value
           + aValue.UnitTile + aValue.AddedSymbolTile;
}

IApplicationSettingsPtr applicationSettings()
{
    return GetGlobalSettings()->GetApplicationSettings();
}

// The rows are painted here: the selection colours of the program's lists, the lengths aligned on their
// decimal separators and the design as a sample.
class TVeneerRowDelegate : public QStyledItemDelegate
{
public:
    TVeneerRowDelegate(TVeneersListViewFrame *aFrame) : QStyledItemDelegate(aFrame), fFrame(aFrame) {}

    void paint(QPainter *aPainter, const QStyleOptionViewItem &aOption, const QModelIndex &aIndex) const override
    {
        const QPalette &palette = aOption.palette;
        const bool selected = aOption.state & QStyle::State_Selected;
        // Uses the list's own focus, so a selected row turns button-coloured when another widget
        // has the focus.
        const bool focused = fFrame->ListView->hasFocus();
        QColor background = palette.color(QPalette::Base);
        QColor text = palette.color(QPalette::Text);
        if (selected) {
            background = palette.color(focused ? QPalette::Highlight : QPalette::Button);
            text = focused
                       ? palette.color(QPalette::HighlightedText)
                       : BlendColors(palette.color(QPalette::Text), 12, palette.color(QPalette::HighlightedText), 10);
        }
        aPainter->fillRect(aOption.rect, background);
        const IVeneerPtr veneer = fFrame->VeneerAt(aIndex.row());
        // A row with no veneer shows only its background.
        if (!veneer)
            return;
        const QRect cell = aOption.rect.adjusted(kInsetLeft, 0, -kInsetRight, 0);
        aPainter->save();
        aPainter->setFont(aOption.font);
        switch (aIndex.column()) {
        case TVeneersListViewFrame::kThicknessColumn:
        case TVeneersListViewFrame::kReportAddColumn: {
            // The tail is the widest over-precision part in this column, from measure, so every
            // row reserves the same room and decimal separators line up.
            const int tail = aIndex.column() == TVeneersListViewFrame::kThicknessColumn
                                 ? fFrame->WidthOverPrecision()
                                 : fFrame->AddReportOverPrecision();
            // Zeros that only fill the precision are shown faded against the row's own background.
            PaintDimensionTiles(*aPainter, cell, fFrame->CellValue(aIndex.row(), aIndex.column()), tail, text,
                                BlendColors(text, 1, background, 1));
            break;
        }
        case TVeneersListViewFrame::kDesignColumn:
            // The sample is drawn 2 pixels in from the cell's top and bottom.
            PaintVeneerDesignSample(*aPainter, cell.adjusted(0, 2, 0, -2), veneer->GetDesignIndex(),
                                    veneer->GetColor());
            break;
        default: {
            aPainter->setPen(text);
            // Long names are cut off with an ellipsis to fit the inset cell.
            const QString shown = aOption.fontMetrics.elidedText(fFrame->CellText(aIndex.row(), aIndex.column()),
                                                                 Qt::ElideRight, cell.width());
            aPainter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        }
        }
        // Pen and font go back to what they were, so painting one cell does not affect the next.
        aPainter->restore();
    }

    // A little air above and below the text, so that the design samples have room.
    QSize sizeHint(const QStyleOptionViewItem &aOption, const QModelIndex &aIndex) const override
    {
        const QSize size = QStyledItemDelegate::sizeHint(aOption, aIndex);
        // Example: a font 15 pixels high gives rows at least 21 pixels high.
        return {size.width(), std::max(size.height(), aOption.fontMetrics.height() + kRowPadding)};
    }

private:
    TVeneersListViewFrame *fFrame;
};

} // namespace

// The rows as the list view sees them; every value comes from the frame.
class TVeneersListModel : public QAbstractTableModel
{
public:
    explicit TVeneersListModel(TVeneersListViewFrame *aFrame) : QAbstractTableModel(aFrame), fFrame(aFrame) {}

    void Reset(const std::function<void()> &aChange)
    {
        // The reset tells the view to drop its indices while aChange rewrites the rows, so it
        // never reads rows that are changing.
        beginResetModel();
        aChange();
        endResetModel();
    }

    // A flat table: valid parents have no children.
    int rowCount(const QModelIndex &aParent) const override { return aParent.isValid() ? 0 : fFrame->RowCount(); }
    int columnCount(const QModelIndex &aParent) const override
    {
        return aParent.isValid() ? 0 : TVeneersListViewFrame::kColumnCount;
    }

    QVariant data(const QModelIndex &aIndex, int aRole) const override
    {
        if (!aIndex.isValid())
            return {};
        // The tooltip shows the same text as the cell.
        if (aRole == Qt::DisplayRole || aRole == Qt::ToolTipRole)
            return fFrame->CellText(aIndex.row(), aIndex.column());
        if (aRole == Qt::TextAlignmentRole)
            return int((isLengthColumn(aIndex.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        return {};
    }

    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override
    {
        // Vertical headers get nothing.
        if (aOrientation != Qt::Horizontal)
            return {};
        if (aRole == Qt::DisplayRole)
            return ResString(captionOf(aSection));
        if (aRole == Qt::TextAlignmentRole)
            return int((isLengthColumn(aSection) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        return {};
    }

private:
    TVeneersListViewFrame *fFrame;
};

TVeneersListViewFrame::TVeneersListViewFrame(QWidget *aParent)
    : QWidget(aParent),
      ListView(new QTreeView(this)),
      fModel(new TVeneersListModel(this)),
      fObserver(New<TCursorCallbackObserver>(
          [this](IListOfItemsCursor *, bool aIndexChanged) { cursorChanged(aIndexChanged); }))
{
    setObjectName(QStringLiteral("VeneersListViewFrame"));
    ListView->setObjectName(QStringLiteral("VeneersListView"));
    // The model must be set before the selection model is connected below, since setModel makes
    // that selection model.
    ListView->setModel(fModel);
    ListView->setItemDelegate(new TVeneerRowDelegate(this));
    ListView->setRootIsDecorated(false);
    ListView->setIndentation(0);
    ListView->setUniformRowHeights(true);
    ListView->setAllColumnsShowFocus(true);
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view does not sort; sorting reorders the list itself through SortByColumn.
    ListView->setSortingEnabled(false);
    QHeaderView *header = ListView->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // The name takes what the other columns leave.
    header->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    // Read after the stretch mode is set.
    readColumnWidths();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListView);

    connect(header, &QHeaderView::sectionClicked, this, &TVeneersListViewFrame::SortByColumn);
    connect(ListView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &aCurrent) { rowFocused(aCurrent.isValid() ? aCurrent.row() : -1); });
    showSortIndicator();
}

TVeneersListViewFrame::~TVeneersListViewFrame()
{
    // Widths are saved on every destruction, including at program end.
    writeColumnWidths();
    if (fCursor)
        fCursor->RemoveObserver(fObserver.get());
    fObserver->Detach();
}

void TVeneersListViewFrame::FontsChanged()
{
    ListView->header()->setFont(ProgramIconFont());
    // The tails depend on font metrics, so they are measured again.
    measure();
    ListView->viewport()->update();
}

void TVeneersListViewFrame::readColumnWidths()
{
    TIniFile ini;
    // An unreadable file gives the default widths, as a missing one does.
    ini.Load(GetGlobalSettings()->Config().IniFile);
    for (int column = 0; column < kColumnCount; ++column) {
        const int fallback = kDefaultWidths[std::size_t(column)];
        bool ok = false;
        const int width = ini.ReadString(kWidthSection, kWidthKey.arg(column), QString::number(fallback)).toInt(&ok);
        // A stored width that is not a positive integer falls back; for example "abc" or "0" in
        // column 0 gives 300.
        ListView->setColumnWidth(column, ok && width > 0 ? width : fallback);
    }
}

void TVeneersListViewFrame::writeColumnWidths() const
{
    const QString path = GetGlobalSettings()->Config().IniFile;
    TIniFile ini;
    // Without a readable file nothing is written, so no file holding only column widths is made.
    if (!ini.Load(path))
        return;
    for (int column = 0; column < kColumnCount; ++column)
        ini.WriteString(kWidthSection, kWidthKey.arg(column), QString::number(ListView->columnWidth(column)));
    // Column widths are a convenience: a file that cannot be written keeps the old ones.
    ini.Save(path);
}

IListOfVeneerPtr TVeneersListViewFrame::VeneerList() const
{
    return fCursor ? Supports<IListOfVeneer>(fCursor->ListOfItems()) : nullptr;
}

void TVeneersListViewFrame::SetListCursor(const IListOfItemsCursorPtr &aCursor)
{
    // The same cursor again changes nothing and causes no rebuild.
    if (aCursor == fCursor)
        return;
    if (fCursor)
        fCursor->RemoveObserver(fObserver.get());
    fCursor = aCursor;
    if (fCursor)
        fCursor->AddObserver(fObserver.get());
    RebuildRows();
    showSortIndicator();
}

void TVeneersListViewFrame::cursorChanged(bool aIndexChanged)
{
    // A move of the current index only reselects; any other notice means the list itself may have
    // changed.
    if (aIndexChanged)
        showCurrent();
    else
        RebuildRows();
}

void TVeneersListViewFrame::RebuildRows()
{
    // Locked while the model resets, so the row changes the reset causes are not written to the
    // cursor.
    fLock = true;
    fModel->Reset([this] {
        fRows.clear();
        const IListOfVeneerPtr list = VeneerList();
        const IIntegerArrayPtr order = list ? list->Mapper() : nullptr;
        const int count = order ? order->Length() : 0;
        // Example: a display order of 0, 3, 1, 2 with veneer 1 hidden gives the rows 3 and 2.
        for (int position = kFirstShownPosition; position < count; ++position) {
            const int index = order->Get(position);
            const IVeneerPtr veneer = list->GetVeneerIdx(index);
            if (veneer && veneer->GetVisible())
                fRows.push_back(index);
        }
    });
    measure();
    fLock = false;
    // After the rebuild the row of the cursor's current index is selected again.
    showCurrent();
}

void TVeneersListViewFrame::measure()
{
    const QFontMetrics metrics = ListView->fontMetrics();
    // With no rows both tails stay 0.
    fWidthOverPrecision = 0;
    fAddReportOverPrecision = 0;
    for (int row = 0; row < RowCount(); ++row) {
        fWidthOverPrecision =
            std::max(fWidthOverPrecision, DimensionTailWidth(CellValue(row, kThicknessColumn), metrics));
        fAddReportOverPrecision =
            std::max(fAddReportOverPrecision, DimensionTailWidth(CellValue(row, kReportAddColumn), metrics));
    }
}

void TVeneersListViewFrame::showCurrent()
{
    const int row = fCursor ? RowOfStorageIndex(fCursor->CurrentIndex()) : -1;
    fLock = true;
    // An index that is -1, hidden or at display position 0 has no row, so the selection is
    // cleared.
    if (row < 0) {
        ListView->selectionModel()->clear();
    } else {
        const QModelIndex index = fModel->index(row, 0);
        ListView->selectionModel()->setCurrentIndex(index,
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ListView->scrollTo(index);
    }
    fLock = false;
}

void TVeneersListViewFrame::rowFocused(int aRow)
{
    if (fLock || !fCursor)
        return;
    // A row of -1 sets the cursor to -1, focusing no kind.
    fCursor->SetCurrentIndex(StorageIndexAt(aRow));
}

int TVeneersListViewFrame::StorageIndexAt(int aRow) const
{
    // Out-of-range rows give -1 instead of reading past the end.
    return aRow >= 0 && aRow < RowCount() ? fRows[std::size_t(aRow)] : -1;
}

int TVeneersListViewFrame::RowOfStorageIndex(int aIndex) const
{
    if (aIndex < 0)
        return -1;
    // A linear search over the rows.
    const auto found = std::find(fRows.begin(), fRows.end(), aIndex);
    return found == fRows.end() ? -1 : int(found - fRows.begin());
}

IVeneerPtr TVeneersListViewFrame::VeneerAt(int aRow) const
{
    const IListOfVeneerPtr list = VeneerList();
    const int index = StorageIndexAt(aRow);
    return list && index >= 0 ? list->GetVeneerIdx(index) : nullptr;
}

TDimensionValue TVeneersListViewFrame::CellValue(int aRow, int aColumn) const
{
    TDimensionValue value;
    const IVeneerPtr veneer = VeneerAt(aRow);
    // Non-length columns and rows without a veneer get an empty value.
    if (!veneer || !isLengthColumn(aColumn))
        return value;
    const IDimensionCalcPtr calc = GetDimensionCalc();
    // Whether the unit is shown follows the application setting on every call.
    const bool withUnit = applicationSettings()->GetShowUnitOnList();
    const std::int32_t length = aColumn == kThicknessColumn ? veneer->GetWidth() : veneer->GetReportAdd();
    if (withUnit)
        calc->VeneerSplitValueWithUnit(length, value);
    else
        calc->VeneerSplitValue(length, value);
    // The mark says how the thickness changes the element; a thickness that changes nothing, and the
    // report addition, which is no thickness, have none.
    if (aColumn == kReportAddColumn || !veneer->GetUseVeneerWidth())
        value.AddedSymbolTile.clear();
    return value;
}

QString TVeneersListViewFrame::CellText(int aRow, int aColumn) const
{
    const IVeneerPtr veneer = VeneerAt(aRow);
    if (!veneer)
        return {};
    switch (aColumn) {
    case kNameColumn:
        // The default veneer is marked after its name.
        if (veneer->GetID() == kDefaultVeneerID)
            return veneer->GetName() + QLatin1Char(' ') + ResString(TResString::VeneerDefaultMark);
        return veneer->GetName();
    case kThicknessColumn:
    case kReportAddColumn: return joined(CellValue(aRow, aColumn));
    // A negative design index shows as empty text.
    case kDesignColumn: return veneer->GetDesignIndex() < 0 ? QString() : QString::number(veneer->GetDesignIndex());
    default: return {};
    }
}

TCutItemSortKind TVeneersListViewFrame::SortKindOfColumn(int aColumn)
{
    switch (aColumn) {
    case kNameColumn: return ciskName;
    case kThicknessColumn: return ciskWidth;
    case kReportAddColumn: return ciskHeight;
    case kDesignColumn: return ciskCount;
    // Unknown columns give ciskTime, which none of the four named columns gives, so its indicator
    // finds no column.
    default: return ciskTime;
    }
}

void TVeneersListViewFrame::SortByColumn(int aColumn)
{
    const IApplicationSettingsPtr settings = applicationSettings();
    const TCutItemSortKind kind = SortKindOfColumn(aColumn);
    // Clicking the column already sorted on reverses the direction; a new column starts ascending.
    if (kind == settings->GetVeneerSortKind()) {
        settings->SetVeneerSortRevers(!settings->GetVeneerSortRevers());
    } else {
        settings->SetVeneerSortKind(kind);
        settings->SetVeneerSortRevers(false);
    }
    // The choice is kept in the settings and then applied.
    SortAsSettingsSay();
}

void TVeneersListViewFrame::SortAsSettingsSay()
{
    const IApplicationSettingsPtr settings = applicationSettings();
    if (const IListOfVeneerPtr list = VeneerList())
        SortVeneers(list.get(), settings->GetVeneerSortKind(), settings->GetVeneerSortRevers());
    RebuildRows();
    showSortIndicator();
}

void TVeneersListViewFrame::showSortIndicator()
{
    const IApplicationSettingsPtr settings = applicationSettings();
    const TCutItemSortKind kind = settings->GetVeneerSortKind();
    int column = -1;
    for (int candidate = 0; candidate < kColumnCount; ++candidate)
        if (SortKindOfColumn(candidate) == kind)
            column = candidate;
    ListView->header()->setSortIndicator(column,
                                         settings->GetVeneerSortRevers() ? Qt::DescendingOrder : Qt::AscendingOrder);
}

} // namespace kestrix
