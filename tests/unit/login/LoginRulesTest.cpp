/*
 * Checks the rules that act on addresses and texts from the login page. ClassifyLoginNavigation
 * sorts an address into a command, the sign-in page or one to pass on, SplitLoadGame takes a
 * load-game address apart, and IsAllowedGameAddress vets a game address against a domain list. The
 * login text that SplitLoadGame yields has the form BuildTabTitle cuts into server, middle and
 * account. The functions take what they need as arguments, so the cases need no setup or order.
 */
#include "login/LoginRules.h"

#include <gtest/gtest.h>

namespace {

// The closing question mark belongs to the prefix: the same address without it is passed on.
const wchar_t kQQ[] = L"http://room.tessaly.example.com/qq.aspx?";

// The "app:" test comes first and is case-sensitive, while the sign-in prefix is compared without
// regard to case and only at the start of the address. The command word begins at index 6 and ends
// at a bar or at the end of the text, so "app:xxminimize" still gives minimize. An address shorter
// than six characters, such as "app:", has to end as UnknownCommand and not be read past its end.
TEST(LoginNavigation, CommandWordsAreExactAndEveryAppAddressIsACommand)
{
    struct Case {
        const wchar_t* url;
        LoginNavigation expected;
    } cases[] = {
        {L"app://loadgame|S1服-a-b|http://g/", LoginNavigation::LoadGame},
        {L"app://loadgame", LoginNavigation::LoadGame},
        {L"app://exitgame", LoginNavigation::ExitGame},
        {L"app://minimize|", LoginNavigation::Minimize},
        {L"app:xxminimize", LoginNavigation::Minimize},  // the "//" is not looked at
        {L"app://LOADGAME|x|y", LoginNavigation::UnknownCommand},
        {L"app://loadgam", LoginNavigation::UnknownCommand},
        {L"app://", LoginNavigation::UnknownCommand},
        {L"app:", LoginNavigation::UnknownCommand},
        {L"app://reload", LoginNavigation::UnknownCommand},
        {L"APP://loadgame|x|y", LoginNavigation::PassOn},
        {L"http://www.tessaly.example.com/tq/", LoginNavigation::PassOn},
        {L"http://room.tessaly.example.com/qq.aspx?from=tq", LoginNavigation::OpenQQSignIn},
        {L"HTTP://ROOM.tessaly.example.com/qq.aspx?from=tq", LoginNavigation::OpenQQSignIn},
        // Carrying the prefix elsewhere is no sign-in address.
        {L"http://x.example.com/go?to=http://room.tessaly.example.com/qq.aspx?a", LoginNavigation::PassOn},
        {L"file:///C:/x.htm#http://room.tessaly.example.com/qq.aspx?", LoginNavigation::PassOn},
        {L"http://room.tessaly.example.com/qq.aspx", LoginNavigation::PassOn},
        // An app: address is a command even when it names the sign-in page.
        {L"app://exitgame|http://room.tessaly.example.com/qq.aspx?", LoginNavigation::ExitGame},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyLoginNavigation(c.url, kQQ), c.expected) << testing::PrintToString(std::wstring(c.url));
    // An empty prefix must match nothing, although every address starts with an empty text;
    // otherwise ordinary pages would count as the sign-in page.
    EXPECT_EQ(ClassifyLoginNavigation(L"http://a/", L""), LoginNavigation::PassOn);
}

TEST(LoadGame, LoginTextAndGameAddressAroundTheFirstBar)
{
    struct Case {
        const wchar_t* url;
        const wchar_t* login;
        const wchar_t* game;
    } cases[] = {
        {L"app://loadgame|S3服-X》abcdef-alice|http://s3.example.com/play?a=1|2", L"S3服-X》abcdef-alice",
         L"http://s3.example.com/play?a=1|2"},
        {L"app://loadgame", L"", L""},
        {L"app://loadgame|", L"", L""},
        {L"app://loadgame|x", L"", L""},
        {L"app://loadgame||G", L"", L"G"},  // the bar at 14 is the separator, not the split
        {L"app://loadgame|a|", L"a", L""},
        {L"app://loadgame#acc|G", L"acc", L"G"},
    };
    for (const Case& c : cases) {
        LoadGameAddress parts = SplitLoadGame(c.url);
        EXPECT_EQ(parts.sLoginText, c.login) << testing::PrintToString(std::wstring(c.url));
        EXPECT_EQ(parts.sGameAddress, c.game) << testing::PrintToString(std::wstring(c.url));
    }
}

// Only http and https pass, in any case. The host must equal a listed domain or end with a dot and
// that domain, so s3.tessaly.example.com passes and eviltessaly.example.com does not. A port is
// left out of the comparison, text before an @ does not count as the host, and a space refuses the
// address.
TEST(LoadGame, GameAddressesAreWebAddressesOfTheAllowedDomains)
{
    const std::vector<std::wstring> domains = {L"tessaly.example.com", L"kavrin.example.com"};
    const struct {
        const wchar_t* address;
        bool bAllowed;
    } cases[] = {
        {L"http://s3.tessaly.example.com/play?a=1|b", true},
        {L"https://tessaly.example.com/", true},
        {L"HTTP://S3.TESSALY.EXAMPLE.COM:8080/x", true},
        {L"file:///C:/windows/win.ini", false},
        {L"javascript:alert(1)", false},
        {L"ftp://s3.tessaly.example.com/", false},
        {L"http://evil.example.org/", false},
        {L"http://eviltessaly.example.com/", false},
        {L"http://tessaly.example.com.evil.org/", false},
        {L"http://tessaly.example.com@evil.org/", false},
        {L"http://s3.tessaly.example.com/a b", false},
        {L"http://", false},
        {L"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAllowedGameAddress(c.address, domains), c.bAllowed)
            << testing::PrintToString(std::wstring(c.address));
    // An empty list allows nothing, not everything: this host passes with the domains above.
    EXPECT_FALSE(IsAllowedGameAddress(L"http://s3.tessaly.example.com/", {}));
}

// The server is what stands before "服-", without its capital S letters. The middle runs from there
// to the next "-", but if it holds "》" only up to four characters after that mark are kept, and
// the account is what follows. So "S3服-X》abcdef-alice" gives 3, abcd and alice. When no closing
// "-" is found, the middle is empty and the whole login text serves as the account.
TEST(TabTitle, ServerMiddleAndAccount)
{
    struct Case {
        const wchar_t* login;
        const wchar_t* server;
        const wchar_t* account;
        const wchar_t* title;
    } cases[] = {
        {L"S3服-X》abcdef-alice", L"3", L"alice", L"3服-abcd-alice"},
        {L"S12服-龙腾-bob", L"12", L"bob", L"12服-龙腾-bob"},
        {L"SSS服-m-acc", L"", L"acc", L"服-m-acc"},
        {L"s3服-m-acc", L"s3", L"acc", L"s3服-m-acc"},  // only capital S goes
        {L"3服-》ab-x", L"3", L"x", L"3服-ab-x"},       // fewer than four after the mark
        {L"3服-noaccount", L"3", L"3服-noaccount", L"3服--3服-noaccount"},
        {L"3服-", L"3", L"3服-", L"3服--3服-"},
        {L"3服--acc", L"3", L"acc", L"3服--acc"},
        // No "服-": the middle starts at the second character.
        {L"abc-def", L"", L"def", L"服-bc-def"},
        {L"alice", L"", L"alice", L"服--alice"},
        {L"-x", L"", L"-x", L"服---x"},  // the search for "-" starts at the second character
        {L"", L"", L"", L"服--"},
    };
    for (const Case& c : cases) {
        TabTitle t = BuildTabTitle(c.login);
        EXPECT_EQ(t.sServer, c.server) << testing::PrintToString(std::wstring(c.login));
        EXPECT_EQ(t.sAccount, c.account) << testing::PrintToString(std::wstring(c.login));
        // The title is put together as server, "服-", middle, "-", account. The fixed parts stay
        // when a piece is empty, so an empty login still gives "服--".
        EXPECT_EQ(t.sTitle, c.title) << testing::PrintToString(std::wstring(c.login));
    }
}

TEST(TabTitle, RefusalNamesAccountThenServer)
{
    // The text adds 服 itself, so the server is passed bare, in the form BuildTabTitle leaves in
    // sServer.
    EXPECT_EQ(RefusalText(L"alice", L"3"), L"账号 alice 已在 3服 登录，同一账号不能在一服重复登录");
}

TEST(TabTitle, PercentEncodingIsRecognisedByItsPercentSign)
{
    // %E6%9C%8D is 服 in UTF-8. While it is still encoded, a search for "服-" cannot find it, so a
    // text like this needs decoding before it can be split.
    EXPECT_TRUE(IsPercentEncoded(L"S3%E6%9C%8D-x-a"));
    EXPECT_FALSE(IsPercentEncoded(L"S3服-x-a"));
    EXPECT_FALSE(IsPercentEncoded(L""));
}

// The number is looked at before the flag: above zero the login is abandoned whichever way the
// flag stands. At zero or below, true minimizes the login window and false the main window.
TEST(Minimize, AdditionalLoginAbandonsOtherwiseUacDecides)
{
    EXPECT_EQ(ChooseMinimizeAction(1, true), MinimizeAction::AbandonLogin);
    EXPECT_EQ(ChooseMinimizeAction(2, false), MinimizeAction::AbandonLogin);
    EXPECT_EQ(ChooseMinimizeAction(0, true), MinimizeAction::MinimizeLoginWindow);
    EXPECT_EQ(ChooseMinimizeAction(0, false), MinimizeAction::MinimizeMainWindow);
    EXPECT_EQ(ChooseMinimizeAction(-1, false), MinimizeAction::MinimizeMainWindow);
}

}  // namespace
