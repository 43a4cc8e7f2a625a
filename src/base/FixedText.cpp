/*
 * Fills and reads fixed character buffers without allocating; ComposeFitting measures all parts
 * before it writes the first.
 */
#include "base/FixedText.h"

bool ComposeFitting(wchar_t* out, size_t cap, std::initializer_list<std::wstring_view> parts) noexcept
{
    if (cap == 0)
        return false;
    size_t total = 0;
    for (std::wstring_view part : parts)
        total += part.size();
    // Equality fails too, as the terminator needs a place: with cap 4, three characters fit and
    // four do not.
    if (total >= cap) {
        out[0] = L'\0';
        return false;
    }
    size_t pos = 0;
    for (std::wstring_view part : parts) {
        part.copy(out + pos, part.size());
        pos += part.size();
    }
    out[pos] = L'\0';
    return true;
}

void CopyTruncated(wchar_t* out, size_t cap, std::wstring_view text) noexcept
{
    if (cap == 0)
        return;
    // The zero check above keeps cap - 1 from wrapping round.
    const size_t n = text.size() < cap - 1 ? text.size() : cap - 1;
    text.copy(out, n);
    out[n] = L'\0';
}

std::wstring_view TextOf(const wchar_t* buffer, size_t cap) noexcept
{
    size_t n = 0;
    while (n < cap && buffer[n] != L'\0')
        ++n;
    return std::wstring_view(buffer, n);
}
