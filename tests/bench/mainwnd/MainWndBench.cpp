// Benchmark of the main window, each result a ratio or a count from one run:
//   attach    a tab's spawn to its UM_ATTACHWND against a bare spawn whose child posts one message
//   hover     a sweep of the pointer over three tabs: repainted rectangles per hit test, and
//             whether each lies inside the tab or close box the pointer entered or left
//   idle      the main window's own CPU time over 10 s with three tabs
// The program plays its own children (the main window starts its own executable).
//
// Run (after the windows build):
//   d=$(tools/wine/start-xvfb.sh /tmp/bench-xvfb.pid)
//   DISPLAY=$d KAVRIN_WINEPREFIX=$PWD/build/windows/wineprefix
//       tools/wine/run-in-prefix.sh build/windows/tests/bench/mainwnd/bench_mainwnd.exe [rounds]
// (one command line), then stop that Xvfb and the prefix's wineserver.
#include "ScriptedChild.h"

#include "framework/App.h"
#include "mainwnd/QuillonDlg.h"
#include "protocol/GameProcess.h"
#include "protocol/Messages.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kBarePing = WM_APP + 7;
CWinApp g_app;
bool g_bQuit = false;
int g_nBarePings = 0;

double Now()
{
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

bool Pump(const std::function<bool()>& done, DWORD timeoutMs)
{
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                g_bQuit = true;
                continue;
            }
            if (msg.message == kBarePing) {
                ++g_nBarePings;
                continue;
            }
            CWinApp::ProcessMessage(msg);
        }
        if (done())
            return true;
        if (::GetTickCount64() >= deadline)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

std::wstring SelfPath()
{
    wchar_t path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, n);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void Script(const wchar_t* script)
{
    ::SetEnvironmentVariableW(kScriptVariable, script);
}

// The bare round trip: a process of the same executable that posts one message and ends.
double BareRoundTrip(HWND hWnd)
{
    const int nBefore = g_nBarePings;
    const double t0 = Now();
    COwnedHandle child = CreateLauncherProcess(L"\"" + SelfPath() + L"\" bare " +
                                               std::to_wstring(reinterpret_cast<std::intptr_t>(hWnd)));
    if (!child || !Pump([&] { return g_nBarePings > nBefore; }, 30000))
        return -1;
    return Now() - t0;
}

std::unique_ptr<CQuillonDlg> OpenMainWindow()
{
    Script(L"first||wait");
    auto pDlg = std::make_unique<CQuillonDlg>();
    if (!pDlg->Create(nullptr))
        return nullptr;
    g_app.m_pMainWnd = pDlg.get();
    ::ShowWindow(*pDlg, SW_SHOW);
    return pDlg;
}

void CloseMainWindow(std::unique_ptr<CQuillonDlg>& pDlg)
{
    g_bQuit = false;
    pDlg->ExitLauncher();
    Pump([] { return g_bQuit; }, 5000);
    g_app.m_pMainWnd = nullptr;
    pDlg.reset();
}

bool AddTab(CQuillonDlg& dlg, double* pMs)
{
    Script(L"T||tab");
    const int nBefore = dlg.TabStrip().Count();
    const double t0 = Now();
    if (!dlg.SpawnGameProcess() || !Pump([&] { return dlg.TabStrip().Count() > nBefore; }, 30000))
        return false;
    if (pMs)
        *pMs = Now() - t0;
    return true;
}

double ProcessCpuMs()
{
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto ms = [](const FILETIME& t) {
        return static_cast<double>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
    };
    return ms(kernel) + ms(user);
}

// Repainted rectangles of the window since the last call, which validates them.
std::vector<RECT> TakeUpdateRects(HWND hWnd)
{
    std::vector<RECT> rects;
    COwnedRegion region(::CreateRectRgn(0, 0, 0, 0));
    if (region && ::GetUpdateRgn(hWnd, region.Get(), FALSE) > NULLREGION) {
        const DWORD size = ::GetRegionData(region.Get(), 0, nullptr);
        std::vector<unsigned char> data(size);
        auto* pData = reinterpret_cast<RGNDATA*>(data.data());
        if (size && ::GetRegionData(region.Get(), size, pData)) {
            const RECT* pRects = reinterpret_cast<const RECT*>(pData->Buffer);
            rects.assign(pRects, pRects + pData->rdh.nCount);
        }
    }
    ::ValidateRect(hWnd, nullptr);
    return rects;
}

int RunBench(int nRounds)
{
    std::vector<double> spawn, bare;
    std::unique_ptr<CQuillonDlg> pDlg;
    for (int i = 0; i < nRounds; ++i) {
        if (!pDlg || pDlg->TabStrip().Count() == 3) {
            if (pDlg)
                CloseMainWindow(pDlg);
            pDlg = OpenMainWindow();
            if (!pDlg)
                return 2;
            Pump([] { return false; }, 300);
        }
        bare.push_back(BareRoundTrip(*pDlg));
        double ms = 0;
        if (!AddTab(*pDlg, &ms))
            return 3;
        spawn.push_back(ms);
    }
    std::printf("attach: spawn to attach %.1f ms, bare spawn and post %.1f ms, ratio %.2f (medians of %d)\n",
                Median(spawn), Median(bare), Median(spawn) / std::max(Median(bare), 0.001), nRounds);
    while (pDlg->TabStrip().Count() < 3)
        if (!AddTab(*pDlg, nullptr))
            return 3;
    Pump([] { return false; }, 500);

    // Hover sweep over the three tabs and past them, at the close boxes' height and below them.
    int nTests = 0, nChanged = 0, nRects = 0, nOutside = 0;
    TakeUpdateRects(*pDlg);
    for (int y : {8, 20}) {
        for (int x = 100; x <= 720; ++x) {
            POINT pt{x, y};
            ::ClientToScreen(*pDlg, &pt);
            const TabHover before = pDlg->TabStrip().Hover();
            ::SendMessageW(*pDlg, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
            ++nTests;
            nChanged += pDlg->TabStrip().Hover() == before ? 0 : 1;
            for (const RECT& rc : TakeUpdateRects(*pDlg)) {
                ++nRects;
                nOutside += rc.left >= 120 && rc.right <= 687 && rc.top >= 3 && rc.bottom <= 25 ? 0 : 1;
            }
        }
    }
    std::printf("hover: %d hit tests, %d changed the hover, %d rectangles repainted, %d outside the strip\n", nTests,
                nChanged, nRects, nOutside);

    // The modal loop's way: blocked in GetMessage until something comes.
    const double cpu0 = ProcessCpuMs();
    const double t0 = Now();
    const UINT_PTR stop = ::SetTimer(nullptr, 0, 10000, nullptr);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!msg.hwnd && msg.message == WM_TIMER && msg.wParam == stop)
            break;
        CWinApp::ProcessMessage(msg);
    }
    ::KillTimer(nullptr, stop);
    std::printf("idle: %.1f ms CPU of the main window's process in %.1f s with three tabs\n", ProcessCpuMs() - cpu0,
                (Now() - t0) / 1000.0);
    std::fflush(stdout);
    CloseMainWindow(pDlg);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring role = argc > 1 ? argv[1] : L"";
    if (role == L"/newgm")
        return RunScriptedChild(argc > 2 ? argv[2] : L"");
    if (role == L"bare" && argc > 2) {
        const auto hWnd = reinterpret_cast<HWND>(static_cast<std::intptr_t>(std::wcstoll(argv[2], nullptr, 10)));
        return ::PostMessageW(hWnd, kBarePing, 0, 0) ? 0 : 1;
    }
    return RunBench(argc > 1 ? std::max(1, _wtoi(argv[1])) : 5);
}
