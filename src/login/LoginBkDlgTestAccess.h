// The tests' view of the login window: the page it carries and the size of its picture. Only the
// tests include this header (tools/check-layers.py holds to it).
#pragma once

#include "login/LoginBkDlg.h"

class CLoginBkDlgTestAccess {
public:
    static CLoginDlg& LoginDialog(CLoginBkDlg& bk) noexcept { return bk.m_loginDlg; }
    static int PictureWidth(const CLoginBkDlg& bk) noexcept { return bk.m_nPictureWidth; }
    static int PictureHeight(const CLoginBkDlg& bk) noexcept { return bk.m_nPictureHeight; }
};
