/*
 * Checks the text of two command lines that start the program again, one for a new game window and
 * one for an update. The builders return the finished line or nullopt, so each case compares a
 * whole string or expects no line at all.
 */
#include "mainwnd/CommandLines.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

const std::wstring kExe = L"C:\\ProgramData\\Morvane\\GameLogin\\Kavrin.exe";

}  // namespace

TEST(NewGameCommandLine, QuotedPathThenWindowAndTabCountInDecimal)
{
    EXPECT_EQ(BuildNewGameCommandLine(kExe, 656, 2), L"\"" + kExe + L"\" /newgm /656 /2");
    // 0x10064 is 65536 + 100, so the window appears as 65636, in decimal and without a 0x prefix.
    EXPECT_EQ(BuildNewGameCommandLine(L"C:\\Program Files\\K K\\a.exe", 0x10064, 0),
              L"\"C:\\Program Files\\K K\\a.exe\" /newgm /65636 /0");
}

TEST(NewGameCommandLine, WindowKeepsItsSignedValueWithinWhatTheChildReads)
{
    // Handles are sign-extended 32-bit values; the child reads them back as a 32-bit long.
    EXPECT_EQ(BuildNewGameCommandLine(L"k.exe", INT32_MIN, 1), L"\"k.exe\" /newgm /-2147483648 /1");
    EXPECT_EQ(BuildNewGameCommandLine(L"k.exe", INT32_MAX, 1), L"\"k.exe\" /newgm /2147483647 /1");
    EXPECT_EQ(BuildNewGameCommandLine(L"k.exe", INT64_C(1) << 32, 1), std::nullopt);
    EXPECT_EQ(BuildNewGameCommandLine(L"k.exe", INT64_C(-2147483649), 1), std::nullopt);
}

TEST(NewGameCommandLine, TabCountMustFitTheChildsEightCharacterBuffer)
{
    // The slash, six digits and a terminator fill eight characters. 1000000 needs nine, while
    // -99999 fits because its sign takes the place of a digit.
    EXPECT_EQ(BuildNewGameCommandLine(L"k.exe", 1, 999999), L"\"k.exe\" /newgm /1 /999999");
    EXPECT_EQ(BuildNewGameCommandLine(L"k.exe", 1, 1000000), std::nullopt);
    EXPECT_EQ(BuildNewGameCommandLine(L"k.exe", 1, -99999), L"\"k.exe\" /newgm /1 /-99999");
    EXPECT_EQ(BuildNewGameCommandLine(L"k.exe", 1, INT_MIN), std::nullopt);
}

TEST(CommandLines, PathThatWouldNotStayOneArgumentGivesNoLine)
{
    // A trailing backslash is refused because Windows argument parsing would read it together with
    // the closing quote as an escaped quote.
    for (const wchar_t* path : {L"", L"C:\\a\"b.exe", L"C:\\dir\\", L"\""}) {
        EXPECT_EQ(BuildNewGameCommandLine(path, 656, 2), std::nullopt) << testing::PrintToString(std::wstring(path));
        EXPECT_EQ(BuildUpdateCommandLine(path), std::nullopt) << testing::PrintToString(std::wstring(path));
    }
}

TEST(UpdateCommandLine, QuotedPathThenSwitch)
{
    EXPECT_EQ(BuildUpdateCommandLine(kExe), L"\"" + kExe + L"\" /update");
    EXPECT_EQ(BuildUpdateCommandLine(L"D:\\My Games\\Kavrin.exe"), L"\"D:\\My Games\\Kavrin.exe\" /update");
}
