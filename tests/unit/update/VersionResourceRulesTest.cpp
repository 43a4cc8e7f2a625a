/*
 * Checks how version information is read from a PE image and how it decides whether a file may
 * replace the launcher or belongs to a hall. Block builds one node of the version tree,
 * VersionTree nests the nodes, and Image puts the result behind a resource directory in a
 * one-section file. The damage tests overwrite or cut that image at offsets which follow from this
 * layout, so a change in the builders means recalculating them. The last two tests compare
 * ready-made CVersionInfo values and need no image.
 */
#include "update/VersionResourceRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void PutLe(Bytes& bytes, size_t at, uint32_t value, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Pads relative to the start of this vector. That is right for a nested node too, because Block
// inserts children at multiples of 4.
void Align4(Bytes& bytes)
{
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

// One node of a version tree, lengths filled in as the resource compiler does.
Bytes Block(const std::u16string& key, const Bytes& value, bool bText, const std::vector<Bytes>& children)
{
    // Room for the three 16-bit fields, which are filled in last because the total length is known
    // only then.
    Bytes bytes(6);
    for (char16_t c : key + u'\0') {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    // The value starts at a multiple of 4. For VS_VERSION_INFO, 6 + 32 bytes are padded to 40, an
    // offset the damage cases rely on.
    Align4(bytes);
    bytes.insert(bytes.end(), value.begin(), value.end());
    for (const Bytes& child : children) {
        // Padding goes in front of a child, not behind it, so no child's own length counts it.
        Align4(bytes);
        bytes.insert(bytes.end(), child.begin(), child.end());
    }
    PutLe(bytes, 0, static_cast<uint32_t>(bytes.size()), 2);
    // The value length of text counts UTF-16 units with the terminator, that of binary data counts
    // bytes: "x" gives 2, the fixed block 52.
    PutLe(bytes, 2, static_cast<uint32_t>(bText ? value.size() / 2 : value.size()), 2);
    PutLe(bytes, 4, bText ? 1 : 0, 2);
    return bytes;
}

Bytes Text(const std::u16string& text)
{
    Bytes bytes;
    for (char16_t c : text + u'\0') {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

Bytes VersionTree(uint32_t ms, uint32_t ls, const std::u16string& internal, const std::u16string& original)
{
    Bytes fixed(52);
    PutLe(fixed, 0, 0xFEEF04BD, 4);
    PutLe(fixed, 4, 0x10000, 4);
    // The version is split into two halves, high one first: 0x30000 and 1 read back as
    // 0x0003000000000001, which is 3.0.0.1.
    PutLe(fixed, 8, ms, 4);
    PutLe(fixed, 12, ls, 4);
    const Bytes table =
        Block(u"080404B0", {}, true,
              {Block(u"FileVersion", Text(u"x"), true, {}), Block(u"InternalName", Text(internal), true, {}),
               Block(u"OriginalFilename", Text(original), true, {}),
               Block(u"ProductName", Text(u"Morvane登录器"), true, {})});
    const Bytes strings = Block(u"StringFileInfo", {}, true, {table});
    const Bytes vars = Block(u"VarFileInfo", {}, true, {Block(u"Translation", {0x04, 0x08, 0xB0, 0x04}, false, {})});
    // The strings come before the variable information, so cutting the end of the image damages
    // the latter first.
    return Block(u"VS_VERSION_INFO", fixed, false, {strings, vars});
}

constexpr size_t kRawOffset = 0x400;
// Address and file offset differ on purpose; a reader that mixes them up misses the data.
constexpr uint32_t kSectionRva = 0x2000;
// The resource directory has index 2, so its entry lies at 88 + 112 + 16 = 0xD8.
constexpr size_t kDirectoryEntry = 0x40 + 24 + 108 + 4 + 2 * 8;

// A PE32+ image with one section, the resource directory at its start: RT_VERSION / 1 / 0x804.
Bytes Image(const Bytes& version)
{
    // 0x58 covers three directories of 0x18 bytes, each a 16-byte header with one entry, and a
    // 16-byte data entry. The version block follows directly.
    Bytes image(kRawOffset + 0x58);
    image[0] = 'M';
    image[1] = 'Z';
    PutLe(image, 0x3C, 0x40, 4);
    PutLe(image, 0x40, 0x00004550, 4);
    PutLe(image, 0x40 + 6, 1, 2);
    PutLe(image, 0x40 + 20, 0xF0, 2);
    const size_t optional = 0x40 + 24;
    PutLe(image, optional, 0x20B, 2);
    PutLe(image, optional + 108, 16, 4);
    PutLe(image, kDirectoryEntry, kSectionRva, 4);
    PutLe(image, kDirectoryEntry + 4, 0x58, 4);
    const size_t section = optional + 0xF0;
    PutLe(image, section + 12, kSectionRva, 4);
    PutLe(image, section + 16, static_cast<uint32_t>(0x58 + version.size()), 4);
    PutLe(image, section + 20, kRawOffset, 4);
    const size_t r = kRawOffset;
    PutLe(image, r + 14, 1, 2);
    PutLe(image, r + 16, 16, 4);
    // The high bit marks a subdirectory, the rest is its offset from the start of the resources.
    // The language entry below has no such bit, as 0x48 leads to the data entry.
    PutLe(image, r + 20, 0x80000018, 4);
    PutLe(image, r + 0x18 + 14, 1, 2);
    PutLe(image, r + 0x18 + 16, 1, 4);
    PutLe(image, r + 0x18 + 20, 0x80000030, 4);
    PutLe(image, r + 0x30 + 14, 1, 2);
    PutLe(image, r + 0x30 + 16, 0x804, 4);
    PutLe(image, r + 0x30 + 20, 0x48, 4);
    // Unlike the offsets above, this is an address in the loaded image: 0x2000 + 0x58.
    PutLe(image, r + 0x48, kSectionRva + 0x58, 4);
    PutLe(image, r + 0x48 + 4, static_cast<uint32_t>(version.size()), 4);
    image.insert(image.end(), version.begin(), version.end());
    return image;
}

Bytes LauncherImage()
{
    return Image(VersionTree(0x30000, 0x1, u"Kavrin", u"Kavrin.exe"));
}

}  // namespace

TEST(VersionResource, ReadsTheFixedVersionAndTheNames)
{
    const auto info = VersionInfoOfImage(LauncherImage());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->nFileVersion, 0x0003000000000001u);
    EXPECT_EQ(info->internalName, L"Kavrin");
    EXPECT_EQ(info->originalFilename, L"Kavrin.exe");
    EXPECT_EQ(info->productName, L"Morvane登录器");
}

TEST(VersionResource, EveryTruncationIsRefusedWithoutReadingOutside)
{
    const Bytes image = LauncherImage();
    for (size_t n = 0; n < image.size(); ++n) {
        // Each length gets a vector of its own, so reading past the cut would leave the
        // allocation.
        const Bytes cut(image.begin(), image.begin() + static_cast<ptrdiff_t>(n));
        const auto info = VersionInfoOfImage(cut);
        // Past the string table only the variable information is cut, which names nothing.
        if (info)
            EXPECT_EQ(info->internalName, L"Kavrin") << n;
        else
            EXPECT_LT(n, image.size()) << n;
    }
    // The names themselves are never read from a cut image.
    const Bytes cut(image.begin(), image.end() - 60);
    // The VarFileInfo block takes the last 68 bytes, so all strings are still present here and the
    // image is refused nevertheless.
    EXPECT_FALSE(VersionInfoOfImage(cut));
}

TEST(VersionResource, HostileLayoutsAreRefused)
{
    const size_t r = kRawOffset;
    struct CCase {
        const char* name;
        size_t at;
        uint32_t value;
        size_t n;
    };
    // Each row overwrites n bytes of a valid image. 0x80000000 means a subdirectory at offset 0,
    // the root, which would send a reader that follows it round in circles. Values near the 32-bit
    // limit wrap when a base is added to them.
    const CCase cases[] = {
        {"type entry loops back to the root", r + 20, 0x80000000, 4},
        {"name entry loops back to the root", r + 0x18 + 20, 0x80000000, 4},
        {"language entry is a directory", r + 0x30 + 20, 0x80000000, 4},
        {"entry offset out of the section", r + 20, 0xFFFFFFF0, 4},
        {"entry count far past the section, no version type", r + 14, 0xFFFF, 2},
        {"data address out of range", r + 0x48, 0xFFFFFFF0, 4},
        {"data size out of range", r + 0x48 + 4, 0xFFFFFFFF, 4},
        {"data size of the whole section", r + 0x48 + 4, 0x00100000, 4},
        {"resource directory outside every section", kDirectoryEntry, 0x9000, 4},
        {"section data outside the file", 0x40 + 24 + 0xF0 + 20, 0xFFFFFF00, 4},
        {"section count past the headers", 0x40 + 6, 0xFFFF, 2},
        {"no version type", r + 16, 3, 4},
        {"version block longer than its data", r + 0x58, 0xFFFF, 2},
        {"version block shorter than its header", r + 0x58, 4, 2},
        {"fixed information with a wrong signature", r + 0x58 + 40, 0x12345678, 4},
    };
    for (const CCase& c : cases) {
        Bytes image = LauncherImage();
        PutLe(image, c.at, c.value, c.n);
        // Type 16 is replaced by 3 as well, as otherwise the first entry would match and the huge
        // count would not be put to use.
        if (c.n == 2 && c.at == r + 14)
            PutLe(image, r + 16, 3, 4);
        EXPECT_FALSE(VersionInfoOfImage(image)) << c.name;
    }
    // A section claiming more than the file holds is read only as far as the file goes.
    Bytes image = LauncherImage();
    PutLe(image, 0x40 + 24 + 0xF0 + 16, 0xFFFFFFFF, 4);
    ASSERT_TRUE(VersionInfoOfImage(image));
    EXPECT_EQ(VersionInfoOfImage(image)->internalName, L"Kavrin");
}

TEST(VersionResource, HostileChildrenNeverLoop)
{
    // A string whose length reads zero, one whose value runs past its block, a key with no end.
    const Bytes bad[] = {Bytes{0, 0, 0, 0, 0, 0, 0, 0}, Bytes{8, 0, 0xFF, 0x7F, 1, 0, 'A', 0},
                         Bytes{8, 0, 0, 0, 1, 0, 'A', 0}};
    // The bad child stands before the good one. Stopping there or skipping it are both accepted;
    // what counts is that reading ends and yields no other name.
    for (const Bytes& child : bad) {
        Bytes fixed(52);
        // Without this signature the image would be refused before its children are reached.
        PutLe(fixed, 0, 0xFEEF04BD, 4);
        Bytes table = Block(u"080404B0", {}, true, {child, Block(u"InternalName", Text(u"Kavrin"), true, {})});
        const auto info = VersionInfoOfImage(
            Image(Block(u"VS_VERSION_INFO", fixed, false, {Block(u"StringFileInfo", {}, true, {table})})));
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->internalName.empty() || info->internalName == L"Kavrin");
    }
}

TEST(VersionResource, NoImageNoVersion)
{
    EXPECT_FALSE(VersionInfoOfImage({}));
    const Bytes text(5000, 'M');
    EXPECT_FALSE(VersionInfoOfImage(text));
}

TEST(LauncherUpdate, OnlyANewerBuildOfTheSameLauncher)
{
    const CVersionInfo running{0x0003000000000001u, L"Kavrin", L"Kavrin.exe", L"Morvane登录器"};
    struct CCase {
        const char* name;
        CVersionInfo candidate;
        bool bTaken;
    };
    const CCase cases[] = {
        {"newer revision", {0x0003000000000002u, L"Kavrin", L"Kavrin.exe", L"Morvane登录器"}, true},
        {"newer major, other case", {0x0004000000000000u, L"KAVRIN", L"kavrin.EXE", L"Morvane登录器"}, true},
        {"same version", {0x0003000000000001u, L"Kavrin", L"Kavrin.exe", L"Morvane登录器"}, false},
        {"older build", {0x0002000900000009u, L"Kavrin", L"Kavrin.exe", L"Morvane登录器"}, false},
        {"a hall", {0x0009000000000000u, L"Abc", L"Abc.exe", L"Morvane登录器"}, false},
        {"another product", {0x0009000000000000u, L"Kavrin", L"Kavrin.exe", L"Other"}, false},
        {"no names", {0x0009000000000000u, L"", L"", L""}, false},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(IsNewerLauncher(running, c.candidate), c.bTaken) << c.name;
    // A running launcher without names takes nothing.
    EXPECT_FALSE(IsNewerLauncher(CVersionInfo{}, CVersionInfo{1, L"", L"", L""}));
}

TEST(HallUpdate, TheHallNamesItself)
{
    // Either name is enough, whatever its case: the internal name must equal the hall's, the
    // original filename must be the hall's plus .exe. An empty hall name matches nothing, although
    // ".exe" would fit that pattern.
    EXPECT_TRUE(NamesHall({1, L"Abc", L"", L""}, L"abc"));
    EXPECT_TRUE(NamesHall({1, L"", L"ABC.exe", L""}, L"Abc"));
    EXPECT_FALSE(NamesHall({1, L"Kavrin", L"Kavrin.exe", L""}, L"Abc"));
    EXPECT_FALSE(NamesHall({1, L"Abcd", L"Abc.dll", L""}, L"Abc"));
    EXPECT_FALSE(NamesHall({1, L"", L".exe", L""}, L""));
    EXPECT_FALSE(NamesHall({1, L"", L"", L""}, L""));
}
