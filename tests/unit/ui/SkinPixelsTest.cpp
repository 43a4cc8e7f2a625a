#include "ui/SkinPixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(KeyedPixel, AlphaDecidesBetweenKeepKeyAndOverWhite)
{
    struct Case {
        std::uint32_t argb;
        std::uint32_t expected;
    } cases[] = {
        {0xFF123456, 0x123456},  // opaque: exact colour
        {0xFF000000, 0x000000}, {0xFFFF00FF, 0xFF00FF},
        {0x00123456, 0xFF00FF},                          // transparent: key, whatever the colour
        {0x00FFFFFF, 0xFF00FF}, {0x80000000, 0x7F7F7F},  // black at 128 is grey 127
        {0x01FFFFFF, 0xFFFFFF},                          // white stays white at any visible alpha
        {0x80FFFFFF, 0xFFFFFF}, {0xFEFFFFFF, 0xFFFFFF},
        {0x01000000, 0xFEFEFE},  // (0 - 255) * 1 + 65025 = 64770, / 255 = 254
        {0x80FF0000, 0xFF7F7F},  // channels independently
        {0xC0204060, 0x576F87},  // 32 -> 87, 64 -> 111, 96 -> 135 at alpha 192
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyedPixel(c.argb, SKIN_KEY_COLOR), c.expected) << std::hex << c.argb;
}

TEST(KeyedPixel, TransparentTakesTheGivenKey)
{
    EXPECT_EQ(KeyedPixel(0x00000000, 0x00FF00), 0x00FF00u);
    // A COLORREF key is turned into pixel order first.
    EXPECT_EQ(PixelFromColorRef(0x0000FF), 0xFF0000u);  // RGB(255, 0, 0)
    EXPECT_EQ(PixelFromColorRef(0x332211), 0x112233u);
    EXPECT_EQ(PixelFromColorRef(SKIN_KEY_COLOR), SKIN_KEY_COLOR);
}

namespace {

std::vector<std::uint8_t> TopDownImage(const std::vector<std::uint32_t>& argb, int width, int stride)
{
    const int height = static_cast<int>(argb.size()) / width;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stride * height), 0xEE);
    for (int row = 0; row < height; ++row)
        std::memcpy(&bytes[static_cast<std::size_t>(row * stride)], &argb[static_cast<std::size_t>(row * width)],
                    static_cast<std::size_t>(width) * 4);
    return bytes;
}

}  // namespace

TEST(ConvertToKeyedRows, FlipsRowsAndHonoursTheStride)
{
    // 2 x 3, top row first; padded rows of 12 bytes.
    const std::vector<std::uint32_t> argb = {0xFF010203, 0x00445566, 0xFF0A0B0C, 0x80000000, 0xFFFFFFFF, 0xFF000001};
    const std::vector<std::uint8_t> src = TopDownImage(argb, 2, 12);
    std::vector<std::uint32_t> dst(6, 0xDEADBEEF);
    ConvertToKeyedRows(src.data(), 12, 2, 3, dst.data(), SKIN_KEY_COLOR);
    const std::vector<std::uint32_t> expected = {0xFFFFFF, 0x000001, 0x0A0B0C, 0x7F7F7F, 0x010203, 0xFF00FF};
    EXPECT_EQ(dst, expected);
}

TEST(ConvertToKeyedRows, NegativeStrideReadsUpwards)
{
    // Memory holds the 1 x 2 image bottom-up: its top row (2) is the second one stored.
    const std::vector<std::uint8_t> src = TopDownImage({0xFF000001, 0xFF000002}, 1, 4);
    std::vector<std::uint32_t> dst(2, 0);
    ConvertToKeyedRows(src.data() + 4, -4, 1, 2, dst.data(), SKIN_KEY_COLOR);
    EXPECT_EQ(dst, (std::vector<std::uint32_t>{0x000001, 0x000002}));
}

TEST(IsAcceptedPictureSize, EmptyOrOverTheLimitIsRefused)
{
    EXPECT_TRUE(IsAcceptedPictureSize(1, 1));
    EXPECT_TRUE(IsAcceptedPictureSize(250, 191));
    EXPECT_TRUE(IsAcceptedPictureSize(4096, 4096));
    EXPECT_TRUE(IsAcceptedPictureSize(16777216, 1));
    EXPECT_FALSE(IsAcceptedPictureSize(0, 100));
    EXPECT_FALSE(IsAcceptedPictureSize(100, 0));
    EXPECT_FALSE(IsAcceptedPictureSize(4097, 4096));
    EXPECT_FALSE(IsAcceptedPictureSize(16777217, 1));
    // The product is taken without overflowing 32 bits.
    EXPECT_FALSE(IsAcceptedPictureSize(65536, 65536));
    EXPECT_FALSE(IsAcceptedPictureSize(0xFFFFFFFFu, 0xFFFFFFFFu));
}
