/*
 * Builds one column: right-aligned value labels under a name row, with spacer widgets before the
 * rows that open a group. The labels are filled from a TBestInfo or, for the first column, with
 * the row captions. The constructor creates all labels in enum order and hides two rows.
 * SetBestInfo formats each figure, lengths through the dimension calculator. SetRowMetrics and
 * TextWidth let the window give every column the same row heights and a common width. Selection
 * and palette changes recolour the inner panel, and mouse clicks are re-emitted as signals.
 */
#include "ui/uBestFrame.h"

#include "base/uResourceStrings.h"
#include "model/uDimensionCalc.h"
#include "ui/uDimensionTiles.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kestrix {

namespace {

// The rows that open a group stand a gap below the one before.
constexpr std::array<TBestRow, 3> kGroupStarts{brMaterials, brCutCount, brMaterialWidth};

// Indexed by TBestRow, so the entries must stay in the enum's order.
constexpr std::array<TResString, kBestRowCount> kRowCaptions{
    TResString::ProgressRowNumber,          TResString::ProgressRowYield,     TResString::ProgressRowSheetYield,
    TResString::ProgressRowLastSchemeYield, TResString::ProgressRowMaterials, TResString::ProgressRowSheets,
    TResString::ProgressRowSchemes,         TResString::ProgressRowCutCount,  TResString::ProgressRowCutLength,
    TResString::ProgressRowSawLevel,        TResString::ProgressRowPackets,   TResString::ProgressRowSizeOf,
    TResString::ProgressRowMaterial,
};

// Object names, also indexed by TBestRow in enum order.
constexpr std::array<const char *, kBestRowCount> kLabelNames{
    "NumLabel",         "YieldLabel",         "YieldMLabel",         "TrashLabel",     "MaterialsCountLabel",
    "SheetsCountLabel", "SchemesCountLabel",  "CutCountLabel",       "CutLengthLabel", "SawRotaryLabel",
    "PacketsLabel",     "MaterialWidthLabel", "MaterialHeightLabel",
};

// Two decimals in fixed notation with the separator the lengths use, so that all figures of the window
// read alike.
QString fixedTwo(double aValue)
{
    // E.g. 87.3456 becomes "87.35", and with a comma separator "87,35". QString::number always
    // writes a dot, which is why the replace is needed.
    QString text = QString::number(aValue, 'f', 2);
    return text.replace(u'.', GetDimensionCalc()->DecimalSeparator());
}

// The total cut length easily passes the 32-bit range of a single length (2 km), so it is converted
// through the display unit's size rather than as a length.
QString cutLengthText(double aLength)
{
    const IDimensionCalcPtr calc = GetDimensionCalc();
    // perUnit is the internal length of one display unit. E.g. with 1000 per unit, a total of
    // 2500000.4 rounds to 2500000 and shows as 2500.00. A non-positive perUnit shows the rounded
    // raw value instead of dividing by it.
    const std::int64_t perUnit = calc->DisplayValueToLength(1.0);
    const double rounded = double(std::llround(aLength));
    return fixedTwo(perUnit > 0 ? rounded / double(perUnit) : rounded);
}

} // namespace

TBestFrame::TBestFrame(QWidget *aParent)
    : QFrame(aParent),
      fNamePanel(new QWidget(this)),
      fNameLabel(new QLabel(fNamePanel)),
      fInnerPanel(new QWidget(this))
{
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::NoFocus);
    fNamePanel->setObjectName(QStringLiteral("NamePanel"));
    fNameLabel->setObjectName(QStringLiteral("NameLabel"));
    fNameLabel->setAlignment(Qt::AlignCenter);
    auto *nameLayout = new QVBoxLayout(fNamePanel);
    nameLayout->setContentsMargins(4, 2, 4, 2);
    nameLayout->addWidget(fNameLabel);

    fInnerPanel->setObjectName(QStringLiteral("InnerPanel"));
    fInnerPanel->setAutoFillBackground(true);
    auto *inner = new QVBoxLayout(fInnerPanel);
    inner->setContentsMargins(4, 2, 4, 4);
    inner->setSpacing(0);
    // gap walks kGroupStarts in step with the rows. This works because its entries are ascending
    // and each is below kBestRowCount, so all three gap widgets are created and SetRowMetrics may
    // use each of them.
    std::size_t gap = 0;
    for (int row = 0; row < kBestRowCount; ++row) {
        if (gap < fGaps.size() && kGroupStarts.at(gap) == row) {
            fGaps.at(gap) = new QWidget(fInnerPanel);
            inner->addWidget(fGaps.at(gap));
            ++gap;
        }
        auto *label = new QLabel(fInnerPanel);
        label->setObjectName(QString::fromLatin1(kLabelNames.at(std::size_t(row))));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fValues.at(std::size_t(row)) = label;
        inner->addWidget(label);
    }
    // These two rows are still created and filled, which keeps the indexes of the others, but they
    // take no space.
    ValueLabel(brYieldM)->hide();
    ValueLabel(brSawRotary)->hide();
    inner->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    layout->addWidget(fNamePanel);
    layout->addWidget(fInnerPanel, 1);
    // Filling with default figures at once means no label is left empty before the first real
    // result.
    SetBestInfo(TBestInfo{});
    applyColor();
}

TBestFrame::~TBestFrame() = default;

void TBestFrame::SetCaption(const QString &aCaption)
{
    fNameLabel->setText(aCaption);
}

QString TBestFrame::Caption() const
{
    return fNameLabel->text();
}

// After this the column must not get SetBestInfo, which would write figures over the captions.
void TBestFrame::ShowRowCaptions()
{
    SetCaption(ResString(TResString::ProgressRowCriterion));
    fNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int row = 0; row < kBestRowCount; ++row) {
        QLabel *label = ValueLabel(TBestRow(row));
        label->setText(ResString(kRowCaptions.at(std::size_t(row))));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void TBestFrame::SetBestInfo(const TBestInfo &aInfo)
{
    fBestInfo = aInfo;
    const IDimensionCalcPtr calc = GetDimensionCalc();
    ValueLabel(brNum)->setText(QString::number(aInfo.Num));
    ValueLabel(brYield)->setText(fixedTwo(aInfo.YieldPct));
    // The sheet and last-scheme yields are scaled by 100 before formatting, e.g. 0.8734 shows as
    // 87.34. YieldPct is shown as it comes.
    ValueLabel(brYieldM)->setText(fixedTwo(aInfo.YieldMtx * 100));
    ValueLabel(brMaterials)->setText(QString::number(aInfo.MaterialCount));
    ValueLabel(brSheets)->setText(QString::number(aInfo.MatrixCount));
    if (aInfo.ItsReel) {
        // A reel has no last board to speak of: both rows say it is a reel.
        ValueLabel(brSchemes)->setText(ResString(TResString::Reel));
        ValueLabel(brTrash)->setText(ResString(TResString::Reel));
    } else {
        ValueLabel(brSchemes)->setText(QString::number(aInfo.SchemesCount));
        ValueLabel(brTrash)->setText(fixedTwo(aInfo.YieldLastSch * 100));
    }
    ValueLabel(brCutLength)->setText(cutLengthText(aInfo.CutLength));
    ValueLabel(brCutCount)->setText(QString::number(aInfo.CutCount));
    ValueLabel(brSawRotary)->setText(QString::number(aInfo.MaxCutLvl));
    ValueLabel(brPackets)->setText(QString::number(aInfo.Packets));
    ValueLabel(brMaterialWidth)->setText(calc->LengthText(aInfo.MaterialW));
    ValueLabel(brMaterialHeight)->setText(calc->LengthText(aInfo.MaterialH));
}

QString TBestFrame::ValueText(TBestRow aRow) const
{
    return ValueLabel(aRow)->text();
}

void TBestFrame::SetSelected(bool aSelected)
{
    fSelected = aSelected;
    applyColor();
}

QColor TBestFrame::InnerColor() const
{
    // The palette is read for this widget from the application, not from the inner panel, whose
    // Window colour applyColor overwrites.
    const QPalette palette = QApplication::palette(this);
    const QColor window = palette.color(QPalette::Window);
    if (!fSelected)
        return window;
    // Mixes the highlight into the window colour through BlendColors, with 1 passed for the
    // highlight and 4 for the window.
    return BlendColors(palette.color(QPalette::Highlight), 1, window, 4);
}

void TBestFrame::applyColor()
{
    // The inner panel fills its own background, so setting its Window role is what changes its
    // colour.
    QPalette palette = fInnerPanel->palette();
    palette.setColor(QPalette::Window, InnerColor());
    fInnerPanel->setPalette(palette);
}

void TBestFrame::SetRowMetrics(int aRowHeight, int aGap)
{
    fNameLabel->setFixedHeight(aRowHeight);
    for (QLabel *label : fValues)
        label->setFixedHeight(aRowHeight);
    for (QWidget *gap : fGaps)
        gap->setFixedHeight(aGap);
}

int TBestFrame::TextWidth() const
{
    int width = QFontMetrics(fNameLabel->font()).horizontalAdvance(fNameLabel->text());
    // Hidden rows are skipped, so their text does not widen the column.
    for (const QLabel *label : fValues)
        if (!label->isHidden())
            width = std::max(width, label->fontMetrics().horizontalAdvance(label->text()));
    return width;
}

void TBestFrame::mousePressEvent(QMouseEvent *aEvent)
{
    // In each of these handlers the event still goes on to QFrame afterwards.
    if (aEvent->button() == Qt::LeftButton)
        Q_EMIT Clicked();
    QFrame::mousePressEvent(aEvent);
}

void TBestFrame::mouseDoubleClickEvent(QMouseEvent *aEvent)
{
    if (aEvent->button() == Qt::LeftButton)
        Q_EMIT DoubleClicked();
    QFrame::mouseDoubleClickEvent(aEvent);
}

void TBestFrame::mouseReleaseEvent(QMouseEvent *aEvent)
{
    // Right-button clicks are reported on release, with the pointer's position in screen
    // coordinates.
    if (aEvent->button() == Qt::RightButton)
        Q_EMIT RightButtonReleased(aEvent->globalPosition().toPoint());
    QFrame::mouseReleaseEvent(aEvent);
}

// A new palette (another colour scheme) changes both colours of the blend.
void TBestFrame::changeEvent(QEvent *aEvent)
{
    QFrame::changeEvent(aEvent);
    if (aEvent->type() == QEvent::ApplicationPaletteChange)
        applyColor();
}

} // namespace kestrix
