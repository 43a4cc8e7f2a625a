#include "gamewnd/MainFrame.h"

#include "base/AppConstants.h"
#include "gamewnd/GameWindowPageRules.h"
#include "framework/App.h"
#include "framework/Foreground.h"
#include "keys/Hotkeys.h"
#include "protocol/Messages.h"

namespace {

const wchar_t kFrameClass[] = L"KavrinGameFrame";
const UINT_PTR kTimerCloseSweep = 5;
const UINT_PTR kTimerBringForward = 6;
const DWORD kWatchdogPeriodMs = 800;
const UINT kCloseSweepDelayMs = 130;
const UINT kBringForwardDelayMs = 10;

GameKeyAction ActionFor(const MSG& msg, const GameHotkeys& keys) noexcept
{
    return GameKeyActionFor(msg.message, msg.wParam, msg.lParam, CurrentModifiers(), keys);
}

}  // namespace

CMainFrame::CMainFrame(CGameWindowState state, std::unique_ptr<CGameWindowServices> pServices)
        : m_state(std::move(state)),
          m_pServices(pServices ? std::move(pServices) : std::make_unique<CGameWindowServices>()), m_view(*this)
{
}

CMainFrame::~CMainFrame()
{
    m_watchdog.Stop();
    DestroyWindow();
}

bool CMainFrame::IsSidePage() const noexcept
{
    return IsSidePageAddress(m_state.strGameAddress, m_state.strWebGamePageAddress);
}

bool CMainFrame::Create()
{
    if (!RegisterClass(kFrameClass, CS_DBLCLKS, nullptr, nullptr, nullptr))
        return false;
    // An ordinary frame at first, 10 x 10 and without a menu; WM_CREATE takes it out of the
    // taskbar and into its peer.
    const RECT rc{0, 0, 10, 10};
    if (!CreateEx(WS_EX_APPWINDOW | WS_EX_CLIENTEDGE, kFrameClass, AppCaption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                  rc, nullptr, nullptr))
        return false;
    m_view.OnInitialUpdate();
    return true;
}

LRESULT CMainFrame::OnCreate()
{
    LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    style &= ~static_cast<LONG_PTR>(WS_CAPTION | WS_THICKFRAME);
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, style);
    LONG_PTR exStyle = ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
    exStyle &= ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE | WS_EX_APPWINDOW);
    exStyle |= WS_EX_TOOLWINDOW;
    ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, exStyle);
    // Back to 10 x 10: with its caption the system had made it as large as a caption needs.
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 10, 10, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    RECT rcClient{};
    ::GetClientRect(m_hWnd, &rcClient);
    if (!m_view.Create(m_hWnd, rcClient))
        return -1;

    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    HWND hPeer = m_state.hPeerWindow;
    // Watching starts before the re-parenting: under Wine this thread may no longer see the peer
    // as a window once the frame is its child, and the peer's process is found through it.
    m_watchdog.Start(hPeer, kWatchdogPeriodMs);
    if (::IsWindow(hPeer)) {
        // Posted before the re-parenting: the peer may take it before or after, nothing depends on it.
        ::PostMessageW(hPeer, UM_ATTACHWND, reinterpret_cast<WPARAM>(m_hWnd), IsSidePage() ? 1 : 0);
        ::SetParent(m_hWnd, hPeer);
    }
    m_keys = m_pServices->LoadHotkeys();
    return 0;
}

void CMainFrame::PlaceInPeer()
{
    RECT rc{};
    if (::GetClientRect(m_state.hPeerWindow, &rc)) {
        const GameFrameRect place = GameFrameRectIn(rc.right - rc.left, rc.bottom - rc.top);
        ::MoveWindow(m_hWnd, place.x, place.y, place.cx, place.cy, TRUE);
    }
    ::ShowWindow(m_hWnd, SW_SHOW);
}

bool CMainFrame::FiltersMessage(const MSG& msg) const noexcept
{
    const GameKeyAction action = ActionFor(msg, m_keys);
    return action != GameKeyAction::PassOn && action != GameKeyAction::Close;
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    switch (ActionFor(*pMsg, m_keys)) {
    case GameKeyAction::ForwardToPeer:
        ::PostMessageW(m_state.hPeerWindow, pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    case GameKeyAction::OpenFavourites:
        OpenFavourites();
        return TRUE;
    case GameKeyAction::SwallowF5:
        return TRUE;
    case GameKeyAction::RefreshGame:
        if (g_pGameView) {
            m_pServices->DropCachedLoader();
            g_pGameView->Browser().Refresh();
        }
        return TRUE;
    case GameKeyAction::Close:
        // A browser message box raised while the page goes must not hold the close up.
        ::SetTimer(m_hWnd, kTimerCloseSweep, kCloseSweepDelayMs, nullptr);
        return FALSE;
    case GameKeyAction::PassOn:
        break;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

CMainFrame::CQuestionScope::CQuestionScope(CMainFrame& frame) noexcept : m_frame(frame)
{
    m_frame.m_closeGate.EnterQuestion();
}

CMainFrame::CQuestionScope::~CQuestionScope()
{
    // Posted: the close comes once the page event or key that asked has returned.
    if (m_frame.m_closeGate.LeaveQuestion())
        ::PostMessageW(m_frame.m_hWnd, WM_CLOSE, 0, 0);
}

void CMainFrame::EnterGame(const EnterGameRequest& request)
{
    CQuestionScope question(*this);
    m_pServices->EnterGame(m_state.hPeerWindow, request, *this);
}

void CMainFrame::OpenFavourites()
{
    CQuestionScope question(*this);
    m_pServices->OpenFavourites(m_state.hPeerWindow, m_state.pPageTitle ? *m_state.pPageTitle : std::wstring(),
                                m_state.pPageUrl ? *m_state.pPageUrl : std::wstring());
}

bool CMainFrame::Closing() const
{
    // A quit that ended a question's loop is posted again for the outer loop: it is still there.
    MSG msg;
    return m_closeGate.CloseWaiting() || ::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
}

void CMainFrame::EndQuestions()
{
    // The questions are the dialogs of this thread; each counts its close as a cancel.
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM) -> BOOL {
            wchar_t className[8] = {};
            if (::GetClassNameW(hWnd, className, 8) && ::lstrcmpW(className, L"#32770") == 0)
                ::PostMessageW(hWnd, WM_CLOSE, 0, 0);
            return TRUE;
        },
        0);
}

void CMainFrame::RemoveBrowserMessageBox()
{
    for (const wchar_t* pszTitle : {L"来自网页的消息", L"Windows Internet Explorer", L"Microsoft Internet Explorer"}) {
        if (HWND hBox = ::FindWindowW(L"#32770", pszTitle)) {
            // Only a box of this thread can be destroyed; another one stays.
            ::DestroyWindow(hBox);
            return;
        }
    }
}

void CMainFrame::BringPeerForward()
{
    // The peer's own thread joins the foreground's input: it is the peer that must rise, without
    // taking the activation from the window the player is in.
    HWND hPeer = m_state.hPeerWindow;
    BringWindowForward(hPeer, ::GetWindowThreadProcessId(hPeer, nullptr), ForwardActivation::None);
}

void CMainFrame::OnTimer(UINT_PTR nId)
{
    switch (nId) {
    case kTimerCloseSweep:
        ::KillTimer(m_hWnd, kTimerCloseSweep);
        RemoveBrowserMessageBox();
        break;
    case kTimerBringForward:
        ::KillTimer(m_hWnd, kTimerBringForward);
        BringPeerForward();
        break;
    default:
        break;
    }
}

LRESULT CMainFrame::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_CREATE:
        return OnCreate();
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED && m_view.GetSafeHwnd()) {
            RECT rc{};
            ::GetClientRect(m_hWnd, &rc);
            ::MoveWindow(m_view, 0, 0, rc.right, rc.bottom, TRUE);
        }
        return 0;
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case UM_SETMUTE:
        if (m_mute.Take(wParam))
            m_pServices->ApplyMute(wParam);
        return 0;
    case UM_RELOADHOTKEYS:
        m_keys = m_pServices->LoadHotkeys();
        return 0;
    case WM_CLOSE:
        switch (m_closeGate.OnCloseRequest()) {
        case CloseRequestStep::CloseNow:
            break;
        case CloseRequestStep::EndQuestions:
            EndQuestions();
            return 0;
        case CloseRequestStep::Waiting:
            return 0;
        }
        break;
    case WM_MOUSEACTIVATE:
        ::SetTimer(m_hWnd, kTimerBringForward, kBringForwardDelayMs, nullptr);
        break;
    case WM_DESTROY:
        // The application's frame ends the process with it.
        if (CWinApp* pApp = CWinApp::Instance(); pApp && pApp->m_pMainWnd == this)
            ::PostQuitMessage(0);
        break;
    default:
        break;
    }
    return CWnd::WindowProc(uMsg, wParam, lParam);
}
