// Which keystrokes the main window's message filter takes for itself: swallowed keys, and the two
// it passes on to the game it shows (F5 refresh, Ctrl+D favourites).
#pragma once

#include <cstdint>

struct KeyMessage {
    unsigned int message = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
};

// WM_KEYDOWN of Esc or Space for the main window itself or one of its controls
// (bForMainWindow), which would otherwise close it or press a button. A window it owns (a message
// box, the settings dialog) keeps these keys for its own buttons.
bool IsSwallowedKey(const KeyMessage& msg, bool bForMainWindow) noexcept;
// WM_KEYDOWN of F5 (any lParam, the menu's 7316 included) and WM_CHAR 4 with lParam high word 0x20.
bool IsForwardedKey(const KeyMessage& msg) noexcept;
