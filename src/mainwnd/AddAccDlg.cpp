/*
 * Asks a yes/no question under a link and posts the answer to the owner window. The window is
 * created by the first ShowUnder and afterwards only hidden and shown again, so its controls and
 * skin are set up once. Losing the activation hides it without an answer.
 */
#include "mainwnd/AddAccDlg.h"

#include "mainwnd/AddAccDlgIds.h"
#include "protocol/Messages.h"
#include "ui/ImageIds.h"
#include "ui/SkinImage.h"
#include "ui/SkinSlices.h"

CAddAccDlg::CAddAccDlg() noexcept : CDlgEx(IDD_ADDACC, nullptr) {}

CAddAccDlg::~CAddAccDlg() = default;

void CAddAccDlg::DoDataExchange()
{
    BindControl(IDC_ADDACC_QUESTION, m_stcQuestion);
    BindControl(IDOK, m_btnYes);
    BindControl(IDCANCEL, m_btnNo);
}

BOOL CAddAccDlg::OnInitDialog()
{
    CDlgEx::OnInitDialog();
    DoDataExchange();
    SetTitle(L"登录其他账号");
    m_nCaptionHeight = 30;
    m_nBorder = 3;
    m_nBtnRight = 5;
    m_nBtnTop = 1;
    m_nBtnGap = 0;
    HINSTANCE hInst = ::GetModuleHandleW(nullptr);
    SetSkin(LoadSkinImage(hInst, IDB_ADD_ACCOUNT_BACK), nullptr, nullptr, nullptr, nullptr, TRUE, kBackFixed);
    // The dialog owns this one bitmap as a member and both buttons get its plain handle, so it
    // must last as long as they draw with it.
    m_bmpButton.Reset(LoadSkinImage(hInst, IDB_PUSH_BUTTON));
    for (CBtnEx* pButton : {&m_btnYes, &m_btnNo}) {
        if (pButton->GetSafeHwnd() && m_bmpButton)
            pButton->SetImage(m_bmpButton.Get(), TRUE);
    }
    m_stcQuestion.m_nLineSpace = 5;
    return TRUE;
}

bool CAddAccDlg::ShowUnder(HWND hParent, HWND hLink)
{
    // Only the call that creates the window uses hParent.
    if (!m_hWnd && !Create(hParent))
        return false;
    RECT rcLink{}, rcSelf{};
    ::GetWindowRect(hLink, &rcLink);
    ::GetWindowRect(m_hWnd, &rcSelf);
    // The size stays as it is; only the place changes. With a link ending at right 600, bottom 40
    // and a chooser 200 wide, its left edge lands at 400 and its top at 40.
    const int cx = rcSelf.right - rcSelf.left;
    const int cy = rcSelf.bottom - rcSelf.top;
    ::MoveWindow(m_hWnd, rcLink.right - cx, rcLink.bottom, cx, cy, TRUE);
    ::ShowWindow(m_hWnd, SW_SHOW);
    return true;
}

void CAddAccDlg::Hide() noexcept
{
    if (m_hWnd)
        ::ShowWindow(m_hWnd, SW_HIDE);
}

void CAddAccDlg::Answer(WPARAM wNewTab)
{
    // The parent of a pop-up is its owner.
    HWND hParent = GetOwner();
    // Posted, not sent, so the chooser is hidden without waiting for the owner to act on the
    // answer.
    if (hParent)
        ::PostMessageW(hParent, UM_NEWGAME, wNewTab, 0);
    Hide();
}

void CAddAccDlg::OnOK()
{
    Answer(1);
}

void CAddAccDlg::OnCancel()
{
    // Cancel is a real answer here: it asks for a new main window.
    Answer(0);
}

LRESULT CAddAccDlg::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_ACTIVATE: {
        const LRESULT result = CDlgEx::WindowProc(uMsg, wParam, lParam);
        // Hiding after an answer may bring this message as well; a second Hide changes nothing.
        if (LOWORD(wParam) == WA_INACTIVE)
            Hide();
        return result;
    }
    case WM_NCHITTEST:
        return HTCLIENT;  // neither dragged nor sized
    default:
        return CDlgEx::WindowProc(uMsg, wParam, lParam);
    }
}
