// The login page over the login background: the game site's start page, dragged by its
// background, talking to the launcher through app: addresses ("loadgame", "exitgame",
// "minimize") and opening the QQ sign-in window for the game-room server's sign-in page.
#pragma once

#include "pages/DHtmDlgEx.h"
#include "login/QQLogin.h"

#include <memory>
#include <string>
#include <vector>

class CDialog;

// The main window that started this process, as its command line gave it.
struct CLoginPeer {
    HWND hPeerWindow = nullptr;
    long nPeerTabCount = 0;
};

class CLoginDlg : public CDHtmDlgEx {
public:
    // pEndTarget: the window a command ends (the login background); null: the parent window's
    // object, when it is a dialog of ours.
    CLoginDlg(const CLoginPeer& peer, CDialog* pEndTarget = nullptr);
    ~CLoginDlg() override;

    std::wstring m_sStartAddress;  // StartAddress: LoginPageAddress
    CQQLogin* QQWindow() const noexcept { return m_pQQWindow.get(); }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnBeforeNavigate2(const wchar_t* pszUrl, bool& bCancel) override;
    void OnNavigateComplete(const wchar_t* pszUrl, bool bTopLevel) override;
    std::span<const PageEventRow> PageEventRows() const override;
    void OnPageDrag(PageAction action) override;

private:
    void LoadGame(const wchar_t* pszUrl);
    void Minimize();
    void EndParent(INT_PTR nResult);
    void OpenQQWindow(const wchar_t* pszUrl);

    CLoginPeer m_peer;
    CDialog* m_pEndTarget;
    std::wstring m_sQQSignInPrefix;
    std::vector<std::wstring> m_allowedDomains;  // a game address must lie in one of them
    std::unique_ptr<CQQLogin> m_pQQWindow;       // QQWindow
    bool m_bRefusing = false;
};
