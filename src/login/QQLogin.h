// The QQ sign-in window: a skinned frame titled "QQ账号安全登录" with the sign-in page below its
// caption. Created by the login dialog for each QQ sign-in; closing it destroys its windows only.
#pragma once

#include "login/QQHtml.h"
#include "ui/DlgEx.h"

#include <string>

class CQQLogin : public CDlgEx {
public:
    CQQLogin() noexcept;
    ~CQQLogin() override;

    void SetSignInAddress(const std::wstring& address) { m_page.m_sSignInAddress = address; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    friend class CQQLoginTestAccess;  // QQLoginTestAccess.h

    void PlacePage();

    CQQHtml m_page;
};
