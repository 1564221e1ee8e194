/*
 * Checks that text round-trips through the OEM code page conversion, that characters the page
 * lacks become question marks, and that an unknown code page name leaves ASCII text unchanged.
 */
#include "settings/uCodePages.h"

#include <gtest/gtest.h>

using namespace kestrix;

TEST(CodePages, NamesRoundTripThroughTheOemCodePageAndLoseOnlyWhatItLacks)
{
    const QString name = QStringLiteral(u"Płyta dębowa Größe");
    EXPECT_EQ(FromOem(ToOem(name)), name);
    EXPECT_EQ(ToOem(QStringLiteral(u"ł")), QByteArray("\x88"));
    EXPECT_EQ(ToOem(QStringLiteral(u"Oak – 18 €")), QByteArray("Oak ? 18 ?")) << "lossy, never broken";
    EXPECT_EQ(ToAnsi(QStringLiteral(u"ł")), QByteArray("\xB3"));
    EXPECT_EQ(EncodeIn(QStringLiteral("no-such-code-page"), QStringLiteral("abc")), QByteArray("abc"));
}
