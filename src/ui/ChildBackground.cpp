/*
 * Gives skinned controls what they have in common: the parent's picture as their background,
 * frames cut from a strip with a transparency mask, and a system-class window bound to a C++
 * object. The functions share no state. Failure shows as a zero size, a null list or false, and a
 * half-built result is not handed out.
 */
#include "ui/ChildBackground.h"

void PaintParentBackground(HWND hChild, HDC hDC)
{
    HWND hParent = ::GetParent(hChild);
    if (!hParent)
        return;
    RECT rcChild{}, rcParent{};
    ::GetWindowRect(hChild, &rcChild);
    ::GetWindowRect(hParent, &rcParent);
    // Saving the DC lets the shifted origin be undone. For a control 40 right of and 10 below the
    // parent's corner, the origin (40,10) makes the parent's pixel (40,10) land on the control's
    // (0,0).
    int nSaved = ::SaveDC(hDC);
    ::SetWindowOrgEx(hDC, rcChild.left - rcParent.left, rcChild.top - rcParent.top, nullptr);
    ::SendMessageW(hParent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hDC), 0);
    ::RestoreDC(hDC, nSaved);
}

SIZE GetBitmapSize(HBITMAP hBitmap) noexcept
{
    BITMAP bm{};
    if (!hBitmap || !::GetObjectW(hBitmap, sizeof(bm), &bm))
        return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

COwnedImageList MakeKeyedImageList(HBITMAP hStrip, int nFrames, int nGrow)
{
    SIZE size = GetBitmapSize(hStrip);
    // The division rounds down: 103 pixels in 4 frames give 25 each, while a strip of 3 pixels
    // gives 0 and is refused.
    int nFrameWidth = nFrames > 0 ? size.cx / nFrames : 0;
    if (nFrameWidth <= 0 || size.cy <= 0)
        return COwnedImageList();
    COwnedImageList list(::ImageList_Create(nFrameWidth, size.cy, ILC_COLOR24 | ILC_MASK, nFrames, nGrow));
    if (!list)
        return list;

    // Making the mask blackens the key pixels of the bitmap it is given: hand it a copy.
    CWindowDC screen(nullptr);
    COwnedMemoryDC srcDC(::CreateCompatibleDC(screen.Get()));
    COwnedMemoryDC copyDC(::CreateCompatibleDC(screen.Get()));
    COwnedBitmap copy(::CreateCompatibleBitmap(screen.Get(), size.cx, size.cy));
    if (!srcDC || !copyDC || !copy)
        return COwnedImageList();
    {
        // Both bitmaps must leave their DCs before ImageList_AddMasked uses the copy, so the block
        // ends the selections first. A bitmap fits into only one DC at a time, so the caller must
        // not have the strip selected either.
        CSelectObject selSrc(srcDC.Get(), hStrip);
        CSelectObject selCopy(copyDC.Get(), copy.Get());
        ::BitBlt(copyDC.Get(), 0, 0, size.cx, size.cy, srcDC.Get(), 0, 0, SRCCOPY);
    }
    if (::ImageList_AddMasked(list.Get(), copy.Get(), SKIN_KEY_COLOR) < 0)
        return COwnedImageList();
    return list;
}

bool CreateControlWindow(CWnd& control, LPCWSTR className, LPCWSTR text, DWORD dwStyle, const RECT& rc, HWND hParent,
                         UINT nId)
{
    // An object already bound to a window is refused; its old window has to be destroyed first.
    if (control.GetSafeHwnd())
        return false;
    HWND hWnd =
        ::CreateWindowExW(0, className, text, dwStyle, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, hParent,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nId)), ::GetModuleHandleW(nullptr), nullptr);
    if (!hWnd)
        return false;
    // Without the binding no object would look after the new window, so it is destroyed at once.
    if (!control.SubclassWindow(hWnd)) {
        ::DestroyWindow(hWnd);
        return false;
    }
    return true;
}
