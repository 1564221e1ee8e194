#include "settings/uCodePages.h"
#include "storage/uNewDes.h"
#include "storage/uSolutionCipher.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>

using namespace kestrix;

namespace {

TNewDes::TBlock BlockFromHex(const char *aHex)
{
    const QByteArray bytes = QByteArray::fromHex(aHex);
    TNewDes::TBlock block{};
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(bytes.at(static_cast<qsizetype>(i)));
    return block;
}

TNewDes::TKey KeyFromHex(const char *aHex)
{
    const QByteArray bytes = QByteArray::fromHex(aHex);
    TNewDes::TKey key{};
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(bytes.at(static_cast<qsizetype>(i)));
    return key;
}

QByteArray Hex(const TNewDes::TBlock &aBlock)
{
    return QByteArray(reinterpret_cast<const char *>(aBlock.data()), static_cast<qsizetype>(aBlock.size())).toHex();
}

// The fixed password of the archive, as bytes of the Central European ANSI code page.
QByteArray ArchivePassword()
{
    return EncodeIn(QStringLiteral("windows-1250"), QString::fromUtf16(u"TSurifomekavobitunx\u00e9w"));
}

// Bytes that are not text, with every byte value likely to occur.
QByteArray RandomBytes(qsizetype aSize, quint32 aSeed)
{
    QRandomGenerator generator(aSeed);
    QByteArray bytes(aSize, '\0');
    for (char &byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

} // namespace

// Known answers for NewDES with the 1996 key expansion, as listed for "NewDES'96" in the public
// "SynthelicZ" cipher collection (Hawkynt), where they were checked against the DarkCrypt file-cipher
// plugin. With an all-zero key the revised and the original expansion agree.
TEST(NewDesTest, MatchesPublishedVectors)
{
    struct TCase
    {
        const char *fKey;
        const char *fPlain;
        const char *fCipher;
    };
    const TCase cases[] = {
        {"000000000000000000000000000000", "0000000000000000", "a2176054f58b3458"},
        {"000102030405060708090a0b0c0d0e", "0001020304050607", "9f20bedbc9eb0801"},
        {"0102030405060708090a0b0c0d0e0f", "1011121314151617", "58c0b08406d12b14"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.fKey);
        const TNewDes cipher(KeyFromHex(c.fKey));
        EXPECT_EQ(Hex(cipher.Encrypt(BlockFromHex(c.fPlain))), QByteArray(c.fCipher));
        EXPECT_EQ(Hex(cipher.Decrypt(BlockFromHex(c.fCipher))), QByteArray(c.fPlain));
    }
}

TEST(NewDesTest, DecryptUndoesEncryptForManyKeysAndBlocks)
{
    QRandomGenerator generator(7);
    for (int i = 0; i < 200; ++i) {
        TNewDes::TKey key{};
        TNewDes::TBlock block{};
        for (auto &byte : key)
            byte = static_cast<std::uint8_t>(generator.bounded(256));
        for (auto &byte : block)
            byte = static_cast<std::uint8_t>(generator.bounded(256));
        const TNewDes cipher(key);
        const TNewDes::TBlock enciphered = cipher.Encrypt(block);
        EXPECT_NE(enciphered, block);
        EXPECT_EQ(cipher.Decrypt(enciphered), block);
    }
}

// No key byte is left out of the expansion: flipping one bit anywhere in the key changes the block.
TEST(NewDesTest, EveryKeyByteMatters)
{
    const TNewDes::TKey base = KeyFromHex("0102030405060708090a0b0c0d0e0f");
    const TNewDes::TBlock plain = BlockFromHex("1011121314151617");
    const TNewDes::TBlock reference = TNewDes(base).Encrypt(plain);
    for (std::size_t i = 0; i < base.size(); ++i) {
        SCOPED_TRACE(i);
        TNewDes::TKey changed = base;
        changed[i] ^= 0x01;
        EXPECT_NE(TNewDes(changed).Encrypt(plain), reference);
    }
}

TEST(SolutionCipherTest, ArchivePasswordIsTwentyOneAnsiBytes)
{
    const QByteArray password = ArchivePassword();
    ASSERT_EQ(password.size(), 21);
    EXPECT_EQ(static_cast<unsigned char>(password.at(19)), 0xE9u);
}

TEST(SolutionCipherTest, EveryLengthRoundTripsWithTheSameLength)
{
    const QByteArray password = ArchivePassword();
    for (qsizetype size = 0; size <= 48; ++size) {
        SCOPED_TRACE(size);
        const QByteArray plain = RandomBytes(size, static_cast<quint32>(size + 1));
        const QByteArray cipher = EncipherSolutionText(plain, password);
        ASSERT_EQ(cipher.size(), size);
        if (size > 0) {
            EXPECT_NE(cipher, plain);
        }
        EXPECT_EQ(DecipherSolutionText(cipher, password), plain);
    }
}

TEST(SolutionCipherTest, LargeTextsRoundTrip)
{
    const QByteArray password = ArchivePassword();
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<BODY>\r\n";
    while (xml.size() < 300000)
        xml += "  <ELEMENT><Name>Dv\xc3\xad\xc5\x99ka</Name><Width>600000</Width></ELEMENT>\r\n";
    for (const QByteArray &plain : {xml, xml.left(65536), xml.left(65537), RandomBytes(1 << 20, 99)}) {
        SCOPED_TRACE(plain.size());
        const QByteArray cipher = EncipherSolutionText(plain, password);
        ASSERT_EQ(cipher.size(), plain.size());
        EXPECT_FALSE(cipher.contains("<ELEMENT>"));
        EXPECT_EQ(DecipherSolutionText(cipher, password), plain);
    }
}

// The documented layout: plain CBC up to the last two blocks; with a partial tail, the last full place
// holds the enciphered padded tail and the tail place the head of the CBC block it stole from.
TEST(SolutionCipherTest, StealsFromTheLastFullCbcBlock)
{
    const QByteArray password = ArchivePassword();
    const QByteArray plain = RandomBytes(47, 3);
    const QByteArray whole = EncipherSolutionText(plain.left(40), password);
    for (qsizetype tail = 1; tail < 8; ++tail) {
        SCOPED_TRACE(tail);
        const QByteArray cipher = EncipherSolutionText(plain.left(40 + tail), password);
        EXPECT_EQ(cipher.left(32), whole.left(32));
        EXPECT_EQ(cipher.mid(40), whole.mid(32, tail));
        EXPECT_NE(cipher.mid(32, 8), whole.mid(32, 8));
    }
}

// Chaining: equal plain blocks must not show as equal cipher blocks.
TEST(SolutionCipherTest, RepeatedPlainBlocksDoNotRepeat)
{
    const QByteArray plain(64, 'A');
    const QByteArray cipher = EncipherSolutionText(plain, ArchivePassword());
    for (qsizetype block = 1; block < 8; ++block)
        EXPECT_NE(cipher.mid(block * 8, 8), cipher.mid(0, 8)) << block;
}

TEST(SolutionCipherTest, WrongPasswordDoesNotGiveThePlainTextBack)
{
    const QByteArray password = ArchivePassword();
    QByteArray nearlyPassword = password;
    nearlyPassword[0] = 't';
    for (const qsizetype size : {1, 7, 8, 13, 16, 41, 1000}) {
        SCOPED_TRACE(size);
        const QByteArray plain = RandomBytes(size, static_cast<quint32>(size));
        const QByteArray cipher = EncipherSolutionText(plain, password);
        for (const QByteArray &wrong : {nearlyPassword, QByteArray(), password.left(20)}) {
            const QByteArray deciphered = DecipherSolutionText(cipher, wrong);
            EXPECT_EQ(deciphered.size(), size);
            EXPECT_NE(deciphered, plain);
        }
    }
}

// A damaged file must decipher to something else, never crash; with chaining the damage spreads to
// the following block, and within the stolen tail to the swapped block as well.
TEST(SolutionCipherTest, ChangingOneCipherByteChangesTheText)
{
    const QByteArray password = ArchivePassword();
    for (const qsizetype size : {1, 5, 8, 9, 15, 16, 23, 40, 1001}) {
        const QByteArray plain = RandomBytes(size, static_cast<quint32>(size + 100));
        const QByteArray cipher = EncipherSolutionText(plain, password);
        for (qsizetype at = 0; at < size; ++at) {
            SCOPED_TRACE(testing::Message() << "size " << size << " at " << at);
            QByteArray damaged = cipher;
            damaged[at] = static_cast<char>(damaged.at(at) ^ 0x5A);
            const QByteArray deciphered = DecipherSolutionText(damaged, password);
            ASSERT_EQ(deciphered.size(), size);
            EXPECT_NE(deciphered, plain);
        }
    }
}

// Deciphering anything, also what this program never wrote, gives bytes of the same length.
TEST(SolutionCipherTest, ArbitraryBytesDecipherWithoutFailure)
{
    const QByteArray unenciphered = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<BODY>\r\n</BODY>\r\n";
    const QByteArray deciphered = DecipherSolutionText(unenciphered, ArchivePassword());
    EXPECT_EQ(deciphered.size(), unenciphered.size());
    EXPECT_FALSE(deciphered.startsWith("<?xml"));
    EXPECT_TRUE(DecipherSolutionText({}, ArchivePassword()).isEmpty());
    EXPECT_TRUE(EncipherSolutionText({}, ArchivePassword()).isEmpty());
}
