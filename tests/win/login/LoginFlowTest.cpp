// The login of a new tab's child, end to end: the test is the main window (a scripted peer that
// takes or refuses the tab titles sent to it and records the close requests), the child is the
// launcher's own start-up in kavrin_page_player.exe, whose page player navigates the login page to
// the app: addresses each case lists.
#include "framework/Handles.h"
#include "framework/Wnd.h"
#include "protocol/CopyData.h"
#include "protocol/Messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

const long kMarker = 7316;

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

std::wstring ExeFolder()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.rfind(L'\\'));
}

class CScriptedPeer : public CWnd {
public:
    CScriptedPeer()
    {
        CWnd::RegisterClass(L"KavrinTestLoginPeer", 0, nullptr, nullptr, nullptr);
        RECT rc{0, 0, 300, 200};
        CreateEx(0, L"KavrinTestLoginPeer", L"peer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rc, nullptr, nullptr);
    }
    std::set<std::wstring> m_refused;
    std::vector<std::wstring> m_titles;
    std::vector<LPARAM> m_closeRequests;
    std::vector<HWND> m_attached;

protected:
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (uMsg == WM_COPYDATA) {
            auto text = TextOfCopyData(lParam);
            if (!text)
                return 0;
            m_titles.push_back(*text);
            return m_refused.count(*text) ? 0 : 1;
        }
        if (uMsg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
            m_closeRequests.push_back(lParam);
            return 0;
        }
        if (uMsg == UM_ATTACHWND) {
            // An accepted login's game window: closed as a main window closes its tabs, which
            // ends the child.
            m_attached.push_back(reinterpret_cast<HWND>(wParam));
            ::PostMessageW(reinterpret_cast<HWND>(wParam), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        return CWnd::WindowProc(uMsg, wParam, lParam);
    }
};

struct CChildRun {
    DWORD dwExitCode = STILL_ACTIVE;
    std::vector<std::wstring> report;
    bool Has(const std::wstring& line) const
    {
        for (const auto& l : report)
            if (l == line)
                return true;
        return false;
    }
    std::vector<std::wstring> Starting(const std::wstring& prefix) const
    {
        std::vector<std::wstring> found;
        for (const auto& l : report)
            if (l.rfind(prefix, 0) == 0)
                found.push_back(l);
        return found;
    }
};

// Runs the child login against the peer with the steps, handling the peer's messages meanwhile.
CChildRun RunLogin(CScriptedPeer& peer, long nTabCount, const std::vector<std::wstring>& steps)
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring tag = std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(::GetTickCount());
    const std::wstring script = std::wstring(temp) + L"kavrin-page-" + tag + L".txt";
    const std::wstring report = std::wstring(temp) + L"kavrin-report-" + tag + L".txt";
    {
        std::ofstream out(script.c_str(), std::ios::binary);
        for (const auto& s : steps)
            out << ToUtf8(s) << "\n";
    }
    ::SetEnvironmentVariableW(L"KAVRIN_PAGE_SCRIPT", script.c_str());
    ::SetEnvironmentVariableW(L"KAVRIN_PAGE_REPORT", report.c_str());

    std::wstring cmd = L"\"" + ExeFolder() + L"\\kavrin_page_player.exe\" /newgm /" +
                       std::to_wstring(reinterpret_cast<std::intptr_t>(peer.GetSafeHwnd())) + L" /" +
                       std::to_wstring(nTabCount);
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    CChildRun run;
    if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return run;
    COwnedProcessInfo process(pi);
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < 30000) {
        DWORD r = ::MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 100, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (r == WAIT_OBJECT_0)
            break;
    }
    if (::WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0)
        ::TerminateProcess(pi.hProcess, 99);
    ::GetExitCodeProcess(pi.hProcess, &run.dwExitCode);
    // The posted close request arrives after the child has gone.
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&msg);

    std::ifstream in(report.c_str(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        run.report.push_back(FromUtf8(line));
    }
    in.close();
    ::DeleteFileW(script.c_str());
    ::DeleteFileW(report.c_str());
    return run;
}

const wchar_t kLoadGame[] = L"nav app://loadgame|S3服-X》abcdef-alice|http://s3.tessaly.example.com/play?a=1|b";

TEST(LoginFlow, AcceptedLoadGameEndsWithTheGameAddressAndNoCloseRequest)
{
    CScriptedPeer peer;
    CChildRun run = RunLogin(peer, 0, {kLoadGame});
    ASSERT_EQ(run.dwExitCode, 0u);
    ASSERT_EQ(peer.m_titles.size(), 1u);
    EXPECT_EQ(peer.m_titles[0], L"3服-abcd-alice");
    EXPECT_TRUE(peer.m_closeRequests.empty());
    EXPECT_TRUE(run.Has(L"login-end game-address http://s3.tessaly.example.com/play?a=1|b"));
    // The owner the login disabled is enabled again.
    EXPECT_TRUE(::IsWindowEnabled(peer));
}

// The elevated game window opens the game address: a page naming another scheme or domain is
// ignored, and the login goes on until an allowed one comes.
TEST(LoginFlow, GameAddressesOutsideTheAllowedDomainsAreIgnored)
{
    CScriptedPeer peer;
    CChildRun run = RunLogin(peer, 0,
                             {L"nav app://loadgame|S3服-X》abcdef-alice|file:///C:/windows/win.ini",
                              L"nav app://loadgame|S3服-X》abcdef-alice|http://evil.example.org/game.aspx",
                              L"nav app://loadgame|S3服-X》abcdef-alice|http://tessaly.example.com@evil.example.org/",
                              L"wait 500", kLoadGame});
    ASSERT_EQ(run.dwExitCode, 0u);
    ASSERT_EQ(peer.m_titles.size(), 1u) << "only the allowed address offers its title";
    EXPECT_TRUE(run.Has(L"login-end game-address http://s3.tessaly.example.com/play?a=1|b"));
}

TEST(LoginFlow, RefusedLoadGameShowsTheMessageThenAsksThePeerToClose)
{
    CScriptedPeer peer;
    peer.m_refused.insert(L"3服-abcd-alice");
    CChildRun run = RunLogin(peer, 1, {kLoadGame, L"close-box"});
    ASSERT_EQ(run.dwExitCode, 0u);
    EXPECT_EQ(peer.m_titles.size(), 1u);
    EXPECT_TRUE(run.Has(L"box Morvane - Tessaly"));
    ASSERT_EQ(peer.m_closeRequests.size(), 1u);
    EXPECT_EQ(peer.m_closeRequests[0], kMarker);
    // The game address stays the web-game page.
    EXPECT_TRUE(run.Has(L"login-end game-address http://web.tessaly.example.com/webgame/"));
}

TEST(LoginFlow, TheRefusalBoxEndsTheLoginWhileTheBoxIsUp)
{
    CScriptedPeer peer;
    peer.m_refused.insert(L"3服-abcd-alice");
    // The page enters again, with another account and then the QQ sign-in, while the refusal is up.
    CChildRun run =
        RunLogin(peer, 1,
                 {kLoadGame, L"wait 400", L"nav app://loadgame|S3服-X》abcdef-bob|http://s3.tessaly.example.com/",
                  L"nav http://room.tessaly.example.com/qq.aspx?x=1", L"report-qq", L"wait 300", L"close-box"});
    ASSERT_EQ(run.dwExitCode, 0u);
    EXPECT_EQ(peer.m_titles, std::vector<std::wstring>{L"3服-abcd-alice"});
    EXPECT_TRUE(run.Starting(L"qq ").empty());
    EXPECT_TRUE(run.Has(L"box Morvane - Tessaly"));
    ASSERT_EQ(peer.m_closeRequests.size(), 1u);
    EXPECT_EQ(peer.m_closeRequests[0], kMarker);
    EXPECT_TRUE(run.Has(L"login-end game-address http://web.tessaly.example.com/webgame/"));
}

TEST(LoginFlow, PercentEncodedLoginTextGivesTheSameTitle)
{
    CScriptedPeer peer;
    CChildRun run =
        RunLogin(peer, 0, {L"nav app://loadgame|S3%E6%9C%8D-X%E3%80%8Babcdef-%61lice|http://s3.tessaly.example.com/"});
    ASSERT_EQ(peer.m_titles.size(), 1u);
    EXPECT_EQ(peer.m_titles[0], L"3服-abcd-alice");
    EXPECT_TRUE(run.Has(L"login-end game-address http://s3.tessaly.example.com/"));
}

TEST(LoginFlow, ExitGameAndMinimizeInAnAdditionalLoginAbandonIt)
{
    struct Case {
        long nTabs;
        std::vector<std::wstring> steps;
    } cases[] = {
        {0, {L"nav app://exitgame"}},
        {1, {L"nav app://minimize"}},
        // Unknown and wrongly cased words do nothing; the page goes on to the next address.
        {0, {L"nav app://LOADGAME|S3服-a-b|G", L"nav app://unknown", L"wait 200", L"nav app://exitgame"}},
    };
    for (const Case& c : cases) {
        CScriptedPeer peer;
        CChildRun run = RunLogin(peer, c.nTabs, c.steps);
        EXPECT_EQ(run.dwExitCode, 0u) << ToUtf8(c.steps.back());
        EXPECT_TRUE(peer.m_titles.empty()) << ToUtf8(c.steps.back());
        ASSERT_EQ(peer.m_closeRequests.size(), 1u) << ToUtf8(c.steps.back());
        EXPECT_EQ(peer.m_closeRequests[0], kMarker);
    }
}

TEST(LoginFlow, MinimizeInTheFirstLoginWithoutUacMinimisesTheMainWindow)
{
    CScriptedPeer peer;
    // This machine has no EnableLUA value: UAC counts as off.
    CChildRun run = RunLogin(peer, 0, {L"nav app://minimize", L"wait 1500", L"nav app://exitgame"});
    ASSERT_EQ(run.dwExitCode, 0u);
    EXPECT_TRUE(::IsIconic(peer));
    EXPECT_EQ(peer.m_closeRequests.size(), 1u);
}

// UAC on: the machine's policy value, set for this case only.
class CUacPolicy {
public:
    explicit CUacPolicy(DWORD dwValue)
    {
        ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, m_key.Put(), nullptr);
        ::RegSetValueExW(m_key.Get(), L"EnableLUA", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
                         sizeof(dwValue));
    }
    ~CUacPolicy() { ::RegDeleteValueW(m_key.Get(), L"EnableLUA"); }

private:
    static constexpr wchar_t kKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
    COwnedRegKey m_key;
};

TEST(LoginFlow, MinimizeInTheFirstLoginWithUacMinimisesTheLoginWindow)
{
    CUacPolicy uac(1);
    CScriptedPeer peer;
    CChildRun run = RunLogin(
        peer, 0, {L"report-login", L"nav app://minimize", L"wait 1500", L"report-login", L"nav app://exitgame"});
    ASSERT_EQ(run.dwExitCode, 0u);
    auto reports = run.Starting(L"login ");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], L"login normal");
    EXPECT_EQ(reports[1], L"login minimised");
    EXPECT_FALSE(::IsIconic(peer));
    EXPECT_EQ(peer.m_closeRequests.size(), 1u);
}

TEST(LoginFlow, QQSignInOpensItsWindowAndASecondOneReplacesIt)
{
    CScriptedPeer peer;
    CChildRun run = RunLogin(peer, 0,
                             {L"nav http://room.tessaly.example.com/qq.aspx?from=tq&n=1", L"wait 1500", L"report-qq",
                              L"nav http://room.tessaly.example.com/qq.aspx?from=tq&n=2", L"wait 1500", L"report-qq",
                              L"nav app://exitgame"});
    auto reports = run.Starting(L"qq ");
    ASSERT_EQ(reports.size(), 2u);
    for (const auto& r : reports) {
        EXPECT_NE(r.find(L" QQ账号安全登录 visible"), std::wstring::npos) << ToUtf8(r);
    }
    // Another window each time: the first is gone when the second is reported alone.
    EXPECT_NE(reports[0].substr(0, reports[0].find(L' ', 3)), reports[1].substr(0, reports[1].find(L' ', 3)));
    EXPECT_TRUE(peer.m_titles.empty());
}

// Only the sign-in address itself opens the QQ window, not one that merely carries it.
TEST(LoginFlow, QQWindowOpensOnlyForTheSignInAddress)
{
    CScriptedPeer peer;
    CChildRun run = RunLogin(peer, 0,
                             {L"nav http://127.0.0.1:1/go?to=http://room.tessaly.example.com/qq.aspx?from=tq",
                              L"wait 1500", L"report-qq", L"nav app://exitgame"});
    EXPECT_TRUE(run.Starting(L"qq ").empty());
}

struct CFindWindow {
    DWORD dwPid;
    HWND hFound;
};

HWND VisibleWindowOf(DWORD dwPid)
{
    CFindWindow find{dwPid, nullptr};
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* f = reinterpret_cast<CFindWindow*>(lParam);
            DWORD pid = 0;
            ::GetWindowThreadProcessId(hWnd, &pid);
            if (pid == f->dwPid && ::IsWindowVisible(hWnd)) {
                f->hFound = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.hFound;
}

void PumpUntil(DWORD dwMs, const std::function<bool()>& done)
{
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < dwMs && !done()) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
        ::Sleep(10);
    }
}

// The shipped launcher itself: its child shows the login window, disables its main window while
// it runs, and a login closed by the player asks the main window to close the tab.
TEST(LoginFlow, ShippedLauncherShowsTheLoginAndReportsItsClosing)
{
    CScriptedPeer peer;
    std::wstring cmd = L"\"" + ExeFolder() + L"\\..\\..\\..\\Kavrin.exe\" /newgm /" +
                       std::to_wstring(reinterpret_cast<std::intptr_t>(peer.GetSafeHwnd())) + L" /0";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    COwnedProcessInfo process(pi);
    HWND hLogin = nullptr;
    PumpUntil(20000, [&] { return (hLogin = VisibleWindowOf(pi.dwProcessId)) != nullptr; });
    ASSERT_NE(hLogin, nullptr);
    wchar_t title[64] = {};
    ::GetWindowTextW(hLogin, title, 64);
    EXPECT_STREQ(title, L"Morvane - Tessaly");
    RECT rc{};
    ::GetWindowRect(hLogin, &rc);
    EXPECT_EQ(rc.right - rc.left, 818);
    EXPECT_EQ(rc.bottom - rc.top, 600);
    EXPECT_EQ(::GetWindow(hLogin, GW_OWNER), peer.GetSafeHwnd());
    EXPECT_FALSE(::IsWindowEnabled(peer));

    ::PostMessageW(hLogin, WM_CLOSE, 0, 0);
    PumpUntil(20000, [&] { return ::WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; });
    ASSERT_EQ(::WaitForSingleObject(pi.hProcess, 0), WAIT_OBJECT_0);
    PumpUntil(1000, [&] { return !peer.m_closeRequests.empty(); });
    ASSERT_EQ(peer.m_closeRequests.size(), 1u);
    EXPECT_EQ(peer.m_closeRequests[0], kMarker);
    EXPECT_TRUE(::IsWindowEnabled(peer));
    EXPECT_TRUE(peer.m_titles.empty());
}

std::string ReadAll(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool ContainsWide(const std::string& bytes, const wchar_t* text)
{
    std::string needle;
    for (const wchar_t* p = text; *p; ++p) {
        needle.push_back(static_cast<char>(*p & 0xFF));
        needle.push_back(static_cast<char>(*p >> 8));
    }
    return bytes.find(needle) != std::string::npos;
}

TEST(LoginFlow, OnlyTheTestCopyOfTheLauncherPlaysThePage)
{
    const std::string player = ReadAll(ExeFolder() + L"\\kavrin_page_player.exe");
    // tests/win/login -> the build folder with Kavrin.exe
    const std::string launcher = ReadAll(ExeFolder() + L"\\..\\..\\..\\Kavrin.exe");
    ASSERT_FALSE(player.empty());
    ASSERT_FALSE(launcher.empty());
    EXPECT_TRUE(ContainsWide(player, L"KAVRIN_PAGE_SCRIPT"));
    EXPECT_FALSE(ContainsWide(launcher, L"KAVRIN_PAGE_SCRIPT"));
    EXPECT_FALSE(ContainsWide(launcher, L"KAVRIN_PAGE_REPORT"));
}

}  // namespace
