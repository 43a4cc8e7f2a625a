#include "update/UpdateSwap.h"

#include "net/KeptPart.h"
#include "store/StorePaths.h"
#include "update/DiscardFile.h"
#include "update/Signature.h"
#include "update/UpdateSwapRules.h"
#include "update/VersionResource.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kNewExeName[] = L"NewKavrin.exe";
constexpr wchar_t kOldExeName[] = L"OldKavrin.exe";

void DeleteAtReboot(const wchar_t* pszPath)
{
    ::MoveFileExW(pszPath, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

// Renames the file of an open handle: the file that was verified is the one that moves, whatever
// happens to its old name meanwhile.
bool RenameByHandle(HANDLE hFile, const wchar_t* pszTarget)
{
    // The kernel takes an NT path here.
    std::wstring target = L"\\??\\";
    target += pszTarget;
    const size_t cbName = target.size() * sizeof(wchar_t);
    std::vector<BYTE> buffer(sizeof(FILE_RENAME_INFO) + cbName);
    auto* pInfo = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    pInfo->ReplaceIfExists = TRUE;
    pInfo->RootDirectory = nullptr;
    pInfo->FileNameLength = static_cast<DWORD>(cbName);
    std::memcpy(pInfo->FileName, target.c_str(), cbName);
    return ::SetFileInformationByHandle(hFile, FileRenameInfo, pInfo, static_cast<DWORD>(buffer.size())) != FALSE;
}

// Signed by the pinned key is not enough: an older build, or another of the publisher's programs,
// would replace the launcher too.
bool IsNewerBuild(HANDLE hVerified)
{
    const std::optional<CVersionInfo> running = RunningVersionInfo();
    const std::optional<CVersionInfo> candidate = VersionInfoOfFile(hVerified);
    return running && candidate && IsNewerLauncher(*running, *candidate);
}

}  // namespace

SwapResult ExchangeExecutables(HANDLE hNew, const wchar_t* pszNewPath, const wchar_t* pszExePath,
                               const wchar_t* pszOldPath)
{
    const bool bMovedAside = ::MoveFileExW(pszExePath, pszOldPath, MOVEFILE_REPLACE_EXISTING) != FALSE;
    const bool bMovedIn = bMovedAside && RenameByHandle(hNew, pszExePath);
    const CSwapPlan plan = PlanSwap(bMovedAside, bMovedIn);
    if (plan.bMoveOldBack && !::MoveFileExW(pszOldPath, pszExePath, 0)) {
        // Never leave the launcher's path empty: a copy serves as well as the original.
        ::CopyFileW(pszOldPath, pszExePath, TRUE);
    }
    if (plan.bDeleteOldAtReboot)
        DeleteAtReboot(pszOldPath);
    if (plan.bDeleteNewAtReboot)
        DeleteAtReboot(pszNewPath);
    return plan.bSwapped ? SwapResult::Swapped : SwapResult::MoveFailed;
}

SwapResult SwapInUpdate(CPrgsDlg& dlg, const wchar_t* pszUpdateAddress)
{
    PathText newPath, exePath, oldPath;
    if (!ExeFolderPath(kNewExeName, newPath) || !ModulePath(exePath) || !ExeFolderPath(kOldExeName, oldPath))
        return SwapResult::NotDownloaded;
    const bool bHasAddress = pszUpdateAddress && pszUpdateAddress[0] != L'\0';
    const PublisherPins pins = PinnedPublishers();
    if (bHasAddress && pins.empty())
        return SwapResult::NoPublisher;
    dlg.SetDownload(pszUpdateAddress, newPath);
    if (dlg.RunDownload() != IDOK) {
        DiscardFile(newPath);
        // A cancelled download stops in its "<name>.part" file, never under the name itself; a cut
        // one keeps it, with its record, for the next start to ask only for the rest.
        if (!HasResumeRecord(newPath))
            DiscardFile(PartPathOf(newPath).c_str());
        return SwapResult::NotDownloaded;
    }
    COwnedFile verified = OpenForVerification(newPath);
    if (CheckPublisher(verified.Get(), newPath, pins) != PublisherCheck::Trusted || !IsNewerBuild(verified.Get())) {
        // Through the handle that was checked: what goes is what was refused.
        if (!DeleteByHandle(verified.Get()))
            DeleteAtReboot(newPath);
        return SwapResult::Refused;
    }
    return ExchangeExecutables(verified.Get(), newPath, exePath, oldPath);
}
