/*
 * Carries out the game window's requests by passing each to the launcher module that does the
 * work. The request for a sibling program takes the longest path: its name is checked, a path is
 * built from the install folder, and then either the program starts or a question leads to a
 * download dialog or a web address.
 */
#include "gamewnd/MainFrameServices.h"

#include "base/AppConstants.h"
#include "gamewnd/FavDlg.h"
#include "cache/BrowserCache.h"
#include "keys/Hotkeys.h"
#include "net/OpenLink.h"
#include "protocol/StartProgram.h"
#include "sound/Mute.h"
#include "store/StorePaths.h"
#include "ui/SkinMessageBox.h"
#include "gamewnd/DownGameDlg.h"

GameHotkeys CGameWindowServices::LoadHotkeys()
{
    GameHotkeys keys;
    ::LoadHotkeys(keys.boss, keys.switchKey, keys.sound);
    return keys;
}

void CGameWindowServices::ApplyMute(unsigned long long nState)
{
    ::ApplyMute(nState != 0 ? 1 : 0);
}

void CGameWindowServices::DropCachedLoader()
{
    DeleteLoaderCacheEntries();
}

void CGameWindowServices::OpenFavourites(HWND hOwner, const std::wstring& strTitle, const std::wstring& strUrl)
{
    CFavDlg dlg(strTitle, strUrl, hOwner);
    dlg.DoModal();
}

void CGameWindowServices::EnterGame(HWND hOwner, const EnterGameRequest& request, const CQuestionContext& context)
{
    PathText own = {};
    // Without the module's own path the name cannot be compared with the launcher's programs, so
    // the request is dropped.
    if (!ModulePath(own) || IsLauncherOwnProgram(request.strName, own))
        return;
    PathText folder = {};
    if (!InstallFolder(folder))
        return;
    const std::wstring path = SiblingProgramPath(folder, request.strName);
    if (path.empty())
        return;
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        // An existing file ends the request even when the pace refuses the start, so a quickly
        // repeated request does not bring up the download question.
        if (m_startPace.Allows(request.strName, ::GetTickCount64()))
            StartProgram(path.c_str());
        return;
    }
    const int answer = SkinMessageBox(hOwner, L"下载Ombrel登录器，玩游戏更加方便快捷，现在就去下载吧？",
                                      L"MorvaneOmbrel游戏大厅", MB_OKCANCEL);
    // A box ended by the tab's close or the launcher's end was answered by no one.
    if (context.Closing())
        return;
    if (answer == IDOK) {
        CDownGameDlg dlg(request.strName.c_str(), hOwner);
        dlg.DoModal();
        return;
    }
    OpenLinkAsPlayer(request.strSiteAddress.c_str(), SW_SHOW);
}
