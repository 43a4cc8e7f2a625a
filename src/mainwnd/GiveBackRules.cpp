/*
 * Judges single windows, then picks what the main window must wait for.
 */
#include "mainwnd/GiveBackRules.h"

bool HoldsMainWindow(const OwnedWindow& window) noexcept
{
    return window.bVisible && !window.bToolWindow && window.bOwnedByMain && window.bOfLiveChild;
}

// The order ranks the reasons: one login and two boxes give WaitForLogins.
GiveBack DecideGiveBack(bool bEnabled, int nLogins, int nBoxes, bool bOwnModal) noexcept
{
    if (bEnabled)
        return GiveBack::Nothing;
    if (nLogins > 0)
        return GiveBack::WaitForLogins;
    if (nBoxes > 0)
        return GiveBack::WaitForBoxes;
    return bOwnModal ? GiveBack::HandToOwnModal : GiveBack::Enable;
}
