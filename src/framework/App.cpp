#include "framework/App.h"

#include "framework/Wnd.h"

namespace {
CWinApp* g_pApp = nullptr;
}

CWinApp::CWinApp() noexcept
{
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    if (g_pApp == this)
        g_pApp = nullptr;
}

CWinApp* CWinApp::Instance() noexcept
{
    return g_pApp;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return m_nQuitCode;
}

int CWinApp::RunApplication()
{
    if (InitInstance())
        m_nQuitCode = Run();
    return ExitInstance();
}

int CWinApp::Run()
{
    MSG msg;
    for (;;) {
        BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(msg.wParam);
        if (got == -1)
            return -1;
        ProcessMessage(msg);
    }
}

bool CWinApp::PreTranslateThroughAncestors(MSG& msg)
{
    // Parents first, then from a top-level window on to its owner: a message box or login window
    // owned by the main window passes its keys to it too. Only windows of this process answer: a
    // game window parented into another process's window stops at its own top. The bound keeps a
    // broken chain from looping.
    HWND hDesktop = ::GetDesktopWindow();
    HWND hWnd = msg.hwnd;
    for (int nDepth = 0; hWnd && hWnd != hDesktop && nDepth < 64; ++nDepth) {
        CWnd* pWnd = CWnd::FromHandle(hWnd);
        if (pWnd && pWnd->PreTranslateMessage(&msg))
            return true;
        HWND hParent = ::GetAncestor(hWnd, GA_PARENT);
        hWnd = hParent && hParent != hDesktop ? hParent : ::GetWindow(hWnd, GW_OWNER);
    }
    return false;
}

void CWinApp::ProcessMessage(MSG& msg)
{
    if (PreTranslateThroughAncestors(msg))
        return;
    // The dialog manager of the nearest dialog of ours around the target (Tab, Enter, Esc, mnemonics).
    for (HWND hWnd = msg.hwnd; hWnd; hWnd = ::GetAncestor(hWnd, GA_PARENT)) {
        if (hWnd == ::GetDesktopWindow())
            break;
        wchar_t cls[16] = {};
        if (::GetClassNameW(hWnd, cls, 16) && lstrcmpW(cls, L"#32770") == 0 && CWnd::FromHandle(hWnd)) {
            if (::IsDialogMessageW(hWnd, &msg))
                return;
            break;
        }
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
}
