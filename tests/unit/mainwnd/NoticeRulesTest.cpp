/*
 * Checks the rules that take a notice from a bar-separated record to the screen. SplitNotice turns
 * the record into fields or refuses it whole, CompareDates tells whether its last day has passed,
 * and AcceptNoticeRecord and ShowsAgainAfterPause limit repetition. The remaining functions cut
 * the text, choose a layout and decide whether the link may be opened. Today's date, the previous
 * record and the counts come in as arguments, so no clock or profile is needed.
 */
#include "mainwnd/NoticeRules.h"

#include <gtest/gtest.h>

TEST(Notice, SevenFieldsSplitAtTheBars)
{
    auto notice = SplitNotice(L"7|2099-12-31|系统公告|http://a.example.com/|正文|http://a.example.com/p.jpg|3");
    // Stops the test on a refused record, because the lines below dereference the result.
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->strId, L"7");
    EXPECT_EQ(notice->strLastDay, L"2099-12-31");
    EXPECT_EQ(notice->strTitle, L"系统公告");
    EXPECT_EQ(notice->strLink, L"http://a.example.com/");
    EXPECT_EQ(notice->strText, L"正文");
    EXPECT_EQ(notice->strPicture, L"http://a.example.com/p.jpg");
    EXPECT_EQ(notice->nTimes, 3);

    // Empty link and picture still carry all six separators; the last field runs to the end.
    notice = SplitNotice(L"1|2099-1-1|t||x||2|more|bars");
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->strLink.empty());
    EXPECT_TRUE(notice->strPicture.empty());
    // The last field here is "2|more|bars"; the number is taken from its leading digits and the
    // rest is ignored.
    EXPECT_EQ(notice->nTimes, 2);
}

TEST(Notice, RefusedRecords)
{
    // The size constants are exclusive limits: a title of kNoticeTitleChars characters is refused
    // and one shorter passes, as checked below. The id is held to its own limit in the same way.
    // An overlong field refuses the record and is not cut.
    const std::wstring longTitle(kNoticeTitleChars, L'x');
    for (const std::wstring& bad :
         {std::wstring(L"1|2099-1-1|t||x"), std::wstring(L""), std::wstring(L"1|2099-1-1|") + longTitle + L"||x||1",
          std::wstring(kNoticeIdChars, L'1') + L"|2099-1-1|t||x||1"})
        EXPECT_FALSE(SplitNotice(bad)) << testing::PrintToString(bad);
    // Five bars, one short of the six that seven fields need.
    EXPECT_FALSE(SplitNotice(L"1|2099-1-1|t||x|1"));
    const std::wstring fitting(kNoticeTitleChars - 1, L'x');
    EXPECT_TRUE(SplitNotice(L"1|2099-1-1|" + fitting + L"||x||1"));
}

TEST(Notice, AControlCharacterInAnyFieldRefusesTheWholeRecord)
{
    // These are the values SevenFieldsSplitAtTheBars accepts, so a refusal below can only come
    // from the added character.
    const wchar_t* fields[7] = {
        L"7", L"2099-12-31", L"系统公告", L"http://a.example.com/", L"正文", L"http://a.example.com/p.jpg", L"3"};
    // The set takes in the edges of the control ranges: 0x1f is the last one before the space,
    // 0x7f stands at the end of ASCII, and 0x85 lies above it.
    for (const wchar_t c : {L'\r', L'\n', L'\t', L'\x01', L'\x1f', L'\x7f', L'\x85'}) {
        for (int field = 0; field < 7; ++field) {
            std::wstring record;
            for (int i = 0; i < 7; ++i) {
                if (i > 0)
                    record += L'|';
                record += fields[i];
                if (i == field)
                    record += c;
            }
            EXPECT_FALSE(SplitNotice(record)) << "field " << field << " char " << static_cast<int>(c);
        }
    }
    // The record that rewrote the boss key through the profile.
    EXPECT_FALSE(SplitNotice(L"7|2099-12-31|t||x||1\r\nShortKey=4,65\r\nPopEnable=1"));
}

// The first date is the notice's last day and the second is today, so a positive result means
// expired. A text that is no full date counts as earlier than a real one, which makes a notice
// with a broken date expired. Two such texts compare as equal.
TEST(Notice, CompareDatesIsTodayMinusTheLastDay)
{
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        int result;
    } cases[] = {
        {L"2026-12-21", L"2026-12-21", 0},
        {L"2026-12-20", L"2026-12-21", 1},  // yesterday's notice: expired
        {L"2026-12-22", L"2026-12-21", -1},
        {L"2025-12-21", L"2026-12-21", 1},        // years first
        {L"2026-11-30", L"2026-12-01", 1},        // then months
        {L"2026-1-5", L"2026-01-05", 0},          // numbers, not texts
        {L"2026-12-21 23:59", L"2026-12-21", 0},  // after a space ignored
        {L"", L"2026-12-21", 1},                  // no "-": expired
        {L"tomorrow", L"2026-12-21", 1},
        {L"2026-12", L"2026-12-21", 1},  // no second "-"
        {L"2026-12-21", L"garbage", -1},
        {L"x", L"y", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareDates(c.a, c.b) > 0 ? 1 : (CompareDates(c.a, c.b) < 0 ? -1 : 0), c.result)
            << testing::PrintToString(std::wstring(c.a)) << " " << testing::PrintToString(std::wstring(c.b));
    // The result is the difference in the first part that differs, here 2026 - 2024 = 2 years, and
    // no number of days. Callers can rely on its sign only, which is why the table above reduces
    // it to -1, 0 or 1.
    EXPECT_EQ(CompareDates(L"2024-01-01", L"2026-01-01"), 2);
    EXPECT_EQ(FormatNoticeDate(2026, 3, 7), L"2026-03-07");
}

// The arguments are the new record, the last one shown and the stored mark. A record is refused
// when it contains the last one and the mark is "0"; with another mark, or none, it may come
// again.
TEST(Notice, RepetitionFilter)
{
    const std::wstring record = L"1|2099-1-1|t||x||2";
    EXPECT_FALSE(AcceptNoticeRecord(L"", L"", L""));
    // Every text contains the empty one, so this case makes sure that having no last record does
    // not block the first notice.
    EXPECT_TRUE(AcceptNoticeRecord(record, L"", L""));
    EXPECT_TRUE(AcceptNoticeRecord(record, L"2|2099-1-1|other||x||2", L"0"));  // a different record
    EXPECT_FALSE(AcceptNoticeRecord(record, record, L"0"));                    // clicked or closed
    EXPECT_FALSE(AcceptNoticeRecord(record + L"x", record, L"0"));             // still contains it
    EXPECT_TRUE(AcceptNoticeRecord(record, record, L"1"));                     // showings ran out
    EXPECT_TRUE(AcceptNoticeRecord(record, record, L""));
}

TEST(Notice, CutTextsLayoutsAndLinks)
{
    const std::wstring sixty(60, L'字');
    EXPECT_EQ(CutNoticeText(sixty, kNoticeCutWithPicture), std::wstring(54, L'字') + L"...");
    // The dots are added even when nothing was cut: sixty characters fit the limit of 71 and still
    // get them.
    EXPECT_EQ(CutNoticeText(sixty, kNoticeCutWithoutPicture), sixty + L"...");
    EXPECT_EQ(CutNoticeText(std::wstring(80, L'a'), kNoticeCutWithoutPicture), std::wstring(71, L'a') + L"...");
    // A pair the cut would halve goes whole; one that fits stays.
    const std::wstring faces = L"ab\xD83D\xDE00\xD83D\xDE00";
    EXPECT_EQ(CutNoticeText(faces, 3), L"ab...");
    EXPECT_EQ(CutNoticeText(faces, 4), L"ab\xD83D\xDE00...");
    EXPECT_EQ(CutNoticeText(faces, 9), faces + L"...");

    EXPECT_EQ(ChooseNoticeLayout(L"http://p", L"text"), NoticeLayout::PictureAndText);
    EXPECT_EQ(ChooseNoticeLayout(L"http://p", L""), NoticeLayout::PictureOnly);
    EXPECT_EQ(ChooseNoticeLayout(L"", L"text"), NoticeLayout::TextOnly);
    EXPECT_EQ(ChooseNoticeLayout(L"", L""), NoticeLayout::TextOnly);

    for (const wchar_t* link : {L"http://www.example.com/a?b=1", L"HTTPS://www.example.com/"})
        EXPECT_TRUE(IsOpenableNoticeLink(link));
    // Anything but http or https is refused, and a space refuses even a web address, as in the one
    // followed by -foo.
    for (const wchar_t* link : {L"", L"C:\\Windows\\notepad.exe", L"file:///C:/x.exe", L"calc", L"javascript:x",
                                L"http://a.example.com/ -foo", L"\\\\server\\share\\x.exe"})
        EXPECT_FALSE(IsOpenableNoticeLink(link)) << testing::PrintToString(std::wstring(link));
}

// The arguments are the showings so far and the number wanted. With 3 wanted, the answer is yes
// after the first and second and no after the third; 0 wanted behaves like 1, since the first
// showing has already happened.
TEST(Notice, ShowingsOfOneRun)
{
    EXPECT_FALSE(ShowsAgainAfterPause(1, 0));
    EXPECT_FALSE(ShowsAgainAfterPause(1, 1));
    EXPECT_TRUE(ShowsAgainAfterPause(1, 3));
    EXPECT_TRUE(ShowsAgainAfterPause(2, 3));
    EXPECT_FALSE(ShowsAgainAfterPause(3, 3));
}
