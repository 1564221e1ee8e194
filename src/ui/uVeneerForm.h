#pragma once
// "Veneer": the editor of one veneer kind, for a kind being added or an existing one.

#include "model/Kestrix_TLB.h"
#include "ui/uEasyForm.h"

class QPushButton;

namespace kestrix {

class TVeneerFrame;

class TVeneerForm : public TValidatingForm
{
    Q_OBJECT

public:
    explicit TVeneerForm(QWidget *aParent = nullptr);

    // Shows aVeneer of aList, or a new kind for aList when aVeneer is null; aItsDefault locks the name and
    // the thickness of the program's default veneer.
    void SetVeneer(const IVeneerPtr &aVeneer, const IListOfVeneerPtr &aList, bool aItsDefault);
    // The kind shown. After OK it holds what the dialog showed; a new kind is not in the list yet.
    IVeneerPtr GetVeneer() const;

    TVeneerFrame *const Frame;
    QPushButton *const OKButton;
    QPushButton *const CancelButton;

protected:
    void showEvent(QShowEvent *aEvent) override;

private:
    void okClicked();
};

} // namespace kestrix
