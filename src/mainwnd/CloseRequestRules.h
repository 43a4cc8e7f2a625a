// What the main window does with a close request (WM_SYSCOMMAND / SC_CLOSE) and with a request
// for another game (UM_NEWGAME).
#pragma once

enum class CloseRequest {
    NotConsumed,              // the ordinary close path (the confirmation while tabs exist)
    ExitLauncher,             // end the launcher; consumed
    DropPendingChild,         // forget the child whose login was cancelled; consumed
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

// wParam 1 asks for a tab in this window, 0 for a new main window; nTabs counts attached tabs only.
NewGameRequest DecideNewGame(unsigned long long wParam, int nTabs) noexcept;
