#pragma once
// "Count of set": how many copies of a library set go into an order.

#include "ui/uEasyForm.h"

#include <optional>

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kestrix {

class TCountOfSetForm : public TEasyForm
{
    Q_OBJECT

public:
    static constexpr int kMinimumCount = 1;
    static constexpr int kMaximumCount = 10000;

    explicit TCountOfSetForm(QWidget *aParent = nullptr);

    void SetSetName(const QString &aName);
    // 1 to 10000.
    int Count() const;
    void SetCount(int aCount);

    // Shows the dialog for the set named aSetName; the count chosen, or none when cancelled.
    static std::optional<int> Ask(QWidget *aParent, const QString &aSetName);

    QLineEdit *const NameEdit;
    QSpinBox *const CountEdit;
    QPushButton *const OKButton;
    QPushButton *const CancelButton;

protected:
    void showEvent(QShowEvent *aEvent) override;
};

} // namespace kestrix
