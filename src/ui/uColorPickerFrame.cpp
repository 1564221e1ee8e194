/*
 * Lets the user pick a colour from a hue strip, a row of shades of the current hue and a row of
 * fixed colours, shown beside a large sample. THueStrip maps x positions and keys to hues 0 to 359
 * and emits HueChosen. TColorSwatch is a clickable colour square that can be marked.
 * TColorPickerFrame holds the choice as a packed TColor: a strip hue recolours the shade row and
 * picks the strip colour for that hue, and a swatch click picks that swatch's colour. Each change
 * repaints the sample and marks the matching swatches, and SetColor sets the colour without
 * emitting ColorChanged.
 */
#include "ui/uColorPickerFrame.h"

#include "base/uResourceStrings.h"
#include "drawing/uCutCanvas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace kestrix {

namespace {

constexpr int kHueCount = 360;
// Hue change per Left or Right key press.
constexpr int kKeyStep = 5;
// The colour a hue stands for when it is chosen on the strip: full and a little darker than the
// brightest, so that a line drawn in it still shows on white paper.
constexpr int kStripSaturation = 255;
constexpr int kStripValue = 220;

// Shades of one hue, from pale to dark, as saturation and value pairs.
constexpr std::array<std::pair<int, int>, TColorPickerFrame::kShadeCount> kShades{
    {{70, 255}, {140, 245}, {210, 235}, {255, 220}, {255, 170}, {255, 120}, {255, 70}}};

// White to black and two wood tones: the colours edge bands most often have.
constexpr std::array<QRgb, TColorPickerFrame::kFixedCount> kFixedColors{0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040,
                                                                        0x000000, 0xD2A86E, 0x8B5A2B};

constexpr int kSwatchSize = 18;
constexpr int kSampleSize = 40;

} // namespace

TColor QColorToColor(const QColor &aColor)
{
    // Red goes in the low byte, green in the next and blue in the third. E.g. red 0x12, green 0x34
    // and blue 0x56 pack to 0x563412.
    return TColor(aColor.red()) | TColor(aColor.green()) << 8 | TColor(aColor.blue()) << 16;
}

// ---- THueStrip -----------------------------------------------------------------------------------

THueStrip::THueStrip(QWidget *aParent) : QWidget(aParent)
{
    setObjectName(QStringLiteral("HueStrip"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(ResString(TResString::VeneerHueHint));
}

QSize THueStrip::sizeHint() const
{
    // Half the hue count wide, so by default one pixel per two degrees. The height is one text
    // line plus 6 pixels for the inset band and the focus frame.
    return {kHueCount / 2, fontMetrics().height() + 6};
}

QSize THueStrip::minimumSizeHint() const
{
    return {kHueCount / 4, fontMetrics().height() + 6};
}

// The coloured band, leaving room for the focus frame around it.
QRect THueStrip::band() const
{
    return rect().adjusted(2, 2, -2, -2);
}

void THueStrip::SetHue(int aHue)
{
    const int hue = std::clamp(aHue, 0, kHueCount - 1);
    // Out-of-range values are clamped first, e.g. 400 becomes 359. An unchanged hue skips the
    // repaint.
    if (hue == fHue)
        return;
    fHue = hue;
    update();
}

int THueStrip::HueAt(int aX) const
{
    const QRect area = band();
    // A band of one pixel or less would divide by zero below, so it maps to hue 0.
    if (area.width() <= 1)
        return 0;
    const int x = std::clamp(aX - area.left(), 0, area.width() - 1);
    // x is clamped into the band and scaled linearly. E.g. in a 180-pixel band, offset 90 gives 90
    // * 359 / 179 = 180.
    return x * (kHueCount - 1) / (area.width() - 1);
}

void THueStrip::choose(int aHue)
{
    SetHue(aHue);
    // The signal goes out even when the hue did not change, so a click on the current position
    // still picks the strip's colour.
    Q_EMIT HueChosen(fHue);
}

void THueStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = band();
    QLinearGradient gradient(area.topLeft(), area.topRight());
    // Stops every 30 degrees from 0 to 360, with 360 wrapping to hue 0, so both ends of the band
    // match. The strip is painted at full value, brighter than the kStripValue that a chosen hue
    // gets.
    for (int hue = 0; hue <= 360; hue += 30)
        gradient.setColorAt(hue / 360.0, QColor::fromHsv(hue % 360, kStripSaturation, 255));
    painter.fillRect(area, gradient);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    // The marker: a dark line with light edges, visible on every hue.
    const int x = area.left() + fHue * (area.width() - 1) / (kHueCount - 1);
    painter.fillRect(QRect(x - 2, area.top(), 5, area.height()), Qt::white);
    painter.fillRect(QRect(x - 1, area.top(), 3, area.height()), Qt::black);
    // The focus frame covers the whole widget, outside the inset band.
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void THueStrip::mousePressEvent(QMouseEvent *aEvent)
{
    if (aEvent->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(aEvent);
    choose(HueAt(aEvent->position().toPoint().x()));
}

void THueStrip::mouseMoveEvent(QMouseEvent *aEvent)
{
    // Dragging with the left button held picks hues continuously.
    if (!(aEvent->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(aEvent);
    choose(HueAt(aEvent->position().toPoint().x()));
}

void THueStrip::keyPressEvent(QKeyEvent *aEvent)
{
    switch (aEvent->key()) {
    // Steps are clamped at the ends, e.g. Left from hue 3 gives 0.
    case Qt::Key_Left: choose(std::max(0, fHue - kKeyStep)); return;
    case Qt::Key_Right: choose(std::min(kHueCount - 1, fHue + kKeyStep)); return;
    case Qt::Key_Home: choose(0); return;
    case Qt::Key_End: choose(kHueCount - 1); return;
    default: QWidget::keyPressEvent(aEvent);
    }
}

// ---- TColorSwatch --------------------------------------------------------------------------------

TColorSwatch::TColorSwatch(QWidget *aParent) : QAbstractButton(aParent)
{
    // Clicked with the mouse; the keyboard chooses on the hue strip.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TColorSwatch::SetColor(const QColor &aColor)
{
    if (aColor == fColor)
        return;
    fColor = aColor;
    setToolTip(aColor.name(QColor::HexRgb).toUpper());
    update();
}

void TColorSwatch::SetMarked(bool aValue)
{
    if (aValue == fMarked)
        return;
    fMarked = aValue;
    update();
}

QSize TColorSwatch::sizeHint() const
{
    return {kSwatchSize, kSwatchSize};
}

void TColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(area, fColor);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(area);
    if (!fMarked)
        return;
    // Two frames, one light and one dark, so the mark shows on white and on black alike.
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
    painter.setPen(Qt::white);
    painter.drawRect(rect().adjusted(3, 3, -4, -4));
}

// ---- TColorPickerFrame ---------------------------------------------------------------------------

TColorPickerFrame::TColorPickerFrame(QWidget *aParent)
    : QWidget(aParent),
      ColorGroupBox(new QGroupBox(ResString(TResString::VeneerColor), this)),
      HueStrip(new THueStrip(ColorGroupBox)),
      ColorSample(new TColorSwatch(ColorGroupBox))
{
    setObjectName(QStringLiteral("ColorPickerFrame"));
    ColorGroupBox->setObjectName(QStringLiteral("ColorGroupBox"));
    ColorSample->setObjectName(QStringLiteral("ColorSample"));
    ColorSample->setFixedSize(kSampleSize, kSampleSize);
    // The sample only displays the colour: mouse events pass through it, so it never emits
    // clicked.
    ColorSample->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Swatches 0 to kShadeCount - 1 take the shades of the current hue. The rest take the fixed
    // colours, which are set once below.
    for (int i = 0; i < kShadeCount + kFixedCount; ++i) {
        auto *swatch = new TColorSwatch(ColorGroupBox);
        swatch->setObjectName(QStringLiteral("ColorSwatch%1").arg(i));
        fSwatches.push_back(swatch);
        // Each swatch is captured in its own lambda, so one slot serves them all and knows which
        // one was clicked.
        connect(swatch, &TColorSwatch::clicked, this, [this, swatch] { swatchClicked(swatch); });
    }
    for (int i = 0; i < kFixedCount; ++i)
        fSwatches[std::size_t(kShadeCount + i)]->SetColor(QColor::fromRgb(kFixedColors[std::size_t(i)]));
    buildLayout();
    connect(HueStrip, &THueStrip::HueChosen, this, &TColorPickerFrame::hueChosen);
    // The shade row and the marks are filled before any SetColor call.
    showShades(HueStrip->Hue());
    showChosen();
}

void TColorPickerFrame::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(ColorGroupBox);
    auto *grid = new QGridLayout(ColorGroupBox);
    grid->addWidget(ColorSample, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(HueStrip, 0, 1);
    const auto row = [this](int aFirst, int aCount) {
        auto *layout = new QHBoxLayout;
        layout->setSpacing(3);
        for (int i = aFirst; i < aFirst + aCount; ++i)
            layout->addWidget(fSwatches[std::size_t(i)]);
        layout->addStretch(1);
        return layout;
    };
    grid->addLayout(row(0, kShadeCount), 1, 1);
    grid->addLayout(row(kShadeCount, kFixedCount), 2, 1);
    grid->setColumnStretch(1, 1);
}

void TColorPickerFrame::SetColor(TColor aColor)
{
    fColor = aColor;
    // hsvHue returns -1 for achromatic colours, which the test below relies on.
    const int hue = ColorToQColor(aColor).hsvHue();
    // A grey has no hue: the strip keeps what it shows.
    if (hue >= 0) {
        HueStrip->SetHue(hue);
        showShades(hue);
    }
    // No ColorChanged here: only choices made in the widget are signalled.
    showChosen();
}

void TColorPickerFrame::hueChosen(int aHue)
{
    showShades(aHue);
    // The strip colour uses the same saturation and value pair as the fourth entry of kShades, so
    // after a strip choice that shade swatch is marked.
    choose(QColor::fromHsv(aHue, kStripSaturation, kStripValue));
}

void TColorPickerFrame::swatchClicked(const TColorSwatch *aSwatch)
{
    choose(aSwatch->Color());
}

void TColorPickerFrame::choose(const QColor &aColor)
{
    const TColor color = QColorToColor(aColor);
    // An unchanged packed colour emits nothing.
    if (color == fColor)
        return;
    fColor = color;
    showChosen();
    Q_EMIT ColorChanged(fColor);
}

void TColorPickerFrame::showShades(int aHue)
{
    for (int i = 0; i < kShadeCount; ++i) {
        const auto [saturation, value] = kShades[std::size_t(i)];
        fSwatches[std::size_t(i)]->SetColor(QColor::fromHsv(aHue, saturation, value));
    }
    // The shade colours changed, so the marks must be worked out again.
    showChosen();
}

void TColorPickerFrame::showChosen()
{
    const QColor chosen = ColorToQColor(fColor);
    ColorSample->SetColor(chosen);
    for (TColorSwatch *swatch : fSwatches)
        swatch->SetMarked(swatch->Color().rgb() == chosen.rgb());
}

} // namespace kestrix
