// What the game window's message filter does with a message, before the framework sees it: the
// window-switch key goes to the main window, Ctrl+D opens the favourites, F5 refreshes the game
// unless the main process's keyboard hook already acts on it, a close request removes a browser
// message box first.
#pragma once

#include "keys/HotkeyRules.h"

// The messages and codes the filter looks at (the system's numbers).
inline constexpr unsigned int kMsgKeyDown = 0x0100;
inline constexpr unsigned int kMsgChar = 0x0102;
inline constexpr unsigned int kMsgSysKeyDown = 0x0104;
inline constexpr unsigned int kMsgSysCommand = 0x0112;
inline constexpr unsigned long long kScClose = 0xF060;
inline constexpr int kVirtKeyF5 = 116;
// Ctrl+D as WM_CHAR: character 4, lParam high word 0x0020.
inline constexpr unsigned long long kCharCtrlD = 4;
inline constexpr unsigned int kCtrlDHighWord = 0x0020;

struct GameHotkeys {
    HotkeyDef boss;
    HotkeyDef switchKey;
    HotkeyDef sound;
};

enum class GameKeyAction {
    PassOn,          // the framework's path
    ForwardToPeer,   // posted unchanged to PeerWindow, consumed
    OpenFavourites,  // consumed
    SwallowF5,       // consumed, nothing else
    RefreshGame,     // consumed: drop the cached loader, refresh the page
    Close,           // start the message-box sweep, then the framework's path
};

// nModifiers: the current Ctrl 2 / Shift 4 / Alt 1 bits.
GameKeyAction GameKeyActionFor(unsigned int uMsg, unsigned long long wParam, long long lParam, int nModifiers,
                               const GameHotkeys& keys) noexcept;
