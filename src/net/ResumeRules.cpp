/*
 * Decides how a cut download goes on, with text and numbers only and no network or file access.
 * ResumeValidator picks what to keep from the first answer, and the record functions turn it into
 * bytes and back. At the next attempt CanResume judges the part, ResumeRequestHeaders builds the
 * request and JudgeResumeAnswer compares the server's answer with what was asked. Call CanResume
 * before the last two, because they rely on the limits it checks.
 */
#include "net/ResumeRules.h"

#include "base/NumberText.h"

namespace {

// First line of every record written; a record with another tag is refused by ParseResumeRecord,
// so a change here drops the records already kept.
constexpr char kRecordTag[] = "KavrinResume1";

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

std::wstring_view Trimmed(std::wstring_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Decimal digits only, within 32 bits.
std::optional<uint32_t> Decimal(std::wstring_view text)
{
    text = Trimmed(text);
    if (text.empty())
        return std::nullopt;
    uint64_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - L'0');
        // Tested after each digit, so value stays below ten times 2^32 and cannot overflow 64
        // bits: 4294967295 passes, 4294967296 is refused.
        if (value > UINT32_MAX)
            return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

bool IsVisibleAscii(wchar_t c)
{
    return c >= 0x21 && c <= 0x7E;
}

// The emptiness test must stay first, as front and back need a character. Inner spaces pass
// because a date holds them; CR and LF do not, which keeps the text on one header line.
bool IsUsableValidator(std::wstring_view text)
{
    if (text.empty() || text.size() > kMaxValidatorChars || !IsVisibleAscii(text.front()) ||
        !IsVisibleAscii(text.back()))
        return false;
    for (wchar_t c : text) {
        if (!IsVisibleAscii(c) && c != L' ')
            return false;
    }
    return true;
}

// Two characters are the least, or a lone quote would count as both the opening and the closing
// one. W/"a" fails on its first character, while an empty tag in quotes passes.
bool IsStrongEtag(std::wstring_view etag)
{
    return etag.size() >= 2 && etag.front() == L'"' && etag.back() == L'"' &&
           etag.substr(1, etag.size() - 2).find(L'"') == std::wstring_view::npos;
}

// Only a is lowered, so b must be given in lower case.
bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const wchar_t x = (a[i] >= L'A' && a[i] <= L'Z') ? static_cast<wchar_t>(a[i] + 32) : a[i];
        if (x != b[i])
            return false;
    }
    return true;
}

}  // namespace

std::optional<ContentRange> ParseContentRange(std::wstring_view text)
{
    text = Trimmed(text);
    const size_t space = text.find_first_of(L" \t");
    if (space == std::wstring_view::npos || !EqualsIgnoringCase(text.substr(0, space), L"bytes"))
        return std::nullopt;
    const std::wstring_view byteRange = text.substr(space + 1);
    const size_t dash = byteRange.find(L'-');
    const size_t slash = byteRange.find(L'/');
    if (dash == std::wstring_view::npos || slash == std::wstring_view::npos || slash < dash)
        return std::nullopt;
    // For "bytes 100-199/200" the dash is at 3 and the slash at 7 of the part after the unit,
    // which gives 100, 199 and 200. A second dash or slash ends up inside one of the pieces, and
    // Decimal refuses it.
    const std::optional<uint32_t> first = Decimal(byteRange.substr(0, dash));
    const std::optional<uint32_t> last = Decimal(byteRange.substr(dash + 1, slash - dash - 1));
    const std::optional<uint32_t> total = Decimal(byteRange.substr(slash + 1));
    // Positions count from zero, so the last byte of 200 is 199, and last equal to total is
    // already out of range.
    if (!first || !last || !total || *first > *last || *last >= *total)
        return std::nullopt;
    return ContentRange{*first, *last, *total};
}

std::optional<std::wstring> ResumeValidator(std::optional<std::wstring_view> etag,
                                            std::optional<std::wstring_view> lastModified)
{
    if (etag) {
        const std::wstring_view tag = Trimmed(*etag);
        // A weak or unusable tag does not end the search; the date is tried next.
        if (IsStrongEtag(tag) && IsUsableValidator(tag))
            return std::wstring(tag);
    }
    if (lastModified) {
        const std::wstring_view date = Trimmed(*lastModified);
        // A date never starts with a quote; one that did could pass for an entity tag.
        if (IsUsableValidator(date) && date.front() != L'"' && date.substr(0, 2) != L"W/")
            return std::wstring(date);
    }
    return std::nullopt;
}

bool CanResume(const ResumePoint& point, uint32_t nMaxBodyBytes)
{
    // A complete part (200 of 200) is refused too: a range from byte 200 would start past the end.
    return point.have > 0 && point.have < point.total && point.total <= nMaxBodyBytes &&
           IsUsableValidator(point.validator);
}

std::wstring ResumeRequestHeaders(const ResumePoint& point)
{
    // The validator is inserted as it stands; the check in CanResume is what keeps a line break
    // out of the headers.
    return L"Range: bytes=" + DecimalText(point.have) + L"-\r\nIf-Range: " + point.validator + L"\r\n";
}

ResumeAnswer JudgeResumeAnswer(std::optional<uint32_t> status, std::optional<ContentRange> range,
                               uint32_t contentLength, const ResumePoint& asked)
{
    // A 200 brings the whole file, so the range and the length are not looked at.
    if (status == 200u)
        return ResumeAnswer::StartOver;
    if (status != 206u || !range)
        return ResumeAnswer::Refuse;
    // With 100 of 200 bytes kept, only 100-199/200 with a length of 100 is appended; a shorter
    // range is refused even if it starts at the right byte. The subtractions do not wrap, because
    // CanResume requires have to be below total.
    const bool bTheRest = range->first == asked.have && range->total == asked.total && range->last == asked.total - 1 &&
                          contentLength == asked.total - asked.have;
    return bTheRest ? ResumeAnswer::Append : ResumeAnswer::Refuse;
}

std::string FormatResumeRecord(uint32_t total, std::wstring_view validator)
{
    std::string record = std::string(kRecordTag) + "\n" + DecimalTextA(total) + "\n";
    // The mask changes nothing in a validator that passed IsUsableValidator, but it would silently
    // alter other characters. The longest such record is 13 + 1 + 10 + 1 + 128 + 1 = 154 bytes,
    // within kMaxResumeRecordBytes.
    for (wchar_t c : validator)
        record += static_cast<char>(c & 0x7F);
    return record + "\n";
}

std::optional<ResumeRecord> ParseResumeRecord(std::string_view bytes)
{
    if (bytes.size() > kMaxResumeRecordBytes)
        return std::nullopt;
    const std::string_view tag(kRecordTag);
    // The size is compared before the byte after the tag is read, since the tag alone would pass
    // the first test.
    if (bytes.substr(0, tag.size()) != tag || bytes.size() <= tag.size() || bytes[tag.size()] != '\n')
        return std::nullopt;
    bytes.remove_prefix(tag.size() + 1);
    const size_t totalEnd = bytes.find('\n');
    if (totalEnd == std::string_view::npos || bytes.empty() || bytes.back() != '\n')
        return std::nullopt;
    std::wstring totalText;
    for (char c : bytes.substr(0, totalEnd))
        totalText += static_cast<wchar_t>(static_cast<unsigned char>(c));
    // Digits only: Decimal would take blanks around them.
    if (totalText.empty() || totalText.find_first_not_of(L"0123456789") != std::wstring::npos ||
        (totalText.size() > 1 && totalText[0] == L'0'))
        return std::nullopt;
    const std::optional<uint32_t> total = Decimal(totalText);
    // Leaves out the newline after the total and the final one: with "200" and a three-character
    // validator, 8 - 3 - 2 = 3. If both are the same newline, the count wraps to npos, the text
    // comes out empty and the validator check refuses it.
    const std::string_view validatorBytes = bytes.substr(totalEnd + 1, bytes.size() - totalEnd - 2);
    std::wstring validator;
    // Going through unsigned char keeps a byte above 0x7F from turning negative; IsUsableValidator
    // then refuses it, as it does a newline inside.
    for (char c : validatorBytes)
        validator += static_cast<wchar_t>(static_cast<unsigned char>(c));
    if (!total || !IsUsableValidator(validator))
        return std::nullopt;
    return ResumeRecord{*total, validator};
}
