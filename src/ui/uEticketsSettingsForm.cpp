#include "ui/uEticketsSettingsForm.h"

#include "base/uResourceStrings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kestrix {

namespace {

QString res(TResString aId)
{
    return ResString(aId);
}

QGroupBox *group(TResString aTitle, QLayout *aLayout)
{
    auto *box = new QGroupBox(res(aTitle));
    box->setLayout(aLayout);
    return box;
}

QWidget *page(std::initializer_list<QWidget *> aGroups)
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    for (QWidget *box : aGroups)
        layout->addWidget(box);
    layout->addStretch(1);
    return widget;
}

} // namespace

TEticketsSettingsForm::TEticketsSettingsForm(QWidget *aParent) : QDialog(aParent)
{
    setWindowTitle(res(TResString::EsCaption));
    auto *tabs = new QTabWidget;
    tabs->addTab(paperPage(), res(TResString::EsPaperPage));
    tabs->addTab(schemePage(), res(TResString::EsSchemePage));
    tabs->addTab(elementPage(), res(TResString::EsElementPage));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(res(TResString::ButtonOK));
    buttons->button(QDialogButtonBox::Cancel)->setText(res(TResString::ButtonCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    SetSettings(TEticketsSettings());
}

void TEticketsSettingsForm::SetSettings(const TEticketsSettings &aSettings)
{
    for (const auto &show : fShow)
        show(aSettings);
}

TEticketsSettings TEticketsSettingsForm::GetSettings() const
{
    TEticketsSettings settings;
    for (const auto &take : fTake)
        take(settings);
    return settings;
}

bool TEticketsSettingsForm::Edit(TEticketsSettings &aSettings, QWidget *aParent)
{
    TEticketsSettingsForm form(aParent);
    form.SetSettings(aSettings);
    if (form.exec() != QDialog::Accepted)
        return false;
    aSettings = form.GetSettings();
    return true;
}

QCheckBox *TEticketsSettingsForm::check(const char *aField, const QString &aCaption, bool TEticketsSettings::*aMember)
{
    auto *box = new QCheckBox(aCaption);
    box->setObjectName(QLatin1String(aField));
    fShow.emplace_back([box, aMember](const TEticketsSettings &aSettings) { box->setChecked(aSettings.*aMember); });
    fTake.emplace_back([box, aMember](TEticketsSettings &aSettings) { aSettings.*aMember = box->isChecked(); });
    return box;
}

QSpinBox *TEticketsSettingsForm::integer(const char *aField, int aMinimum, int aMaximum, const QString &aSuffix,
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

QDoubleSpinBox *TEticketsSettingsForm::real(const char *aField, double aMinimum, double aMaximum,
                                            double TEticketsSettings::*aMember)
{
    auto *spin = new QDoubleSpinBox;
    spin->setObjectName(QLatin1String(aField));
    spin->setRange(aMinimum, aMaximum);
    // Millimetres with one decimal place.
    spin->setDecimals(1);
    spin->setSingleStep(0.5);
    spin->setSuffix(res(TResString::EsUnitMm));
    fShow.emplace_back([spin, aMember](const TEticketsSettings &aSettings) { spin->setValue(aSettings.*aMember); });
    fTake.emplace_back([spin, aMember](TEticketsSettings &aSettings) { aSettings.*aMember = spin->value(); });
    return spin;
}

QLineEdit *TEticketsSettingsForm::text(const char *aField, QString TEticketsSettings::*aMember)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(aField));
    fShow.emplace_back([edit, aMember](const TEticketsSettings &aSettings) { edit->setText(aSettings.*aMember); });
    fTake.emplace_back([edit, aMember](TEticketsSettings &aSettings) { aSettings.*aMember = edit->text(); });
    return edit;
}

void TEticketsSettingsForm::captionRow(QFormLayout &aForm, const QString &aLabel, const char *aSwitch,
                                       bool TEticketsSettings::*aOn, const char *aText,
                                       QString TEticketsSettings::*aMember)
{
    QLineEdit *edit = text(aText, aMember);
    if (!aSwitch) {
        aForm.addRow(aLabel, edit);
        return;
    }
    QCheckBox *on = check(aSwitch, res(TResString::EsPrintCaption), aOn);
    connect(on, &QCheckBox::toggled, edit, &QWidget::setEnabled);
    fShow.emplace_back([on, edit](const TEticketsSettings &) { edit->setEnabled(on->isChecked()); });
    auto *row = new QHBoxLayout;
    row->addWidget(on);
    row->addWidget(edit, 1);
    aForm.addRow(aLabel, row);
}

QWidget *TEticketsSettingsForm::paperPage()
{
    using S = TEticketsSettings;
    const QString mm = res(TResString::EsUnitMm);
    const QString points = res(TResString::EsUnitPoints);

    auto *paper = new QFormLayout;
    paper->addRow(res(TResString::EsColumnCount),
                  integer("ColumnCount", 1, 6, res(TResString::EsUnitPcs), &S::ColumnCount));
    paper->addRow(res(TResString::EsPaperLength), real("PapierLength", 10.0, 594.0, &S::PapierLength));
    paper->addRow(res(TResString::EsPaperWidth), real("PapierWidth", 10.0, 420.0, &S::PapierWidth));
    paper->addRow(res(TResString::EsLeftMargin), real("LeftMargin", 0, 210.0, &S::LeftMargin));
    paper->addRow(res(TResString::EsRightMargin), real("RightMargin", 0, 210.0, &S::RightMargin));
    paper->addRow(res(TResString::EsTopMargin), real("TopMargin", 0, 297.0, &S::TopMargin));
    paper->addRow(res(TResString::EsBottomMargin), real("BottomMargin", 0, 297.0, &S::BottomMargin));
    paper->addRow(res(TResString::EsColumnSpace), integer("ColumnSpace", 0, 100000, mm, &S::ColumnSpace));
    paper->addRow(res(TResString::EsRowHeight), real("HeightRow", 0, 297.0, &S::HeightRow));
    paper->addRow(check("ReplacePapierDimensions", res(TResString::EsExchangePaper), &S::ReplacePapierDimensions));

    auto *options = new QVBoxLayout;
    options->addWidget(check("EtiShowFrame", res(TResString::EsShowFrame), &S::EtiShowFrame));
    options->addWidget(check("SortSchemesEtick", res(TResString::EsSortSchemes), &S::SortSchemesEtick));
    options->addWidget(check("OneEtickOnEndOfJob", res(TResString::EsOneOnEndOfJob), &S::OneEtickOnEndOfJob));
    options->addWidget(check("PrintBarCode", res(TResString::EsPrintBarCode), &S::PrintBarCode));

    auto *fonts = new QFormLayout;
    QSpinBox *largest = integer("EtiMaxFontSize", 4, 72, points, &S::EtiMaxFontSize);
    QSpinBox *smallest = integer("EtiMinFontSize", 4, 72, points, &S::EtiMinFontSize);
    fonts->addRow(res(TResString::EsMaxFontSize), largest);
    fonts->addRow(res(TResString::EsMinFontSize), smallest);
    fonts->addRow(res(TResString::EsVeneerFontSize),
                  integer("VeneerDescriptFontSize", 4, 36, points, &S::VeneerDescriptFontSize));

    auto *marks = new QFormLayout;
    marks->addRow(res(TResString::EsLeftVeneerPos),
                  integer("LeftVeneerPosMulti", 0, 40, QString(), &S::LeftVeneerPosMulti));
    marks->addRow(res(TResString::EsTopVeneerPos),
                  integer("TopVeneerPosMulti", 0, 40, QString(), &S::TopVeneerPosMulti));

    return page({group(TResString::EsPaper, paper), group(TResString::EsOptions, options),
                 group(TResString::EsFonts, fonts), group(TResString::EsVeneerMarks, marks)});
}

QWidget *TEticketsSettingsForm::schemePage()
{
    using S = TEticketsSettings;
    auto *lines = new QVBoxLayout;
    lines->addWidget(check("SchPrintSchemeName", res(TResString::EsPrintSchemeName), &S::SchPrintSchemeName));
    lines->addWidget(check("SchPrintSchemeDimension", res(TResString::EsPrintDimensions), &S::SchPrintSchemeDimension));
    lines->addWidget(check("SchPrintSetName", res(TResString::EsPrintSetName), &S::SchPrintSetName));
    lines->addWidget(check("SchPrintSheetName", res(TResString::EsPrintSheetName), &S::SchPrintSheetName));
    lines->addWidget(check("SchPrintTopLine", res(TResString::EsPrintTopLine), &S::SchPrintTopLine));
    lines->addWidget(check("SchPrintBottomLine", res(TResString::EsPrintBottomLine), &S::SchPrintBottomLine));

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

    return page({group(TResString::EsSchemeGroup, lines), group(TResString::EsCaptions, captions)});
}

QWidget *TEticketsSettingsForm::elementPage()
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

    return page({group(TResString::EsElementGroup, lines), group(TResString::EsCaptions, captions)});
}

} // namespace kestrix
