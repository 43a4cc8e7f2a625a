// The launcher's application object: resolves the launch mode at start-up and runs that mode's
// work; only the game-window modes stay in the message loop.
#pragma once

#include "base/AppConstants.h"
#include "protocol/LaunchMode.h"
#include "framework/App.h"
#include "framework/ComOwners.h"
#include "framework/Handles.h"
#include "app/StartUpdate.h"
#include "update/PrgsDlg.h"

#include <memory>
#include <optional>
#include <string>

class CMainFrame;

class CQuillonApp : public CWinApp {
public:
    CQuillonApp() noexcept;
    ~CQuillonApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // The process's application object when it is a CQuillonApp.
    static CQuillonApp* Get() noexcept;

    // Set by a ping worker once it has copied its argument; the starter resets it.
    HANDLE ArgumentTakenEvent() const noexcept { return m_hArgumentTakenEvent.Get(); }
    // Set by a ping worker when its request is over; never reset.
    HANDLE PingFinishedEvent() const noexcept { return m_hPingFinishedEvent.Get(); }
    // The new executable's address, filled by the update check.
    wchar_t* UpdateAddress() noexcept { return m_szUpdateAddress; }
    // The game window's current page, read by the favourites.
    std::wstring& PageTitle() noexcept { return m_strPageTitle; }
    std::wstring& PageUrl() noexcept { return m_strPageUrl; }

private:
    void CreateEvents();
    // The work before GDI+ starts; false ends the process.
    bool RunBeforeGdiplus(LaunchMode mode);
    // The download and swap of an update found due; true once the new executable is in place and
    // has been asked to start.
    bool ApplyUpdate(LaunchMode mode);
    BOOL RunMode(LaunchMode mode);
    BOOL OpenSiblingSite();
    // The main window, modal until the launcher exits; with pStartUpdate, an update found due by
    // the start's check may end it first, and the main window opens again when it is not swapped in.
    BOOL RunMainWindow(LaunchMode mode, CStartUpdate* pStartUpdate = nullptr);
    struct CMainWindowEnd {
        bool bForUpdate = false;  // an update took the start over
        bool bLoginAccepted = false;
    };
    CMainWindowEnd RunOneMainWindow(IStartUpdate* pStartUpdate);
    BOOL RunGameWindow(LaunchMode mode);
    // The login window of a new tab's child; false when it was abandoned or refused.
    bool RunLogin();
    // The game window of a game-window mode, hidden; true keeps the process in its message loop.
    BOOL OpenGameFrame();

    CPrgsDlg m_dlgProgress;
    AddressText m_szUpdateAddress = {};
    COwnedHandle m_hArgumentTakenEvent;
    COwnedHandle m_hPingFinishedEvent;
    std::wstring m_strPageTitle;
    std::wstring m_strPageUrl;
    // The shortcut start's update check; after the events it counts the start with, so it ends first.
    std::optional<CStartUpdate> m_startUpdate;
    std::optional<COleScope> m_ole;            // the game window's browser needs OLE until the process ends
    std::unique_ptr<CMainFrame> m_pGameFrame;  // after m_ole: its browser goes first
};
