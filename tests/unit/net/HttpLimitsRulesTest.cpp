/*
 * Checks the limits put on HTTP transfers: the time limits and size cap chosen by caller, which
 * statuses count as redirects, where a redirect may lead, and when a running body is cut off.
 * CTransferPace is built from a set of limits and a start time, then asked repeatedly with the
 * current time and the bytes received so far. It keeps state between those calls, so their order
 * within a test matters.
 */
#include "net/HttpLimitsRules.h"

#include <gtest/gtest.h>

namespace {

// Builds the address a request is currently at, with the object given without its leading slash,
// as SplitHttpAddress delivers it.
HttpTarget Target(const wchar_t* pszHost, uint16_t port, const wchar_t* pszObject)
{
    HttpTarget target;
    target.host = pszHost;
    target.port = port;
    target.object = pszObject;
    return target;
}

}  // namespace

TEST(HttpLimits, EveryCallerIsBoundedAndExecutablesArePacedNotCut)
{
    // A caller added to HttpCaller has to be added to this list by hand, as well as to the table
    // of size caps below. Nothing here fails if it is left out.
    for (HttpCaller caller :
         {HttpCaller::StatisticsPing, HttpCaller::UpdateConfig, HttpCaller::NewExecutable, HttpCaller::NoticeText,
          HttpCaller::NoticePicture, HttpCaller::HallConfig, HttpCaller::HallExecutable}) {
        const HttpTimeLimits limits = TimeLimitsFor(caller);
        EXPECT_GT(limits.nConnectMs, 0u);
        EXPECT_GT(limits.nIdleMs, 0u);
        EXPECT_GT(limits.nResponseMs, 0u);
        // Either the whole body is bounded or it must keep coming.
        EXPECT_TRUE(limits.nTransferMs != 0 || (limits.nPaceWindowMs != 0 && limits.nPaceBytes != 0));
        const bool bExecutable = caller == HttpCaller::NewExecutable || caller == HttpCaller::HallExecutable;
        // Zero in nTransferMs means no bound on the whole body. It is reserved for the two
        // executables, whose duration depends on the line speed, so they need the pace limits
        // instead.
        EXPECT_EQ(limits.nTransferMs == 0, bExecutable);
    }
    // The one-shot modes wait for the ping before they end: it is the shortest.
    EXPECT_LE(TimeLimitsFor(HttpCaller::StatisticsPing).nTransferMs, TimeLimitsFor(HttpCaller::NoticeText).nTransferMs);
}

TEST(HttpLimits, RedirectStatuses)
{
    for (uint32_t status : {301u, 302u, 303u, 307u, 308u})
        EXPECT_TRUE(IsRedirectStatus(status)) << status;
    // 300, 304, 305 and 306 are in the 3xx range too, so a test of the first digit would not do.
    for (uint32_t status : {200u, 300u, 304u, 305u, 306u, 404u, 500u})
        EXPECT_FALSE(IsRedirectStatus(status)) << status;
}

TEST(HttpLimits, WhereARedirectLeads)
{
    // The port differs from 80 on purpose, so the cases show whether it was inherited or set to
    // the default.
    const HttpTarget current = Target(L"dl.example.com", 8080, L"a/b.exe");
    struct Case {
        const wchar_t* pszLocation;
        const wchar_t* pszHost;  // null: refused
        uint16_t port;
        const wchar_t* pszObject;
    };
    // A location starting with one slash keeps the current host and port 8080. One starting with
    // two slashes names a new host and falls back to port 80. A relative name such as x.exe is
    // refused instead of being resolved against a/b.exe.
    const Case cases[] = {
        {L"http://cdn.example.com/x.exe", L"cdn.example.com", 80, L"x.exe"},
        {L"HTTP://cdn.example.com:81", L"cdn.example.com", 81, L""},
        {L"/moved/x.exe?v=2", L"dl.example.com", 8080, L"moved/x.exe?v=2"},
        {L"//other.example.net/y", L"other.example.net", 80, L"y"},
        {L"  http://a.example.com/z  ", L"a.example.com", 80, L"z"},
        {L"https://cdn.example.com/x.exe", nullptr, 0, nullptr},
        {L"ftp://cdn.example.com/x.exe", nullptr, 0, nullptr},
        {L"x.exe", nullptr, 0, nullptr},
        {L"", nullptr, 0, nullptr},
        {L"http://evil.test\\.example.com/x", nullptr, 0, nullptr},
        {L"http://:80/x", nullptr, 0, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<HttpTarget> next = RedirectTarget(current, c.pszLocation);
        // The port and object of a refused case are placeholders and are not compared.
        if (!c.pszHost) {
            EXPECT_FALSE(next) << c.pszLocation;
            continue;
        }
        ASSERT_TRUE(next) << c.pszLocation;
        EXPECT_EQ(next->host, c.pszHost) << c.pszLocation;
        EXPECT_EQ(next->port, c.port) << c.pszLocation;
        EXPECT_EQ(next->object, c.pszObject) << c.pszLocation;
    }
    // The leading slash does not count, so the object has exactly kObjectBufferChars characters
    // and is already one too long.
    EXPECT_FALSE(RedirectTarget(current, L"/" + std::wstring(kObjectBufferChars, L'o')));
}

TEST(HttpLimits, PaceCutsABodyThatStopsComingButNotASlowSteadyOne)
{
    // The last three values are no total bound, a window of 1000 ms and 100 bytes per window.
    const HttpTimeLimits paced = {1, 1, 1, 0, 1000, 100};
    CTransferPace steady(paced, 0);
    // At t = 1000 exactly 100 bytes have come, which just meets the pace, and each later window
    // gains 100 more. The byte count is the running total, not the gain since the last call.
    for (uint64_t t = 0; t <= 100000; t += 250)
        ASSERT_TRUE(steady.Allows(t, t / 10 * 1)) << t;  // 100 bytes a second, for as long as it takes
    CTransferPace trickle(paced, 0);
    EXPECT_TRUE(trickle.Allows(500, 10));
    EXPECT_TRUE(trickle.Allows(999, 50));
    // Little data is tolerated until the window closes: 50 bytes pass at 999 ms, but 99 at 1000 ms
    // are one short.
    EXPECT_FALSE(trickle.Allows(1000, 99));
    CTransferPace stalls(paced, 0);
    EXPECT_TRUE(stalls.Allows(1000, 5000));
    EXPECT_TRUE(stalls.Allows(1500, 5000));
    // The second window brought 50 bytes, 5050 - 5000. The large surplus of the first window is
    // not carried over.
    EXPECT_FALSE(stalls.Allows(2000, 5050));

    const HttpTimeLimits bounded = {1, 1, 1, 3000, 0, 0};
    // The clock starts at 500, so the 3000 ms bound is reached at 3500. From then on the amount
    // received no longer helps.
    CTransferPace small(bounded, 500);
    EXPECT_TRUE(small.Allows(3499, 0));
    EXPECT_FALSE(small.Allows(3500, 1000000));
}

TEST(HttpLimits, EveryDownloadIsCappedByItsKind)
{
    const struct {
        HttpCaller caller;
        uint32_t nMaxBytes;
    } cases[] = {
        {HttpCaller::NoticePicture, kMaxPictureBytes},    {HttpCaller::UpdateConfig, kMaxConfigurationBytes},
        {HttpCaller::HallConfig, kMaxConfigurationBytes}, {HttpCaller::NewExecutable, kMaxProgramBytes},
        {HttpCaller::HallExecutable, kMaxProgramBytes},   {HttpCaller::NoticeText, kMaxTextBytes},
        {HttpCaller::StatisticsPing, kMaxTextBytes},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaxBodyBytesFor(c.caller), c.nMaxBytes) << static_cast<int>(c.caller);
    // A picture or a configuration is never the size of a program.
    EXPECT_LT(kMaxPictureBytes, kMaxProgramBytes);
    // Together with the line above this fixes the order configuration, picture, program, so
    // raising one cap may require raising the next.
    EXPECT_LT(kMaxConfigurationBytes, kMaxPictureBytes);
}
