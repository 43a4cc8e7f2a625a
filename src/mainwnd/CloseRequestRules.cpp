/*
 * Turns message parameters and counts into a decision that the caller carries out; nothing here
 * keeps state or touches a window.
 */
#include "mainwnd/CloseRequestRules.h"

#include "mainwnd/TabStripRules.h"
#include "protocol/Messages.h"

CloseRequest DecideCloseRequest(long lParam, int nTabs, bool bPendingChild) noexcept
{
    if (lParam == kSelfRequestLParam) {
        if (nTabs == 0)
            return CloseRequest::ExitLauncher;
        return bPendingChild ? CloseRequest::DropPendingChild : CloseRequest::NotConsumed;
    }
    // With tabs open, or with another lParam, the request takes the ordinary path.
    if (lParam == 0 && nTabs == 0)
        return CloseRequest::TerminatePendingAndExit;
    return CloseRequest::NotConsumed;
}

NewGameRequest DecideNewGame(unsigned long long wParam, int nTabs, int nPending) noexcept
{
    switch (wParam) {
    case 1:
        // Attached tabs alone cause the refusal. If the limit is 3, three tabs are refused, two
        // tabs and one login are ignored, and one tab and one login start another child.
        if (nTabs >= kMaxTabs)
            return NewGameRequest::RefuseTabLimit;
        return nTabs + nPending < kMaxTabs ? NewGameRequest::SpawnTab : NewGameRequest::Ignore;
    case 0:
        return NewGameRequest::NewMainWindow;
    default:
        return NewGameRequest::Ignore;
    }
}

ChildEnded DecideChildEnded(EndedChild which, int nTabsLeft, int nPendingLeft, bool bSidePageShown) noexcept
{
    // The counts must already leave out the ended child, or the last one would never be recognised
    // as last.
    const bool bLast = nTabsLeft == 0 && nPendingLeft == 0 && !bSidePageShown;
    switch (which) {
    case EndedChild::Login:
        return bLast ? ChildEnded::DropLoginAndExit : ChildEnded::DropLogin;
    case EndedChild::Tab:
        return bLast ? ChildEnded::DropTabAndExit : ChildEnded::DropTab;
    case EndedChild::SidePage:
        return bLast ? ChildEnded::DropSidePageAndExit : ChildEnded::DropSidePage;
    case EndedChild::Other:
        break;
    }
    return ChildEnded::Ignore;
}
