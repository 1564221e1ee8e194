#include "storage/uSolutionCipher.h"

#include "storage/uNewDes.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cstring>

namespace kestrix {

namespace {

constexpr qsizetype kBlock = static_cast<qsizetype>(TNewDes::kBlockSize);

using TBlock = TNewDes::TBlock;

struct TKeySetUp
{
    TNewDes fCipher;
    TBlock fIv;
};

TKeySetUp SetUpKey(const QByteArray &aPassword)
{
    const QByteArray digest = QCryptographicHash::hash(aPassword, QCryptographicHash::Sha256);
    TNewDes::TKey key{};
    TBlock iv{};
    std::memcpy(key.data(), digest.constData(), key.size());
    std::memcpy(iv.data(), digest.constData() + key.size(), iv.size());
    return {TNewDes(key), iv};
}

std::uint8_t *Bytes(QByteArray &aBytes, qsizetype aOffset)
{
    return reinterpret_cast<std::uint8_t *>(aBytes.data()) + aOffset;
}

void XorInto(std::uint8_t *aTarget, const std::uint8_t *aSource, qsizetype aCount)
{
    for (qsizetype i = 0; i < aCount; ++i)
        aTarget[i] ^= aSource[i];
}

// Shared by both directions: XOR with the enciphered initial vector undoes itself.
QByteArray XorWithEncipheredIv(const QByteArray &aText, const TKeySetUp &aKey)
{
    const TBlock stream = aKey.fCipher.Encrypt(aKey.fIv);
    QByteArray result = aText;
    XorInto(Bytes(result, 0), stream.data(), result.size());
    return result;
}

} // namespace

QByteArray EncipherSolutionText(const QByteArray &aPlain, const QByteArray &aPassword)
{
    if (aPlain.isEmpty())
        return {};
    const TKeySetUp key = SetUpKey(aPassword);
    const qsizetype size = aPlain.size();
    if (size < kBlock)
        return XorWithEncipheredIv(aPlain, key);

    QByteArray result = aPlain;
    const qsizetype fullBlocks = size / kBlock;
    const qsizetype tail = size % kBlock;
    const std::uint8_t *previous = key.fIv.data();
    for (qsizetype block = 0; block < fullBlocks; ++block) {
        std::uint8_t *current = Bytes(result, block * kBlock);
        XorInto(current, previous, kBlock);
        key.fCipher.EncryptBlock(current);
        previous = current;
    }
    if (tail == 0)
        return result;

    // Steal: the zero-padded tail is chained on the last full cipher block, and the two change places.
    const qsizetype lastFull = (fullBlocks - 1) * kBlock;
    TBlock stolen{};
    std::memcpy(stolen.data(), Bytes(result, lastFull), stolen.size());
    TBlock padded{};
    std::memcpy(padded.data(), Bytes(result, fullBlocks * kBlock), static_cast<std::size_t>(tail));
    XorInto(padded.data(), stolen.data(), kBlock);
    key.fCipher.EncryptBlock(padded.data());
    std::memcpy(Bytes(result, lastFull), padded.data(), padded.size());
    std::memcpy(Bytes(result, lastFull + kBlock), stolen.data(), static_cast<std::size_t>(tail));
    return result;
}

QByteArray DecipherSolutionText(const QByteArray &aCipher, const QByteArray &aPassword)
{
    if (aCipher.isEmpty())
        return {};
    const TKeySetUp key = SetUpKey(aPassword);
    const qsizetype size = aCipher.size();
    if (size < kBlock)
        return XorWithEncipheredIv(aCipher, key);

    QByteArray result = aCipher;
    const qsizetype fullBlocks = size / kBlock;
    const qsizetype tail = size % kBlock;
    if (tail != 0) {
        // The block in the last full place enciphers the padded tail chained on the stolen block, whose
        // first bytes follow it and whose other bytes deciphering that block brings back.
        const qsizetype lastFull = (fullBlocks - 1) * kBlock;
        TBlock chained{};
        std::memcpy(chained.data(), Bytes(result, lastFull), chained.size());
        key.fCipher.DecryptBlock(chained.data());
        TBlock stolen = chained;
        std::memcpy(stolen.data(), Bytes(result, lastFull + kBlock), static_cast<std::size_t>(tail));
        XorInto(chained.data(), stolen.data(), tail);
        std::memcpy(Bytes(result, lastFull + kBlock), chained.data(), static_cast<std::size_t>(tail));
        std::memcpy(Bytes(result, lastFull), stolen.data(), stolen.size());
    }

    // Plain CBC from the last block back, so each block's predecessor is still cipher text.
    for (qsizetype block = fullBlocks - 1; block >= 0; --block) {
        std::uint8_t *current = Bytes(result, block * kBlock);
        key.fCipher.DecryptBlock(current);
        const std::uint8_t *previous = block == 0 ? key.fIv.data() : Bytes(result, (block - 1) * kBlock);
        XorInto(current, previous, kBlock);
    }
    return result;
}

} // namespace kestrix
