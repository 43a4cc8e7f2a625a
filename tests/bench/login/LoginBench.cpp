// Benchmark: a new tab's child ("/newgm" in Kavrin.exe) from its start to its login window shown,
// and its private memory then, against a bare process that only hosts the browser control and
// navigates it (bench_bare_browser.exe), measured alternately in the same run. Targets: time
// ratio <= 1.3, memory ratio <= 1.2.
//
// Run (after the windows build):
//   d=$(tools/wine/start-xvfb.sh /tmp/bench-xvfb.pid)
//   DISPLAY=$d KAVRIN_WINEPREFIX=$PWD/build/windows/wineprefix
//       tools/wine/run-in-prefix.sh build/windows/tests/bench/login/bench_login.exe [rounds [launcher bare]]
// (one command line), then stop that Xvfb and the prefix's wineserver. The launcher and the bare
// host default to the built ones; give stripped copies to leave their debug sections out, which
// Wine loads into private memory with the image.
#include "framework/Handles.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring ExeFolder()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.rfind(L'\\'));
}

LRESULT CALLBACK PeerProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_COPYDATA)
        return 1;
    if (uMsg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE)
        return 0;
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

struct CFind {
    DWORD dwPid;
    HWND hFound;
};

HWND VisibleWindowOf(DWORD dwPid)
{
    CFind find{dwPid, nullptr};
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* f = reinterpret_cast<CFind*>(lParam);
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

struct CSample {
    double dMs = -1;
    double dPrivateMb = -1;
};

void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&msg);
}

CSample Measure(std::wstring cmd)
{
    CSample sample;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    LARGE_INTEGER freq, start, now;
    ::QueryPerformanceFrequency(&freq);
    ::QueryPerformanceCounter(&start);
    if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return sample;
    COwnedProcessInfo process(pi);
    HWND hShown = nullptr;
    for (int i = 0; i < 20000 && !hShown; ++i) {
        Pump();
        hShown = VisibleWindowOf(pi.dwProcessId);
        if (!hShown)
            ::Sleep(1);
    }
    ::QueryPerformanceCounter(&now);
    if (hShown)
        sample.dMs = 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(freq.QuadPart);
    // Settled, as the player would see it.
    for (int i = 0; i < 50; ++i) {
        Pump();
        ::Sleep(10);
    }
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    if (::GetProcessMemoryInfo(pi.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters)))
        // Wine reports the private commit as PagefileUsage only (PrivateUsage stays 0).
        sample.dPrivateMb =
            static_cast<double>(std::max(counters.PrivateUsage, counters.PagefileUsage)) / (1024.0 * 1024.0);

    if (hShown)
        ::PostMessageW(hShown, WM_CLOSE, 0, 0);
    for (int i = 0; i < 1000 && ::WaitForSingleObject(pi.hProcess, 10) == WAIT_TIMEOUT; ++i)
        Pump();
    if (::WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT)
        ::TerminateProcess(pi.hProcess, 1);
    return sample;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 7;
    WNDCLASSW wc{};
    wc.lpfnWndProc = PeerProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KavrinBenchPeer";
    ::RegisterClassW(&wc);
    HWND hPeer = ::CreateWindowExW(0, wc.lpszClassName, L"peer", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                                   nullptr);
    const std::wstring folder = ExeFolder();
    const std::wstring launcherPath = argc > 2 ? argv[2] : folder + L"\\..\\..\\..\\Kavrin.exe";
    const std::wstring barePath = argc > 3 ? argv[3] : folder + L"\\bench_bare_browser.exe";
    const std::wstring login =
        L"\"" + launcherPath + L"\" /newgm /" + std::to_wstring(reinterpret_cast<std::intptr_t>(hPeer)) + L" /0";
    const std::wstring bare = L"\"" + barePath + L"\"";

    std::vector<double> loginMs, bareMs, loginMb, bareMb;
    Measure(bare);  // warm-up: libraries in the page cache, the wineserver awake
    Measure(login);
    for (int r = 0; r < rounds; ++r) {
        CSample b = Measure(bare);
        CSample l = Measure(login);
        if (b.dMs < 0 || l.dMs < 0) {
            std::printf("round %d: a window did not appear\n", r);
            return 1;
        }
        bareMs.push_back(b.dMs);
        loginMs.push_back(l.dMs);
        bareMb.push_back(b.dPrivateMb);
        loginMb.push_back(l.dPrivateMb);
        std::printf("round %d: login %.0f ms %.1f MB, bare %.0f ms %.1f MB\n", r, l.dMs, l.dPrivateMb, b.dMs,
                    b.dPrivateMb);
    }
    const double timeRatio = Median(loginMs) / Median(bareMs);
    const double memRatio = Median(loginMb) / Median(bareMb);
    std::printf("median: login %.0f ms, bare %.0f ms, ratio %.2f (target <= 1.30)\n", Median(loginMs), Median(bareMs),
                timeRatio);
    std::printf("median private memory: login %.1f MB, bare %.1f MB, ratio %.2f (target <= 1.20)\n", Median(loginMb),
                Median(bareMb), memRatio);
    ::DestroyWindow(hPeer);
    return 0;
}
