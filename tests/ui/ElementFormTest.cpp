/*
 * Checks the element properties dialog in its two modes, chosen by the first constructor argument:
 * adding, with an Add... button and a Library button that closes with its own result, and editing,
 * with OK and no Library button. OK checks the values against the sheet; a refusal keeps the
 * dialog open, points a balloon at the bad field and turns on checking on exit. The element
 * changes only when GetElement is called, so Escape or a refusal leave it untouched.
 */
#include "UiTestSupport.h"

#include "model/uCutItem.h"
#include "model/uGlobalLists.h"
#include "settings/uGlobalSettings.h"
#include "ui/uBalloonHint.h"
#include "ui/uDimensionSpinEdit.h"
#include "ui/uElementForm.h"
#include "ui/uElementFrame.h"
#include "ui/uItemFrame.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

class ElementFormTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The sheet is 2800 by 2070 mm, and the size checks below use values just past those
        // limits.
        AddVeneer(QStringLiteral("Oak ABS 2 mm"), 0x1E69D2, 3);
        sheet = MakeSheet(TUiSheet{2800 * kMm, 2070 * kMm, true, false});
    }

    static TItemFrame &Values(TElementForm &aForm)
    {
        // The dynamic_cast on a reference throws if the form's frame is not an element frame.
        return *dynamic_cast<TElementFrame &>(*aForm.Frame()).ElementValueFrame;
    }

    IStorageSheetPtr sheet;
};

TEST_F(ElementFormTest, ANewElementIsAddedAndMayComeFromTheLibrary)
{
    TElementForm form(true, sheet);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Element properties"));
    EXPECT_EQ(form.OKButton->text(), QStringLiteral("Add..."));
    form.SetElement(MakeElement(QStringLiteral("Element"), 600 * kMm, 300 * kMm));
    ASSERT_TRUE(ShowActive(form));
    EXPECT_TRUE(form.LibraryButton->isVisible());
    SaveGrab(form, QStringLiteral("element-new"));
    form.LibraryButton->setFocus();
    QTest::keyClick(form.LibraryButton, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    // The library button closes the dialog with kLibraryModalResult, not Accepted.
    EXPECT_EQ(form.result(), kLibraryModalResult);
}

TEST_F(ElementFormTest, AnExistingElementIsConfirmedWithOk)
{
    TElementForm form(false, sheet);
    EXPECT_EQ(form.OKButton->text(), QStringLiteral("OK"));
    const ICutElementPtr element = MakeElement(QStringLiteral("Shelf"), 764500, 300 * kMm, 4, true);
    element->GetElementVeneer()->SetTopVeneerGUID(
        GlobalVeneerList()->GetVeneerFromName(QStringLiteral("Oak ABS 2 mm"))->GetID());
    form.SetElement(element);
    ASSERT_TRUE(ShowActive(form));
    EXPECT_FALSE(form.LibraryButton->isVisible());
    // The name has the focus with its text selected, ready to be typed over.
    TItemFrame &values = Values(form);
    EXPECT_TRUE(values.NameEdit->hasFocus());
    EXPECT_EQ(values.NameEdit->selectedText(), QStringLiteral("Shelf"));
    SaveGrab(form, QStringLiteral("element-edit"));
}

TEST_F(ElementFormTest, ARefusedOkKeepsTheDialogOpenAndChecksFieldsFromThenOn)
{
    // Checking on exit starts off, so the refusal below is what turns it on.
    SetValidateOnExitForElements(false);
    TElementForm form(true, sheet);
    const ICutElementPtr element = MakeElement(QStringLiteral("Side"), 600 * kMm, 300 * kMm, 1, true);
    form.SetElement(element);
    ASSERT_TRUE(ShowActive(form));
    TItemFrame &values = Values(form);
    EXPECT_FALSE(values.GetDoValidateComponentsOnExit());

    // 2071 is 1 mm beyond the 2070 mm sheet height, so OK is refused.
    values.HeightSpinEdit->SetText(QStringLiteral("2071"));
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(values.GetDoValidateComponentsOnExit());
    TBalloonHint *balloon = ApplicationBalloonHint();
    ASSERT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->Control(), values.HeightSpinEdit);
    EXPECT_TRUE(values.HeightSpinEdit->hasFocus());
    SaveGrabWithBalloon(form, QStringLiteral("element-refused"));
    // The refused value never reached the element.
    EXPECT_EQ(element->GetHeight(), 300 * kMm);

    // Typing replaces the refused text, as the expected 2070 shows, and the balloon is hidden
    // after the typing.
    QTest::keyClicks(values.HeightSpinEdit, QStringLiteral("2070"));
    EXPECT_FALSE(balloon->isVisible());
    EXPECT_EQ(values.HeightSpinEdit->Text(), QStringLiteral("2070"));
    form.OKButton->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // After an accepted OK, checking on exit drops back to the setting's value, false here; with
    // the setting on it stays on.
    EXPECT_FALSE(values.GetDoValidateComponentsOnExit());
    form.GetElement();
    EXPECT_EQ(element->GetHeight(), 2070 * kMm);
}

TEST_F(ElementFormTest, OneControlCanBeCheckedThroughTheForm)
{
    TElementForm form(false, sheet);
    form.SetElement(MakeElement(QStringLiteral("Side"), 600 * kMm, 300 * kMm));
    ASSERT_TRUE(ShowActive(form));
    TItemFrame &values = Values(form);
    values.WidthSpinEdit->SetText(QStringLiteral("2900"));
    EXPECT_TRUE(form.ValidateControl(values.HeightSpinEdit));
    EXPECT_FALSE(ApplicationBalloonHint()->isVisible());
    // 2900 is past the 2800 mm sheet length. Only the control checked is reported, so the valid
    // height shows no balloon, while the refused width gets both the balloon and the focus.
    EXPECT_FALSE(form.ValidateControl(values.WidthSpinEdit));
    EXPECT_EQ(ApplicationBalloonHint()->Control(), values.WidthSpinEdit);
    EXPECT_TRUE(values.WidthSpinEdit->hasFocus());
}

TEST_F(ElementFormTest, TheSettingGivesTheFieldChecksOnExitFromTheStart)
{
    SetValidateOnExitForElements(true);
    TElementForm form(false, sheet);
    form.SetElement(MakeElement(QStringLiteral("Side"), 600 * kMm, 300 * kMm));
    ASSERT_TRUE(ShowActive(form));
    EXPECT_TRUE(Values(form).GetDoValidateComponentsOnExit());
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(Values(form).GetDoValidateComponentsOnExit());
}

TEST_F(ElementFormTest, EnterWalksTheFieldsAndCtrlEnterAddsTheElement)
{
    TElementForm form(true, sheet);
    const ICutElementPtr element = MakeElement(QStringLiteral("Element"), 600 * kMm, 300 * kMm);
    form.SetElement(element);
    TItemFrame &values = Values(form);
    // exec blocks in its own event loop, so the key input is queued to run once that loop starts,
    // and it first waits for the dialog to become active.
    QTimer::singleShot(0, &form, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QTest::keyClicks(values.NameEdit, QStringLiteral("Plinth"));
        QTest::keyClick(values.NameEdit, Qt::Key_Return);
        EXPECT_TRUE(values.WidthSpinEdit->hasFocus());
        // Ctrl+A selects the width's text so the typed 1200 replaces it.
        QTest::keyClick(values.WidthSpinEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(values.WidthSpinEdit, QStringLiteral("1200"));
        QTest::keyClick(values.WidthSpinEdit, Qt::Key_Return);
        EXPECT_TRUE(values.HeightSpinEdit->hasFocus());
        EXPECT_TRUE(form.isVisible());
        // Ctrl+Enter from a field confirms, which ends exec with Accepted.
        QTest::keyClick(values.HeightSpinEdit, Qt::Key_Return, Qt::ControlModifier);
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    form.GetElement();
    EXPECT_EQ(element->GetName(), QStringLiteral("Plinth"));
    EXPECT_EQ(element->GetWidth(), 1200 * kMm);
}

TEST_F(ElementFormTest, CancelLeavesTheElementAsItWas)
{
    TElementForm form(false, sheet);
    const ICutElementPtr element = MakeElement(QStringLiteral("Back"), 600 * kMm, 300 * kMm);
    form.SetElement(element);
    ASSERT_TRUE(ShowActive(form));
    Values(form).NameEdit->setText(QStringLiteral("Changed"));
    // Escape rejects, and without a GetElement call the edited name never reaches the element.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(element->GetName(), QStringLiteral("Back"));
}

} // namespace
} // namespace kestrix::test
