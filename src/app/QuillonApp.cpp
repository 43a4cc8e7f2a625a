#include "app/QuillonApp.h"

#include "app/CrashDump.h"
#include "login/GameAddress.h"
#include "login/LoginBkDlg.h"
#include "gamewnd/MainFrame.h"
#include "gamewnd/MainFrameWatchdog.h"
#include "net/OpenLink.h"
#include "protocol/Messages.h"
#include "mainwnd/QuillonDlg.h"
#include "setup/InstallModes.h"
#include "app/ResolveLaunchMode.h"
#include "store/ServerSettings.h"
#include "setup/Statistics.h"
#include "setup/Uninstall.h"
#include "cache/BrowserCache.h"
#include "ui/GdiplusSession.h"
#include "ui/SkinMessageBox.h"
#include "update/Signature.h"
#include "update/UpdateCheck.h"
#include "update/UpdateSwap.h"
#include "protocol/StartProgram.h"

#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

namespace {

// How late a login sees a main window that went without its process ending (its process's end is
// seen at once).
constexpr DWORD kLoginWatchdogPeriodMs = 800;

void RegisterCommonControls()
{
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = 8;
    icc.dwICC = ICC_WIN95_CLASSES;
    ::InitCommonControlsEx(&icc);
}

CPingEvents PingEventsOf(const CQuillonApp& app) noexcept
{
    return {app.ArgumentTakenEvent(), app.PingFinishedEvent()};
}

}  // namespace

CQuillonApp* CQuillonApp::Get() noexcept
{
    return dynamic_cast<CQuillonApp*>(CWinApp::Instance());
}

BOOL CQuillonApp::InitInstance()
{
    ::SetUnhandledExceptionFilter(CrashFilter);
    RegisterCommonControls();
    CWinApp::InitInstance();
    const LaunchMode mode = ResolveLaunchMode();
    CreateEvents();
    if (!RunBeforeGdiplus(mode))
        return FALSE;
    // The process-wide session keeps the token; the picture loaders share it.
    StartProcessGdiplus();
    return RunMode(mode);
}

CQuillonApp::CQuillonApp() noexcept = default;
CQuillonApp::~CQuillonApp() = default;

int CQuillonApp::ExitInstance()
{
    // The game window's browser goes before OLE does.
    m_pMainWnd = nullptr;
    m_pGameFrame.reset();
    m_startUpdate.reset();
    m_hArgumentTakenEvent.Reset();
    m_hPingFinishedEvent.Reset();
    StopProcessGdiplus();
    m_ole.reset();
    return CWinApp::ExitInstance();
}

void CQuillonApp::CreateEvents()
{
    m_hArgumentTakenEvent.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    m_hPingFinishedEvent.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
}

bool CQuillonApp::RunBeforeGdiplus(LaunchMode mode)
{
    switch (mode) {
    case LaunchMode::Uninstall:
        RunUninstallMode(PingEventsOf(*this));
        return false;
    case LaunchMode::Update:
        // Asked for by the menu: the swap runs even when the keys agree.
        CheckForUpdate(false, mode, m_szUpdateAddress);
        return !ApplyUpdate(mode);
    case LaunchMode::Shortcut:
        // The main window and its first login start beside the check; its answer comes to them.
        m_startUpdate.emplace(PingEventsOf(*this));
        m_startUpdate->Start(mode);
        return true;
    case LaunchMode::NotInstalled:
        return !(CheckForUpdate(true, mode, m_szUpdateAddress) && ApplyUpdate(mode));
    default:
        return true;
    }
}

bool CQuillonApp::ApplyUpdate(LaunchMode mode)
{
    const wchar_t* pszAddress = m_startUpdate ? m_startUpdate->UpdateAddress() : m_szUpdateAddress;
    const SwapResult result = SwapInUpdate(m_dlgProgress, pszAddress);
    if (result == SwapResult::NoPublisher && ExplainsUnverifiableUpdate(mode))
        SkinMessageBox(nullptr, kNoPublisherText, AppCaption, MB_OK);
    // Whatever kept the swap from happening, the player keeps a launcher: the main window opens.
    if (result != SwapResult::Swapped)
        return false;
    // Without arguments: the executable now at our path starts as the installed launcher.
    StartProgram();
    WriteUpdateTime();
    return true;
}

BOOL CQuillonApp::RunMode(LaunchMode mode)
{
    // Every mode that opens a window sets the browser's cache limit; a missing key stays missing.
    if (mode == LaunchMode::Shortcut || mode == LaunchMode::Installed || mode == LaunchMode::Update ||
        mode == LaunchMode::NewGameWindow || mode == LaunchMode::HallGameWindow)
        SetCacheLimit();

    switch (mode) {
    case LaunchMode::NotInstalled:
        RunInstallMode(PingEventsOf(*this));
        return FALSE;
    case LaunchMode::SiblingSite:
        return OpenSiblingSite();
    case LaunchMode::NewGameWindow:
    case LaunchMode::HallGameWindow:
        return RunGameWindow(mode);
    case LaunchMode::Shortcut:
        // Counted once the check has answered that no update takes this start over.
        return RunMainWindow(mode, m_startUpdate ? &*m_startUpdate : nullptr);
    case LaunchMode::Installed:
        // In the background: closing the main window first loses it.
        ReportStatisticsEvent(StatisticsEvent::Start, PingEventsOf(*this));
        return RunMainWindow(mode);
    case LaunchMode::Update:
        return RunMainWindow(mode);
    case LaunchMode::Uninstall:
        return FALSE;
    }
    return FALSE;
}

BOOL CQuillonApp::OpenSiblingSite()
{
    const CServerSettings settings = LoadServerSettings();
    OpenLinkAsPlayer(settings.Text(ServerSetting::SiblingSiteAddress), SW_SHOWMAXIMIZED);
    ReportAndWaitForPing(StatisticsEvent::SiblingSite, PingEventsOf(*this));
    return FALSE;
}

BOOL CQuillonApp::RunMainWindow(LaunchMode mode, CStartUpdate* pStartUpdate)
{
    const CMainWindowEnd end = RunOneMainWindow(pStartUpdate);
    if (end.bForUpdate) {
        // Whatever keeps the swap from happening, the player keeps a launcher, as when the check
        // ran before the main window.
        if (!ApplyUpdate(mode))
            RunOneMainWindow(nullptr);
        return FALSE;
    }
    // The player ended it: no window opens again when the swap does not happen. Its quit message,
    // kept for the outer loop, would end the progress window at once.
    if (pStartUpdate && pStartUpdate->TakesOverAtEnd(end.bLoginAccepted)) {
        MSG quit;
        ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        ApplyUpdate(mode);
    }
    return FALSE;
}

CQuillonApp::CMainWindowEnd CQuillonApp::RunOneMainWindow(IStartUpdate* pStartUpdate)
{
    CQuillonDlg dlg(pStartUpdate);
    m_pMainWnd = &dlg;
    const INT_PTR result = dlg.DoModal();
    m_pMainWnd = nullptr;
    return {result == kEndedForUpdate, dlg.LoginAccepted()};
}

BOOL CQuillonApp::RunGameWindow(LaunchMode mode)
{
    m_ole.emplace();
    if (!m_ole->Initialized()) {
        m_ole.reset();
        SkinMessageBox(nullptr, L"初始化OLE库失败", AppCaption, MB_OK);
        return FALSE;
    }
    g_GameAddress = LoadServerSettings().Text(ServerSetting::WebGamePageAddress);
    if (mode == LaunchMode::NewGameWindow && !RunLogin())
        return FALSE;
    return OpenGameFrame();
}

BOOL CQuillonApp::OpenGameFrame()
{
    const CServerSettings settings = LoadServerSettings();
    CGameWindowState state;
    state.hPeerWindow = g_PeerWindow;
    state.strGameAddress = g_GameAddress;
    state.strWebGamePageAddress = settings.Value(ServerSetting::WebGamePageAddress);
    state.strSiblingSiteAddress = settings.Value(ServerSetting::SiblingSiteAddress);
    state.pPageTitle = &m_strPageTitle;
    state.pPageUrl = &m_strPageUrl;
    m_pGameFrame = std::make_unique<CMainFrame>(std::move(state));
    if (!m_pGameFrame->Create()) {
        m_pGameFrame.reset();
        return FALSE;
    }
    // The frame shows itself once its page has loaded.
    ::SetWindowTextW(*m_pGameFrame, AppCaption);
    ::ShowWindow(*m_pGameFrame, SW_HIDE);
    ::UpdateWindow(*m_pGameFrame);
    m_pMainWnd = m_pGameFrame.get();
    return TRUE;
}

bool CQuillonApp::RunLogin()
{
    // Started for a main window that is already gone (or named none): nobody to log in for, and
    // no tab to ask to close.
    if (!::IsWindow(g_PeerWindow))
        return false;
    // A main window that dies under the login ends it as a cancel would, instead of leaving a
    // login with no window to become a tab of.
    CPeerWatchdog watchdog;
    watchdog.Start(g_PeerWindow, kLoginWatchdogPeriodMs);
    CLoginBkDlg login(g_PeerWindow, CLoginPeer{g_PeerWindow, g_PeerTabCount});
    if (login.DoModal() == IDCANCEL) {
        // The main window tells this close request apart from the user's by its lParam.
        ::PostMessageW(g_PeerWindow, WM_SYSCOMMAND, SC_CLOSE, kSelfRequestLParam);
        return false;
    }
    return true;
}
