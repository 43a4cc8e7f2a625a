// Which keystrokes the main window's message filter takes for itself: swallowed keys, and the two
// it passes on to the game it shows (F5 refresh, Ctrl+D favourites).
#pragma once

#include <cstdint>

struct KeyMessage {
    unsigned int message = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
};

// WM_KEYDOWN of Esc or Space: a dialog would otherwise close or press a button.
bool IsSwallowedKey(const KeyMessage& msg) noexcept;
// WM_KEYDOWN of F5 (any lParam, the menu's 7316 included) and WM_CHAR 4 with lParam high word 0x20.
bool IsForwardedKey(const KeyMessage& msg) noexcept;
