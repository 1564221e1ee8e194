#include "storage/uNewDes.h"

namespace kestrix {

namespace {

// The substitution table ("rotor") of NewDES, derived by its author from the text of the United States
// Declaration of Independence.
constexpr std::array<std::uint8_t, 256> kRotor = {
    32,  137, 239, 188, 102, 125, 221, 72,  212, 68,  81,  37,  86,  237, 147, 149, //
    70,  229, 17,  124, 115, 207, 33,  20,  122, 143, 25,  215, 51,  183, 138, 142, //
    146, 211, 110, 173, 1,   228, 189, 14,  103, 78,  162, 36,  253, 167, 116, 255, //
    158, 45,  185, 50,  98,  168, 250, 235, 54,  141, 195, 247, 240, 63,  148, 2,   //
    224, 169, 214, 180, 62,  22,  117, 108, 19,  172, 161, 159, 160, 47,  43,  171, //
    194, 175, 178, 56,  196, 112, 23,  220, 89,  21,  164, 130, 157, 8,   85,  251, //
    216, 44,  94,  179, 226, 38,  90,  119, 40,  202, 34,  206, 35,  69,  231, 246, //
    29,  109, 74,  71,  176, 6,   60,  145, 65,  13,  77,  151, 12,  127, 95,  199, //
    57,  101, 5,   232, 150, 210, 129, 24,  181, 10,  121, 187, 48,  193, 139, 252, //
    219, 64,  88,  233, 96,  128, 80,  53,  191, 144, 218, 11,  106, 132, 155, 104, //
    91,  136, 31,  42,  243, 66,  126, 135, 30,  26,  87,  186, 182, 154, 242, 123, //
    82,  166, 208, 39,  152, 190, 113, 205, 114, 105, 225, 84,  73,  163, 99,  111, //
    204, 61,  200, 217, 170, 15,  198, 28,  192, 254, 134, 234, 222, 7,   236, 248, //
    201, 41,  177, 156, 92,  131, 67,  249, 245, 184, 203, 9,   241, 0,   27,  46,  //
    133, 174, 75,  18,  93,  209, 100, 120, 76,  213, 16,  83,  4,   107, 140, 52,  //
    58,  55,  3,   244, 97,  197, 238, 227, 118, 49,  79,  230, 223, 165, 153, 59,  //
};

constexpr std::uint8_t F(unsigned aIndex)
{
    return kRotor[aIndex & 0xFFu];
}

constexpr int kFullRounds = 8;
constexpr int kKeyBytesPerRound = 7;

} // namespace

TNewDes::TNewDes(const TKey &aKey)
{
    // Pass p over the key (p = 0..3) is XORed with 0, key[7], key[8], key[9] respectively.
    const std::array<std::uint8_t, 4> mix = {0, aKey[7], aKey[8], aKey[9]};
    for (std::size_t i = 0; i < kScheduleSize; ++i)
        fSchedule[i] = static_cast<std::uint8_t>(aKey[i % kKeySize] ^ mix[i / kKeySize]);
}

void TNewDes::EncryptBlock(std::uint8_t *aBlock) const
{
    unsigned b0 = aBlock[0], b1 = aBlock[1], b2 = aBlock[2], b3 = aBlock[3];
    unsigned b4 = aBlock[4], b5 = aBlock[5], b6 = aBlock[6], b7 = aBlock[7];
    const std::uint8_t *k = fSchedule.data();
    for (int round = 0; round < kFullRounds; ++round, k += kKeyBytesPerRound) {
        b4 ^= F(b0 ^ k[0]);
        b5 ^= F(b1 ^ k[1]);
        b6 ^= F(b2 ^ k[2]);
        b7 ^= F(b3 ^ k[3]);
        b1 ^= F(b4 ^ k[4]);
        b2 ^= F(b4 ^ b5);
        b3 ^= F(b6 ^ k[5]);
        b0 ^= F(b7 ^ k[6]);
    }
    b4 ^= F(b0 ^ k[0]);
    b5 ^= F(b1 ^ k[1]);
    b6 ^= F(b2 ^ k[2]);
    b7 ^= F(b3 ^ k[3]);
    const unsigned out[kBlockSize] = {b0, b1, b2, b3, b4, b5, b6, b7};
    for (std::size_t i = 0; i < kBlockSize; ++i)
        aBlock[i] = static_cast<std::uint8_t>(out[i]);
}

// Every step XORs one byte with a value of bytes the step leaves alone, so undoing the steps in the
// opposite order with the same key bytes restores the block.
void TNewDes::DecryptBlock(std::uint8_t *aBlock) const
{
    unsigned b0 = aBlock[0], b1 = aBlock[1], b2 = aBlock[2], b3 = aBlock[3];
    unsigned b4 = aBlock[4], b5 = aBlock[5], b6 = aBlock[6], b7 = aBlock[7];
    const std::uint8_t *k = fSchedule.data() + kFullRounds * kKeyBytesPerRound;
    b7 ^= F(b3 ^ k[3]);
    b6 ^= F(b2 ^ k[2]);
    b5 ^= F(b1 ^ k[1]);
    b4 ^= F(b0 ^ k[0]);
    for (int round = 0; round < kFullRounds; ++round) {
        k -= kKeyBytesPerRound;
        b0 ^= F(b7 ^ k[6]);
        b3 ^= F(b6 ^ k[5]);
        b2 ^= F(b4 ^ b5);
        b1 ^= F(b4 ^ k[4]);
        b7 ^= F(b3 ^ k[3]);
        b6 ^= F(b2 ^ k[2]);
        b5 ^= F(b1 ^ k[1]);
        b4 ^= F(b0 ^ k[0]);
    }
    const unsigned out[kBlockSize] = {b0, b1, b2, b3, b4, b5, b6, b7};
    for (std::size_t i = 0; i < kBlockSize; ++i)
        aBlock[i] = static_cast<std::uint8_t>(out[i]);
}

TNewDes::TBlock TNewDes::Encrypt(TBlock aBlock) const
{
    EncryptBlock(aBlock.data());
    return aBlock;
}

TNewDes::TBlock TNewDes::Decrypt(TBlock aBlock) const
{
    DecryptBlock(aBlock.data());
    return aBlock;
}

} // namespace kestrix
