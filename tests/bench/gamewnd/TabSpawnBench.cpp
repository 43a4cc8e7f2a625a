// Benchmark, run by hand: a new tab's spawn to the attach message the main window receives, against
// two bare programs started the same way, alternated round by round in one process tree:
//   bare spawn-and-post   this program, only to post one message back;
//   bare browser host     bench_bare_browser.exe, which does the tab process's own job the same
//                         way: a popup of the login window's size hosting the WebBrowser control,
//                         navigated to the login page address (the same server setting), shown, then
//                         the login's app: address asked for and refused in BeforeNavigate2. Under
//                         Wine the control never reports the document complete (no HTML engine), so
//                         it posts once shown ("ready") and at that BeforeNavigate2 ("login").
//   tab     the launcher's own spawn of a tab's child (SpawnGameProcessFrom, as the main window
//           does) of the page-playing test copy; its player logs in at once, then the game window
//           attaches. Split into spawn to the accepted title (the login window's start and the
//           login) and the accepted title to the attach (the game window's start in the process).
//   hall    the same spawn path to a game window without a login (Kavrin.exe /gmhall): the game
//           process's own way to the attach.
// Each step is also written with OutputDebugString ("tabspawn: ..."), so that a run under
// WINEDEBUG=+timestamp,+pid,+debugstr,+loaddll lines the processes' own traces up with it.
// Run (after the windows build):
//   d=$(tools/wine/start-xvfb.sh /tmp/bench-xvfb.pid)
//   DISPLAY=$d KAVRIN_WINEPREFIX=$PWD/build/windows/wineprefix
//       tools/wine/run-in-prefix.sh build/windows/tests/bench/gamewnd/bench_tab_spawn.exe [rounds]
// (one command line), then stop that Xvfb and the prefix's wineserver.
#include "framework/Handles.h"
#include "protocol/GameProcess.h"
#include "protocol/Messages.h"

#include "../login/BareBrowserPost.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr UINT kPosted = WM_APP + 7;

struct CSeen {
    double dTitleMs = -1;
    double dAttachedMs = -1;
    double dPostedMs = -1;
    double dReadyMs = -1;
    double dLoginMs = -1;
    HWND hFrame = nullptr;
} g_seen;

double NowMs()
{
    LARGE_INTEGER freq, now;
    ::QueryPerformanceFrequency(&freq);
    ::QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(freq.QuadPart);
}

LRESULT CALLBACK PeerProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_COPYDATA:
        g_seen.dTitleMs = NowMs();
        ::OutputDebugStringA("tabspawn: title");
        return 1;
    case UM_ATTACHWND:
        g_seen.dAttachedMs = NowMs();
        g_seen.hFrame = reinterpret_cast<HWND>(wParam);
        ::OutputDebugStringA("tabspawn: attach");
        return 0;
    case kPosted:
        g_seen.dPostedMs = NowMs();
        return 0;
    case kBareBrowserReady:
        g_seen.dReadyMs = NowMs();
        ::OutputDebugStringA("tabspawn: host ready");
        return 0;
    case kBareBrowserLogin:
        g_seen.dLoginMs = NowMs();
        g_seen.hFrame = reinterpret_cast<HWND>(wParam);
        ::OutputDebugStringA("tabspawn: host login");
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

template <typename Done>
bool PumpUntil(Done done, double timeoutMs = 30000)
{
    const double end = NowMs() + timeoutMs;
    while (!done() && NowMs() < end) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
    }
    return done();
}

void End(COwnedHandle& process, HWND hClose)
{
    if (hClose) {
        ::SetParent(hClose, nullptr);
        ::PostMessageW(hClose, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    PumpUntil([&] { return ::WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0; }, 10000);
    if (::WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT)
        ::TerminateProcess(process.Get(), 1);
    PumpUntil([] { return false; }, 300);
}

std::wstring ExeFolder()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.rfind(L'\\'));
}

struct CFigure {
    const char* pName;
    std::vector<double> values;
    double Median() const
    {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    void Print(const CFigure& base) const
    {
        if (values.empty() || base.values.empty())
            return;
        std::vector<double> ratios;
        for (size_t i = 0; i < values.size() && i < base.values.size(); ++i)
            ratios.push_back(values[i] / base.values[i]);
        std::sort(ratios.begin(), ratios.end());
        std::printf("%s: median %.1f ms (%.1f-%.1f), ratio to %s %.2f (%.2f-%.2f)\n", pName, Median(),
                    *std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()),
                    base.pName, Median() / base.Median(), ratios.front(), ratios.back());
    }
};

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc > 2 && std::wstring(argv[1]) == L"post") {
        const auto hPeer = reinterpret_cast<HWND>(static_cast<std::intptr_t>(std::wcstoll(argv[2], nullptr, 10)));
        return ::PostMessageW(hPeer, kPosted, 0, 0) ? 0 : 1;
    }
    const int rounds = argc > 1 ? std::max(5, _wtoi(argv[1])) : 5;
    WNDCLASSW wc{};
    wc.lpfnWndProc = PeerProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KavrinTabSpawnBenchPeer";
    ::RegisterClassW(&wc);
    HWND hPeer = ::CreateWindowExW(0, wc.lpszClassName, L"peer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 808, 634,
                                   nullptr, nullptr, wc.hInstance, nullptr);
    const std::wstring folder = ExeFolder();
    const std::wstring peerArg = std::to_wstring(reinterpret_cast<std::intptr_t>(hPeer));
    const std::wstring self = L"\"" + folder + L"\\bench_tab_spawn.exe\" post " + peerArg;
    const std::wstring player = folder + L"\\..\\..\\win\\login\\kavrin_page_player.exe";
    const std::wstring hall = L"\"" + folder + L"\\..\\..\\..\\Kavrin.exe\" /gmhall /" + peerArg;
    const std::wstring browserHost = L"\"" + folder + L"\\..\\login\\bench_bare_browser.exe\" " + peerArg;
    const std::wstring script = folder + L"\\tab-spawn-page.txt";
    {
        std::ofstream out(script.c_str(), std::ios::binary);
        out << "nav app://loadgame|S1\xE6\x9C\x8D-X\xE3\x80\x8B"
               "aaaa-alice|http://s1.tessaly.example.com/game.aspx\n";
    }
    ::SetEnvironmentVariableW(L"KAVRIN_PAGE_SCRIPT", script.c_str());
    ::SetEnvironmentVariableW(L"KAVRIN_PAGE_REPORT", (folder + L"\\tab-spawn-report.txt").c_str());

    CFigure bare{"bare spawn-and-post", {}}, hostReady{"bare browser host, spawn to ready", {}},
        hostLogin{"bare browser host, spawn to login", {}}, tab{"tab spawn to attach", {}},
        toTitle{"  spawn to accepted title", {}}, titleToAttach{"  accepted title to attach", {}},
        hallAttach{"game window (/gmhall) spawn to attach", {}};
    for (int r = -1; r < rounds; ++r) {  // round -1 warms the page cache and the wineserver up
        g_seen = {};
        double t0 = NowMs();
        COwnedHandle post = CreateLauncherProcess(self);
        PumpUntil([] { return g_seen.dPostedMs >= 0; });
        const double dPost = g_seen.dPostedMs - t0;
        End(post, nullptr);

        g_seen = {};
        ::OutputDebugStringA("tabspawn: spawn bare browser host");
        t0 = NowMs();
        COwnedHandle host = CreateLauncherProcess(browserHost);
        if (!PumpUntil([] { return g_seen.dLoginMs >= 0; })) {
            std::printf("round %d: the bare browser host did not post its login\n", r);
            return 1;
        }
        const double dReady = g_seen.dReadyMs - t0, dLogin = g_seen.dLoginMs - t0;
        End(host, g_seen.hFrame);

        g_seen = {};
        COwnedHandle child;
        ::OutputDebugStringA("tabspawn: spawn tab");
        t0 = NowMs();
        if (!SpawnGameProcessFrom(player, hPeer, 0, child) || !PumpUntil([] { return g_seen.dAttachedMs >= 0; })) {
            std::printf("round %d: the tab's game window did not attach\n", r);
            return 1;
        }
        const double dTab = g_seen.dAttachedMs - t0, dTitle = g_seen.dTitleMs - t0;
        End(child, g_seen.hFrame);

        g_seen = {};
        t0 = NowMs();
        COwnedHandle game = CreateLauncherProcess(hall);
        if (!PumpUntil([] { return g_seen.dAttachedMs >= 0; })) {
            std::printf("round %d: the game window did not attach\n", r);
            return 1;
        }
        const double dHall = g_seen.dAttachedMs - t0;
        End(game, g_seen.hFrame);
        if (r < 0)
            continue;
        std::printf(
            "round %d: bare %.1f ms, browser host %.1f ms (ready at %.1f), tab %.1f ms (title at %.1f), game "
            "window %.1f ms\n",
            r, dPost, dLogin, dReady, dTab, dTitle, dHall);
        std::fflush(stdout);
        bare.values.push_back(dPost);
        hostReady.values.push_back(dReady);
        hostLogin.values.push_back(dLogin);
        tab.values.push_back(dTab);
        toTitle.values.push_back(dTitle);
        titleToAttach.values.push_back(dTab - dTitle);
        hallAttach.values.push_back(dHall);
    }
    std::printf("%s: median %.1f ms (%.1f-%.1f)\n", bare.pName, bare.Median(),
                *std::min_element(bare.values.begin(), bare.values.end()),
                *std::max_element(bare.values.begin(), bare.values.end()));
    for (const CFigure* p : {&hostReady, &hostLogin, &tab, &toTitle, &titleToAttach, &hallAttach})
        p->Print(bare);
    for (const CFigure* p : {&tab, &toTitle, &hallAttach})
        p->Print(hostLogin);
    tab.Print(hostReady);
    std::printf("target: tab spawn to attach <= 1.20 of the bare spawn-and-post\n");
    ::DeleteFileW(script.c_str());
    ::DestroyWindow(hPeer);
    return 0;
}
