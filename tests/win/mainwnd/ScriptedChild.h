// The test program plays the main window's children itself: the main window starts its own
// executable with "/newgm /<window> /<tabs>", and that process follows the script the test put in
// the environment, reporting what it sees to the test's report window.
#pragma once

#include <string>

// "label|title|mode[|titleDelay|attachDelay]": the title it sends (none when empty), then mode: tab
// or side (attach a window as a tab or as the side page), cancel (post the cancelled-login close),
// die (end at once), crash (disable the main window as a modal login does, send the title, end
// with code 9 and no close), wait (stay until the main window is gone). The delays (ms) come
// before the title and before the attach. Every child first reports "started".
inline constexpr wchar_t kScriptVariable[] = L"KAVRIN_CHILD_SCRIPT";
// Sent to an attached child's game window: it disables the main window, as a modal box of the game
// window does across the processes, and answers 1.
inline constexpr unsigned int kHoldPeerMessage = 0x8000 + 0x2F0;
// Posted to an attached child's game window: it runs the launcher's message box over the main
// window, as the download question does, and reports "box ended" once the box has been answered.
inline constexpr unsigned int kBoxPeerMessage = 0x8000 + 0x2F1;
// The decimal handle of the window that takes the children's reports (WM_COPYDATA lines).
inline constexpr wchar_t kReportVariable[] = L"KAVRIN_CHILD_REPORT";

// Runs the child's part; its exit code.
int RunScriptedChild(const std::wstring& peerArgument);
// The process started as the updater ("/update"): reports "update" and ends.
int RunUpdaterChild();
