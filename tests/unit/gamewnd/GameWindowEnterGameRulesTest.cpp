/*
 * Checks the handling of links that ask the launcher to start another program. ParseEnterGame
 * sorts an address into start, refused or pass on and splits out the program name and site;
 * SiblingProgramPath then gives the path in the install folder. IsLauncherOwnProgram and
 * CSiblingStartPace are further conditions on a start: the name must not be one of the launcher's
 * own, and one program may not start again within the interval.
 */
#include "gamewnd/GameWindowEnterGameRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fallback site, expected in the result when the link has no second "|" with an address of its
// own.
const wchar_t kSite[] = L"http://www.morvane.example.com/";

TEST(EnterGame, PlainNamesStartWithTheirFirstLetterInUpperCase)
{
    // The name loses one trailing "/" and gets an upper-case first letter, the rest staying as
    // written. A site given in the link is taken over unchanged, and its scheme is recognised in
    // either letter case.
    struct Case {
        const wchar_t* url;
        const wchar_t* name;
        const wchar_t* site;
    } cases[] = {
        {L"app://entergame|demo", L"Demo", kSite},
        {L"app://entergame|demo/", L"Demo", kSite},  // as a browser may send it
        {L"app://entergame|Demo", L"Demo", kSite},
        {L"app://entergame|1st-hall_v2.0", L"1st-hall_v2.0", kSite},
        {L"app://entergame|_x", L"_x", kSite},
        {L"app://entergame|demo|http://hall.example.net/get", L"Demo", L"http://hall.example.net/get"},
        {L"app://entergame|demo/|HTTPS://hall.example.net/", L"Demo", L"HTTPS://hall.example.net/"},
        // Only the first "|" splits: the rest is the site address.
        {L"app://entergame|demo|http://h.example.net/a|b", L"Demo", L"http://h.example.net/a|b"},
        // The prefix counts wherever it stands; the name follows the prefix, not a fixed position.
        {L"http://web.example.com/?go=app://entergame|demo", L"Demo", kSite},
    };
    for (const Case& c : cases) {
        const EnterGameRequest r = ParseEnterGame(c.url, kSite);
        EXPECT_EQ(r.verdict, EnterGameVerdict::Start) << testing::PrintToString(std::wstring(c.url));
        EXPECT_EQ(r.strName, c.name) << testing::PrintToString(std::wstring(c.url));
        EXPECT_EQ(r.strSiteAddress, c.site) << testing::PrintToString(std::wstring(c.url));
    }
}

TEST(EnterGame, AnythingButAPlainNameOrAWebSiteIsRefused)
{
    const std::wstring longest(kSiblingNameMaxChars, L'a');
    const std::wstring tooLong = longest + L"a";
    // Names are limited to ASCII letters, digits, dots, hyphens and underscores, without two dots
    // in a row, because they become part of a program path. A second "|" makes the site part
    // mandatory: it must be http or https with something after the scheme and no blanks, and an
    // empty one does not fall back to the default.
    const std::wstring cases[] = {
        L"app://entergame|..\\x",
        L"app://entergame|../x",  // the "/" goes, the ".." stays
        L"app://entergame|..",
        L"app://entergame|a..b",
        L"app://entergame|a\\b",
        L"app://entergame|C:x",
        L"app://entergame|\\\\server\\share\\x",
        L"app://entergame|",
        L"app://entergame|/",
        L"app://entergame||http://h.example.net/",
        L"app://entergame|de mo",
        L"app://entergame|demo%2e",
        L"app://entergame|démo",
        L"app://entergame|游戏",
        L"app://entergame|demo\t",
        L"app://entergame|" + tooLong,
        L"app://entergame|demo|file:///C:/Windows/system32/calc.exe",
        L"app://entergame|demo|javascript:alert(1)",
        L"app://entergame|demo|",
        L"app://entergame|demo|http://",
        L"app://entergame|demo|http://h.example.net/a b",
    };
    for (const std::wstring& url : cases) {
        const EnterGameRequest r = ParseEnterGame(url, kSite);
        EXPECT_EQ(r.verdict, EnterGameVerdict::Refused) << testing::PrintToString(url);
        // A refusal leaves the name empty, so a caller that missed the verdict would have no
        // program to start.
        EXPECT_TRUE(r.strName.empty()) << testing::PrintToString(url);
    }
    // The limit is inclusive: the longest name still starts, and one character more was refused
    // above.
    EXPECT_EQ(ParseEnterGame(L"app://entergame|" + longest, kSite).verdict, EnterGameVerdict::Start);
}

TEST(EnterGame, OtherAddressesAreTheBrowsers)
{
    // The prefix is matched with its letter case and its "|". Without it the address is no start
    // request at all, which differs from a request that was refused.
    for (const wchar_t* url : {L"http://web.example.com/", L"app://loadgame|x|y", L"APP://ENTERGAME|demo",
                               L"app://entergame", L"app:entergame|demo", L""})
        EXPECT_EQ(ParseEnterGame(url, kSite).verdict, EnterGameVerdict::PassOn)
            << testing::PrintToString(std::wstring(url));
}

TEST(EnterGame, ProgramPathLiesInTheInstallFolderAndFitsItsBuffer)
{
    EXPECT_EQ(SiblingProgramPath(L"C:\\ProgramData\\Morvane\\GameLogin", L"Demo"),
              L"C:\\ProgramData\\Morvane\\GameLogin\\Demo.exe");
    // 259 characters fit the 260-character buffer with its terminator; 260 do not.
    const std::wstring folder(259 - 1 - 4 - 4, L'f');
    // The folder has 250 characters; a backslash, "Demo" and ".exe" add 9. "Demo5" brings the sum
    // to 260, and the result is empty rather than shortened, since a cut path would name another
    // file.
    EXPECT_EQ(SiblingProgramPath(folder, L"Demo").size(), 259u);
    EXPECT_EQ(SiblingProgramPath(folder, L"Demo5"), L"");
    EXPECT_EQ(SiblingProgramPath(L"", L"Demo"), L"");
}

TEST(EnterGame, TheLaunchersOwnProgramsAreNeverStarted)
{
    // The file name of this path counts as the launcher's own too, so a renamed launcher is still
    // recognised. Letter case and an added ".exe" make no difference.
    const wchar_t kRunning[] = L"C:\\ProgramData\\Morvane\\GameLogin\\Quillon.EXE";
    const struct {
        const wchar_t* name;
        bool bOwn;
    } cases[] = {
        {L"Kavrin", true},    {L"KAVRIN", true},  {L"Kavrin.exe", true},  {L"NewKavrin", true},
        {L"Oldkavrin", true}, {L"Quillon", true}, {L"Quillon.exe", true}, {L"Kavrin2", false},
        {L"Kavrin.", false},  {L"Ombrel", false}, {L"Demo", false},       {L"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsLauncherOwnProgram(c.name, kRunning), c.bOwn) << testing::PrintToString(std::wstring(c.name));
    EXPECT_TRUE(IsLauncherOwnProgram(L"Tab", L"tab.exe"));
    EXPECT_FALSE(IsLauncherOwnProgram(L"Demo", L""));
}

TEST(EnterGame, OneStartOfAProgramPerInterval)
{
    CSiblingStartPace pace;
    EXPECT_TRUE(pace.Allows(L"Demo", 1000));
    EXPECT_FALSE(pace.Allows(L"Demo", 1001));
    // Names are compared without letter case, as Windows treats file names, so a different
    // spelling does not get round the interval.
    EXPECT_FALSE(pace.Allows(L"DEMO", 1000 + kSiblingStartIntervalMs - 1));
    EXPECT_TRUE(pace.Allows(L"Other", 1002));
    // The interval runs from the last permitted start at 1000. The refused calls in between have
    // not prolonged it.
    EXPECT_TRUE(pace.Allows(L"Demo", 1000 + kSiblingStartIntervalMs));
    EXPECT_FALSE(pace.Allows(L"Demo", 1000 + kSiblingStartIntervalMs + 10));
    // Ever new names are held to a bounded list while it is full.
    CSiblingStartPace many;
    int nAllowed = 0;
    for (int i = 0; i < 1000; ++i)
        nAllowed += many.Allows(L"P" + std::to_wstring(i), 50000) ? 1 : 0;
    // All calls carry the same time, so no entry can expire during the loop and the full list has
    // to turn new names away.
    EXPECT_LT(nAllowed, 1000);
    EXPECT_GT(nAllowed, 1);
    // Once a whole interval has passed, the old entries no longer block a start.
    EXPECT_TRUE(many.Allows(L"P999", 50000 + kSiblingStartIntervalMs));
}

}  // namespace
