// The launcher's main window: a skinned dialog whose tabs are game windows of child processes,
// which make themselves children of it and announce themselves with UM_ATTACHWND. Its tab strip
// lies in the caption band; the window shows one tab at a time, holds the tray icon and the menus,
// and hands the mute flag on to the games. It starts 1 x 1 and grows when the first game window
// attaches.
#pragma once

#include "mainwnd/AddAccDlg.h"
#include "mainwnd/ChildWatch.h"
#include "framework/Handles.h"
#include "keys/HotkeyTarget.h"
#include "mainwnd/TabStrip.h"
#include "mainwnd/TrayIcon.h"
#include "ui/BtnEx.h"
#include "ui/DlgEx.h"
#include "ui/StaticEx.h"
#include "mainwnd/PopInfoDlg.h"
#include "mainwnd/StartUpdate.h"

#include <string>

class CQuillonDlg : public CDlgEx, public IHotkeyTarget {
public:
    // With pStartUpdate, the start's update check still running beside this window (borrowed).
    explicit CQuillonDlg(IStartUpdate* pStartUpdate = nullptr) noexcept;
    ~CQuillonDlg() override;

    // IHotkeyTarget
    bool HasTabs() const override { return m_strip.Count() > 0; }
    void ToggleHideRestore() override;
    void ToggleMute() override;

    void AttachGameWindow(HWND hWnd, bool bSidePage);
    // The login of child process nFrom asks for its tab title; false when nFrom is no child of this
    // window waiting for its tab, or a tab or a login waiting for its window already has it.
    bool AcceptTabTitle(const std::wstring& title, DWORD nFrom);
    void ShowTab(HWND hWnd);
    void CloseTab(int i);
    void NextTab();
    void BringToFront();
    void ExitLauncher();
    bool SpawnGameProcess();
    void RunMenuCommand(int nId);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Whether a login of this window has been given its tab title.
    bool LoginAccepted() const noexcept { return m_bLoginAccepted; }
    const CTabStrip& TabStrip() const noexcept { return m_strip; }
    const CTrayIcon& TrayIcon() const noexcept { return m_tray; }
    HWND SidePage() const noexcept { return m_hSidePage; }
    // The child started last that has not attached yet, and how many have not.
    HANDLE PendingChild() const noexcept { return m_children.Newest(); }
    int PendingChildren() const noexcept { return m_children.Count(); }
    int Mute() const noexcept { return m_bMute; }
    // Below 6 the pre-6.0 behaviours apply.
    DWORD OsMajorVersion() const noexcept { return m_osvi.dwMajorVersion; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    // Skin, controls and the tab strip of OnInitDialog.
    void SetUpSkinAndControls();
    void PlaceControls(int cx);

    // The keyboard hook of this process, for the boss and sound keys.
    void InstallKeyboardHook();
    void RemoveKeyboardHook();
    // BossKey and SwitchKey, UM_RELOADHOTKEYS to the tabs and the side page, then SoundKey.
    void LoadHotkeys();
    bool IsSwitchKey(const MSG& msg) const;
    std::wstring BossKeyText() const;
    void OnAddAccountLink();

    bool OnCloseRequest(const MSG& msg);
    void ForwardToGame(const MSG& msg);
    void OnNewGame(WPARAM wParam);
    void OnHotkeysChanged();
    void OnTrayNotify(LPARAM lParam);
    void ShowSystemMenu();
    void ShowTrayMenu();
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR nId);
    // Keeps the shown game window filling the client area.
    void OnSize();
    void OnWindowPosChanging(WINDOWPOS& pos) const;
    LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);
    void OnChildEnded(DWORD pid);
    // The start's check has answered: an update taking the start over ends this window and the
    // login still running, without the quit that would end the swap's own window too.
    void OnStartAnswered();
    void GiveBackAfterChild();
    // The tabs hear the mute state at the next tick of the 400 ms timer.
    void TellMuteSoon();

    // The skin with the tab strip over it, and the icon while minimised.
    LRESULT OnEraseBkgnd(HDC hDC);
    bool PaintIconic();
    LRESULT OnNcHitTest(LPARAM lParam);
    // What the strip asks of a mouse message; true when the window's own handling must not see it.
    bool OnStripMouse(UINT uMsg, LPARAM lParam);
    void SelectTab(int i);

    void HideSidePage();
    bool IsSidePageVisible() const;
    RECT TabWindowPlace() const;
    POINT ClientPointOf(UINT uMsg, LPARAM lParam) const;

    IStartUpdate* m_pStartUpdate = nullptr;  // until its answer has been taken
    bool m_bLoginAccepted = false;
    HICON m_hIcon = nullptr;
    CBtnEx m_btnHide;
    CBtnEx m_btnSystem;
    CBtnEx m_btnSound;
    CStaticEx m_lnkAddAcc;
    int m_bMute = 0;
    OSVERSIONINFOW m_osvi{};
    HWND m_hSidePage = nullptr;
    // The side page's process, until it ends.
    DWORD m_nSidePageProcess = 0;
    CChildWatch m_children;
    CTabStrip m_strip;
    CAddAccDlg m_dlgAddAcc;

    bool m_bGrown = false;
    // A dead child's hold on this window waits for the logins still running.
    bool m_bGiveBackAfterLogins = false;
    bool m_bMuteDue = false;
    int m_nShownMute = 1;
    int m_nLastWidth = 0;
    COwnedBitmap m_bmpHide;
    COwnedBitmap m_bmpSystem;
    COwnedBitmap m_bmpSoundOn;
    COwnedBitmap m_bmpMuted;
    COwnedBitmap m_bmpAddAcc;
    CPopInfoDlg m_dlgNotice;
    CTrayIcon m_tray;
};

// The one main window of the process, set by its constructor.
extern CQuillonDlg* g_pMainDlg;
