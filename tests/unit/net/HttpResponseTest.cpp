/*
 * Checks the small decisions made while a response is read: whether the status is accepted, how
 * long the body is, how much to ask for next, whether it is complete and what progress to show.
 * The functions keep no state between these calls; byte counts are 32-bit, and the cases
 * concentrate on zero, the maximum and more bytes than announced.
 */
#include "net/HttpResponse.h"

#include <gtest/gtest.h>

#include <string>

TEST(HttpResponse, OnlyStatus404IsRefused)
{
    // The status is compared as whole text, so 4040 and 40 are not 404. An empty status is
    // accepted as well.
    for (const wchar_t* status : {L"200", L"500", L"302", L"403", L"4040", L"40", L""})
        EXPECT_TRUE(IsAcceptedStatus(status)) << status;
    EXPECT_FALSE(IsAcceptedStatus(L"404"));
}

TEST(HttpResponse, ContentLengthMustBeADecimalNumber)
{
    EXPECT_EQ(ParseContentLength(L"0"), 0u);
    EXPECT_EQ(ParseContentLength(L"1023"), 1023u);
    EXPECT_EQ(ParseContentLength(L" 65536 "), 65536u);
    EXPECT_EQ(ParseContentLength(L"4294967295"), 4294967295u);
    // Blanks around the number are dropped, but a blank inside it, a sign or trailing text refuses
    // it. 4294967296 is one more than 32 bits hold and must not wrap to 0.
    for (const wchar_t* text : {L"", L"  ", L"abc", L"12abc", L"-1", L"+5", L"4294967296", L"1 2", L"0x10"})
        EXPECT_FALSE(ParseContentLength(text)) << text;
}

TEST(HttpResponse, NoticeMustBeShorterThan1024Bytes)
{
    EXPECT_TRUE(FitsMemorySink(0));
    EXPECT_TRUE(FitsMemorySink(1023));
    EXPECT_FALSE(FitsMemorySink(1024));
    EXPECT_FALSE(FitsMemorySink(UINT32_MAX));
}

TEST(HttpResponse, DownloadCompleteOnceTheAnnouncedLengthArrived)
{
    EXPECT_TRUE(IsCompleteDownload(0, 0));  // Content-Length 0: the empty file is the whole body
    EXPECT_TRUE(IsCompleteDownload(65536, 65536));
    EXPECT_FALSE(IsCompleteDownload(65535, 65536));
    EXPECT_FALSE(IsCompleteDownload(0, 1));
    // More than announced is no complete download of what was announced.
    EXPECT_FALSE(IsCompleteDownload(100000, 100));
    EXPECT_FALSE(IsCompleteDownload(5000, 0));
}

TEST(HttpResponse, ReadsStopAtTheAnnouncedLength)
{
    EXPECT_EQ(BytesToRead(0, 100, 512), 100u);
    EXPECT_EQ(BytesToRead(0, 100000, 512), 512u);
    // 100000 - 99840 leaves 160 bytes, fewer than the 512 of a full read.
    EXPECT_EQ(BytesToRead(99840, 100000, 512), 160u);
    EXPECT_EQ(BytesToRead(100000, 100000, 512), 0u);
    EXPECT_EQ(BytesToRead(0, 0, 1024), 0u);
    // With 7 bytes received of 5, an unsigned subtraction would wrap to a huge remainder. The
    // answer has to be 0 so that reading stops.
    EXPECT_EQ(BytesToRead(7, 5, 1024), 0u);
    EXPECT_EQ(BytesToRead(0, 0xFFFFFFFF, 1024), 1024u);
}

TEST(HttpResponse, ProgressPercentAndLabel)
{
    EXPECT_EQ(ProgressPercent(0, 1000), 0u);
    EXPECT_EQ(ProgressPercent(512, 1024), 50u);
    // The percentage is rounded down, so 1023 of 1024 stays at 99 and 100 does not appear before
    // the last byte.
    EXPECT_EQ(ProgressPercent(1023, 1024), 99u);
    EXPECT_EQ(ProgressPercent(0, 0), 100u);  // no division by an empty length
    EXPECT_EQ(ProgressPercent(5000, 1000), 100u);
    EXPECT_EQ(ProgressPercent(4294967295u, 4294967295u), 100u);
    EXPECT_EQ(ProgressPercent(4294967294u, 4294967295u), 99u);  // no 32-bit overflow of T x 100
    wchar_t label[kProgressLabelChars];
    MakeProgressLabel(50, label);
    EXPECT_EQ(std::wstring(label), L"已加载  50%");
    // Writing into the same buffer again replaces the old label. The number is not padded: two
    // blanks precede it at either width.
    MakeProgressLabel(100, label);
    EXPECT_EQ(std::wstring(label), L"已加载  100%");
}
