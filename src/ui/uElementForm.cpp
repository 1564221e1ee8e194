/*
 * The element properties dialog: an element frame above a row of OK, Cancel and, for a new
 * element, Library. The constructor builds the layout and wiring, and showEvent puts the focus in
 * the first field. okClicked validates, asks the optional count check and only then accepts. The
 * Library button instead ends the dialog with kLibraryModalResult. After acceptance the caller
 * reads the edited element with GetElement.
 */
#include "ui/uElementForm.h"

#include "base/uResourceStrings.h"
#include "settings/uGlobalSettings.h"
#include "storage/uLibraryLimits.h"
#include "ui/uElementFrame.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrix {

namespace {

bool validateOnExitSetting()
{
    // Read from the settings at each call, so a change of the setting applies the next time the
    // dialog is shown or confirmed.
    return GetGlobalSettings()->GetApplicationSettings()->GetDoValidateOnExitControlsForElements();
}

} // namespace

TElementForm::TElementForm(bool aItsNew, const IStorageSheetPtr &aSheet, QWidget *aParent)
    : TValidatingForm(aParent),
      OKButton(new QPushButton(ResString(aItsNew ? TResString::ButtonAdd : TResString::ButtonOK), this)),
      CancelButton(new QPushButton(ResString(TResString::ButtonCancel), this)),
      LibraryButton(new QPushButton(ResString(TResString::ButtonLibrary), this)),
      fFrame(new TElementFrame(this))
{
    setObjectName(QStringLiteral("ElementForm"));
    setWindowTitle(ResString(TResString::ElementPropertiesCaption));
    LibraryButton->setObjectName(QStringLiteral("LibraryButton"));
    // Only a new element may be taken from the library, so the button exists always but shows only
    // then.
    LibraryButton->setVisible(aItsNew);
    fFrame->SetSheet(aSheet, aItsNew);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fFrame->FrameWidget(), 1);
    layout->addLayout(ButtonRow(OKButton, CancelButton, LibraryButton));
    // Tab walks the fields first, then OK, Cancel and Library.
    setTabOrder(OKButton, CancelButton);
    setTabOrder(CancelButton, LibraryButton);

    connect(OKButton, &QPushButton::clicked, this, &TElementForm::okClicked);
    // done() with this custom result skips both accept and reject; TEasyForm::done still hides the
    // balloon.
    connect(LibraryButton, &QPushButton::clicked, this, [this] { done(kLibraryModalResult); });
}

void TElementForm::SetElement(const ICutElementPtr &aElement)
{
    fFrame->SetElement(aElement);
}

ICutElementPtr TElementForm::GetElement()
{
    return fFrame->GetElement();
}

void TElementForm::showEvent(QShowEvent *aEvent)
{
    TValidatingForm::showEvent(aEvent);
    // Each showing resets checking on leaving a field to the setting, clearing the stricter mode a
    // refused OK may have turned on.
    fFrame->SetDoValidateComponentsOnExit(validateOnExitSetting());
    fFrame->FirstField()->setFocus(Qt::OtherFocusReason);
    // Selecting the whole name lets typing replace it at once.
    fFrame->FirstField()->selectAll();
}

// A refused form keeps the dialog open and from then on checks each field as it is left.
void TElementForm::okClicked()
{
    if (!IsFormDataValid()) {
        fFrame->SetDoValidateComponentsOnExit(true);
        return;
    }
    // Once the form passes, the per-field checking falls back to the setting.
    fFrame->SetDoValidateComponentsOnExit(validateOnExitSetting());
    const std::optional<int> count = fFrame->TypedCount();
    // The check runs only when one was set and the count field holds a whole number. When
    // WithinLimitsOrTell refuses the check's text, the dialog stays open with the focus back on
    // the first field.
    if (fCountCheck && count && !WithinLimitsOrTell(fCountCheck(*count))) {
        fFrame->FirstField()->setFocus(Qt::OtherFocusReason);
        return;
    }
    accept();
}

} // namespace kestrix
