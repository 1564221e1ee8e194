#include "ui/uFieldHint.h"

#include "ui/uValidate.h"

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
    // The same balloon as every other refused field of the program.
    TBalloonValidateUI(false).ShowMessageNoFocus(aField, aCaption, aText);
}

TFieldHintHook SetFieldHintHook(TFieldHintHook aHook)
{
    return std::exchange(hook(), std::move(aHook));
}

} // namespace kestrix
