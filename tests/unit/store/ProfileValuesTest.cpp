/*
 * Pins the names, buffer sizes and defaults of nine profile values, and the counter arithmetic
 * around them. NextCounterValue turns stored text into the next number and FormatCounter turns a
 * number back into text, so the two must agree on the unsigned range.
 */
#include "store/ProfileRules.h"

#include <gtest/gtest.h>

TEST(ProfileValues, KeysBuffersAndDefaults)
{
    struct Case {
        ProfileKey key;
        const wchar_t* name;
        size_t buffer;
        const wchar_t* def;
    } cases[] = {
        {ProfileKey::Inst, L"Inst", 32, L"0"},
        {ProfileKey::Morvane, L"Morvane", 32, L"0"},
        {ProfileKey::Game, L"Game", 32, L"0"},
        {ProfileKey::UnInst, L"UnInst", 32, L"0"},
        {ProfileKey::ShortKey, L"ShortKey", 32, L"0,121"},
        {ProfileKey::AltWndKey, L"AltWndKey", 32, L"2,9"},
        {ProfileKey::SndKey, L"SndKey", 32, L"2,81"},
        {ProfileKey::PopInfo, L"PopInfo", 1024, L""},
        {ProfileKey::PopEnable, L"PopEnable", 8, L""},
    };
    for (const Case& c : cases) {
        const ProfileValueDef& def = ProfileValueOf(c.key);
        // Wrapping both sides in std::wstring compares the characters; bare pointers would compare
        // addresses.
        EXPECT_EQ(std::wstring(def.pszName), c.name);
        EXPECT_EQ(def.nBufferChars, c.buffer) << testing::PrintToString(std::wstring(c.name));
        EXPECT_EQ(std::wstring(def.pszDefault), c.def);
    }
}

TEST(NextCounterValue, LeadingSignedLongPlusOneAsUnsigned)
{
    struct Case {
        const wchar_t* stored;
        uint32_t next;
    } cases[] = {
        {L"0", 1},
        {L"", 1},
        {L"abc", 1},
        {L"x12", 1},
        {L"41", 42},
        {L"7 apples", 8},
        {L"  9", 10},
        {L"-1", 0},
        {L"-5", 4294967292u},
        {L"2147483646", 2147483647u},
        {L"2147483647", 2147483648u},   // the long's maximum, stepping into the unsigned range
        {L"99999999999", 2147483648u},  // beyond a long: saturates first
        {L"4294967295", 2147483648u},   // a value "%u" wrote earlier still reads as a long
    };
    // Text is read as a signed long, then 1 is added as unsigned: "-5" gives -4, which is 2^32 - 4
    // = 4294967292. Because reading saturates at 2147483647, a counter that has reached 2147483648
    // gets the same number again.
    for (const Case& c : cases)
        EXPECT_EQ(NextCounterValue(c.stored), c.next) << testing::PrintToString(std::wstring(c.stored));
}

TEST(FormatCounter, WritesUnsignedDecimal)
{
    EXPECT_EQ(FormatCounter(1), L"1");
    EXPECT_EQ(FormatCounter(4294967292u), L"4294967292");
    EXPECT_EQ(FormatCounter(0), L"0");
}
