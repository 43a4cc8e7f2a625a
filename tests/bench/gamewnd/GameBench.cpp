// Benchmark of the game window, run by hand, each measure against its baseline in the same run:
//   - an accepted login to the game window attached (the child of kavrin_page_player.exe logs in;
//     from the peer's acceptance of the title to the UM_ATTACHWND it receives) against a bare
//     spawn-and-post round trip (this program started again only to post one message);
//     target ratio <= 1.3
//   - private memory of a game process (Kavrin.exe /gmhall, attached, settled) against a bare
//     process hosting the browser control (bench_bare_browser.exe); target ratio <= 1.2
// Run (after the windows build):
//   d=$(tools/wine/start-xvfb.sh /tmp/bench-xvfb.pid)
//   DISPLAY=$d KAVRIN_WINEPREFIX=$PWD/build/windows/wineprefix
//       tools/wine/run-in-prefix.sh build/windows/tests/bench/gamewnd/bench_game.exe [rounds [launcher bare]]
// (one command line), then stop that Xvfb and the prefix's wineserver. The launcher and the bare
// host default to the built ones; give stripped copies to leave their debug sections out, which
// Wine loads into private memory with the image.
#include "framework/Handles.h"
#include "protocol/Messages.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <string>
#include <vector>

namespace {

const UINT kPosted = WM_APP + 7;

std::wstring ExeFolder()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.rfind(L'\\'));
}

double NowMs()
{
    LARGE_INTEGER freq, now;
    ::QueryPerformanceFrequency(&freq);
    ::QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(freq.QuadPart);
}

struct CPeerSeen {
    double dAcceptedMs = -1;
    double dAttachedMs = -1;
    double dPostedMs = -1;
    HWND hFrame = nullptr;
} g_seen;

LRESULT CALLBACK PeerProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_COPYDATA:
        g_seen.dAcceptedMs = NowMs();
        return 1;
    case UM_ATTACHWND:
        g_seen.dAttachedMs = NowMs();
        g_seen.hFrame = reinterpret_cast<HWND>(wParam);
        return 0;
    case kPosted:
        g_seen.dPostedMs = NowMs();
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE)
            return 0;
        break;
    default:
        break;
    }
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

template <typename Done>
bool PumpUntil(Done done, int timeoutMs = 30000)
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

COwnedProcessInfo Start(std::wstring cmd)
{
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return {};
    return COwnedProcessInfo(pi);
}

double PrivateMb(HANDLE hProcess)
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    if (!::GetProcessMemoryInfo(hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters)))
        return -1;
    // Wine reports the private commit as PagefileUsage only (PrivateUsage stays 0).
    return static_cast<double>(std::max(counters.PrivateUsage, counters.PagefileUsage)) / (1024.0 * 1024.0);
}

void End(COwnedProcessInfo& p, HWND hClose)
{
    if (hClose) {
        ::SetParent(hClose, nullptr);
        ::PostMessageW(hClose, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    PumpUntil([&] { return ::WaitForSingleObject(p.process.Get(), 0) == WAIT_OBJECT_0; }, 10000);
    if (::WaitForSingleObject(p.process.Get(), 0) == WAIT_TIMEOUT)
        ::TerminateProcess(p.process.Get(), 1);
}

void Settle()
{
    const double end = NowMs() + 700;
    PumpUntil([&] { return NowMs() >= end; });
}

HWND VisibleWindowOf(DWORD pid)
{
    struct CFind {
        DWORD pid;
        HWND hFound;
    } find{pid, nullptr};
    ::EnumWindows(
        [](HWND h, LPARAM p) -> BOOL {
            auto* f = reinterpret_cast<CFind*>(p);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(h, &owner);
            if (owner == f->pid && ::IsWindowVisible(h)) {
                f->hFound = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.hFound;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc > 2 && std::wstring(argv[1]) == L"post") {
        ::PostMessageW(reinterpret_cast<HWND>(static_cast<std::intptr_t>(std::wcstoll(argv[2], nullptr, 10))), kPosted,
                       0, 0);
        return 0;
    }
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 5;
    WNDCLASSW wc{};
    wc.lpfnWndProc = PeerProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KavrinGameBenchPeer";
    ::RegisterClassW(&wc);
    HWND hPeer = ::CreateWindowExW(0, wc.lpszClassName, L"peer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 808, 634,
                                   nullptr, nullptr, wc.hInstance, nullptr);
    const std::wstring folder = ExeFolder();
    const std::wstring peerArg = std::to_wstring(reinterpret_cast<std::intptr_t>(hPeer));
    const std::wstring self = L"\"" + folder + L"\\bench_game.exe\" post " + peerArg;
    const std::wstring player =
        L"\"" + folder + L"\\..\\..\\win\\login\\kavrin_page_player.exe\" /newgm /" + peerArg + L" /0";
    const std::wstring hallPath = argc > 2 ? argv[2] : folder + L"\\..\\..\\..\\Kavrin.exe";
    const std::wstring barePath = argc > 3 ? argv[3] : folder + L"\\..\\login\\bench_bare_browser.exe";
    const std::wstring hall = L"\"" + hallPath + L"\" /gmhall /" + peerArg;
    const std::wstring bare = L"\"" + barePath + L"\"";
    const std::wstring script = folder + L"\\bench-page.txt";
    {
        std::ofstream out(script.c_str(), std::ios::binary);
        out << "nav app://loadgame|S1\xE6\x9C\x8D-X\xE3\x80\x8B"
               "aaaa-alice|http://127.0.0.1:1/s1/game.aspx\n";
    }
    ::SetEnvironmentVariableW(L"KAVRIN_PAGE_SCRIPT", script.c_str());
    ::SetEnvironmentVariableW(L"KAVRIN_PAGE_REPORT", (folder + L"\\bench-page-report.txt").c_str());

    std::vector<double> loginMs, postMs, gameMb, bareMb;
    for (int r = -1; r < rounds; ++r) {  // round -1 warms the page cache and the wineserver up
        g_seen = {};
        const double t0 = NowMs();
        COwnedProcessInfo post = Start(self);
        PumpUntil([] { return g_seen.dPostedMs >= 0; });
        const double dPost = g_seen.dPostedMs - t0;
        End(post, nullptr);

        g_seen = {};
        COwnedProcessInfo login = Start(player);
        if (!PumpUntil([] { return g_seen.dAttachedMs >= 0; })) {
            std::printf("round %d: the login's game window did not attach\n", r);
            return 1;
        }
        const double dLogin = g_seen.dAttachedMs - g_seen.dAcceptedMs;
        End(login, g_seen.hFrame);

        g_seen = {};
        COwnedProcessInfo game = Start(hall);
        PumpUntil([] { return g_seen.dAttachedMs >= 0; });
        Settle();
        const double dGameMb = PrivateMb(game.process.Get());
        End(game, g_seen.hFrame);

        COwnedProcessInfo host = Start(bare);
        HWND hBare = nullptr;
        PumpUntil([&] { return (hBare = VisibleWindowOf(::GetProcessId(host.process.Get()))) != nullptr; });
        Settle();
        const double dBareMb = PrivateMb(host.process.Get());
        if (hBare)
            ::PostMessageW(hBare, WM_CLOSE, 0, 0);
        End(host, nullptr);
        if (r < 0)
            continue;
        std::printf(
            "round %d: accepted login to attached %.1f ms, spawn and post %.1f ms; game %.1f MB, bare %.1f MB\n", r,
            dLogin, dPost, dGameMb, dBareMb);
        loginMs.push_back(dLogin);
        postMs.push_back(dPost);
        gameMb.push_back(dGameMb);
        bareMb.push_back(dBareMb);
    }
    std::printf("median: accepted login to attached %.1f ms, spawn and post %.1f ms, ratio %.2f (target <= 1.30)\n",
                Median(loginMs), Median(postMs), Median(loginMs) / Median(postMs));
    std::printf("median private memory: game %.1f MB, bare %.1f MB, ratio %.2f (target <= 1.20)\n", Median(gameMb),
                Median(bareMb), Median(gameMb) / Median(bareMb));
    ::DeleteFileW(script.c_str());
    ::DestroyWindow(hPeer);
    return 0;
}
