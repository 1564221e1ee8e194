/*
 * Builds the label settings controls and binds each one to a single field of TEticketsSettings
 * through a member pointer. Each factory (check, integer, real, text) creates its widget and
 * pushes two closures: one into fShow that copies the field into the widget, and one into fTake
 * that copies the widget back into a record. SetSettings keeps a copy of the record and runs the
 * fShow closures in the order the controls were created. GetSettings starts from that copy and
 * runs the fTake closures, so any field without a control comes back exactly as it was given. The
 * derived frames' constructors run the group builders, so every control and its closures exist
 * before the first SetSettings.
 */
#include "ui/uEticketsFieldsFrame.h"

#include "base/uResourceStrings.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kestrix {

namespace {

// Looks up a resource string; every caption, suffix and group title below goes through it.
QString res(TResString aId)
{
    return ResString(aId);
}

// Wraps a finished layout in a titled group box; setLayout hands the layout to the box, and the
// box gets its parent later, when a column or page adds it.
QGroupBox *group(TResString aTitle, QLayout *aLayout)
{
    auto *box = new QGroupBox(res(aTitle));
    box->setLayout(aLayout);
    return box;
}

} // namespace

// Builds no controls itself: the derived frames call the group builders, which fill fShow and
// fTake.
TEticketsFieldsFrame::TEticketsFieldsFrame(QWidget *aParent) : QWidget(aParent) {}

void TEticketsFieldsFrame::SetSettings(const TEticketsSettings &aSettings)
{
    // The copy is the base for GetSettings, so a field that this frame has no control for keeps
    // the value given here.
    fSettings = aSettings;
    // The closures run in creation order; a caption row's enabling closure follows its check box's
    // closure and so reads the state just set.
    for (const auto &show : fShow)
        show(aSettings);
}

TEticketsSettings TEticketsFieldsFrame::GetSettings() const
{
    // Each fTake closure overwrites one field of the copy; every other field stays as the last
    // SetSettings left it.
    TEticketsSettings settings = fSettings;
    for (const auto &take : fTake)
        take(settings);
    return settings;
}

// Stacks the groups top down, with a stretch after them so the groups keep their natural height
// and extra space collects at the bottom; the widget is returned without a parent for the caller's
// tab or layout to adopt.
QWidget *TEticketsFieldsFrame::Column(std::initializer_list<QWidget *> aGroups)
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    // No margins here, so nested columns do not add up margins; the settings frame gives its pages
    // margins afterwards.
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *box : aGroups)
        layout->addWidget(box);
    layout->addStretch(1);
    return widget;
}

// The object name is the field's name, so a test or caller can find the control by its field.
QCheckBox *TEticketsFieldsFrame::check(const char *aField, const QString &aCaption, bool TEticketsSettings::*aMember)
{
    auto *box = new QCheckBox(aCaption);
    box->setObjectName(QLatin1String(aField));
    // The closures hold the widget by pointer and the field by member pointer, so the same two
    // lambdas serve every bool field.
    fShow.emplace_back([box, aMember](const TEticketsSettings &aSettings) { box->setChecked(aSettings.*aMember); });
    fTake.emplace_back([box, aMember](TEticketsSettings &aSettings) { aSettings.*aMember = box->isChecked(); });
    return box;
}

// Values are bounded to aMinimum..aMaximum; QSpinBox clamps a value outside that range, so a
// ColumnCount of 9 in the record shows as 6 and GetSettings then returns 6.
QSpinBox *TEticketsFieldsFrame::integer(const char *aField, int aMinimum, int aMaximum, const QString &aSuffix,
                                        int TEticketsSettings::*aMember)
{
    auto *spin = new QSpinBox;
    spin->setObjectName(QLatin1String(aField));
    spin->setRange(aMinimum, aMaximum);
    spin->setSuffix(aSuffix);
    fShow.emplace_back([spin, aMember](const TEticketsSettings &aSettings) { spin->setValue(aSettings.*aMember); });
    fTake.emplace_back([spin, aMember](TEticketsSettings &aSettings) { aSettings.*aMember = spin->value(); });
    return spin;
}

// Every real field is a length in millimetres, so the unit suffix is set here rather than passed
// in.
QDoubleSpinBox *TEticketsFieldsFrame::real(const char *aField, double aMinimum, double aMaximum,
                                           double TEticketsSettings::*aMember)
{
    auto *spin = new QDoubleSpinBox;
    spin->setObjectName(QLatin1String(aField));
    spin->setRange(aMinimum, aMaximum);
    // Millimetres with one decimal place.
    spin->setDecimals(1);
    // Half-millimetre steps; with one decimal, QDoubleSpinBox rounds the value it is given, so a
    // record value of 12.34 shows as 12.3 and is taken back as 12.3.
    spin->setSingleStep(0.5);
    spin->setSuffix(res(TResString::EsUnitMm));
    fShow.emplace_back([spin, aMember](const TEticketsSettings &aSettings) { spin->setValue(aSettings.*aMember); });
    fTake.emplace_back([spin, aMember](TEticketsSettings &aSettings) { aSettings.*aMember = spin->value(); });
    return spin;
}

// Free text with no length limit or check; an empty field is stored as an empty string.
QLineEdit *TEticketsFieldsFrame::text(const char *aField, QString TEticketsSettings::*aMember)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(aField));
    fShow.emplace_back([edit, aMember](const TEticketsSettings &aSettings) { edit->setText(aSettings.*aMember); });
    fTake.emplace_back([edit, aMember](TEticketsSettings &aSettings) { aSettings.*aMember = edit->text(); });
    return edit;
}

// With a null aSwitch the row is just the text field, always enabled, and aOn is not used;
// otherwise a check box stands left of the edit and the edit stretches over the rest of the row.
void TEticketsFieldsFrame::captionRow(QFormLayout &aForm, const QString &aLabel, const char *aSwitch,
                                      bool TEticketsSettings::*aOn, const char *aText,
                                      QString TEticketsSettings::*aMember)
{
    QLineEdit *edit = text(aText, aMember);
    if (!aSwitch) {
        aForm.addRow(aLabel, edit);
        return;
    }
    // The switch is itself a bound check box, so its state is shown and taken like any other bool
    // field.
    QCheckBox *on = check(aSwitch, res(TResString::EsPrintCaption), aOn);
    // Keeps the edit's enabled state in step while the user toggles the switch.
    connect(on, &QCheckBox::toggled, edit, &QWidget::setEnabled);
    // toggled fires only on a change, so loading a state equal to the current one would leave the
    // edit's enabled state unchanged; for example, a new frame's unchecked box loading false emits
    // nothing, yet the edit must turn disabled, which this closure does.
    fShow.emplace_back([on, edit](const TEticketsSettings &) { edit->setEnabled(on->isChecked()); });
    auto *row = new QHBoxLayout;
    row->addWidget(on);
    row->addWidget(edit, 1);
    aForm.addRow(aLabel, row);
}

// The bounds are the spin boxes' limits: paper length 10 to 594 mm, width 10 to 420 mm, side
// margins 0 to 210 mm, top and bottom margins and row height 0 to 297 mm.
QGroupBox *TEticketsFieldsFrame::PaperGroup(bool aWithExchange)
{
    using S = TEticketsSettings;
    auto *paper = new QFormLayout;
    paper->addRow(res(TResString::EsColumnCount),
                  integer("ColumnCount", 1, 6, res(TResString::EsUnitPcs), &S::ColumnCount));
    paper->addRow(res(TResString::EsPaperLength), real("PapierLength", 10.0, 594.0, &S::PapierLength));
    paper->addRow(res(TResString::EsPaperWidth), real("PapierWidth", 10.0, 420.0, &S::PapierWidth));
    paper->addRow(res(TResString::EsLeftMargin), real("LeftMargin", 0, 210.0, &S::LeftMargin));
    paper->addRow(res(TResString::EsRightMargin), real("RightMargin", 0, 210.0, &S::RightMargin));
    paper->addRow(res(TResString::EsTopMargin), real("TopMargin", 0, 297.0, &S::TopMargin));
    paper->addRow(res(TResString::EsBottomMargin), real("BottomMargin", 0, 297.0, &S::BottomMargin));
    // Column space is an int field, so it uses the integer spin box with the millimetre suffix
    // instead of real().
    paper->addRow(res(TResString::EsColumnSpace),
                  integer("ColumnSpace", 0, 100000, res(TResString::EsUnitMm), &S::ColumnSpace));
    paper->addRow(res(TResString::EsRowHeight), real("HeightRow", 0, 297.0, &S::HeightRow));
    // Only the settings frame passes true; without the switch the field keeps the value of the
    // kept record.
    if (aWithExchange)
        paper->addRow(check("ReplacePapierDimensions", res(TResString::EsExchangePaper), &S::ReplacePapierDimensions));
    return group(TResString::EsPaper, paper);
}

// Plain switches stacked one under the other, each bound to its bool field.
QGroupBox *TEticketsFieldsFrame::OptionsGroup(bool aWithBarCode)
{
    using S = TEticketsSettings;
    auto *options = new QVBoxLayout;
    options->addWidget(check("EtiShowFrame", res(TResString::EsShowFrame), &S::EtiShowFrame));
    options->addWidget(check("SortSchemesEtick", res(TResString::EsSortSchemes), &S::SortSchemesEtick));
    options->addWidget(check("OneEtickOnEndOfJob", res(TResString::EsOneOnEndOfJob), &S::OneEtickOnEndOfJob));
    // Only the settings frame passes true; the options frame leaves PrintBarCode to the kept
    // record.
    if (aWithBarCode)
        options->addWidget(check("PrintBarCode", res(TResString::EsPrintBarCode), &S::PrintBarCode));
    return group(TResString::EsOptions, options);
}

// Sizes in points: the label's largest and smallest font 4 to 72, the veneer description 4 to 36.
QGroupBox *TEticketsFieldsFrame::FontsGroup()
{
    using S = TEticketsSettings;
    // The points suffix is looked up once and shared by the three spin boxes.
    const QString points = res(TResString::EsUnitPoints);
    auto *fonts = new QFormLayout;
    fonts->addRow(res(TResString::EsMaxFontSize), integer("EtiMaxFontSize", 4, 72, points, &S::EtiMaxFontSize));
    fonts->addRow(res(TResString::EsMinFontSize), integer("EtiMinFontSize", 4, 72, points, &S::EtiMinFontSize));
    fonts->addRow(res(TResString::EsVeneerFontSize),
                  integer("VeneerDescriptFontSize", 4, 36, points, &S::VeneerDescriptFontSize));
    return group(TResString::EsFonts, fonts);
}

// Two plain counts from 0 to 40 with no suffix.
QGroupBox *TEticketsFieldsFrame::VeneerMarksGroup()
{
    using S = TEticketsSettings;
    auto *marks = new QFormLayout;
    marks->addRow(res(TResString::EsLeftVeneerPos),
                  integer("LeftVeneerPosMulti", 0, 40, QString(), &S::LeftVeneerPosMulti));
    marks->addRow(res(TResString::EsTopVeneerPos),
                  integer("TopVeneerPosMulti", 0, 40, QString(), &S::TopVeneerPosMulti));
    return group(TResString::EsVeneerMarks, marks);
}

// One switch per printed line of a scheme label.
QGroupBox *TEticketsFieldsFrame::SchemeLinesGroup()
{
    using S = TEticketsSettings;
    auto *lines = new QVBoxLayout;
    lines->addWidget(check("SchPrintSchemeName", res(TResString::EsPrintSchemeName), &S::SchPrintSchemeName));
    lines->addWidget(check("SchPrintSchemeDimension", res(TResString::EsPrintDimensions), &S::SchPrintSchemeDimension));
    lines->addWidget(check("SchPrintSetName", res(TResString::EsPrintSetName), &S::SchPrintSetName));
    lines->addWidget(check("SchPrintSheetName", res(TResString::EsPrintSheetName), &S::SchPrintSheetName));
    lines->addWidget(check("SchPrintTopLine", res(TResString::EsPrintTopLine), &S::SchPrintTopLine));
    lines->addWidget(check("SchPrintBottomLine", res(TResString::EsPrintBottomLine), &S::SchPrintBottomLine));
    return group(TResString::EsSchemeGroup, lines);
}

// The scheme number text has no switch (null aSwitch and aOn), so it is always editable; the name,
// dimension, set and sheet texts each have their own switch.
QGroupBox *TEticketsFieldsFrame::SchemeCaptionsGroup()
{
    using S = TEticketsSettings;
    auto *captions = new QFormLayout;
    captionRow(*captions, res(TResString::EsSchemeNrText), nullptr, nullptr, "SchPrintSchemeNrText",
               &S::SchPrintSchemeNrText);
    captionRow(*captions, res(TResString::EsSchemeNameText), "SchPrintSchemeNameCaption", &S::SchPrintSchemeNameCaption,
               "SchPrintSchemeNameText", &S::SchPrintSchemeNameText);
    captionRow(*captions, res(TResString::EsDimensionText), "SchPrintSchemeDimCaption", &S::SchPrintSchemeDimCaption,
               "SchPrintSchemeDimText", &S::SchPrintSchemeDimText);
    captionRow(*captions, res(TResString::EsSetNameText), "SchPrintSetNameCaption", &S::SchPrintSetNameCaption,
               "SchPrintSetNameText", &S::SchPrintSetNameText);
    captionRow(*captions, res(TResString::EsSheetNameText), "SchPrintSheetNameCaption", &S::SchPrintSheetNameCaption,
               "SchPrintSheetNameText", &S::SchPrintSheetNameText);
    return group(TResString::EsCaptions, captions);
}

// One switch per printed line of an element label, including the veneer information.
QGroupBox *TEticketsFieldsFrame::ElementLinesGroup()
{
    using S = TEticketsSettings;
    auto *lines = new QVBoxLayout;
    lines->addWidget(check("ElePrintElementName", res(TResString::EsPrintName), &S::ElePrintElementName));
    lines->addWidget(
        check("ElePrintElementDimension", res(TResString::EsPrintDimensionsBrutto), &S::ElePrintElementDimension));
    lines->addWidget(
        check("ElePrintElementDimNetto", res(TResString::EsPrintDimensionsNetto), &S::ElePrintElementDimNetto));
    lines->addWidget(check("EleDimPrintUnit", res(TResString::EsPrintDimensionUnit), &S::EleDimPrintUnit));
    lines->addWidget(check("ElePrintSetName", res(TResString::EsPrintSetName), &S::ElePrintSetName));
    lines->addWidget(check("ElePrintSheetName", res(TResString::EsPrintSheetName), &S::ElePrintSheetName));
    lines->addWidget(check("ElePrintElementIndex", res(TResString::EsPrintIndexOnScheme), &S::ElePrintElementIndex));
    lines->addWidget(check("ShowVeneers", res(TResString::EsPrintVeneersInfo), &S::ShowVeneers));
    return group(TResString::EsElementGroup, lines);
}

// The net dimension, index and on-scheme texts have no switch and are always editable; the name,
// dimension, set and sheet texts are switched.
QGroupBox *TEticketsFieldsFrame::ElementCaptionsGroup()
{
    using S = TEticketsSettings;
    auto *captions = new QFormLayout;
    captionRow(*captions, res(TResString::EsElementNameText), "ElePrintEleNameCaption", &S::ElePrintEleNameCaption,
               "ElePrintEleNameText", &S::ElePrintEleNameText);
    captionRow(*captions, res(TResString::EsDimensionText), "ElePrintEleDimCaption", &S::ElePrintEleDimCaption,
               "ElePrintEleDimText", &S::ElePrintEleDimText);
    captionRow(*captions, res(TResString::EsNetDimensionText), nullptr, nullptr, "ElePrintEleDimNettoText",
               &S::ElePrintEleDimNettoText);
    captionRow(*captions, res(TResString::EsSetNameText), "ElePrintSetNameCaption", &S::ElePrintSetNameCaption,
               "ElePrintSetNameText", &S::ElePrintSetNameText);
    captionRow(*captions, res(TResString::EsSheetNameText), "ElePrintSheetNameCaption", &S::ElePrintSheetNameCaption,
               "ElePrintSheetNameText", &S::ElePrintSheetNameText);
    captionRow(*captions, res(TResString::EsIndexText), nullptr, nullptr, "ElePrintElementIndexText",
               &S::ElePrintElementIndexText);
    captionRow(*captions, res(TResString::EsOnSchemeText), nullptr, nullptr, "ElePrintOnSchemeIndexText",
               &S::ElePrintOnSchemeIndexText);
    return group(TResString::EsCaptions, captions);
}

// ---- The two frames --------------------------------------------------------------------------------

TEticketsSettingsFrame::TEticketsSettingsFrame(QWidget *aParent)
    : TEticketsFieldsFrame(aParent),
      fPages(new QTabWidget(this))
{
    // Each Column call runs its group builders in order, so this order is also the order of the
    // fShow and fTake closures; this frame builds every group with its optional switches.
    fPages->addTab(Column({PaperGroup(true), OptionsGroup(true), FontsGroup(), VeneerMarksGroup()}),
                   res(TResString::EsPaperPage));
    fPages->addTab(Column({SchemeLinesGroup(), SchemeCaptionsGroup()}), res(TResString::EsSchemePage));
    fPages->addTab(Column({ElementLinesGroup(), ElementCaptionsGroup()}), res(TResString::EsElementPage));
    // No outer margins, so the tab widget fills the frame.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fPages);
    // Each page keeps its own margins inside the tab.
    for (int i = 0; i < fPages->count(); ++i)
        fPages->widget(i)->layout()->setContentsMargins(9, 9, 9, 9);
}

// Two columns side by side, followed by a stretch, so the columns keep their widths and any extra
// width goes to the right.
TEtickietsOptionsFrame::TEtickietsOptionsFrame(QWidget *aParent) : TEticketsFieldsFrame(aParent)
{
    // The exchange of paper length and width is the print page's "Rotate papier"; the bar code lives in
    // the full label settings dialog.
    auto *layout = new QHBoxLayout(this);
    // PaperGroup(false) and OptionsGroup(false) create no controls for ReplacePapierDimensions and
    // PrintBarCode, so GetSettings returns them exactly as the last SetSettings gave them.
    layout->addWidget(Column({PaperGroup(false), OptionsGroup(false)}));
    layout->addWidget(Column({SchemeLinesGroup(), ElementLinesGroup()}));
    layout->addStretch(1);
}

} // namespace kestrix
