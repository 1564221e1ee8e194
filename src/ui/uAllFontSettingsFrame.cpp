/*
 * Builds the font page and carries values between its widgets and the settings objects. The
 * constructor makes a range group of four per-role frames and three groups that pair a font sample
 * with its Change button. Load fills the frames and the three chosen-font records (table, program,
 * icon) and shows their samples. Each Change button runs change(), which asks ChooseFont (the Qt
 * font dialog unless replaced), stores the family and size in the record and redraws its sample.
 * The Take methods write the records, the frames and the two system-font switches back into the
 * settings objects, and IndexLightness reads the index frame's intensity.
 */
#include "ui/uAllFontSettingsFrame.h"

#include "base/uResourceStrings.h"
#include "ui/uFontSettingsFrame.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrix {

namespace {

// A sample drawn larger than this would only push the page apart; the text still names the size.
constexpr int kLargestSamplePoints = 16;

QString res(TResString aId)
{
    return ResString(aId);
}

// Empty when the user cancels the dialog, otherwise the font they picked.
std::optional<QFont> platformFontDialog(const QFont &aInitial, QWidget *aParent)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, aInitial, aParent);
    if (!ok)
        return std::nullopt;
    return font;
}

} // namespace

TAllFontSettingsFrame::TAllFontSettingsFrame(QWidget *aParent) : QWidget(aParent), ChooseFont(platformFontDialog)
{
    setObjectName(QStringLiteral("AllFontSettingsFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rangeGroup());
    // The table font gets no system-font switch, so change() is later given a null check box for
    // it.
    layout->addWidget(fontGroup(res(TResString::OpReportTableFont), TableFontSample, TableFontButton, nullptr));
    layout->addWidget(
        fontGroup(res(TResString::OpProgramFont), ProgramFontSample, ProgramFontButton, &ProgramSystemFontCheckBox));
    layout->addWidget(fontGroup(res(TResString::OpIconFont), IconFontSample, IconFontButton, &IconSystemFontCheckBox));
    layout->addStretch(1);

    // The table font's smallest size is 1 point; the program and icon fonts are held to
    // kMinimumCustomFontSize.
    connect(TableFontButton, &QPushButton::clicked, this, [this] { change(fTable, TableFontSample, 1, nullptr); });
    connect(ProgramFontButton, &QPushButton::clicked, this,
            [this] { change(fProgram, ProgramFontSample, kMinimumCustomFontSize, ProgramSystemFontCheckBox); });
    connect(IconFontButton, &QPushButton::clicked, this,
            [this] { change(fIcon, IconFontSample, kMinimumCustomFontSize, IconSystemFontCheckBox); });
    // While the system's font is used the chosen one is only kept for later.
    connect(ProgramSystemFontCheckBox, &QCheckBox::toggled, ProgramFontSample, &QWidget::setDisabled);
    connect(IconSystemFontCheckBox, &QCheckBox::toggled, IconFontSample, &QWidget::setDisabled);
}

QGroupBox *TAllFontSettingsFrame::rangeGroup()
{
    auto *group = new QGroupBox(res(TResString::OpSchemeFontRange), this);
    NamesFontFrame = new TFontSettingsFrame(res(TResString::OpNamesFont), group);
    DimFontFrame = new TFontSettingsFrame(res(TResString::OpDimensionsFont), group);
    DescriptFontFrame = new TFontSettingsFrame(res(TResString::OpDescriptionFont), group);
    // The index row is the intensity variant, whose extra control holds the lightness that
    // LoadIntensity sets and IndexLightness reads.
    IdxFontFrame = new TIntensivFontSettingsFrame(res(TResString::OpIndexFont), group);
    NamesFontFrame->setObjectName(QStringLiteral("NamesFontFrame"));
    DimFontFrame->setObjectName(QStringLiteral("DimFontFrame"));
    DescriptFontFrame->setObjectName(QStringLiteral("DescriptFontFrame"));
    IdxFontFrame->setObjectName(QStringLiteral("IdxFontFrame"));

    // One caption width for the four rows, so that their lists stand in columns.
    const std::initializer_list<TFontSettingsFrame *> frames = {NamesFontFrame, DimFontFrame, DescriptFontFrame,
                                                                IdxFontFrame};
    // Width starts at zero and ends as the widest caption hint of the four rows.
    int width = 0;
    for (const TFontSettingsFrame *frame : frames)
        width = std::max(width, frame->CaptionLabel->sizeHint().width());
    auto *box = new QVBoxLayout(group);
    for (TFontSettingsFrame *frame : frames) {
        frame->CaptionLabel->setMinimumWidth(width);
        box->addWidget(frame, 0, Qt::AlignLeft);
    }
    return group;
}

// aSample and aButton are references to the member pointers, so the new widgets land straight in
// the fields; a null aSystem means no check box is made.
QGroupBox *TAllFontSettingsFrame::fontGroup(const QString &aTitle, QLabel *&aSample, QPushButton *&aButton,
                                            QCheckBox **aSystem)
{
    auto *group = new QGroupBox(aTitle, this);
    aSample = new QLabel(group);
    // Plain text, so a font name is shown as it is and never read as markup.
    aSample->setTextFormat(Qt::PlainText);
    aButton = new QPushButton(res(TResString::OpChangeFont), group);
    auto *row = new QHBoxLayout;
    row->addWidget(aSample, 1);
    row->addWidget(aButton);
    auto *box = new QVBoxLayout(group);
    box->addLayout(row);
    if (aSystem) {
        *aSystem = new QCheckBox(res(TResString::OpUseSystemFont), group);
        box->addWidget(*aSystem);
    }
    return group;
}

void TAllFontSettingsFrame::showSample(QLabel *aSample, const TChosenFont &aFont)
{
    // The resource string takes the font name as its first argument and the size as its second.
    aSample->setText(res(TResString::OpFontSample).arg(aFont.Name).arg(aFont.Size));
    QFont font(aFont.Name);
    // Only the drawn sample is clamped: a 28-point font is drawn at 16 points while the text still
    // says 28, and a size of 0 is drawn at 1.
    font.setPointSize(std::clamp(aFont.Size, 1, kLargestSamplePoints));
    aSample->setFont(font);
}

void TAllFontSettingsFrame::change(TChosenFont &aFont, QLabel *aSample, int aMinimumSize, QCheckBox *aSystem)
{
    QFont initial(aFont.Name);
    // A stored size of zero or less opens the dialog at 1 point.
    initial.setPointSize(std::max(aFont.Size, 1));
    const std::optional<QFont> chosen = ChooseFont(initial, this);
    if (!chosen)
        return;
    aFont.Name = chosen->family();
    // Sizes below the minimum are raised to it; this includes the -1 that QFont::pointSize gives
    // for a font sized in pixels.
    aFont.Size = std::max(chosen->pointSize(), aMinimumSize);
    showSample(aSample, aFont);
    // Choosing a font means using it.
    if (aSystem)
        aSystem->setChecked(false);
}

void TAllFontSettingsFrame::Load(const IDrawingSchemeSettings &aScreen, int aIndexLightness,
                                 const TPrintSettings &aPrint, const IFontChangeManager &aFonts)
{
    NamesFontFrame->Load(aScreen.GetNameFontSettings());
    DimFontFrame->Load(aScreen.GetDimFontSettings());
    DescriptFontFrame->Load(aScreen.GetDescriptSettings().FontSettings);
    IdxFontFrame->Load(aScreen.GetIdxFontSettings());
    // The lightness comes from its own argument, not from the screen settings that fill the other
    // rows.
    IdxFontFrame->LoadIntensity(aIndexLightness);

    fTable = {aPrint.TableFontName, aPrint.TableFontSize};
    fProgram = {aFonts.GetCustomFontName(), aFonts.GetCustomFontSize()};
    fIcon = {aFonts.GetIconCustomFontName(), aFonts.GetIconCustomFontSize()};
    showSample(TableFontSample, fTable);
    showSample(ProgramFontSample, fProgram);
    showSample(IconFontSample, fIcon);
    // setChecked emits toggled only when the state changes, so the samples are also disabled
    // directly in case a check box was already in that state.
    ProgramSystemFontCheckBox->setChecked(aFonts.GetUseSystemFont());
    IconSystemFontCheckBox->setChecked(aFonts.GetUseIconSystemFont());
    ProgramFontSample->setDisabled(aFonts.GetUseSystemFont());
    IconFontSample->setDisabled(aFonts.GetUseIconSystemFont());
}

int TAllFontSettingsFrame::IndexLightness() const
{
    return IdxFontFrame->Intensity();
}

void TAllFontSettingsFrame::TakeTableFont(TPrintSettings &aPrint) const
{
    aPrint.TableFontName = fTable.Name;
    aPrint.TableFontSize = fTable.Size;
}

void TAllFontSettingsFrame::TakeSchemeFonts(IDrawingSchemeSettings &aScreen) const
{
    aScreen.SetNameFontSettings(NamesFontFrame->Take(aScreen.GetNameFontSettings()));
    aScreen.SetDimFontSettings(DimFontFrame->Take(aScreen.GetDimFontSettings()));
    // The description frame is not taken here; its record is returned by TakeDescriptFont.
    aScreen.SetIdxFontSettings(IdxFontFrame->Take(aScreen.GetIdxFontSettings()));
}

TCutDisplayFontSettings TAllFontSettingsFrame::TakeDescriptFont(const TCutDisplayFontSettings &aFont) const
{
    return DescriptFontFrame->Take(aFont);
}

void TAllFontSettingsFrame::TakeProgramFonts(IFontChangeManager &aFonts) const
{
    aFonts.SetCustomFontSize(fProgram.Size);
    aFonts.SetCustomFontName(fProgram.Name);
    aFonts.SetUseSystemFont(ProgramSystemFontCheckBox->isChecked());
    aFonts.SetIconCustomFontSize(fIcon.Size);
    aFonts.SetIconCustomFontName(fIcon.Name);
    aFonts.SetUseIconSystemFont(IconSystemFontCheckBox->isChecked());
}

} // namespace kestrix
