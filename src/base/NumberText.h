// Decimal numbers read from outside text (command-line arguments, profile values), and numbers
// written into the launcher's own texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Like wcstol in base 10: leading white space, an optional sign, then the leading digits; text
// without digits gives 0. Values beyond the range of a 32-bit long saturate instead of wrapping.
long ParseLeadingLong(std::wstring_view text) noexcept;

// Our own digits rather than swprintf or std::to_wstring: the C runtime's formatting brings its
// floating-point conversion into the executable, about 20 KB that no text of the launcher needs.
// minDigits pads with leading zeros after any sign.
std::wstring DecimalText(int64_t value, size_t minDigits = 1);
std::string DecimalTextA(int64_t value);
// Lower-case hexadecimal digits, zero-padded to digits.
std::wstring HexText(uint32_t value, size_t digits);
