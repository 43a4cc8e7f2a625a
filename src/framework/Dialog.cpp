#include "framework/Dialog.h"

#include "framework/App.h"

namespace {

// Posted to the dialog itself so that EndDialog from another thread wakes the loop; the UI thread
// then carries out the end (windows belong to their thread).
constexpr UINT kEndDialogMessage = WM_APP + 0x3F00;

// Kept on an owner of this thread while modal dialogs of the thread run over it: their number,
// shifted, and in the lowest bit whether the last of them to end enables the owner again. Another
// process disabling the owner (a child's modal box) leaves no mark, so the owner can tell the two
// holds apart.
constexpr wchar_t kModalHoldProperty[] = L"Kavrin.ModalHold";
constexpr UINT_PTR kEnableOwnerBit = 1;

UINT_PTR ModalHold(HWND hOwner) noexcept
{
    return reinterpret_cast<UINT_PTR>(::GetPropW(hOwner, kModalHoldProperty));
}

void SetModalHold(HWND hOwner, UINT_PTR hold) noexcept
{
    if (hold >> 1)
        ::SetPropW(hOwner, kModalHoldProperty, reinterpret_cast<HANDLE>(hold));
    else
        ::RemovePropW(hOwner, kModalHoldProperty);
}

bool IsOfThisThread(HWND hWnd) noexcept
{
    return hWnd && ::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId();
}

}  // namespace

CDialog::CDialog(UINT nTemplateId, HWND hOwner) noexcept : m_nTemplateId(nTemplateId), m_hOwner(hOwner) {}

CDialog::~CDialog()
{
    // A dialog window never outlives its object.
    DestroyWindow();
}

bool CDialog::CreateFromTemplate(HWND hOwner)
{
    if (m_hWnd)
        return false;
    m_bEnding = false;
    m_nResult = IDCANCEL;
    HWND hWnd = ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_nTemplateId), hOwner,
                                     StaticDialogProc, reinterpret_cast<LPARAM>(this));
    return hWnd != nullptr;
}

bool CDialog::Create(HWND hOwner)
{
    m_hOwner = hOwner;
    m_bModal = false;
    if (!CreateFromTemplate(hOwner))
        return false;
    if (m_bEnding) {
        DestroyWindow();
        return false;
    }
    return true;
}

INT_PTR CDialog::DoModal()
{
    m_bModal = true;
    HWND hOwner = m_hOwner && ::IsWindow(m_hOwner) ? m_hOwner : nullptr;
    // Only an owner we disabled, or one handed to us, is enabled again; over an owner of this thread
    // the last dialog to end does it.
    bool bDisabledOwner = hOwner && ::IsWindowEnabled(hOwner);
    if (bDisabledOwner)
        ::EnableWindow(hOwner, FALSE);
    const bool bMarkOwner = IsOfThisThread(hOwner);
    if (bMarkOwner)
        SetModalHold(hOwner, (ModalHold(hOwner) + 2) | (bDisabledOwner ? kEnableOwnerBit : 0));

    INT_PTR nResult = -1;
    if (CreateFromTemplate(hOwner))
        nResult = RunModalLoop();

    bool bEnableOwner = bDisabledOwner;
    if (bMarkOwner && ::IsWindow(hOwner)) {
        const UINT_PTR hold = ModalHold(hOwner);
        const UINT_PTR left = hold >= 2 ? hold - 2 : 0;
        bEnableOwner = (left >> 1) == 0 && (hold & kEnableOwnerBit);
        SetModalHold(hOwner, left);
    }
    if (bEnableOwner)
        ::EnableWindow(hOwner, TRUE);
    if (m_hWnd) {
        // Hand activation back before the window goes, so the owner does not fall behind others.
        if (hOwner && ::GetActiveWindow() == m_hWnd)
            ::SetActiveWindow(hOwner);
        DestroyWindow();
    }
    m_bModal = false;
    return nResult;
}

bool CDialog::HoldsOwner(HWND hOwner) noexcept
{
    return IsOfThisThread(hOwner) && (ModalHold(hOwner) >> 1) != 0;
}

void CDialog::HandOwnerToModal(HWND hOwner) noexcept
{
    if (HoldsOwner(hOwner))
        SetModalHold(hOwner, ModalHold(hOwner) | kEnableOwnerBit);
}

INT_PTR CDialog::RunModalLoop()
{
    bool bShowOnIdle = !(::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_VISIBLE);
    MSG msg;
    while (!m_bEnding && ::IsWindow(m_hWnd)) {
        if (bShowOnIdle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
            bShowOnIdle = false;
            continue;
        }
        BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT ends this loop and must still reach the outer one.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return IDCANCEL;
        }
        if (got == -1)
            return -1;
        if (msg.hwnd == m_hWnd && msg.message == kEndDialogMessage)
            continue;
        CWinApp::ProcessMessage(msg);
    }
    return m_bEnding ? m_nResult.load() : IDCANCEL;
}

void CDialog::EndDialog(INT_PTR nResult) noexcept
{
    m_nResult = nResult;
    m_bEnding = true;
    if (m_hWnd)
        ::PostMessageW(m_hWnd, kEndDialogMessage, 0, 0);
}

bool CDialog::BindControl(int nId, CWnd& control)
{
    HWND hCtrl = GetDlgItem(nId);
    return hCtrl && control.SubclassWindow(hCtrl);
}

BOOL CDialog::OnInitDialog()
{
    return TRUE;
}

void CDialog::OnOK()
{
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

LRESULT CDialog::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_COMMAND:
        // A menu or accelerator command, or a click of the button itself: its other notifications
        // (an owner-drawn button's double click among them) are no command.
        if (lParam == 0 ||
            (HIWORD(wParam) == BN_CLICKED && reinterpret_cast<HWND>(lParam) == GetDlgItem(LOWORD(wParam)))) {
            if (LOWORD(wParam) == IDOK) {
                OnOK();
                return 0;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                OnCancel();
                return 0;
            }
        }
        break;
    default:
        if (uMsg == kEndDialogMessage) {
            // A modeless dialog ends here; a modal one is ended by its loop.
            if (!m_bModal && m_bEnding)
                DestroyWindow();
            return 0;
        }
        break;
    }
    return CWnd::WindowProc(uMsg, wParam, lParam);
}

INT_PTR CALLBACK CDialog::StaticDialogProc(HWND hWnd, UINT uMsg, WPARAM, LPARAM lParam)
{
    if (uMsg != WM_INITDIALOG)
        return FALSE;
    CDialog* pDlg = reinterpret_cast<CDialog*>(lParam);
    // From here on the dialog's messages reach WindowProc first; the dialog manager's own
    // processing stays underneath as the default.
    if (!pDlg || !pDlg->SubclassWindow(hWnd))
        return TRUE;
    try {
        return pDlg->OnInitDialog();
    } catch (...) {
        return TRUE;
    }
}
