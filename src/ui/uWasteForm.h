#pragma once
// "Off-cut properties": one off-cut of a sheet's stock.

#include "model/Kestrix_TLB.h"
#include "ui/uEasyForm.h"

class QPushButton;

namespace kestrix {

class TItemFrame;

class TWasteForm : public TValidatingForm
{
    Q_OBJECT

public:
    // A new off-cut (aItsNew) is added with "Add..."; an existing one is confirmed with "OK".
    TWasteForm(bool aItsNew, const IStorageSheetPtr &aSheet, QWidget *aParent = nullptr);

    // Shows aWaste; the count may read 0 (a kind of off-cut no longer in stock).
    void SetWaste(const ICutWastePtr &aWaste);
    // Writes what the dialog shows into the off-cut and returns it.
    ICutWastePtr GetWaste();

    TItemFrame *const WasteValueFrame;
    QPushButton *const OKButton;
    QPushButton *const CancelButton;

protected:
    void showEvent(QShowEvent *aEvent) override;

private:
    void okClicked();
};

} // namespace kestrix
