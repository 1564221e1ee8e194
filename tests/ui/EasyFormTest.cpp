/*
 * Checks the keyboard rules of TEasyForm on a dialog of four fields and a row of three buttons:
 * Enter in a field moves the focus on, Ctrl+Enter presses the first visible, enabled default or
 * cancel button from any field, Enter on a focused button presses it, and a multi-line field keeps
 * plain Enter for itself. OK is marked default and Cancel as cancel, and only OK is wired to
 * accept, so the result tells which one was pressed.
 */
#include "UiTestSupport.h"

#include "ui/uEasyForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

class EasyFormTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        auto *layout = new QVBoxLayout(&form);
        // The fields are laid out in the order the Enter tests expect the focus to walk them.
        for (QWidget *field : std::initializer_list<QWidget *>{name, length, grain, notes})
            layout->addWidget(field);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(library);
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        TEasyForm::MarkDefaultButton(ok);
        form.MarkCancelButton(cancel);
        // Cancel is not wired here; the tests expect it to close the form as Rejected once it is
        // marked.
        QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
        ASSERT_TRUE(ShowActive(form));
        name->setFocus();
    }

    TEasyForm form;
    QLineEdit *name = new QLineEdit(&form);
    QLineEdit *length = new QLineEdit(&form);
    QCheckBox *grain = new QCheckBox(QStringLiteral("Grain"), &form);
    QPlainTextEdit *notes = new QPlainTextEdit(&form);
    QPushButton *library = new QPushButton(QStringLiteral("Library"), &form);
    QPushButton *ok = new QPushButton(QStringLiteral("OK"), &form);
    QPushButton *cancel = new QPushButton(QStringLiteral("Cancel"), &form);
    QSignalSpy libraryClicks{library, &QPushButton::clicked};
};

TEST_F(EasyFormTest, EnterInAFieldMovesToTheNextFieldAndConfirmsNothing)
{
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(length->hasFocus());
    QTest::keyClick(length, Qt::Key_Enter);
    EXPECT_TRUE(grain->hasFocus());
    // Enter on the check box moves on without toggling it.
    QTest::keyClick(grain, Qt::Key_Return);
    EXPECT_TRUE(notes->hasFocus());
    EXPECT_TRUE(form.isVisible());
    // Rejected is only the result the form starts with; nothing was confirmed.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(grain->isChecked());
}

TEST_F(EasyFormTest, CtrlEnterPressesTheFirstDefaultOrCancelButtonFromAnyField)
{
    length->setFocus();
    QTest::keyClick(length, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(EasyFormTest, CtrlEnterSkipsADisabledDefaultButton)
{
    ok->setEnabled(false);
    QTest::keyClick(name, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
    // With OK disabled, the first usable button is Cancel, so the form closes as Rejected.
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(EasyFormTest, EnterOnAFocusedOkOrCancelPressesThatButton)
{
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);

    // The same form is shown again to try the OK button.
    ASSERT_TRUE(ShowActive(form));
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Enter);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(EasyFormTest, AMultiLineFieldKeepsEnterButCtrlEnterStillConfirms)
{
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("one"));
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, QStringLiteral("two"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("one\ntwo"));
    EXPECT_TRUE(notes->hasFocus());
    QTest::keyClick(notes, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(EasyFormTest, EnterOnAnotherButtonPressesItAsUsual)
{
    library->setFocus();
    QTest::keyClick(library, Qt::Key_Return);
    EXPECT_EQ(libraryClicks.count(), 1);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(EasyFormTest, TheFirstDefaultOrCancelButtonIsFoundDepthFirst)
{
    EXPECT_EQ(form.FirstDefaultOrCancelButton(), ok);
    // A hidden OK is passed over and Cancel, next in layout order, is found; Library is never a
    // candidate.
    ok->hide();
    EXPECT_EQ(form.FirstDefaultOrCancelButton(), cancel);
    EXPECT_FALSE(TEasyForm::IsDefaultOrCancelButton(library));
}

} // namespace
} // namespace kestrix::test
