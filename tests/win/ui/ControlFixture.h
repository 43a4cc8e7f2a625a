// Shared pieces of the control tests: a parent whose skin is a coordinate pattern (so the part a
// child shows proves its offset), keyed test pictures, and read-back of a control's painting.
#pragma once

#include "framework/Handles.h"
#include "framework/Wnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

constexpr COLORREF kKey = RGB(255, 0, 255);

// The skin pixel at window point (x, y) of the pattern parent.
constexpr COLORREF SkinAt(int x, int y)
{
    return RGB(x & 0xFF, y & 0xFF, 0x55);
}

// A frameless parent that paints the pattern into whatever DC its WM_ERASEBKGND receives.
class CPatternParent : public CWnd {
public:
    CPatternParent(int nWidth = 300, int nHeight = 200);
    int m_nClicks = 0;
    int m_nLastClickId = 0;

protected:
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    COwnedBitmap m_skin;
    int m_nWidth, m_nHeight;
};

// A 32-bit top-down picture whose pixels come from colourAt(x, y).
HBITMAP MakePicture(int nWidth, int nHeight, const std::function<COLORREF(int, int)>& colourAt);

// The pixels a window paints for WM_PRINTCLIENT, read back from a memory DC.
class CCapture {
public:
    explicit CCapture(HWND hWnd);
    COLORREF At(int x, int y) const;
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    int Count(COLORREF clr) const;
    int CountIn(COLORREF clr, const RECT& rc) const;

private:
    int m_nWidth = 0, m_nHeight = 0;
    std::vector<COLORREF> m_pixels;
};

// Runs the thread's messages for a while (hover timers, posted mouse messages).
void PumpMessages(DWORD dwMs);

// A non-antialiased font, so text pixels carry exactly the text colour.
HFONT MakeCrispFont(int nHeight);
