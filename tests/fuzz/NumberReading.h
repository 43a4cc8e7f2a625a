// Independent readings of numbers for the fuzz targets' comparisons.
#pragma once

#include <cstdint>
#include <string_view>

namespace fuzz {

// wcstol in base 10 as Windows' 32-bit long: leading white space, a sign, the leading digits,
// clamped to the long's range.
inline int64_t ReadLong32(std::wstring_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || (text[i] >= 9 && text[i] <= 13)))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        if (value < (int64_t{1} << 40))
            value = value * 10 + (text[i] - L'0');
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return value;
}

// A field's decimal text ("-" allowed first, other characters skipped) as a wrapping 64-bit value.
inline int64_t DecimalOf(std::string_view text)
{
    uint64_t value = 0;
    bool negative = !text.empty() && text.front() == '-';
    for (char c : text) {
        if (c >= '0' && c <= '9')
            value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return static_cast<int64_t>(negative ? 0 - value : value);
}

}  // namespace fuzz
