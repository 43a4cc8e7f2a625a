// Image push button: four frames (normal, hover, pressed, disabled) from a keyed strip over the
// parent's skin, an optional centred label, hover after the pointer rests 10 ms, and a tooltip.
// Clicks reach the parent as BN_CLICKED.
#pragma once

#include "framework/Handles.h"
#include "framework/Wnd.h"
#include "ui/ChildBackground.h"

#include <string>

class CBtnEx : public CWnd {
public:
    CBtnEx() noexcept = default;
    ~CBtnEx() override;

    // A visible child push button with an empty text, owner-drawn like one bound from a template.
    bool Create(HWND hParent, const RECT& rc, UINT nId);

    // Rebuilds the frames from the strip (the strip stays the caller's); bResize sizes the button to
    // one frame. The drawing size is the window size taken here.
    BOOL SetImage(HBITMAP hStrip, BOOL bResize);
    void SetTooltip(LPCWSTR lpTip);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The caller sets the label and its colour, then invalidates the button with erase.
    BOOL m_bTracking = FALSE;
    BOOL m_bHover = FALSE;
    RECT m_rcWnd{};
    std::wstring m_strText;
    COLORREF m_clrText = 0;
    COwnedImageList m_imgList;
    BOOL m_bPressed = FALSE;
    BOOL m_bTipOn = FALSE;
    COwnedWindow m_tip;
    std::wstring m_strTip;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnReflectedMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    virtual void DrawItem(const DRAWITEMSTRUCT& dis);

private:
    void StoreWindowRect() noexcept;
    void DrawFrame(HDC hDC, int nFrame, int nWidth, int nHeight) const;
    void DrawLabel(HDC hDC, bool bDisabled) const;
};
