/*
 * Decides on plain bytes and numbers what a time-stamp says and whether it keeps a signer usable.
 * ReadTimestampInfo walks the fields of a token's content in their fixed order and hands the time
 * text to GeneralizedTimeTicks, which checks the calendar date and counts ticks since 1601.
 * IsSignerInTime then sets such times against a certificate's validity. Malformed input gives no
 * value rather than a partial one, and the views returned point into the caller's content.
 */
#include "update/TimestampRules.h"

#include "update/DerRules.h"
#include "update/SignedDataRules.h"

#include <algorithm>

namespace {

constexpr TimeTicks kTicksPerSecond = 10'000'000;
// Seven decimal digits of a second are exactly one 100 ns tick.
constexpr int kFractionDigits = 7;

// at + n must lie inside text. A long run of digits may wrap the value, which does not matter for
// the fraction, where the call serves only as a digit test.
std::optional<unsigned> Digits(std::span<const uint8_t> text, size_t at, size_t n) noexcept
{
    unsigned value = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool IsLeapYear(unsigned year) noexcept
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1 to 12, as it indexes the table. February has 29 days in 2024 and 2000, but 28 in
// 1900.
unsigned DaysIn(unsigned year, unsigned month) noexcept
{
    constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1601-01-01 to the date (year >= 1601).
uint64_t DaysSince1601(unsigned year, unsigned month, unsigned day) noexcept
{
    const uint64_t y = year - 1601;
    // 1601 opens a 400-year cycle, so these divisions count exactly the leap days of the years
    // gone by. For 1970, y is 369 and the sum 134,685 + 92 - 3 + 0 = 134,774 days.
    uint64_t days = y * 365 + y / 4 - y / 100 + y / 400;
    for (unsigned m = 1; m < month; ++m)
        days += DaysIn(year, m);
    return days + day - 1;
}

}  // namespace

bool IsWithin(const CValidity& validity, TimeTicks nTime) noexcept
{
    // Both ends belong to the validity.
    return validity.nNotBefore <= nTime && nTime <= validity.nNotAfter;
}

bool IsSignerInTime(const CValidity& validity, TimeTicks now, std::span<const TimeTicks> stamps) noexcept
{
    // The test against now matters for a certificate not yet valid: with validity 100 to 200 and
    // now 50, a stamp of 150 lies inside but is refused. With now 300, 150 counts and 250 does
    // not.
    return IsWithin(validity, now) ||
           std::ranges::any_of(stamps, [&](TimeTicks stamp) { return stamp <= now && IsWithin(validity, stamp); });
}

std::optional<TimeTicks> GeneralizedTimeTicks(std::span<const uint8_t> text) noexcept
{
    constexpr size_t kWhole = 14;  // YYYYMMDDHHMMSS
    // The minimum length also keeps the fixed-position reads below inside the text.
    if (text.size() < kWhole + 1 || text.back() != 'Z')
        return std::nullopt;
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 4, 2);
    const auto day = Digits(text, 6, 2);
    const auto hour = Digits(text, 8, 2);
    const auto minute = Digits(text, 10, 2);
    const auto second = Digits(text, 12, 2);
    // The month is tested before DaysIn uses it. A leap second, written as 60, is refused.
    if (!year || !month || !day || !hour || !minute || !second || *year < 1601 || *month < 1 || *month > 12 ||
        *day < 1 || *day > DaysIn(*year, *month) || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    TimeTicks fraction = 0;
    const std::span<const uint8_t> tail = text.subspan(kWhole, text.size() - kWhole - 1);
    if (!tail.empty()) {
        // DER: a point, then digits without a trailing zero.
        if (tail.size() < 2 || tail[0] != '.' || tail.back() == '0' || !Digits(tail, 1, tail.size() - 1))
            return std::nullopt;
        // Pads or cuts to seven digits: ".25" becomes 2,500,000 ticks, and digits after the
        // seventh are dropped.
        for (int i = 0; i < kFractionDigits; ++i)
            fraction = fraction * 10 + (static_cast<size_t>(i) + 1 < tail.size() ? tail[i + 1] - '0' : 0);
    }
    // The day count is 64 bits wide, which carries the sum: 1601-01-02 00:00:01 is 86,401 seconds.
    // Four-digit years stay far below the limit of the ticks.
    const uint64_t seconds = DaysSince1601(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 + *second;
    return seconds * kTicksPerSecond + fraction;
}

std::optional<CTimestampInfo> ReadTimestampInfo(std::span<const uint8_t> content) noexcept
{
    std::span<const uint8_t> tstInfo = content;
    // For a bare TSTInfo this finds no OCTET STRING and the content stands as it is.
    if (auto wrapped = WholeDer(content, der::kOctetString))
        tstInfo = *wrapped;
    // TSTInfo ::= SEQUENCE { version INTEGER (1), policy OID, messageImprint SEQUENCE, serialNumber
    // INTEGER, genTime GeneralizedTime, accuracy, ordering, nonce, tsa [0], extensions [1] }
    const auto body = WholeDer(tstInfo, der::kSequence);
    if (!body)
        return std::nullopt;
    const auto version = ReadDer(*body);
    if (!version || version->tag != der::kInteger || version->value.size() != 1 || version->value[0] != 1)
        return std::nullopt;
    const auto policy = ReadDer(version->rest);
    if (!policy || policy->tag != der::kOid || policy->value.empty())
        return std::nullopt;
    const auto imprint = ReadDer(policy->rest);
    if (!imprint || imprint->tag != der::kSequence)
        return std::nullopt;
    const auto digest = DigestInfoSha256(imprint->value);
    const auto serial = ReadDer(imprint->rest);
    if (!digest || !serial || serial->tag != der::kInteger || serial->value.empty())
        return std::nullopt;
    const auto genTime = ReadDer(serial->rest);
    if (!genTime || genTime->tag != der::kGeneralizedTime)
        return std::nullopt;
    const auto time = GeneralizedTimeTicks(genTime->value);
    if (!time)
        return std::nullopt;
    // The optional fields that may follow, each in its place and no more than once.
    constexpr uint8_t kOptional[] = {der::kSequence, 0x01, der::kInteger, 0xA0, 0xA1};
    size_t next = 0;
    for (std::span<const uint8_t> rest = genTime->rest; !rest.empty();) {
        const auto field = ReadDer(rest);
        if (!field)
            return std::nullopt;
        // The search starts after the last field matched, which enforces order and uniqueness at
        // once. An INTEGER at index 2 sets next to 3, so a SEQUENCE or second INTEGER after it is
        // not found and the token is refused.
        const auto* at = std::find(std::begin(kOptional) + next, std::end(kOptional), field->tag);
        if (at == std::end(kOptional))
            return std::nullopt;
        next = static_cast<size_t>(at - std::begin(kOptional)) + 1;
        rest = field->rest;
    }
    // tstInfo keeps its tag and length, as the signature is checked over the whole element.
    return CTimestampInfo{tstInfo, *digest, *time};
}

bool HasTimeStampingUsage(std::span<const std::string_view> usages) noexcept
{
    // One exact match is enough, whatever other usages stand beside it; an empty list gives false.
    return std::ranges::find(usages, std::string_view(kTimeStampingUsageOid)) != usages.end();
}
