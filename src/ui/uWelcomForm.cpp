/*
 * Draws the program's splash and information window: a fixed-size form whose size and margins are
 * multiples of the font's line height, three labels with black text on the left, and a painted
 * gradient, bottom band, border and board picture. The version label's text comes from
 * KESTRIX_VERSION through ProgramVersionText and FileVersionText. The window centres itself on the
 * primary screen each time it is shown.
 */
#include "ui/uWelcomForm.h"

#include "base/uResourceStrings.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace kestrix {

namespace {

// The splash's own picture: a board with the cuts of a scheme, in the colours of light birch.
void paintBoard(QPainter &aPainter, const QRectF &aBoard)
{
    aPainter.setPen(QPen(QColor(120, 88, 52), 1.5));
    aPainter.setBrush(QColor(236, 214, 172));
    aPainter.drawRect(aBoard);
    // Parts as fractions of the board: x, y, width, height.
    const QRectF parts[] = {{0.03, 0.05, 0.42, 0.40},
                            {0.03, 0.50, 0.42, 0.44},
                            {0.49, 0.05, 0.24, 0.56},
                            {0.76, 0.05, 0.21, 0.56},
                            {0.49, 0.65, 0.30, 0.29}};
    aPainter.setPen(QPen(QColor(140, 104, 64), 1));
    // Each fractional rectangle is scaled to the board: on a 100 by 200 board the first part sits
    // at (3, 10) from the board's corner and measures 42 by 80.
    for (const QRectF &p : parts) {
        const QRectF part(aBoard.x() + p.x() * aBoard.width(), aBoard.y() + p.y() * aBoard.height(),
                          p.width() * aBoard.width(), p.height() * aBoard.height());
        aPainter.setBrush(QColor(247, 232, 200));
        aPainter.drawRect(part);
        // The grain of each part.
        aPainter.save();
        aPainter.setClipRect(part);
        aPainter.setPen(QPen(QColor(214, 186, 140), 0.8));
        for (qreal y = part.top() + 4; y < part.bottom(); y += 5)
            aPainter.drawLine(QPointF(part.left(), y), QPointF(part.right(), y + 1.5));
        aPainter.restore();
    }
    // The off-cut, hatched.
    const QRectF offCut(aBoard.x() + 0.82 * aBoard.width(), aBoard.y() + 0.65 * aBoard.height(), 0.15 * aBoard.width(),
                        0.29 * aBoard.height());
    aPainter.setBrush(QBrush(QColor(160, 120, 80), Qt::BDiagPattern));
    aPainter.drawRect(offCut);
}

QFont scaled(QFont aFont, qreal aFactor, bool aBold)
{
    // QFont reports a point size of -1 for a font sized in pixels, so in that case the pixel size
    // is scaled instead.
    if (aFont.pointSizeF() > 0)
        aFont.setPointSizeF(aFont.pointSizeF() * aFactor);
    else
        aFont.setPixelSize(qRound(aFont.pixelSize() * aFactor));
    aFont.setBold(aBold);
    return aFont;
}

} // namespace

TWelcomForm::TWelcomForm(QWidget *aParent) : TShadowForm(aParent)
{
    setObjectName(QStringLiteral("WelcomForm"));
    // paintEvent fills the whole rectangle, so Qt does not need to clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const int unit = fontMetrics().height();
    // With a line height of 16 pixels the window is 480 by 256.
    setFixedSize(unit * 30, unit * 16);

    fTitle = new QLabel(ResString(TResString::ApplicationTitle), this);
    fTitle->setObjectName(QStringLiteral("TitleLabel"));
    fTitle->setFont(scaled(font(), 3.2, true));
    fVersion = new QLabel(VersionCaption(), this);
    fVersion->setObjectName(QStringLiteral("VersionLabel"));
    fVersion->setFont(scaled(font(), 1.2, false));
    fNotice = new QLabel(ResString(TResString::WelcomNotice), this);
    fNotice->setObjectName(QStringLiteral("NoticeLabel"));
    fNotice->setWordWrap(true);
    // The text is set to black regardless of the palette, because paintEvent paints its own
    // background instead of using the palette's.
    for (QLabel *label : {fTitle, fVersion, fNotice}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
    }

    auto *layout = new QVBoxLayout(this);
    // The 13-unit right margin keeps the labels clear of the board, which paintEvent draws from 12
    // units short of the right edge across 10 units: in a 30-unit window the text ends at 17 and
    // the board covers 18 to 28.
    layout->setContentsMargins(unit * 2, unit * 2, unit * 13, unit * 2);
    layout->addWidget(fTitle);
    layout->addWidget(fVersion);
    layout->addStretch(1);
    layout->addWidget(fNotice);
}

TWelcomForm *TWelcomForm::ShowProgramInformation()
{
    auto *form = new TWelcomForm;
    // The form deletes itself when closed, so the returned pointer is valid only until then and
    // the caller does not own it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    return form;
}

QString TWelcomForm::FileVersionText(int aMajor, int aMinor, int aRelease, int aBuild)
{
    const auto twoDigits = [](int aValue) { return QStringLiteral("%1").arg(aValue, 2, 10, QLatin1Char('0')); };
    if (aRelease == 0 && aBuild == 0)
        return QString::number(aMajor) + u'.' + twoDigits(aMinor);
    QString text = QString::number(aMajor) + u'.' + QString::number(aMinor) + u'.' + twoDigits(aRelease);
    if (aBuild != 0)
        text += u'.' + QString::number(aBuild);
    return text;
}

QString TWelcomForm::ProgramVersionText(const QString &aVersion)
{
    const QStringList parts = aVersion.split(u'.');
    int numbers[4] = {0, 0, 0, 0};
    // Missing parts stay 0, so "3.5" becomes "3.05". An empty text, more than four parts, or a
    // part that is empty, not a number or negative gives the fixed fallback; the size check also
    // keeps the loop within the four numbers.
    if (aVersion.isEmpty() || parts.size() > 4)
        return QStringLiteral(".7.25");
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok || numbers[i] < 0)
            return QStringLiteral(".7.25");
    }
    return FileVersionText(numbers[0], numbers[1], numbers[2], numbers[3]);
}

QString TWelcomForm::VersionCaption()
{
    return ResString(TResString::WelcomVersion) + u' ' + ProgramVersionText(QStringLiteral(KESTRIX_VERSION));
}

void TWelcomForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    QLinearGradient background(area.topLeft(), area.bottomRight());
    background.setColorAt(0, QColor(250, 246, 236));
    background.setColorAt(1, QColor(222, 232, 238));
    painter.fillRect(area, background);
    // A band along the bottom in the colour of the saw's guide rail.
    painter.fillRect(QRectF(0, area.height() - 6, area.width(), 6), QColor(46, 96, 132));
    const qreal unit = fontMetrics().height();
    // The board sits 2 units from the right and top edges and ends 2.5 units above the bottom,
    // beside the labels' column.
    const QRectF board(area.width() - unit * 12, unit * 2, unit * 10, area.height() - unit * 4.5);
    paintBoard(painter, board);
    painter.setPen(QPen(QColor(46, 96, 132), 2));
    painter.setBrush(Qt::NoBrush);
    // Inset by 1 so that the 2-pixel pen lies inside the window instead of being half clipped
    // away.
    painter.drawRect(area.adjusted(1, 1, -1, -1));
}

void TWelcomForm::showEvent(QShowEvent *aEvent)
{
    // The window is recentred on every show, so a change of size or screen since the last show is
    // taken into account.
    centreOnScreen();
    TShadowForm::showEvent(aEvent);
}

void TWelcomForm::centreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen the window keeps its current position.
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // availableGeometry leaves out task bars and docks; the window's centre is moved to the centre
    // of the remaining area.
    move(area.center() - QPoint(width() / 2, height() / 2));
}

} // namespace kestrix
