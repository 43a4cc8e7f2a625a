/*
 * Checks the rules for continuing a broken download. A record stored beside the part gives its
 * total and validator, CanResume decides whether to ask for the rest, ResumeRequestHeaders words
 * the request, and JudgeResumeAnswer compares the reply with what was asked. A doubtful value
 * leads to a refusal, because appending the wrong bytes would leave a damaged file of the right
 * length.
 */
#include "net/ResumeRules.h"

#include <gtest/gtest.h>

TEST(ResumeRules, ContentRangeIsBytesFirstLastTotal)
{
    EXPECT_EQ(ParseContentRange(L"bytes 100-199/200"), (ContentRange{100, 199, 200}));
    EXPECT_EQ(ParseContentRange(L" BYTES 0-0/1 "), (ContentRange{0, 0, 1}));
    // Positions count from 0, so the last one is at most total - 1. That is why 0-10/10 is refused
    // below while 0-0/1 is valid.
    EXPECT_EQ(ParseContentRange(L"bytes 0-4294967294/4294967295"), (ContentRange{0, 4294967294u, 4294967295u}));
    for (const wchar_t* text : {L"", L"bytes", L"bytes 1-2", L"bytes 1-2/*", L"bytes */200", L"bytes 5-4/10",
                                L"bytes 0-10/10", L"bits 0-1/2", L"bytes=0-1/2", L"bytes -1-2/3", L"bytes 0-1/2/3",
                                L"bytes 0x1-2/3", L"bytes 0-1/4294967296", L"bytes 1/2-3", L"bytes 0-1 /2x"})
        EXPECT_FALSE(ParseContentRange(text)) << text;
}

TEST(ResumeRules, ValidatorIsAStrongEtagElseTheDate)
{
    const std::wstring_view date = L"Wed, 21 Oct 2026 07:28:00 GMT";
    EXPECT_EQ(ResumeValidator(L"\"abc-1\"", date), L"\"abc-1\"");
    // A weak tag promises equivalent content, not identical bytes, so it cannot vouch for a byte
    // range and the date is used instead.
    EXPECT_EQ(ResumeValidator(L"W/\"abc\"", date), std::wstring(date));
    EXPECT_EQ(ResumeValidator(std::nullopt, date), std::wstring(date));
    EXPECT_EQ(ResumeValidator(L"abc", std::nullopt), std::nullopt);
    EXPECT_EQ(ResumeValidator(std::nullopt, std::nullopt), std::nullopt);
    // Nothing that could end the header line or run past the kept length.
    EXPECT_EQ(ResumeValidator(L"\"a\r\nX: 1\"", std::nullopt), std::nullopt);
    EXPECT_EQ(ResumeValidator(std::nullopt, L"Wed\r\nRange: bytes=0-"), std::nullopt);
    EXPECT_EQ(ResumeValidator(L"\"\x4E2D\"", std::nullopt), std::nullopt);
    // The two quotes count towards the length, which puts this tag over the limit.
    EXPECT_EQ(ResumeValidator(L"\"" + std::wstring(kMaxValidatorChars, L'a') + L"\"", std::nullopt), std::nullopt);
    // A date beginning with a quote would be read as a tag in If-Range, so it is not accepted as a
    // date.
    EXPECT_EQ(ResumeValidator(std::nullopt, L"\"looks like a tag\""), std::nullopt);
}

TEST(ResumeRules, ResumesOnlyAPartThatIsShortOfItsTotal)
{
    const std::wstring tag = L"\"v1\"";
    // The point holds the bytes kept, the total and the validator, and the last argument is the
    // size cap. 40 of 50 under a cap of 100 can be continued. Nothing kept, a full or overlong
    // part, a total of 150 or an unusable validator cannot.
    EXPECT_TRUE(CanResume({40, 50, tag}, 100));
    EXPECT_FALSE(CanResume({0, 50, tag}, 100));
    EXPECT_FALSE(CanResume({50, 50, tag}, 100));
    EXPECT_FALSE(CanResume({60, 50, tag}, 100));
    EXPECT_FALSE(CanResume({40, 150, tag}, 100));
    EXPECT_FALSE(CanResume({40, 50, L""}, 100));
    EXPECT_FALSE(CanResume({40, 50, L"\"v\r\n\""}, 100));
    // The range starts at 40 because bytes 0 to 39 are already there. If-Range makes a server send
    // the whole file with 200 when the validator no longer matches.
    EXPECT_EQ(ResumeRequestHeaders({40, 50, tag}), L"Range: bytes=40-\r\nIf-Range: \"v1\"\r\n");
}

TEST(ResumeRules, OnlyTheExactRestIsAppended)
{
    // The one reply that fits is 206 with bytes 40-49 of 50 and a length of 10.
    const ResumePoint asked{40, 50, L"\"v1\""};
    struct Case {
        std::optional<uint32_t> status;
        std::optional<ContentRange> range;
        uint32_t length;
        ResumeAnswer answer;
    };
    const Case cases[] = {
        {206, ContentRange{40, 49, 50}, 10, ResumeAnswer::Append},
        {200, std::nullopt, 50, ResumeAnswer::StartOver},
        {200, ContentRange{40, 49, 50}, 7, ResumeAnswer::StartOver},
        {206, std::nullopt, 10, ResumeAnswer::Refuse},
        {206, ContentRange{39, 49, 50}, 11, ResumeAnswer::Refuse},
        {206, ContentRange{40, 48, 50}, 9, ResumeAnswer::Refuse},
        {206, ContentRange{40, 59, 60}, 20, ResumeAnswer::Refuse},
        {206, ContentRange{40, 49, 50}, 11, ResumeAnswer::Refuse},
        {416, std::nullopt, 0, ResumeAnswer::Refuse},
        {404, std::nullopt, 0, ResumeAnswer::Refuse},
        {500, std::nullopt, 10, ResumeAnswer::Refuse},
        {std::nullopt, std::nullopt, 10, ResumeAnswer::Refuse},
    };
    // A 200 means starting over even if it carries a range, since its body is the whole file. For
    // 206 the start, end, total and length must each agree. A missing status is printed as 0 on
    // failure.
    for (const Case& c : cases)
        EXPECT_EQ(JudgeResumeAnswer(c.status, c.range, c.length, asked), c.answer) << (c.status ? *c.status : 0);
}

TEST(ResumeRules, RecordRoundTripsAndRefusesAnythingElse)
{
    // The record is three lines, each ended by a newline: the marker with its format number, the
    // total and the validator.
    const std::string record = FormatResumeRecord(52428800, L"\"5f-abc\"");
    EXPECT_EQ(record, "KavrinResume1\n52428800\n\"5f-abc\"\n");
    const std::optional<ResumeRecord> parsed = ParseResumeRecord(record);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->total, 52428800u);
    EXPECT_EQ(parsed->validator, L"\"5f-abc\"");
    EXPECT_TRUE(ParseResumeRecord("KavrinResume1\n10\nWed, 21 Oct 2026 07:28:00 GMT\n"));
    // Only the exact form that FormatResumeRecord writes is read back. A missing last newline,
    // which a cut-off write would leave, is refused, as are a leading zero or blank, a fourth line
    // and a total beyond 32 bits.
    for (const char* text : {"", "KavrinResume1", "KavrinResume1\n", "KavrinResume1\n10\n", "KavrinResume1\n10\n\"a\"",
                             "KavrinResume2\n10\n\"a\"\n", "KavrinResume1\n 10\n\"a\"\n", "KavrinResume1\n-1\n\"a\"\n",
                             "KavrinResume1\n4294967296\n\"a\"\n", "KavrinResume1\n010\n\"a\"\n",
                             "KavrinResume1\n10\n\"a\"\nX\n", "KavrinResume1\n10\n\"a\r\"\n"})
        EXPECT_FALSE(ParseResumeRecord(text)) << text;
    EXPECT_FALSE(ParseResumeRecord("KavrinResume1\n10\n\"" + std::string(kMaxResumeRecordBytes, 'a') + "\"\n"));
}
