/*
 * Converts between integers and text one digit at a time, with no error result. Parsing stops at
 * the first character that does not fit, and the narrow decimal form is built from the wide one.
 */
#include "base/NumberText.h"

#include <climits>
#include <cstdint>

long ParseLeadingLong(std::wstring_view text) noexcept
{
    size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || (text[i] >= L'\t' && text[i] <= L'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    // Windows' long is 32 bits whatever the host's is.
    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        // Clamping every round keeps value at 2147483648 or less, so ten times that plus 9 fits 64
        // bits however long the digits run: "99999999999" ends as 2147483647.
        value = value * 10 + (text[i] - L'0');
        if (value > limit)
            value = limit;
    }
    return static_cast<long>(negative ? -value : value);
}

std::wstring DecimalText(int64_t value, size_t minDigits)
{
    // The magnitude as unsigned, so the most negative value has one too.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::wstring digits;
    // The body runs once even for 0, which gives "0" and not an empty text.
    do {
        digits.insert(digits.begin(), static_cast<wchar_t>(L'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (digits.size() < minDigits)
        digits.insert(0, minDigits - digits.size(), L'0');
    // The sign comes after the padding and is not counted: -5 with minDigits 3 gives "-005".
    return value < 0 ? L"-" + digits : digits;
}

std::string DecimalTextA(int64_t value)
{
    const std::wstring wide = DecimalText(value);
    return std::string(wide.begin(), wide.end());
}

std::wstring HexText(uint32_t value, size_t digits)
{
    std::wstring text(digits, L'0');
    // Fills from the right; higher digits that do not fit are dropped, so 0x1234 in 2 digits gives
    // "34".
    for (size_t i = digits; i > 0 && value != 0; --i, value >>= 4)
        text[i - 1] = L"0123456789abcdef"[value & 0xF];
    return text;
}
