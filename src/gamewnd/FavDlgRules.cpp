#include "gamewnd/FavDlgRules.h"

#include "base/AsciiCase.h"

#include <algorithm>

namespace {

bool IsForbiddenInName(wchar_t c) noexcept
{
    if (c < 0x20 || c == 0x7F)
        return true;
    switch (c) {
    case L'\\':
    case L'/':
    case L':':
    case L'*':
    case L'?':
    case L'"':
    case L'<':
    case L'>':
    case L'|':
        return true;
    default:
        return false;
    }
}

bool IsTrailingTrim(wchar_t c) noexcept
{
    return c == L'.' || c == L' ';
}

// The system also reads a superscript one, two or three as a port's digit.
bool IsPortDigit(wchar_t c) noexcept
{
    return (c >= L'1' && c <= L'9') || c == L'\u00B9' || c == L'\u00B2' || c == L'\u00B3';
}

// CON, PRN, AUX, NUL, COM1-9, LPT1-9 (and with the superscript digits), alone or before a dot.
bool IsDeviceName(std::wstring_view name) noexcept
{
    std::wstring_view stem = name.substr(0, name.find(L'.'));
    while (!stem.empty() && stem.back() == L' ')
        stem.remove_suffix(1);
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL"}) {
        if (EqualsIgnoringAsciiCase(stem, device))
            return true;
    }
    if (stem.size() == 4 && (StartsWithIgnoringAsciiCase(stem, L"COM") || StartsWithIgnoringAsciiCase(stem, L"LPT")) &&
        IsPortDigit(stem[3]))
        return true;
    return false;
}

// Trailing dots and blanks, and the first half of a surrogate pair left without its second (by a
// cut, or by the text itself), whichever of them ends the name in turn.
void TrimTrailing(std::wstring& s)
{
    while (!s.empty() && (IsTrailingTrim(s.back()) || (s.back() >= 0xD800 && s.back() <= 0xDBFF)))
        s.pop_back();
}

}  // namespace

std::wstring FavoriteFileName(std::wstring_view proposed, size_t nMaxChars)
{
    std::wstring name;
    for (wchar_t c : proposed) {
        if (IsForbiddenInName(c))
            c = L'_';
        if (name.empty() && c == L' ')
            continue;
        name.push_back(c);
    }
    if (name.size() > nMaxChars)
        name.resize(nMaxChars);
    TrimTrailing(name);
    if (!name.empty() && IsDeviceName(name)) {
        name.insert(name.begin(), L'_');
        if (name.size() > nMaxChars) {
            name.resize(nMaxChars);
            TrimTrailing(name);
        }
    }
    // Only dots and blanks (".." among them) leave nothing.
    return name;
}

std::wstring FavoritePath(std::wstring_view folder, std::wstring_view name)
{
    const size_t fixed = folder.size() + 1 + 4;  // "\" and ".url"
    if (folder.empty() || fixed > kFavoritePathChars)
        return {};
    std::wstring fitted = FavoriteFileName(name, std::min(kFavoriteNameChars, kFavoritePathChars - fixed));
    std::wstring path(folder);
    path += L'\\';
    path += fitted;
    path += L".url";
    return path;
}

std::wstring ShortcutAddress(std::wstring_view url)
{
    std::wstring line;
    line.reserve(url.size());
    for (wchar_t c : url) {
        if (c >= 0x20 && c != 0x7F)
            line.push_back(c);
    }
    return line;
}

std::wstring InternetShortcutText(std::wstring_view url)
{
    const std::wstring address = ShortcutAddress(url);
    std::wstring text = L"[DEFAULT]\r\nBASEURL=";
    text += address;
    text += L"\r\n[{000214A0-0000-0000-C000-000000000046}]\r\n=19,2\r\n[InternetShortcut]\r\nURL=";
    text += address;
    text += L"\r\nIDList=\r\n";
    return text;
}
