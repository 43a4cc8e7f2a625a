// An off-screen bitmap of a target DC's format, painted into and copied to the target in one
// BitBlt, so a control never shows a half-drawn state.
#pragma once

#include "framework/Handles.h"

class CDoubleBuffer {
public:
    // Empty (false) when the size is not positive or the system refuses the DC or bitmap.
    CDoubleBuffer(HDC hTarget, int nWidth, int nHeight) noexcept
            : m_hTarget(hTarget), m_nWidth(nWidth), m_nHeight(nHeight)
    {
        if (nWidth <= 0 || nHeight <= 0)
            return;
        m_dc.Reset(::CreateCompatibleDC(hTarget));
        m_bitmap.Reset(::CreateCompatibleBitmap(hTarget, nWidth, nHeight));
        if (m_dc && m_bitmap)
            m_hOld = ::SelectObject(m_dc.Get(), m_bitmap.Get());
    }
    CDoubleBuffer(const CDoubleBuffer&) = delete;
    CDoubleBuffer& operator=(const CDoubleBuffer&) = delete;
    ~CDoubleBuffer()
    {
        if (m_hOld && m_hOld != HGDI_ERROR)
            ::SelectObject(m_dc.Get(), m_hOld);
    }

    explicit operator bool() const noexcept { return m_hOld && m_hOld != HGDI_ERROR; }
    HDC DC() const noexcept { return m_dc.Get(); }

    // Copies the whole buffer to the target at (x, y).
    void Present(int x = 0, int y = 0) const noexcept
    {
        if (*this)
            ::BitBlt(m_hTarget, x, y, m_nWidth, m_nHeight, m_dc.Get(), 0, 0, SRCCOPY);
    }

private:
    HDC m_hTarget;
    int m_nWidth;
    int m_nHeight;
    COwnedMemoryDC m_dc;
    COwnedBitmap m_bitmap;
    HGDIOBJ m_hOld = nullptr;
};
