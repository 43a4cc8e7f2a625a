// The notice record and what decides whether and how it pops up: its seven fields, the last day,
// the repetition filter, the cut texts, the layout and the link that may be opened.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Field buffers, terminator included; a longer field refuses the whole record.
inline constexpr size_t kNoticeIdChars = 32;
inline constexpr size_t kNoticeDateChars = 32;
inline constexpr size_t kNoticeTitleChars = 64;
inline constexpr size_t kNoticeLinkChars = 512;
inline constexpr size_t kNoticeTextChars = 512;
inline constexpr size_t kNoticePictureChars = 512;

struct CNoticeRecord {
    std::wstring strId;
    std::wstring strLastDay;  // "yyyy-mm-dd", anything after a space ignored
    std::wstring strTitle;
    std::wstring strLink;  // may be empty
    std::wstring strText;
    std::wstring strPicture;  // may be empty
    int nTimes = 0;           // showings in one run
};

// Seven fields separated by "|"; nothing when a separator is missing, a field is too long or any
// field holds a control character (CR, LF, tab, DEL, C1).
std::optional<CNoticeRecord> SplitNotice(std::wstring_view record);

// b - a for two dates written "y-m-d": years, then months, then days; a date without "-" counts
// as before any other (so a notice whose date lacks one has expired).
int CompareDates(std::wstring_view a, std::wstring_view b);

// "%04d-%02d-%02d".
std::wstring FormatNoticeDate(unsigned nYear, unsigned nMonth, unsigned nDay);

// The repetition filter: a record that contains the last accepted one is refused only once the
// user has closed or followed that one (PopEnable "0").
bool AcceptNoticeRecord(std::wstring_view record, std::wstring_view popInfo, std::wstring_view popEnable) noexcept;

// The first nChars characters followed by "...", which is appended to a shorter text as well; a
// surrogate pair the cut would halve goes whole.
inline constexpr size_t kNoticeCutWithPicture = 54;
inline constexpr size_t kNoticeCutWithoutPicture = 71;
std::wstring CutNoticeText(std::wstring_view text, size_t nChars);

enum class NoticeLayout {
    PictureAndText,  // A
    PictureOnly,     // B
    TextOnly,        // C
};
NoticeLayout ChooseNoticeLayout(std::wstring_view picture, std::wstring_view text) noexcept;

// The shell is asked to open the link only when it is a web address: a record could otherwise
// name a program or a file to run.
bool IsOpenableNoticeLink(std::wstring_view link) noexcept;

// The end of a showing: another one after the pause while fewer than the record's times have been
// shown, otherwise the notice is done for this run.
bool ShowsAgainAfterPause(int nShown, int nTimes) noexcept;
