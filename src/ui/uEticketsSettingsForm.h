#pragma once
// The label settings dialog: one control for every field of the label settings, on three pages (the
// sheet and its options, the scheme labels, the element labels). Every control is named after its
// field.

#include "settings/uPrintSettingsTypes.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QFormLayout;
class QLineEdit;
class QSpinBox;

namespace kestrix {

class TEticketsSettingsForm : public QDialog
{
    Q_OBJECT

public:
    explicit TEticketsSettingsForm(QWidget *aParent = nullptr);

    void SetSettings(const TEticketsSettings &aSettings);
    TEticketsSettings GetSettings() const;

    // Shows the dialog with aSettings; on OK aSettings takes its values and the answer is true.
    static bool Edit(TEticketsSettings &aSettings, QWidget *aParent = nullptr);

private:
    QWidget *paperPage();
    QWidget *schemePage();
    QWidget *elementPage();

    QCheckBox *check(const char *aField, const QString &aCaption, bool TEticketsSettings::*aMember);
    QSpinBox *integer(const char *aField, int aMinimum, int aMaximum, const QString &aSuffix,
                      int TEticketsSettings::*aMember);
    QDoubleSpinBox *real(const char *aField, double aMinimum, double aMaximum, double TEticketsSettings::*aMember);
    QLineEdit *text(const char *aField, QString TEticketsSettings::*aMember);
    // A caption row: the switch that prints the caption, and its text, editable while it is on.
    void captionRow(QFormLayout &aForm, const QString &aLabel, const char *aSwitch, bool TEticketsSettings::*aOn,
                    const char *aText, QString TEticketsSettings::*aMember);

    std::vector<std::function<void(const TEticketsSettings &)>> fShow;
    std::vector<std::function<void(TEticketsSettings &)>> fTake;
};

} // namespace kestrix
