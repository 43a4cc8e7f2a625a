/*
 * Carries out the main window's menu commands: it shows the menu and returns the choice, checks
 * for an update and starts the updater, and clears the browser caches. Clearing runs in two
 * halves, StartCacheClearing now and ShowCacheClearingResult once the worker has reported back.
 */
#include "mainwnd/MainMenus.h"

#include "base/AppConstants.h"
#include "base/FixedText.h"
#include "cache/BrowserCache.h"
#include "framework/Handles.h"
#include "protocol/CommandLines.h"
#include "protocol/GameProcess.h"
#include "store/StorePaths.h"
#include "ui/SkinMessageBox.h"
#include "update/Signature.h"
#include "update/UpdateCheck.h"
#include "update/UpdateCheckRules.h"

namespace {

std::wstring WideOf(const std::u16string& text)
{
    // Copies unit by unit, which keeps UTF-16 intact because wchar_t has 16 bits on Windows.
    return std::wstring(text.begin(), text.end());
}

}  // namespace

int TrackMainMenu(MainMenuKind kind, const std::wstring& bossKeyText, HWND hOwner, POINT pt, UINT flags)
{
    COwnedMenu menu(::CreatePopupMenu());
    if (!menu)
        return 0;
    const std::u16string bossKey(bossKeyText.begin(), bossKeyText.end());
    for (const MainMenuItem& item : BuildMainMenu(kind, bossKey)) {
        if (item.bSeparator)
            ::AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
        else
            ::AppendMenuW(menu.Get(), MF_STRING, static_cast<UINT_PTR>(static_cast<UINT>(item.nId)),
                          WideOf(item.text).c_str());
    }
    // With TPM_RETURNCMD the BOOL holds the chosen item's id, not just true or false.
    const BOOL chosen = ::TrackPopupMenu(menu.Get(), TPM_RETURNCMD | flags, pt.x, pt.y, 0, hOwner, nullptr);
    return static_cast<int>(chosen);
}

bool SpawnUpdateProcess()
{
    PathText exePath;
    if (!ModulePath(exePath))
        return false;
    auto commandLine = BuildUpdateCommandLine(TextOf(exePath, kPathChars));
    // The process handle is a temporary that closes at the end of this statement; the new process
    // runs on without it.
    return commandLine && CreateLauncherProcess(std::move(*commandLine));
}

bool RunUpdateCommand()
{
    const bool bDue = CheckForUpdate(false) != 0;
    // The publishers are looked up only when an update is due.
    switch (DecideMenuUpdate(bDue, bDue && !PinnedPublishers().empty())) {
    case MenuUpdateStep::NoUpdate:
        SkinMessageBox(nullptr, kNoUpdateText, AppCaption, MB_OK);
        return false;
    case MenuUpdateStep::CannotVerify:
        SkinMessageBox(nullptr, kNoPublisherText, AppCaption, MB_OK);
        return false;
    case MenuUpdateStep::Restart:
        // A failed start returns false, so the running launcher stays.
        return SpawnUpdateProcess();
    }
    return false;
}

void StartCacheClearing(HWND hNotify)
{
    // A successful start shows nothing here; the result comes later as UM_CACHECLEARED.
    if (!StartClearBrowserCaches(hNotify, UM_CACHECLEARED))
        SkinMessageBox(nullptr, WideOf(CacheClearingText(CacheClearingOutcome::NotStarted)).c_str(), AppCaption, MB_OK);
}

void ShowCacheClearingResult(WPARAM result)
{
    // Any result other than 0 counts as folders left.
    const auto outcome = result == 0 ? CacheClearingOutcome::Cleared : CacheClearingOutcome::LeftOutside;
    SkinMessageBox(nullptr, WideOf(CacheClearingText(outcome)).c_str(), AppCaption, MB_OK);
}
