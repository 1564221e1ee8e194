/*
 * The bitmap export dialog: one radio group picks all schemes or only the current one, the other
 * picks a picture size. Each size button gets its kBitmapResolutions index as its id in
 * fResolutions, and Choice turns the checked buttons into a TBitmapExportChoice.
 * AskBitmapExportChoice runs the dialog modally and returns the choice only after OK.
 */
#include "ui/uBMPResolutionForm.h"

#include "base/uResourceStrings.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kestrix {

namespace {

QString resolutionText(QSize aSize)
{
    // Example: QSize(1024, 768) gives "1024x768".
    return QStringLiteral("%1x%2").arg(aSize.width()).arg(aSize.height());
}

} // namespace

TBMPResolutionForm::TBMPResolutionForm(QWidget *aParent)
    : TEasyForm(aParent),
      AllSchemesButton(new QRadioButton(ResString(TResString::BmpExportAllSchemes))),
      CurrentSchemeButton(new QRadioButton(ResString(TResString::BmpExportCurrentScheme))),
      OKButton(new QPushButton(ResString(TResString::ButtonOK), this)),
      CancelButton(new QPushButton(ResString(TResString::ButtonCancel), this)),
      fResolutions(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("BMPResolutionForm"));
    setWindowTitle(ResString(TResString::BmpExportCaption));

    auto *schemes = new QGroupBox(ResString(TResString::BmpExportSchemes), this);
    auto *schemesLayout = new QVBoxLayout(schemes);
    schemesLayout->addWidget(AllSchemesButton);
    schemesLayout->addWidget(CurrentSchemeButton);
    schemesLayout->addStretch(1);
    AllSchemesButton->setChecked(true);

    auto *sizes = new QGroupBox(ResString(TResString::BmpExportResolution), this);
    auto *sizesLayout = new QVBoxLayout(sizes);
    for (std::size_t i = 0; i < kBitmapResolutions.size(); ++i) {
        ResolutionButtons[i] = new QRadioButton(resolutionText(kBitmapResolutions[i]), sizes);
        fResolutions->addButton(ResolutionButtons[i], int(i));
        sizesLayout->addWidget(ResolutionButtons[i]);
    }
    // Index 1 (800x600) starts checked, matching the default Resolution of TBitmapExportChoice.
    ResolutionButtons[1]->setChecked(true);

    auto *groups = new QHBoxLayout;
    groups->addWidget(schemes);
    groups->addWidget(sizes);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(ButtonRow(OKButton, CancelButton));
    // The dialog keeps the size its layout asks for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

TBitmapExportChoice TBMPResolutionForm::Choice() const
{
    TBitmapExportChoice choice;
    // AllSchemes is true unless the current-scheme button is checked.
    choice.AllSchemes = !CurrentSchemeButton->isChecked();
    const int index = fResolutions->checkedId();
    // When no size is checked, checkedId gives -1 and the struct's default size stays.
    if (index >= 0 && index < int(kBitmapResolutions.size()))
        choice.Resolution = kBitmapResolutions[std::size_t(index)];
    return choice;
}

std::optional<TBitmapExportChoice> AskBitmapExportChoice(QWidget *aParent)
{
    TBMPResolutionForm form(aParent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.Choice();
}

} // namespace kestrix
