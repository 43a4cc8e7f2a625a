// The game window's frame: a window without caption, border or taskbar button that makes itself a
// child of PeerWindow (the main window, or the game hall) and announces itself there, holds the
// HTML view of the game, and handles the main window's messages: mute, hotkey reload, forwarded
// keys, close. A watchdog ends the process when PeerWindow is gone. A close request that comes
// while a question of the frame's own is up ends the question and closes after it has returned.
#pragma once

#include "gamewnd/FrameCloseRules.h"
#include "gamewnd/GameWindowKeyRules.h"
#include "gamewnd/GmWndView.h"
#include "gamewnd/MainFrameServices.h"
#include "gamewnd/MainFrameWatchdog.h"
#include "framework/Wnd.h"
#include "sound/MuteRules.h"

#include <memory>
#include <string>

// The process-wide values the game window reads and writes; start-up owns them.
struct CGameWindowState {
    HWND hPeerWindow = nullptr;
    std::wstring strGameAddress;         // the address the view opens
    std::wstring strWebGamePageAddress;  // a window showing exactly this is the side page
    std::wstring strSiblingSiteAddress;  // opened when a sibling program's download is declined
    std::wstring* pPageTitle = nullptr;  // the current page's title and address, for the favourites
    std::wstring* pPageUrl = nullptr;
};

class CMainFrame : public CWnd, private CQuestionContext {
public:
    // pServices null: the launcher's own.
    CMainFrame(CGameWindowState state, std::unique_ptr<CGameWindowServices> pServices = nullptr);
    ~CMainFrame() override;

    // The hidden frame with its view, attached to PeerWindow when that is a window; the view
    // starts opening GameAddress.
    bool Create();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // True when the message filter acts on this message (the view then keeps it from the
    // browser's own accelerators).
    bool FiltersMessage(const MSG& msg) const noexcept;

    const CGameWindowState& State() const noexcept { return m_state; }
    CGameWindowServices& Services() noexcept { return *m_pServices; }
    bool IsSidePage() const noexcept;
    const GameHotkeys& Hotkeys() const noexcept { return m_keys; }

    // Called by the view on each completed navigation: into the tab rectangle and shown.
    void PlaceInPeer();
    // Called by the view for a page's request to start a sibling program.
    void EnterGame(const EnterGameRequest& request);

protected:
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    friend class CMainFrameTestAccess;  // MainFrameTestAccess.h

    LRESULT OnCreate();
    void OnTimer(UINT_PTR nId);
    void RemoveBrowserMessageBox();
    void BringPeerForward();
    void OpenFavourites();
    void EndQuestions();
    bool Closing() const override;

    // While it lives, the frame is inside a question of its own.
    class CQuestionScope {
    public:
        explicit CQuestionScope(CMainFrame& frame) noexcept;
        ~CQuestionScope();
        CQuestionScope(const CQuestionScope&) = delete;
        CQuestionScope& operator=(const CQuestionScope&) = delete;

    private:
        CMainFrame& m_frame;
    };

    CGameWindowState m_state;
    std::unique_ptr<CGameWindowServices> m_pServices;
    CGmWndView m_view;
    GameHotkeys m_keys;
    CMuteFollower m_mute;
    CPeerWatchdog m_watchdog;
    CFrameCloseGate m_closeGate;
};
