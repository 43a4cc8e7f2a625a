/*
 * Checks how a timestamp token is read and what it is worth. GeneralizedTime text becomes ticks,
 * ReadTimestampInfo takes the imprint and time out of the token's content, and IsSignerInTime
 * weighs such times against a certificate's validity; a separate check asks whether a certificate
 * may stamp times at all. The tests use a fixed "now" instead of the clock, so results do not
 * change with the day they run. kJune2020Noon is worked out apart from the parser and serves as
 * the expected value for the default token.
 */
#include "update/TimestampRules.h"

#include "DerBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace der_builder;

const Bytes kPolicy = {0x2B, 0x06, 0x01, 0x04, 0x01};
const Bytes kDigest(32, 0xA5);

// Holds each field as a finished DER element, with defaults that form a valid token. A test
// replaces one field and lets TstInfo rebuild the outer SEQUENCE, whose length then still fits.
struct CTstInfoParts {
    Bytes version = Der(0x02, {0x01});
    Bytes policy = Der(0x06, kPolicy);
    Bytes imprint = Der(0x30, Cat({Der(0x30, Cat({Der(0x06, kSha256Oid), Der(0x05, {})})), Der(0x04, kDigest)}));
    Bytes serial = Der(0x02, {0x3F});
    Bytes genTime = Der(0x18, Text("20200601120000Z"));
    Bytes tail;  // accuracy, ordering, nonce, tsa, extensions
};

Bytes TstInfo(const CTstInfoParts& p)
{
    return Der(0x30, Cat({p.version, p.policy, p.imprint, p.serial, p.genTime, p.tail}));
}

// 100 ns ticks since 1601 of a UTC date, as FILETIME counts (2020-06-01 is day 153 of 2020; 1601 to
// 2020 is 153,036 days).
constexpr TimeTicks kTicksPerSecond = 10'000'000;
// Day 153 means 152 full days have passed, giving 153,188 days or 13,235,486,400 seconds up to
// noon. The ull suffix keeps the product from overflowing 32 bits.
constexpr TimeTicks kJune2020Noon = ((153036ull + 152) * 86400 + 12 * 3600) * kTicksPerSecond;

}  // namespace

TEST(Timestamp, GeneralizedTimeCountsAsFileTimeDoes)
{
    EXPECT_EQ(GeneralizedTimeTicks(Text("16010101000000Z")), 0u);
    EXPECT_EQ(GeneralizedTimeTicks(Text("20200601120000Z")), kJune2020Noon);
    // 1970-01-01, the Unix epoch, is 11,644,473,600 s after 1601.
    EXPECT_EQ(GeneralizedTimeTicks(Text("19700101000000Z")), 11644473600ull * kTicksPerSecond);
    // 2024 is a leap year, so the last second of 29 February comes directly before March.
    EXPECT_EQ(GeneralizedTimeTicks(Text("20240229235959Z")),
              GeneralizedTimeTicks(Text("20240301000000Z")).value() - kTicksPerSecond);
    EXPECT_EQ(GeneralizedTimeTicks(Text("20200601120000.5Z")), kJune2020Noon + kTicksPerSecond / 2);
    // A tick is 100 ns, so the last two of the nine digits are dropped, not rounded: 1,234,567.89
    // becomes 1,234,567.
    EXPECT_EQ(GeneralizedTimeTicks(Text("20200601120000.123456789Z")), kJune2020Noon + 1234567);
    // Beyond impossible dates, the list refuses local time, a missing Z, years before 1601 and a
    // fraction that is empty, ends in zero or uses a comma. 2100 is no leap year, as a century
    // must be divisible by 400; 2000 below is.
    for (const char* bad :
         {"", "Z", "20200601120000", "2020060112000Z", "20200601120000+0800", "20201301120000Z", "20200001120000Z",
          "20200631120000Z", "20230229120000Z", "21000229120000Z", "20200601240000Z", "20200601126000Z",
          "20200601120060Z", "16001231235959Z", "2020060112000aZ", "20200601120000.Z", "20200601120000.50Z",
          "20200601120000,5Z", "-2020601120000Z"})
        EXPECT_FALSE(GeneralizedTimeTicks(Text(bad))) << bad;
    EXPECT_TRUE(GeneralizedTimeTicks(Text("20000229120000Z")));
}

TEST(Timestamp, TstInfoNamesItsSha256ImprintAndTime)
{
    const Bytes tst = TstInfo({});
    // The content may come bare or inside one OCTET STRING. In both forms tstInfo must be the
    // SEQUENCE itself, without the wrapper.
    for (const Bytes& content : {tst, Der(0x04, tst)}) {
        const auto info = ReadTimestampInfo(content);
        ASSERT_TRUE(info);
        EXPECT_EQ(Bytes(info->imprint.begin(), info->imprint.end()), kDigest);
        EXPECT_EQ(Bytes(info->tstInfo.begin(), info->tstInfo.end()), tst);
        EXPECT_EQ(info->nTime, kJune2020Noon);
    }
    CTstInfoParts all;
    // All optional fields at once, in the order they must keep.
    all.tail =
        Cat({Der(0x30, Der(0x02, {1})), Der(0x01, {0x00}), Der(0x02, {0x12, 0x34}), Der(0xA0, {}), Der(0xA1, {})});
    EXPECT_TRUE(ReadTimestampInfo(TstInfo(all)));
}

TEST(Timestamp, TstInfoRefusesWhatIsNotOne)
{
    // Each case starts valid and has one field broken, so none can be refused for another's
    // reason.
    std::vector<CTstInfoParts> cases(12);
    cases[0].version = Der(0x02, {0x02});
    // The number is still 1, but DER forbids the needless leading zero.
    cases[1].version = Der(0x02, {0x00, 0x01});
    cases[2].policy = Der(0x04, kPolicy);
    cases[3].imprint = Der(0x30, Cat({Der(0x30, Der(0x06, kSha1Oid)), Der(0x04, Bytes(20, 1))}));
    cases[4].imprint = Der(0x30, Cat({Der(0x30, Der(0x06, kSha256Oid)), Der(0x04, Bytes(31, 1))}));
    cases[5].serial = Der(0x02, {});
    cases[6].genTime = Der(0x17, Text("200601120000Z"));  // UTCTime is not GeneralizedTime
    cases[7].genTime = Der(0x18, Text("20200601120000"));
    cases[8].tail = Der(0x04, {1});                            // no such field
    cases[9].tail = Cat({Der(0x02, {1}), Der(0x01, {0x00})});  // ordering after the nonce
    cases[10].tail = Cat({Der(0xA0, {}), Der(0xA0, {})});      // the authority named twice
    // The element claims 5 bytes and has one, while the SEQUENCE around it is intact.
    cases[11].tail = {0x02, 0x05, 0x01};                       // cut short
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_FALSE(ReadTimestampInfo(TstInfo(cases[i]))) << i;
    Bytes trailing = TstInfo({});
    trailing.push_back(0);
    Bytes cut = TstInfo({});
    cut.pop_back();
    // One OCTET STRING around the token is accepted, two are not.
    for (const Bytes& bad : {trailing, cut, Bytes{}, Der(0x31, TstInfo({})), Der(0x04, Der(0x04, TstInfo({})))})
        EXPECT_FALSE(ReadTimestampInfo(bad)) << testing::PrintToString(bad);
}

TEST(Timestamp, ExpiredSignerCountsOnlyWhenStampedInsideItsValidity)
{
    // Both ends belong to the validity: a stamp exactly at nNotAfter counts, one tick later does
    // not.
    const CValidity year2020{GeneralizedTimeTicks(Text("20200101000000Z")).value(),
                             GeneralizedTimeTicks(Text("20201231235959Z")).value()};
    const TimeTicks now = GeneralizedTimeTicks(Text("20261221000000Z")).value();
    const TimeTicks inside = kJune2020Noon;
    const TimeTicks after = GeneralizedTimeTicks(Text("20210601120000Z")).value();
    const TimeTicks before = GeneralizedTimeTicks(Text("20191231235959Z")).value();
    struct Case {
        CValidity validity;
        std::vector<TimeTicks> stamps;
        bool expected;
    };
    const CValidity current{year2020.nNotBefore, now + kTicksPerSecond};
    // The stamp tried with this validity, one second after now, lies inside the range. It fails
    // only because it is later than now.
    const CValidity future{now + 1, now + 2 * kTicksPerSecond};
    const Case cases[] = {
        {current, {}, true},                // valid now: no stamp needed
        {year2020, {}, false},              // expired, no stamp
        {year2020, {inside}, true},         // stamped while valid
        {year2020, {after}, false},         // stamped after it expired
        {year2020, {before}, false},        // stamped before it was valid
        {year2020, {after, inside}, true},  // one stamp in time is enough
        {year2020, {year2020.nNotAfter}, true},
        {year2020, {year2020.nNotAfter + 1}, false},
        {future, {now + kTicksPerSecond}, false},  // a stamp later than now is no stamp
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(IsSignerInTime(cases[i].validity, now, cases[i].stamps), cases[i].expected) << i;
}

TEST(Timestamp, OnlyTheTimeStampingUsageStampsTimes)
{
    const std::string_view stamping[] = {"1.3.6.1.5.5.7.3.3", "1.3.6.1.5.5.7.3.8"};
    const std::string_view codeSigning[] = {"1.3.6.1.5.5.7.3.3"};
    // The first text begins with the wanted usage and the second is its parent, so neither a
    // prefix nor a partial match may pass.
    const std::string_view prefix[] = {"1.3.6.1.5.5.7.3.80", "1.3.6.1.5.5.7.3"};
    EXPECT_TRUE(HasTimeStampingUsage(stamping));
    EXPECT_FALSE(HasTimeStampingUsage(codeSigning));
    EXPECT_FALSE(HasTimeStampingUsage(prefix));
    EXPECT_FALSE(HasTimeStampingUsage({}));
}
