// Wrapping a label's text: every character is kept, in order, on lines no wider than the label
// (a character wider than the label alone on its line), each line as full as it can be, and a
// surrogate pair never split.
// Input: text \0 label width, average character width, line height, line space (one byte each)
// and a table of character widths (the rest of the field, one byte per entry).
#include "FuzzText.h"
#include "ui/TextWrap.h"

namespace {

bool IsHigh(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLow(wchar_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Length of the first character of a text.
size_t FirstCharacter(std::wstring_view text)
{
    return text.size() >= 2 && IsHigh(text[0]) && IsLow(text[1]) ? 2 : 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CFields fields(data, size);
    const std::wstring text = fields.NextWide();
    const std::string_view metrics = fields.NextBytes();
    auto byteAt = [&](size_t i) { return i < metrics.size() ? static_cast<unsigned char>(metrics[i]) : 0u; };
    const int width = static_cast<int>(byteAt(0)) * 4 - 16;
    const int average = static_cast<int>(byteAt(1) % 64);
    const int lineHeight = static_cast<int>(byteAt(2) % 64);
    const int lineSpace = static_cast<int>(byteAt(3) % 16);
    const std::string_view table = metrics.size() > 4 ? metrics.substr(4) : std::string_view("\x08", 1);

    int calls = 0;
    const TextWidthFn measure = [&](std::wstring_view line) {
        ++calls;
        int w = 0;
        for (wchar_t c : line)
            w += static_cast<unsigned char>(table[static_cast<size_t>(c) % table.size()]) % 64;
        return w;
    };

    const CWrappedText wrapped = WrapTextByCharacter(text, width, average, lineHeight, lineSpace, measure);
    if (average > width) {
        FUZZ_CHECK(!wrapped.bFits && wrapped.lines.empty() && wrapped.nNeededHeight == 0);
        return 0;
    }
    FUZZ_CHECK(wrapped.bFits && !wrapped.lines.empty());
    const int n = static_cast<int>(wrapped.lines.size());
    FUZZ_CHECK(wrapped.nNeededHeight == (n - 1) * (lineHeight + lineSpace) + lineHeight);

    // The lines, read in order, are the text without its line ends; each hard line end ends a line.
    std::wstring kept;
    size_t hardBreaks = 0;
    for (wchar_t c : text) {
        if (c == L'\n')
            ++hardBreaks;
        else if (c != L'\r')
            kept += c;
    }
    std::wstring joined;
    for (const std::wstring& line : wrapped.lines) {
        FUZZ_CHECK(line.find_first_of(L"\r\n") == std::wstring::npos);
        joined += line;
    }
    FUZZ_CHECK(joined == kept);
    FUZZ_CHECK(wrapped.lines.size() >= hardBreaks + 1);

    // Walk the text again to tell the line ends apart: a soft break must have been needed.
    size_t pos = 0;
    for (size_t i = 0; i < wrapped.lines.size(); ++i) {
        const std::wstring& line = wrapped.lines[i];
        FUZZ_CHECK(measure(line) <= width || line.size() == FirstCharacter(line));
        for (wchar_t c : line) {
            while (text[pos] == L'\r')
                ++pos;
            FUZZ_CHECK(text[pos] == c);
            ++pos;
        }
        while (pos < text.size() && text[pos] == L'\r')
            ++pos;
        if (i + 1 == wrapped.lines.size())
            break;
        if (pos < text.size() && text[pos] == L'\n') {
            ++pos;
            continue;
        }
        // Soft break: the next character did not fit, and a pair was not cut in two.
        const std::wstring& next = wrapped.lines[i + 1];
        FUZZ_CHECK(!line.empty() && !next.empty());
        FUZZ_CHECK(!(IsHigh(line.back()) && IsLow(next.front())));
        FUZZ_CHECK(measure(line + next.substr(0, FirstCharacter(next))) > width);
    }
    (void)calls;
    return 0;
}
