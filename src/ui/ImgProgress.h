// Progress bar painted from a track picture and a fill picture over the parent's skin. The filled
// part is taken from both ends of the fill picture, so its rounded ends show at every position.
// Driven with the standard progress-bar messages (range 0 to 100 unless set otherwise).
#pragma once

#include "framework/Handles.h"
#include "framework/Wnd.h"

class CImgProgress : public CWnd {
public:
    CImgProgress() noexcept = default;
    ~CImgProgress() override;

    // A visible child progress control (for windows without a dialog template).
    bool Create(HWND hParent, const RECT& rc, UINT nId);

    // Takes ownership of both pictures and sizes the control to the track; the fill is centred in it.
    BOOL SetImages(HBITMAP hTrack, HBITMAP hFill);

    COwnedBitmap m_hbmTrack;
    COwnedBitmap m_hbmFill;
    RECT m_rcTrack{};
    RECT m_rcFill{};

protected:
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC hDC);
};
