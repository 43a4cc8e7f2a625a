// What the game window asks of the rest of the launcher: its copy of the hotkeys, muting, the
// cached game loader, the favourites and the sibling programs. The frame holds one of these so
// that tests can see the calls; the launcher uses this class as it is.
#pragma once

#include "gamewnd/GameWindowEnterGameRules.h"
#include "gamewnd/GameWindowKeyRules.h"

#include <windows.h>

#include <string>

// What a question of the services learns from the frame once it returns: the frame is to close
// (its close request waits for the question, or the process is quitting), so the answer, whatever
// it was, leads nowhere.
class CQuestionContext {
public:
    virtual bool Closing() const = 0;

protected:
    ~CQuestionContext() = default;
};

class CGameWindowServices {
public:
    virtual ~CGameWindowServices() = default;

    // The boss, window-switch and sound keys from Statistic.ini.
    virtual GameHotkeys LoadHotkeys();
    // Mutes (non-zero) or unmutes this process's sound.
    virtual void ApplyMute(unsigned long long nState);
    // Before a refresh: the cached copies of the game's loader, so that it is fetched anew.
    virtual void DropCachedLoader();
    // The favourites dialog, modal, over hOwner.
    virtual void OpenFavourites(HWND hOwner, const std::wstring& strTitle, const std::wstring& strUrl);
    // Starts the sibling program, or offers its download (hOwner: the box's and dialog's owner).
    // The launcher's own programs are never started nor offered, and a program is started at most
    // once in kSiblingStartIntervalMs.
    virtual void EnterGame(HWND hOwner, const EnterGameRequest& request, const CQuestionContext& context);

private:
    CSiblingStartPace m_startPace;
};
