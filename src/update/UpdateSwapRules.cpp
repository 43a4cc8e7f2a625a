/*
 * Picks the undo and clean-up steps by how far the exchange got.
 */
#include "update/UpdateSwapRules.h"

CSwapPlan PlanSwap(bool bMovedAside, bool bMovedIn) noexcept
{
    if (!bMovedAside)
        return {false, false, false, true};
    if (!bMovedIn)
        return {false, true, false, true};
    return {true, false, true, false};
}
