#pragma once
// "Element set": the name of an order or library set, asked when a set is added or renamed.

#include "model/Kestrix_TLB.h"
#include "ui/uEasyForm.h"
#include "ui/uValidate.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace kestrix {

// The name field of a set; refuses a name that is empty or only blanks.
class TSetNameFrame : public QWidget, public IValidateData
{
    Q_OBJECT

public:
    explicit TSetNameFrame(QWidget *aParent = nullptr);

    // The name without trailing blanks, as the set files keep it.
    QString SetName() const;

    bool ValidateAll(IValidateUI &aUI) override;
    bool ValidateControl(QWidget *aControl, IValidateUI &aUI) override;

    QLineEdit *const NameEdit;
};

class TSetNameForm : public TValidatingForm
{
    Q_OBJECT

public:
    explicit TSetNameForm(QWidget *aParent = nullptr);

    void SetSet(const IListOfElementsPtr &aSet);
    // Gives the set the typed name and returns it.
    IListOfElementsPtr GetSet();

    TSetNameFrame *const NameFrame;
    QPushButton *const OKButton;
    QPushButton *const CancelButton;

protected:
    void showEvent(QShowEvent *aEvent) override;

private:
    void okClicked();

    IListOfElementsPtr fSet;
};

} // namespace kestrix
