/*
 * Tests the welcome splash: the static formatting of version numbers, its layout and window flags,
 * its auto-hide timer, and how it reacts to input and commands. By default, a key, a character or
 * a mouse press anywhere in the application closes it at once, and so does a command such as
 * closing another window. While a forced time runs, commands are swallowed and the splash closes
 * only when that time ends. User input still closes it during the forced time. Every test makes
 * its own splash, and closesWithin polls while the event loop runs so that timers can fire.
 */
#include "UiTestSupport.h"

#include "ui/uWelcomForm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QShortcutEvent>
#include <QTest>

namespace kestrix::test {
namespace {

class WelcomFormTest : public UiTest
{
protected:
    // Waits at most aMilliseconds for the splash to close.
    static bool closesWithin(const QWidget &aSplash, int aMilliseconds)
    {
        // qWaitFor keeps processing events while it polls, and it returns false if the splash is
        // still visible when the limit runs out.
        return QTest::qWaitFor([&] { return !aSplash.isVisible(); }, aMilliseconds);
    }
};

TEST_F(WelcomFormTest, FileVersionTexts)
{
    const struct
    {
        int Major, Minor, Release, Build;
        const char *Expected;
    } cases[] = {
        {0, 1, 0, 0, "0.01"},     {3, 12, 0, 0, "3.12"},      {1, 2, 3, 0, "1.2.03"},
        {1, 2, 3, 4, "1.2.03.4"}, {2, 10, 0, 5, "2.10.00.5"}, {1, 0, 25, 0, "1.0.25"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TWelcomForm::FileVersionText(c.Major, c.Minor, c.Release, c.Build), QString::fromLatin1(c.Expected))
            << c.Expected;
}

TEST_F(WelcomFormTest, ProgramVersionTexts)
{
    // Each case pairs a dotted version string with its expected text. The string is split on dots
    // and formatted by the same rules, so a missing minor counts as zero ("5" gives "5.00"). An
    // empty string, a non-numeric part and more than four parts all give the same fallback text.
    const std::pair<const char *, const char *> cases[] = {
        {"0.1.0", "0.01"}, {"1.4.2", "1.4.02"}, {"2.0.1.7", "2.0.01.7"}, {"5", "5.00"},
        {"", ".7.25"},     {"1.x", ".7.25"},    {"1.2.3.4.5", ".7.25"},
    };
    for (const auto &[version, expected] : cases)
        EXPECT_EQ(TWelcomForm::ProgramVersionText(QString::fromLatin1(version)), QString::fromLatin1(expected))
            << version;
}

TEST_F(WelcomFormTest, ShowsTheProgramItsVersionAndANotice)
{
    TWelcomForm splash;
    EXPECT_EQ(splash.TitleLabel()->text(), u"Kestrix"_qs);
    EXPECT_EQ(splash.VersionLabel()->text(),
              u"ver "_qs + TWelcomForm::ProgramVersionText(QStringLiteral(KESTRIX_VERSION)));
    EXPECT_FALSE(splash.NoticeLabel()->text().isEmpty());
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    splash.show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A Manhattan distance of up to 2 pixels allows for rounding when an odd size is centred.
    EXPECT_LE((splash.geometry().center() - screen.center()).manhattanLength(), 2) << "centred on the screen";
    // Every label must lie inside the splash's own rectangle, so none of them is clipped.
    for (QLabel *label : {splash.TitleLabel(), splash.VersionLabel(), splash.NoticeLabel()})
        EXPECT_TRUE(splash.rect().contains(label->geometry())) << label->text().toStdString();
    SaveGrab(splash, u"welcome"_qs);
    splash.close();
}

TEST_F(WelcomFormTest, ClosesByItselfAfterItsTime)
{
    TWelcomForm splash;
    // A 60 ms auto-hide time should close the splash well before the 5 s limit.
    splash.SetAutoHideTime(60);
    splash.show();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(closesWithin(splash, 5000));
}

TEST_F(WelcomFormTest, StaysWithoutAnAutoHideTime)
{
    TWelcomForm splash;
    splash.show();
    // When no auto-hide time is set, the splash is still up after 100 ms.
    QTest::qWait(100);
    EXPECT_TRUE(splash.isVisible());
}

TEST_F(WelcomFormTest, AKeyOrAMouseButtonAnywhereClosesItAtOnce)
{
    QWidget other;
    other.show();
    // Input goes to another widget, so the splash must be watching the whole application. The last
    // entry's lambda is empty because its click has to target the splash made inside the loop.
    const std::pair<const char *, std::function<void()>> inputs[] = {
        {"key released", [&] { QTest::keyRelease(&other, Qt::Key_Shift); }},
        {"character typed", [&] { QTest::keyPress(&other, Qt::Key_A); }},
        {"mouse pressed", [&] { QTest::mousePress(&other, Qt::LeftButton); }},
        {"mouse pressed on the splash", [] {}},
    };
    for (const auto &[name, input] : inputs) {
        TWelcomForm splash;
        // A 10 s forced time shows that user input overrides the forced time, unlike a command.
        splash.SetForcedTime(10000);
        splash.show();
        if (std::string(name) == "mouse pressed on the splash")
            QTest::mouseClick(&splash, Qt::LeftButton);
        else
            input();
        EXPECT_FALSE(splash.isVisible()) << name << ": input closes it even in its forced time";
    }
}

TEST_F(WelcomFormTest, AKeyGoingDownWithoutACharacterDoesNotCloseIt)
{
    QWidget other;
    other.show();
    TWelcomForm splash;
    splash.show();
    // Pressing Shift on its own types no character, so the splash stays up. The release that
    // follows does close it.
    QTest::keyPress(&other, Qt::Key_Shift);
    EXPECT_TRUE(splash.isVisible());
    QTest::keyRelease(&other, Qt::Key_Shift);
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(WelcomFormTest, ACommandClosesItAtOnceWithoutAForcedTime)
{
    QWidget other;
    other.show();
    TWelcomForm splash;
    splash.show();
    // With no forced time, closing another window counts as a command. The close goes through, and
    // the splash closes too.
    EXPECT_TRUE(other.close());
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(WelcomFormTest, ACommandInTheForcedTimeIsSwallowedAndClosesItWhenTheTimeEnds)
{
    QWidget other;
    other.show();
    TWelcomForm splash;
    splash.SetForcedTime(300);
    splash.show();
    ASSERT_TRUE(splash.IsForcedTimeRunning());

    // During the forced time, both the close and a shortcut event are swallowed. After the 300 ms
    // the splash closes by itself, and the other window can then close normally.
    EXPECT_FALSE(other.close()) << "the window's close is swallowed";
    EXPECT_TRUE(other.isVisible());
    QShortcutEvent shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), 1);
    QApplication::sendEvent(&other, &shortcut);
    EXPECT_TRUE(splash.isVisible());

    EXPECT_TRUE(closesWithin(splash, 5000)) << "it closes when the forced time ends";
    EXPECT_TRUE(other.close());
}

TEST_F(WelcomFormTest, WithoutACommandTheForcedTimeEndsQuietly)
{
    TWelcomForm splash;
    // The forced time runs out after 50 ms. Because no command arrived meanwhile, the splash
    // simply stays visible.
    splash.SetForcedTime(50);
    splash.show();
    QTest::qWait(200);
    EXPECT_FALSE(splash.IsForcedTimeRunning());
    EXPECT_TRUE(splash.isVisible());
}

TEST_F(WelcomFormTest, ProgramInformationIsShownWithoutBlockingAndGoesWhenClosed)
{
    // The QPointer becomes null when the object is deleted, so waiting for isNull after the click
    // proves that closing the window destroys it.
    QPointer<TWelcomForm> info = TWelcomForm::ShowProgramInformation();
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isVisible());
    EXPECT_FALSE(info->isModal());
    QTest::mouseClick(info.data(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return info.isNull(); }, 5000)) << "closed, it is deleted";
}

} // namespace
} // namespace kestrix::test
