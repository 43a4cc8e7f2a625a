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
    Ignore,               // not a child of this window, or a tab already closed
    DropLogin,            // enable the window again, drop the child's waiting title
    DropLoginAndExit,     // the same, then end as after a cancelled first login
    DropTab,              // remove its tab as a closed tab is removed
    DropTabAndExit,       // the same, then end as after the last tab closed
    DropSidePage,         // forget the side page and show the current tab again
    DropSidePageAndExit,  // the same, then end as after the last tab closed
};

// Which of the window's children ended: one still in its login, one whose window is a tab, the one
// whose window is the side page, or another (never ours, a tab already closed, a side page
// replaced).
enum class EndedChild { Login, Tab, SidePage, Other };

// A child this window started ended; nTabsLeft tabs and nPendingLeft logins remain without it, and
// bSidePageShown says the side page of another child is in front. A login's window, modal across
// the processes, can no longer enable the main window again, nor can a box of a tab or of the side
// page; a tab's window went with its process; and a window left with nothing to show and no login
// to wait for would stay invisible.
ChildEnded DecideChildEnded(EndedChild which, int nTabsLeft, int nPendingLeft, bool bSidePageShown) noexcept;
