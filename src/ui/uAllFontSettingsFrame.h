#pragma once
// The options dialog's font page: the font ranges of the scheme drawing with the lightness of the index
// numbers, the font of the report tables, and the program's and the tool bars' fonts.

#include "drawing/uFontChangeManager.h"
#include "settings/uDrawingSchemeSettings.h"
#include "settings/uPrintSettingsTypes.h"

#include <QFont>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kestrix {

class TFontSettingsFrame;
class TIntensivFontSettingsFrame;

class TAllFontSettingsFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TAllFontSettingsFrame(QWidget *aParent = nullptr);

    // aScreen: the scheme window's drawing settings (names, dimensions, description, index numbers);
    // aIndexLightness: the printout's; aPrint: the table font; aFonts: the program's and the icon font.
    void Load(const IDrawingSchemeSettings &aScreen, int aIndexLightness, const TPrintSettings &aPrint,
              const IFontChangeManager &aFonts);

    int IndexLightness() const;
    void TakeTableFont(TPrintSettings &aPrint) const;
    // The names', dimensions' and index numbers' ranges (names and alignments kept).
    void TakeSchemeFonts(IDrawingSchemeSettings &aScreen) const;
    // The description band's record with the chosen range.
    TCutDisplayFontSettings TakeDescriptFont(const TCutDisplayFontSettings &aFont) const;
    // Size, name and system switch of the program font, then of the icon font.
    void TakeProgramFonts(IFontChangeManager &aFonts) const;

    // Asks the user for a font, starting from aInitial; none when cancelled. The platform's font
    // dialog unless replaced (tests answer it).
    using TFontChooser = std::function<std::optional<QFont>(const QFont &aInitial, QWidget *aParent)>;
    TFontChooser ChooseFont;

    TFontSettingsFrame *NamesFontFrame = nullptr;
    TFontSettingsFrame *DimFontFrame = nullptr;
    TFontSettingsFrame *DescriptFontFrame = nullptr;
    TIntensivFontSettingsFrame *IdxFontFrame = nullptr;
    QLabel *TableFontSample = nullptr;
    QPushButton *TableFontButton = nullptr;
    QLabel *ProgramFontSample = nullptr;
    QPushButton *ProgramFontButton = nullptr;
    QCheckBox *ProgramSystemFontCheckBox = nullptr;
    QLabel *IconFontSample = nullptr;
    QPushButton *IconFontButton = nullptr;
    QCheckBox *IconSystemFontCheckBox = nullptr;

private:
    struct TChosenFont
    {
        QString Name;
        int Size = 8;
    };

    QGroupBox *rangeGroup();
    // A group with a sample of the font, its "Change" and, when given, the switch to the system font.
    QGroupBox *fontGroup(const QString &aTitle, QLabel *&aSample, QPushButton *&aButton, QCheckBox **aSystem);
    void change(TChosenFont &aFont, QLabel *aSample, int aMinimumSize, QCheckBox *aSystem);
    static void showSample(QLabel *aSample, const TChosenFont &aFont);

    TChosenFont fTable;
    TChosenFont fProgram;
    TChosenFont fIcon;
};

} // namespace kestrix
