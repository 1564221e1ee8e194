/*
 * Drives the set-name dialog as a user does. SetUp hands it a set named "Set name" and shows it
 * active, and each test types into NameFrame's edit and then presses OK, Ctrl+Return or Cancel.
 * The set's name changes only when the dialog is accepted, with trailing blanks cut. An empty or
 * blank name keeps the dialog open, with a balloon on the edit, and leaves the set as it was.
 */
#include "UiTestSupport.h"

#include "model/uListOfItems.h"
#include "ui/uBalloonHint.h"
#include "ui/uSetNameForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

class SetNameFormTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        set = New<TListOfElements>();
        set->SetName(QStringLiteral("Set name"));
        form.SetSet(set);
        ASSERT_TRUE(ShowActive(form));
    }

    IListOfElementsPtr set;
    TSetNameForm form;
};

TEST_F(SetNameFormTest, TheNameIsOfferedForTypingOver)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Element set"));
    EXPECT_TRUE(form.NameFrame->NameEdit->hasFocus());
    // The whole old name is selected, so the first key typed replaces it.
    EXPECT_EQ(form.NameFrame->NameEdit->selectedText(), QStringLiteral("Set name"));
    SaveGrab(form, QStringLiteral("set-name"));
}

TEST_F(SetNameFormTest, AnEmptyOrBlankNameIsRefused)
{
    // Both an empty and an all-blank name are refused the same way, and the balloon points at the
    // name edit.
    for (const QString &name : {QString(), QStringLiteral("   ")}) {
        form.NameFrame->NameEdit->setText(name);
        form.OKButton->click();
        EXPECT_TRUE(form.isVisible());
        TBalloonHint *balloon = ApplicationBalloonHint();
        ASSERT_TRUE(balloon->isVisible());
        EXPECT_EQ(balloon->Control(), form.NameFrame->NameEdit);
        EXPECT_EQ(balloon->Title(), QStringLiteral("Incorrect set name"));
        EXPECT_EQ(balloon->Text(), QStringLiteral("Name of set can not be empty."));
    }
    SaveGrabWithBalloon(form, QStringLiteral("set-name-refused"));
    EXPECT_EQ(set->GetName(), QStringLiteral("Set name"));
}

TEST_F(SetNameFormTest, TheNameIsStoredWithoutTrailingBlanks)
{
    QTest::keyClicks(form.NameFrame->NameEdit, QStringLiteral(" Kitchen 2  "));
    // Ctrl+Return accepts the dialog as OK does.
    QTest::keyClick(form.NameFrame->NameEdit, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.GetSet(), set);
    // Only the trailing blanks go; the leading blank stays.
    EXPECT_EQ(set->GetName(), QStringLiteral(" Kitchen 2"));
}

TEST_F(SetNameFormTest, CancelKeepsTheOldName)
{
    QTest::keyClicks(form.NameFrame->NameEdit, QStringLiteral("Other"));
    form.CancelButton->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(set->GetName(), QStringLiteral("Set name"));
}

} // namespace
} // namespace kestrix::test
