/*
 * Tests the text payload of a copy-data message in both directions. BuildCopyDataBytes turns
 * UTF-16 units into little-endian bytes with a terminator, and ReadCopyDataText turns bytes and a
 * stated size back into text or refuses them. Le and LeZ make the raw payloads independently of
 * the builder, so the reader is also tried on input the builder would not produce. Both sides
 * share the limit COPYDATA_MAX_TEXT_UNITS, which does not count the terminator.
 */
#include "protocol/CopyDataRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

// UTF-16LE bytes of the units, without a terminator unless the text holds one.
std::vector<unsigned char> Le(std::u16string_view units)
{
    std::vector<unsigned char> bytes;
    for (char16_t u : units) {
        // The low byte goes first whatever the byte order of the machine: U+670D becomes 0D 67.
        bytes.push_back(static_cast<unsigned char>(u & 0xFF));
        bytes.push_back(static_cast<unsigned char>(u >> 8));
    }
    return bytes;
}

// The same with the terminating zero unit.
std::vector<unsigned char> LeZ(std::u16string_view units)
{
    std::vector<unsigned char> bytes = Le(units);
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

std::u16string Repeat(char16_t unit, std::size_t n)
{
    return std::u16string(n, unit);
}

}  // namespace

TEST(CopyDataText, BuildsUtf16LittleEndianWithItsTerminator)
{
    const auto bytes = BuildCopyDataBytes(u"1服-a");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (std::vector<unsigned char>{'1', 0, 0x0D, 0x67, '-', 0, 'a', 0, 0, 0}));
    // Four units and the terminator make ten bytes.
    EXPECT_EQ(bytes->size(), CopyDataByteCount(4));
    EXPECT_EQ(BuildCopyDataBytes(u""), (std::vector<unsigned char>{0, 0}));
}

TEST(CopyDataText, BuildRefusesWhatTheReceiverWouldNotTakeWhole)
{
    // The length 5 is given because the view would otherwise end at the inner zero. The reader
    // stops there too and would see just "ab", so the builder refuses the text instead of sending
    // a part.
    EXPECT_EQ(BuildCopyDataBytes(std::u16string_view(u"ab\0cd", 5)), std::nullopt);
    EXPECT_EQ(BuildCopyDataBytes(Repeat(u'x', COPYDATA_MAX_TEXT_UNITS + 1)), std::nullopt);
    const auto longest = BuildCopyDataBytes(Repeat(u'x', COPYDATA_MAX_TEXT_UNITS));
    ASSERT_TRUE(longest);
    EXPECT_EQ(longest->size(), CopyDataByteCount(COPYDATA_MAX_TEXT_UNITS));
}

TEST(CopyDataText, WhatIsBuiltReadsBackUnchanged)
{
    for (std::u16string text : {std::u16string(u"7服-》天下-玩家"), std::u16string(u"x"), std::u16string(u""),
                                Repeat(u'账', COPYDATA_MAX_TEXT_UNITS)}) {
        const auto bytes = BuildCopyDataBytes(text);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(ReadCopyDataText(bytes->data(), bytes->size()), text);
    }
}

// Each payload lies in a heap block of exactly its bytes, so a read past them is caught under ASan.
TEST(CopyDataText, HostilePayloadsAreReadWithinTheirBytesOrRefused)
{
    const std::size_t max = COPYDATA_MAX_TEXT_UNITS;
    // An empty optional means refused, which differs from an accepted empty text. The stated size
    // bounds the read even without a terminator: 6 bytes of "XYZQQQ" give "XYZ". A terminator or
    // the length limit must in turn end the read when the stated size is far larger than the
    // block, as with "ok" and 2^40. SIZE_MAX - 1 is used for the too-long row because it is even,
    // so it is not refused merely as odd, and SIZE_MAX is taken as the marker.
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        std::size_t cbData;  // SIZE_MAX: the block's own size
        std::optional<std::u16string> expected;
    } cases[] = {
        {"well formed", LeZ(u"1服-甲-乙"), SIZE_MAX, u"1服-甲-乙"},
        {"empty text", LeZ(u""), SIZE_MAX, u""},
        {"no terminator", Le(u"XYZ"), SIZE_MAX, u"XYZ"},
        {"cbData short of the terminator", LeZ(u"XYZQQQ"), 6, u"XYZ"},
        {"stops at the first zero", LeZ(std::u16string_view(u"AB\0CD", 5)), SIZE_MAX, u"AB"},
        {"cbData zero", LeZ(u"A"), 0, std::nullopt},
        {"cbData one", LeZ(u"A"), 1, std::nullopt},
        {"cbData odd", Le(u"ABCD"), 7, std::nullopt},
        {"single byte block", {'A'}, SIZE_MAX, std::nullopt},
        {"longest text", LeZ(Repeat(u'm', max)), SIZE_MAX, Repeat(u'm', max)},
        {"longest text without terminator", Le(Repeat(u'm', max)), SIZE_MAX, Repeat(u'm', max)},
        {"one unit too long", LeZ(Repeat(u'm', max + 1)), SIZE_MAX, std::nullopt},
        {"one unit too long without terminator", Le(Repeat(u'm', max + 1)), SIZE_MAX, std::nullopt},
        {"huge cbData, too long", Le(Repeat(u'h', max + 1)), SIZE_MAX - 1, std::nullopt},
        {"huge cbData, terminated early", LeZ(u"ok"), std::size_t{1} << 40, u"ok"},
        {"surrogates kept as units",
         LeZ(u"\xD800"
             u"a\xDFFF"),
         SIZE_MAX,
         u"\xD800"
         u"a\xDFFF"},
    };
    for (Case& c : cases) {
        const std::size_t size = c.bytes.size();
        std::unique_ptr<unsigned char[]> block(new unsigned char[size]);
        std::copy(c.bytes.begin(), c.bytes.end(), block.get());
        const std::size_t cbData = c.cbData == SIZE_MAX ? size : c.cbData;
        EXPECT_EQ(ReadCopyDataText(block.get(), cbData), c.expected) << c.name;
    }
}

// A null pointer must be refused before any read, even when the size looks usable.
TEST(CopyDataText, NullDataIsRefusedWhateverItsSize)
{
    EXPECT_EQ(ReadCopyDataText(nullptr, 0), std::nullopt);
    EXPECT_EQ(ReadCopyDataText(nullptr, 10), std::nullopt);
}

TEST(CopyDataText, UnalignedDataReadsTheSame)
{
    // The extra leading byte puts the text at an odd address, so a reader that treated the pointer
    // as 16-bit units would make a misaligned access.
    std::vector<unsigned char> bytes{0xEE};
    for (unsigned char b : LeZ(u"对齐"))
        bytes.push_back(b);
    EXPECT_EQ(ReadCopyDataText(bytes.data() + 1, bytes.size() - 1), u"对齐");
}
