#include "update/SignedDataRules.h"

#include <algorithm>

namespace {

uint32_t ReadLe(std::span<const uint8_t> bytes, size_t at, size_t n) noexcept
{
    uint32_t value = 0;
    for (size_t i = n; i-- > 0;)
        value = (value << 8) | bytes[at + i];
    return value;
}

struct CDerElement {
    uint8_t tag;
    std::span<const uint8_t> value;
    std::span<const uint8_t> rest;
};

// One definite-length DER element at the start of bytes; nothing when it does not fit.
std::optional<CDerElement> ReadDer(std::span<const uint8_t> bytes) noexcept
{
    if (bytes.size() < 2)
        return std::nullopt;
    const uint8_t first = bytes[1];
    size_t header = 2;
    uint64_t length = first;
    if (first >= 0x80) {
        const size_t n = first & 0x7F;
        if (n == 0 || n > 4 || bytes.size() < 2 + n)
            return std::nullopt;
        length = 0;
        for (size_t i = 0; i < n; ++i)
            length = (length << 8) | bytes[2 + i];
        header += n;
    }
    if (length > bytes.size() - header)
        return std::nullopt;
    return CDerElement{bytes[0], bytes.subspan(header, length), bytes.subspan(header + length)};
}

std::optional<std::span<const uint8_t>> Whole(std::span<const uint8_t> blob, uint8_t tag) noexcept
{
    const auto element = ReadDer(blob);
    if (!element || element->tag != tag || !element->rest.empty())
        return std::nullopt;
    return element->value;
}

constexpr uint8_t kSequence = 0x30;
constexpr uint8_t kOctetString = 0x04;
constexpr uint8_t kOid = 0x06;
constexpr uint8_t kNull = 0x05;
constexpr std::array<uint8_t, 9> kSha256Oid = {0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01};

}  // namespace

std::optional<std::array<CByteRange, 3>> ImageDigestRanges(std::span<const uint8_t> headers,
                                                           CCertificateTableSpan table) noexcept
{
    // CertificateTableOf has checked the layout up to the security directory entry.
    if (!CertificateTableOf(headers))
        return std::nullopt;
    const size_t optional = ReadLe(headers, 0x3C, 4) + 24;
    const bool b64 = ReadLe(headers, optional, 2) == 0x20B;
    const uint64_t checksum = optional + 64;
    const uint64_t entry = optional + (b64 ? 108 : 92) + 4 + 4 * 8;
    if (entry + 8 > table.nOffset)
        return std::nullopt;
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
    return entry.first(entry.size() - element->rest.size());
}

std::optional<std::span<const uint8_t>> DerSequenceValue(std::span<const uint8_t> blob) noexcept
{
    return Whole(blob, kSequence);
}

std::optional<std::span<const uint8_t>> DerOctetString(std::span<const uint8_t> blob) noexcept
{
    return Whole(blob, kOctetString);
}

std::optional<std::span<const uint8_t>> IndirectDataSha256(std::span<const uint8_t> content) noexcept
{
    // SEQUENCE { data SEQUENCE {...}, messageDigest SEQUENCE { algorithm SEQUENCE { OID, NULL? },
    // digest OCTET STRING } }
    const auto body = Whole(content, kSequence);
    if (!body)
        return std::nullopt;
    const auto data = ReadDer(*body);
    if (!data || data->tag != kSequence)
        return std::nullopt;
    const auto digestInfo = Whole(data->rest, kSequence);
    if (!digestInfo)
        return std::nullopt;
    const auto algorithm = ReadDer(*digestInfo);
    if (!algorithm || algorithm->tag != kSequence)
        return std::nullopt;
    const auto oid = ReadDer(algorithm->value);
    if (!oid || oid->tag != kOid || !std::ranges::equal(oid->value, kSha256Oid))
        return std::nullopt;
    if (!oid->rest.empty()) {
        const auto parameters = Whole(oid->rest, kNull);
        if (!parameters || !parameters->empty())
            return std::nullopt;
    }
    const auto digest = Whole(algorithm->rest, kOctetString);
    if (!digest || digest->size() != 32)
        return std::nullopt;
    return digest;
}
