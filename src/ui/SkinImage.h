// Skin pictures as GDI bitmaps: PNG resources with the key colour for transparency, and picture
// files painted over white. Every bitmap returned belongs to the caller.
#pragma once

#include "ui/ImageIds.h"
#include "ui/SkinPixels.h"

#include <windows.h>
#include <gdiplus.h>

// A PNG resource of type "PNG" as a keyed 32-bit bitmap; a standard bitmap resource of the same
// id is returned as it is. Null when neither exists or the data does not decode.
HBITMAP LoadSkinImage(HINSTANCE hInst, UINT nID);

// A decoded image as a bottom-up 32-bit section: opaque pixels kept, transparent ones clrKey,
// the rest composited over white. Null for an empty image or when the section cannot be made.
HBITMAP MakeKeyedBitmap(Gdiplus::GpBitmap* pImage, COLORREF clrKey);

// Any picture file GDI+ reads, painted over white into a 32-bit section; reports its size (0 x 0
// and null when the file is missing or unreadable). Uses the process-wide GDI+ session.
HBITMAP LoadPictureFile(LPCWSTR lpPath, int* pWidth, int* pHeight);
