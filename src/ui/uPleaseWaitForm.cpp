/*
 * Shows a frameless, always-on-top tool window with bold centred text over a window or the screen,
 * and installs it as the archive's please-wait hook. The hook creates the form on the first show,
 * reuses it for later texts and deletes it on hide.
 */
#include "ui/uPleaseWaitForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace kestrix {

TPleaseWaitForm::TPleaseWaitForm(QWidget *aParent)
    : QFrame(aParent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      TextLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("PleaseWaitForm"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    TextLabel->setAlignment(Qt::AlignCenter);
    QFont font = TextLabel->font();
    font.setBold(true);
    TextLabel->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->addWidget(TextLabel);
}

void TPleaseWaitForm::ShowText(const QString &aText, QWidget *aOver)
{
    TextLabel->setText(aText);
    // adjustSize comes first so that rect() below has the size for the new text before centring.
    adjustSize();
    QWidget *over = aOver ? aOver->window() : QApplication::activeWindow();
    QRect area = over ? over->frameGeometry() : QRect();
    // An empty area, with no window or a window of zero size, falls back to the primary screen's
    // available area.
    if (area.isEmpty())
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
    QRect box = rect();
    box.moveCenter(area.center());
    move(box.topLeft());
    show();
    raise();
    repaint();
}

TPleaseWaitHook InstallPleaseWaitForm()
{
    return SetPleaseWaitHook([form = QPointer<TPleaseWaitForm>()](bool aShow, const QString &aText) mutable {
        if (!aShow) {
            // Deleting a null pointer does nothing, and the QPointer becomes null, so the next
            // show makes a new form.
            delete form.data();
            return;
        }
        if (!form)
            form = new TPleaseWaitForm;
        form->ShowText(aText);
    });
}

} // namespace kestrix
