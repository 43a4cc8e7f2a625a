// The launcher's main window: a skinned dialog whose tabs are game windows of child processes,
// which make themselves children of it and announce themselves with UM_ATTACHWND. It draws the tab
// strip in its caption band, shows one tab at a time, holds the tray icon and the menus, and hands
// the mute flag on to the games. It starts 1 x 1 and grows when the first game window attaches.
#pragma once

#include "mainwnd/AddAccDlg.h"
#include "framework/Handles.h"
#include "keys/HotkeyTarget.h"
#include "mainwnd/TabListRules.h"
#include "mainwnd/TabStripRules.h"
#include "mainwnd/TrayIcon.h"
#include "ui/BtnEx.h"
#include "ui/DlgEx.h"
#include "ui/StaticEx.h"
#include "mainwnd/PopInfoDlg.h"

#include <string>

class CQuillonDlg : public CDlgEx, public IHotkeyTarget {
public:
    CQuillonDlg() noexcept;
    ~CQuillonDlg() override;

    // IHotkeyTarget
    bool HasTabs() const override { return m_tabs.Count() > 0; }
    void ToggleHideRestore() override;
    void ToggleMute() override { m_bMute = m_bMute ? 0 : 1; }

    void AttachGameWindow(HWND hWnd, bool bSidePage);
    // A child's login asks for its tab title; false when a tab or a login waiting for its window
    // already has it.
    bool AcceptTabTitle(const std::wstring& title);
    void ShowTab(HWND hWnd);
    void SelectTabAt(POINT pt);
    void CloseTab(int i);
    void NextTab();
    void BringToFront();
    void ExitLauncher();
    bool SpawnGameProcess();
    void RunMenuCommand(int nId);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The tabs as they stand, for the window's own checks and its tests.
    int TabCount() const noexcept { return static_cast<int>(m_tabs.Count()); }
    HWND TabWindow(int i) const;
    std::wstring TabTitle(int i) const;
    int CurrentTab() const noexcept { return m_nCurTab; }
    TabHover Hover() const noexcept { return {m_nHoverTab, m_nHoverClose}; }
    HWND SidePage() const noexcept { return m_hSidePage; }
    HANDLE PendingChild() const noexcept { return m_hPendingChild.Get(); }
    int Mute() const noexcept { return m_bMute; }
    const CTrayIcon& TrayIcon() const noexcept { return m_tray; }
    // Below 6 the pre-6.0 behaviours apply.
    DWORD OsMajorVersion() const noexcept { return m_osvi.dwMajorVersion; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    // Skin, controls, image lists and the tooltip of OnInitDialog.
    void SetUpSkinAndControls();
    void PlaceControls(int cx);
    void CreateTabTooltip();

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
    LRESULT OnCopyData(LPARAM lParam);

    // The tab strip: painting, hover and the mouse.
    LRESULT OnEraseBkgnd(HDC hDC);
    void PaintTabs(HDC hDC);
    bool PaintIconic();
    LRESULT OnNcHitTest(LPARAM lParam);
    void UpdateHover(POINT pt, LRESULT baseHit);
    bool OnStripMouse(UINT uMsg, POINT pt);
    void OnMouseLeave(bool bClient);
    void SetTip(bool bActive);

    void InvalidateTabRect(const TabRect& rc);
    void HideSidePage();
    bool IsSidePageVisible() const;
    RECT TabWindowPlace() const;
    POINT ClientPointOf(UINT uMsg, LPARAM lParam) const;

    HICON m_hIcon = nullptr;
    CBtnEx m_btnHide;
    CBtnEx m_btnSystem;
    CBtnEx m_btnSound;
    CStaticEx m_lnkAddAcc;
    int m_bMute = 0;
    OSVERSIONINFOW m_osvi{};
    HWND m_hSidePage = nullptr;
    COwnedHandle m_hPendingChild;
    CTabList m_tabs;
    COwnedImageList m_ilTabBack;
    COwnedImageList m_ilTabClose;
    int m_nCurTab = 0;
    int m_nHoverTab = -1;
    int m_nHoverClose = -1;
    bool m_bTipActive = false;
    COwnedWindow m_wndTip;
    std::wstring m_strTip;
    bool m_bTrackingLeave = false;
    CAddAccDlg m_dlgAddAcc;

    bool m_bGrown = false;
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
