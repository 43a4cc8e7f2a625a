/*
 * Holds the table of profile values and the arithmetic that advances a counter kept as text.
 */
#include "store/ProfileRules.h"

#include "base/NumberText.h"

namespace {

// Rows must stay in the order of ProfileKey, because ProfileValueOf uses the enumerator as the
// index.
constexpr ProfileValueDef kValues[] = {
    {L"Inst", 32, L"0"},      {L"Morvane", 32, L"0"},      {L"Game", 32, L"0"},
    {L"UnInst", 32, L"0"},    {L"ShortKey", 32, L"0,121"}, {L"AltWndKey", 32, L"2,9"},
    {L"SndKey", 32, L"2,81"}, {L"PopInfo", 1024, L""},     {L"PopEnable", 8, L""},
};

}  // namespace

const ProfileValueDef& ProfileValueOf(ProfileKey key) noexcept
{
    return kValues[static_cast<size_t>(key)];
}

// Stored "41" gives 42, text without digits gives 1, and "-1" wraps round to 0.
uint32_t NextCounterValue(std::wstring_view stored) noexcept
{
    // ParseLeadingLong stays within 32 bits; the increment wraps like the unsigned value printed.
    return static_cast<uint32_t>(ParseLeadingLong(stored)) + 1u;
}

std::wstring FormatCounter(uint32_t value)
{
    return DecimalText(value);
}
