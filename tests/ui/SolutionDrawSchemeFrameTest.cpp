// The drawing of the current scheme: the mouse driven over a real hand-made scheme, clicks that make a
// node current or move an off-cut between production and waste, the click guard after a drawing, the
// highlights read back from the painted widget, and the balloon.

#include "WindowTestSupport.h"

#include "model/uCutItem.h"
#include "model/uGlobalLists.h"
#include "model/uVeneer.h"
#include "settings/uGlobalSettings.h"
#include "ui/uBalloonHint.h"
#include "ui/uSolutionDrawSchemeFrame.h"

#include <QCursor>
#include <QLocale>
#include <QPainter>
#include <QStatusTipEvent>
#include <QTest>

#include <functional>

namespace kestrix::test {
namespace {

class SolutionDrawSchemeFrameTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        fSavedLocale = QLocale();
        QLocale::setDefault(QLocale::c());
        // White pieces, so that a highlight is the only colour in them.
        const IDrawingSchemeSettingsPtr drawing = GetGlobalSettings()->GetDrawingSettings();
        fSavedShowColors = drawing->GetShowColors();
        fSavedShowVeneer = drawing->GetShowVeneer();
        drawing->SetShowColors(false);
    }
    void TearDown() override
    {
        GetGlobalSettings()->GetDrawingSettings()->SetShowColors(fSavedShowColors);
        GetGlobalSettings()->GetDrawingSettings()->SetShowVeneer(fSavedShowVeneer);
        GetGlobalSettings()->GetApplicationSettings()->SetVeneerChanged(fSavedVeneerChanged);
        QLocale::setDefault(fSavedLocale);
        WindowFixture::TearDown();
    }

    // A 1000 x 600 mm board: "Door" on the left half; on the right an off-cut (not kept) above "Shelf".
    // A second scheme holds "Drawer" alone.
    ISolutionCursorPtr MakeCursor()
    {
        IPtr<TCutSolution> solution = MakeSolution(4 * kMm);
        IPtr<TCutScheme> first = MakeScheme(1000 * kMm, 600 * kMm);
        TCutScheme *s = first.get();
        auto offCut = std::make_unique<TCutSchemeWasteNode>(
            s, New<TCutWaste>(QStringLiteral("Waste"), 496 * kMm, 300 * kMm, 1, false));
        fOffCut = offCut.get();
        auto door = Leaf(s, Element("Door", 500 * kMm, 600 * kMm));
        fDoor = door.get();
        s->SetRootNode(
            Cut(s, coVertical, 500 * kMm, std::move(door),
                Cut(s, coHorizontal, 300 * kMm, std::move(offCut), Leaf(s, Element("Shelf", 496 * kMm, 296 * kMm)))));
        solution->AddScheme(ICutSchemePtr(s));
        IPtr<TCutScheme> second = MakeScheme(1000 * kMm, 600 * kMm);
        second->SetRootNode(Leaf(second.get(), Element("Drawer", 1000 * kMm, 600 * kMm)));
        solution->AddScheme(ICutSchemePtr(second.get()));
        solution->SetMaxMaterial({1000 * kMm, 600 * kMm});
        fSolution = solution;
        const IPtr<TSolutionCursor> cursor = New<TSolutionCursor>();
        cursor->SetCutSolution(ICutSolutionPtr(solution.get()));
        return ISolutionCursorPtr(cursor.get());
    }

    // The frame shown at 640 x 420 on aCursor, drawn, and ready for clicks.
    std::unique_ptr<TSolutionDrawSchemeFrame> ShowFrame(const ISolutionCursorPtr &aCursor)
    {
        auto frame = std::make_unique<TSolutionDrawSchemeFrame>();
        frame->resize(640, 420);
        frame->SetSolutionCursor(aCursor);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        frame->repaint();
        WaitForClicks();
        return frame;
    }

    static void WaitForClicks() { QTest::qWait(TSolutionDrawSchemeFrame::kClickGuardMs + 60); }

    // Where aNode was drawn, in the frame's coordinates.
    static QRect RectOf(const TSolutionDrawSchemeFrame &aFrame, TCutSchemeNode *aNode)
    {
        const ICutSchemeDrawHoverTableItemPtr item = aFrame.HoverTable()->ItemOfNode(aNode->GetCutSchemeNode_GUID());
        return item ? aFrame.WidgetRectOf(item->GetRect()) : QRect();
    }

    // A point inside aNode's piece, clear of its texts.
    static QPoint InsideOf(const TSolutionDrawSchemeFrame &aFrame, TCutSchemeNode *aNode)
    {
        const QRect rect = RectOf(aFrame, aNode);
        return {rect.left() + rect.width() / 3, rect.top() + rect.height() * 2 / 3};
    }

    static void MoveAndClick(TSolutionDrawSchemeFrame &aFrame, QPoint aPoint,
                             Qt::KeyboardModifiers aModifiers = Qt::NoModifier)
    {
        QTest::mouseMove(&aFrame, aPoint);
        QTest::mouseClick(&aFrame, Qt::LeftButton, aModifiers, aPoint);
    }

    // The frame as painted, in its own coordinates.
    static QImage Painted(TSolutionDrawSchemeFrame &aFrame)
    {
        QImage image = aFrame.grab().toImage().convertToFormat(QImage::Format_RGB32);
        return image.scaled(aFrame.size());
    }

    // How many pixels inside aRect (shrunk by 4) satisfy aTest.
    static int CountIn(const QImage &aImage, const QRect &aRect, const std::function<bool(QRgb)> &aTest)
    {
        int count = 0;
        const QRect inner = aRect.adjusted(4, 4, -4, -4);
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x)
                count += aTest(aImage.pixel(x, y)) ? 1 : 0;
        return count;
    }
    static int Area(const QRect &aRect) { return std::max(0, (aRect.width() - 8) * (aRect.height() - 8)); }

    // A grab that also shows the balloon where it stands over the frame.
    static void GrabWithBalloon(TSolutionDrawSchemeFrame &aFrame, const QString &aName)
    {
        const QString folder = qEnvironmentVariable("KESTRIX_GRAB_DIR");
        if (folder.isEmpty() || !QDir().mkpath(folder))
            return;
        const QPixmap frame = aFrame.grab();
        const QPixmap balloon = aFrame.Balloon()->isVisible() ? aFrame.Balloon()->grab() : QPixmap();
        const QPoint at = aFrame.Balloon()->pos() - aFrame.mapToGlobal(QPoint(0, 0));
        const QRect all =
            QRect(QPoint(0, 0), aFrame.size()).united(QRect(at, balloon.deviceIndependentSize().toSize()));
        QPixmap picture(all.size() * frame.devicePixelRatio());
        picture.setDevicePixelRatio(frame.devicePixelRatio());
        picture.fill(Qt::lightGray);
        QPainter painter(&picture);
        painter.drawPixmap(-all.topLeft(), frame);
        if (!balloon.isNull())
            painter.drawPixmap(at - all.topLeft(), balloon);
        painter.end();
        picture.save(QDir(folder).filePath(aName + QStringLiteral(".png")));
    }

    ICutSolutionPtr fSolution;
    TCutSchemeNode *fDoor = nullptr;
    TCutSchemeNode *fOffCut = nullptr;

private:
    QLocale fSavedLocale;
    bool fSavedShowColors = true;
    bool fSavedShowVeneer = true;
    bool fSavedVeneerChanged = GetGlobalSettings()->GetApplicationSettings()->GetVeneerChanged();
};

bool IsWhite(QRgb aPixel)
{
    return qRed(aPixel) == 255 && qGreen(aPixel) == 255 && qBlue(aPixel) == 255;
}

// White under blue: full blue, red and green lowered by the highlight's opacity.
std::function<bool(QRgb)> BlueOver(int aAlpha)
{
    const int expected = 255 - 255 * aAlpha / 255;
    return [expected](QRgb aPixel) {
        return qBlue(aPixel) == 255 && std::abs(qRed(aPixel) - expected) <= 2
               && std::abs(qGreen(aPixel) - expected) <= 2;
    };
}

TEST_F(SolutionDrawSchemeFrameTest, HoveringThenClickingAPieceMakesItsNodeCurrentAndDescribesIt)
{
    const ISolutionCursorPtr cursor = MakeCursor();
    const auto frame = ShowFrame(cursor);
    const QPoint door = InsideOf(*frame, fDoor);
    ASSERT_FALSE(RectOf(*frame, fDoor).isEmpty());

    QTest::mouseMove(frame.get(), door);
    EXPECT_TRUE(
        frame->statusTip().startsWith(QStringLiteral("Object type: Element; Name: Door; Dimensions: 500 x 600")))
        << frame->statusTip().toStdString();
    EXPECT_EQ(cursor->CurrentNode(), nullptr);

    QTest::mouseClick(frame.get(), Qt::LeftButton, Qt::NoModifier, door);
    EXPECT_EQ(cursor->CurrentNode().get(), static_cast<ICutSchemeNode *>(fDoor));
    EXPECT_EQ(cursor->GetCurrentCutSchemeIndex(), 0);
    // The balloon shows at once after a click.
    ASSERT_TRUE(frame->Balloon()->isVisible());
    EXPECT_EQ(frame->Balloon()->Title(), QStringLiteral("Object type: Element"));
    EXPECT_TRUE(frame->Balloon()->Text().startsWith(QStringLiteral("Name:"))) << frame->Balloon()->Text().toStdString();
    EXPECT_TRUE(frame->Balloon()->Text().contains(QStringLiteral("\tDoor\n")));
    EXPECT_EQ(frame->Balloon()->Anchor(), frame->mapToGlobal(door));
    GrabWithBalloon(*frame, QStringLiteral("DrawSchemeFrame-selected"));

    // Moving on hides it; resting shows it again after a while.
    QTest::mouseMove(frame.get(), door + QPoint(5, 5));
    EXPECT_FALSE(frame->Balloon()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->Balloon()->isVisible(); }, 3000));
}

// The balloon opens at the mouse, so it comes up under the pointer, and the window system tells the
// drawing that the mouse has left it. That must not take the balloon away again at once; only a mouse
// that is really outside the drawing does.
TEST_F(SolutionDrawSchemeFrameTest, TheBalloonStaysWhileItStandsUnderTheMouse)
{
    const ISolutionCursorPtr cursor = MakeCursor();
    const auto frame = ShowFrame(cursor);
    const QPoint door = InsideOf(*frame, fDoor);
    // The window's status bar shows the last tip the drawing sends up.
    struct TTipRecorder : QObject
    {
        QString Tip;
        bool eventFilter(QObject *, QEvent *aEvent) override
        {
            if (aEvent->type() == QEvent::StatusTip)
                Tip = static_cast<QStatusTipEvent *>(aEvent)->tip();
            return false;
        }
    } statusBar;
    frame->installEventFilter(&statusBar);
    // What the window system delivers: the leave goes through QWidget::event like a real one.
    const auto leave = [&frame](QPoint aMouse) {
        QCursor::setPos(frame->mapToGlobal(aMouse));
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(frame.get(), &event);
    };
    QCursor::setPos(frame->mapToGlobal(door));
    QTest::mouseMove(frame.get(), door);
    QTest::mouseClick(frame.get(), Qt::LeftButton, Qt::NoModifier, door);
    ASSERT_TRUE(frame->Balloon()->isVisible());

    leave(door);
    QTest::qWait(150);
    EXPECT_TRUE(frame->Balloon()->isVisible());
    EXPECT_TRUE(statusBar.Tip.startsWith(QStringLiteral("Object type: Element; Name: Door")))
        << statusBar.Tip.toStdString();

    leave(QPoint(-20, -20));
    EXPECT_FALSE(frame->Balloon()->isVisible());
    EXPECT_TRUE(statusBar.Tip.isEmpty());
}

TEST_F(SolutionDrawSchemeFrameTest, AClickOnTheMarginClearsTheCurrentNode)
{
    const ISolutionCursorPtr cursor = MakeCursor();
    cursor->SetCurrentNode(fDoor);
    const auto frame = ShowFrame(cursor);
    ASSERT_NE(cursor->CurrentNode(), nullptr);

    MoveAndClick(*frame, QPoint(4, 4));
    EXPECT_EQ(cursor->CurrentNode(), nullptr);
    EXPECT_EQ(cursor->GetCurrentCutSchemeIndex(), 0);
    EXPECT_FALSE(frame->Balloon()->isVisible());
    EXPECT_TRUE(frame->statusTip().isEmpty());
}

TEST_F(SolutionDrawSchemeFrameTest, AltClickMovesAnOffCutBetweenProductionAndWasteOnlyWhenNotPreviewing)
{
    struct TCase
    {
        const char *What;
        bool PreviewOnly;
        Qt::KeyboardModifiers Modifiers;
        bool Toggled;
    };
    const TCase cases[] = {
        {"Alt+click", false, Qt::AltModifier, true},
        {"plain click", false, Qt::NoModifier, false},
        {"Ctrl+Alt+click", false, Qt::AltModifier | Qt::ControlModifier, false},
        {"Alt+click on an archived solution", true, Qt::AltModifier, false},
    };
    for (const TCase &c : cases) {
        const ISolutionCursorPtr cursor = MakeCursor();
        const auto frame = ShowFrame(cursor);
        frame->SetPreviewArchiwum(c.PreviewOnly);
        const ICutWastePtr waste = AsWasteNode(fOffCut)->GetWaste();
        ASSERT_FALSE(waste->GetUseInProduction());

        MoveAndClick(*frame, InsideOf(*frame, fOffCut), c.Modifiers);
        EXPECT_EQ(waste->GetUseInProduction(), c.Toggled) << c.What;
        EXPECT_EQ(cursor->CurrentNode().get(), static_cast<ICutSchemeNode *>(fOffCut)) << c.What;
        EXPECT_EQ(frame->Balloon()->Title(),
                  c.Toggled ? QStringLiteral("Object type: Off-cut") : QStringLiteral("Object type: Waste"))
            << c.What;
    }
}

// Kept off-cuts are cross-hatched in grey, waste in silver: the redraw after Alt+click shows the change.
TEST_F(SolutionDrawSchemeFrameTest, AnOffCutTakenToProductionIsDrawnInItsNewColour)
{
    const ISolutionCursorPtr cursor = MakeCursor();
    const auto frame = ShowFrame(cursor);
    const QRect offCut = RectOf(*frame, fOffCut);
    const auto grey = [](QRgb aPixel) { return qRed(aPixel) == 128 && qGreen(aPixel) == 128 && qBlue(aPixel) == 128; };
    const auto silver = [](QRgb aPixel) {
        return qRed(aPixel) == 192 && qGreen(aPixel) == 192 && qBlue(aPixel) == 192;
    };
    QTest::mouseMove(frame.get(), QPoint(2, 2));
    const QImage before = Painted(*frame);
    EXPECT_GT(CountIn(before, offCut, silver), 100);

    WaitForClicks(); // the grab was a drawing too
    MoveAndClick(*frame, InsideOf(*frame, fOffCut), Qt::AltModifier);
    ASSERT_TRUE(AsWasteNode(fOffCut)->GetWaste()->GetUseInProduction());
    cursor->SetCurrentNode(nullptr); // no highlight over the hatch
    QTest::mouseMove(frame.get(), QPoint(2, 2));
    const QImage after = Painted(*frame);
    EXPECT_GT(CountIn(after, offCut, grey), 100);
    EXPECT_LT(CountIn(before, offCut, grey), CountIn(after, offCut, grey) / 10);
    EXPECT_LT(CountIn(after, offCut, silver), CountIn(before, offCut, silver) / 10);
}

TEST_F(SolutionDrawSchemeFrameTest, ClicksSoonAfterADrawingAreIgnored)
{
    const ISolutionCursorPtr cursor = MakeCursor();
    const auto frame = ShowFrame(cursor);
    const QPoint door = InsideOf(*frame, fDoor);

    frame->repaint();
    MoveAndClick(*frame, door);
    EXPECT_EQ(cursor->CurrentNode(), nullptr) << "a click right after a drawing";

    WaitForClicks();
    MoveAndClick(*frame, door);
    EXPECT_EQ(cursor->CurrentNode().get(), static_cast<ICutSchemeNode *>(fDoor));

    // The click redrew the scheme (the node became current): the next click must wait again.
    QTest::qWait(20); // the redraw happens on the next paint
    frame->repaint();
    MoveAndClick(*frame, QPoint(3, 3));
    EXPECT_NE(cursor->CurrentNode(), nullptr) << "a click right after the redraw";

    // The hover highlight moving from piece to piece is no new drawing: clicks stay accepted.
    WaitForClicks();
    QTest::mouseMove(frame.get(), InsideOf(*frame, fOffCut));
    QTest::qWait(20);
    QTest::mouseClick(frame.get(), Qt::LeftButton, Qt::NoModifier, InsideOf(*frame, fOffCut));
    EXPECT_EQ(cursor->CurrentNode().get(), static_cast<ICutSchemeNode *>(fOffCut));
}

TEST_F(SolutionDrawSchemeFrameTest, TheCurrentNodeIsHighlightedStrongerThanTheOneUnderTheMouse)
{
    const ISolutionCursorPtr cursor = MakeCursor();
    const auto frame = ShowFrame(cursor);
    const QRect door = RectOf(*frame, fDoor);
    const QRect offCut = RectOf(*frame, fOffCut);
    const int doorWhite = CountIn(Painted(*frame), door, IsWhite);
    ASSERT_GT(doorWhite, Area(door) * 8 / 10);

    WaitForClicks(); // the grab was a drawing too
    MoveAndClick(*frame, InsideOf(*frame, fDoor));
    ASSERT_EQ(cursor->CurrentNode().get(), static_cast<ICutSchemeNode *>(fDoor));
    QImage image = Painted(*frame);
    // Every pixel that was white is now white under blue at the current node's opacity; the hover
    // highlight does not add to it on the current node.
    EXPECT_EQ(CountIn(image, door, BlueOver(50)), doorWhite);

    // The piece under the mouse gets the light highlight on the screen; the current one keeps its own.
    QTest::mouseMove(frame.get(), InsideOf(*frame, fOffCut));
    image = Painted(*frame);
    EXPECT_EQ(CountIn(image, door, BlueOver(50)), doorWhite);
    EXPECT_GT(CountIn(image, offCut, BlueOver(20)), Area(offCut) / 3);
    EXPECT_EQ(CountIn(image, offCut, BlueOver(50)), 0);
    GrabIfAsked(*frame, QStringLiteral("DrawSchemeFrame-hover"));

    // Leaving the frame takes the hover highlight away.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(frame.get(), &leave);
    image = Painted(*frame);
    EXPECT_EQ(CountIn(image, offCut, BlueOver(20)), 0);
    EXPECT_TRUE(frame->statusTip().isEmpty());
}

TEST_F(SolutionDrawSchemeFrameTest, ACurrentCutIsOutlinedInBlue)
{
    const ISolutionCursorPtr cursor = MakeCursor();
    const TCutSchemeNode *root = AsScheme(fSolution->GetScheme(0).get())->Root();
    cursor->SetCurrentNode(const_cast<TCutSchemeNode *>(root));
    const auto frame = ShowFrame(cursor);
    const ICutSchemeDrawHoverTableItemPtr cut = frame->HoverTable()->ItemOfNode(root->GetCutSchemeNode_GUID());
    ASSERT_TRUE(cut);
    const QRect rect = frame->WidgetRectOf(cut->GetRect());
    const QImage image = Painted(*frame);
    int blue = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        blue += image.pixel(rect.center().x(), y) == qRgb(0, 0, 255) ? 1 : 0;
    EXPECT_GT(blue, rect.height() / 2);
}

TEST_F(SolutionDrawSchemeFrameTest, OnlyCursorSettingsAndSizeChangesDrawTheSchemeAgain)
{
    const ISolutionCursorPtr cursor = MakeCursor();
    const auto frame = ShowFrame(cursor);
    const auto firstItem = [&] { return frame->HoverTable()->Count() ? frame->HoverTable()->Get(0).get() : nullptr; };
    const ICutSchemeDrawHoverTableItem *drawn = firstItem();
    ASSERT_NE(drawn, nullptr);

    for (const QPoint &p :
         {InsideOf(*frame, fDoor), InsideOf(*frame, fOffCut), QPoint(3, 3), InsideOf(*frame, fDoor)}) {
        QTest::mouseMove(frame.get(), p);
        QTest::qWait(5);
    }
    EXPECT_EQ(firstItem(), drawn) << "hovering drew the scheme again";

    frame->resize(700, 450);
    QTest::qWait(20);
    frame->repaint();
    EXPECT_NE(firstItem(), drawn) << "a resize";
    EXPECT_EQ(Painted(*frame).size(), QSize(700, 450));

    drawn = firstItem();
    GetGlobalSettings()->GetDrawingSettings()->SetShowColors(true);
    frame->repaint();
    EXPECT_NE(firstItem(), drawn) << "a settings change";

    // Another scheme: the table holds its nodes and no longer those of the first.
    cursor->SetCurrentCutSchemeIndex(1);
    frame->repaint();
    EXPECT_FALSE(frame->HoverTable()->ItemOfNode(fDoor->GetCutSchemeNode_GUID()));
    EXPECT_EQ(frame->HoverTable()->Count(), 1);
    GrabIfAsked(*frame, QStringLiteral("DrawSchemeFrame-second"));
}

TEST_F(SolutionDrawSchemeFrameTest, TheVeneerLegendStandsAboveTheSchemeWhenVeneersAreShown)
{
    const IPtr<TVeneer> oak = New<TVeneer>(QUuid::createUuid(), QStringLiteral("Oak 2 mm"), 500, 0, 1);
    oak->SetColor(0x0000C0);
    GlobalVeneerList()->AddVeneer(oak, false);
    const ISolutionCursorPtr cursor = MakeCursor();
    AsElementNode(fDoor)->GetElement()->GetElementVeneer()->SetTopVeneerGUID(oak->GetID());
    const IDrawingSchemeSettingsPtr drawing = GetGlobalSettings()->GetDrawingSettings();
    drawing->SetShowVeneer(false);
    const auto frame = ShowFrame(cursor);
    const int plainTop = RectOf(*frame, fDoor).top();

    drawing->SetShowVeneer(true);
    frame->repaint();
    const QRect door = RectOf(*frame, fDoor);
    EXPECT_GT(door.top(), plainTop + 10);
    // The legend's sample is painted in the veneer's colour between the frame's top and the scheme.
    const QImage image = Painted(*frame);
    int red = 0;
    for (int y = 0; y < door.top() - 2; ++y)
        for (int x = 0; x < image.width(); ++x)
            red += qRed(image.pixel(x, y)) > 150 && qGreen(image.pixel(x, y)) < 80 ? 1 : 0;
    EXPECT_GT(red, 10);
    GrabIfAsked(*frame, QStringLiteral("DrawSchemeFrame-veneers"));
}

TEST_F(SolutionDrawSchemeFrameTest, StoppedBalloonsStayHiddenUntilStarted)
{
    const ISolutionCursorPtr cursor = MakeCursor();
    const auto frame = ShowFrame(cursor);
    const QPoint door = InsideOf(*frame, fDoor);

    frame->StopBalloonHints();
    QTest::mouseMove(frame.get(), door);
    QTest::qWait(TSolutionDrawSchemeFrame::kBalloonDelayMs + 200);
    EXPECT_FALSE(frame->Balloon()->isVisible());
    QTest::mouseClick(frame.get(), Qt::LeftButton, Qt::NoModifier, door);
    EXPECT_EQ(cursor->CurrentNode().get(), static_cast<ICutSchemeNode *>(fDoor)) << "clicks still select";
    EXPECT_FALSE(frame->Balloon()->isVisible());

    frame->StartBalloonHints();
    QTest::mouseMove(frame.get(), door + QPoint(3, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->Balloon()->isVisible(); }, 3000));
    EXPECT_EQ(frame->Balloon()->Title(), QStringLiteral("Object type: Element"));
}

TEST_F(SolutionDrawSchemeFrameTest, TheFrameAndTheCursorMayGoInEitherOrder)
{
    {
        ISolutionCursorPtr cursor = MakeCursor();
        auto frame = ShowFrame(cursor);
        frame.reset();
        cursor->SetCurrentCutSchemeIndex(1); // tells no one any more
    }
    {
        ISolutionCursorPtr cursor = MakeCursor();
        const auto frame = ShowFrame(cursor);
        frame->SetSolutionCursor(nullptr);
        cursor = nullptr;
        frame->repaint();
        EXPECT_EQ(frame->HoverTable()->Count(), 0);
        const QImage image = Painted(*frame);
        EXPECT_EQ(CountIn(image, image.rect(), IsWhite), Area(image.rect()));
        MoveAndClick(*frame, QPoint(100, 100));
    }
}

} // namespace
} // namespace kestrix::test
