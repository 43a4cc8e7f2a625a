#include "gamewnd/GameWindowKeyRules.h"

#include "protocol/Messages.h"

GameKeyAction GameKeyActionFor(unsigned int uMsg, unsigned long long wParam, long long lParam, int nModifiers,
                               const GameHotkeys& keys) noexcept
{
    const bool bKeyDown = uMsg == kMsgKeyDown || uMsg == kMsgSysKeyDown;
    // Key codes are small; a wParam beyond int never names a key.
    const int nVirtKey = wParam <= 0xFFFF ? static_cast<int>(wParam) : 0;
    if (IsSwitchKeyStroke(bKeyDown, lParam, nVirtKey, nModifiers, keys.switchKey))
        return GameKeyAction::ForwardToPeer;
    const unsigned int nHighWord = static_cast<unsigned int>((static_cast<unsigned long long>(lParam) >> 16) & 0xFFFF);
    if (uMsg == kMsgChar && wParam == kCharCtrlD && nHighWord == kCtrlDHighWord)
        return GameKeyAction::OpenFavourites;
    if (uMsg == kMsgKeyDown && nVirtKey == kVirtKeyF5) {
        // The keyboard hook of the main process already took a typed F5; the menus' F5 is marked.
        if (lParam != kSelfRequestLParam && (IsPlainF5(keys.boss) || IsPlainF5(keys.sound)))
            return GameKeyAction::SwallowF5;
        return GameKeyAction::RefreshGame;
    }
    if (uMsg == kMsgSysCommand && (wParam & 0xFFF0) == kScClose)
        return GameKeyAction::Close;
    return GameKeyAction::PassOn;
}
