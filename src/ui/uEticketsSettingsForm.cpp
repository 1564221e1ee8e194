/*
 * Puts the full label settings frame in a modal dialog with OK and Cancel; Edit loads a record
 * into the frame, runs the dialog, and copies the frame's values back only when the user confirms.
 */
#include "ui/uEticketsSettingsForm.h"

#include "base/uResourceStrings.h"
#include "ui/uEticketsFieldsFrame.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrix {

TEticketsSettingsForm::TEticketsSettingsForm(QWidget *aParent)
    : QDialog(aParent),
      fFrame(new TEticketsSettingsFrame(this))
{
    setWindowTitle(ResString(TResString::EsCaption));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Button texts come from the program's resource strings instead of the platform's.
    buttons->button(QDialogButtonBox::Ok)->setText(ResString(TResString::ButtonOK));
    buttons->button(QDialogButtonBox::Cancel)->setText(ResString(TResString::ButtonCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fFrame);
    layout->addWidget(buttons);
    // Starts from a default record, so GetSettings returns a full record even if the caller never
    // calls SetSettings.
    SetSettings(TEticketsSettings());
}

void TEticketsSettingsForm::SetSettings(const TEticketsSettings &aSettings)
{
    fFrame->SetSettings(aSettings);
}

TEticketsSettings TEticketsSettingsForm::GetSettings() const
{
    return fFrame->GetSettings();
}

bool TEticketsSettingsForm::Edit(TEticketsSettings &aSettings, QWidget *aParent)
{
    TEticketsSettingsForm form(aParent);
    form.SetSettings(aSettings);
    // On Cancel or when the dialog is closed, aSettings stays untouched and the answer is false.
    if (form.exec() != QDialog::Accepted)
        return false;
    aSettings = form.GetSettings();
    return true;
}

} // namespace kestrix
