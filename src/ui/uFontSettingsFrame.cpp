/*
 * Lays out one font range as a caption followed by a list for the smallest and a list for the
 * largest size; the derived frame adds a third list for the intensity. Each size item carries its
 * size as item data, so Load and Take work with numbers instead of text. Load selects the record's
 * sizes and inserts any size a list does not offer. Take copies the chosen sizes into a copy of
 * the record and passes it through NormaliseFontSettings.
 */
#include "ui/uFontSettingsFrame.h"

#include "base/uResourceStrings.h"
#include "settings/uApplicationSettings.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <array>

namespace kestrix {

namespace {

// The minimum list offers every size from 5 to 16.
constexpr int kSmallestMinimum = 5;
constexpr int kLargestMinimum = 16;
// The maximum list, in ascending order; the steps widen above 16.
constexpr std::array kMaximumSizes{6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 24, 28, 32};
// The intensity list's entries; the stored step is the entry's index, not its percent.
constexpr std::array kIntensityPercents{5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

QComboBox *sizeList(QWidget *aParent, const char *aName)
{
    auto *list = new QComboBox(aParent);
    list->setObjectName(QLatin1String(aName));
    return list;
}

void addSize(QComboBox *aList, int aSize)
{
    aList->addItem(QString::number(aSize), aSize);
}

// Selects aSize, adding it in order when the list lacks it.
void selectSize(QComboBox *aList, int aSize)
{
    // Walks to the first item whose size is not below aSize; the lists are ascending, so that is
    // where aSize belongs. In the maximum list, 17 stops at 18 (index 11) and is inserted there,
    // 16 is found at index 10 and only selected, and 40 runs past the end and is appended.
    int at = 0;
    while (at < aList->count() && aList->itemData(at).toInt() < aSize)
        ++at;
    if (at == aList->count() || aList->itemData(at).toInt() != aSize)
        aList->insertItem(at, QString::number(aSize), aSize);
    aList->setCurrentIndex(at);
}

QLabel *captionFor(TResString aCaption, QWidget *aBuddy, QWidget *aParent)
{
    auto *label = new QLabel(ResString(aCaption), aParent);
    label->setBuddy(aBuddy);
    return label;
}

} // namespace

TFontSettingsFrame::TFontSettingsFrame(const QString &aCaption, QWidget *aParent)
    : QWidget(aParent),
      CaptionLabel(new QLabel(aCaption, this)),
      MinimumComboBox(sizeList(this, "MinimumComboBox")),
      MaximumComboBox(sizeList(this, "MaximumComboBox")),
      fRow(new QHBoxLayout(this))
{
    for (int size = kSmallestMinimum; size <= kLargestMinimum; ++size)
        addSize(MinimumComboBox, size);
    for (int size : kMaximumSizes)
        addSize(MaximumComboBox, size);
    fRow->setContentsMargins(0, 0, 0, 0);
    fRow->addWidget(CaptionLabel);
    fRow->addWidget(captionFor(TResString::OpFontMinimum, MinimumComboBox, this));
    fRow->addWidget(MinimumComboBox);
    // The gap is two average character widths, so it scales with the frame's font.
    fRow->addSpacing(fontMetrics().averageCharWidth() * 2);
    fRow->addWidget(captionFor(TResString::OpFontMaximum, MaximumComboBox, this));
    fRow->addWidget(MaximumComboBox);
}

void TFontSettingsFrame::Load(const TCutDisplayFontSettings &aFont)
{
    selectSize(MinimumComboBox, aFont.MinimalFontSize);
    selectSize(MaximumComboBox, aFont.MaxFontSize);
}

TCutDisplayFontSettings TFontSettingsFrame::Take(const TCutDisplayFontSettings &aFont) const
{
    TCutDisplayFontSettings font = aFont;
    // currentData is the size stored with the selected item, including a size that Load inserted.
    font.MinimalFontSize = MinimumComboBox->currentData().toInt();
    font.MaxFontSize = MaximumComboBox->currentData().toInt();
    NormaliseFontSettings(font);
    return font;
}

TIntensivFontSettingsFrame::TIntensivFontSettingsFrame(const QString &aCaption, QWidget *aParent)
    : TFontSettingsFrame(aCaption, aParent),
      IntensityComboBox(sizeList(this, "IntensityComboBox"))
{
    for (int percent : kIntensityPercents)
        IntensityComboBox->addItem(QString::number(percent) + QLatin1Char('%'));
    Row()->addSpacing(fontMetrics().averageCharWidth() * 2);
    Row()->addWidget(captionFor(TResString::OpFontIntensity, IntensityComboBox, this));
    Row()->addWidget(IntensityComboBox);
}

void TIntensivFontSettingsFrame::LoadIntensity(int aStep)
{
    // Steps outside the list are clamped: -1 shows 5 % and 15 shows 100 %.
    IntensityComboBox->setCurrentIndex(std::clamp(aStep, 0, int(kIntensityPercents.size()) - 1));
}

int TIntensivFontSettingsFrame::Intensity() const
{
    // The index is the same step that LoadIntensity takes, so a load followed by a read returns
    // the clamped step.
    return IntensityComboBox->currentIndex();
}

} // namespace kestrix
