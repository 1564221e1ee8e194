/*
 * Tests the off-cut dialog, which is filled from a waste through SetWaste, shown, and then either
 * accepted with OK or dismissed with Cancel. On OK the dialog checks its values. If a value is
 * refused, the dialog stays open and the shared application balloon hint points at the control
 * that failed. Otherwise the edited values are written into the same waste object. Each test shows
 * the form active so that focus, selection and balloon placement behave as they do for a user, and
 * some tests save a grab of the result.
 */
#include "UiTestSupport.h"

#include "model/uCutItem.h"
#include "ui/uBalloonHint.h"
#include "ui/uDimensionSpinEdit.h"
#include "ui/uItemFrame.h"
#include "ui/uWasteForm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

class WasteFormTest : public UiTest
{
protected:
    // Builds a cut waste from a name, a length and width in internal units (callers multiply
    // millimetres by kMm) and a count. The final constructor flag is always false here.
    static ICutWastePtr MakeWaste(const QString &aName, int aLength, int aWidth, int aCount)
    {
        return New<TCutWaste>(aName, aLength, aWidth, aCount, false);
    }
};

TEST_F(WasteFormTest, AnOffCutHasNoGrainAndMayShowACountOfNought)
{
    TWasteForm form(false, MakeSheet(TUiSheet()));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Off-cut properties"));
    EXPECT_EQ(form.OKButton->text(), QStringLiteral("OK"));
    // Passing true as the first argument makes the button read "Add..." instead of "OK". A null
    // sheet is accepted for construction.
    EXPECT_EQ(TWasteForm(true, nullptr).OKButton->text(), QStringLiteral("Add..."));
    form.SetWaste(MakeWaste(QStringLiteral("Rest"), 900 * kMm, 450 * kMm, 0));
    ASSERT_TRUE(ShowActive(form));
    // The structure check box stays hidden because off-cuts carry no grain.
    EXPECT_FALSE(form.WasteValueFrame->StructureCheckBox->isVisible());
    EXPECT_EQ(form.WasteValueFrame->CountIntSpinEdit->value(), 0);
    EXPECT_TRUE(form.WasteValueFrame->NameEdit->hasFocus());
    EXPECT_EQ(form.WasteValueFrame->NameEdit->selectedText(), QStringLiteral("Rest"));
    SaveGrab(form, QStringLiteral("offcut-edit"));

    // A count of nought can be shown but not accepted. The first OK keeps the dialog open, puts
    // the balloon on the count edit and switches on checking of components on exit.
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(ApplicationBalloonHint()->Control(), form.WasteValueFrame->CountIntSpinEdit);
    EXPECT_TRUE(form.WasteValueFrame->GetDoValidateComponentsOnExit());
    // With a valid count, the second OK accepts the dialog and switches exit checking off again.
    form.WasteValueFrame->CountIntSpinEdit->setValue(2);
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.WasteValueFrame->GetDoValidateComponentsOnExit());
}

TEST_F(WasteFormTest, AnOffCutLargerThanTheSheetIsRefusedWithTheWorkArea)
{
    TWasteForm form(true, MakeSheet(TUiSheet()));
    // A waste with zero dimensions makes the width edit start empty rather than showing 0.
    const ICutWastePtr waste = MakeWaste(QString(), 0, 0, 1);
    form.SetWaste(waste);
    ASSERT_TRUE(ShowActive(form));
    TItemFrame &values = *form.WasteValueFrame;
    EXPECT_TRUE(values.WidthSpinEdit->Text().isEmpty());
    QTest::keyClicks(values.NameEdit, QStringLiteral("Big"));
    // The default sheet has a 2800 mm work area, so a width of 3000 fails. The balloon names that
    // limit.
    values.WidthSpinEdit->SetText(QStringLiteral("3000"));
    values.HeightSpinEdit->SetText(QStringLiteral("500"));
    form.OKButton->click();
    TBalloonHint *balloon = ApplicationBalloonHint();
    ASSERT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->Control(), values.WidthSpinEdit);
    EXPECT_EQ(balloon->Title(), QStringLiteral("Incorrect dimension value"));
    EXPECT_TRUE(balloon->Text().contains(QStringLiteral("work area: 2800 mm")));
    SaveGrabWithBalloon(form, QStringLiteral("offcut-refused"));
    EXPECT_TRUE(form.isVisible());
    // Closing the dialog takes the balloon with it and leaves the off-cut as it was.
    form.CancelButton->click();
    EXPECT_FALSE(balloon->isVisible());
    // The width is still 0 after Cancel, which shows that nothing reaches the waste before
    // acceptance.
    EXPECT_EQ(waste->GetWidth(), 0);
}

TEST_F(WasteFormTest, AReelRemnantIsStoredWithTheSmallestLength)
{
    TUiSheet reel;
    // Marking the sheet as a reel makes the width field unusable in the dialog.
    reel.Reel = true;
    TWasteForm form(true, MakeSheet(reel));
    const ICutWastePtr waste = MakeWaste(QString(), 0, 0, 1);
    form.SetWaste(waste);
    ASSERT_TRUE(ShowActive(form));
    TItemFrame &values = *form.WasteValueFrame;
    QTest::keyClicks(values.NameEdit, QStringLiteral("_roll end"));
    // On a reel the width edit shows "Reel" and is disabled. On accept the width is stored as
    // kMinimumItemDimension, the smallest allowed value.
    EXPECT_EQ(values.WidthSpinEdit->Text(), QStringLiteral("Reel"));
    EXPECT_FALSE(values.WidthSpinEdit->isEnabled());
    values.HeightSpinEdit->SetText(QStringLiteral("600"));
    SaveGrab(form, QStringLiteral("offcut-reel"));
    form.OKButton->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    // GetWaste returns the very object passed to SetWaste, so the edit is made in place.
    EXPECT_EQ(form.GetWaste(), waste);
    EXPECT_EQ(waste->GetWidth(), kMinimumItemDimension);
    EXPECT_EQ(waste->GetHeight(), 600 * kMm);
    EXPECT_EQ(waste->GetName(), QStringLiteral("_roll end"));
}

TEST_F(WasteFormTest, ShowingTheDialogStartsWithoutChecksOnExit)
{
    TWasteForm form(false, nullptr);
    form.SetWaste(MakeWaste(QStringLiteral("w"), 900 * kMm, 450 * kMm, 1));
    // The flag is forced on before showing to prove that showing resets it.
    form.WasteValueFrame->SetDoValidateComponentsOnExit(true);
    ASSERT_TRUE(ShowActive(form));
    EXPECT_FALSE(form.WasteValueFrame->GetDoValidateComponentsOnExit());
}

} // namespace
} // namespace kestrix::test
