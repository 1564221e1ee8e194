/*
 * Asks for a set's name. TSetNameFrame holds the field and its one check. TSetNameForm loads a set
 * into the frame, validates on OK, and writes the trimmed name back into the same set object when
 * GetSet is called.
 */
#include "ui/uSetNameForm.h"

#include "base/uResourceStrings.h"
#include "storage/uLibraryTextFile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrix {

namespace {

// The width of the name field in characters: long enough for a typical order name.
constexpr int kNameFieldCharacters = 40;

} // namespace

TSetNameFrame::TSetNameFrame(QWidget *aParent) : QWidget(aParent), NameEdit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("SetNameFrame"));
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    // The width is measured in the field's own font, so it follows the font size.
    NameEdit->setMinimumWidth(NameEdit->fontMetrics().averageCharWidth() * kNameFieldCharacters);
    auto *label = new QLabel(ResString(TResString::LabelSetName), this);
    // The label's mnemonic, if it has one, moves focus into the field.
    label->setBuddy(NameEdit);
    auto *layout = new QVBoxLayout(this);
    // No margins, so the frame lines up with the form's own content.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(NameEdit);
}

QString TSetNameFrame::SetName() const
{
    // Only trailing blanks are removed, so a name of blanks alone comes back empty and is refused.
    return RightTrimmed(NameEdit->text());
}

bool TSetNameFrame::ValidateAll(IValidateUI &aUI)
{
    return ValidateControl(NameEdit, aUI);
}

bool TSetNameFrame::ValidateControl(QWidget *aControl, IValidateUI &aUI)
{
    // Any other control passes; the name field fails only when its trimmed name is empty.
    if (aControl != NameEdit || !SetName().isEmpty())
        return true;
    aUI.ShowMessage(NameEdit, ResString(TResString::IncorrectSetName), ResString(TResString::SetNameEmpty));
    // Selecting the text lets the next typing replace it.
    NameEdit->selectAll();
    return false;
}

TSetNameForm::TSetNameForm(QWidget *aParent)
    : TValidatingForm(aParent),
      NameFrame(new TSetNameFrame(this)),
      OKButton(new QPushButton(ResString(TResString::ButtonOK), this)),
      CancelButton(new QPushButton(ResString(TResString::ButtonCancel), this))
{
    setObjectName(QStringLiteral("SetNameForm"));
    setWindowTitle(ResString(TResString::ElementSetCaption));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(NameFrame);
    layout->addStretch(1);
    layout->addLayout(ButtonRow(OKButton, CancelButton));
    connect(OKButton, &QPushButton::clicked, this, &TSetNameForm::okClicked);
}

void TSetNameForm::SetSet(const IListOfElementsPtr &aSet)
{
    fSet = aSet;
    NameFrame->NameEdit->setText(aSet ? aSet->GetName() : QString());
}

IListOfElementsPtr TSetNameForm::GetSet()
{
    // A form without a set returns null and writes nothing.
    if (fSet)
        fSet->SetName(NameFrame->SetName());
    return fSet;
}

void TSetNameForm::showEvent(QShowEvent *aEvent)
{
    TValidatingForm::showEvent(aEvent);
    NameFrame->NameEdit->setFocus(Qt::OtherFocusReason);
    NameFrame->NameEdit->selectAll();
}

void TSetNameForm::okClicked()
{
    // The dialog stays open when the name is refused.
    if (IsFormDataValid())
        accept();
}

} // namespace kestrix
