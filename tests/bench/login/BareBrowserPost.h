// What bench_bare_browser.exe posts to the window whose handle it is given on its command line, so
// that a benchmark can time it against a launcher process started the same way.
#pragma once

#include <windows.h>

// The window is shown with the control created and navigating the login page.
constexpr UINT kBareBrowserReady = WM_APP + 8;
// The control has asked for the login's app: address (its BeforeNavigate2), as a tab's does;
// wParam is the bare window, which closes on SC_CLOSE.
constexpr UINT kBareBrowserLogin = WM_APP + 9;
