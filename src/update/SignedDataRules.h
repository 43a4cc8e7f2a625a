// The parts of an Authenticode signature that are checked by our own reading: which bytes of an
// image its digest covers, and the digests a signature's content and attributes carry.
#pragma once

#include "update/SignatureRules.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

struct CByteRange {
    uint64_t nOffset;
    uint64_t nLength;
};

// The image digest covers every byte but the checksum, the security directory entry and the
// certificate table. Only images whose table ends the file are described (a tight table does);
// nothing for other headers.
std::optional<std::array<CByteRange, 3>> ImageDigestRanges(std::span<const uint8_t> headers,
                                                           CCertificateTableSpan table) noexcept;

// The DER SignedData blob of a tight certificate table (see IsTightCertificateTable), without the
// entry's header and the zeros that align it; nothing when it is no DER element.
std::optional<std::span<const uint8_t>> CertificateTableBlob(std::span<const uint8_t> table) noexcept;

// The value bytes of the one DER SEQUENCE that fills blob exactly: what a signature's message
// digest attribute covers of its content; nothing for anything else.
std::optional<std::span<const uint8_t>> DerSequenceValue(std::span<const uint8_t> blob) noexcept;

// The bytes of the one DER OCTET STRING that fills blob exactly (a message digest attribute).
std::optional<std::span<const uint8_t>> DerOctetString(std::span<const uint8_t> blob) noexcept;

// The image digest an Authenticode content (SpcIndirectDataContent, DER) names, when it is a
// SHA-256 one; nothing for other algorithms and malformed content.
std::optional<std::span<const uint8_t>> IndirectDataSha256(std::span<const uint8_t> content) noexcept;

// The SHA-256 digest a DigestInfo (or a time-stamp's message imprint, laid out alike) carries:
// digestInfo is the value of its SEQUENCE { algorithm SEQUENCE { OID, NULL? }, digest OCTET STRING };
// nothing for other algorithms and malformed ones.
std::optional<std::span<const uint8_t>> DigestInfoSha256(std::span<const uint8_t> digestInfo) noexcept;

// The digests a signer may sign a message's digest with, by the algorithm's OID: a signature of the
// image only with SHA-256 (as the release tools write it), a time-stamping authority's token also
// with the longer SHA-2 digests, which public authorities choose.
enum class SignerDigest { Sha256, Sha384, Sha512 };
std::optional<SignerDigest> ImageSignerDigestOf(std::string_view oid) noexcept;
std::optional<SignerDigest> TokenSignerDigestOf(std::string_view oid) noexcept;
