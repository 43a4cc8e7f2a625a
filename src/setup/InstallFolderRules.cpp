/*
 * Judges a folder from facts its caller has already gathered, without touching the disk itself.
 */
#include "setup/InstallFolderRules.h"

#include "base/NumberText.h"

#include <cwchar>

bool OthersMayWrite(bool bDaclPresent, const std::vector<CAceFacts>& aces)
{
    if (!bDaclPresent)
        return true;
    for (const CAceFacts& ace : aces) {
        // Deny entries are skipped, not subtracted, so a grant counts even where a deny entry
        // would cancel it.
        if (!ace.bDeny && !ace.bTrustedSid && (ace.mask & kFolderWriteRights))
            return true;
    }
    return false;
}

bool IsTrustworthyFolder(const CFolderFacts& facts)
{
    return facts.bDirectory && !facts.bReparsePoint && facts.bOwnerTrusted && facts.bAccessApplied &&
           !facts.bOthersMayWrite;
}

std::wstring AsideName(std::wstring_view path, uint32_t random)
{
    return std::wstring(path) + L"." + HexText(random, 8);
}
