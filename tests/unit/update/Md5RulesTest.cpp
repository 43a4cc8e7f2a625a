/*
 * Compares CMd5 with known digests while feeding the same text in pieces of different sizes, so
 * that buffering between Add calls is tested along with the hash.
 */
#include "update/Md5Rules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Hex(const std::array<std::uint8_t, 16>& digest)
{
    std::string out;
    // Two hex digits and the terminating zero.
    char two[3];
    for (std::uint8_t b : digest) {
        std::snprintf(two, sizeof(two), "%02x", b);
        out += two;
    }
    return out;
}

// nPiece must be above 0 or the loop never advances. Empty text reaches Finish without an Add.
std::string Md5Of(const std::string& text, std::size_t nPiece)
{
    CMd5 md5;
    // The last piece may be shorter: 80 bytes in pieces of 55 are added as 55 and 25.
    for (std::size_t i = 0; i < text.size(); i += nPiece)
        md5.Add(text.data() + i, std::min(nPiece, text.size() - i));
    return Hex(md5.Finish());
}

}  // namespace

TEST(Md5, TheStandardsTestSuiteInPiecesOfAnySize)
{
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // Sizes lie around the 64-byte block; 4096 passes each text in one call.
    for (const auto& c : cases)
        for (std::size_t piece : {1, 7, 55, 56, 64, 65, 4096})
            EXPECT_EQ(Md5Of(c.text, piece), c.digest) << c.text << " in pieces of " << piece;
}

TEST(Md5, LengthsAroundTheBlockEdge)
{
    // 55, 56 and 64 bytes: the padding fits, spills into a block of its own, follows a full block.
    EXPECT_EQ(Md5Of(std::string(55, 'a'), 64), "ef1772b6dff9a122358552954ad0df65");
    // Padding needs at least 9 bytes, a marker and an 8-byte length: 55 + 9 fills one block, 56 +
    // 9 doesn't fit.
    EXPECT_EQ(Md5Of(std::string(56, 'a'), 64), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(Md5Of(std::string(64, 'a'), 64), "014842d480b571495a4a0363793f7367");
}
