// Case-insensitive comparison of the ASCII letters only: switches, schemes and host names are
// ASCII, and folding other characters would depend on the system's locale.
#pragma once

#include <string_view>

constexpr wchar_t FoldAsciiUpper(wchar_t c) noexcept
{
    return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

constexpr bool StartsWithIgnoringAsciiCase(std::wstring_view text, std::wstring_view prefix) noexcept
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (FoldAsciiUpper(text[i]) != FoldAsciiUpper(prefix[i]))
            return false;
    }
    return true;
}

constexpr bool EqualsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) noexcept
{
    return a.size() == b.size() && StartsWithIgnoringAsciiCase(a, b);
}
