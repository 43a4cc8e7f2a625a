#include "mainwnd/CloseRequestRules.h"

#include "mainwnd/TabStripRules.h"
#include "protocol/Messages.h"

CloseRequest DecideCloseRequest(long lParam, int nTabs, bool bPendingChild) noexcept
{
    if (lParam == MARKER_LPARAM) {
        if (nTabs == 0)
            return CloseRequest::ExitLauncher;
        return bPendingChild ? CloseRequest::DropPendingChild : CloseRequest::NotConsumed;
    }
    if (lParam == 0 && nTabs == 0)
        return CloseRequest::TerminatePendingAndExit;
    return CloseRequest::NotConsumed;
}

NewGameRequest DecideNewGame(unsigned long long wParam, int nTabs) noexcept
{
    switch (wParam) {
    case 1:
        return nTabs < kMaxTabs ? NewGameRequest::SpawnTab : NewGameRequest::RefuseTabLimit;
    case 0:
        return NewGameRequest::NewMainWindow;
    default:
        return NewGameRequest::Ignore;
    }
}
