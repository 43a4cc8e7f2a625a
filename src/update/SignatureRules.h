// What makes a downloaded program trusted: a valid Authenticode signature whose signer's public
// key is the pinned publisher's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// SHA-256 of the signer certificate's SubjectPublicKeyInfo (DER).
using PublisherKey = std::array<uint8_t, 32>;

// 64 hexadecimal digits (either case, blanks around them allowed); nothing otherwise.
std::optional<PublisherKey> ParsePublisherKey(std::wstring_view text) noexcept;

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
