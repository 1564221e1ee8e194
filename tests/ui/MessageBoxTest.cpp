/*
 * Tests how a message reaches the user and which answer comes back. With no box handler installed,
 * ShowMessageBox falls back to the plain message handler and returns the answer that changes
 * nothing for each button set. An installed box handler takes over from the plain one, for
 * ShowUserMessage as well. InstallMessageBoxDialog shows a real modal QMessageBox, which each test
 * drives from a zero-delay timer that fires inside the dialog's loop. Both handlers are
 * process-wide, so the fixture saves them in SetUp and restores them in TearDown.
 */
#include "UiTestSupport.h"

#include "ui/uMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

class MessageBoxTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Clearing both handlers gives each test the empty state that the first test relies on;
        // the handlers these calls return are kept for TearDown.
        fOldBox = SetMessageBoxHandler(nullptr);
        fOldPlain = SetMessageHandler(nullptr);
    }
    void TearDown() override
    {
        // The handlers are restored before the base fixture tears down, so this fixture undoes
        // only its own changes.
        SetMessageBoxHandler(fOldBox);
        SetMessageHandler(fOldPlain);
        UiTest::TearDown();
    }

private:
    TMessageBoxHandler fOldBox;
    TMessageHandler fOldPlain;
};

TEST_F(MessageBoxTest, NobodyToAskGivesTheAnswerThatChangesNothing)
{
    // The safe answer is Cancel wherever Cancel is offered, No for Yes/No, and OK when OK is the
    // only button; quitting without saving is never the fallback.
    const std::pair<TMessageButtons, TMessageResult> cases[] = {{mbOK, mrOK},
                                                                {mbOKCancel, mrCancel},
                                                                {mbYesNo, mrNo},
                                                                {mbYesNoCancel, mrCancel},
                                                                {mbQuitWithoutSavingCancel, mrCancel}};
    QStringList shown;
    // Caption and text are joined with '|' so one string checks both, and the list size shows the
    // plain handler ran once for each of the five cases.
    SetMessageHandler([&](const QString &aCaption, const QString &aText) { shown << aCaption + u'|' + aText; });
    for (const auto &[buttons, answer] : cases)
        EXPECT_EQ(ShowMessageBox({QStringLiteral("Delete?"), QStringLiteral("Sure?"), buttons, miQuestion}), answer);
    EXPECT_EQ(shown.size(), 5);
    EXPECT_EQ(shown.front(), QStringLiteral("Delete?|Sure?"));
}

TEST_F(MessageBoxTest, AnInstalledAnswererIsAskedFirstAndItsAnswerReturned)
{
    int plainCalls = 0;
    // Counting plain calls proves that the box handler replaces the plain handler rather than
    // running beside it.
    SetMessageHandler([&](const QString &, const QString &) { ++plainCalls; });
    std::vector<TUserMessage> asked;
    SetMessageBoxHandler([&](const TUserMessage &aMessage) {
        asked.push_back(aMessage);
        return mrYes;
    });
    EXPECT_EQ(ShowMessageBox({QStringLiteral("Close"), QStringLiteral("Close the program?"), mbYesNo, miQuestion}),
              mrYes);
    // ShowUserMessage goes through the box handler too, arriving as an OK-only warning; asked[1]
    // checks this.
    ShowUserMessage(QStringLiteral("No storage file"), QStringLiteral("Lost."));
    EXPECT_EQ(plainCalls, 0);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].Caption, QStringLiteral("No storage file"));
    EXPECT_EQ(asked[1].Buttons, mbOK);
    EXPECT_EQ(asked[1].Icon, miWarning);
}

TEST_F(MessageBoxTest, TheDialogShowsTheMessageAndReturnsTheButtonClicked)
{
    InstallMessageBoxDialog();
    QApplication::setApplicationDisplayName(QStringLiteral("Kestrix"));
    QString title;
    QString text;
    int buttons = 0;
    // ShowMessageBox blocks in the dialog's modal loop, so the inspection is queued on a zero
    // timer that runs once the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        buttons = int(box->buttons().size());
        SaveGrab(*box, QStringLiteral("message-box"));
        // Clicking No closes the box, and ShowMessageBox returns mrNo for it.
        box->button(QMessageBox::No)->click();
    });
    // The caption is empty, so the window title falls back to the application display name set
    // above.
    EXPECT_EQ(ShowMessageBox({QString(), QStringLiteral("Close the program?"), mbYesNoCancel, miQuestion}), mrNo);
    EXPECT_EQ(title, QStringLiteral("Kestrix"));
    EXPECT_EQ(text, QStringLiteral("Close the program?"));
    EXPECT_EQ(buttons, 3);

    // The press is skipped when no modal widget exists, so a missing box fails the EXPECT below
    // instead of crashing the timer callback.
    QTimer::singleShot(0, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(ShowMessageBox({QStringLiteral("Delete Set?"), QStringLiteral("Sure?"), mbOKCancel, miQuestion}),
              mrCancel);
}

// Losing what could not be saved takes a click on a button that says so; Enter and Esc keep it.
TEST_F(MessageBoxTest, QuittingWithoutSavingIsAButtonOfItsOwnThatNoKeyPresses)
{
    InstallMessageBoxDialog();
    const TUserMessage question{QStringLiteral("Not saved"), QStringLiteral("Lost?"), mbQuitWithoutSavingCancel,
                                miWarning};
    // Return and Escape must both give mrCancel, so neither key can reach the discard choice.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        QTimer::singleShot(0, [key] {
            if (QWidget *box = QApplication::activeModalWidget())
                QTest::keyClick(box, key);
        });
        EXPECT_EQ(ShowMessageBox(question), mrCancel) << key;
    }
    QString caption;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The quit choice is the box's Discard-role button, found by role; its caption is read
        // before the click closes the box.
        QAbstractButton *quit = box->button(QMessageBox::Discard);
        ASSERT_NE(quit, nullptr);
        caption = quit->text();
        quit->click();
    });
    EXPECT_EQ(ShowMessageBox(question), mrQuitWithoutSaving);
    EXPECT_EQ(caption, QStringLiteral("Quit without saving"));
}

TEST_F(MessageBoxTest, AChangedFileIsAnsweredWithReloadOverwriteOrKeepBothAndEscapeWritesNothing)
{
    InstallMessageBoxDialog();
    // Each case names, by object name, the button to click; nullptr means pressing Escape instead.
    const std::tuple<TMessageButtons, const char *, TMessageResult> cases[] = {
        {mbReloadOverwriteKeepBoth, "ReloadButton", mrReload},
        {mbReloadOverwriteKeepBoth, "OverwriteButton", mrOverwrite},
        {mbReloadOverwriteKeepBoth, "KeepBothButton", mrKeepBoth},
        {mbReloadOverwrite, "OverwriteButton", mrOverwrite},
        {mbReloadOverwriteKeepBoth, nullptr, mrCancel},
        {mbReloadOverwrite, nullptr, mrCancel},
    };
    for (const auto &[buttons, press, expected] : cases) {
        SCOPED_TRACE(press ? press : "Escape");
        int shown = 0;
        // The init-capture copies the structured binding into the lambda, because a structured
        // binding could not be captured directly before C++20.
        QTimer::singleShot(0, [&, press = press] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = int(box->buttons().size());
            if (!press) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            auto *button = box->findChild<QAbstractButton *>(QLatin1String(press));
            ASSERT_NE(button, nullptr);
            button->click();
        });
        EXPECT_EQ(ShowMessageBox({QString(), QStringLiteral("Changed"), buttons, miWarning}), expected);
        // Cancel is always added, so the three-choice set shows 4 buttons and the two-choice set
        // shows 3.
        EXPECT_EQ(shown, buttons == mbReloadOverwriteKeepBoth ? 4 : 3) << "with Cancel";
    }
    // SafeAnswer gives the same Cancel that Escape produced, without showing any dialog.
    EXPECT_EQ(SafeAnswer(mbReloadOverwriteKeepBoth), mrCancel);
}

} // namespace
} // namespace kestrix::test
