#include "ui/uFieldHint.h"

#include <QToolTip>
#include <QWidget>

#include <utility>

namespace kestrix {

namespace {

TFieldHintHook &hook()
{
    static TFieldHintHook instance;
    return instance;
}

} // namespace

void ShowFieldHint(QWidget *aField, const QString &aCaption, const QString &aText)
{
    if (hook())
        hook()(aField, aCaption, aText);
    if (!aField)
        return;
    const QString html = QStringLiteral("<b>%1</b><br>%2").arg(aCaption.toHtmlEscaped(), aText.toHtmlEscaped());
    QToolTip::showText(aField->mapToGlobal(QPoint(0, aField->height())), html, aField);
}

TFieldHintHook SetFieldHintHook(TFieldHintHook aHook)
{
    return std::exchange(hook(), std::move(aHook));
}

} // namespace kestrix
