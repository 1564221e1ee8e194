#pragma once
// A colour chooser small enough for an edit dialog: a strip of hues and rows of sample swatches (shades
// of the chosen hue, greys and wood tones). Only the chosen colour counts; the hue it was found under is
// a help for choosing, nothing more.

#include "model/Kestrix_TLB.h"

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include <vector>

class QGroupBox;

namespace kestrix {

// 0x00BBGGRR, as the model keeps colours.
TColor QColorToColor(const QColor &aColor);

// A strip showing every hue from left (0°) to right (359°); a click, a drag or the arrow keys choose one.
class THueStrip : public QWidget
{
    Q_OBJECT

public:
    explicit THueStrip(QWidget *aParent = nullptr);

    int Hue() const { return fHue; }
    // Moves the marker without telling anyone (the colour it stands for was set from outside).
    void SetHue(int aHue);
    // The hue under x (in the strip's coordinates), clamped to the strip.
    int HueAt(int aX) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The user chose a hue.
    void HueChosen(int aHue);

protected:
    void paintEvent(QPaintEvent *aEvent) override;
    void mousePressEvent(QMouseEvent *aEvent) override;
    void mouseMoveEvent(QMouseEvent *aEvent) override;
    void keyPressEvent(QKeyEvent *aEvent) override;

private:
    void choose(int aHue);
    QRect band() const;

    int fHue = 0;
};

// One sample colour; clicking it chooses it.
class TColorSwatch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit TColorSwatch(QWidget *aParent = nullptr);

    QColor Color() const { return fColor; }
    void SetColor(const QColor &aColor);
    // The swatch of the chosen colour is framed.
    void SetMarked(bool aValue);
    bool IsMarked() const { return fMarked; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *aEvent) override;

private:
    QColor fColor;
    bool fMarked = false;
};

class TColorPickerFrame : public QWidget
{
    Q_OBJECT

public:
    // How many swatches the row of shades and the row of fixed samples hold.
    static constexpr int kShadeCount = 7;
    static constexpr int kFixedCount = 7;

    explicit TColorPickerFrame(QWidget *aParent = nullptr);

    TColor GetColor() const { return fColor; }
    // Shows aColor as chosen; the hue strip moves to its hue (a grey keeps the hue shown).
    void SetColor(TColor aColor);

    QGroupBox *const ColorGroupBox;
    THueStrip *const HueStrip;
    // The chosen colour, large (only shows it).
    TColorSwatch *const ColorSample;
    // The shades of the strip's hue first, then the fixed samples.
    const std::vector<TColorSwatch *> &Swatches() const { return fSwatches; }

Q_SIGNALS:
    void ColorChanged(TColor aColor);

private:
    void buildLayout();
    void hueChosen(int aHue);
    void swatchClicked(const TColorSwatch *aSwatch);
    void choose(const QColor &aColor);
    void showShades(int aHue);
    void showChosen();

    std::vector<TColorSwatch *> fSwatches;
    TColor fColor = 0;
};

} // namespace kestrix
