/*
 * Tests the walk that asks a widget tree to validate, and the displays that report a refusal.
 * TRecordingFrame logs each question it is asked and can be told to refuse. ValidateWalkTest hangs
 * a fixed tree of such frames plus one plain widget, and each test reads the walk order back from
 * the shared log. BalloonValidateUITest puts two line edits in an active window, with the focus on
 * the first. It checks where the shared balloon points, what it says and where the focus ends up.
 */
#include "UiTestSupport.h"

#include "ui/uBalloonHint.h"
#include "ui/uValidate.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrix::test {
namespace {

// A frame that writes down every question and refuses when told to.
class TRecordingFrame : public QWidget, public IValidateData
{
public:
    TRecordingFrame(const QString &aName, QStringList &aLog, QWidget *aParent = nullptr)
        : QWidget(aParent),
          fName(aName),
          fLog(aLog)
    {
        setObjectName(aName);
    }

    bool Refuse = false;
    IValidateUI *SeenUI = nullptr;

    // Logs the frame's name and, when refusing, reports one message through aUI with the frame as
    // its control.
    bool ValidateAll(IValidateUI &aUI) override
    {
        fLog << fName;
        SeenUI = &aUI;
        if (Refuse)
            aUI.ShowMessage(this, QString(), fName);
        return !Refuse;
    }
    // Logs "name:control" and shows nothing, even when refusing.
    bool ValidateControl(QWidget *aControl, IValidateUI &aUI) override
    {
        fLog << fName + QLatin1Char(':') + aControl->objectName();
        SeenUI = &aUI;
        return !Refuse;
    }

private:
    QString fName;
    // A reference to the fixture's log, which must outlive the frame.
    QStringList &fLog;
};

// A ─┬─ B ─┬─ D
//    │     └─ E (plain) ── F
//    └─ C
class ValidateWalkTest : public UiTest
{
protected:
    // Declared first, so it is built before a and the frames parented to it, and destroyed after
    // them; they all hold a reference to it.
    QStringList log;
    TRecordingFrame a{QStringLiteral("A"), log};
    TRecordingFrame *b = new TRecordingFrame(QStringLiteral("B"), log, &a);
    TRecordingFrame *d = new TRecordingFrame(QStringLiteral("D"), log, b);
    // A plain widget: it is not asked itself, but the walk still goes through it to F.
    QWidget *e = new QWidget(b);
    TRecordingFrame *f = new TRecordingFrame(QStringLiteral("F"), log, e);
    // Created last, so C is A's second child and comes after B's whole subtree.
    TRecordingFrame *c = new TRecordingFrame(QStringLiteral("C"), log, &a);
};

TEST_F(ValidateWalkTest, FormWideCheckAsksEachControlBeforeItsChildren)
{
    // Parents come before children, and children come in creation order; E is skipped.
    EXPECT_TRUE(ValidateAllControls(&a, nullptr));
    EXPECT_EQ(log, (QStringList{"A", "B", "D", "F", "C"}));
}

TEST_F(ValidateWalkTest, ChildrenFirstAsksThemBeforeTheirParent)
{
    // true asks the children first, which gives a post-order walk of the same tree.
    EXPECT_TRUE(ValidateAllControls(&a, nullptr, true));
    EXPECT_EQ(log, (QStringList{"D", "F", "B", "C", "A"}));
}

TEST_F(ValidateWalkTest, FirstRefusalEndsTheFormWideCheck)
{
    d->Refuse = true;
    // D refuses, so the walk returns false there and F and C are never asked.
    EXPECT_FALSE(ValidateAllControls(&a, nullptr));
    EXPECT_EQ(log, (QStringList{"A", "B", "D"}));
}

TEST_F(ValidateWalkTest, OneControlIsCheckedChildrenFirstAndStopsAtTheFirstRefusal)
{
    EXPECT_TRUE(ValidateOneControl(&a, f, nullptr));
    EXPECT_EQ(log, (QStringList{"D:F", "F:F", "B:F", "C:F", "A:F"}));
    log.clear();
    f->Refuse = true;
    // Every frame is asked about F, children first. With F refusing, the walk stops right after
    // "F:F", before B, C and A.
    EXPECT_FALSE(ValidateOneControl(&a, f, nullptr));
    EXPECT_EQ(log, (QStringList{"D:F", "F:F"}));
}

TEST_F(ValidateWalkTest, WithoutADisplayNothingIsShown)
{
    c->Refuse = true;
    EXPECT_FALSE(ValidateAllControls(&a, nullptr));
    // Given nullptr, the walk still hands each frame some display, and that display shows no
    // balloon.
    EXPECT_NE(c->SeenUI, nullptr);
    EXPECT_FALSE(ApplicationBalloonHint()->isVisible());
}

class BalloonValidateUITest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window.resize(400, 200);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        // A fatal failure here skips the test body. setFocus comes after activation so the focus
        // lands in first.
        ASSERT_TRUE(ShowActive(window));
        first->setFocus();
    }

    QWidget window;
    QLineEdit *first = new QLineEdit(&window);
    QLineEdit *second = new QLineEdit(&window);
};

TEST_F(BalloonValidateUITest, PointsAtTheRightEdgeMiddleWithTheDefaultTitleAndFocusesTheControl)
{
    // true makes showing the message also focus the control.
    TBalloonValidateUI ui(true);
    ui.ShowMessage(second, QString(), QStringLiteral("Too long."));
    TBalloonHint *balloon = ApplicationBalloonHint();
    ASSERT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->Title(), QStringLiteral("Invalid data"));
    EXPECT_EQ(balloon->Text(), QStringLiteral("Too long."));
    // The anchor is the control's right edge at half its height, in screen coordinates; for a
    // control 30 pixels high that is (width, 15) mapped to the screen.
    EXPECT_EQ(balloon->Anchor(), second->mapToGlobal(QPoint(second->width(), second->height() / 2)));
    EXPECT_EQ(balloon->Control(), second);
    EXPECT_TRUE(second->hasFocus());
    // The balloon hangs from its tip at the anchor.
    EXPECT_EQ(balloon->y(), balloon->Anchor().y());
    // The tip lies inside the balloon's horizontal span, not at one of its edges.
    EXPECT_LT(balloon->x(), balloon->Anchor().x());
    EXPECT_GT(balloon->x() + balloon->width(), balloon->Anchor().x());
    SaveGrabWithBalloon(window, QStringLiteral("balloon"));
}

TEST_F(BalloonValidateUITest, WithoutAutoFocusTheFocusStaysAndAnExplicitPointIsUsed)
{
    TBalloonValidateUI ui(false);
    // The explicit point is in the control's coordinates and is mapped to the screen like the
    // default anchor.
    ui.ShowMessageAt(second, QPoint(5, 3), QStringLiteral("Title"), QStringLiteral("Text"));
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(ApplicationBalloonHint()->Title(), QStringLiteral("Title"));
    EXPECT_EQ(ApplicationBalloonHint()->Anchor(), second->mapToGlobal(QPoint(5, 3)));
    ui.ShowMessageNoFocus(first, QStringLiteral("Again"), QStringLiteral("Text"));
    EXPECT_EQ(ApplicationBalloonHint()->Control(), first);
}

TEST_F(BalloonValidateUITest, OneBalloonIsSharedAndTheNextKeyHidesIt)
{
    TBalloonValidateUI ui;
    ui.ShowMessage(first, QStringLiteral("One"), QStringLiteral("First"));
    TBalloonHint *balloon = ApplicationBalloonHint();
    TBalloonValidateUI other;
    other.ShowMessage(second, QStringLiteral("Two"), QStringLiteral("Second"));
    // Both displays use one balloon, so the second message replaces the first.
    EXPECT_EQ(ApplicationBalloonHint(), balloon);
    EXPECT_EQ(balloon->Title(), QStringLiteral("Two"));
    QTest::keyClick(second, Qt::Key_A);
    EXPECT_FALSE(balloon->isVisible());
    // The key hides the balloon and still reaches the edit.
    EXPECT_EQ(second->text(), QStringLiteral("a"));
}

TEST_F(BalloonValidateUITest, TheBalloonGoesWithItsControl)
{
    auto *doomed = new QLineEdit(&window);
    TBalloonValidateUI(false).ShowMessage(doomed, QStringLiteral("T"), QStringLiteral("M"));
    ASSERT_TRUE(ApplicationBalloonHint()->isVisible());
    // Deleting the control the balloon points at also hides the balloon.
    delete doomed;
    EXPECT_FALSE(ApplicationBalloonHint()->isVisible());
}

TEST_F(BalloonValidateUITest, TheDummyDisplayShowsNothingAndLeavesTheFocus)
{
    TDummyValidateUI ui;
    // The dummy display neither shows a balloon nor moves the focus.
    ui.ShowMessage(second, QStringLiteral("T"), QStringLiteral("M"));
    EXPECT_FALSE(ApplicationBalloonHint()->isVisible());
    EXPECT_TRUE(first->hasFocus());
}

} // namespace
} // namespace kestrix::test
