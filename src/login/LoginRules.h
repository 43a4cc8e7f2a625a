// The login page's side of the app: address scheme, without a browser: which navigation is a
// command, the parts of "loadgame" and the tab title made from the login text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class LoginNavigation {
    PassOn,        // an ordinary address, left to the browser
    OpenQQSignIn,  // begins with the QQ sign-in page prefix: cancelled, the sign-in window opens
    LoadGame,      // app: commands, all cancelled
    ExitGame,
    Minimize,
    UnknownCommand,
};

// qqSignInPrefix empty never matches. Only an address that begins with it (ASCII case ignored)
// opens the sign-in window: one that merely carries it elsewhere would have that window load
// any page.
LoginNavigation ClassifyLoginNavigation(std::wstring_view url, std::wstring_view qqSignInPrefix) noexcept;

// "app://loadgame" + one separator + login text + "|" + game address. Without a "|" from
// position 15 on, both parts are empty.
struct LoadGameAddress {
    std::wstring sLoginText;
    std::wstring sGameAddress;
};
LoadGameAddress SplitLoadGame(std::wstring_view url);

// The elevated game window opens the game address: it must be an http or https address (an
// address setting's form) whose host is one of the allowed domains or below one.
bool IsAllowedGameAddress(std::wstring_view address, const std::vector<std::wstring>& allowedDomains);

// Only a text with "%" in it is taken as percent-encoded.
constexpr bool IsPercentEncoded(std::wstring_view loginText) noexcept
{
    return !loginText.empty() && loginText.find(L'%') != std::wstring_view::npos;
}

struct TabTitle {
    std::wstring sServer;   // before the first "服-", capital S removed
    std::wstring sMiddle;   // up to the next "-", or the four characters after a "》" in it
    std::wstring sAccount;  // after that "-", or the whole text
    std::wstring sTitle;    // server + "服-" + middle + "-" + account
};
TabTitle BuildTabTitle(std::wstring_view loginText);

// "账号 <account> 已在 <server>服 登录，同一账号不能在一服重复登录"
std::wstring RefusalText(std::wstring_view account, std::wstring_view server);

// What "minimize" does, given the main window's tab count when it started this login.
enum class MinimizeAction { AbandonLogin, MinimizeLoginWindow, MinimizeMainWindow };
constexpr MinimizeAction ChooseMinimizeAction(long nPeerTabCount, bool bUacEnabled) noexcept
{
    if (nPeerTabCount > 0)
        return MinimizeAction::AbandonLogin;
    return bUacEnabled ? MinimizeAction::MinimizeLoginWindow : MinimizeAction::MinimizeMainWindow;
}
