/*
 * Tests how the command line and the executable's location select the launch mode.
 * DecideLaunchMode looks first at the argument after the program name; if that is no known switch,
 * the location decides between Installed and NotInstalled. The two game window switches also carry
 * numbers, which are cut to fixed buffer sizes before being read, as ReadSwitchNumber shows on its
 * own. Most cases go through Decide, which supplies the program name and a default location
 * outside the folder.
 */
#include "protocol/LaunchMode.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr std::wstring_view kFolder = L"C:\\ProgramData\\Morvane\\GameLogin";
constexpr std::wstring_view kOutside = L"C:\\Downloads\\Kavrin.exe";
constexpr std::wstring_view kInside = L"C:\\ProgramData\\Morvane\\GameLogin\\Kavrin.exe";

LaunchDecision Decide(std::initializer_list<std::wstring_view> argsAfterProgram, std::wstring_view exe = kOutside,
                      std::wstring_view folder = kFolder)
{
    // The program name fills index 0, so the first listed argument lands where the switch is
    // looked for. It plays no part in the location, which comes from exe.
    std::vector<std::wstring_view> args{L"Kavrin.exe"};
    args.insert(args.end(), argsAfterProgram);
    return DecideLaunchMode(args, exe, folder);
}

}  // namespace

// The numbers themselves are fixed here, so inserting or reordering a mode fails even if the names
// still compile.
TEST(LaunchMode, ValuesKeepTheirOrder)
{
    EXPECT_EQ(static_cast<int>(LaunchMode::NotInstalled), 0);
    EXPECT_EQ(static_cast<int>(LaunchMode::Installed), 3);
    EXPECT_EQ(static_cast<int>(LaunchMode::HallGameWindow), 7);
}

// The whole argument must match apart from case: a longer word, a shorter one, a missing slash or
// a trailing space all fall through to the location, which is outside here and so gives
// NotInstalled.
TEST(DecideLaunchMode, FirstArgumentSelectsIgnoringCase)
{
    struct Case {
        const wchar_t* arg;
        LaunchMode mode;
    } cases[] = {
        {L"/RizuD", LaunchMode::SiblingSite},      {L"/rizud", LaunchMode::SiblingSite},
        {L"/KavrinD", LaunchMode::Shortcut},       {L"/KAVRIND", LaunchMode::Shortcut},
        {L"/uninst", LaunchMode::Uninstall},       {L"/UNINST", LaunchMode::Uninstall},
        {L"/update", LaunchMode::Update},          {L"/Update", LaunchMode::Update},
        {L"/newGM", LaunchMode::NewGameWindow},    {L"/GMHALL", LaunchMode::HallGameWindow},
        {L"/uninstall", LaunchMode::NotInstalled}, {L"uninst", LaunchMode::NotInstalled},
        {L"/upd", LaunchMode::NotInstalled},       {L"", LaunchMode::NotInstalled},
        {L"/newgm ", LaunchMode::NotInstalled},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decide({c.arg}).mode, c.mode) << testing::PrintToString(std::wstring(c.arg));
    // A switch decides wherever the executable lies.
    EXPECT_EQ(Decide({L"/uninst"}, kInside).mode, LaunchMode::Uninstall);
}

// A switch in second place is ignored, so "x" leaves the choice to the location, and "/update"
// wins over a later "/uninst".
TEST(DecideLaunchMode, OnlyTheFirstArgumentCounts)
{
    EXPECT_EQ(Decide({L"x", L"/uninst"}).mode, LaunchMode::NotInstalled);
    EXPECT_EQ(Decide({L"x", L"/uninst"}, kInside).mode, LaunchMode::Installed);
    EXPECT_EQ(Decide({L"/update", L"/uninst"}).mode, LaunchMode::Update);
}

// The folder may appear anywhere in the path and need not end at a backslash, which is why
// GameLogin2 and the copy under D: count as installed. GameLogi.exe lacks the final "n" and does
// not.
TEST(DecideLaunchMode, LocationIsAnUpperCasedSubstringTest)
{
    struct Case {
        const wchar_t* exe;
        LaunchMode mode;
    } cases[] = {
        {L"C:\\ProgramData\\Morvane\\GameLogin\\Kavrin.exe", LaunchMode::Installed},
        {L"c:\\programdata\\morvane\\gamelogin\\kavrin.exe", LaunchMode::Installed},
        {L"C:\\ProgramData\\Morvane\\GameLogin\\sub\\deeper\\x.exe", LaunchMode::Installed},
        {L"C:\\ProgramData\\Morvane\\GameLogin2\\Kavrin.exe", LaunchMode::Installed},
        {L"D:\\copy\\C:\\ProgramData\\Morvane\\GameLogin\\Kavrin.exe", LaunchMode::Installed},
        {L"C:\\ProgramData\\Morvane\\GameLogi.exe", LaunchMode::NotInstalled},
        {L"C:\\ProgramData\\Morvane\\Kavrin.exe", LaunchMode::NotInstalled},
        {L"", LaunchMode::NotInstalled},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decide({}, c.exe).mode, c.mode) << testing::PrintToString(std::wstring(c.exe));
    // An empty folder is a substring of every path, so it needs its own check to keep it from
    // meaning Installed.
    EXPECT_EQ(Decide({}, kInside, L"").mode, LaunchMode::NotInstalled);
}

TEST(DecideLaunchMode, NewGameWindowReadsPeerWindowAndTabCount)
{
    const LaunchDecision d = Decide({L"/newgm", L"/656", L"/2"});
    EXPECT_EQ(d.mode, LaunchMode::NewGameWindow);
    EXPECT_EQ(d.nPeerWindow, 656);
    EXPECT_EQ(d.nPeerTabCount, 2);

    // The hall switch reads the window but leaves the tab count at 0, even when one is given.
    const LaunchDecision hall = Decide({L"/gmhall", L"/656", L"/2"});
    EXPECT_EQ(hall.mode, LaunchMode::HallGameWindow);
    EXPECT_EQ(hall.nPeerWindow, 656);
    EXPECT_EQ(hall.nPeerTabCount, 0);
}

TEST(DecideLaunchMode, MissingOrOddGameWindowArgumentsAreSafe)
{
    // Reading stops at the first character that is no digit, and without digits gives 0. The long
    // handle is cut to "/12345678901234", still too big for a 32-bit long, so it ends at
    // 2147483647; the tab count is cut to "/123456".
    struct Case {
        std::vector<std::wstring_view> args;
        long peer;
        long tabs;
    } cases[] = {
        {{L"/newgm"}, 0, 0},             // no peer at all
        {{L"/newgm", L"/656"}, 656, 0},  // no tab count
        {{L"/newgm", L"", L""}, 0, 0},
        {{L"/newgm", L"/", L"/"}, 0, 0},
        {{L"/newgm", L"/abc", L"/x1"}, 0, 0},
        {{L"/newgm", L"/12ab", L"/3z"}, 12, 3},
        {{L"/newgm", L"656", L"2"}, 56, 0},  // the first character is skipped whatever it is
        {{L"/newgm", L"/-5", L"/-1"}, -5, -1},
        // Cut to the buffers: 15 characters of the handle, 7 of the tab count.
        {{L"/newgm", L"/12345678901234567890", L"/123456789"}, 2147483647L, 123456},
        {{L"/newgm", L"/00000000000009", L"/000009"}, 9, 9},    // 15 and 7 characters: all read
        {{L"/newgm", L"/000000000000009", L"/0000009"}, 0, 0},  // one more: the last digit is cut
        {{L"/newgm", L"/999999999", L"/1"}, 999999999, 1},
    };
    for (const Case& c : cases) {
        // Built by hand because Decide takes an initializer list, which a vector cannot become.
        std::vector<std::wstring_view> args{L"Kavrin.exe"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const LaunchDecision d = DecideLaunchMode(args, kOutside, kFolder);
        EXPECT_EQ(d.mode, LaunchMode::NewGameWindow);
        EXPECT_EQ(d.nPeerWindow, c.peer) << testing::PrintToString(std::wstring(c.args.size() > 1 ? c.args[1] : L""));
        EXPECT_EQ(d.nPeerTabCount, c.tabs);
    }
    const LaunchDecision hall = Decide({L"/gmhall"});
    EXPECT_EQ(hall.mode, LaunchMode::HallGameWindow);
    EXPECT_EQ(hall.nPeerWindow, 0);
}

// The size includes the terminator, so 8 leaves seven characters: the slash and six digits. Sizes
// 0 and 1 leave no digit and give 0; size 0 must not wrap round when one is subtracted.
TEST(ReadSwitchNumber, CutsToTheBufferBeforeReading)
{
    EXPECT_EQ(ReadSwitchNumber(L"/123456", 8), 123456);
    EXPECT_EQ(ReadSwitchNumber(L"/1234567", 8), 123456);
    EXPECT_EQ(ReadSwitchNumber(L"", 8), 0);
    EXPECT_EQ(ReadSwitchNumber(L"/5", 0), 0);
    EXPECT_EQ(ReadSwitchNumber(L"/5", 1), 0);
}
