// Built only into the test copy of the launcher (kavrin_page_player.exe: the launcher's own entry
// point and library plus this file), never into Kavrin.exe. It plays the pages' part: with
// KAVRIN_PAGE_SCRIPT naming a UTF-8 file of steps, it navigates the login dialog's browser (and,
// once the login has made it, the game window's), through the control's own Navigate, to the
// addresses listed there, so the real BeforeNavigate2 path runs (no page script can run on this
// machine). What it sees goes, one line each, to the file named by KAVRIN_PAGE_REPORT. Steps:
//   nav <address>   navigate the login page
//   game-nav <address>
//                   navigate the game window's page, once its view exists
//   press-box <id>  wait for the skinned message box, report its caption, click its button id
//   report-download wait for the game-hall download to show a share under 100 %, report its
//                   label: "download <label>"
//   wait <ms>       pause
//   close-box       wait for the skinned message box, report its caption, close it
//   report-qq       report every QQ sign-in window: "qq <handle> <title> visible|hidden"
//   report-login    report the login window: "login minimised|normal"
//   hold <ms>       at the login window's end (its title sent, its game window not made yet),
//                   stop the process that long, for a test to find it between the two
#include "gamewnd/DownGameDlg.h"
#include "gamewnd/GmWndView.h"
#include "login/GameAddress.h"
#include "login/LoginBkDlg.h"
#include "login/LoginDlg.h"
#include "login/QQLogin.h"
#include "ui/SkinMessageBox.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace {

std::string ToUtf8(const std::wstring& text)
{
    int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring FromUtf8(const std::string& text)
{
    int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::wstring Env(const wchar_t* name)
{
    wchar_t value[1024] = {};
    DWORD n = ::GetEnvironmentVariableW(name, value, 1024);
    return n > 0 && n < 1024 ? value : L"";
}

std::wstring WindowText(HWND hWnd)
{
    wchar_t text[256] = {};
    ::GetWindowTextW(hWnd, text, 256);
    return text;
}

// Only a tab's process ("/newgm") shows the login page. Elsewhere (the main window's process, which
// passes the steps on to its tabs) the steps would wait for a page that never comes, and a timer
// with them for the process's whole life.
bool IsTabProcess()
{
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv)
        return false;
    const bool tab = argc > 1 && _wcsicmp(argv[1], L"/newgm") == 0;
    ::LocalFree(argv);
    return tab;
}

// The share a progress label shows ("已加载  42%"), or -1 when it shows none.
int PercentOf(const std::wstring& label)
{
    const size_t end = label.find(L'%');
    if (end == std::wstring::npos)
        return -1;
    size_t start = end;
    while (start > 0 && label[start - 1] >= L'0' && label[start - 1] <= L'9')
        --start;
    return start == end ? -1 : _wtoi(label.c_str() + start);
}

class CPagePlayer {
public:
    CPagePlayer()
    {
        const std::wstring script = Env(L"KAVRIN_PAGE_SCRIPT");
        m_sReport = Env(L"KAVRIN_PAGE_REPORT");
        if (script.empty() || m_sReport.empty() || !IsTabProcess())
            return;
        FILE* f = _wfopen(script.c_str(), L"rb");
        if (!f)
            return;
        std::string all;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof(buf), f)) > 0)
            all.append(buf, n);
        fclose(f);
        size_t start = 0;
        while (start < all.size()) {
            size_t end = all.find('\n', start);
            if (end == std::string::npos)
                end = all.size();
            std::string line = all.substr(start, end - start);
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.pop_back();
            if (!line.empty())
                m_steps.push_back(FromUtf8(line));
            start = end + 1;
        }
        g_pPlayer = this;
        m_nTimer = ::SetTimer(nullptr, 0, 50, Tick);
        // The login window's end, seen as its window goes (before the process leaves the start-up).
        m_hHook = ::SetWindowsHookExW(WH_CALLWNDPROC, WatchLoginEnd, nullptr, ::GetCurrentThreadId());
    }
    ~CPagePlayer()
    {
        if (m_hHook)
            ::UnhookWindowsHookEx(m_hHook);
        if (g_pPlayer == this)
            Report(L"end");
    }

    void Report(const std::wstring& line)
    {
        FILE* f = _wfopen(m_sReport.c_str(), L"ab");
        if (!f)
            return;
        std::string utf8 = ToUtf8(line + L"\n");
        fwrite(utf8.data(), 1, utf8.size(), f);
        fclose(f);
    }

private:
    // A step is taken off the list before it acts, since acting may run a nested loop (a message
    // box) in which the next ticks come. Once the script is done the timer goes for good, so that
    // from then on the process runs only the launcher's own code (the idle benchmarks rely on it).
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (!g_pPlayer)
            return;
        g_pPlayer->Step();
        if (g_pPlayer->m_steps.empty() && g_pPlayer->m_nTimer) {
            ::KillTimer(nullptr, g_pPlayer->m_nTimer);
            g_pPlayer->m_nTimer = 0;
        }
    }

    static LRESULT CALLBACK WatchLoginEnd(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const auto* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (nCode == HC_ACTION && g_pPlayer && pMsg->message == WM_DESTROY &&
            dynamic_cast<CLoginBkDlg*>(CWnd::FromHandle(pMsg->hwnd))) {
            g_pPlayer->Report(L"login-end game-address " + g_GameAddress);
            if (g_pPlayer->m_dwHoldMs)
                ::Sleep(g_pPlayer->m_dwHoldMs);
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }

    template <typename T>
    static std::vector<T*> WindowsOf()
    {
        std::vector<T*> found;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND hWnd, LPARAM lParam) -> BOOL {
                if (auto* p = dynamic_cast<T*>(CWnd::FromHandle(hWnd)))
                    reinterpret_cast<std::vector<T*>*>(lParam)->push_back(p);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    void Step()
    {
        if (m_steps.empty())
            return;
        if (::GetTickCount() < m_dwWaitUntil)
            return;
        const std::wstring step = m_steps.front();
        if (step.rfind(L"wait ", 0) == 0) {
            m_steps.pop_front();
            m_dwWaitUntil = ::GetTickCount() + static_cast<DWORD>(_wtoi(step.c_str() + 5));
            return;
        }
        if (step.rfind(L"hold ", 0) == 0) {
            m_steps.pop_front();
            m_dwHoldMs = static_cast<DWORD>(_wtoi(step.c_str() + 5));
            return;
        }
        if (step == L"close-box") {
            auto boxes = WindowsOf<CMessageBox>();
            if (boxes.empty())
                return;
            m_steps.pop_front();
            Report(L"box " + WindowText(*boxes.front()));
            ::PostMessageW(*boxes.front(), WM_CLOSE, 0, 0);
            return;
        }
        if (step.rfind(L"press-box ", 0) == 0) {
            auto boxes = WindowsOf<CMessageBox>();
            if (boxes.empty())
                return;
            m_steps.pop_front();
            HWND hBox = *boxes.front();
            const int nId = _wtoi(step.c_str() + 10);
            Report(L"box " + WindowText(hBox));
            // As the button's click reaches the box.
            ::PostMessageW(hBox, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(hBox, nId)));
            return;
        }
        if (step == L"report-download") {
            for (CDownGameDlg* p : WindowsOf<CDownGameDlg>()) {
                const std::wstring label = WindowText(p->m_label);
                const int percent = PercentOf(label);
                if (percent <= 0 || percent >= 100)
                    continue;
                m_steps.pop_front();
                Report(L"download " + label);
                return;
            }
            return;
        }
        if (step.rfind(L"game-nav ", 0) == 0) {
            if (!g_pGameView || !g_pGameView->Browser().IsCreated())
                return;
            m_steps.pop_front();
            Report(L"game-nav " + step.substr(9));
            g_pGameView->Browser().Navigate(step.c_str() + 9);
            return;
        }
        if (step == L"report-qq") {
            m_steps.pop_front();
            for (CQQLogin* p : WindowsOf<CQQLogin>()) {
                HWND h = p->GetSafeHwnd();
                Report(L"qq " + std::to_wstring(reinterpret_cast<std::intptr_t>(h)) + L" " + WindowText(h) +
                       (::IsWindowVisible(h) ? L" visible" : L" hidden"));
            }
            return;
        }
        if (step == L"report-login") {
            m_steps.pop_front();
            for (CLoginBkDlg* p : WindowsOf<CLoginBkDlg>())
                Report(std::wstring(L"login ") + (::IsIconic(*p) ? L"minimised" : L"normal"));
            return;
        }
        if (step.rfind(L"nav ", 0) == 0) {
            auto logins = WindowsOf<CLoginDlg>();
            if (logins.empty() || !logins.front()->Browser().IsCreated())
                return;
            m_steps.pop_front();
            Report(L"nav " + step.substr(4));
            logins.front()->Browser().Navigate(step.c_str() + 4);
            return;
        }
        m_steps.pop_front();
        Report(L"unknown step " + step);
    }

    static CPagePlayer* g_pPlayer;
    std::wstring m_sReport;
    std::deque<std::wstring> m_steps;
    DWORD m_dwWaitUntil = 0;
    DWORD m_dwHoldMs = 0;
    UINT_PTR m_nTimer = 0;
    HHOOK m_hHook = nullptr;
};

CPagePlayer* CPagePlayer::g_pPlayer = nullptr;
CPagePlayer g_player;

}  // namespace
