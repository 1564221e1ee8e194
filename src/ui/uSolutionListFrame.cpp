/*
 * Shows one entry per scheme in a list and paints each entry with a custom delegate rather than
 * the item text. The list items hold only scheme numbers; TThumbnailDelegate asks the frame for
 * the scheme's thumbnail and asks TSolutionItemForm for the text lines and the layout. Thumbnails
 * are rendered on demand and kept in fCache by scheme index until fill runs for a new solution. A
 * row chosen in the list sets the cursor's current scheme, cursor changes move the list back, and
 * fLock keeps these two directions from feeding each other.
 */
#include "ui/uSolutionListFrame.h"

#include "base/uResourceStrings.h"
#include "drawing/uSchemeImage.h"
#include "model/uDimensionCalc.h"
#include "settings/uGlobalSettings.h"

#include <QBitmap>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace kestrix {

namespace {

constexpr int kMargin = 6;
// The text area holds this many line heights, matching the six lines that Lines builds.
constexpr int kTextLines = 6;

// E.g., 3 gives "3", a space, then the pieces unit string.
QString pieces(int aCount)
{
    return QString::number(aCount) + u' ' + ResString(TResString::SdfPcs);
}

class TThumbnailDelegate : public QStyledItemDelegate
{
public:
    explicit TThumbnailDelegate(TSolutionListFrame *aFrame) : QStyledItemDelegate(aFrame), fFrame(aFrame) {}

    QSize sizeHint(const QStyleOptionViewItem &aOption, const QModelIndex &) const override
    {
        // Every entry has the same size, which fits the frame's use of setUniformItemSizes.
        return TSolutionItemForm::EntrySize(aOption.font);
    }

    void paint(QPainter *aPainter, const QStyleOptionViewItem &aOption, const QModelIndex &aIndex) const override
    {
        const ISolutionCursorPtr &cursor = fFrame->SolutionCursor();
        const ICutSolutionPtr solution = cursor ? cursor->GetCutSolution() : nullptr;
        // With no solution, or a row beyond the solution's schemes, the entry is left unpainted.
        if (!solution || aIndex.row() >= solution->GetSchemeCount())
            return;
        const bool selected = aOption.state.testFlag(QStyle::State_Selected);
        TSolutionItemForm::Paint(*aPainter, aOption.rect, fFrame->Thumbnail(aIndex.row()),
                                 TSolutionItemForm::Lines(*solution, aIndex.row()), selected, aOption.palette);
    }

private:
    TSolutionListFrame *fFrame;
};

} // namespace

QSize TSolutionItemForm::PreviewSize(const QFont &aFont)
{
    const int line = QFontMetrics(aFont).height();
    // Scales with the font's line height; e.g., a 16-pixel line gives 224 by 144.
    return {line * 14, line * 9};
}

QSize TSolutionItemForm::EntrySize(const QFont &aFont)
{
    const QSize preview = PreviewSize(aFont);
    const int line = QFontMetrics(aFont).height();
    // Adds a margin on each side, three vertical margins (top, between thumbnail and text, bottom)
    // and six text lines; with 16-pixel lines this is 236 by 258.
    return {preview.width() + 2 * kMargin, preview.height() + kTextLines * line + 3 * kMargin};
}

QStringList TSolutionItemForm::Lines(const ICutSolution &aSolution, int aIndex)
{
    const ICutSchemePtr scheme = aSolution.GetScheme(aIndex);
    // A null scheme gives no lines, so the entry shows only its frame and thumbnail.
    if (!scheme)
        return {};
    const IDimensionCalcPtr calc = GetDimensionCalc();
    const TSchemeValues values = scheme->GetSchemeValues();
    const ICutMaterialPtr material = scheme->GetMaterial();
    const QString space(u' ');
    QStringList lines;
    // First line: the scheme's position out of the total, then values.Count followed by an x.
    lines << QString::number(aIndex + 1) + space + ResString(TResString::SdfFrom) + space
                 + QString::number(aSolution.GetSchemeCount()) + QStringLiteral("   ") + QString::number(values.Count)
                 + QStringLiteral(" x");
    const QString name = material ? material->GetName() : QString();
    lines << (name.isEmpty() ? ResString(TResString::SdfNoName) : name);
    // Material size, with the width shown without a unit and the height with one; without a
    // material the line stays empty, so the later lines keep their places.
    lines << (material ? calc->LengthText(material->GetWidth()) + QStringLiteral(" x ")
                             + calc->LengthTextWithUnit(material->GetHeight())
                       : QString());
    lines << ResString(TResString::SdfElementsOnScheme) + space + pieces(scheme->GetElementCount())
                 + QStringLiteral("   ") + ResString(TResString::SdfWastesOnScheme) + space
                 + pieces(scheme->GetWasteCount());
    const QString percent = ResString(TResString::SdfPercent);
    // Both percentages are shown to two decimals, the second in parentheses.
    lines << ResString(TResString::SdfSchemeWaste) + space
                 + QString::asprintf("%0.2f %s (%0.2f %s)", values.TrashPercent, qUtf8Printable(percent),
                                     values.TrashCurfPercent, qUtf8Printable(percent));
    lines << ResString(TResString::SdfSchemeCuts) + space + QString::asprintf("%d ", values.CutCount)
                 + ResString(TResString::SdfPcs) + QStringLiteral("   ") + calc->LengthTextWithUnit64(values.CutLenght);
    return lines;
}

void TSolutionItemForm::Paint(QPainter &aPainter, const QRect &aRect, const QPixmap &aThumbnail,
                              const QStringList &aLines, bool aSelected, const QPalette &aPalette)
{
    aPainter.save();
    // The border box is inset 2 pixels from the entry, so the border is drawn within the entry's
    // rectangle.
    const QRect box = aRect.adjusted(2, 2, -2, -2);
    aPainter.fillRect(aRect, aPalette.base());
    if (aSelected) {
        aPainter.setPen(QPen(aPalette.highlight().color(), 2));
        aPainter.setBrush(aPalette.highlight().color().lighter(170));
        aPainter.drawRoundedRect(box, 4, 4);
    } else {
        aPainter.setPen(aPalette.mid().color());
        aPainter.setBrush(Qt::NoBrush);
        aPainter.drawRoundedRect(box, 4, 4);
    }
    const QFontMetrics metrics(aPainter.font());
    const QSize preview = PreviewSize(aPainter.font());
    // The preview box is centred horizontally, and the thumbnail is centred again inside it, since
    // scaling with KeepAspectRatio can leave it smaller in one direction.
    const QRect previewBox(box.left() + (box.width() - preview.width()) / 2, box.top() + kMargin, preview.width(),
                           preview.height());
    if (!aThumbnail.isNull()) {
        // deviceIndependentSize divides by the pixmap's device pixel ratio, so a high-density
        // thumbnail is placed by its logical size.
        const QSize shown = aThumbnail.deviceIndependentSize().toSize();
        aPainter.drawPixmap(previewBox.left() + (previewBox.width() - shown.width()) / 2,
                            previewBox.top() + (previewBox.height() - shown.height()) / 2, aThumbnail);
    }
    aPainter.setPen(aPalette.text().color());
    int top = previewBox.bottom() + kMargin;
    const int left = box.left() + kMargin;
    const int width = box.width() - 2 * kMargin;
    // The first line is bold. Each line advances by the regular font's height, because metrics was
    // taken before the bold change, and text wider than the box is cut with an ellipsis.
    for (int i = 0; i < aLines.size(); ++i) {
        QFont font = aPainter.font();
        font.setBold(i == 0);
        aPainter.setFont(font);
        aPainter.drawText(QRect(left, top, width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(font).elidedText(aLines[i], Qt::ElideRight, width));
        top += metrics.height();
    }
    aPainter.restore();
}

TSolutionListFrame::TSolutionListFrame(QWidget *aParent) : TSolutionVirtualFrame(aParent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fView = new QListWidget(this);
    fView->setItemDelegate(new TThumbnailDelegate(this));
    fView->setSelectionMode(QAbstractItemView::SingleSelection);
    fView->setUniformItemSizes(true);
    fView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    fView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wide enough for one entry plus the list frame on both sides and a vertical scroll bar, since
    // horizontal scrolling is switched off.
    fView->setMinimumWidth(TSolutionItemForm::EntrySize(font()).width() + 2 * fView->frameWidth()
                           + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    layout->addWidget(fView);
    connect(fView, &QListWidget::currentRowChanged, this, [this](int aRow) {
        // Changes made under fLock by fill and followCursor, and the -1 row of an emptied list, do
        // not reach the cursor.
        if (fLock || aRow < 0 || !SolutionCursor())
            return;
        SolutionCursor()->SetCurrentCutSchemeIndex(aRow);
    });
}

QPixmap TSolutionListFrame::Thumbnail(int aIndex)
{
    // A kept pixmap is returned without drawing; the cache is dropped only in fill.
    const auto kept = fCache.constFind(aIndex);
    if (kept != fCache.constEnd())
        return *kept;
    const ICutSolutionPtr solution = SolutionCursor() ? SolutionCursor()->GetCutSolution() : nullptr;
    if (!solution)
        return {};
    // Drawn at twice the size and reduced: thin lines and small texts stay legible in the thumbnail.
    const qreal ratio = devicePixelRatioF();
    const QSize preview = TSolutionItemForm::PreviewSize(font());
    // Example: a 224 by 144 preview at ratio 2 is rendered at 896 by 576, scaled to fit 448 by
    // 288, and shown at 224 by 144 logical pixels.
    const QImage big =
        RenderSchemeImage(*solution, aIndex, preview * 2 * ratio, *GetGlobalSettings()->GetListViewDrawingSettings());
    QImage small = big.scaled(preview * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap pixmap = QPixmap::fromImage(small);
    // White is the thumbnail's ground: the entry's own background shows through it.
    pixmap.setMask(QBitmap::fromImage(small.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskInColor)));
    // With the ratio set, the painter draws the pixmap at its logical size.
    pixmap.setDevicePixelRatio(ratio);
    fCache.insert(aIndex, pixmap);
    // Counted only on a real render, not on a cache hit.
    ++fRenderedCount;
    return pixmap;
}

void TSolutionListFrame::CursorChanged(int aKind)
{
    if (aKind == sccSolution) {
        fill();
        return;
    }
    // A change of the drawing settings also arrives here; thumbnails follow their own settings.
    followCursor();
}

void TSolutionListFrame::fill()
{
    fLock = true;
    // A new solution makes every kept thumbnail stale, since thumbnails are keyed only by scheme
    // index.
    fCache.clear();
    fRenderedCount = 0;
    fView->clear();
    const ICutSolutionPtr solution = SolutionCursor() ? SolutionCursor()->GetCutSolution() : nullptr;
    const int count = solution ? solution->GetSchemeCount() : 0;
    for (int i = 0; i < count; ++i)
        fView->addItem(QString::number(i + 1));
    fLock = false;
    followCursor();
}

void TSolutionListFrame::followCursor()
{
    if (!SolutionCursor())
        return;
    const int index = SolutionCursor()->GetCurrentCutSchemeIndex();
    // An out-of-range index, or a row that is already current, leaves the list untouched, so no
    // currentRowChanged signal fires.
    if (index < 0 || index >= fView->count() || fView->currentRow() == index)
        return;
    fLock = true;
    fView->setCurrentRow(index);
    fView->scrollToItem(fView->item(index));
    fLock = false;
}

} // namespace kestrix
