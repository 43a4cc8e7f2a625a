/*
 * Checks number and text conversions in both directions: a lenient read of a leading decimal
 * number, and decimal or hexadecimal output padded with zeros to a minimum width.
 */
#include "base/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(ParseLeadingLong, ReadsLeadingDigitsOnly)
{
    // A sign must touch its digits, so "- 3" gives 0. Values out of range stop at the 32-bit
    // limits: 4294967295 becomes 2147483647 instead of wrapping to -1.
    struct Case {
        const wchar_t* text;
        long expected;
    } cases[] = {
        {L"", 0},
        {L"abc", 0},
        {L"12abc", 12},
        {L"  7", 7},
        {L"-15", -15},
        {L"+3", 3},
        {L"- 3", 0},
        {L"4294967295", 2147483647L},
        {L"-99999999999", -2147483647L - 1},
        {L"656", 656},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLeadingLong(c.text), c.expected) << "text: " << testing::PrintToString(std::wstring(c.text));
}

TEST(DecimalText, WritesDigitsSignAndPadding)
{
    struct Case {
        int64_t value;
        // Counts digits without the sign, so -5 with 3 becomes "-005". Longer numbers are not cut.
        size_t minDigits;
        const wchar_t* expected;
    } cases[] = {
        {0, 1, L"0"},
        {7, 4, L"0007"},
        {2026, 4, L"2026"},
        {123456, 2, L"123456"},
        {-15, 1, L"-15"},
        {-5, 3, L"-005"},
        {4294967295LL, 1, L"4294967295"},
        {INT64_MIN, 1, L"-9223372036854775808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecimalText(c.value, c.minDigits), c.expected) << c.value << " in " << c.minDigits;
    EXPECT_EQ(DecimalTextA(-42), "-42");
}

TEST(HexText, LowerCaseZeroPadded)
{
    EXPECT_EQ(HexText(0, 8), L"00000000");
    EXPECT_EQ(HexText(0xABC, 8), L"00000abc");
    EXPECT_EQ(HexText(0xFFFFFFFFu, 8), L"ffffffff");
}
