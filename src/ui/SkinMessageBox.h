// The launcher's only message box: the standard dialog skin with the caption in its title band, the
// message centred below it line by line, and one or two image buttons. Takes the arguments and
// returns the result codes of the Win32 message box (MB_OK, MB_OKCANCEL, MB_YESNO; IDOK, IDCANCEL,
// IDYES, IDNO). Closing the box gives IDCANCEL; Enter and Esc do nothing.
#pragma once

#include "framework/Handles.h"
#include "ui/BtnEx.h"
#include "ui/DlgEx.h"

#include <string>

// Modal. A null owner means the application's main window (its last active pop-up) when there is
// one, otherwise none; the box is centred over its owner or the screen. -1 when it cannot be shown.
int SkinMessageBox(HWND hOwner, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);

class CMessageBox : public CDlgEx {
public:
    explicit CMessageBox(HWND hParent) noexcept;
    ~CMessageBox() override;

    // Takes the four pictures; null strings count as empty. Called before the box is shown.
    void SetContent(UINT uType, LPCWSTR lpCaption, LPCWSTR lpText, HBITMAP hBack, HBITMAP hClose, HBITMAP hBtn1,
                    HBITMAP hBtn2);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    COwnedBitmap m_hbmBack;  // handed to the skin when the box opens
    COwnedBitmap m_hbmClose;
    COwnedBitmap m_hbmBtn1;  // also gives the button size of the layout
    COwnedBitmap m_hbmBtn2;
    std::wstring m_strText;
    std::wstring m_strCaption;
    UINT m_nType = 0;
    int m_nLines = 1;
    HFONT m_pFont = nullptr;  // the template's font, owned by the dialog
    COLORREF m_clrText = 0;
    CBtnEx m_btn1;
    CBtnEx m_btn2;

private:
    bool m_bInPaint = false;
    void PaintClient(HDC hDC);
    SIZE MeasureText(HDC hDC) const;
    void DrawMessage(HDC hDC) const;
    void CreateButtons();
};
