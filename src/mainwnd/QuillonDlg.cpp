// The main window's life: set-up, the messages of the process protocol, timers, size, and exit.
#include "mainwnd/QuillonDlg.h"
#include "mainwnd/SettingDlg.h"

#include "base/AppConstants.h"
#include "framework/App.h"
#include "framework/Foreground.h"
#include "keys/Hotkeys.h"
#include "keys/KeyboardHook.h"
#include "mainwnd/ChildBoxes.h"
#include "mainwnd/CloseRequestRules.h"
#include "mainwnd/GiveBackRules.h"
#include "mainwnd/MainKeyRules.h"
#include "mainwnd/MainMenus.h"
#include "mainwnd/MainWndIds.h"
#include "mainwnd/SettingDlg.h"
#include "protocol/CopyData.h"
#include "protocol/GameProcess.h"
#include "protocol/Messages.h"
#include "protocol/StartProgram.h"
#include "ui/SkinImage.h"
#include "ui/SkinMessageBox.h"

#include <utility>
#include <vector>

CQuillonDlg* g_pMainDlg = nullptr;
CDialog* g_pOpenSettingsDlg = nullptr;

namespace {

constexpr UINT_PTR kMuteTimer = 3;
constexpr UINT kMuteTimerMs = 400;
constexpr UINT_PTR kNoticeTimer = 4;
// Long enough for the first login to be on screen before the notice comes.
constexpr UINT kNoticeTimerMs = 5000;
// While a dead child's hold waits for the boxes of other tabs.
constexpr UINT_PTR kGiveBackTimer = 5;
constexpr UINT kGiveBackTimerMs = 250;
constexpr COLORREF kWhite = RGB(255, 255, 255);

HBITMAP LoadImage(UINT nId)
{
    return LoadSkinImage(::GetModuleHandleW(nullptr), nId);
}

DWORD ProcessOfWindow(HWND hWnd)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    return pid;
}

}  // namespace

CQuillonDlg::CQuillonDlg(IStartUpdate* pStartUpdate) noexcept
        : CDlgEx(IDD_MAINWND, nullptr), m_pStartUpdate(pStartUpdate)
{
    m_hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128));
    g_pMainDlg = this;
}

CQuillonDlg::~CQuillonDlg()
{
    if (g_pMainDlg == this)
        g_pMainDlg = nullptr;
    m_strip.Destroy();
    // While the window the icon names still exists.
    m_tray.Remove();
    DestroyWindow();
}

BOOL CQuillonDlg::OnInitDialog()
{
    CDlgEx::OnInitDialog();
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    InstallKeyboardHook();
    m_osvi.dwOSVersionInfoSize = sizeof(m_osvi);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ::GetVersionExW(&m_osvi);
#pragma GCC diagnostic pop
    // The child's start is the longer wait: it runs while this window decodes its own pictures (its
    // messages wait in the queue until this dialog runs its loop).
    SpawnGameProcess();
    if (m_pStartUpdate)
        m_pStartUpdate->NotifyWhenAnswered(m_hWnd);
    if (IsModal()) {
        // 1 x 1 until the first tab attaches, nothing of the skin shows yet: the window is there
        // for its children before its pictures are decoded.
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 1, 1, SWP_NOZORDER | SWP_NOACTIVATE);
        ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    }
    SetUpSkinAndControls();
    LoadHotkeys();
    // Before 6.0 the login page is also kept inside this window, 1 x 1 at the origin; the login
    // page belongs to the browser part and is created here once that part exists.
    ::SetTimer(m_hWnd, kNoticeTimer, kNoticeTimerMs, nullptr);
    return TRUE;
}

void CQuillonDlg::SetUpSkinAndControls()
{
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, ::GetWindowLongPtrW(m_hWnd, GWL_STYLE) | WS_CLIPCHILDREN);
    SetTitle(AppCaption);
    m_nCaptionHeight = 30;
    m_nBorder = 4;
    m_nBtnRight = 0;
    m_nBtnTop = 0;
    m_nBtnGap = 0;
    HBITMAP hClose = LoadImage(IDB_MAIN_CLOSE);
    HBITMAP hMin = LoadImage(IDB_MAIN_MIN);
    SetSkin(LoadImage(IDB_MAIN_BACK), hClose, hMin, LoadImage(IDB_MAIN_MAX), LoadImage(IDB_MAIN_RESTORE), FALSE,
            kBackStretched);
    // The close and minimise strips are copied into their buttons.
    if (hClose)
        ::DeleteObject(hClose);
    if (hMin)
        ::DeleteObject(hMin);
    m_bResizable = TRUE;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 1, 1, SWP_NOZORDER);

    m_bmpHide.Reset(LoadImage(IDB_MAIN_HIDE));
    m_bmpSystem.Reset(LoadImage(IDB_MAIN_SYSTEM));
    m_bmpSoundOn.Reset(LoadImage(IDB_MAIN_SOUNDON));
    m_bmpMuted.Reset(LoadImage(IDB_MAIN_MUTED));
    m_bmpAddAcc.Reset(LoadImage(IDB_MAIN_ADDACC));
    if (BindControl(IDC_MAIN_HIDE, m_btnHide))
        m_btnHide.SetImage(m_bmpHide.Get(), TRUE);
    if (BindControl(IDC_MAIN_SOUND, m_btnSound))
        m_btnSound.SetImage(m_bmpSoundOn.Get(), TRUE);
    if (BindControl(IDC_MAIN_SYSTEM, m_btnSystem)) {
        m_btnSystem.SetImage(m_bmpSystem.Get(), TRUE);
        m_btnSystem.m_clrText = kWhite;
    }
    if (BindControl(IDC_MAIN_ADDACC, m_lnkAddAcc)) {
        m_lnkAddAcc.m_clrText = kWhite;
        m_lnkAddAcc.m_clrHover = kWhite;
        m_lnkAddAcc.m_bLink = TRUE;
        m_lnkAddAcc.m_bUnderline = TRUE;
        ::SetWindowLongPtrW(m_lnkAddAcc, GWL_STYLE, ::GetWindowLongPtrW(m_lnkAddAcc, GWL_STYLE) | SS_NOTIFY);
        m_lnkAddAcc.SetIcon(m_bmpAddAcc.Get());
    }
    COwnedBitmap tabBack(LoadImage(IDB_MAIN_TAB));
    COwnedBitmap tabClose(LoadImage(IDB_MAIN_TABCLOSE));
    m_strip.Create(m_hWnd, tabBack.Get(), tabClose.Get());
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    PlaceControls(rc.right);
}

void CQuillonDlg::PlaceControls(int cx)
{
    struct Place {
        CWnd& wnd;
        int x, y, w, h;
    };
    const Place places[] = {
        {m_btnHide, cx - 114, 0, 27, 27},
        {m_btnSound, cx - 141, 0, 27, 27},
        {m_btnSystem, cx - 185, 0, 44, 28},
        {m_lnkAddAcc, cx - 285, 7, 92, 16},
    };
    for (const Place& p : places) {
        if (!p.wnd.GetSafeHwnd())
            continue;
        ::MoveWindow(p.wnd, p.x, p.y, p.w, p.h, TRUE);
        ::InvalidateRect(p.wnd, nullptr, TRUE);
    }
    // The buttons keep their place on screen for their own hover tests.
    for (CBtnEx* pButton : {&m_btnHide, &m_btnSound, &m_btnSystem})
        if (pButton->GetSafeHwnd())
            ::GetWindowRect(*pButton, &pButton->m_rcWnd);
}

void CQuillonDlg::InstallKeyboardHook()
{
    // A refused hook is not reported: the boss and sound keys then do nothing.
    ::InstallKeyboardHook(this);
}

void CQuillonDlg::RemoveKeyboardHook()
{
    ::RemoveKeyboardHook();
}

void CQuillonDlg::LoadHotkeys()
{
    const std::vector<HWND> tabs = m_strip.Windows();
    LoadMainWindowHotkeys(tabs.data(), tabs.size(), m_hSidePage);
}

bool CQuillonDlg::IsSwitchKey(const MSG& msg) const
{
    return IsSwitchKeyMessage(msg, SwitchKey);
}

std::wstring CQuillonDlg::BossKeyText() const
{
    // What the file says when the menu opens, not the hook's copy.
    return FormatHotkey(ReadHotkey(ProfileKey::ShortKey));
}

void CQuillonDlg::OnAddAccountLink()
{
    m_dlgAddAcc.ShowUnder(m_hWnd, m_lnkAddAcc);
}

bool CQuillonDlg::SpawnGameProcess()
{
    COwnedHandle child;
    if (!::SpawnGameProcess(m_hWnd, m_strip.Count(), child))
        return false;
    m_children.Watch(m_hWnd, std::move(child));
    return true;
}

bool CQuillonDlg::AcceptTabTitle(const std::wstring& title, DWORD nFrom)
{
    // Logins of two children may overlap: each title waits for a window of its own sender.
    return m_children.Has(nFrom) && m_strip.AcceptTitle(title, nFrom);
}

void CQuillonDlg::OnChildEnded(DWORD pid)
{
    const CChildWatch::Ended ended = m_children.ForgetEnded(pid);
    if (ended == CChildWatch::Ended::No)
        return;
    const int nTab = m_strip.TabOfProcess(pid);
    EndedChild which = EndedChild::Other;
    if (ended == CChildWatch::Ended::InLogin)
        which = EndedChild::Login;
    else if (nTab >= 0)
        which = EndedChild::Tab;
    else if (pid == m_nSidePageProcess)
        which = EndedChild::SidePage;
    const int nTabsLeft = m_strip.Count() - (which == EndedChild::Tab ? 1 : 0);
    // A hidden side page is no reason to stay: nothing would show it again.
    const bool bSidePageShown = which != EndedChild::SidePage && IsSidePageVisible();
    switch (DecideChildEnded(which, nTabsLeft, m_children.Count(), bSidePageShown)) {
    case ChildEnded::DropLoginAndExit:
        m_strip.DropTitle(pid);
        ::EnableWindow(m_hWnd, TRUE);
        ExitLauncher();
        break;
    case ChildEnded::DropLogin:
        m_strip.DropTitle(pid);
        GiveBackAfterChild();
        break;
    case ChildEnded::DropTab:
        // Its window went with its process: the tab goes as a closed one does.
        ShowTab(m_strip.Remove(nTab));
        m_strip.ResetHover();
        GiveBackAfterChild();
        break;
    case ChildEnded::DropTabAndExit:
        m_strip.Remove(nTab);
        ExitLauncher();
        break;
    case ChildEnded::DropSidePage:
        m_hSidePage = nullptr;
        m_nSidePageProcess = 0;
        ShowTab(m_strip.CurrentWindow());
        GiveBackAfterChild();
        break;
    case ChildEnded::DropSidePageAndExit:
        m_hSidePage = nullptr;
        m_nSidePageProcess = 0;
        ExitLauncher();
        break;
    case ChildEnded::Ignore:
        break;
    }
}

void CQuillonDlg::OnStartAnswered()
{
    IStartUpdate* pStartUpdate = std::exchange(m_pStartUpdate, nullptr);
    if (!pStartUpdate || !pStartUpdate->TakesOver(m_bLoginAccepted || HasTabs()))
        return;
    m_children.TerminateAll(0);
    RemoveKeyboardHook();
    m_tray.Remove();
    EndDialog(kEndedForUpdate);
}

void CQuillonDlg::GiveBackAfterChild()
{
    // Its modal login or box may have disabled this window across the processes, and only that
    // loop would have enabled it. A login still running holds it as its own modal login does; a
    // modal of this window's own thread enables it when it ends. A box of another tab that came
    // while the window was already disabled never enables it: this window waits for such boxes
    // itself, and they leave no sign when they end.
    std::vector<HWND> children = m_strip.Windows();
    if (m_hSidePage)
        children.push_back(m_hSidePage);
    const GiveBack step = DecideGiveBack(::IsWindowEnabled(m_hWnd) != FALSE, m_children.Count(),
                                         CountChildBoxes(m_hWnd, children), CDialog::HoldsOwner(m_hWnd));
    m_bGiveBackAfterLogins = step == GiveBack::WaitForLogins;
    if (step == GiveBack::WaitForBoxes) {
        ::SetTimer(m_hWnd, kGiveBackTimer, kGiveBackTimerMs, nullptr);
        return;
    }
    ::KillTimer(m_hWnd, kGiveBackTimer);
    if (step == GiveBack::HandToOwnModal)
        CDialog::HandOwnerToModal(m_hWnd);
    else if (step == GiveBack::Enable)
        ::EnableWindow(m_hWnd, TRUE);
}

void CQuillonDlg::AttachGameWindow(HWND hWnd, bool bSidePage)
{
    const DWORD from = ProcessOfWindow(hWnd);
    // Only windows of children this window started and that have not attached yet.
    if (!::IsWindow(hWnd) || !m_children.Has(from) || hWnd == m_hSidePage || m_strip.HasWindow(hWnd))
        return;
    // Attached: from now on its window is what this window follows.
    m_children.Release(from);
    if (m_bGiveBackAfterLogins && m_children.Count() == 0)
        GiveBackAfterChild();
    if (!m_bGrown) {
        // Once: a side page that came first must not make the first tab toggle the size back.
        m_bGrown = true;
        OnMaxButton();
        m_tray.Add(m_hWnd, m_hIcon);
    }
    if (bSidePage) {
        m_strip.Attach(hWnd, from, true);
        m_hSidePage = hWnd;
        m_nSidePageProcess = from;
        return;
    }
    ShowTab(nullptr);
    HideSidePage();
    m_strip.Attach(hWnd, from, false);
    TellMuteSoon();
}

void CQuillonDlg::ToggleMute()
{
    m_bMute = m_bMute ? 0 : 1;
    TellMuteSoon();
}

void CQuillonDlg::TellMuteSoon()
{
    // A tab applies only a state it does not have yet, so the 400 ms timer runs only until the tabs
    // have been told the newest one: repeating it would wake every game process for nothing. A
    // second toggle before the tick does not push the tick back.
    if (!m_bGrown || m_bMuteDue)
        return;
    m_bMuteDue = true;
    ::SetTimer(m_hWnd, kMuteTimer, kMuteTimerMs, nullptr);
}

void CQuillonDlg::ToggleHideRestore()
{
    if (::IsWindowVisible(m_hWnd)) {
        ::ShowWindow(m_hWnd, SW_HIDE);
        // A closed pop-up has destroyed its window; one still waiting for its next showing hides.
        if (m_dlgNotice.GetSafeHwnd())
            ::ShowWindow(m_dlgNotice, SW_HIDE);
        m_dlgAddAcc.Hide();
        CancelOpenSettingsDialog();
        return;
    }
    ::ShowWindow(m_hWnd, SW_RESTORE);
    BringToFront();
}

void CQuillonDlg::BringToFront()
{
    BringWindowForward(m_hWnd, ::GetCurrentThreadId(), ForwardActivation::Activate);
}

void CQuillonDlg::OnOK()
{
    // Enter on the window itself would otherwise end it with its games still attached.
}

void CQuillonDlg::OnCancel()
{
    if (SkinMessageBox(nullptr, L"窗口即将关闭，确定要退出游戏？", AppCaption, MB_YESNO) == IDYES)
        ExitLauncher();
}

void CQuillonDlg::ExitLauncher()
{
    m_children.TerminateAll(0);
    RemoveKeyboardHook();
    for (HWND hTab : m_strip.Windows()) {
        ::SetParent(hTab, nullptr);
        ::ShowWindow(hTab, SW_HIDE);
        ::PostMessageW(hTab, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    m_strip.Clear();
    m_tray.Remove();
    // The side page's own watchdog ends it once this window is gone.
    ::PostQuitMessage(0);
}

BOOL CQuillonDlg::PreTranslateMessage(MSG* pMsg)
{
    const MSG& msg = *pMsg;
    if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && msg.lParam != kSelfRequestLParam &&
        IsSwitchKey(msg)) {
        NextTab();
        return TRUE;
    }
    const KeyMessage key{msg.message, msg.wParam, static_cast<std::int64_t>(msg.lParam)};
    if (IsSwallowedKey(key, msg.hwnd == m_hWnd || ::IsChild(m_hWnd, msg.hwnd)))
        return TRUE;
    // Close and restore requests count only when made of this window: a message box it owns has
    // its own close button.
    if (msg.hwnd == m_hWnd && msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == SC_CLOSE && OnCloseRequest(msg))
        return TRUE;
    if (IsForwardedKey(key) && HasTabs()) {
        ForwardToGame(msg);
        return TRUE;
    }
    if (msg.hwnd == m_hWnd && msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == SC_RESTORE && !HasTabs())
        ::ShowWindow(m_hWnd, SW_RESTORE);
    m_strip.RelayToTip(pMsg);
    return CDlgEx::PreTranslateMessage(pMsg);
}

bool CQuillonDlg::OnCloseRequest(const MSG& msg)
{
    switch (DecideCloseRequest(static_cast<long>(msg.lParam), m_strip.Count(), m_children.Count() > 0)) {
    case CloseRequest::ExitLauncher:
        ExitLauncher();
        return true;
    case CloseRequest::DropPendingChild:
        // Which child posted it is not known; the one that cancelled is dropped when it ends.
        return true;
    case CloseRequest::TerminatePendingAndExit:
        // ExitLauncher ends the child still starting before anything else.
        ExitLauncher();
        return true;
    case CloseRequest::NotConsumed:
        break;
    }
    return false;
}

void CQuillonDlg::ForwardToGame(const MSG& msg)
{
    HWND hCurrent = m_strip.CurrentWindow();
    HWND hTarget = nullptr;
    if (hCurrent && ::IsWindowVisible(hCurrent))
        hTarget = hCurrent;
    else if (IsSidePageVisible())
        hTarget = m_hSidePage;
    if (hTarget)
        ::PostMessageW(hTarget, msg.message, msg.wParam, msg.lParam);
}

void CQuillonDlg::OnNewGame(WPARAM wParam)
{
    switch (DecideNewGame(wParam, m_strip.Count(), m_children.Count())) {
    case NewGameRequest::SpawnTab:
        SpawnGameProcess();
        break;
    case NewGameRequest::RefuseTabLimit:
        SkinMessageBox(nullptr, L"当前窗体只支持3个游戏页", AppCaption, MB_OK);
        break;
    case NewGameRequest::NewMainWindow:
        StartProgram();
        break;
    case NewGameRequest::Ignore:
        break;
    }
}

void CQuillonDlg::OnHotkeysChanged()
{
    // The reload passes on to the tabs and the side page between the keys' reads.
    LoadHotkeys();
}

void CQuillonDlg::OnTrayNotify(LPARAM lParam)
{
    if (lParam == WM_LBUTTONUP)
        ToggleHideRestore();
    else if (lParam == WM_RBUTTONUP)
        ::PostMessageW(m_hWnd, UM_TRAYMENU, 0, 0);
}

void CQuillonDlg::ShowSystemMenu()
{
    RECT rc{};
    ::GetWindowRect(m_btnSystem, &rc);
    RunMenuCommand(TrackMainMenu(MainMenuKind::System, BossKeyText(), m_hWnd, {rc.left, rc.bottom + 2}, 0));
}

void CQuillonDlg::ShowTrayMenu()
{
    ::SetForegroundWindow(m_hWnd);
    POINT pt{};
    ::GetCursorPos(&pt);
    CWinApp* pApp = CWinApp::Instance();
    HWND hOwner = pApp && pApp->m_pMainWnd ? pApp->m_pMainWnd->GetSafeHwnd() : m_hWnd;
    RunMenuCommand(TrackMainMenu(MainMenuKind::Tray, BossKeyText(), hOwner, pt, TPM_BOTTOMALIGN | TPM_RIGHTALIGN));
}

void CQuillonDlg::RunMenuCommand(int nId)
{
    switch (nId) {
    case kCmdRefresh:
        ::PostMessageW(m_hWnd, WM_KEYDOWN, VK_F5, kSelfRequestLParam);
        break;
    case kCmdHideRestore:
        ToggleHideRestore();
        break;
    case kCmdExit:
        ExitLauncher();
        break;
    case kCmdUpdate:
        // The tabs stay unless another process takes over with an update it can verify.
        if (RunUpdateCommand())
            ExitLauncher();
        break;
    case kCmdClearCache:
        // The box comes when the worker reports, so it can say what was left alone.
        StartCacheClearing(m_hWnd);
        break;
    case kCmdSettings:
        RunSettingsDialog(m_hWnd);
        break;
    default:
        break;
    }
}

LRESULT CQuillonDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nId = LOWORD(wParam);
    const UINT nCode = HIWORD(wParam);
    if (!lParam)
        return CDlgEx::WindowProc(WM_COMMAND, wParam, lParam);
    if (nCode == BN_CLICKED && nId == IDC_MAIN_HIDE) {
        ToggleHideRestore();
        return 0;
    }
    if (nCode == BN_CLICKED && nId == IDC_MAIN_SOUND) {
        ToggleMute();
        return 0;
    }
    if (nCode == BN_CLICKED && nId == IDC_MAIN_SYSTEM) {
        ShowSystemMenu();
        return 0;
    }
    if (nCode == STN_CLICKED && nId == IDC_MAIN_ADDACC) {
        OnAddAccountLink();
        return 0;
    }
    return CDlgEx::WindowProc(WM_COMMAND, wParam, lParam);
}

void CQuillonDlg::OnTimer(UINT_PTR nId)
{
    if (nId == kMuteTimer) {
        ::KillTimer(m_hWnd, kMuteTimer);
        m_bMuteDue = false;
        for (HWND hTab : m_strip.Windows())
            ::PostMessageW(hTab, UM_SETMUTE, static_cast<WPARAM>(m_bMute), 0);
        if (m_bMute != m_nShownMute) {
            m_nShownMute = m_bMute;
            if (m_btnSound.GetSafeHwnd()) {
                m_btnSound.SetImage(m_bMute ? m_bmpMuted.Get() : m_bmpSoundOn.Get(), FALSE);
                ::InvalidateRect(m_btnSound, nullptr, TRUE);
            }
        }
    } else if (nId == kNoticeTimer) {
        ::KillTimer(m_hWnd, kNoticeTimer);
        m_dlgNotice.Open(m_hWnd);
    } else if (nId == kGiveBackTimer) {
        ::KillTimer(m_hWnd, kGiveBackTimer);
        GiveBackAfterChild();
    }
}

void CQuillonDlg::OnSize()
{
    const RECT place = TabWindowPlace();
    HWND hMove = IsSidePageVisible() ? m_hSidePage : m_strip.CurrentWindow();
    if (hMove)
        ::MoveWindow(hMove, place.left, place.top, place.right - place.left, place.bottom - place.top, FALSE);
}

void CQuillonDlg::OnWindowPosChanging(WINDOWPOS& pos) const
{
    if (pos.flags & SWP_NOSIZE)
        return;
    const TabMinSize min = MinWindowSize(m_strip.Count());
    if (pos.cx < min.cx)
        pos.cx = min.cx;
    if (pos.cy < min.cy)
        pos.cy = min.cy;
}

LRESULT CQuillonDlg::OnCopyData(WPARAM wParam, LPARAM lParam)
{
    // wParam names the sending window; its process tells which child's login asks.
    const DWORD from = ProcessOfWindow(reinterpret_cast<HWND>(wParam));
    if (!m_children.Has(from))
        return FALSE;
    // A login is accepted only once the start's check has answered (or kept it waiting too long):
    // an update found due takes the start over before any game, as when the check ran first.
    if (m_pStartUpdate && m_pStartUpdate->WaitForAnswer())
        OnStartAnswered();
    if (!m_children.Has(from))
        return FALSE;
    const auto title = TextOfCopyData(lParam);
    if (!title || !AcceptTabTitle(*title, from))
        return FALSE;
    m_bLoginAccepted = true;
    return TRUE;
}

LRESULT CQuillonDlg::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case UM_ATTACHWND:
        AttachGameWindow(reinterpret_cast<HWND>(wParam), lParam != 0);
        return 0;
    case WM_COPYDATA:
        return OnCopyData(wParam, lParam);
    case UM_CHILDENDED:
        OnChildEnded(static_cast<DWORD>(wParam));
        return 0;
    case UM_STARTANSWERED:
        OnStartAnswered();
        return 0;
    case UM_NEWGAME:
        OnNewGame(wParam);
        return 0;
    case UM_HOTKEYSCHANGED:
        OnHotkeysChanged();
        return 0;
    case UM_TRAYNOTIFY:
        OnTrayNotify(lParam);
        return 0;
    case UM_TRAYMENU:
        ShowTrayMenu();
        return 0;
    case UM_CACHECLEARED:
        ShowCacheClearingResult(wParam);
        return 0;
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_TIMER:
        OnTimer(wParam);
        break;
    case WM_SIZE: {
        OnSize();
        const LRESULT result = CDlgEx::WindowProc(uMsg, wParam, lParam);
        const int cx = LOWORD(lParam);
        if (cx != m_nLastWidth && m_btnHide.GetSafeHwnd()) {
            PlaceControls(cx);
            InvalidateCaptionButtons();
        }
        if (m_osvi.dwMajorVersion < 6 && cx < m_nLastWidth) {
            // Older systems leave the outline's corner pixels standing on the desktop.
            RECT rc{};
            ::GetWindowRect(m_hWnd, &rc);
            const RECT corner{rc.right - 4, rc.top, rc.right, rc.top + 4};
            ::RedrawWindow(::GetDesktopWindow(), &corner, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        }
        m_nLastWidth = cx;
        return result;
    }
    case WM_WINDOWPOSCHANGING:
        OnWindowPosChanging(*reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case WM_ERASEBKGND:
        return OnEraseBkgnd(reinterpret_cast<HDC>(wParam));
    case WM_PAINT:
        if (PaintIconic())
            return 0;
        break;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(m_hIcon);
    case WM_NCHITTEST:
        return OnNcHitTest(lParam);
    case WM_NOTIFY:
        if (m_strip.OnNotify(reinterpret_cast<NMHDR*>(lParam)))
            return 0;
        break;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
    case WM_MBUTTONUP:
    case WM_NCMBUTTONUP:
        if (OnStripMouse(uMsg, lParam))
            return 0;
        break;
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
        m_strip.OnMouseLeave(uMsg == WM_MOUSELEAVE);
        break;
    default:
        break;
    }
    return CDlgEx::WindowProc(uMsg, wParam, lParam);
}
