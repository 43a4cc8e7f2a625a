// The notice record as the notice host sends it, with the repetition filter's stored values: a
// record is taken whole or not at all, never with a control character or an oversized field; the
// dates compare consistently; a cut text never ends in half a character; only web links open.
// Input: record \0 stored record \0 stored enable flag \0 second date \0 cut length.
#include "FuzzText.h"
#include "mainwnd/NoticeRules.h"

namespace {

bool IsHighSurrogate(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

void CheckRecord(std::wstring_view record)
{
    const auto notice = SplitNotice(record);
    if (!notice)
        return;
    for (wchar_t c : record)
        FUZZ_CHECK(c >= L' ' && !(c >= 0x7F && c <= 0x9F));
    FUZZ_CHECK(notice->strId.size() < kNoticeIdChars && notice->strLastDay.size() < kNoticeDateChars);
    FUZZ_CHECK(notice->strTitle.size() < kNoticeTitleChars && notice->strLink.size() < kNoticeLinkChars);
    FUZZ_CHECK(notice->strText.size() < kNoticeTextChars && notice->strPicture.size() < kNoticePictureChars);
    const std::wstring fields[] = {notice->strId,   notice->strLastDay, notice->strTitle,
                                   notice->strLink, notice->strText,    notice->strPicture};
    std::wstring joined;
    for (const std::wstring& field : fields) {
        FUZZ_CHECK(field.find(L'|') == std::wstring::npos);
        joined += field;
        joined += L'|';
    }
    // The seventh field is the rest: the six before it, rejoined, begin the record.
    FUZZ_CHECK(record.substr(0, joined.size()) == joined);

    if (IsOpenableNoticeLink(notice->strLink)) {
        const std::wstring lower = fuzz::AsciiLower(notice->strLink);
        FUZZ_CHECK(lower.rfind(L"http://", 0) == 0 || lower.rfind(L"https://", 0) == 0);
        FUZZ_CHECK(notice->strLink.find_first_of(L" \"") == std::wstring::npos);
    }
    const NoticeLayout layout = ChooseNoticeLayout(notice->strPicture, notice->strText);
    FUZZ_CHECK((layout == NoticeLayout::TextOnly) == notice->strPicture.empty());
}

void CheckDates(std::wstring_view a, std::wstring_view b, uint64_t n)
{
    FUZZ_CHECK(CompareDates(a, a) == 0);
    FUZZ_CHECK(CompareDates(a, b) == -CompareDates(b, a));
    // Formatted dates compare as their numbers do.
    const unsigned y1 = static_cast<unsigned>(n % 10000), m1 = static_cast<unsigned>((n >> 16) % 100);
    const unsigned d1 = static_cast<unsigned>((n >> 24) % 100), y2 = static_cast<unsigned>((n >> 32) % 10000);
    const unsigned m2 = static_cast<unsigned>((n >> 48) % 100), d2 = static_cast<unsigned>((n >> 56) % 100);
    const int nCompared = CompareDates(FormatNoticeDate(y1, m1, d1), FormatNoticeDate(y2, m2, d2));
    const long first = y1 * 10000L + m1 * 100L + d1, second = y2 * 10000L + m2 * 100L + d2;
    FUZZ_CHECK((nCompared > 0) == (second > first) && (nCompared == 0) == (second == first));
}

void CheckCut(std::wstring_view text, size_t nChars)
{
    const std::wstring cut = CutNoticeText(text, nChars);
    FUZZ_CHECK(cut.size() >= 3 && cut.substr(cut.size() - 3) == L"...");
    const std::wstring_view kept = std::wstring_view(cut).substr(0, cut.size() - 3);
    FUZZ_CHECK(kept.size() <= nChars && text.substr(0, kept.size()) == kept);
    // Only a pair cut in two is shortened.
    FUZZ_CHECK(kept.size() == std::min(nChars, text.size()) || kept.size() + 1 == std::min(nChars, text.size()));
    if (!kept.empty() && kept.size() < text.size())
        FUZZ_CHECK(!(IsHighSurrogate(kept.back()) && text[kept.size()] >= 0xDC00 && text[kept.size()] <= 0xDFFF));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CFields fields(data, size);
    const std::wstring record = fields.NextWide();
    const std::wstring popInfo = fields.NextWide();
    const std::wstring popEnable = fields.NextWide();
    const std::wstring date = fields.NextWide();
    const uint64_t n = fields.NextNumber();
    CheckRecord(record);
    const auto notice = SplitNotice(record);
    CheckDates(notice ? notice->strLastDay : record, date, n);
    CheckCut(notice ? notice->strText : record, n % 80);
    const bool bAccepted = AcceptNoticeRecord(record, popInfo, popEnable);
    if (record.empty())
        FUZZ_CHECK(!bAccepted);
    else if (popInfo.empty() || record.find(popInfo) == std::wstring::npos || popEnable != L"0")
        FUZZ_CHECK(bAccepted);
    else
        FUZZ_CHECK(!bAccepted);
    return 0;
}
