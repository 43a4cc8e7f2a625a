/*
 * Parses and decides on plain values, without system calls. CertificateTableOf locates the table
 * from the PE headers, IsTightCertificateTable judges its bytes against that span and the file
 * size, and DecidePublisher weighs the signers' keys, the trust status and the tightness against
 * the pins. Offsets and lengths read from the input are checked before they are used to index, and
 * a failed check gives an empty optional, zero or false.
 */
#include "update/SignatureRules.h"

#include <algorithm>

namespace {

int HexValue(wchar_t c) noexcept
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Reads n little-endian bytes from the highest down: 50 45 00 00 gives 0x00004550. The caller must
// have checked that at + n is in range, and n may be at most 4.
uint32_t ReadLe(std::span<const uint8_t> bytes, size_t at, size_t n) noexcept
{
    uint32_t value = 0;
    for (size_t i = n; i-- > 0;)
        value = (value << 8) | bytes[at + i];
    return value;
}

// The length of the DER element at the start of blob, header included; 0 when it is no
// SEQUENCE with a definite length that fits.
uint64_t DerSequenceLength(std::span<const uint8_t> blob) noexcept
{
    if (blob.size() < 2 || blob[0] != 0x30)
        return 0;
    const uint8_t first = blob[1];
    if (first < 0x80)
        return 2u + first;
    const size_t n = first & 0x7F;
    if (n == 0 || n > 4 || blob.size() < 2 + n)
        return 0;
    uint64_t length = 0;
    for (size_t i = 0; i < n; ++i)
        length = (length << 8) | blob[2 + i];
    // For 30 82 01 00 this is 2 + 2 + 256 = 260. The caller compares the total with the entry's
    // declared length.
    return 2 + n + length;
}

constexpr uint64_t AlignTo8(uint64_t n) noexcept
{
    // Rounds up by adding 7 and clearing the low three bits: 13 becomes 16, and 16 stays 16.
    return (n + 7) & ~uint64_t{7};
}

}  // namespace

std::optional<PublisherKey> ParsePublisherKey(std::wstring_view text) noexcept
{
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t'))
        text.remove_suffix(1);
    PublisherKey key{};
    // Exactly 64 characters must remain after trimming, which also keeps both indexes in the loop
    // within text.
    if (text.size() != key.size() * 2)
        return std::nullopt;
    for (size_t i = 0; i < key.size(); ++i) {
        const int hi = HexValue(text[2 * i]);
        const int lo = HexValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        key[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return key;
}

bool IsAcceptedTrustStatus(uint32_t status) noexcept
{
    return status == kTrustSuccess || status == kTrustUntrustedRoot;
}

PublisherCheck DecidePublisher(const std::vector<PublisherKey>& signers, uint32_t status, bool bTightTable,
                               const PublisherPins& pins) noexcept
{
    if (pins.empty())
        return PublisherCheck::NoPin;
    const bool bPinned = std::ranges::any_of(
        signers, [&](const PublisherKey& signer) { return std::ranges::find(pins, signer) != pins.end(); });
    // One pinned signer is enough, even beside unknown ones, but a table that is not tight still
    // refuses the file.
    if (bPinned)
        return bTightTable ? PublisherCheck::Trusted : PublisherCheck::BadSignature;
    if (!signers.empty())
        return PublisherCheck::OtherPublisher;
    // With no key at all, the status only tells a missing signature from a failed one; both
    // answers refuse.
    if (status == kTrustNoSignature || status == kTrustSubjectFormUnknown || status == kTrustProviderUnknown)
        return PublisherCheck::Unsigned;
    return PublisherCheck::BadSignature;
}

std::optional<CCertificateTableSpan> CertificateTableOf(std::span<const uint8_t> headers) noexcept
{
    constexpr size_t kPeOffsetAt = 0x3C;
    constexpr size_t kSecurityDirectory = 4;
    if (headers.size() < kPeOffsetAt + 4 || headers[0] != 'M' || headers[1] != 'Z')
        return std::nullopt;
    // The offset comes from the file, so it is compared with the size first; only then can
    // headers.size() - pe not wrap.
    const size_t pe = ReadLe(headers, kPeOffsetAt, 4);
    // Signature, file header (20 bytes), then the optional header's magic.
    if (pe > headers.size() || headers.size() - pe < 24 + 2 || ReadLe(headers, pe, 4) != 0x00004550)
        return std::nullopt;
    const size_t optionalSize = ReadLe(headers, pe + 20, 2);
    const size_t optional = pe + 24;
    const uint32_t magic = ReadLe(headers, optional, 2);
    size_t countAt = 0;
    // The directory count lies at 92 in a PE32 optional header (0x10B) and at 108 in PE32+
    // (0x20B), which has wider fields before it.
    if (magic == 0x10B)
        countAt = 92;
    else if (magic == 0x20B)
        countAt = 108;
    else
        return std::nullopt;
    // Skips the count and the four 8-byte entries before the security directory: 92 + 4 + 32 = 128
    // for PE32, 144 for PE32+.
    const size_t entryAt = countAt + 4 + kSecurityDirectory * 8;
    // The entry must lie inside the declared optional header and inside the bytes given, and the
    // count must be at least 5 for index 4 to exist.
    if (optionalSize < entryAt + 8 || headers.size() - optional < entryAt + 8 ||
        ReadLe(headers, optional + countAt, 4) <= kSecurityDirectory)
        return std::nullopt;
    const CCertificateTableSpan span{ReadLe(headers, optional + entryAt, 4),
                                     ReadLe(headers, optional + entryAt + 4, 4)};
    if (span.nOffset == 0 || span.nSize == 0)
        return std::nullopt;
    return span;
}

bool IsTightCertificateTable(std::span<const uint8_t> table, CCertificateTableSpan span, uint64_t nFileSize) noexcept
{
    constexpr size_t kEntryHeader = 8;
    constexpr uint32_t kPkcsSignedData = 2;
    // The sum is made in 64 bits, as two 32-bit values near the limit would wrap. The minimum size
    // covers the header reads below.
    if (table.size() != span.nSize || uint64_t{span.nOffset} + span.nSize != nFileSize || span.nSize < kEntryHeader)
        return false;
    // The entry's header holds its length at 0 and its type at 6; the two bytes at 4 are not
    // examined.
    const uint64_t declared = ReadLe(table, 0, 4);
    if (ReadLe(table, 6, 2) != kPkcsSignedData || declared < kEntryHeader || declared > span.nSize)
        return false;
    const uint64_t blob = DerSequenceLength(table.subspan(kEntryHeader, declared - kEntryHeader));
    const uint64_t blobEnd = kEntryHeader + blob;
    // The declared length may include the padding or not. A blob of 1001 bytes ends at 1009, so
    // declared may be 1009 to 1016 while span.nSize must be 1016, which leaves no room for a
    // second entry.
    if (blob == 0 || blobEnd > declared || declared > AlignTo8(blobEnd) || span.nSize != AlignTo8(blobEnd))
        return false;
    // Starting at the blob's end covers the padding both inside the declared length and after it.
    for (size_t i = blobEnd; i < table.size(); ++i) {
        if (table[i] != 0)
            return false;
    }
    return true;
}
