// The gallery's windows: skinned dialogs of each kind, holding toolkit controls in their states.
#pragma once

#include "ui/BtnEx.h"
#include "ui/DlgEx.h"
#include "ui/ImgProgress.h"
#include "ui/StaticEx.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class EShownState { Normal, Hover, Pressed, Disabled };

// How a gallery window is skinned: metrics, pictures by resource id (0: none), title and size.
struct CGallerySkin {
    int nCaptionHeight = 30;
    int nBorder = 4;
    int nBtnRight = 0;
    int nBtnTop = 0;
    BOOL bResizable = FALSE;
    UINT nBack = 0, nClose = 0, nMin = 0, nMax = 0, nRestore = 0;
    BOOL bSizeToBack = FALSE;
    int nBackMode = 1;
    bool bColourKeyed = false;                     // a layered window whose key-coloured pixels are see-through
    EShownState closeState = EShownState::Normal;  // how the caption close button is shown
    const wchar_t* pszTitle = L"";
    SIZE size{0, 0};  // ignored when sized to the background
};

class CGalleryWindow : public CDlgEx {
public:
    using BuildFn = std::function<void(CGalleryWindow&)>;
    CGalleryWindow(POINT ptAt, CGallerySkin skin, BuildFn build);

    CBtnEx& AddButton(UINT nStrip, int x, int y, EShownState state, LPCWSTR lpLabel = L"", COLORREF clrLabel = 0,
                      SIZE size = SIZE{0, 0});
    CStaticEx& AddLabel(const RECT& rc, LPCWSTR lpText, COLORREF clrText, DWORD dwStyle = 0);
    CImgProgress& AddProgress(int x, int y, int nPos);
    HFONT DialogFont() const { return reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)); }

    // Runs when a button of this window is clicked.
    std::function<void(UINT nId)> m_onCommand;
    bool m_bQuitOnClose = false;

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    POINT m_ptAt;
    CGallerySkin m_skin;
    BuildFn m_build;
    UINT m_nNextId = 100;
    std::vector<std::unique_ptr<CBtnEx>> m_buttons;
    std::vector<std::unique_ptr<CStaticEx>> m_labels;
    std::vector<std::unique_ptr<CImgProgress>> m_bars;
    std::vector<COwnedBitmap> m_strips;  // button strips stay ours
};

// A picture with per-pixel alpha (the login artwork), composed over a dark ground and scaled by
// nPercent, in a plain popup window.
class CPictureWindow : public CWnd {
public:
    CPictureWindow(POINT ptAt, UINT nId, int nPercent);

protected:
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    COwnedBitmap m_picture;
    SIZE m_size{0, 0};
};
