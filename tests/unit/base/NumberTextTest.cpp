#include "base/NumberText.h"

#include <gtest/gtest.h>

TEST(ParseLeadingLong, ReadsLeadingDigitsOnly)
{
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
