// Helpers shared by the skinned controls: the parent's skin behind a control, image lists cut from
// keyed strips, and control windows of system classes made for our objects.
#pragma once

#include "ui/SkinPixels.h"

#include "framework/Handles.h"
#include "framework/Wnd.h"

// The transparent-child protocol: the parent paints its whole skin into the control's own DC,
// shifted by the control's offset inside the parent, so exactly the part behind the control lands
// in it. The DC's mapping is left as it was.
void PaintParentBackground(HWND hChild, HDC hDC);

SIZE GetBitmapSize(HBITMAP hBitmap) noexcept;

// nFrames equal frames side by side (frame width = strip width / nFrames), 24-bit colour with a mask
// made from the key colour 0xFF00FF. Null when the strip is null or a frame would be empty. The strip
// itself is not changed and stays the caller's.
COwnedImageList MakeKeyedImageList(HBITMAP hStrip, int nFrames, int nGrow);

// A window of a system control class subclassed onto `control`. The skinned controls destroy their
// window with themselves, whether it was made here or bound from a dialog template.
bool CreateControlWindow(CWnd& control, LPCWSTR className, LPCWSTR text, DWORD dwStyle, const RECT& rc, HWND hParent,
                         UINT nId);
