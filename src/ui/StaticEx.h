// Skinned label: text drawn over the parent's skin in the face "微软雅黑", wrapped between any two
// characters, growing downwards to show every line; an optional picture at its left; a link look
// (hand cursor, underline, hover colour) for labels with SS_NOTIFY, whose clicks reach the parent as
// STN_CLICKED.
#pragma once

#include "framework/Handles.h"
#include "framework/Wnd.h"

#include <string>

class CStaticEx : public CWnd {
public:
    CStaticEx() noexcept = default;
    ~CStaticEx() override;

    // A visible child static control; dwStyle adds SS_ and WS_ styles (SS_NOTIFY for a link).
    bool Create(HWND hParent, const RECT& rc, UINT nId, DWORD dwStyle, LPCWSTR lpText);

    void SetText(LPCWSTR lpText);
    // The picture's size and a one-frame copy of it; the bitmap stays the caller's.
    BOOL SetIcon(HBITMAP hBitmap);
    // Made on first use from the control's font and the overrides; kept until destruction.
    HFONT GetTextFont();
    // Lays out and draws the text into hDC, growing the control when it needs more lines.
    virtual int DrawTextLines(HDC hDC);

    // Settings written before the control is shown.
    std::wstring m_strText;
    int m_nFontWidth = 0;    // 0: the control font's width
    int m_nFontWeight = -1;  // -1: the control font's weight
    int m_nFontHeight = 0;   // 0: the control font's height
    BOOL m_bLink = FALSE;
    BOOL m_bUnderline = FALSE;
    COwnedFont m_font;
    COLORREF m_clrText = 0;
    COLORREF m_clrHover = 0;
    int m_nLineSpace = 3;
    BOOL m_bHoverColor = FALSE;
    BOOL m_bHover = FALSE;
    BOOL m_bTracking = FALSE;
    COwnedImageList m_imgIcon;
    int m_nIconWidth = 0;
    int m_nIconHeight = 0;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC hDC);
    UINT FormatFlags() const noexcept;
    COLORREF CurrentTextColor() const noexcept;
};
