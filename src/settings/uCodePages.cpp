#include "settings/uCodePages.h"

#include "settings/uGlobalSettings.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace kestrix {

QByteArray EncodeIn(const QString &aCodePage, const QString &aText)
{
    QStringEncoder encoder(aCodePage.toLatin1().constData(), QStringConverter::Flag::Default);
    if (!encoder.isValid())
        return aText.toLatin1();
    const QByteArray bytes = encoder.encode(aText);
    if (DecodeFrom(aCodePage, bytes) == aText)
        return bytes;
    // The converter marks what the code page lacks with a substitution byte of its own choice (SUB,
    // DEL, ...); the files have always carried "?" there. Characters are taken one code point at a time.
    QByteArray result;
    for (const uint codePoint : aText.toUcs4()) {
        const QString character = QString::fromUcs4(reinterpret_cast<const char32_t *>(&codePoint), 1);
        const QByteArray encoded = encoder.encode(character);
        result += DecodeFrom(aCodePage, encoded) == character ? encoded : QByteArray("?");
    }
    return result;
}

QString DecodeFrom(const QString &aCodePage, const QByteArray &aBytes)
{
    QStringDecoder decoder(aCodePage.toLatin1().constData(), QStringConverter::Flag::Default);
    if (!decoder.isValid())
        return QString::fromLatin1(aBytes);
    return decoder.decode(aBytes);
}

QByteArray ToOem(const QString &aText)
{
    return EncodeIn(GetGlobalSettings()->GetApplicationSettings()->GetOemCodePage(), aText);
}

QString FromOem(const QByteArray &aBytes)
{
    return DecodeFrom(GetGlobalSettings()->GetApplicationSettings()->GetOemCodePage(), aBytes);
}

QByteArray ToAnsi(const QString &aText)
{
    return EncodeIn(GetGlobalSettings()->GetApplicationSettings()->GetAnsiCodePage(), aText);
}

QString FromAnsi(const QByteArray &aBytes)
{
    return DecodeFrom(GetGlobalSettings()->GetApplicationSettings()->GetAnsiCodePage(), aBytes);
}

} // namespace kestrix
