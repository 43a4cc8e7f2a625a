/*
 * Converts text to the bytes of a WM_COPYDATA and back, refusing in both directions what exceeds
 * the common length limit.
 */
#include "protocol/CopyDataRules.h"

#include <algorithm>

std::optional<std::vector<unsigned char>> BuildCopyDataBytes(std::u16string_view text)
{
    if (text.size() > COPYDATA_MAX_TEXT_UNITS || text.find(u'\0') != std::u16string_view::npos)
        return std::nullopt;
    std::vector<unsigned char> bytes;
    bytes.reserve(CopyDataByteCount(text.size()));
    for (char16_t unit : text) {
        // Low byte first, then the high one: "AB" becomes 41 00 42 00 and, with the zero unit, 00
        // 00, six bytes as CopyDataByteCount(2) gives.
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

std::optional<std::u16string> ReadCopyDataText(const void* pData, std::size_t cbData)
{
    if (!pData || cbData == 0 || cbData % 2 != 0)
        return std::nullopt;
    // Byte by byte: the sender's buffer need not be aligned for char16_t.
    const auto* bytes = static_cast<const unsigned char*>(pData);
    // Looks one unit past the limit: 1024 units and then a zero return from inside the loop, while
    // a non-zero 1025th unit makes the text too long and is refused after it.
    const std::size_t nUnits = std::min(cbData / 2, COPYDATA_MAX_TEXT_UNITS + 1);
    std::u16string text;
    for (std::size_t i = 0; i < nUnits; ++i) {
        const auto unit = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (unit == u'\0')
            return text;
        text += unit;
    }
    if (text.size() > COPYDATA_MAX_TEXT_UNITS)
        return std::nullopt;
    return text;
}
