/*
 * Checks the command lines the launcher builds for starting itself again, both as exact text and
 * as the child would understand them. Builders return no line when a value would not survive the
 * trip. For the round trip, Arguments splits a built line and ChildDecision passes the parts to
 * DecideLaunchMode, so a change to either the writing or the reading side shows up here.
 */
#include "protocol/CommandLines.h"

#include "protocol/LaunchMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

const std::wstring kExe = L"C:\\ProgramData\\Morvane\\GameLogin\\Kavrin.exe";

// The arguments of a line whose only quoted part is the leading path (the lines built here).
std::vector<std::wstring> Arguments(const std::wstring& line)
{
    std::vector<std::wstring> args;
    // The search starts at 1 because index 0 holds the opening quote.
    const size_t close = line.find(L'"', 1);
    args.push_back(line.substr(1, close - 1));
    // Adding 2 steps over the closing quote and the space after it. At the last argument find
    // gives npos, which min turns into the line's length; start then becomes size + 1 and the loop
    // ends.
    for (size_t start = close + 2; start <= line.size();) {
        const size_t end = std::min(line.find(L' ', start), line.size());
        args.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

// The views point into args, so args must live until DecideLaunchMode returns. The folder is in
// upper case while kExe is not, which relies on the location test ignoring case.
LaunchDecision ChildDecision(const std::wstring& line)
{
    const std::vector<std::wstring> args = Arguments(line);
    const std::vector<std::wstring_view> views(args.begin(), args.end());
    return DecideLaunchMode(views, args[0], L"C:\\PROGRAMDATA\\MORVANE\\GAMELOGIN");
}

}  // namespace

TEST(NewGameCommandLine, QuotedPathThenWindowAndTabCountInDecimal)
{
    EXPECT_EQ(BuildNewGameCommandLine(kExe, 656, 2), L"\"" + kExe + L"\" /newgm /656 /2");
    EXPECT_EQ(BuildNewGameCommandLine(L"C:\\Program Files\\K K\\a.exe", 0x10064, 0),
              L"\"C:\\Program Files\\K K\\a.exe\" /newgm /65636 /0");
}

TEST(NewGameCommandLine, WindowKeepsItsSignedValueWithinWhatTheChildReads)
{
    // Handles are sign-extended 32-bit values; the child reads them back as a 32-bit long.
    EXPECT_EQ(BuildNewGameCommandLine(L"k.exe", INT32_MIN, 1), L"\"k.exe\" /newgm /-2147483648 /1");
    EXPECT_EQ(BuildNewGameCommandLine(L"k.exe", INT32_MAX, 1), L"\"k.exe\" /newgm /2147483647 /1");
    // 2^32 would read back as 0 if cut to 32 bits, and -2147483649 is one below the smallest
    // 32-bit value, so both are refused rather than changed.
    EXPECT_EQ(BuildNewGameCommandLine(L"k.exe", INT64_C(1) << 32, 1), std::nullopt);
    EXPECT_EQ(BuildNewGameCommandLine(L"k.exe", INT64_C(-2147483649), 1), std::nullopt);
}

// The buffer holds the slash, six characters and the terminator. 999999 and -99999 both fill it
// exactly; 1000000 needs a ninth place and would lose its last digit in the child.
TEST(NewGameCommandLine, TabCountMustFitTheChildsEightCharacterBuffer)
{
    EXPECT_EQ(BuildNewGameCommandLine(L"k.exe", 1, 999999), L"\"k.exe\" /newgm /1 /999999");
    EXPECT_EQ(BuildNewGameCommandLine(L"k.exe", 1, 1000000), std::nullopt);
    EXPECT_EQ(BuildNewGameCommandLine(L"k.exe", 1, -99999), L"\"k.exe\" /newgm /1 /-99999");
    EXPECT_EQ(BuildNewGameCommandLine(L"k.exe", 1, INT_MIN), std::nullopt);
}

// An inner quote would end the quoted part early, and a backslash at the end would escape the
// closing quote under the usual Windows argument rules. An empty path names no program.
TEST(CommandLines, PathThatWouldNotStayOneArgumentGivesNoLine)
{
    for (const wchar_t* path : {L"", L"C:\\a\"b.exe", L"C:\\dir\\", L"\""}) {
        EXPECT_EQ(BuildNewGameCommandLine(path, 656, 2), std::nullopt) << testing::PrintToString(std::wstring(path));
        EXPECT_EQ(BuildUpdateCommandLine(path), std::nullopt) << testing::PrintToString(std::wstring(path));
    }
}

// What the child makes of the line: the window and count come back exactly, at both ends of range.
TEST(NewGameCommandLine, ChildResolvesTheWindowAndTabCountItWasGiven)
{
    for (std::int64_t window : {INT64_C(656), INT64_C(0x7FFF1234), std::int64_t{INT32_MIN}, INT64_C(-5)}) {
        for (int count : {0, 2, 999999}) {
            const auto line = BuildNewGameCommandLine(kExe, window, count);
            // Must be an ASSERT, since the line is dereferenced just below.
            ASSERT_TRUE(line);
            const LaunchDecision decision = ChildDecision(*line);
            EXPECT_EQ(decision.mode, LaunchMode::NewGameWindow) << testing::PrintToString(*line);
            EXPECT_EQ(decision.nPeerWindow, window) << testing::PrintToString(*line);
            EXPECT_EQ(decision.nPeerTabCount, count) << testing::PrintToString(*line);
        }
    }
    EXPECT_EQ(Arguments(*BuildNewGameCommandLine(kExe, 656, 2)),
              (std::vector<std::wstring>{kExe, L"/newgm", L"/656", L"/2"}));
    EXPECT_EQ(ChildDecision(*BuildUpdateCommandLine(kExe)).mode, LaunchMode::Update);
}

TEST(UpdateCommandLine, QuotedPathThenSwitch)
{
    EXPECT_EQ(BuildUpdateCommandLine(kExe), L"\"" + kExe + L"\" /update");
    EXPECT_EQ(BuildUpdateCommandLine(L"D:\\My Games\\Kavrin.exe"), L"\"D:\\My Games\\Kavrin.exe\" /update");
}
