/*
 * Holds the notice's decisions as functions that keep no state and touch no window, file or
 * network. A raw record first passes the repetition filter, is then split into fields, and its
 * last day is compared with today. The remaining functions serve the display: layout, cut text,
 * link check and the question of another showing.
 */
#include "mainwnd/NoticeRules.h"

#include "base/AsciiCase.h"
#include "base/NumberText.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr size_t kDateBufferChars = 16;
constexpr size_t kDatePartChars = 7;

bool Fits(std::wstring_view field, size_t nBufferChars) noexcept
{
    // Strictly less, because the limits count the terminator: a limit of 32 admits 31 characters.
    return field.size() < nBufferChars;
}

// The record is kept as one profile value: a line break in it would write lines of its own.
bool IsControl(wchar_t c) noexcept
{
    return c < L' ' || (c >= 0x7F && c <= 0x9F);
}

long DatePart(std::wstring_view part) noexcept
{
    // Seven characters at most keep the number small enough for the differences CompareDates casts
    // to int.
    return ParseLeadingLong(part.substr(0, kDatePartChars));
}

// Step 2 and 4 of the comparison: which of the two lacks the separator decides.
std::optional<int> MissingSeparator(bool bInA, bool bInB) noexcept
{
    // Keeps the sign of b - a: lacking only in b gives -1, only in a gives 1, in both 0. No value
    // means both have it and the comparison goes on.
    if (!bInB)
        return bInA ? -1 : 0;
    if (!bInA)
        return 1;
    return std::nullopt;
}

std::wstring_view DateText(std::wstring_view date) noexcept
{
    // The length is cut before the space is sought; "2024-05-01 12:00" becomes "2024-05-01".
    date = date.substr(0, kDateBufferChars - 1);
    const size_t space = date.find(L' ');
    return space == std::wstring_view::npos ? date : date.substr(0, space);
}

}  // namespace

std::optional<CNoticeRecord> SplitNotice(std::wstring_view record)
{
    for (wchar_t c : record) {
        if (IsControl(c))
            return std::nullopt;
    }
    std::wstring_view fields[7];
    std::wstring_view rest = record;
    for (int i = 0; i < 6; ++i) {
        const size_t bar = rest.find(L'|');
        if (bar == std::wstring_view::npos)
            return std::nullopt;
        fields[i] = rest.substr(0, bar);
        rest.remove_prefix(bar + 1);
    }
    // The last field takes all that is left, further bars included: a record ending in "|3|x"
    // leaves "3|x" here.
    fields[6] = rest;
    static constexpr size_t kLimits[6] = {kNoticeIdChars,   kNoticeDateChars, kNoticeTitleChars,
                                          kNoticeLinkChars, kNoticeTextChars, kNoticePictureChars};
    for (int i = 0; i < 6; ++i) {
        if (!Fits(fields[i], kLimits[i]))
            return std::nullopt;
    }
    CNoticeRecord notice;
    notice.strId = fields[0];
    notice.strLastDay = fields[1];
    notice.strTitle = fields[2];
    notice.strLink = fields[3];
    notice.strText = fields[4];
    notice.strPicture = fields[5];
    notice.nTimes = static_cast<int>(ParseLeadingLong(fields[6]));
    return notice;
}

int CompareDates(std::wstring_view a, std::wstring_view b)
{
    a = DateText(a);
    b = DateText(b);
    const size_t aDash1 = a.find(L'-');
    const size_t bDash1 = b.find(L'-');
    if (auto missing = MissingSeparator(aDash1 != std::wstring_view::npos, bDash1 != std::wstring_view::npos))
        return *missing;
    const long aYear = DatePart(a.substr(0, aDash1));
    const long bYear = DatePart(b.substr(0, bDash1));
    // The first differing part decides, so only the sign is meaningful, not a number of days:
    // "2024-01-31" and "2024-02-01" give 1, "2024-01-01" and "2024-03-01" give 2.
    if (aYear != bYear)
        return static_cast<int>(bYear - aYear);

    const size_t aDash2 = a.find(L'-', aDash1 + 1);
    const size_t bDash2 = b.find(L'-', bDash1 + 1);
    if (auto missing = MissingSeparator(aDash2 != std::wstring_view::npos, bDash2 != std::wstring_view::npos))
        return *missing;
    // In "2024-05-01" the dashes are at 4 and 7, so the month is 7 - 4 - 1 = 2 characters from
    // position 5.
    const long aMonth = DatePart(a.substr(aDash1 + 1, aDash2 - aDash1 - 1));
    const long bMonth = DatePart(b.substr(bDash1 + 1, bDash2 - bDash1 - 1));
    if (aMonth != bMonth)
        return static_cast<int>(bMonth - aMonth);

    return static_cast<int>(DatePart(b.substr(bDash2 + 1)) - DatePart(a.substr(aDash2 + 1)));
}

std::wstring FormatNoticeDate(unsigned nYear, unsigned nMonth, unsigned nDay)
{
    // The remainders keep each part within its width.
    return DecimalText(nYear % 10000, 4) + L"-" + DecimalText(nMonth % 100, 2) + L"-" + DecimalText(nDay % 100, 2);
}

bool AcceptNoticeRecord(std::wstring_view record, std::wstring_view popInfo, std::wstring_view popEnable) noexcept
{
    if (record.empty())
        return false;
    // An empty popInfo would be found in any record, so it is tested first: with nothing accepted
    // before, the record passes.
    if (popInfo.empty() || record.find(popInfo) == std::wstring_view::npos)
        return true;
    return popEnable != L"0";
}

std::wstring CutNoticeText(std::wstring_view text, size_t nChars)
{
    // With nChars 54, a text of 60 characters becomes 57 with the dots and one of 10 becomes 13.
    size_t nKept = std::min(nChars, text.size());
    // A character written as a surrogate pair stays whole or goes whole.
    if (nKept > 0 && nKept < text.size() && text[nKept - 1] >= 0xD800 && text[nKept - 1] <= 0xDBFF &&
        text[nKept] >= 0xDC00 && text[nKept] <= 0xDFFF)
        --nKept;
    std::wstring cut(text.substr(0, nKept));
    cut += L"...";
    return cut;
}

NoticeLayout ChooseNoticeLayout(std::wstring_view picture, std::wstring_view text) noexcept
{
    // A record with neither picture nor text also gets TextOnly, because the picture is tested
    // first.
    if (picture.empty())
        return NoticeLayout::TextOnly;
    return text.empty() ? NoticeLayout::PictureOnly : NoticeLayout::PictureAndText;
}

bool IsOpenableNoticeLink(std::wstring_view link) noexcept
{
    if (!StartsWithIgnoringAsciiCase(link, L"http://") && !StartsWithIgnoringAsciiCase(link, L"https://"))
        return false;
    for (wchar_t c : link) {
        if (c <= L' ' || c == 0x7F || c == L'"')
            return false;
    }
    return true;
}

bool ShowsAgainAfterPause(int nShown, int nTimes) noexcept
{
    // The count includes the current showing: with nTimes 3, showings 1 and 2 are followed by
    // another and 3 is not. Zero or a negative number still allows the first.
    return nShown < nTimes;
}
