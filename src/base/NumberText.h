// Decimal numbers read from outside text (command-line arguments, profile values).
#pragma once

#include <string_view>

// Like wcstol in base 10: leading white space, an optional sign, then the leading digits; text
// without digits gives 0. Values beyond the range of a 32-bit long saturate instead of wrapping.
long ParseLeadingLong(std::wstring_view text) noexcept;
