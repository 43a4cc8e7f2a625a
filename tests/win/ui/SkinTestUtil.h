// Test helpers: a 32-bit buffer to paint into and read back, and a skinned dialog whose set-up a
// test chooses.
#pragma once

#include "framework/Handles.h"
#include "ui/DlgEx.h"
#include "ui/SkinImage.h"

#include "SkinTest.h"

#include <cstdint>
#include <functional>

// A top-down 32-bit section selected into its own memory DC.
class CPixelBuffer {
public:
    CPixelBuffer(int width, int height, std::uint32_t fill = 0x123456) : m_nWidth(width), m_nHeight(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* pBits = nullptr;
        m_bitmap.Reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0));
        m_pBits = static_cast<std::uint32_t*>(pBits);
        m_dc.Reset(::CreateCompatibleDC(nullptr));
        m_hOld = ::SelectObject(m_dc.Get(), m_bitmap.Get());
        for (int i = 0; i < width * height; ++i)
            m_pBits[i] = fill;
    }
    ~CPixelBuffer() { ::SelectObject(m_dc.Get(), m_hOld); }
    CPixelBuffer(const CPixelBuffer&) = delete;
    CPixelBuffer& operator=(const CPixelBuffer&) = delete;

    HDC DC() const noexcept { return m_dc.Get(); }
    int Width() const noexcept { return m_nWidth; }
    int Height() const noexcept { return m_nHeight; }
    // 0x00RRGGBB
    std::uint32_t At(int x, int y) const
    {
        ::GdiFlush();
        return m_pBits[y * m_nWidth + x] & 0xFFFFFF;
    }

private:
    int m_nWidth;
    int m_nHeight;
    COwnedBitmap m_bitmap;
    COwnedMemoryDC m_dc;
    HGDIOBJ m_hOld = nullptr;
    std::uint32_t* m_pBits = nullptr;
};

// 0x00RRGGBB from RGB components, as the buffers store them.
constexpr std::uint32_t Px(int r, int g, int b)
{
    return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

// The skin-painting state of a CDlgEx, opened up for the tests.
class CTestSkinDlg : public CDlgEx {
public:
    CTestSkinDlg() : CDlgEx(IDD_SKIN_TEST, nullptr) {}

    std::function<void(CTestSkinDlg&)> onInit;
    // System commands the window received, oldest first; swallowed (not run) when asked.
    std::vector<WPARAM> m_sysCommands;
    bool m_bSwallowSysCommands = false;

    using CDlgEx::m_bMaximized;
    using CDlgEx::m_bResizable;
    using CDlgEx::m_btnClose;
    using CDlgEx::m_btnMax;
    using CDlgEx::m_btnMin;
    using CDlgEx::m_nBorder;
    using CDlgEx::m_nBtnGap;
    using CDlgEx::m_nBtnRight;
    using CDlgEx::m_nBtnTop;
    using CDlgEx::m_nCaptionHeight;
    using CDlgEx::m_nMaxHeight;
    using CDlgEx::m_nMaxWidth;
    using CDlgEx::m_rcRestore;

    // Main-window set-up: caption 30, border 4, no margins, all three buttons, stretched picture.
    void UseMainWindowSkin(UINT nBack = IDB_MAIN_BACK)
    {
        m_nCaptionHeight = 30;
        m_nBorder = 4;
        m_nBtnRight = 0;
        m_nBtnTop = 0;
        m_nBtnGap = 0;
        HINSTANCE hInst = ::GetModuleHandleW(nullptr);
        COwnedBitmap close(LoadSkinImage(hInst, IDB_CLOSE_BUTTON));
        COwnedBitmap min(LoadSkinImage(hInst, IDB_MIN_BUTTON));
        SetSkin(LoadSkinImage(hInst, nBack), close.Get(), min.Get(), LoadSkinImage(hInst, IDB_MAX_BUTTON),
                LoadSkinImage(hInst, IDB_RESTORE_BUTTON), FALSE, kBackStretched);
    }

protected:
    BOOL OnInitDialog() override
    {
        CDlgEx::OnInitDialog();
        if (onInit)
            onInit(*this);
        return TRUE;
    }
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (uMsg == WM_SYSCOMMAND) {
            m_sysCommands.push_back(wParam);
            if (m_bSwallowSysCommands)
                return 0;
        }
        return CDlgEx::WindowProc(uMsg, wParam, lParam);
    }
};

inline void ResizeWindow(HWND hWnd, int cx, int cy)
{
    ::SetWindowPos(hWnd, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

inline RECT WindowRect(HWND hWnd)
{
    RECT rc{};
    ::GetWindowRect(hWnd, &rc);
    return rc;
}

// What a child at (x, y) of cx x cy receives through the transparent-child protocol.
inline void PaintAsChild(HWND hParent, int x, int y, CPixelBuffer& buffer)
{
    const int nSaved = ::SaveDC(buffer.DC());
    ::SetWindowOrgEx(buffer.DC(), x, y, nullptr);
    ::SendMessageW(hParent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(buffer.DC()), 0);
    ::RestoreDC(buffer.DC(), nSaved);
}
