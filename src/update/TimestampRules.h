// Time-stamps of Authenticode signatures: what an RFC 3161 token's content (TSTInfo) says, and
// when a time-stamp keeps a signer whose certificate has expired usable.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// 100 ns units since 1601-01-01 UTC, as a FILETIME counts them.
using TimeTicks = uint64_t;

struct CValidity {
    TimeTicks nNotBefore;
    TimeTicks nNotAfter;
};

bool IsWithin(const CValidity& validity, TimeTicks nTime) noexcept;

// A signer is taken while its certificate is valid, and afterwards when one of the times its
// signature was stamped at (by a time-stamping authority the machine trusts) lies inside the
// certificate's validity; a stamp later than now is no stamp.
bool IsSignerInTime(const CValidity& validity, TimeTicks now, std::span<const TimeTicks> stamps) noexcept;

// The unsigned attribute of a signer that holds RFC 3161 tokens of its signature, and the content
// type of a token.
inline constexpr char kTimestampTokenOid[] = "1.3.6.1.4.1.311.3.3.1";
inline constexpr char kTstInfoOid[] = "1.2.840.113549.1.9.16.1.4";
inline constexpr char kTimeStampingUsageOid[] = "1.3.6.1.5.5.7.3.8";

struct CTimestampInfo {
    std::span<const uint8_t> tstInfo;  // the DER TSTInfo, which the token's signer signs
    std::span<const uint8_t> imprint;  // the SHA-256 digest stamped
    TimeTicks nTime;
};

// A token's content: the DER TSTInfo (version 1, a SHA-256 message imprint, a valid genTime), bare
// or still in the OCTET STRING that carries it; nothing for anything else.
std::optional<CTimestampInfo> ReadTimestampInfo(std::span<const uint8_t> content) noexcept;

// A DER GeneralizedTime's text, "YYYYMMDDHHMMSS[.fff]Z" (UTC, no trailing zero in the fraction),
// from the year 1601 on.
std::optional<TimeTicks> GeneralizedTimeTicks(std::span<const uint8_t> text) noexcept;

// Whether a certificate's extended key usages allow it to stamp times.
bool HasTimeStampingUsage(std::span<const std::string_view> usages) noexcept;
