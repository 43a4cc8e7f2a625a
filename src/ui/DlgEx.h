// Skinned dialog base: picture background and outline in place of the system frame, caption icon
// and title, up to three image caption buttons, dragging and optional sizing, and a maximise
// imitated inside the work area. Children paint the skin behind themselves by sending this window
// WM_ERASEBKGND with their own DC (its window origin set to their offset in this window); only the
// part that DC can show is composed.
#pragma once

#include "framework/Dialog.h"
#include "framework/Handles.h"
#include "ui/BtnEx.h"
#include "ui/SkinSlices.h"

enum : UINT {
    IDC_SKIN_CLOSE = 50000,
    IDC_SKIN_MIN = 50001,
    IDC_SKIN_MAX = 50002,
};

class CDlgEx : public CDialog {
public:
    CDlgEx(UINT nIDTemplate, HWND hParent) noexcept;
    ~CDlgEx() override;

    // Takes hBack, hMax and hRestore; hClose and hMin are copied into the buttons and stay the
    // caller's. A null button strip leaves that button out. nBackMode is a SkinBackMode.
    BOOL SetSkin(HBITMAP hBack, HBITMAP hClose, HBITMAP hMin, HBITMAP hMax, HBITMAP hRestore, BOOL bSizeToBack,
                 int nBackMode);
    void SetTitle(LPCWSTR lpTitle);
    void UpdateRegion();
    void InvalidateCaptionButtons();

    virtual void OnCloseButton();
    virtual void OnMinButton();
    virtual void OnMaxButton();
    virtual void ShowMaxState(BOOL bMaximized);

protected:
    BOOL OnInitDialog() override;
    // A subclass handling one of these messages itself calls this for the base work.
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The standard dialog skin shared by the small windows: caption band 30, frame 4, the close
    // button at the corner, picture 131 stretched around the band, and the title.
    void ApplyStandardDialogSkin(LPCWSTR pszTitle);
    // Centred on its owner while that is shown and not minimised, else on the work area, and kept
    // on the work area as far as it fits.
    void CentreOverOwner();

    int m_nCaptionHeight = -1;  // -1: the whole window is caption
    int m_nBtnRight = 5;
    int m_nBtnTop = 1;
    int m_nBtnGap = 0;
    int m_nBorder = 3;
    COLORREF m_clrTitle = RGB(255, 255, 255);
    int m_nTitleWeight = FW_NORMAL;
    COwnedBitmap m_bmpBack;
    CBtnEx m_btnClose;
    CBtnEx m_btnMin;
    CBtnEx m_btnMax;
    int m_nMaxWidth = 1440;
    int m_nMaxHeight = 900;
    RECT m_rcRestore{};  // screen
    BOOL m_bMaximized = FALSE;
    BOOL m_bResizable = FALSE;
    int m_nBackMode = 0;
    COwnedBitmap m_bmpMax;
    COwnedBitmap m_bmpRestore;

private:
    LRESULT OnEraseBkgnd(HDC hDC);
    LRESULT OnNcHitTest(LPARAM lParam);
    LRESULT OnNcLButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcLButtonDblClk(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDblClk(WPARAM wParam, LPARAM lParam);
    LRESULT OnSize(WPARAM wParam, LPARAM lParam);
    bool OnCommand(WPARAM wParam);

    // The skin of the window's rectangle rcPart (window coordinates) into hDC at the same place.
    void ComposeSkin(HDC hDC, const RECT& rcPart);
    void PaintCaptionText(HDC hDC, const SkinRect& part, int nWindowWidth);
    // The dialog's font in the title face and weight; kept while neither changes.
    HFONT TitleFont();
    bool HasSmallIcon() const noexcept;
    void CreateCaptionButton(CBtnEx& button, HBITMAP hStrip, int nRight, UINT nId, LPCWSTR lpTip);

    // Making a font for every paint costs more than composing a child's part of the skin.
    COwnedFont m_titleFont;
    LOGFONTW m_lfTitle{};
    int m_nTitleCellHeight = 0;
};
