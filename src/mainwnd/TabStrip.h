// The tab strip in the main window's caption band: the tabs (game windows of other processes with
// their titles) and which is current, painted from the tab and close-box frames; the hover with the
// title tooltip and the leave tracking; and what a mouse message over it asks of the window. It
// draws and invalidates in its owner's client area and never shows or hides a game window itself.
#pragma once

#include "framework/Handles.h"
#include "mainwnd/TabListRules.h"
#include "mainwnd/TabStripRules.h"

#include <string>
#include <vector>

class CTabStrip {
public:
    CTabStrip() noexcept = default;
    CTabStrip(const CTabStrip&) = delete;
    CTabStrip& operator=(const CTabStrip&) = delete;

    // Frames cut from the strips (three each: normal, hover, current or pressed; the bitmaps stay
    // the caller's), and the tooltip over hOwner.
    void Create(HWND hOwner, HBITMAP hTabFrames, HBITMAP hCloseFrames);
    // The tooltip goes before the owner window that would otherwise take it along.
    void Destroy() noexcept;

    int Count() const noexcept { return static_cast<int>(m_tabs.Count()); }
    HWND Window(int i) const;
    std::wstring Title(int i) const;
    std::vector<HWND> Windows() const;
    bool HasWindow(HWND hWnd) const noexcept;
    // The tab of process nFrom, or -1.
    int TabOfProcess(DWORD nFrom) const noexcept;
    int Current() const noexcept { return m_nCurrent; }
    HWND CurrentWindow() const { return Window(m_nCurrent); }
    TabHover Hover() const noexcept { return m_hover; }

    // A child's login asks for its title; false when a tab or a login waiting for its window has it.
    bool AcceptTitle(const std::wstring& title, DWORD nFrom);
    // Process nFrom ended before its window came.
    void DropTitle(DWORD nFrom) { m_tabs.DropWaiting(nFrom); }
    // A window of process nFrom with its waiting title; a tab becomes the current one.
    void Attach(HWND hWnd, DWORD nFrom, bool bSidePage);
    // Removes tab i of two or more; the one that takes its place is current, and its window returned.
    HWND Remove(int i);
    // Drops every tab (the windows stay their processes').
    void Clear();
    // False when i already was current.
    bool SetCurrent(int i);
    // A press on tab i's close box shows it pressed.
    void PressClose(int i);
    void ResetHover() noexcept { m_hover = {}; }
    void Invalidate(const TabRect& rc) const;
    // Every place a tab can take: after each change of the list, and where a moved tab window
    // uncovered the strip.
    void InvalidateStrip() const;

    // Every tab over the background already in hDC, with the owner's font.
    void Paint(HDC hDC) const;
    bool Touches(const RECT& rcClip) const noexcept;

    // The owner's WM_NCHITTEST at a client point, with the hit code it answers.
    void OnHitTest(POINT pt, LRESULT hit);
    // WM_MOUSELEAVE (bClient) or WM_NCMOUSELEAVE.
    void OnMouseLeave(bool bClient);
    // A mouse message of the owner at a client point: what the owner must do.
    TabMouseAction ActionFor(UINT uMsg, POINT pt) const noexcept;

    // The tooltip's part of the owner's message loop and of its WM_NOTIFY; true when handled.
    void RelayToTip(MSG* pMsg) const;
    bool OnNotify(NMHDR* pHeader) const;

private:
    void CreateTooltip();
    void SetTip(bool bActive);

    HWND m_hOwner = nullptr;
    CTabList m_tabs;
    int m_nCurrent = 0;
    TabHover m_hover;
    COwnedImageList m_ilBack;
    COwnedImageList m_ilClose;
    COwnedWindow m_wndTip;
    std::wstring m_strTip;
    bool m_bTipActive = false;
    bool m_bTrackingLeave = false;
};
