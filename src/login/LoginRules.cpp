/*
 * Decides by plain text rules what a navigation address means, cuts a load command into login text
 * and game address, and builds the tab title and the refusal message. Nothing is kept between
 * calls: the caller classifies an address first, then splits it, checks the game address and makes
 * the title.
 */
#include "login/LoginRules.h"

#include "base/AsciiCase.h"
#include "net/HttpAddress.h"
#include "net/WebLinkRules.h"
#include "store/ServerSettingsRules.h"

LoginNavigation ClassifyLoginNavigation(std::wstring_view url, std::wstring_view qqSignInPrefix) noexcept
{
    if (url.substr(0, 4) != L"app:") {
        if (!qqSignInPrefix.empty() && StartsWithIgnoringAsciiCase(url, qqSignInPrefix))
            return LoginNavigation::OpenQQSignIn;
        return LoginNavigation::PassOn;
    }
    // The word after "app://", compared exactly; positions 4 and 5 are not looked at.
    if (url.size() < 14)
        return LoginNavigation::UnknownCommand;
    std::wstring_view word = url.substr(6, 8);
    if (word == L"loadgame")
        return LoginNavigation::LoadGame;
    if (word == L"exitgame")
        return LoginNavigation::ExitGame;
    if (word == L"minimize")
        return LoginNavigation::Minimize;
    return LoginNavigation::UnknownCommand;
}

LoadGameAddress SplitLoadGame(std::wstring_view url)
{
    LoadGameAddress parts;
    if (url.size() <= 15)
        return parts;
    size_t bar = url.find(L'|', 15);
    if (bar == std::wstring_view::npos)
        return parts;
    parts.sLoginText.assign(url.substr(15, bar - 15));
    parts.sGameAddress.assign(url.substr(bar + 1));
    return parts;
}

bool IsAllowedGameAddress(std::wstring_view address, const std::vector<std::wstring>& allowedDomains)
{
    return IsAllowedWebAddress(address, allowedDomains);
}

TabTitle BuildTabTitle(std::wstring_view text)
{
    TabTitle t;
    const long n = static_cast<long>(text.size());
    size_t found = text.find(L"服-");
    long p = found == std::wstring_view::npos ? -1 : static_cast<long>(found);
    if (p >= 0)
        t.sServer.assign(text.substr(0, static_cast<size_t>(p)));
    // Skips the two characters of the mark. In "3服-abc-joe" p is 1, q is 3 and r is 6, which gives
    // server "3", middle "abc" and account "joe".
    long q = p + 2;
    long r = -1;
    if (q < n) {
        size_t dash = text.find(L'-', static_cast<size_t>(q));
        r = dash == std::wstring_view::npos ? -1 : static_cast<long>(dash);
    }
    if (r - q > 0 && q < n)
        t.sMiddle.assign(text.substr(static_cast<size_t>(q), static_cast<size_t>(r - q)));
    t.sAccount.assign(r < 0 ? text : text.substr(static_cast<size_t>(r) + 1));

    std::erase(t.sServer, L'S');
    size_t mark = t.sMiddle.find(L'》');
    // A mark at the very end leaves the middle empty, as substr accepts a start equal to the
    // length.
    if (mark != std::wstring::npos)
        t.sMiddle = t.sMiddle.substr(mark + 1, 4);

    t.sTitle = t.sServer + L"服-" + t.sMiddle + L"-" + t.sAccount;
    return t;
}

std::wstring RefusalText(std::wstring_view account, std::wstring_view server)
{
    std::wstring text = L"账号 ";
    text += account;
    text += L" 已在 ";
    text += server;
    text += L"服 登录，同一账号不能在一服重复登录";
    return text;
}
