// The exchange of the running executable for the downloaded one, as a decision table over the
// results of its moves: the launcher's path never stays without an executable.
#pragma once

// What to do after the running executable was (or was not) moved aside to the old name and the
// new file (or not) moved to the launcher's path.
struct CSwapPlan {
    bool bSwapped;            // the new executable is at the launcher's path
    bool bMoveOldBack;        // undo the first move: the old executable back to the launcher's path
    bool bDeleteOldAtReboot;  // the moved-aside executable is no longer needed
    bool bDeleteNewAtReboot;  // the download was not taken
};

CSwapPlan PlanSwap(bool bMovedAside, bool bMovedIn) noexcept;
