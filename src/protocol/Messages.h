// The window messages launcher windows and processes exchange. The numbers are fixed: other
// launcher processes, and the game hall, send and expect exactly these. No Windows header here, so
// the rules can name them too.
#pragma once

// Shell -> main window, for tray icon 1. wParam: the icon id (1). lParam: the mouse message;
// WM_LBUTTONUP (514) toggles hide/restore, WM_RBUTTONUP (517) posts UM_TRAYMENU, others ignored.
inline constexpr unsigned int UM_TRAYNOTIFY = 1025;

// Game window -> PeerWindow, posted before it calls SetParent. wParam: the game window's frame.
// lParam: 1 when its page is the web-game page (attaches as the side page), else 0 (a new tab).
inline constexpr unsigned int UM_ATTACHWND = 1026;

// Main window -> itself, posted. wParam 0, lParam 0: show the tray menu.
inline constexpr unsigned int UM_TRAYMENU = 1027;

// Settings dialog -> every launcher main window (BroadcastHotkeysChanged), posted. wParam 0,
// lParam 0: reload the hotkeys and pass UM_RELOADHOTKEYS on to the tabs and the side page.
inline constexpr unsigned int UM_HOTKEYSCHANGED = 1028;

// Main window -> each tab window every 400 ms, posted. wParam: 1 muted, 0 sound on. lParam 0.
inline constexpr unsigned int UM_SETMUTE = 1029;

// Add-account chooser -> its parent, the main window, posted. wParam: 1 a new tab in this window,
// 0 a new main window (a fresh launcher process); other values do nothing. lParam 0.
inline constexpr unsigned int UM_NEWGAME = 1030;

// Main window -> its tab windows and side page, posted. wParam 0, lParam 0: re-read the hotkeys.
inline constexpr unsigned int UM_RELOADHOTKEYS = 1031;

// lParam of the requests the launcher makes of itself, so they are not taken for the user's:
// - WM_SYSCOMMAND / SC_CLOSE, child -> PeerWindow, posted: the child's login ended with cancel
//   and the child ends. (lParam 0 from the main window to a detached tab: close that game.)
// - WM_KEYDOWN / VK_F5, menu -> main window, posted: refresh the current game; never a hotkey.
inline constexpr long kSelfRequestLParam = 7316;

// WM_COPYDATA, login page in a child -> PeerWindow, sent (SendMessageW). wParam: the login
// page's window, whose process must be a child the main window started and that has not attached
// yet (anyone else is refused). lParam: a
// COPYDATASTRUCT with dwData 0, cbData (characters + 1) * 2 and lpData the tab title in UTF-16
// with its terminating zero (CCopyDataPayload). Result non-zero: title accepted; 0: refused, a tab
// with that title exists. The receiver reads it bounded by cbData (TextOfCopyData).
