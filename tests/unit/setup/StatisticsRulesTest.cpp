/*
 * Tests the statistics addresses and the counter that belongs to each event. An address is made in
 * two steps: MakeReportBaseAddress writes everything up to the version, and MakeReportAddress
 * appends the count. Both write into a caller's buffer of stated size and return false if the text
 * does not fit.
 */
#include "setup/StatisticsRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring FullAddress(StatisticsEvent event, std::wstring_view host, uint32_t count)
{
    wchar_t base[512];
    wchar_t full[512];
    // The second step runs only if the first succeeded, so base is not read unfilled.
    if (!MakeReportBaseAddress(event, host, base, 512) || !MakeReportAddress(base, count, full, 512))
        return L"<none>";
    return full;
}

}  // namespace

TEST(StatisticsAddresses, EachEventWithItsCounterPathAndQueryOrder)
{
    struct Case {
        StatisticsEvent event;
        ProfileKey counter;
        const wchar_t* pszAddress;
    };
    // SiblingSite and Start share active.htm and differ in the tag alone, though they use separate
    // counters.
    const Case cases[] = {
        {StatisticsEvent::Install, ProfileKey::Inst, L"http://stat.host:81/install.htm?tag=kavrin&ver=3.0.0.1&count=1"},
        {StatisticsEvent::SiblingSite, ProfileKey::Morvane,
         L"http://stat.host:81/active.htm?tag=websina&ver=3.0.0.1&count=1"},
        {StatisticsEvent::Start, ProfileKey::Game, L"http://stat.host:81/active.htm?tag=kavrin&ver=3.0.0.1&count=1"},
        {StatisticsEvent::Uninstall, ProfileKey::UnInst,
         L"http://stat.host:81/uninstall.htm?tag=kavrin&ver=3.0.0.1&count=1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CounterOf(c.event), c.counter);
        EXPECT_EQ(FullAddress(c.event, L"stat.host:81", 1), c.pszAddress);
    }
}

TEST(StatisticsAddresses, CountIsUnsignedDecimal)
{
    EXPECT_EQ(FullAddress(StatisticsEvent::Start, L"h", 0), L"http://h/active.htm?tag=kavrin&ver=3.0.0.1&count=0");
    // The largest 32-bit value would print as -1 if formatted as signed.
    EXPECT_EQ(FullAddress(StatisticsEvent::Start, L"h", 4294967295u),
              L"http://h/active.htm?tag=kavrin&ver=3.0.0.1&count=4294967295");
}

TEST(StatisticsAddresses, AnAddressThatDoesNotFitIsNotMade)
{
    wchar_t out[512] = L"old";
    const std::wstring base(500, L'b');  // 500 + "&count=" (7) + 4 digits = 511: fits exactly
    EXPECT_TRUE(MakeReportAddress(base, 1234, out, 512));
    EXPECT_EQ(std::wstring(out), base + L"&count=1234");
    // One more digit makes 512 characters, leaving no room for the terminator. The failure must
    // also clear the text left by the call before.
    EXPECT_FALSE(MakeReportAddress(base, 12345, out, 512));
    EXPECT_EQ(out[0], L'\0');
    EXPECT_FALSE(MakeReportBaseAddress(StatisticsEvent::Install, std::wstring(490, L'h'), out, 512));
}
