/*
 * Shows one shared tooltip-style window with an icon, a bold title and a wrapped message, drawn as
 * a rounded box whose tip points up at a screen point. ShowAt fills the labels, sizes the window,
 * places it on the anchor's screen, and starts a hide timer and an application-wide event filter.
 * HideBalloon undoes both and hides the window. The instance lives in a static slot that is filled
 * on first use and deleted by a post routine.
 */
#include "ui/uBalloonHint.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace kestrix {

namespace {

constexpr int kTipHeight = 12;
constexpr int kTipHalfWidth = 8;
constexpr int kRadius = 6;
constexpr int kMargin = 10;
constexpr int kTextWidth = 320;

// Returns a reference to the one static slot, so creating, reading and clearing the instance all
// go through the same pointer.
TBalloonHint *&balloon()
{
    static TBalloonHint *instance = nullptr;
    return instance;
}

// Runs while the application object is destroyed, before its widgets are torn down.
void deleteBalloon()
{
    // The slot is set to null before the delete, so a later HideApplicationBalloonHint finds no
    // balloon.
    delete std::exchange(balloon(), nullptr);
}

} // namespace

TBalloonHint::TBalloonHint()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint),
      fIcon(new QLabel(this)),
      fTitle(new QLabel(this)),
      fText(new QLabel(this))
{
    setObjectName(QStringLiteral("BalloonHint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    SetIcon(QStyle::SP_MessageBoxWarning);
    QFont bold = fTitle->font();
    bold.setBold(true);
    fTitle->setFont(bold);
    // The title is a few words on one line; the message wraps at a readable width.
    fText->setWordWrap(true);
    fText->setMaximumWidth(kTextWidth);
    auto *layout = new QGridLayout(this);
    // The top margin adds kTipHeight, so the labels sit in the body below the band where
    // paintEvent draws the tip.
    layout->setContentsMargins(kMargin, kMargin + kTipHeight, kMargin, kMargin);
    layout->setHorizontalSpacing(kMargin);
    layout->addWidget(fIcon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(fTitle, 0, 1);
    layout->addWidget(fText, 1, 1);
    // With a fixed size constraint the window takes exactly the layout's size. ShowAt and placeAt
    // rely on this when they read width() and height().
    layout->setSizeConstraint(QLayout::SetFixedSize);
    fHideTimer.setSingleShot(true);
    connect(&fHideTimer, &QTimer::timeout, this, &TBalloonHint::HideBalloon);
}

void TBalloonHint::SetIcon(QStyle::StandardPixmap aIcon)
{
    // Twice the style's small icon size, e.g. 32 by 32 pixels when the metric is 16.
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize) * 2;
    fIcon->setPixmap(style()->standardIcon(aIcon).pixmap(iconSize, iconSize));
}

void TBalloonHint::ShowAt(QWidget *aControl, const QPoint &aGlobalAnchor, const QString &aTitle, const QString &aText,
                          int aHideAfterMs)
{
    // Drops every connection from the previous control, so its later destruction cannot hide a
    // balloon shown for another control.
    if (fControl)
        disconnect(fControl, nullptr, this, nullptr);
    fControl = aControl;
    if (aControl)
        connect(aControl, &QObject::destroyed, this, &TBalloonHint::HideBalloon);
    fTitle->setText(aTitle);
    fText->setText(aText);
    fAnchor = aGlobalAnchor;
    // The size has to be final before placeAt, which clamps against width() and height().
    adjustSize();
    placeAt(aGlobalAnchor);
    show();
    update();
    fHideTimer.start(aHideAfterMs);
    // The flag keeps the filter from being installed twice when ShowAt runs while a balloon
    // already shows.
    if (!fFiltering) {
        qApp->installEventFilter(this);
        fFiltering = true;
    }
}

void TBalloonHint::HideBalloon()
{
    fHideTimer.stop();
    if (fFiltering) {
        qApp->removeEventFilter(this);
        fFiltering = false;
    }
    hide();
}

QString TBalloonHint::Title() const
{
    return fTitle->text();
}

QString TBalloonHint::Text() const
{
    return fText->text();
}

void TBalloonHint::placeAt(const QPoint &aGlobalAnchor)
{
    QPoint topLeft(aGlobalAnchor.x() - kRadius - kTipHalfWidth, aGlobalAnchor.y());
    // Kept on the screen: the body moves, the tip keeps pointing at the anchor.
    if (const QScreen *screen = QGuiApplication::screenAt(aGlobalAnchor)) {
        const QRect area = screen->availableGeometry();
        // E.g. a 200-pixel-wide balloon on an area whose right edge is 1919 may start no further
        // right than 1720. std::max keeps the upper bound at or above the left edge when the
        // balloon is wider than the area.
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - width() + 1)));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - height() + 1)));
    }
    // Continuing the example, an anchor at x 1900 gives topLeft 1720 and a tip 180 pixels in. That
    // lies within the allowed 14 to 186, so the tip meets the anchor and stays clear of the
    // rounded corners.
    fTipX = std::clamp(aGlobalAnchor.x() - topLeft.x(), kRadius + kTipHalfWidth,
                       std::max(kRadius + kTipHalfWidth, width() - kRadius - kTipHalfWidth));
    move(topLeft);
}

void TBalloonHint::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(0.5, kTipHeight + 0.5, width() - 1.0, height() - kTipHeight - 1.0);
    QPainterPath shape;
    shape.addRoundedRect(body, kRadius, kRadius);
    QPainterPath tip;
    // The tip's base starts a pixel inside the body, so the united path has no outline across the
    // tip's opening.
    tip.moveTo(fTipX - kTipHalfWidth, body.top() + 1);
    tip.lineTo(fTipX, 0.5);
    tip.lineTo(fTipX + kTipHalfWidth, body.top() + 1);
    tip.closeSubpath();
    shape = shape.united(tip);
    painter.setPen(QPen(palette().color(QPalette::ToolTipText), 1));
    painter.setBrush(palette().color(QPalette::ToolTipBase));
    painter.drawPath(shape);
}

bool TBalloonHint::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    switch (aEvent->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        // A press on the balloon itself hides it too, like a click on any hint.
        HideBalloon();
        break;
    default: break;
    }
    // The press is not consumed: after the balloon hides, it still reaches the widget it was meant
    // for.
    return QWidget::eventFilter(aWatched, aEvent);
}

TBalloonHint *ApplicationBalloonHint()
{
    if (!balloon()) {
        balloon() = new TBalloonHint();
        qAddPostRoutine(deleteBalloon);
    }
    return balloon();
}

void HideApplicationBalloonHint()
{
    if (balloon())
        balloon()->HideBalloon();
}

} // namespace kestrix
