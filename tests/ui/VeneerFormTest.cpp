/*
 * Tests the veneer editor, both as the TVeneerForm dialog and as the bare TVeneerFrame inside it.
 * The fixture sets the veneer precision to one decimal and adds one kind, oak, to the process-wide
 * list, with design 3 and a thickness of 2 mm. TearDown puts that precision back before UiTest
 * restores the rest. The tests fill the fields as a user would, or set their texts directly. They
 * then check ValidateAll's refusals, what OK writes into the kind, and the states that the check
 * box, radio buttons and design warning take. A table-driven test runs one case per refusal
 * message.
 */
#include "UiTestSupport.h"

#include "model/uGlobalLists.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"
#include "ui/uBalloonHint.h"
#include "ui/uColorPickerFrame.h"
#include "ui/uDimensionSpinEdit.h"
#include "ui/uVeneerForm.h"
#include "ui/uVeneerFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

class VeneerFormTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        const IApplicationSettingsPtr settings = GetGlobalSettings()->GetApplicationSettings();
        fSavedVeneerPrecision = settings->GetDecimalPlacesPrecsionVeneers();
        // With one decimal, 0.8 passes, 0.85 is refused and empty fields show "0.0".
        settings->SetDecimalPlacesPrecsionVeneers(1);
        list = GlobalVeneerList();
        oak = AddVeneer(QStringLiteral("Oak ABS 2 mm"), 0x1E69D2, 3);
        // Lengths are in thousandths of a millimetre (kMm is 1000), so this is 2 mm. A positive
        // width is loaded with the Take thickness radio button checked.
        oak->SetWidth(2 * kMm);
    }
    void TearDown() override
    {
        GetGlobalSettings()->GetApplicationSettings()->SetDecimalPlacesPrecsionVeneers(fSavedVeneerPrecision);
        UiTest::TearDown();
    }

    static void SelectDesign(TVeneerFrame &aFrame, int aIndex)
    {
        // Items carry their design number as data. For a number no item has, findData gives -1 and
        // setCurrentIndex(-1) clears the choice; this is how the NoDesign case chooses nothing.
        aFrame.VeneerDesignKindComboBox->setCurrentIndex(aFrame.VeneerDesignKindComboBox->findData(aIndex));
    }

    IListOfVeneerPtr list;
    IVeneerPtr oak;

private:
    int fSavedVeneerPrecision = 0;
};

TEST_F(VeneerFormTest, ANewKindOpensWithTheDefaultsAndTheNameReadyToType)
{
    TVeneerForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Veneer"));
    // nullptr opens a new kind. With true in place of false, the name and thickness are locked, as
    // the default-veneer test shows.
    form.SetVeneer(nullptr, list, false);
    ASSERT_TRUE(ShowActive(form));
    TVeneerFrame &frame = *form.Frame;
    EXPECT_FALSE(frame.IsEditing());
    EXPECT_TRUE(frame.VeneerNameEdit->hasFocus());
    // One decimal from the veneer precision, written with the C locale's point.
    EXPECT_EQ(frame.VeneerWidthFloatSpinEdit->Text(), QStringLiteral("0.0"));
    EXPECT_EQ(frame.ReportAddFloatSpinEdit->Text(), QStringLiteral("0.0"));
    EXPECT_EQ(frame.WidthUnitLabel->text(), QStringLiteral("[mm]"));
    // -1 means no design is chosen yet, and the NoDesign case shows that OK refuses it.
    EXPECT_EQ(frame.ChosenDesignIndex(), -1);
    EXPECT_TRUE(frame.WhatDoCheckBox->isChecked());
    EXPECT_TRUE(frame.TakeThicknessRadioButton->isChecked());
    // Every design the program draws is offered, by its number.
    ASSERT_EQ(frame.VeneerDesignKindComboBox->count(), 16);
    EXPECT_EQ(frame.VeneerDesignKindComboBox->itemText(0), QStringLiteral("0"));
    EXPECT_EQ(frame.VeneerDesignKindComboBox->itemText(15), QStringLiteral("15"));
    EXPECT_FALSE(frame.VeneerDesignKindComboBox->itemIcon(7).isNull());
    SaveGrab(form, QStringLiteral("veneer-new"));
}

// One row of the table: the texts put into each field and the design number, then either the
// refused field's object name with the expected title and text, or three empty strings when the
// frame must accept.
struct TFieldCase
{
    // Becomes the test's name through the lambda below, so it holds only letters.
    const char *Label;
    // true opens oak for editing instead of a new kind.
    bool Editing;
    const char *Name;
    const char *Thickness;
    const char *ReportAdd;
    int Design;
    const char *Field; // object name of the refused field; empty when accepted
    const char *Title;
    const char *Text;
};

class VeneerFieldsTest : public VeneerFormTest, public ::testing::WithParamInterface<TFieldCase>
{
};

TEST_P(VeneerFieldsTest, ChecksTheFieldsInTheirOrder)
{
    const TFieldCase &c = GetParam();
    TVeneerFrame frame;
    // The texts are set directly, without focus or keys, so only ValidateAll judges them.
    frame.SetVeneer(c.Editing ? oak : nullptr, list, false);
    frame.VeneerNameEdit->setText(QString::fromUtf8(c.Name));
    frame.VeneerWidthFloatSpinEdit->SetText(QString::fromUtf8(c.Thickness));
    frame.ReportAddFloatSpinEdit->SetText(QString::fromUtf8(c.ReportAdd));
    SelectDesign(frame, c.Design);
    TRecordingValidateUI ui;
    const bool accepted = frame.ValidateAll(ui);
    // An empty Field marks a case that must be accepted with nothing shown.
    if (QByteArray(c.Field).isEmpty()) {
        EXPECT_TRUE(accepted);
        EXPECT_TRUE(ui.Shown.empty());
        return;
    }
    EXPECT_FALSE(accepted);
    // Exactly one message for the refused field, and it names that field as its control.
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Control->objectName(), QLatin1String(c.Field));
    EXPECT_EQ(ui.Shown[0].Title, QString::fromUtf8(c.Title));
    EXPECT_EQ(ui.Shown[0].Text, QString::fromUtf8(c.Text));
}

// The message for a value with more decimals than the precision allows. A text that is not a
// number gets the same message, as the ThicknessNoNumber case shows.
const char *const kPrecision =
    "Application precison was exceeded. Correct value or enlarge precision in application general settings";

// The ranges are 0 to 10 mm for thickness and 0 to 1000 mm for report add: 10 and 1000 are
// accepted, while 10.1, 1000.1 and -1 are refused. Names are compared after trimming, so " Oak ABS
// 2 mm " clashes with oak and "<no veneer>" clashes with a built-in kind. A kind being edited may
// keep its own name.
INSTANTIATE_TEST_SUITE_P(
    Editor, VeneerFieldsTest,
    ::testing::Values(
        TFieldCase{"Valid", false, "Maple", "0.8", "2.5", 4, "", "", ""},
        TFieldCase{"LargestValues", false, "Maple", "10", "1000", 0, "", "", ""},
        TFieldCase{"BlankName", false, "   ", "1", "0", 4, "VeneerNameEdit", "Empty name of veneer",
                   "Name of veneer can not be empty."},
        TFieldCase{"NameOfAnotherKind", false, " Oak ABS 2 mm ", "1", "0", 4, "VeneerNameEdit", "Name of veneer exist",
                   "Name of veneer already exist on list of veeners."},
        TFieldCase{"BuiltInName", false, "<no veneer>", "1", "0", 4, "VeneerNameEdit", "Name of veneer exist",
                   "Name of veneer already exist on list of veeners."},
        TFieldCase{"EditedKindKeepsItsName", true, "Oak ABS 2 mm", "2", "0", 3, "", "", ""},
        TFieldCase{"ThicknessBeyondPrecision", false, "Maple", "0.85", "0", 4, "VeneerWidthFloatSpinEdit",
                   "Incorrect value of thickness", kPrecision},
        TFieldCase{"ThicknessNoNumber", false, "Maple", "thin", "0", 4, "VeneerWidthFloatSpinEdit",
                   "Incorrect value of thickness", kPrecision},
        TFieldCase{"ThicknessTooLarge", false, "Maple", "10.1", "0", 4, "VeneerWidthFloatSpinEdit",
                   "Incorrect value of thickness",
                   "Value of thickness incorrect - it's should be numeric value bettwen 0 mm  and  10 mm"},
        TFieldCase{"ThicknessNegative", false, "Maple", "-1", "0", 4, "VeneerWidthFloatSpinEdit",
                   "Incorrect value of thickness",
                   "Value of thickness incorrect - it's should be numeric value bettwen 0 mm  and  10 mm"},
        TFieldCase{"ReportAddBeyondPrecision", false, "Maple", "1", "0.25", 4, "ReportAddFloatSpinEdit",
                   "Incorrect value of report additing", kPrecision},
        TFieldCase{"ReportAddTooLarge", false, "Maple", "1", "1000.1", 4, "ReportAddFloatSpinEdit",
                   "Incorrect value of report additing",
                   "Value of report additing incorrect - it's should be numeric value bettwen 0 mm  and  1000 mm"},
        TFieldCase{"NoDesign", false, "Maple", "1", "0", -1, "VeneerDesignKindComboBox", "Choice veneer design kind",
                   "Kind of veneer drawing must be choice."}),
    [](const ::testing::TestParamInfo<TFieldCase> &aInfo) { return std::string(aInfo.param.Label); });

TEST_F(VeneerFormTest, OkWritesTheFieldsIntoTheKindWithTheThicknessSignFromTheRadioButtons)
{
    TVeneerForm form;
    form.SetVeneer(nullptr, list, false);
    ASSERT_TRUE(ShowActive(form));
    TVeneerFrame &frame = *form.Frame;
    // Keys typed with spaces around the name; OK stores the name trimmed.
    QTest::keyClicks(frame.VeneerNameEdit, QStringLiteral("  Walnut PVC  "));
    frame.VeneerWidthFloatSpinEdit->SetText(QStringLiteral("1.5"));
    frame.ReportAddFloatSpinEdit->SetText(QStringLiteral("20"));
    SelectDesign(frame, 6);
    // Add thickness makes the stored width negative, so 1.5 mm becomes -1500.
    QTest::mouseClick(frame.AddThicknessRadioButton, Qt::LeftButton);
    // The last fixed sample is a dark wood tone.
    QTest::mouseClick(frame.ColorPickerFrame->Swatches().back(), Qt::LeftButton);
    QTest::mouseClick(form.OKButton, Qt::LeftButton);

    EXPECT_EQ(form.result(), QDialog::Accepted);
    const IVeneerPtr veneer = form.GetVeneer();
    EXPECT_EQ(veneer->GetName(), QStringLiteral("Walnut PVC"));
    EXPECT_EQ(veneer->GetWidth(), -1500);
    // The check box starts checked, so the thickness is marked as used.
    EXPECT_TRUE(veneer->GetUseVeneerWidth());
    // 20 mm of report add is stored as 20000.
    EXPECT_EQ(veneer->GetReportAdd(), 20 * kMm);
    EXPECT_EQ(veneer->GetDesignIndex(), 6);
    EXPECT_EQ(veneer->GetColor(), TColor(0x2B5A8B));
    // A new kind is the caller's to add.
    EXPECT_FALSE(list->VeneerIDExists(veneer->GetID()));
}

TEST_F(VeneerFormTest, ARefusedOkKeepsTheDialogOpenAndTheKindUntouched)
{
    TVeneerForm form;
    form.SetVeneer(oak, list, false);
    ASSERT_TRUE(ShowActive(form));
    TVeneerFrame &frame = *form.Frame;
    frame.VeneerNameEdit->setText(QStringLiteral("Oak ABS 3 mm"));
    // 12 mm is over the 10 mm limit, so OK is refused at the thickness even though the new name is
    // valid.
    frame.VeneerWidthFloatSpinEdit->SetText(QStringLiteral("12"));
    QTest::mouseClick(form.OKButton, Qt::LeftButton);

    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(ApplicationBalloonHint()->Title(), QStringLiteral("Incorrect value of thickness"));
    EXPECT_EQ(ApplicationBalloonHint()->Control(), frame.VeneerWidthFloatSpinEdit);
    SaveGrabWithBalloon(form, QStringLiteral("veneer-refused"));
    // Neither the name nor the width reaches the kind while a field is refused.
    EXPECT_EQ(oak->GetName(), QStringLiteral("Oak ABS 2 mm"));
    EXPECT_EQ(oak->GetWidth(), 2 * kMm);
    // The dialog is still open after the refused OK, so it is closed here.
    form.reject();
}

TEST_F(VeneerFormTest, AnEditedKindOpensWithItsValuesAndKeepsDecimalsBeyondThePrecision)
{
    // -450 is 0.45 mm added, one decimal more than the precision gives.
    oak->SetWidth(-450);
    oak->SetReportAdd(12 * kMm);
    TVeneerFrame frame;
    frame.SetVeneer(oak, list, false);
    EXPECT_TRUE(frame.IsEditing());
    EXPECT_EQ(frame.VeneerNameEdit->text(), QStringLiteral("Oak ABS 2 mm"));
    // 0.45 mm needs two decimals where the precision gives one: the field takes the value as it is.
    EXPECT_EQ(frame.DecimalsWidthQty(), 2);
    EXPECT_EQ(frame.VeneerWidthFloatSpinEdit->Text(), QStringLiteral("0.45"));
    EXPECT_EQ(frame.ReportAddFloatSpinEdit->Text(), QStringLiteral("12.0"));
    EXPECT_TRUE(frame.AddThicknessRadioButton->isChecked());
    EXPECT_EQ(frame.ChosenDesignIndex(), 3);
    EXPECT_EQ(frame.ColorPickerFrame->GetColor(), TColor(0x1E69D2));
    TRecordingValidateUI ui;
    // The loaded value passes, because the field now allows two decimals; the same 0.85-style text
    // typed into a new kind is refused.
    ASSERT_TRUE(frame.ValidateAll(ui));
    // StoreInto writes back exactly -450, so the extra decimal is not rounded away.
    frame.StoreInto(*oak);
    EXPECT_EQ(oak->GetWidth(), -450);
    EXPECT_EQ(oak->GetReportAdd(), 12 * kMm);
}

TEST_F(VeneerFormTest, ADesignUsedByAnotherKindWarnsButIsAccepted)
{
    TVeneerForm form;
    form.SetVeneer(nullptr, list, false);
    ASSERT_TRUE(ShowActive(form));
    TVeneerFrame &frame = *form.Frame;
    QTest::keyClicks(frame.VeneerNameEdit, QStringLiteral("Beech"));
    // Design 5 belongs to no other kind, so no warning appears.
    SelectDesign(frame, 5);
    EXPECT_TRUE(frame.VeenerDesigKindErrorLabel->text().isEmpty());
    SelectDesign(frame, 3); // Oak's
    EXPECT_EQ(frame.VeenerDesigKindErrorLabel->text(),
              QStringLiteral("This desig kind was almost used in another veneer(s)"));
    SaveGrab(form, QStringLiteral("veneer-design-used"));
    // The warning does not block OK.
    QTest::mouseClick(form.OKButton, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.GetVeneer()->GetDesignIndex(), 3);
}

TEST_F(VeneerFormTest, AKindDoesNotWarnAboutItsOwnDesign)
{
    TVeneerFrame frame;
    frame.SetVeneer(oak, list, false);
    // Oak's own design 3 is not counted as used by another kind.
    EXPECT_TRUE(frame.VeenerDesigKindErrorLabel->text().isEmpty());
}

TEST_F(VeneerFormTest, TheRadioButtonsFollowTheCheckBox)
{
    TVeneerForm form;
    form.SetVeneer(oak, list, false);
    ASSERT_TRUE(ShowActive(form));
    TVeneerFrame &frame = *form.Frame;
    EXPECT_TRUE(frame.TakeThicknessRadioButton->isEnabled());
    // Unchecking the box disables both radio buttons.
    QTest::mouseClick(frame.WhatDoCheckBox, Qt::LeftButton);
    EXPECT_FALSE(frame.WhatDoCheckBox->isChecked());
    EXPECT_FALSE(frame.TakeThicknessRadioButton->isEnabled());
    EXPECT_FALSE(frame.AddThicknessRadioButton->isEnabled());
    QTest::mouseClick(form.OKButton, Qt::LeftButton);
    // OK then marks the thickness as unused but keeps the stored 2 mm and its sign.
    EXPECT_FALSE(oak->GetUseVeneerWidth());
    EXPECT_EQ(oak->GetWidth(), 2 * kMm);
}

TEST_F(VeneerFormTest, TheDefaultVeneerKeepsItsNameAndThickness)
{
    // Index 1 holds the built-in default kind, named "veneer".
    const IVeneerPtr standard = list->GetVeneerIdx(1);
    const int width = standard->GetWidth();
    TVeneerForm form;
    // true locks the name, the thickness and its sign, so the focus starts on the design list.
    form.SetVeneer(standard, list, true);
    ASSERT_TRUE(ShowActive(form));
    TVeneerFrame &frame = *form.Frame;
    EXPECT_FALSE(frame.VeneerNameEdit->isEnabled());
    EXPECT_FALSE(frame.VeneerWidthFloatSpinEdit->isEnabled());
    EXPECT_FALSE(frame.AddThicknessRadioButton->isEnabled());
    EXPECT_TRUE(frame.VeneerDesignKindComboBox->hasFocus());
    // Report add is the one value here that may change.
    frame.ReportAddFloatSpinEdit->SetText(QStringLiteral("3"));
    QTest::mouseClick(form.OKButton, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(standard->GetName(), QStringLiteral("veneer"));
    EXPECT_EQ(standard->GetWidth(), width);
    EXPECT_EQ(standard->GetReportAdd(), 3 * kMm);
}

TEST_F(VeneerFormTest, TheColourPickerKeepsOnlyTheChosenColour)
{
    TColorPickerFrame picker;
    picker.resize(300, 100);
    picker.SetColor(0x808080); // grey: no hue
    EXPECT_EQ(picker.GetColor(), TColor(0x808080));
    int told = 0;
    QObject::connect(&picker, &TColorPickerFrame::ColorChanged, [&told](TColor) { ++told; });
    // Green on the hue strip: a third of the way.
    picker.HueStrip->SetHue(0);
    // Emitting HueChosen acts as a pick on the strip. The picker then uses full saturation and
    // value 220 with hue 120.
    Q_EMIT picker.HueStrip->HueChosen(120);
    EXPECT_EQ(picker.GetColor(), QColorToColor(QColor::fromHsv(120, 255, 220)));
    // One notification for this one choice.
    EXPECT_EQ(told, 1);
    // The shades follow the hue; clicking one chooses it and marks it.
    TColorSwatch *pale = picker.Swatches().front();
    EXPECT_EQ(pale->Color().hsvHue(), 120);
    pale->click();
    EXPECT_EQ(picker.GetColor(), QColorToColor(pale->Color()));
    EXPECT_TRUE(pale->IsMarked());
    // Clicking a shade is a second choice, so there is a second notification.
    EXPECT_EQ(told, 2);
    // The sample shows the chosen colour.
    EXPECT_EQ(picker.ColorSample->Color().rgb(), pale->Color().rgb());
}

} // namespace
} // namespace kestrix::test
