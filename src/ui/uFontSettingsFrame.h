#pragma once
// One font range of the scheme drawing: the smallest and the largest size its texts may take; the
// index numbers' range also chooses how light the numbers are drawn.

#include "settings/uSettingsTypes.h"

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;

namespace kestrix {

class TFontSettingsFrame : public QWidget
{
    Q_OBJECT

public:
    TFontSettingsFrame(const QString &aCaption, QWidget *aParent = nullptr);

    // Shows the record's minimum and maximum. A size that a list does not offer is added to it, so that
    // confirming without a change keeps the record as it is.
    void Load(const TCutDisplayFontSettings &aFont);
    // aFont (its name and alignment kept) with the chosen sizes, corrected as a read font record is.
    TCutDisplayFontSettings Take(const TCutDisplayFontSettings &aFont) const;

    QLabel *CaptionLabel = nullptr;
    QComboBox *MinimumComboBox = nullptr;
    QComboBox *MaximumComboBox = nullptr;

protected:
    QHBoxLayout *Row() const { return fRow; }

private:
    QHBoxLayout *fRow;
};

class TIntensivFontSettingsFrame : public TFontSettingsFrame
{
    Q_OBJECT

public:
    TIntensivFontSettingsFrame(const QString &aCaption, QWidget *aParent = nullptr);

    // The lightness step 0 (5 %) to 10 (100 %) of the numbers.
    void LoadIntensity(int aStep);
    int Intensity() const;

    QComboBox *IntensityComboBox = nullptr;
};

} // namespace kestrix
