/*
 * Finds the version resource in a PE image, decodes its file version and three names, and compares
 * them with expected ones. VersionInfoOf drives the parsing: CImage reads the headers, walks the
 * type, name and language levels of the resource directory and copies the resource to memory,
 * where ReadBlock and ForEachChild take it apart. Bytes come through an ImageReader, so a file and
 * a buffer are parsed alike. A damaged header or directory gives no result, while damaged string
 * blocks only leave names empty.
 */
#include "update/VersionResourceRules.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The headers and the whole section table must lie within this many bytes; an image where they
// reach further is refused.
constexpr size_t kHeaderBytes = 4096;
constexpr uint32_t kResourceDirectory = 2;
constexpr uint32_t kVersionType = 16;  // RT_VERSION
// Set in an entry's data word when it leads to a subdirectory, clear when it leads to a data
// entry.
constexpr uint32_t kHighBit = 0x80000000u;
// A version resource is a few kilobytes; a larger one is refused unread.
constexpr uint32_t kMaxVersionBytes = 64 * 1024;
// Enough entries for any real root directory; a larger count is not walked to its end.
constexpr uint32_t kMaxRootEntries = 4096;
constexpr uint32_t kFixedSignature = 0xFEEF04BD;

// The caller makes sure that at + n lies within bytes; n is at most 4. It starts at the last byte:
// 0B 01 gives 0x01, then 0x010B.
uint32_t ReadLe(std::span<const uint8_t> bytes, size_t at, size_t n) noexcept
{
    uint32_t value = 0;
    for (size_t i = n; i-- > 0;)
        value = (value << 8) | bytes[at + i];
    return value;
}

struct CSection {
    uint32_t nRva;
    uint32_t nRawSize;
    uint32_t nRawOffset;
};

// ReadHeaders must succeed before the other methods are used: they depend on the directory address
// and the sections it stores.
class CImage {
public:
    explicit CImage(const ImageReader& read) noexcept : m_read(read) {}

    bool ReadHeaders()
    {
        std::vector<uint8_t> headers(kHeaderBytes);
        // Cut to what was really read, so the size checks below also hold for a file shorter than
        // the block.
        headers.resize(m_read(0, headers));
        const std::span<const uint8_t> h(headers);
        // 0x40 bytes are the DOS header, whose last field, at 0x3C, is the offset of the PE
        // header.
        if (h.size() < 0x40 || h[0] != 'M' || h[1] != 'Z')
            return false;
        const size_t pe = ReadLe(h, 0x3C, 4);
        // 24 bytes for the signature and file header, 2 for the optional header's magic.
        // Subtracting after the first test avoids a sum that a huge pe could wrap.
        if (pe > h.size() || h.size() - pe < 24 + 2 || ReadLe(h, pe, 4) != 0x00004550)
            return false;
        const size_t nSections = ReadLe(h, pe + 6, 2);
        const size_t optionalSize = ReadLe(h, pe + 20, 2);
        const size_t optional = pe + 24;
        const uint32_t magic = ReadLe(h, optional, 2);
        // Where the number of data directories stands: 92 in a 32-bit image (PE32), 108 in a
        // 64-bit one (PE32+).
        const size_t countAt = magic == 0x10B ? 92 : magic == 0x20B ? 108 : 0;
        if (countAt == 0)
            return false;
        // The directories follow their 4-byte count, 8 bytes each: the resource entry is at 92 + 4
        // + 16 = 112 in PE32 and at 128 in PE32+.
        const size_t entryAt = countAt + 4 + kResourceDirectory * 8;
        // The entry must lie inside the declared optional header as well as the bytes read, and
        // the image must count it among its directories.
        if (optionalSize < entryAt + 8 || h.size() - optional < entryAt + 8 ||
            ReadLe(h, optional + countAt, 4) <= kResourceDirectory)
            return false;
        m_nDirectoryRva = ReadLe(h, optional + entryAt, 4);
        const size_t table = optional + optionalSize;
        // Address 0 means an image without resources. Section headers take 40 bytes each; dividing
        // the space left avoids multiplying an unchecked count.
        if (m_nDirectoryRva == 0 || table > h.size() || (h.size() - table) / 40 < nSections)
            return false;
        for (size_t i = 0; i < nSections; ++i) {
            const size_t at = table + i * 40;
            m_sections.push_back({ReadLe(h, at + 12, 4), ReadLe(h, at + 16, 4), ReadLe(h, at + 20, 4)});
        }
        return true;
    }

    uint32_t DirectoryRva() const noexcept { return m_nDirectoryRva; }

    // The bytes at an address of the loaded image, all from one section's file data.
    bool ReadRva(uint64_t nRva, std::span<uint8_t> out) const
    {
        for (const CSection& s : m_sections) {
            // The first test keeps the later subtractions from wrapping. With a section at 0x1000
            // of 0x200 raw bytes, 16 bytes at 0x11F8 are refused, as only 8 are left there.
            if (nRva < s.nRva || nRva - s.nRva >= s.nRawSize || s.nRawSize - (nRva - s.nRva) < out.size())
                continue;
            // A short read counts as a failure, so out is never used half filled.
            return m_read(uint64_t{s.nRawOffset} + (nRva - s.nRva), out) == out.size();
        }
        return false;
    }

    bool ReadDirectoryWord(uint64_t nOffset, uint32_t& value) const
    {
        std::array<uint8_t, 4> bytes{};
        if (!ReadRva(uint64_t{m_nDirectoryRva} + nOffset, bytes))
            return false;
        value = ReadLe(bytes, 0, 4);
        return true;
    }

    // The offset (within the resource directory) of the entry data of a directory's entry with
    // the given id, or of its first entry when no id is asked for; the directory levels are fixed,
    // so no offset can lead back into a loop.
    std::optional<uint32_t> EntryOf(uint32_t nDirectory, std::optional<uint32_t> id, bool bSubdirectory) const
    {
        std::array<uint8_t, 16> head{};
        if (!ReadRva(uint64_t{m_nDirectoryRva} + nDirectory, head))
            return std::nullopt;
        // The counts of named entries and of entries with an id; both kinds stand in one array
        // after this 16-byte head.
        uint32_t nEntries = ReadLe(head, 12, 2) + ReadLe(head, 14, 2);
        if (nEntries > kMaxRootEntries)
            nEntries = kMaxRootEntries;
        for (uint32_t i = 0; i < nEntries; ++i) {
            std::array<uint8_t, 8> entry{};
            if (!ReadRva(uint64_t{m_nDirectoryRva} + nDirectory + 16 + i * 8u, entry))
                return std::nullopt;
            const uint32_t name = ReadLe(entry, 0, 4);
            const uint32_t data = ReadLe(entry, 4, 4);
            // An entry named by a string has the high bit set in this word, so it cannot equal a
            // small id such as 16.
            if (id && name != *id)
                continue;
            // An entry of the wrong kind for this level is passed over and the search goes on.
            if (((data & kHighBit) != 0) != bSubdirectory)
                continue;
            return data & ~kHighBit;
        }
        return std::nullopt;
    }

private:
    // A reference only: the reader must outlive the image.
    const ImageReader& m_read;
    uint32_t m_nDirectoryRva = 0;
    std::vector<CSection> m_sections;
};

constexpr size_t AlignTo4(size_t n) noexcept
{
    // Rounds up: 13 gives 16, and 16 stays 16.
    return (n + 3) & ~size_t{3};
}

// One node of the version tree: wLength, wValueLength, wType, a zero-ended key, the value and
// the children, each aligned to 4 within the node's bytes.
struct CBlock {
    std::wstring key;
    // The value and the children are views into the bytes given to ReadBlock, which must outlive
    // the block; only the key is a copy.
    std::span<const uint8_t> value;
    std::span<const uint8_t> children;
};

std::optional<CBlock> ReadBlock(std::span<const uint8_t> bytes) noexcept
{
    if (bytes.size() < 6)
        return std::nullopt;
    const size_t length = ReadLe(bytes, 0, 2);
    if (length < 6 || length > bytes.size())
        return std::nullopt;
    // The length covers the block with its children; cutting here keeps a nested block from
    // reaching into its siblings.
    bytes = bytes.first(length);
    const size_t valueLength = ReadLe(bytes, 2, 2);
    const bool bText = ReadLe(bytes, 4, 2) == 1;
    CBlock block;
    size_t at = 6;
    for (;; at += 2) {
        // The key must end inside the block. As at moves on only after two bytes were found, it
        // never passes the size and the subtraction cannot wrap.
        if (bytes.size() - at < 2)
            return std::nullopt;
        const wchar_t c = static_cast<wchar_t>(ReadLe(bytes, at, 2));
        if (c == 0)
            break;
        block.key.push_back(c);
    }
    at = AlignTo4(at + 2);
    // The padding may be absent at the end: a 10-byte block with a one-letter key ends at 10, but
    // aligning gives 12.
    if (at > bytes.size())
        at = bytes.size();
    // For text the length counts UTF-16 units of two bytes, for binary values it counts bytes.
    const size_t valueBytes = bText ? valueLength * 2 : valueLength;
    if (valueBytes > bytes.size() - at)
        return std::nullopt;
    block.value = bytes.subspan(at, valueBytes);
    at = AlignTo4(at + valueBytes);
    block.children = at < bytes.size() ? bytes.subspan(at) : std::span<const uint8_t>();
    return block;
}

// Calls visit for each child block in turn; every step moves on by at least six bytes.
template <typename Visit>
void ForEachChild(std::span<const uint8_t> children, Visit visit)
{
    while (true) {
        // A malformed child ends the walk without an error; what was visited before it stands.
        const std::optional<CBlock> child = ReadBlock(children);
        if (!child)
            return;
        if (!visit(*child))
            return;
        const size_t next = AlignTo4(ReadLe(children, 0, 2));
        if (next >= children.size())
            return;
        children = children.subspan(next);
    }
}

std::wstring TextOf(std::span<const uint8_t> value)
{
    std::wstring text;
    // An odd last byte is left out, since a unit needs two.
    for (size_t at = 0; at + 1 < value.size(); at += 2) {
        const wchar_t c = static_cast<wchar_t>(ReadLe(value, at, 2));
        if (c == 0)
            break;
        text.push_back(c);
    }
    return text;
}

void ReadStringTable(const CBlock& table, CVersionInfo& info)
{
    ForEachChild(table.children, [&](const CBlock& entry) {
        if (entry.key == L"InternalName")
            info.internalName = TextOf(entry.value);
        else if (entry.key == L"OriginalFilename")
            info.originalFilename = TextOf(entry.value);
        else if (entry.key == L"ProductName")
            info.productName = TextOf(entry.value);
        return true;
    });
}

std::optional<CVersionInfo> ParseVersion(std::span<const uint8_t> bytes)
{
    const std::optional<CBlock> root = ReadBlock(bytes);
    // 16 bytes are needed because the file version's two words are at offsets 8 and 12.
    if (!root || root->key != L"VS_VERSION_INFO" || root->value.size() < 16 ||
        ReadLe(root->value, 0, 4) != kFixedSignature)
        return std::nullopt;
    CVersionInfo info;
    info.nFileVersion = (uint64_t{ReadLe(root->value, 8, 4)} << 32) | ReadLe(root->value, 12, 4);
    ForEachChild(root->children, [&](const CBlock& child) {
        if (child.key != L"StringFileInfo")
            return true;
        ForEachChild(child.children, [&](const CBlock& table) {
            ReadStringTable(table, info);
            // Stops after the first string table, so names in further languages are not looked at.
            return false;
        });
        return false;
    });
    return info;
}

wchar_t FoldAscii(wchar_t c) noexcept
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool SameText(std::wstring_view a, std::wstring_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

}  // namespace

std::optional<CVersionInfo> VersionInfoOf(const ImageReader& read)
{
    CImage image(read);
    if (!image.ReadHeaders())
        return std::nullopt;
    // Three fixed levels: the version type, then the first name under it, then the first language,
    // which must be a data entry.
    const std::optional<uint32_t> type = image.EntryOf(0, kVersionType, true);
    const std::optional<uint32_t> name = type ? image.EntryOf(*type, std::nullopt, true) : std::nullopt;
    const std::optional<uint32_t> language = name ? image.EntryOf(*name, std::nullopt, false) : std::nullopt;
    uint32_t nRva = 0;
    uint32_t nSize = 0;
    // A data entry starts with the resource's address and size. The address is relative to the
    // image, not to the directory, so the bytes are fetched with ReadRva.
    if (!language || !image.ReadDirectoryWord(*language, nRva) ||
        !image.ReadDirectoryWord(uint64_t{*language} + 4, nSize) || nSize > kMaxVersionBytes)
        return std::nullopt;
    std::vector<uint8_t> bytes(nSize);
    if (!image.ReadRva(nRva, bytes))
        return std::nullopt;
    return ParseVersion(bytes);
}

std::optional<CVersionInfo> VersionInfoOfImage(std::span<const uint8_t> image)
{
    return VersionInfoOf([image](uint64_t nOffset, std::span<uint8_t> out) -> size_t {
        // Also keeps the subtraction below from wrapping; a read across the end gives fewer bytes,
        // as a file does.
        if (nOffset >= image.size())
            return 0;
        const size_t n = std::min<uint64_t>(out.size(), image.size() - nOffset);
        std::copy_n(image.begin() + static_cast<ptrdiff_t>(nOffset), n, out.begin());
        return n;
    });
}

bool IsNewerLauncher(const CVersionInfo& running, const CVersionInfo& candidate) noexcept
{
    // Without the first test, two programs that carry no names at all would count as the same one.
    // An equal version is not newer.
    return !running.internalName.empty() && SameText(running.internalName, candidate.internalName) &&
           SameText(running.originalFilename, candidate.originalFilename) &&
           SameText(running.productName, candidate.productName) && candidate.nFileVersion > running.nFileVersion;
}

bool NamesHall(const CVersionInfo& candidate, std::wstring_view hallName) noexcept
{
    // An empty name would otherwise match a program without an internal name.
    if (hallName.empty())
        return false;
    const std::wstring_view original = candidate.originalFilename;
    constexpr std::wstring_view kExe = L".exe";
    // The length is compared first, so both substr calls stay in range and nothing may follow the
    // name: for "Chess", "chess.EXE" matches and "Chess2.exe" does not.
    const bool bOriginal = original.size() == hallName.size() + kExe.size() &&
                           SameText(original.substr(0, hallName.size()), hallName) &&
                           SameText(original.substr(hallName.size()), kExe);
    return bOriginal || SameText(candidate.internalName, hallName);
}
