#pragma once
// The label settings' controls, built group by group and each bound to its field: the label settings
// dialog shows every group on three pages, the options dialog's label page the paper, the lines of the
// two kinds of label and the options. Every control is named after its field.

#include "settings/uPrintSettingsTypes.h"

#include <QWidget>

#include <functional>
#include <initializer_list>
#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace kestrix {

class TEticketsFieldsFrame : public QWidget
{
    Q_OBJECT

public:
    // Shows aSettings and keeps the record, so that fields without a control here keep their values.
    void SetSettings(const TEticketsSettings &aSettings);
    // The record last shown, with the values of the controls.
    TEticketsSettings GetSettings() const;

protected:
    explicit TEticketsFieldsFrame(QWidget *aParent);

    // The sheet: columns, paper, margins, column space and row height; with aWithExchange also the
    // switch that exchanges paper length and width.
    QGroupBox *PaperGroup(bool aWithExchange);
    // Frame, sorting and the closing label; with aWithBarCode also the bar code switch.
    QGroupBox *OptionsGroup(bool aWithBarCode);
    QGroupBox *FontsGroup();
    QGroupBox *VeneerMarksGroup();
    QGroupBox *SchemeLinesGroup();
    QGroupBox *SchemeCaptionsGroup();
    QGroupBox *ElementLinesGroup();
    QGroupBox *ElementCaptionsGroup();
    // A column of groups from the top down.
    static QWidget *Column(std::initializer_list<QWidget *> aGroups);

private:
    QCheckBox *check(const char *aField, const QString &aCaption, bool TEticketsSettings::*aMember);
    QSpinBox *integer(const char *aField, int aMinimum, int aMaximum, const QString &aSuffix,
                      int TEticketsSettings::*aMember);
    QDoubleSpinBox *real(const char *aField, double aMinimum, double aMaximum, double TEticketsSettings::*aMember);
    QLineEdit *text(const char *aField, QString TEticketsSettings::*aMember);
    // A caption row: the switch that prints the caption, and its text, editable while it is on.
    void captionRow(QFormLayout &aForm, const QString &aLabel, const char *aSwitch, bool TEticketsSettings::*aOn,
                    const char *aText, QString TEticketsSettings::*aMember);

    TEticketsSettings fSettings;
    std::vector<std::function<void(const TEticketsSettings &)>> fShow;
    std::vector<std::function<void(TEticketsSettings &)>> fTake;
};

// Every field of the label settings on three pages: the sheet with its options, fonts and veneer marks;
// the scheme labels; the element labels.
class TEticketsSettingsFrame : public TEticketsFieldsFrame
{
    Q_OBJECT

public:
    explicit TEticketsSettingsFrame(QWidget *aParent = nullptr);

    QTabWidget *Pages() const { return fPages; }

private:
    QTabWidget *fPages;
};

// The options dialog's label page: the sheet, the lines of scheme and of element labels, the options.
class TEtickietsOptionsFrame : public TEticketsFieldsFrame
{
    Q_OBJECT

public:
    explicit TEtickietsOptionsFrame(QWidget *aParent = nullptr);
};

} // namespace kestrix
