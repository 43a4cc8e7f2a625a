/*
 * Splits a byte span into tag, value and remainder without copying, so the results point into the
 * caller's bytes and live no longer than they do.
 */
#include "update/DerRules.h"

std::optional<CDerElement> ReadDer(std::span<const uint8_t> bytes) noexcept
{
    if (bytes.size() < 2)
        return std::nullopt;
    const uint8_t first = bytes[1];
    size_t header = 2;
    uint64_t length = first;
    if (first >= 0x80) {
        const size_t n = first & 0x7F;
        // The indefinite form 0x80 gives n == 0, and at most four bytes keep length within 32
        // bits. After 82 01 00, length is 256 and header is 4.
        if (n == 0 || n > 4 || bytes.size() < 2 + n)
            return std::nullopt;
        length = 0;
        for (size_t i = 0; i < n; ++i)
            length = (length << 8) | bytes[2 + i];
        header += n;
    }
    if (length > bytes.size() - header)
        return std::nullopt;
    return CDerElement{bytes[0], bytes.subspan(header, length), bytes.subspan(header + length)};
}

std::optional<std::span<const uint8_t>> WholeDer(std::span<const uint8_t> blob, uint8_t tag) noexcept
{
    const auto element = ReadDer(blob);
    if (!element || element->tag != tag || !element->rest.empty())
        return std::nullopt;
    return element->value;
}
