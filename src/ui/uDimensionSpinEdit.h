#pragma once
// An edit for a length typed in the display unit, with arrows that step it. It accepts any text: what
// the text must be is the business of the form's checks, which can then say what is wrong with it.

#include <QAbstractSpinBox>

namespace kestrix {

class TDimensionSpinEdit : public QAbstractSpinBox
{
    Q_OBJECT

public:
    explicit TDimensionSpinEdit(QWidget *aParent = nullptr);

    QString Text() const;
    void SetText(const QString &aText);

    // Adds aSteps times the application's spin increment (whole display units) to the typed length;
    // a text that is no length counts as 0, and the result never goes below 0.
    void stepBy(int aSteps) override;

Q_SIGNALS:
    void TextChanged(const QString &aText);

protected:
    QValidator::State validate(QString &aInput, int &aPos) const override;
    StepEnabled stepEnabled() const override;
};

} // namespace kestrix
