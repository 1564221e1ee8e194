/*
 * Builds a fixed-size dialog with a read-only set name and a spin box for the count, and offers
 * Ask as the one-call way to use it. Ask creates the form on the stack, fills in the name, runs it
 * modally and reads Count only when exec returns Accepted; any other ending gives no value.
 */
#include "ui/uCountOfSetForm.h"

#include "base/uResourceStrings.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kestrix {

namespace {

// Wide enough for a typical set name.
constexpr int kNameFieldCharacters = 36;

} // namespace

TCountOfSetForm::TCountOfSetForm(QWidget *aParent)
    : TEasyForm(aParent),
      NameEdit(new QLineEdit(this)),
      CountEdit(new QSpinBox(this)),
      OKButton(new QPushButton(ResString(TResString::ButtonOK), this)),
      CancelButton(new QPushButton(ResString(TResString::ButtonCancel), this))
{
    setObjectName(QStringLiteral("CountOfSetForm"));
    setWindowTitle(ResString(TResString::CountOfSetCaption));
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setReadOnly(true);
    NameEdit->setFocusPolicy(Qt::NoFocus);
    // With an average character width of 7 px the field is at least 7 × 36 = 252 px wide.
    NameEdit->setMinimumWidth(NameEdit->fontMetrics().averageCharWidth() * kNameFieldCharacters);
    CountEdit->setObjectName(QStringLiteral("CountEdit"));
    CountEdit->setRange(kMinimumCount, kMaximumCount);
    // An untouched dialog gives the lowest count, 1.
    CountEdit->setValue(kMinimumCount);
    auto *fields = new QFormLayout;
    fields->addRow(ResString(TResString::CountOfSetName), NameEdit);
    fields->addRow(ResString(TResString::CountOfSetCount), CountEdit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(ButtonRow(OKButton, CancelButton));
    // The dialog takes the size of its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TCountOfSetForm::SetSetName(const QString &aName)
{
    NameEdit->setText(aName);
    // Puts the cursor at the start so a name longer than the field shows its beginning.
    NameEdit->setCursorPosition(0);
}

int TCountOfSetForm::Count() const
{
    return CountEdit->value();
}

void TCountOfSetForm::SetCount(int aCount)
{
    CountEdit->setValue(aCount);
}

std::optional<int> TCountOfSetForm::Ask(QWidget *aParent, const QString &aSetName)
{
    TCountOfSetForm form(aParent);
    form.SetSetName(aSetName);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.Count();
}

void TCountOfSetForm::showEvent(QShowEvent *aEvent)
{
    TEasyForm::showEvent(aEvent);
    // Set after the base showEvent so the count is focused and selected each time the dialog
    // opens, and typing replaces it at once; the name field takes no focus.
    CountEdit->setFocus(Qt::OtherFocusReason);
    CountEdit->selectAll();
}

} // namespace kestrix
