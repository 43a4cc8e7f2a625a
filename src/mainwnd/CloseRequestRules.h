// What the main window does with a close request (WM_SYSCOMMAND / SC_CLOSE) and with a request
// for another game (UM_NEWGAME).
#pragma once

enum class CloseRequest {
    NotConsumed,              // the ordinary close path (the confirmation while tabs exist)
    ExitLauncher,             // end the launcher; consumed
    DropPendingChild,         // the child whose login was cancelled goes when its process ends; consumed
    TerminatePendingAndExit,  // end the child still starting, then the launcher; consumed
};

// lParam 7316 comes from a child whose login ended with cancel; 0 from the caption, the taskbar
// or a close posted by a program.
CloseRequest DecideCloseRequest(long lParam, int nTabs, bool bPendingChild) noexcept;

enum class NewGameRequest {
    Ignore,
    SpawnTab,        // another child for a new tab here
    RefuseTabLimit,  // "当前窗体只支持3个游戏页"
    NewMainWindow,   // a fresh launcher process
};

// wParam 1 asks for a tab in this window, 0 for a new main window; nTabs counts attached tabs,
// nPending the children still in their login. A login on its way holds its place: a tab asked for
// while the places left are all taken by logins starts nothing.
NewGameRequest DecideNewGame(unsigned long long wParam, int nTabs, int nPending) noexcept;

enum class ChildEnded {
    Ignore,            // not a child waiting for its tab
    DropLogin,         // enable the window again, drop the child's waiting title
    DropLoginAndExit,  // the same, then end as after a cancelled first login
};

// A child this window started ended before it attached (bWaiting) and nPendingLeft others are still
// in their login. Its login window, modal across the processes, can no longer enable the main
// window again, and a window left with no tab and no login to wait for would stay invisible.
ChildEnded DecideChildEnded(bool bWaiting, int nTabs, int nPendingLeft) noexcept;
