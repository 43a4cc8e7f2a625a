/*
 * Fills one line at a time, measuring the whole line after each added character and moving that
 * character to a new line when it no longer fits.
 */
#include "ui/TextWrap.h"

namespace {

bool IsHighSurrogate(wchar_t c) noexcept
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t c) noexcept
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Length in code units of the character starting at i.
size_t CharacterLength(std::wstring_view text, size_t i) noexcept
{
    // A surrogate without its partner counts as one unit, so the caller still moves forward.
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
        return 2;
    return 1;
}

}  // namespace

CWrappedText WrapTextByCharacter(std::wstring_view text, int nWidth, int nAverageCharWidth, int nLineHeight,
                                 int nLineSpace, const TextWidthFn& measure)
{
    CWrappedText result;
    if (nAverageCharWidth > nWidth)
        return result;
    result.bFits = true;

    std::wstring line;
    size_t i = 0;
    while (i < text.size()) {
        wchar_t c = text[i];
        if (c == L'\r') {
            ++i;
            continue;
        }
        if (c == L'\n') {
            result.lines.push_back(std::move(line));
            line.clear();
            ++i;
            continue;
        }
        size_t nLen = CharacterLength(text, i);
        size_t nBefore = line.size();
        line.append(text.substr(i, nLen));
        // A character alone on its line is kept however wide it is. Without the nBefore test it
        // would be retried forever, since i does not advance on a break.
        if (nBefore > 0 && measure(line) > nWidth) {
            // The character opens the next line instead.
            line.resize(nBefore);
            result.lines.push_back(std::move(line));
            line.clear();
            continue;
        }
        i += nLen;
    }
    // Added even when empty, so empty text gives one line and "a\n" gives two.
    result.lines.push_back(std::move(line));

    int nLines = static_cast<int>(result.lines.size());
    // Three lines of height 16 with space 3 need 2 * 19 + 16 = 54.
    result.nNeededHeight = (nLines - 1) * (nLineHeight + nLineSpace) + nLineHeight;
    return result;
}
