/*
 * Tests the sheet and cut-tool dialog, which gathers a sheet's name, size and count, its saw, the
 * pre-cuts for the sheet and for its off-cuts, and the rule for keeping off-cuts, each in a frame
 * of its own. A test hands the form a sheet with SetStorageSheet, shows it, types into the fields
 * as a user does and presses OK. OK checks each field, then the sheet as a whole, and the first
 * refusal puts a balloon on the field at fault and keeps the dialog open. GetStorageSheet builds a
 * separate sheet from the fields, WriteStorageSheet copies them into an existing one, and
 * EditStorageSheet runs the whole dialog modally for a caller.
 */
#include "UiTestSupport.h"

#include "model/uCutItem.h"
#include "model/uCutTool.h"
#include "model/uGlobalLists.h"
#include "model/uStorageSheet.h"
#include "settings/uGlobalSettings.h"
#include "ui/uBalloonHint.h"
#include "ui/uCutToolFrame.h"
#include "ui/uDimensionSpinEdit.h"
#include "ui/uPreCutValuesFrame.h"
#include "ui/uSheetAndCutToolLightForm.h"
#include "ui/uSheetFrame.h"
#include "ui/uWasteAutoFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

// Compared word for word with the balloon text.
const QString kPrecisionText = QStringLiteral("Application precison was exceeded. Correct value or enlarge precision "
                                              "in application general settings");
const QString kWorkAreaText =
    QStringLiteral("Work area of material equal/less that zero. Its mayby depend of dimension of sheet and values of "
                   "coresponding precuts and/or width of curf");

// A library sheet as the dialog gets it: 2800 x 2070 mm on a saw of its own with a 4 mm kerf and no limits.
IStorageSheetPtr LibrarySheet()
{
    const IStorageSheetPtr sheet = New<TStorageSheet>(true, true);
    const ICutMaterialPtr material = sheet->GetMaterial();
    material->SetName(QStringLiteral("White melamine 18"));
    material->SetWidth(2800 * kMm);
    material->SetHeight(2070 * kMm);
    material->SetCount(12);
    const ISheetSettingsPtr settings = sheet->GetSettings();
    // The four sides in TPreCutValues are right, left, top and bottom, as the later tests show;
    // kNoPreCut on all four means no pre-cut anywhere.
    settings->SetSheetPreCutValues(TPreCutValues{kNoPreCut, kNoPreCut, kNoPreCut, kNoPreCut});
    settings->SetWastePreCutValues(TPreCutValues{kNoPreCut, kNoPreCut, kNoPreCut, kNoPreCut});
    settings->SetAddCurfWidthToSheetBase(false);
    // The fifth value is the off-cut area, 0.25e12 square units, which the dialog shows as 0.25 m2
    // in metric units.
    settings->SetAutoWasteValues(TSheetAutoWasteValues{false, true, true, true, 0.25e12, 10, 10, 1});
    const ICutToolPtr tool = OwnCutTool(*sheet);
    tool->SetCurfWidth(4 * kMm);
    // A value of 0 for the longest cut and for the strip limits means no limit.
    tool->SetMaxDistanceOfCut(0);
    tool->SetMinWidthCutDistance(0);
    tool->SetMaxWidthCutDistance(0);
    return sheet;
}

// Fixture that saves the global display unit and restores it, because SetUnit changes it for every
// form made afterwards.
class SheetFormTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        fSavedUnit = GetGlobalSettings()->GetApplicationSettings()->GetDimensionUnit();
    }
    void TearDown() override
    {
        GetGlobalSettings()->GetApplicationSettings()->SetDimensionUnit(fSavedUnit);
        UiTest::TearDown();
    }

    // Replaces the text of a field the way a user does: into the field, all of it selected, typed over.
    static void TypeInto(QWidget *aField, const QString &aText)
    {
        // Tab focus, the way a user arrives in a field. With the text all selected, a single
        // Backspace empties the field, and typed text replaces it.
        aField->setFocus(Qt::TabFocusReason);
        if (auto *edit = qobject_cast<QLineEdit *>(aField))
            edit->selectAll();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(aField))
            spin->selectAll();
        if (aText.isEmpty())
            QTest::keyClick(aField, Qt::Key_Backspace);
        else
            QTest::keyClicks(aField, aText);
    }

    static void ClickOk(TSheetAndCutToolLightForm &aForm) { QTest::mouseClick(aForm.OKButton, Qt::LeftButton); }

    static void SetUnit(TDimensionUnit aUnit)
    {
        // Forms created after this read the unit: the area label and the area value follow it.
        GetGlobalSettings()->GetApplicationSettings()->SetDimensionUnit(aUnit);
        GetGlobalSettings()->GetApplicationSettings()->SetDimensionUnit(aUnit);
    }

private:
    TDimensionUnit fSavedUnit = duMm;
};

TEST_F(SheetFormTest, OpensWithTheSheetShownAndTheNameSelected)
{
    TSheetAndCutToolLightForm form;
    form.SetStorageSheet(LibrarySheet());
    form.SetDoValidateComponentsOnExit(true);
    ASSERT_TRUE(ShowActive(form));
    SaveGrab(form, QStringLiteral("sheet-dialog"));

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Sheet properties"));
    EXPECT_TRUE(form.SheetFrame->SheetNameEdit->hasFocus());
    EXPECT_EQ(form.SheetFrame->SheetNameEdit->selectedText(), QStringLiteral("White melamine 18"));
    // Though the form was told to validate on exit, none of its frames does so after opening,
    // which is why leaving a field below brings no balloon.
    EXPECT_FALSE(form.SheetFrame->GetDoValidateComponentsOnExit());
    EXPECT_FALSE(form.CutToolFrame->GetDoValidateComponentsOnExit());
    EXPECT_FALSE(form.SheetPreCutFrame->GetDoValidateComponentsOnExit());
    EXPECT_FALSE(form.WastePreCutFrame->GetDoValidateComponentsOnExit());

    // The frame's WidthSpinEdit shows the sheet's length, 2800, and HeightSpinEdit its width,
    // 2070.
    EXPECT_EQ(form.SheetFrame->WidthSpinEdit->Text(), QStringLiteral("2800"));
    EXPECT_EQ(form.SheetFrame->HeightSpinEdit->Text(), QStringLiteral("2070"));
    EXPECT_EQ(form.CutToolFrame->CurfSpinEdit->Text(), QStringLiteral("4"));
    // The sheet's saw has no name here.
    EXPECT_FALSE(form.CutToolFrame->ToolNameEdit->isVisible());
    EXPECT_EQ(form.CutToolFrame->ToolGroupBox->title(), QStringLiteral("Value of cutting tool:"));
    EXPECT_EQ(form.SheetPreCutFrame->PreCutGroupBox->title(), QStringLiteral("Precuts values for sheet"));
    EXPECT_EQ(form.WastePreCutFrame->PreCutGroupBox->title(), QStringLiteral("Precuts values for off-cuts"));
    EXPECT_EQ(form.SheetPreCutFrame->GetType(), pcvtSheet);
    EXPECT_EQ(form.WastePreCutFrame->GetType(), pcvtOffCuts);
    // No pre-cut reads as an empty field.
    EXPECT_TRUE(form.SheetPreCutFrame->TopPreCutSpinEdit->Text().isEmpty());
    // "[m2]" holds for every metric unit and for no unit, as the unit test shows.
    EXPECT_EQ(form.WasteAutoFrame->AreaUnitLabel->text(), QStringLiteral("[m2]"));

    // A field is not checked while the user only moves on after opening.
    TypeInto(form.SheetFrame->WidthSpinEdit, QStringLiteral("abc"));
    // Tab moves focus out, and processing events lets any check on leaving the field run before
    // the balloon is looked at.
    QTest::keyClick(form.SheetFrame->WidthSpinEdit, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(ApplicationBalloonHint()->isVisible());
}

// ---- OK: the field checks and the checks of the whole sheet -------------------------------------

struct TOkCase
{
    const char *Name;
    // Decimal places set before the form is built. With 0, "2800.5" is too precise; with 1, a kerf
    // of 1000.5 passes the precision check and is refused by the range check instead.
    int Precision;
    // Typed into the dialog of LibrarySheet() before OK.
    std::function<void(TSheetAndCutToolLightForm &)> Type;
    // Empty when the dialog closes with OK.
    std::function<QWidget *(TSheetAndCutToolLightForm &)> RefusedAt;
    QString Title;
    QString Text;
};

// Failing parameters print as their name.
void PrintTo(const TOkCase &aCase, std::ostream *aOut)
{
    *aOut << aCase.Name;
}

using Form = TSheetAndCutToolLightForm;

// A click on the box of a check box or radio button (its middle may lie beyond its text).
void tick(QAbstractButton *aButton)
{
    // Clicks half the button's height in from its top-left corner, inside the indicator.
    QTest::mouseClick(aButton, Qt::LeftButton, {}, QPoint(aButton->height() / 2, aButton->height() / 2));
}

// Free counterpart of TypeInto for the case helpers; it tries the spin box before the line edit.
void type(QWidget *aField, const QString &aText)
{
    aField->setFocus(Qt::TabFocusReason);
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(aField))
        spin->selectAll();
    else if (auto *edit = qobject_cast<QLineEdit *>(aField))
        edit->selectAll();
    if (aText.isEmpty())
        QTest::keyClick(aField, Qt::Key_Backspace);
    else
        QTest::keyClicks(aField, aText);
}

// Finds the field when the case runs, since the case list is built before any form exists.
std::function<void(Form &)> typing(std::function<QWidget *(Form &)> aField, QString aText)
{
    return [aField, aText](Form &aForm) { type(aField(aForm), aText); };
}

// Runs two steps in order. Nesting gives three or more, and the field typed last ends with focus.
std::function<void(Form &)> both(std::function<void(Form &)> aFirst, std::function<void(Form &)> aSecond)
{
    return [aFirst, aSecond](Form &aForm) {
        aFirst(aForm);
        aSecond(aForm);
    };
}

// Each helper names its field by what it holds: the frame's WidthSpinEdit holds the sheet's length
// and HeightSpinEdit its width.
QWidget *sheetLength(Form &f)
{
    return f.SheetFrame->WidthSpinEdit;
}
QWidget *sheetWidth(Form &f)
{
    return f.SheetFrame->HeightSpinEdit;
}
QWidget *kerf(Form &f)
{
    return f.CutToolFrame->CurfSpinEdit;
}
QWidget *longestCut(Form &f)
{
    return f.CutToolFrame->MaxDistanceSpinEdit;
}
QWidget *narrowestStrip(Form &f)
{
    return f.CutToolFrame->MinCutSpinEdit;
}
QWidget *widestStrip(Form &f)
{
    return f.CutToolFrame->MaxCutSpinEdit;
}
QWidget *leftPreCut(Form &f)
{
    return f.SheetPreCutFrame->LeftPreCutSpinEdit;
}
QWidget *rightPreCut(Form &f)
{
    return f.SheetPreCutFrame->RightPreCutSpinEdit;
}
QWidget *topPreCut(Form &f)
{
    return f.SheetPreCutFrame->TopPreCutSpinEdit;
}
QWidget *bottomPreCut(Form &f)
{
    return f.SheetPreCutFrame->BottomPreCutSpinEdit;
}
QWidget *offCutRight(Form &f)
{
    return f.WastePreCutFrame->RightPreCutSpinEdit;
}
QWidget *preview(Form &f)
{
    // The pre-cut frame's preview, where refusals of the work area point.
    return f.SheetPreCutFrame->PaintBox;
}
QWidget *area(Form &f)
{
    return f.WasteAutoFrame->AreaSpinEdit;
}

void addKerfToPreCuts(Form &f)
{
    // Sets the box without a click, so the kerf is added to each pre-cut of the sheet.
    f.SheetPreCutFrame->AddCurfCheckBox->setChecked(true);
}

void keepOffCutsOfAnyArea(Form &f)
{
    // Both boxes are set so that automatic waste is on and the area condition counts, and the area
    // field is then checked.
    f.WasteAutoFrame->AutoWasteCheckBox->setChecked(true);
    f.WasteAutoFrame->AreaCheckBox->setChecked(true);
}

const QString kIncorrectValue = QStringLiteral("Incorrect value");
const QString kMinCutTooBig = QStringLiteral("Minimum cut width is to big (more like dimension of sheet).");
const QString kLongestBelowNarrowest = QStringLiteral("Maximum distance of cut is less than minimum cut width.");

// Runs one TOkCase per instance on a fresh form of LibrarySheet().
class SheetFormOkTest : public SheetFormTest, public ::testing::WithParamInterface<TOkCase>
{
};

// The field checks run in order, sheet before saw: a bad kerf and a zero length report the length.
// With a longest cut of 2000 and a narrowest strip of 2100 the longest cut is refused. With both
// at 2100 the narrowest strip is refused for exceeding the 2070 mm width, and a narrowest strip of
// 2000 with no longest cut passes.
TEST_P(SheetFormOkTest, ChecksTheFieldsThenTheSheet)
{
    const TOkCase &c = GetParam();
    SetPrecision(c.Precision);
    Form form;
    form.SetStorageSheet(LibrarySheet());
    ASSERT_TRUE(ShowActive(form));
    c.Type(form);
    ClickOk(form);
    TBalloonHint *balloon = ApplicationBalloonHint();
    // No RefusedAt means OK must close the dialog without a balloon.
    if (!c.RefusedAt) {
        EXPECT_FALSE(balloon->isVisible()) << balloon->Title().toStdString() << ": " << balloon->Text().toStdString();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        // After a clean OK the form no longer validates on exit.
        EXPECT_FALSE(form.GetDoValidateComponentsOnExit());
        return;
    }
    SaveGrabWithBalloon(form, QStringLiteral("sheet-refused-") + QLatin1String(c.Name));
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), QDialog::Accepted);
    ASSERT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->Control(), c.RefusedAt(form));
    EXPECT_EQ(balloon->Title(), c.Title);
    EXPECT_EQ(balloon->Text(), c.Text);
    // After a refusal, validation on exit stays on, so leaving a field afterwards is checked at
    // once.
    EXPECT_TRUE(form.GetDoValidateComponentsOnExit());
}

// Worked numbers on the 2800 x 2070 mm board. Left and right pre-cuts of 1400 each leave no length
// and are refused, with or without the kerf added; 1400 and 1399 leave 1 mm and pass. Top and
// bottom of 1035 each leave no width. A top pre-cut of 2071 exceeds the width and an off-cut right
// of 2801 the length. The board's area is 2.8 x 2.07 = 5.796 m2, so keeping off-cuts of 6 m2 is
// refused and 5.795 passes. A length of 10001 exceeds the 10000 mm maximum.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetFormOkTest,
    ::testing::Values(
        TOkCase{"unchanged", 0, [](Form &) {}, nullptr, {}, {}},
        TOkCase{"half_a_millimetre_is_too_precise", 0, typing(sheetLength, QStringLiteral("2800.5")), sheetLength,
                QStringLiteral("Incorrect sheet dimension"), kPrecisionText},
        TOkCase{
            "longer_than_ten_metres", 0, typing(sheetLength, QStringLiteral("10001")), sheetLength,
            QStringLiteral("Incorrect sheet dimension"),
            QStringLiteral("Dimension of sheet must be numeric value beetwen 1 mm and maximum sheet size: 10000 mm.")},
        TOkCase{"no_width", 0, typing(sheetWidth, QString()), sheetWidth, QStringLiteral("Incorrect sheet dimension"),
                kPrecisionText},
        // The first refusal ends the checks: the sheet comes before the saw.
        TOkCase{
            "length_before_kerf", 0, both(typing(kerf, QStringLiteral("x")), typing(sheetLength, QStringLiteral("0"))),
            sheetLength, QStringLiteral("Incorrect sheet dimension"),
            QStringLiteral("Dimension of sheet must be numeric value beetwen 1 mm and maximum sheet size: 10000 mm.")},
        TOkCase{"kerf_of_a_metre_and_a_half_millimetre_is_too_precise", 0, typing(kerf, QStringLiteral("1000.5")), kerf,
                QStringLiteral("Incorrect curf value"), kPrecisionText},
        TOkCase{"kerf_over_a_metre", 1, typing(kerf, QStringLiteral("1000.5")), kerf,
                QStringLiteral("Incorrect curf value"),
                QStringLiteral("Value of curf must be numeric beetwen 0.0 mm and maximum value of curf: 1000.0 mm.")},
        TOkCase{"kerf_of_nought", 0, typing(kerf, QStringLiteral("0")), nullptr, {}, {}},
        TOkCase{"no_longest_cut_with_any_narrowest_strip",
                0,
                typing(narrowestStrip, QStringLiteral("2000")),
                nullptr,
                {},
                {}},
        TOkCase{"longest_cut_below_narrowest_strip", 0,
                both(typing(longestCut, QStringLiteral("2000")), typing(narrowestStrip, QStringLiteral("2100"))),
                longestCut, kIncorrectValue, kLongestBelowNarrowest},
        TOkCase{"narrowest_strip_wider_than_the_board_without_limit", 0, typing(narrowestStrip, QStringLiteral("2100")),
                narrowestStrip, kIncorrectValue, kMinCutTooBig},
        TOkCase{"narrowest_strip_wider_than_the_board_within_the_longest_cut", 0,
                both(typing(longestCut, QStringLiteral("2100")), typing(narrowestStrip, QStringLiteral("2100"))),
                narrowestStrip, kIncorrectValue, kMinCutTooBig},
        TOkCase{"longest_cut_shorter_than_the_board", 0, typing(longestCut, QStringLiteral("2000")), longestCut,
                kIncorrectValue, QStringLiteral("Maximum distance of cut is less than smaller of sheet's dimensions.")},
        TOkCase{"negative_narrowest_strip", 0, typing(narrowestStrip, QStringLiteral("-5")), narrowestStrip,
                kIncorrectValue, QStringLiteral("The value can not be less than 0 (0 means no limit).")},
        TOkCase{"widest_strip_too_precise", 0, typing(widestStrip, QStringLiteral("600.25")), widestStrip,
                kIncorrectValue, kPrecisionText},
        TOkCase{
            "pre_cut_across_the_whole_width", 0, typing(topPreCut, QStringLiteral("2071")), topPreCut,
            QStringLiteral("Incorrect Precut value"),
            QStringLiteral("Value of Precut must be numeric beetwen 0 mm and corresponding dimension of sheet: 2070 "
                           "mm.")},
        TOkCase{
            "off_cut_pre_cut_along_the_length", 0, typing(offCutRight, QStringLiteral("2801")), offCutRight,
            QStringLiteral("Incorrect Precut value"),
            QStringLiteral("Value of Precut must be numeric beetwen 0 mm and corresponding dimension of sheet: 2800 "
                           "mm.")},
        TOkCase{"empty_pre_cut", 0, typing(leftPreCut, QString()), nullptr, {}, {}},
        TOkCase{"pre_cuts_with_kerf_leave_no_length", 0,
                both(both(typing(leftPreCut, QStringLiteral("1400")), typing(rightPreCut, QStringLiteral("1400"))),
                     addKerfToPreCuts),
                preview, QStringLiteral("Incorrect dimension of work area"), kWorkAreaText},
        TOkCase{"pre_cuts_without_kerf_leave_nothing", 0,
                both(typing(leftPreCut, QStringLiteral("1400")), typing(rightPreCut, QStringLiteral("1400"))), preview,
                QStringLiteral("Incorrect dimension of work area"), kWorkAreaText},
        TOkCase{"pre_cuts_leave_one_millimetre",
                0,
                both(typing(leftPreCut, QStringLiteral("1400")), typing(rightPreCut, QStringLiteral("1399"))),
                nullptr,
                {},
                {}},
        TOkCase{"pre_cuts_leave_no_width", 0,
                both(typing(topPreCut, QStringLiteral("1035")), typing(bottomPreCut, QStringLiteral("1035"))), preview,
                QStringLiteral("Incorrect dimension of work area"), kWorkAreaText},
        TOkCase{"off_cuts_kept_larger_than_the_board", 0, both(keepOffCutsOfAnyArea, typing(area, QStringLiteral("6"))),
                area, kIncorrectValue,
                QStringLiteral("Suficient area in waste automatization is to big (more like area of sheet).")},
        TOkCase{"off_cuts_kept_as_large_as_the_board",
                0,
                both(keepOffCutsOfAnyArea, typing(area, QStringLiteral("5.795"))),
                nullptr,
                {},
                {}}),
    [](const ::testing::TestParamInfo<TOkCase> &aInfo) { return std::string(aInfo.param.Name); });

TEST_F(SheetFormTest, TheWorkAreaIsShownOnThePreviewAtTheSideAtFault)
{
    Form form;
    form.SetStorageSheet(LibrarySheet());
    ASSERT_TRUE(ShowActive(form));
    QWidget *paintBox = form.SheetPreCutFrame->PaintBox;
    TBalloonHint *balloon = ApplicationBalloonHint();

    // 2000 + 800 = 2800 takes the whole length, leaving no work length.
    type(form.SheetPreCutFrame->LeftPreCutSpinEdit, QStringLiteral("2000"));
    type(form.SheetPreCutFrame->RightPreCutSpinEdit, QStringLiteral("800"));
    ClickOk(form);
    ASSERT_TRUE(balloon->isVisible());
    // For a missing length the balloon points at a third of the preview's width, halfway down.
    EXPECT_EQ(balloon->Anchor(), paintBox->mapToGlobal(QPoint(paintBox->width() / 3, paintBox->height() / 2)));
    SaveGrabWithBalloon(form, QStringLiteral("sheet-refused-work-length"));

    // With the right pre-cut emptied the length is fine again, and a top pre-cut of 2070 takes the
    // whole width instead.
    type(form.SheetPreCutFrame->RightPreCutSpinEdit, QString());
    type(form.SheetPreCutFrame->TopPreCutSpinEdit, QStringLiteral("2070"));
    ClickOk(form);
    ASSERT_TRUE(balloon->isVisible());
    // For a missing width it points at three quarters of the width, halfway down.
    EXPECT_EQ(balloon->Anchor(), paintBox->mapToGlobal(QPoint(paintBox->width() * 3 / 4, paintBox->height() / 2)));
}

TEST_F(SheetFormTest, AReelNeedsNoWorkLength)
{
    const IStorageSheetPtr sheet = LibrarySheet();
    sheet->GetSettings()->SetItsReel(true);
    Form form;
    form.SetStorageSheet(sheet);
    ASSERT_TRUE(ShowActive(form));
    EXPECT_TRUE(form.SheetPreCutFrame->ItsReel());
    // A left pre-cut as long as the board: a reel goes on.
    type(form.SheetPreCutFrame->LeftPreCutSpinEdit, QStringLiteral("5000"));
    SaveGrab(form, QStringLiteral("sheet-dialog-reel"));
    ClickOk(form);
    // Accepted although 5000 is longer than the 2800 mm board.
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(SheetFormTest, ACountAboveTheMaximumBecomesTheMaximum)
{
    Form form;
    form.SetStorageSheet(LibrarySheet());
    ASSERT_TRUE(ShowActive(form));
    type(form.SheetFrame->SheetCountIntSpinEdit, QStringLiteral("250000"));
    // The field shows the number as typed; it is only limited when OK is pressed.
    EXPECT_EQ(form.SheetFrame->SheetCountIntSpinEdit->text(), QStringLiteral("250000"));
    ClickOk(form);
    EXPECT_FALSE(ApplicationBalloonHint()->isVisible());
    ASSERT_EQ(form.result(), QDialog::Accepted);
    // OK brings the field down to kMaximumSheetCount, and the material stores a count of 100000.
    EXPECT_EQ(form.SheetFrame->SheetCountIntSpinEdit->value(), kMaximumSheetCount);
    EXPECT_EQ(form.GetStorageSheet()->GetMaterial()->GetCount(), 100000);
}

TEST_F(SheetFormTest, AfterARefusalLeavingAFieldChecksIt)
{
    Form form;
    form.SetStorageSheet(LibrarySheet());
    ASSERT_TRUE(ShowActive(form));
    // 2000 is over the 1000 mm maximum kerf, so OK is refused at the kerf and validation on exit
    // is switched on.
    type(form.CutToolFrame->CurfSpinEdit, QStringLiteral("2000"));
    ClickOk(form);
    TBalloonHint *balloon = ApplicationBalloonHint();
    ASSERT_EQ(balloon->Control(), form.CutToolFrame->CurfSpinEdit);
    type(form.CutToolFrame->CurfSpinEdit, QStringLiteral("4"));
    balloon->HideBalloon();
    // 3000 is over the 2070 mm width; leaving the field with Tab brings the balloon without OK
    // being pressed.
    type(form.SheetPreCutFrame->TopPreCutSpinEdit, QStringLiteral("3000"));
    QTest::keyClick(form.SheetPreCutFrame->TopPreCutSpinEdit, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->Control(), form.SheetPreCutFrame->TopPreCutSpinEdit);
    EXPECT_EQ(balloon->Title(), QStringLiteral("Incorrect Precut value"));
}

// ---- Values in and out -----------------------------------------------------------------------------

TEST_F(SheetFormTest, EveryValueComesBackAsItWasShown)
{
    SetPrecision(0);
    const IStorageSheetPtr sheet = LibrarySheet();
    const ICutMaterialPtr material = sheet->GetMaterial();
    // 2800.5 mm, more exact than zero decimal places allow.
    material->SetWidth(2800500); // more decimals than the precision: opening never rounds
    material->SetHeight(2070 * kMm);
    material->SetCount(0);
    const ISheetSettingsPtr settings = sheet->GetSettings();
    settings->SetSheetStructur(true);
    settings->SetUseSheetRegistry(true);
    settings->SetUseWasteStorage(true);
    settings->SetWasteStoragePrecent(37.5);
    // Right 12.5 mm, left -10000 (a negative value, read as no pre-cut), top 0 and bottom 8 mm.
    settings->SetSheetPreCutValues(TPreCutValues{12500, -10000, 0, 8 * kMm});
    settings->SetAddCurfWidthToSheetBase(true);
    settings->SetWastePreCutValues(TPreCutValues{-1, 5 * kMm, 3 * kMm, -1});
    settings->SetAddCurfWidthToWasteBase(false);
    settings->SetStripBaseValue(7 * kMm);
    const TSheetAutoWasteValues rule{true, false, true, false, 0.1234567e12, 15, 7, 2};
    settings->SetAutoWasteValues(rule);
    const ICutToolPtr tool = sheet->GetCutTool();
    tool->SetCurfWidth(4200);
    tool->SetMaxDistanceOfCut(3100 * kMm);
    tool->SetMinWidthCutDistance(30 * kMm);
    tool->SetMaxWidthCutDistance(1200 * kMm);
    tool->SetCutStripeKind(cskVertical);
    tool->SetMultiSchemeCutting(false);
    tool->SetPacketCutting(true);
    const QString toolName = tool->GetName();

    Form form;
    form.SetStorageSheet(sheet);
    ASSERT_TRUE(ShowActive(form));
    EXPECT_TRUE(form.CutToolFrame->VerticalRadioButton->isChecked());
    // 12.5 mm is shown as "12.5" despite zero decimal places; the negative left pre-cut is shown
    // as an empty field.
    EXPECT_EQ(form.SheetPreCutFrame->RightPreCutSpinEdit->Text(), QStringLiteral("12.5"));
    EXPECT_TRUE(form.SheetPreCutFrame->LeftPreCutSpinEdit->Text().isEmpty());

    const IStorageSheetPtr built = form.GetStorageSheet();
    // GetStorageSheet builds a sheet object of its own, with its own settings, but with the same
    // cut tool object as before.
    EXPECT_NE(built, sheet);
    EXPECT_EQ(built->GetMaterial()->GetName(), material->GetName());
    EXPECT_EQ(built->GetMaterial()->GetWidth(), 2800500);
    EXPECT_EQ(built->GetMaterial()->GetHeight(), 2070 * kMm);
    EXPECT_EQ(built->GetMaterial()->GetCount(), 0);
    const ISheetSettingsPtr got = built->GetSettings();
    EXPECT_NE(got, settings);
    EXPECT_TRUE(got->GetSheetStructur());
    EXPECT_FALSE(got->GetItsReel());
    EXPECT_TRUE(got->GetUseSheetRegistry());
    EXPECT_TRUE(got->GetUseWasteStorage());
    EXPECT_EQ(got->GetWasteStoragePrecent(), 37.5);
    // The negative left pre-cut comes back as -10000, not as kNoPreCut, and the waste pre-cuts of
    // -1 come back as -1.
    EXPECT_EQ(got->GetSheetPreCutValues(), (TPreCutValues{12500, -10000, 0, 8 * kMm}));
    EXPECT_TRUE(got->GetAddCurfWidthToSheetBase());
    EXPECT_EQ(got->GetWastePreCutValues(), (TPreCutValues{-1, 5 * kMm, 3 * kMm, -1}));
    EXPECT_FALSE(got->GetAddCurfWidthToWasteBase());
    EXPECT_EQ(got->GetStripBaseValue(), 7 * kMm);
    EXPECT_EQ(got->GetAutoWasteValues(), rule);
    EXPECT_EQ(built->GetCutTool(), tool);

    // The tool frame's own tool carries the values as shown in its fields.
    const ICutToolPtr typed = form.CutToolFrame->GetCutTool();
    EXPECT_EQ(typed->GetCurfWidth(), 4200);
    EXPECT_EQ(typed->GetMaxDistanceOfCut(), 3100 * kMm);
    EXPECT_EQ(typed->GetMinWidthCutDistance(), 30 * kMm);
    EXPECT_EQ(typed->GetMaxWidthCutDistance(), 1200 * kMm);
    EXPECT_EQ(typed->GetCutStripeKind(), cskVertical);
    EXPECT_FALSE(typed->GetMultiSchemeCutting());
    EXPECT_TRUE(typed->GetPacketCutting());

    // OK as it stands, and written back: nothing changes.
    ClickOk(form);
    ASSERT_EQ(form.result(), QDialog::Accepted);
    // WriteStorageSheet keeps the sheet's material, settings and tool objects and writes into
    // them, so the tool keeps its name.
    form.WriteStorageSheet(*sheet);
    EXPECT_EQ(sheet->GetMaterial(), material);
    EXPECT_EQ(material->GetWidth(), 2800500);
    EXPECT_EQ(sheet->GetSettings(), settings);
    EXPECT_EQ(settings->GetSheetPreCutValues(), (TPreCutValues{12500, -10000, 0, 8 * kMm}));
    EXPECT_EQ(settings->GetWasteStoragePrecent(), 37.5);
    EXPECT_EQ(settings->GetAutoWasteValues(), rule);
    EXPECT_EQ(sheet->GetCutTool(), tool);
    EXPECT_EQ(tool->GetCurfWidth(), 4200);
    EXPECT_EQ(tool->GetCutStripeKind(), cskVertical);
    EXPECT_EQ(tool->GetName(), toolName);
}

TEST_F(SheetFormTest, TypedValuesAreWrittenIntoTheSheet)
{
    const IStorageSheetPtr sheet = LibrarySheet();
    Form form;
    form.SetStorageSheet(sheet);
    ASSERT_TRUE(ShowActive(form));
    // The two trailing blanks are dropped when the name is stored.
    type(form.SheetFrame->SheetNameEdit, QStringLiteral("Birch plywood 18  "));
    type(form.SheetFrame->WidthSpinEdit, QStringLiteral("2500"));
    type(form.SheetFrame->HeightSpinEdit, QStringLiteral("1250"));
    type(form.CutToolFrame->CurfSpinEdit, QStringLiteral("3"));
    tick(form.CutToolFrame->HorizontalRadioButton);
    type(form.SheetPreCutFrame->TopPreCutSpinEdit, QStringLiteral("10"));
    type(form.WastePreCutFrame->LeftPreCutSpinEdit, QStringLiteral("0"));
    tick(form.WasteAutoFrame->AutoWasteCheckBox);
    type(form.WasteAutoFrame->PrecentIntSpinEdit, QStringLiteral("25"));
    ClickOk(form);
    ASSERT_EQ(form.result(), QDialog::Accepted);
    form.WriteStorageSheet(*sheet);
    EXPECT_EQ(sheet->GetMaterial()->GetName(), QStringLiteral("Birch plywood 18"));
    EXPECT_EQ(sheet->GetMaterial()->GetWidth(), 2500 * kMm);
    EXPECT_EQ(sheet->GetMaterial()->GetHeight(), 1250 * kMm);
    EXPECT_EQ(sheet->GetCutTool()->GetCurfWidth(), 3 * kMm);
    EXPECT_EQ(sheet->GetCutTool()->GetCutStripeKind(), cskHorizontal);
    // Only the top pre-cut was typed; the other sides stay as none.
    EXPECT_EQ(sheet->GetSettings()->GetSheetPreCutValues(), (TPreCutValues{kNoPreCut, kNoPreCut, 10 * kMm, kNoPreCut}));
    // 0 is a pre-cut (the kerf alone when it is added); empty is none.
    EXPECT_EQ(sheet->GetSettings()->GetWastePreCutValues(), (TPreCutValues{kNoPreCut, 0, kNoPreCut, kNoPreCut}));
    EXPECT_EQ(sheet->GetSettings()->GetAutoWasteValues().SufWastePrecent, 25);
}

TEST_F(SheetFormTest, AnEmptiedPreCutIsStoredAsNone)
{
    const IStorageSheetPtr sheet = LibrarySheet();
    sheet->GetSettings()->SetSheetPreCutValues(TPreCutValues{10 * kMm, 10 * kMm, 10 * kMm, 10 * kMm});
    Form form;
    form.SetStorageSheet(sheet);
    ASSERT_TRUE(ShowActive(form));
    type(form.SheetPreCutFrame->BottomPreCutSpinEdit, QString());
    ClickOk(form);
    ASSERT_EQ(form.result(), QDialog::Accepted);
    const TPreCutValues stored = form.GetStorageSheet()->GetSettings()->GetSheetPreCutValues();
    // An emptied pre-cut is stored as a negative value, which means none.
    EXPECT_LT(stored.BottomWidth, 0);
    EXPECT_EQ(stored.TopWidth, 10 * kMm);
    // The sheet takes it as no pre-cut: its work area keeps the whole width below the top trim.
    form.WriteStorageSheet(*sheet);
    // 2070 - 10 = 2060 mm: the top trim alone, with no bottom trim and no kerf, since LibrarySheet
    // does not add the kerf to the sheet's pre-cuts.
    EXPECT_EQ(sheet->GetWorkArea().Height, 2060 * kMm);
}

TEST_F(SheetFormTest, TheAreaIsShownInTheAreaUnitOfTheDisplayUnit)
{
    struct TUnitCase
    {
        TDimensionUnit Unit;
        QString Label;
        double Shown;
        double Divisor;
    };
    // Metric units and no unit show the area in m2, dividing by 1e12. Inches show square yards:
    // 0.25e12 / 8.3612736e11 is about 0.299.
    const TUnitCase cases[] = {{duMm, QStringLiteral("[m2]"), 0.25, 1e12},
                               {duCm, QStringLiteral("[m2]"), 0.25, 1e12},
                               {duM, QStringLiteral("[m2]"), 0.25, 1e12},
                               {duServiceNoUnit, QStringLiteral("[m2]"), 0.25, 1e12},
                               {duInches, QStringLiteral("[sq yd]"), 0.299, 8.3612736e11}};
    for (const TUnitCase &c : cases) {
        SCOPED_TRACE(int(c.Unit));
        SetUnit(c.Unit);
        Form form;
        form.SetStorageSheet(LibrarySheet());
        EXPECT_EQ(form.WasteAutoFrame->AreaUnitLabel->text(), c.Label);
        EXPECT_DOUBLE_EQ(form.WasteAutoFrame->AreaSpinEdit->value(), c.Shown);
        // Untouched, the stored area stands; a new one is taken in the unit shown.
        EXPECT_EQ(form.WasteAutoFrame->GetAutoWasteValues().SufWasteArea, 0.25e12);
        // 1.5 typed in the unit shown is stored as 1.5 times that unit's divisor.
        form.WasteAutoFrame->AreaSpinEdit->setValue(1.5);
        EXPECT_DOUBLE_EQ(form.WasteAutoFrame->GetAutoWasteValues().SufWasteArea, 1.5 * c.Divisor);
    }
    // Yards share the square-yard text, and feet share the inches' divisor.
    EXPECT_EQ(AreaUnitText(duYard), QStringLiteral("sq yd"));
    EXPECT_EQ(AreaUnitDivisor(duFeet), 8.3612736e11);
}

// ---- The board in the pre-cut frames ---------------------------------------------------------------

TEST_F(SheetFormTest, TheBoardAndTheKerfAreCopiedIntoBothPreCutFrames)
{
    Form form;
    form.SetStorageSheet(LibrarySheet());
    ASSERT_TRUE(ShowActive(form));
    for (TPreCutValuesFrame *frame : {form.SheetPreCutFrame, form.WastePreCutFrame}) {
        EXPECT_EQ(frame->SheetLength(), 2800 * kMm);
        EXPECT_EQ(frame->SheetWidth(), 2070 * kMm);
        EXPECT_EQ(frame->Curf(), 4 * kMm);
    }
    // The fields take the new board, and both pre-cut frames are expected to follow it at once.
    type(form.SheetFrame->WidthSpinEdit, QStringLiteral("3050"));
    type(form.SheetFrame->HeightSpinEdit, QStringLiteral("1220"));
    type(form.CutToolFrame->CurfSpinEdit, QStringLiteral("3"));
    // Ticking the reel box changes nothing: the frames keep the sheet's own reel state.
    tick(form.SheetFrame->ReelCheckBox);
    ASSERT_TRUE(form.SheetFrame->ReelCheckBox->isChecked());
    for (TPreCutValuesFrame *frame : {form.SheetPreCutFrame, form.WastePreCutFrame}) {
        EXPECT_EQ(frame->SheetLength(), 3050 * kMm);
        EXPECT_EQ(frame->SheetWidth(), 1220 * kMm);
        EXPECT_EQ(frame->Curf(), 3 * kMm);
        EXPECT_FALSE(frame->ItsReel());
        EXPECT_FALSE(form.CutToolFrame->GetItsReel());
    }
    // The preview's data follows the new length as well.
    EXPECT_EQ(form.SheetPreCutFrame->PaintBox->Data().Length, 3050 * kMm);
    // The bounds of the pre-cuts follow the board as typed.
    type(form.SheetPreCutFrame->TopPreCutSpinEdit, QStringLiteral("1300"));
    ClickOk(form);
    // 1300 was within the old 2070 mm width but is over the new 1220 mm.
    EXPECT_EQ(ApplicationBalloonHint()->Text(),
              QStringLiteral("Value of Precut must be numeric beetwen 0 mm and corresponding dimension of sheet: 1220 "
                             "mm."));
}

TEST_F(SheetFormTest, AChangeDuringACopyIsCopiedAfterIt)
{
    Form form;
    form.SetStorageSheet(LibrarySheet());
    // Something that reacts to the first frame's new board by changing the board again, as a frame
    // that corrected the user's input would.
    bool once = false;
    QObject::connect(form.SheetPreCutFrame, &TPreCutValuesFrame::SheetValuesChanged, &form, [&] {
        if (once)
            return;
        once = true;
        form.SheetFrame->HeightSpinEdit->SetText(QStringLiteral("1830"));
    });
    // The form is never shown; setting the text alone copies the board into the frames.
    form.SheetFrame->WidthSpinEdit->SetText(QStringLiteral("3660"));
    // Both frames end with 3660 x 1830: the height set inside the handler reaches the second frame
    // as well, rather than the older board.
    for (TPreCutValuesFrame *frame : {form.SheetPreCutFrame, form.WastePreCutFrame}) {
        EXPECT_EQ(frame->SheetLength(), 3660 * kMm);
        EXPECT_EQ(frame->SheetWidth(), 1830 * kMm);
    }
}

TEST_F(SheetFormTest, ThePreviewHatchesThePreCutStrips)
{
    TPreCutPreviewData data;
    data.Length = 2800 * kMm;
    data.Width = 1400 * kMm;
    data.Curf = 4 * kMm;
    data.PreCuts = TPreCutValues{kNoPreCut, 200 * kMm, kNoPreCut, 0};
    data.AddCurf = false;
    // Paints the preview into a 400 x 200 white image.
    const auto paint = [](const TPreCutPreviewData &aData) {
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintPreCutPreview(painter, image.rect(), aData);
        return image;
    };
    const auto boardColorAt = [](const QImage &aImage, int aX, int aY) {
        const QColor c = aImage.pixelColor(aX, aY);
        return c.red() > 200 && c.green() > 200 && c.blue() < 220 && c.blue() > 180;
    };
    // Looks for a reddish pixel, red over 150 and green under 100, in an 8 x 8 block starting at
    // the point given, since a hatched strip also has gaps.
    const auto stripAt = [](const QImage &aImage, int aX, int aY) {
        for (int dx = 0; dx < 8; ++dx)
            for (int dy = 0; dy < 8; ++dy) {
                const QColor c = aImage.pixelColor(aX + dx, aY + dy);
                if (c.red() > 150 && c.green() < 100)
                    return true;
            }
        return false;
    };
    // The board fills the picture's width less the room for the width text: its left strip is a
    // fourteenth of the board, its bottom strip of 0 mm takes nothing.
    QImage image = paint(data);
    const int middle = image.height() / 2;
    int left = 0;
    // Scans right at mid height to the first pixel that is not white: the board's left edge.
    while (left < image.width() && image.pixelColor(left, middle) == Qt::white)
        ++left;
    ASSERT_LT(left, image.width() / 4);
    // The 200 mm left strip is a fourteenth of the 2800 mm board, so its hatching shows 3 pixels
    // in from the edge.
    EXPECT_TRUE(stripAt(image, left + 3, middle));
    // 30 pixels left of the centre lies past the left strip, on the plain board.
    EXPECT_TRUE(boardColorAt(image, image.width() / 2 - 30, middle));

    // With the kerf added a pre-cut of 0 is a strip too, and an empty side stays empty.
    data.AddCurf = true;
    image = paint(data);
    int bottom = image.height() - 1;
    // Scans up from the bottom, a third of the way across, to the board's lower edge, where the 0
    // mm bottom pre-cut with the kerf added makes a strip.
    while (bottom > 0 && image.pixelColor(image.width() / 3, bottom) == Qt::white)
        --bottom;
    EXPECT_TRUE(stripAt(image, image.width() / 3, bottom - 4));
    int top = 0;
    // Scans down to the first pixel coloured 0x404040; just below it, the top side with no pre-cut
    // shows plain board.
    while (top < image.height() && image.pixelColor(image.width() / 3, top) != QColor(0x40, 0x40, 0x40))
        ++top;
    EXPECT_TRUE(boardColorAt(image, image.width() / 3, top + 3));

    // A board without a width has nothing to show.
    data.Width = 0;
    image = paint(data);
    // With no width, the centre of the picture stays white.
    EXPECT_EQ(image.pixelColor(image.width() / 2, middle), QColor(Qt::white));
}

// ---- The caller's door -----------------------------------------------------------------------------

TEST_F(SheetFormTest, EditingANewSheetWritesItsValuesOnOkAndLeavesOtherSheetsAlone)
{
    TDefaultStorageSheetValues defaults = GetGlobalSettings()->GetDefaultStorageSheetValues();
    const TDefaultStorageSheetValues saved = defaults;
    defaults.Name = QStringLiteral("New board");
    defaults.Width = 2440 * kMm;
    defaults.Height = 1220 * kMm;
    GetGlobalSettings()->SetDefaultStorageSheetValues(defaults);
    const IStorageSheetPtr sheet = NewStorageSheet();
    // The changed defaults are in force only while NewStorageSheet builds the sheet, and are put
    // back at once for later tests.
    GetGlobalSettings()->SetDefaultStorageSheetValues(saved);
    const ICutToolPtr standard = GlobalCutTools()->GetCutToolIdx(0);
    const int standardKerf = standard->GetCurfWidth();
    // The new sheet has a tool of its own, not the first listed tool.
    ASSERT_NE(sheet->GetCutTool(), standard);
    EXPECT_EQ(sheet->GetMaterial()->GetName(), QStringLiteral("New board"));

    QString caption;
    // With a delay of 0 this runs once EditStorageSheet's modal dialog is up; it reads the dialog,
    // types into it and presses OK.
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TSheetAndCutToolLightForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        caption = form->windowTitle();
        EXPECT_EQ(form->SheetFrame->WidthSpinEdit->Text(), QStringLiteral("2440"));
        type(form->SheetFrame->SheetNameEdit, QStringLiteral("Oak 19"));
        type(form->CutToolFrame->CurfSpinEdit, QStringLiteral("5"));
        ClickOk(*form);
    });
    ASSERT_TRUE(EditStorageSheet(sheet, QStringLiteral("Sheet properties"), nullptr));
    EXPECT_EQ(caption, QStringLiteral("Sheet properties"));
    EXPECT_EQ(sheet->GetMaterial()->GetName(), QStringLiteral("Oak 19"));
    EXPECT_EQ(sheet->GetCutTool()->GetCurfWidth(), 5 * kMm);
    // The first listed tool keeps its kerf; only the sheet's own tool took the 5 mm.
    EXPECT_EQ(standard->GetCurfWidth(), standardKerf);

    // Cancel writes nothing.
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TSheetAndCutToolLightForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        type(form->SheetFrame->SheetNameEdit, QStringLiteral("Pine"));
        QTest::mouseClick(form->CancelButton, Qt::LeftButton);
    });
    // Cancel gives false, and the name typed in the dialog is not written.
    EXPECT_FALSE(EditStorageSheet(sheet, QStringLiteral("Sheet properties"), nullptr));
    EXPECT_EQ(sheet->GetMaterial()->GetName(), QStringLiteral("Oak 19"));
    // A null sheet gives false.
    EXPECT_FALSE(EditStorageSheet(nullptr, QStringLiteral("Sheet properties"), nullptr));
}

TEST_F(SheetFormTest, ASheetOnTheSharedToolGetsItsOwnWhenWritten)
{
    // A sheet made the plain way sits on the first listed tool, which every new sheet shares.
    const IStorageSheetPtr sheet = New<TStorageSheet>(true, true);
    const ICutToolPtr shared = GlobalCutTools()->GetCutToolIdx(0);
    ASSERT_EQ(sheet->GetCutTool(), shared);
    Form form;
    form.SetStorageSheet(sheet);
    // The form is never shown; the kerf is set straight in the field.
    form.CutToolFrame->CurfSpinEdit->SetText(QStringLiteral("6"));
    form.WriteStorageSheet(*sheet);
    // Writing gives the sheet a tool of its own with the 6 mm kerf. The shared tool keeps its 4
    // mm, and the new tool is not visible.
    EXPECT_NE(sheet->GetCutTool(), shared);
    EXPECT_EQ(sheet->GetCutTool()->GetCurfWidth(), 6 * kMm);
    EXPECT_EQ(shared->GetCurfWidth(), 4 * kMm);
    EXPECT_FALSE(sheet->GetCutTool()->GetVisible());
}

} // namespace
} // namespace kestrix::test
