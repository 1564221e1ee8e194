/*
 * Shows the veneer editor as a fixed-size dialog around one TVeneerFrame with OK and Cancel
 * buttons. SetVeneer and GetVeneer forward to the frame. Showing the dialog puts the focus on the
 * frame's first editable field. OK runs the form's check and writes the fields into the kind and
 * accepts only once that check passes.
 */
#include "ui/uVeneerForm.h"

#include "base/uResourceStrings.h"
#include "ui/uFontFollower.h"
#include "ui/uVeneerFrame.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrix {

TVeneerForm::TVeneerForm(QWidget *aParent)
    : TValidatingForm(aParent),
      Frame(new TVeneerFrame(this)),
      OKButton(new QPushButton(ResString(TResString::ButtonOK), this)),
      CancelButton(new QPushButton(ResString(TResString::ButtonCancel), this))
{
    setObjectName(QStringLiteral("VeneerForm"));
    setWindowTitle(ResString(TResString::VeneerCaption));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame, 1);
    layout->addLayout(ButtonRow(OKButton, CancelButton));
    // The layout fixes the dialog to its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(OKButton, &QPushButton::clicked, this, &TVeneerForm::okClicked);
    FollowProgramFont(this);
}

void TVeneerForm::SetVeneer(const IVeneerPtr &aVeneer, const IListOfVeneerPtr &aList, bool aItsDefault)
{
    Frame->SetVeneer(aVeneer, aList, aItsDefault);
}

IVeneerPtr TVeneerForm::GetVeneer() const
{
    return Frame->GetVeneer();
}

void TVeneerForm::showEvent(QShowEvent *aEvent)
{
    TValidatingForm::showEvent(aEvent);
    // The first field is the design combo when the name is locked; only a line edit has text to
    // select.
    QWidget *first = Frame->FirstField();
    first->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(first))
        edit->selectAll();
}

// Nothing reaches the kind before every field passed its check.
void TVeneerForm::okClicked()
{
    if (!IsFormDataValid())
        return;
    // The frame holds a kind from its construction on, so this normally stores; a null kind would
    // still be accepted.
    if (const IVeneerPtr veneer = Frame->GetVeneer())
        Frame->StoreInto(*veneer);
    accept();
}

} // namespace kestrix
