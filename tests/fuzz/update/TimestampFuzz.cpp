// A time-stamp token's content (TSTInfo) as a signed download may carry it, and the DER times in
// it: what is read lies inside the input, and a time read back as text gives the same text.
// Input: a DER TSTInfo, bare or in its OCTET STRING (a first byte 'T' makes the rest a
// GeneralizedTime's text instead).
#include "FuzzText.h"
#include "update/TimestampRules.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

bool Inside(std::span<const uint8_t> part, std::span<const uint8_t> whole)
{
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

// The text of a time, by a civil-calendar walk of its own.
std::string TextOf(TimeTicks ticks)
{
    uint64_t seconds = ticks / 10'000'000;
    const unsigned fraction = static_cast<unsigned>(ticks % 10'000'000);
    uint64_t days = seconds / 86400;
    seconds %= 86400;
    unsigned year = 1601;
    auto leap = [](unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    while (days >= (leap(year) ? 366u : 365u))
        days -= leap(year++) ? 366 : 365;
    const unsigned lengths[] = {31, leap(year) ? 29u : 28u, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    unsigned month = 0;
    while (days >= lengths[month])
        days -= lengths[month++];
    char text[40];
    std::snprintf(text, sizeof(text), "%04u%02u%02u%02u%02u%02u", year, month + 1, static_cast<unsigned>(days) + 1,
                  static_cast<unsigned>(seconds / 3600), static_cast<unsigned>(seconds / 60 % 60),
                  static_cast<unsigned>(seconds % 60));
    std::string out = text;
    if (fraction != 0) {
        std::snprintf(text, sizeof(text), ".%07u", fraction);
        out += text;
        while (out.back() == '0')
            out.pop_back();
    }
    return out + "Z";
}

void CheckTime(std::span<const uint8_t> text)
{
    const auto ticks = GeneralizedTimeTicks(text);
    if (!ticks)
        return;
    const std::string again = TextOf(*ticks);
    const std::string given(text.begin(), text.end());
    // More than seven digits of a fraction are cut; the rest reads back as given.
    if (given.size() <= 23) {
        FUZZ_CHECK(again == given);
    } else {
        FUZZ_CHECK(given.compare(0, again.size() - 1, again, 0, again.size() - 1) == 0);
    }
    const std::vector<uint8_t> bytes(again.begin(), again.end());
    FUZZ_CHECK(GeneralizedTimeTicks(bytes) == ticks);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> input(data, size);
    if (size > 0 && data[0] == 'T') {
        CheckTime(input.subspan(1));
        return 0;
    }
    const auto info = ReadTimestampInfo(input);
    if (!info)
        return 0;
    FUZZ_CHECK(info->imprint.size() == 32 && Inside(info->imprint, info->tstInfo) && Inside(info->tstInfo, input));
    FUZZ_CHECK(info->tstInfo.data() + info->tstInfo.size() == input.data() + input.size());
    FUZZ_CHECK(info->tstInfo.size() == input.size() || input[0] == 0x04);
    // Bytes after the TSTInfo make it none.
    std::vector<uint8_t> longer(info->tstInfo.begin(), info->tstInfo.end());
    longer.push_back(0);
    FUZZ_CHECK(!ReadTimestampInfo(longer));
    return 0;
}
