/*
 * Checks the PNG reader against pictures whose pixels follow a formula, against the same bytes
 * damaged in one place or cut short, and against picture files on disk. The helpers find and
 * repair chunks with code of their own, so a test can change one byte, restore that chunk's CRC
 * and reach the check behind it. ChunkAt yields the offset of a chunk's type, which is the
 * position LengthBefore and FixCrc count from. The last test calls the inflater alone to pin down
 * its length rule.
 */
#include "ui/SkinPngRules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Made by a throwaway encoder: 3 x 5 RGBA whose rows use the filters none, sub, up, average and
// Paeth in turn, once in fixed-Huffman blocks and once stored; 4 x 3 RGB, Paeth throughout. Each
// carries an ancillary tEXt chunk, which is skipped.
const std::vector<std::uint8_t> kFiltersFixed = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x03, 0x00, 0x00, 0x00, 0x05, 0x08, 0x06, 0x00, 0x00, 0x00, 0x80, 0x71, 0x56, 0xa2, 0x00, 0x00, 0x00,
    0x03, 0x74, 0x45, 0x58, 0x74, 0x61, 0x00, 0x62, 0xdc, 0x49, 0xa2, 0x3b, 0x00, 0x00, 0x00, 0x42, 0x49, 0x44,
    0x41, 0x54, 0x78, 0xda, 0x63, 0x60, 0x38, 0xc1, 0xfd, 0x5f, 0xe3, 0x24, 0xf7, 0xff, 0x80, 0x53, 0xdc, 0xff,
    0x19, 0xd9, 0x57, 0x71, 0x33, 0x68, 0x30, 0xaa, 0x82, 0x31, 0x13, 0xfb, 0x23, 0x86, 0x06, 0xf6, 0x47, 0xaa,
    0x40, 0xec, 0xd5, 0xc0, 0xcc, 0xa7, 0xc1, 0x76, 0x50, 0xe2, 0x93, 0x17, 0x10, 0xc7, 0x1e, 0x64, 0x01, 0xca,
    0xfc, 0x65, 0x07, 0x2a, 0x61, 0x67, 0xf4, 0x62, 0x00, 0x00, 0xa1, 0x9b, 0x13, 0x9d, 0x2d, 0xc6, 0x3e, 0x93,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// Must decode to the same pixels as kFiltersFixed. With no Huffman codes involved, a failure in
// the other fixture alone points at the code reading and not at the row filters.
const std::vector<std::uint8_t> kFiltersStored = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x03, 0x00, 0x00, 0x00, 0x05, 0x08, 0x06, 0x00, 0x00, 0x00, 0x80, 0x71, 0x56, 0xa2, 0x00, 0x00, 0x00, 0x03, 0x74,
    0x45, 0x58, 0x74, 0x61, 0x00, 0x62, 0xdc, 0x49, 0xa2, 0x3b, 0x00, 0x00, 0x00, 0x4c, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x01, 0x01, 0x41, 0x00, 0xbe, 0xff, 0x00, 0x00, 0xc8, 0x0b, 0xff, 0x28, 0xc9, 0x0b, 0xff, 0x50, 0xca, 0x0b, 0xff,
    0x01, 0x07, 0xaa, 0x0b, 0x00, 0x28, 0x01, 0x25, 0x00, 0x28, 0x01, 0x25, 0x00, 0x02, 0x07, 0xe2, 0x00, 0x80, 0x07,
    0xe2, 0x25, 0x80, 0x07, 0xe2, 0x4a, 0x80, 0x03, 0x0e, 0x28, 0x06, 0xc1, 0x18, 0xf2, 0x4a, 0xc1, 0x18, 0xf2, 0x5d,
    0xc1, 0x04, 0x07, 0xe2, 0x00, 0xfd, 0x07, 0x01, 0x25, 0x00, 0x07, 0x01, 0x4a, 0x00, 0xa1, 0x9b, 0x13, 0x9d, 0x2e,
    0x8f, 0x51, 0x53, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// Three bytes per pixel, so the filter's left neighbour lies 3 bytes back instead of 4, and the
// missing alpha has to come out as 255.
const std::vector<std::uint8_t> kRgbPaeth = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x03, 0x08, 0x02, 0x00, 0x00, 0x00, 0x3b, 0x96, 0x39, 0x91, 0x00,
    0x00, 0x00, 0x03, 0x74, 0x45, 0x58, 0x74, 0x61, 0x00, 0x62, 0xdc, 0x49, 0xa2, 0x3b, 0x00, 0x00, 0x00,
    0x1d, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x61, 0x38, 0xc1, 0xad, 0xc1, 0xc8, 0x00, 0x41, 0x2c,
    0xec, 0x8f, 0x18, 0xd8, 0x19, 0x55, 0x21, 0x08, 0xce, 0xf1, 0x02, 0x22, 0x00, 0x5b, 0x3f, 0x04, 0x85,
    0x55, 0xfa, 0x6c, 0xd3, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The encoder's pixel: channels of (x, y), alpha by row.
std::uint32_t Expected(std::uint32_t x, std::uint32_t y, bool bAlpha)
{
    // Worked pixel (2, 4) with alpha: r = 80 + 28 = 108, g = 200 - 120 + 2 = 82, b = 296 + 11 =
    // 307, masked to 51, and a = 254, which gives 0xFE6C5233.
    const std::uint32_t r = (40 * x + 7 * y) & 255;
    const std::uint32_t g = (200 - 30 * y + x) & 255;
    const std::uint32_t b = (x * y * 37 + 11) & 255;
    // Row 1 is fully transparent yet its colours are compared too, so a decoder that cleared or
    // premultiplied them would fail.
    const std::uint32_t alphas[5] = {255, 0, 128, 1, 254};
    const std::uint32_t a = bAlpha ? alphas[y % 5] : 255;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

std::optional<CSkinPng> Decode(const std::vector<std::uint8_t>& bytes)
{
    return DecodeSkinPng(bytes.data(), bytes.size());
}

// A file that can't be opened gives an empty vector, which callers have to tell apart from a
// picture that doesn't decode.
std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        // An int keeps EOF distinct from a data byte of 0xFF; a char could end the loop in the
        // middle of a picture.
        int c;
        while ((c = std::fgetc(f)) != EOF)
            bytes.push_back(static_cast<std::uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

// Bitwise CRC-32 as PNG uses it, low bit first. The factor 0u - (c & 1) is all ones when the bit
// shifted out is set and zero otherwise, so the polynomial is applied without a branch.
std::uint32_t Crc(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// Reads the big-endian length in the four bytes before a chunk's type, so type must be at least 4.
// Bytes 00 00 01 02 give 258.
std::size_t LengthBefore(const std::vector<std::uint8_t>& bytes, std::size_t type)
{
    return (std::size_t{bytes[type - 4]} << 24) | (std::size_t{bytes[type - 3]} << 16) |
           (std::size_t{bytes[type - 2]} << 8) | bytes[type - 1];
}

// The chunk whose type lies at offset type gets a CRC that matches its content again.
void FixCrc(std::vector<std::uint8_t>& bytes, std::size_t type)
{
    // The length is taken from the bytes themselves, so a test may change a chunk's type or
    // content before the repair, but not its length field.
    const std::size_t length = LengthBefore(bytes, type);
    // The CRC covers the four type bytes and the content but not the length field, hence length +
    // 4 starting at the type.
    const std::uint32_t crc = Crc(bytes.data() + type, length + 4);
    for (int k = 0; k < 4; ++k)
        bytes[type + 4 + length + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
}

// Offset of a chunk's type in a file (the fixtures have one of each).
std::size_t ChunkAt(const std::vector<std::uint8_t>& bytes, const char* type)
{
    // Starts after the 8-byte signature. Here i stands on a length field, and the bound guarantees
    // that both length and type can be read.
    for (std::size_t i = 8; i + 8 <= bytes.size();) {
        const std::size_t length = LengthBefore(bytes, i + 4);
        if (std::equal(type, type + 4, bytes.begin() + static_cast<std::ptrdiff_t>(i + 4)))
            return i + 4;
        // Steps over length, type and CRC, 4 bytes each, plus the content.
        i += 12 + length;
    }
    // Zero can mean "not found" because the first possible type offset is 12.
    return 0;
}

}  // namespace

TEST(DecodeSkinPng, EveryFilterAndBlockKindGivesTheEncodedPixels)
{
    struct Case {
        const std::vector<std::uint8_t>* bytes;
        std::uint32_t width, height;
        bool bAlpha;
    } cases[] = {{&kFiltersFixed, 3, 5, true}, {&kFiltersStored, 3, 5, true}, {&kRgbPaeth, 4, 3, false}};
    for (const Case& c : cases) {
        const std::optional<CSkinPng> png = Decode(*c.bytes);
        ASSERT_TRUE(png) << c.width;
        EXPECT_EQ(png->width, c.width);
        EXPECT_EQ(png->height, c.height);
        // Fatal on a mismatch, since the loop below would otherwise index outside argb.
        ASSERT_EQ(png->argb.size(), std::size_t{c.width} * c.height);
        for (std::uint32_t y = 0; y < c.height; ++y)
            for (std::uint32_t x = 0; x < c.width; ++x)
                EXPECT_EQ(png->argb[y * c.width + x], Expected(x, y, c.bAlpha)) << x << "," << y;
    }
}

// Each case changes one byte of a good file and expects no picture. Offsets such as ihdr + 4 + 8
// skip the type's 4 bytes and then count into the content: width at 0 to 3, height at 4 to 7,
// depth at 8, colour type at 9, interlacing at 12. Numbers are big-endian, so 0x80 at width byte 1
// turns 3 into 8388611. A capital first letter makes the tEXt chunk critical, so it can't be
// skipped as unknown.
TEST(DecodeSkinPng, DamagedOrForeignDataIsDeclined)
{
    const std::size_t ihdr = ChunkAt(kFiltersFixed, "IHDR");
    const std::size_t idat = ChunkAt(kFiltersFixed, "IDAT");
    // Offset 0 would mean a missing chunk and make the table below change unrelated bytes.
    ASSERT_GT(ihdr, 0u);
    ASSERT_GT(idat, 0u);
    struct Change {
        const char* what;
        std::size_t at;
        std::uint8_t value;
        std::size_t chunk;  // the changed chunk's type, whose CRC is made to match again; 0: left wrong
    } changes[] = {
        {"signature", 1, 'Q', 0},
        {"a CRC", idat + 6, 0x55, 0},
        {"16-bit depth", ihdr + 4 + 8, 16, ihdr},
        {"palette colour", ihdr + 4 + 9, 3, ihdr},
        {"interlaced", ihdr + 4 + 12, 1, ihdr},
        {"width 0", ihdr + 4 + 3, 0, ihdr},
        {"width beyond a section", ihdr + 4 + 1, 0x80, ihdr},
        {"height one row more than the data", ihdr + 4 + 7, 6, ihdr},
        {"height one row less than the data", ihdr + 4 + 7, 4, ihdr},
        {"zlib method", idat + 4, 0x79, idat},
        {"deflate data", idat + 7, 0xFF, idat},
        {"Adler-32", idat + 4 + LengthBefore(kFiltersFixed, idat) - 1, 0x00, idat},
        {"unknown critical chunk", ChunkAt(kFiltersFixed, "tEXt"), 'T', ChunkAt(kFiltersFixed, "tEXt")},
    };
    for (const Change& c : changes) {
        std::vector<std::uint8_t> bytes = kFiltersFixed;
        // A value already present would leave the picture intact, and the case would test nothing.
        ASSERT_NE(bytes[c.at], c.value) << c.what;
        bytes[c.at] = c.value;
        // Has to follow the change, because the CRC is computed over the new content.
        if (c.chunk)
            FixCrc(bytes, c.chunk);
        EXPECT_FALSE(Decode(bytes)) << c.what;
    }
    // The same repair of an unchanged chunk keeps the picture: the cases fail for their change.
    std::vector<std::uint8_t> same = kFiltersFixed;
    FixCrc(same, idat);
    EXPECT_TRUE(Decode(same));
    // Cut anywhere: never a picture, never a read past the end.
    for (std::size_t n = 0; n < kFiltersFixed.size(); ++n) {
        // A vector of just n bytes, not a shorter length on the full fixture, lets a memory
        // checker notice reads past the cut.
        std::vector<std::uint8_t> cut(kFiltersFixed.begin(), kFiltersFixed.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(Decode(cut)) << n;
    }
    EXPECT_FALSE(DecodeSkinPng(nullptr, 0));
}

TEST(DecodeSkinPng, EveryShippedPictureDecodesAtItsSize)
{
    // Files are named by id, so 129 is read from 129.png. A picture that changes size needs its
    // row here changed as well.
    struct Picture {
        int id;
        std::uint32_t width, height;
    } pictures[] = {{129, 818, 600}, {131, 30, 51},   {132, 132, 28}, {133, 228, 23}, {134, 30, 51},   {135, 108, 28},
                    {136, 108, 28},  {137, 108, 28},  {138, 108, 27}, {139, 176, 28}, {140, 567, 22},  {141, 39, 13},
                    {142, 14, 16},   {143, 250, 191}, {144, 144, 14}, {145, 216, 22}, {146, 160, 212}, {147, 250, 167},
                    {148, 108, 27},  {149, 108, 27},  {152, 390, 21}, {153, 390, 21}, {162, 284, 150}};
    for (const Picture& p : pictures) {
        const std::vector<std::uint8_t> bytes =
            ReadFile(std::string(KAVRIN_PNG_DIR "/") + std::to_string(p.id) + ".png");
        // Reports a missing or empty file as such, before it could look like a decoding failure.
        ASSERT_FALSE(bytes.empty()) << p.id;
        const std::optional<CSkinPng> png = Decode(bytes);
        ASSERT_TRUE(png) << p.id;
        EXPECT_EQ(png->width, p.width) << p.id;
        EXPECT_EQ(png->height, p.height) << p.id;
    }
    // The dialog background: its outline colour, and the top corners cut by 3, 2 and 1 pixels.
    const std::optional<CSkinPng> back = Decode(ReadFile(KAVRIN_PNG_DIR "/131.png"));
    ASSERT_TRUE(back);
    // Row 10, column 0 of a picture 30 pixels wide, which is index 300.
    EXPECT_EQ(back->argb[10 * 30 + 0], 0xFF004B72u);
    // Row y begins with 3 - y transparent pixels: x 0 to 2 in row 0, only x 0 in row 2. Column 3
    // is included to show that the cut ends there. The unsigned 3 - y can't wrap, as y stays below
    // 3.
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(back->argb[y * 30 + x] >> 24 == 0, x < 3 - y) << x << "," << y;
}

TEST(InflateZlib, TheLengthMustBeExactlyTheOneExpected)
{
    const std::size_t idat = ChunkAt(kRgbPaeth, "IDAT");
    const std::uint8_t* data = kRgbPaeth.data() + idat + 4;
    const std::size_t size = LengthBefore(kRgbPaeth, idat);
    // Each of the 3 rows is one filter byte and 4 pixels of 3 bytes, 39 bytes in all. One less or
    // one more must be refused even though the stream itself is intact.
    const std::size_t whole = 3 * (1 + 4 * 3);
    EXPECT_TRUE(InflateZlib(data, size, whole));
    EXPECT_FALSE(InflateZlib(data, size, whole - 1));
    EXPECT_FALSE(InflateZlib(data, size, whole + 1));
    EXPECT_FALSE(InflateZlib(data, size - 1, whole));  // the check sum cut
}
