/*
 * Tests the label settings form, which shows a TEticketsSettings and gives it back edited.
 * unusual() builds settings that differ from the defaults, and kFields lists the object name each
 * field's control must carry. The first test checks that each field has exactly one control and
 * that values survive a round trip through SetSettings and GetSettings. The second drives the
 * shown form with real key and mouse events. The last runs the modal Edit, pressing OK or Cancel
 * from a timer.
 */
#include "ui/uEticketsSettingsForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>

using namespace Qt::StringLiterals;

namespace kestrix {

namespace {

// Every field of the label settings, each with a value unlike its default.
TEticketsSettings unusual()
{
    TEticketsSettings s;
    s.PapierLength = 150.5;
    s.PapierWidth = 100.5;
    s.LeftMargin = 3.5;
    s.TopMargin = 4.5;
    s.RightMargin = 5.5;
    s.BottomMargin = 6.5;
    s.HeightRow = 25.5;
    s.ColumnCount = 4;
    s.ColumnSpace = 2;
    s.LeftVeneerPosMulti = 5;
    s.TopVeneerPosMulti = 6;
    s.EtiMaxFontSize = 20;
    s.EtiMinFontSize = 7;
    s.VeneerDescriptFontSize = 8;
    // Together with the loop below, this flips each flag away from its default, so a control that
    // drops a flag fails the round trip.
    for (bool *flag : {&s.PrintBarCode, &s.SortSchemesEtick, &s.EtiShowFrame, &s.OneEtickOnEndOfJob,
                       &s.ReplacePapierDimensions, &s.ShowVeneers, &s.ElePrintElementDimNetto})
        *flag = true;
    for (bool *flag : {&s.ElePrintElementName,      &s.ElePrintElementDimension,  &s.ElePrintElementIndex,
                       &s.ElePrintSetName,          &s.ElePrintSheetName,         &s.EleDimPrintUnit,
                       &s.ElePrintEleNameCaption,   &s.ElePrintEleDimCaption,     &s.ElePrintSetNameCaption,
                       &s.ElePrintSheetNameCaption, &s.SchPrintTopLine,           &s.SchPrintBottomLine,
                       &s.SchPrintSchemeName,       &s.SchPrintSchemeDimension,   &s.SchPrintSheetName,
                       &s.SchPrintSetName,          &s.SchPrintSchemeNameCaption, &s.SchPrintSchemeDimCaption,
                       &s.SchPrintSetNameCaption,   &s.SchPrintSheetNameCaption})
        *flag = false;
    // Counting makes every text distinct, "Text 1:" through "Text 12:", so two texts swapped
    // between controls would not compare equal.
    int n = 0;
    for (QString *text : {&s.ElePrintEleNameText, &s.ElePrintEleDimText, &s.ElePrintEleDimNettoText,
                          &s.ElePrintSetNameText, &s.ElePrintSheetNameText, &s.ElePrintElementIndexText,
                          &s.ElePrintOnSchemeIndexText, &s.SchPrintSchemeNameText, &s.SchPrintSchemeNrText,
                          &s.SchPrintSchemeDimText, &s.SchPrintSetNameText, &s.SchPrintSheetNameText})
        *text = u"Text %1:"_s.arg(++n);
    return s;
}

// Each entry must be the object name of exactly one child widget of the form, and no two entries
// may share a widget.
const char *const kFields[] = {
    "PapierLength",
    "PapierWidth",
    "LeftMargin",
    "TopMargin",
    "RightMargin",
    "BottomMargin",
    "HeightRow",
    "ColumnCount",
    "ColumnSpace",
    "LeftVeneerPosMulti",
    "TopVeneerPosMulti",
    "EtiMaxFontSize",
    "EtiMinFontSize",
    "VeneerDescriptFontSize",
    "PrintBarCode",
    "SortSchemesEtick",
    "EtiShowFrame",
    "OneEtickOnEndOfJob",
    "ReplacePapierDimensions",
    "ShowVeneers",
    "ElePrintElementDimNetto",
    "ElePrintElementName",
    "ElePrintElementDimension",
    "ElePrintElementIndex",
    "ElePrintSetName",
    "ElePrintSheetName",
    "EleDimPrintUnit",
    "ElePrintEleNameCaption",
    "ElePrintEleDimCaption",
    "ElePrintSetNameCaption",
    "ElePrintSheetNameCaption",
    "SchPrintTopLine",
    "SchPrintBottomLine",
    "SchPrintSchemeName",
    "SchPrintSchemeDimension",
    "SchPrintSheetName",
    "SchPrintSetName",
    "SchPrintSchemeNameCaption",
    "SchPrintSchemeDimCaption",
    "SchPrintSetNameCaption",
    "SchPrintSheetNameCaption",
    "ElePrintEleNameText",
    "ElePrintEleDimText",
    "ElePrintEleDimNettoText",
    "ElePrintSetNameText",
    "ElePrintSheetNameText",
    "ElePrintElementIndexText",
    "ElePrintOnSchemeIndexText",
    "SchPrintSchemeNameText",
    "SchPrintSchemeNrText",
    "SchPrintSchemeDimText",
    "SchPrintSetNameText",
    "SchPrintSheetNameText",
};

// Looks up by both type and object name, so a wrong control type yields nullptr rather than a
// cast.
template <class T> T *control(QWidget &aForm, const char *aName)
{
    return aForm.findChild<T *>(QLatin1String(aName));
}

// Focus sends the keys to this field, and Ctrl+A selects what is already there, so the typed text
// replaces it instead of being appended.
void retype(QWidget *aField, const QString &aText)
{
    aField->setFocus();
    QTest::keyClick(aField, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(aField, aText);
}

TEST(EticketsSettingsForm, EveryFieldHasOneControlThatShowsAndTakesIt)
{
    TEticketsSettingsForm form;
    // A set of the found widgets shows whether two field names lead to one control, which the size
    // check after the loop catches.
    std::set<QWidget *> controls;
    for (const char *field : kFields) {
        const QList<QWidget *> found = form.findChildren<QWidget *>(QLatin1String(field));
        ASSERT_EQ(found.size(), 1) << field;
        controls.insert(found.front());
    }
    EXPECT_EQ(controls.size(), std::size(kFields));

    const TEticketsSettings values = unusual();
    form.SetSettings(values);
    EXPECT_TRUE(form.GetSettings() == values);
    // Setting the defaults back proves every control follows a new SetSettings and does not keep
    // the unusual values.
    form.SetSettings(TEticketsSettings());
    EXPECT_TRUE(form.GetSettings() == TEticketsSettings());
}

TEST(EticketsSettingsForm, TheUsersTypingAndClickingReachTheFields)
{
    TEticketsSettingsForm form;
    form.SetSettings(TEticketsSettings());
    // Key and mouse events reach the widgets only once the window is actually shown on screen.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    auto *length = control<QDoubleSpinBox>(form, "PapierLength");
    // The locale's decimal point is used so that "150.5" is typed correctly even where the
    // separator is a comma.
    retype(length, u"150"_s + length->locale().decimalPoint() + u"5"_s);
    retype(control<QSpinBox>(form, "ColumnCount"), u"9"_s); // more than a sheet takes: stays within 1 to 6
    auto *sort = control<QCheckBox>(form, "SortSchemesEtick");
    // The click lands on the box's centre. Starting from the default settings, one click must
    // leave it checked.
    QTest::mouseClick(sort, Qt::LeftButton, {}, sort->rect().center());
    auto *caption = control<QCheckBox>(form, "ElePrintSetNameCaption");
    auto *captionText = control<QLineEdit>(form, "ElePrintSetNameText");
    // Switching the caption on must enable its text, and switching it off must disable it again.
    caption->setChecked(true);
    EXPECT_TRUE(captionText->isEnabled());
    retype(captionText, u"Order:"_s);
    caption->setChecked(false);
    EXPECT_FALSE(captionText->isEnabled()) << "a caption that is not printed is not edited";

    const TEticketsSettings taken = form.GetSettings();
    EXPECT_DOUBLE_EQ(taken.PapierLength, 150.5);
    EXPECT_LE(taken.ColumnCount, 6);
    EXPECT_TRUE(taken.SortSchemesEtick);
    EXPECT_FALSE(taken.ElePrintSetNameCaption);
    EXPECT_EQ(taken.ElePrintSetNameText, u"Order:"_s) << "the text is kept for when the caption is switched on";
}

TEST(EticketsSettingsForm, OkTakesTheValuesAndCancelLeavesThem)
{
    // The same scenario runs twice: first pressing OK, then pressing Cancel.
    for (const bool ok : {true, false}) {
        TEticketsSettings settings;
        settings.HeightRow = 30;
        // Edit blocks in a modal loop, so a zero-delay timer is what runs this code once the
        // dialog is open. The dialog is found as the active modal widget.
        QTimer::singleShot(0, [ok] {
            auto *form = qobject_cast<TEticketsSettingsForm *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            control<QDoubleSpinBox>(*form, "HeightRow")->setValue(40);
            auto *buttons = form->findChild<QDialogButtonBox *>();
            buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        // Edit returns whether OK was pressed. The 40 typed into the dialog reaches settings only
        // in that case, otherwise the 30 set before is kept.
        EXPECT_EQ(TEticketsSettingsForm::Edit(settings), ok);
        EXPECT_DOUBLE_EQ(settings.HeightRow, ok ? 40.0 : 30.0);
    }
}

} // namespace

} // namespace kestrix
