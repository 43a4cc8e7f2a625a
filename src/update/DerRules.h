// Strict reading of DER elements from untrusted bytes: definite lengths only, every length checked
// against what is there.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

struct CDerElement {
    uint8_t tag;
    std::span<const uint8_t> value;
    std::span<const uint8_t> rest;  // the bytes after the element
};

// One element at the start of bytes; nothing when it does not fit.
std::optional<CDerElement> ReadDer(std::span<const uint8_t> bytes) noexcept;

// The value of the one element of that tag that fills blob exactly.
std::optional<std::span<const uint8_t>> WholeDer(std::span<const uint8_t> blob, uint8_t tag) noexcept;

namespace der {
inline constexpr uint8_t kInteger = 0x02;
inline constexpr uint8_t kOctetString = 0x04;
inline constexpr uint8_t kNull = 0x05;
inline constexpr uint8_t kOid = 0x06;
inline constexpr uint8_t kGeneralizedTime = 0x18;
inline constexpr uint8_t kSequence = 0x30;
}  // namespace der
