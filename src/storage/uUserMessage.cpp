#include "storage/uUserMessage.h"

#include <QtGlobal>

namespace kestrix {

namespace {

TMessageHandler &handler()
{
    static TMessageHandler instance;
    return instance;
}

} // namespace

TMessageHandler SetMessageHandler(TMessageHandler aHandler)
{
    return std::exchange(handler(), std::move(aHandler));
}

void ShowUserMessage(const QString &aCaption, const QString &aText)
{
    if (handler()) {
        handler()(aCaption, aText);
        return;
    }
    qWarning("%s: %s", qUtf8Printable(aCaption), qUtf8Printable(aText));
}

} // namespace kestrix
