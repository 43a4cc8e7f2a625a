// What makes a downloaded program trusted: a valid Authenticode signature whose signer's public
// key is the pinned publisher's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// SHA-256 of the signer certificate's SubjectPublicKeyInfo (DER).
using PublisherKey = std::array<uint8_t, 32>;

// 64 hexadecimal digits (either case, blanks around them allowed); nothing otherwise.
std::optional<PublisherKey> ParsePublisherKey(std::wstring_view text) noexcept;

// Every key a download may be signed with: each signer of the running launcher (its signature and
// the ones nested in it) and the administrator's UpdatePublisherKey. Empty trusts nothing.
using PublisherPins = std::vector<PublisherKey>;

// The verdicts of the signature check that leave the signer to decide: a valid signature, also one
// whose chain ends at a root this machine does not trust, as the pinned key is the trust anchor.
// Every other result (no signature, a changed file, a bad or revoked certificate) refuses.
inline constexpr uint32_t kTrustSuccess = 0;
inline constexpr uint32_t kTrustUntrustedRoot = 0x800B0109;  // CERT_E_UNTRUSTEDROOT
bool IsAcceptedTrustStatus(uint32_t status) noexcept;

enum class PublisherCheck {
    Trusted,         // signed by the pinned publisher
    NoPin,           // no publisher to compare with: nothing is trusted
    Unsigned,        // no signature at all
    BadSignature,    // a changed file or a refused certificate
    OtherPublisher,  // a valid signature by someone else
    Unreadable,      // the file cannot be opened or read
};

// The verdict on a download from what its signatures gave: the keys of the signers whose
// signatures verify (its own and nested ones), the status of its own signature's check, and
// whether its certificate table is tight.
inline constexpr uint32_t kTrustNoSignature = 0x800B0100;         // TRUST_E_NOSIGNATURE
inline constexpr uint32_t kTrustSubjectFormUnknown = 0x800B0003;  // TRUST_E_SUBJECT_FORM_UNKNOWN
inline constexpr uint32_t kTrustProviderUnknown = 0x800B0001;     // TRUST_E_PROVIDER_UNKNOWN
PublisherCheck DecidePublisher(const std::vector<PublisherKey>& signers, uint32_t status, bool bTightTable,
                               const PublisherPins& pins) noexcept;

// Where a PE image keeps its certificate table (the security directory: a file offset and a
// size), read from the image's first bytes; nothing when they are no PE headers or hold no table.
struct CCertificateTableSpan {
    uint32_t nOffset;
    uint32_t nSize;
};
std::optional<CCertificateTableSpan> CertificateTableOf(std::span<const uint8_t> headers) noexcept;

// The signature check never covers the certificate table, so every byte there that the signature
// does not need could be changed freely (and with it the file's MD5, which the version key
// compares). A tight table ends the file and holds exactly one PKCS#7 entry whose DER blob is
// followed by nothing but the zero bytes that align it to 8.
bool IsTightCertificateTable(std::span<const uint8_t> table, CCertificateTableSpan span, uint64_t nFileSize) noexcept;
