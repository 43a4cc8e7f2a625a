// The login window: a borderless background with per-pixel transparency (PNG 129 through
// UpdateLayeredWindow) carrying the login page at a fixed offset. DoModal gives IDOK when the main
// window accepted a login, IDCANCEL when it was abandoned or refused.
#pragma once

#include "login/LoginDlg.h"
#include "framework/Dialog.h"

class CLoginBkDlg : public CDialog {
public:
    CLoginBkDlg(HWND hOwner, const CLoginPeer& peer);
    ~CLoginBkDlg() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    friend class CLoginBkDlgTestAccess;  // LoginBkDlgTestAccess.h

    bool PaintPicture();
    void PlaceLoginDialog();

    int m_nPictureWidth = 0;
    int m_nPictureHeight = 0;
    CLoginDlg m_loginDlg;
};
