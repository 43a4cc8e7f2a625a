/*
 * Works out which bytes of an image its digest covers and picks digests out of signature
 * structures, on memory alone, without file or crypto calls. The DER functions walk from element
 * to element, where the rest of one is the start of the next, and refuse wrong tags and leftover
 * bytes. Their results are views into the caller's buffer, which must outlive them. The two
 * functions at the end decide which digest algorithms a signer may use; no value means refused.
 */
#include "update/SignedDataRules.h"

#include "update/DerRules.h"

#include <algorithm>

namespace {

// Goes from the highest byte down: 0B 02 becomes 0x02, then 0x20B. There is no bounds check, so at
// + n must lie inside bytes, and n is at most 4 for the value to fit.
uint32_t ReadLe(std::span<const uint8_t> bytes, size_t at, size_t n) noexcept
{
    uint32_t value = 0;
    for (size_t i = n; i-- > 0;)
        value = (value << 8) | bytes[at + i];
    return value;
}

using der::kNull;
using der::kOctetString;
using der::kOid;
using der::kSequence;
constexpr std::array<uint8_t, 9> kSha256Oid = {0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01};

}  // namespace

std::optional<std::array<CByteRange, 3>> ImageDigestRanges(std::span<const uint8_t> headers,
                                                           CCertificateTableSpan table) noexcept
{
    // CertificateTableOf has checked the layout up to the security directory entry.
    if (!CertificateTableOf(headers))
        return std::nullopt;
    // The PE signature (4 bytes) and the file header (20) precede the optional header. With 128 at
    // 0x3C it starts at 152, the checksum is at 216 and the directory entry at 296 for a 64-bit
    // image, 280 for a 32-bit one.
    const size_t optional = ReadLe(headers, 0x3C, 4) + 24;
    const bool b64 = ReadLe(headers, optional, 2) == 0x20B;
    const uint64_t checksum = optional + 64;
    const uint64_t entry = optional + (b64 ? 108 : 92) + 4 + 4 * 8;
    // Keeps the last length below from wrapping round, as the lengths are unsigned.
    if (entry + 8 > table.nOffset)
        return std::nullopt;
    // For that 64-bit image with its table at 10,000 the ranges are {0, 216}, {220, 76} and {304,
    // 9696}: in file order and 12 bytes short of the table's offset, the checksum's 4 and the
    // entry's 8.
    return std::array<CByteRange, 3>{CByteRange{0, checksum}, CByteRange{checksum + 4, entry - checksum - 4},
                                     CByteRange{entry + 8, table.nOffset - entry - 8}};
}

std::optional<std::span<const uint8_t>> CertificateTableBlob(std::span<const uint8_t> table) noexcept
{
    constexpr size_t kEntryHeader = 8;
    if (table.size() < kEntryHeader)
        return std::nullopt;
    const std::span<const uint8_t> entry = table.subspan(kEntryHeader);
    const auto element = ReadDer(entry);
    if (!element || element->tag != kSequence)
        return std::nullopt;
    // Measured from the rest so that the SEQUENCE's own tag and length stay in: with 16 bytes
    // after the header and 3 left over, the blob is the first 13.
    return entry.first(entry.size() - element->rest.size());
}

std::optional<std::span<const uint8_t>> DerSequenceValue(std::span<const uint8_t> blob) noexcept
{
    return WholeDer(blob, kSequence);
}

std::optional<std::span<const uint8_t>> DerOctetString(std::span<const uint8_t> blob) noexcept
{
    return WholeDer(blob, kOctetString);
}

std::optional<std::span<const uint8_t>> IndirectDataSha256(std::span<const uint8_t> content) noexcept
{
    // SEQUENCE { data SEQUENCE {...}, messageDigest SEQUENCE { algorithm SEQUENCE { OID, NULL? },
    // digest OCTET STRING } }
    const auto body = WholeDer(content, kSequence);
    if (!body)
        return std::nullopt;
    const auto data = ReadDer(*body);
    if (!data || data->tag != kSequence)
        return std::nullopt;
    // The digest info must fill what follows data, so a further element makes the content
    // malformed.
    const auto digestInfo = WholeDer(data->rest, kSequence);
    if (!digestInfo)
        return std::nullopt;
    return DigestInfoSha256(*digestInfo);
}

std::optional<std::span<const uint8_t>> DigestInfoSha256(std::span<const uint8_t> digestInfo) noexcept
{
    const auto algorithm = ReadDer(digestInfo);
    if (!algorithm || algorithm->tag != kSequence)
        return std::nullopt;
    const auto oid = ReadDer(algorithm->value);
    if (!oid || oid->tag != kOid || !std::ranges::equal(oid->value, kSha256Oid))
        return std::nullopt;
    // The parameters may be absent or one empty NULL; both forms name the same algorithm, and
    // other parameters are refused.
    if (!oid->rest.empty()) {
        const auto parameters = WholeDer(oid->rest, kNull);
        if (!parameters || !parameters->empty())
            return std::nullopt;
    }
    const auto digest = WholeDer(algorithm->rest, kOctetString);
    if (!digest || digest->size() != 32)
        return std::nullopt;
    return digest;
}

std::optional<SignerDigest> ImageSignerDigestOf(std::string_view oid) noexcept
{
    if (oid == "2.16.840.1.101.3.4.2.1")
        return SignerDigest::Sha256;
    return std::nullopt;
}

// Falls back on the image's rule, so a digest accepted there is accepted for tokens too.
std::optional<SignerDigest> TokenSignerDigestOf(std::string_view oid) noexcept
{
    if (oid == "2.16.840.1.101.3.4.2.2")
        return SignerDigest::Sha384;
    if (oid == "2.16.840.1.101.3.4.2.3")
        return SignerDigest::Sha512;
    return ImageSignerDigestOf(oid);
}
