// Benchmark of the launcher's start, each figure against a bare program measured alternately in
// the same run:
//   - start to the first tab's login window shown (818 x 600, in the child process), and start to
//     the main process's own window shown, against a bare 1 x 1 dialog that starts a bare
//     818 x 600 dialog in a second process (bench_bare_dialog.exe);
//   - private memory of the main process then, against the bare 1 x 1 dialog's process;
//   - private memory of the login window's process (the process that becomes the game window)
//     against a bare process hosting the browser control (bench_bare_browser.exe).
// Targets: start ratios <= 1.3, memory ratios <= 1.5 (main) and <= 1.2 (browser process).
//
// Run (after the windows build): /usr/bin/python3 tests/bench/mainwnd/start_bench.py [rounds]
// which installs the launcher in a fresh prefix against the stand-in servers and runs
//   bench_start measure <rounds> <launcher> <bare browser host> [nowarm]
#include "framework/Handles.h"

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr int kLoginWidth = 818;
constexpr int kLoginHeight = 600;
// WinInet keeps a thread for its pooled connections for about 5 s after their last use (the start's
// update check and ping, then the notice check the main window makes 5 s after it opens); the
// thread's stack is private memory until it ends. The settled figure is read after all of that.
constexpr DWORD kSettleMs = 10000;

double NowMs()
{
    LARGE_INTEGER freq, now;
    ::QueryPerformanceFrequency(&freq);
    ::QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(freq.QuadPart);
}

std::wstring SelfPath()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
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

// A visible top-level window of a process other than this one, and of the given size when cx > 0.
struct CFound {
    DWORD nPid = 0;
    HWND hWnd = nullptr;
};

CFound FindWindowOf(DWORD nOwnerOrZero, bool bOwnerWanted, int cx, int cy)
{
    struct CSearch {
        DWORD nOwner;
        bool bOwnerWanted;
        int cx, cy;
        CFound found;
    } search{nOwnerOrZero, bOwnerWanted, cx, cy, {}};
    ::EnumWindows(
        [](HWND h, LPARAM p) -> BOOL {
            auto& s = *reinterpret_cast<CSearch*>(p);
            DWORD pid = 0;
            ::GetWindowThreadProcessId(h, &pid);
            if (pid == ::GetCurrentProcessId() || !::IsWindowVisible(h) || (pid == s.nOwner) != s.bOwnerWanted)
                return TRUE;
            RECT rc{};
            ::GetWindowRect(h, &rc);
            if (s.cx > 0 && (rc.right - rc.left != s.cx || rc.bottom - rc.top != s.cy))
                return TRUE;
            s.found = {pid, h};
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct CStartFigures {
    double dOwnWindowMs = -1;  // the started process's own window shown
    double dLoginMs = -1;      // the child's 818 x 600 window shown
    double dMainMb = -1;
    double dChildMb = -1;
    double dSettledMainMb = -1;  // once WinInet's connection threads have ended
};

// Where a process's private memory lies: its committed private regions grouped by allocation,
// the largest first, so that the benchmark can say what makes up a ratio.
void PrintPrivateRegions(const char* pszName, HANDLE hProcess)
{
    struct CAllocation {
        const void* pBase;
        SIZE_T nBytes;
        DWORD nProtect;
    };
    std::vector<CAllocation> allocations;
    MEMORY_BASIC_INFORMATION info{};
    for (const BYTE* p = nullptr; ::VirtualQueryEx(hProcess, p, &info, sizeof(info)) == sizeof(info);
         p = static_cast<const BYTE*>(info.BaseAddress) + info.RegionSize) {
        if (info.State != MEM_COMMIT || info.Type != MEM_PRIVATE)
            continue;
        if (!allocations.empty() && allocations.back().pBase == info.AllocationBase)
            allocations.back().nBytes += info.RegionSize;
        else
            allocations.push_back({info.AllocationBase, info.RegionSize, info.Protect});
    }
    std::sort(allocations.begin(), allocations.end(),
              [](const CAllocation& a, const CAllocation& b) { return a.nBytes > b.nBytes; });
    SIZE_T total = 0;
    for (const CAllocation& a : allocations)
        total += a.nBytes;
    std::printf("%s: %.2f MB committed private in %zu allocations; the largest:\n", pszName,
                static_cast<double>(total) / (1024.0 * 1024.0), allocations.size());
    for (size_t i = 0; i < allocations.size() && i < 8; ++i)
        std::printf("  %p %7.0f KB protect %#lx\n", allocations[i].pBase,
                    static_cast<double>(allocations[i].nBytes) / 1024.0, allocations[i].nProtect);
}

// The process's threads by the module their start address lies in (a thread's stack is private
// memory for as long as it runs).
void PrintThreads(HANDLE hProcess)
{
    using QueryThread = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    const auto query = reinterpret_cast<QueryThread>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationThread")));
    COwnedHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    const DWORD nPid = ::GetProcessId(hProcess);
    for (BOOL more = ::Thread32First(snapshot.Get(), &entry); more; more = ::Thread32Next(snapshot.Get(), &entry)) {
        if (entry.th32OwnerProcessID != nPid)
            continue;
        COwnedHandle thread(::OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID));
        void* pStart = nullptr;
        if (thread && query)
            query(thread.Get(), 9 /* ThreadQuerySetWin32StartAddress */, &pStart, sizeof(pStart), nullptr);
        wchar_t module[MAX_PATH] = L"?";
        ::GetMappedFileNameW(hProcess, pStart, module, MAX_PATH);
        const wchar_t* pszName = std::wcsrchr(module, L'\\');
        std::printf("  thread %04lx starts in %ls\n", entry.th32ThreadID, pszName ? pszName + 1 : module);
    }
}

void EndProcess(HANDLE hProcess)
{
    ::TerminateProcess(hProcess, 0);
    ::WaitForSingleObject(hProcess, 10000);
}

// Starts cmd and polls for its own window and for its child's login-sized window, then lets both
// settle before their memory is read. Both processes end by termination.
bool MeasureStart(const std::wstring& cmd, CStartFigures& figures, const char* pszRegions = nullptr)
{
    const double start = NowMs();
    COwnedProcessInfo main = Start(cmd);
    if (!main.process)
        return false;
    const DWORD nMain = ::GetProcessId(main.process.Get());
    CFound child;
    while (NowMs() - start < 30000 && (figures.dOwnWindowMs < 0 || !child.hWnd)) {
        if (figures.dOwnWindowMs < 0 && FindWindowOf(nMain, true, 0, 0).hWnd)
            figures.dOwnWindowMs = NowMs() - start;
        if (!child.hWnd && (child = FindWindowOf(nMain, false, kLoginWidth, kLoginHeight)).hWnd)
            figures.dLoginMs = NowMs() - start;
        ::Sleep(1);
    }
    ::Sleep(1500);
    figures.dMainMb = PrivateMb(main.process.Get());
    COwnedHandle childProcess(
        child.nPid ? ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, child.nPid)
                   : nullptr);
    if (childProcess)
        figures.dChildMb = PrivateMb(childProcess.Get());
    ::Sleep(kSettleMs);
    figures.dSettledMainMb = PrivateMb(main.process.Get());
    if (pszRegions) {
        PrintPrivateRegions(pszRegions, main.process.Get());
        PrintThreads(main.process.Get());
    }
    EndProcess(main.process.Get());
    if (childProcess)
        EndProcess(childProcess.Get());
    return child.hWnd != nullptr;
}

double MeasureBrowserHostMb(const std::wstring& cmd)
{
    COwnedProcessInfo host = Start(cmd);
    const double start = NowMs();
    while (NowMs() - start < 30000 && !FindWindowOf(::GetProcessId(host.process.Get()), true, 0, 0).hWnd)
        ::Sleep(2);
    ::Sleep(1500);
    const double mb = PrivateMb(host.process.Get());
    EndProcess(host.process.Get());
    return mb;
}

struct CRatio {
    std::vector<double> values;
    void Add(double a, double b) { values.push_back(b > 0 ? a / b : 0); }
    void Print(const char* pszName, double target) const
    {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        if (v.empty())
            return;
        std::printf("%-40s %.2f (%.2f-%.2f) over %zu rounds; target <= %.1f\n", pszName, v[v.size() / 2], v.front(),
                    v.back(), v.size(), target);
    }
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int Measure(int rounds, const std::wstring& launcher, const std::wstring& browserHost, bool bWarmUp)
{
    const std::wstring launcherCmd = L"\"" + launcher + L"\" /KavrinD";
    const std::wstring self = SelfPath();
    const std::wstring bareCmd = L"\"" + self.substr(0, self.rfind(L'\\')) + L"\\bench_bare_dialog.exe\"";
    const std::wstring hostCmd = L"\"" + browserHost + L"\"";
    CRatio login, own, mainMem, settledMem, childMem;
    std::vector<double> loginMs, bareLoginMs, mainMb, bareMb, childMb, hostMb;
    // Round -1 warms the page cache and the wineserver up (a driver alternating launchers does it once).
    for (int r = bWarmUp ? -1 : 0; r < rounds; ++r) {
        CStartFigures app, bare;
        const bool bLast = r == rounds - 1;
        const bool bApp = MeasureStart(launcherCmd, app, bLast ? "main process" : nullptr);
        const bool bBare = MeasureStart(bareCmd, bare, bLast ? "bare dialog" : nullptr);
        const double dHostMb = MeasureBrowserHostMb(hostCmd);
        if (!bApp || !bBare) {
            std::printf("round %d: no login window (launcher %d, bare %d)\n", r, bApp, bBare);
            return 1;
        }
        if (r < 0)
            continue;
        std::printf(
            "round %d: login window %.0f ms (bare %.0f), own window %.0f ms (bare %.0f); main %.2f MB (bare "
            "%.2f; %.2f and %.2f 10 s later), login process %.2f MB (browser host %.2f)\n",
            r, app.dLoginMs, bare.dLoginMs, app.dOwnWindowMs, bare.dOwnWindowMs, app.dMainMb, bare.dMainMb,
            app.dSettledMainMb, bare.dSettledMainMb, app.dChildMb, dHostMb);
        std::fflush(stdout);
        login.Add(app.dLoginMs, bare.dLoginMs);
        own.Add(app.dOwnWindowMs, bare.dOwnWindowMs);
        mainMem.Add(app.dMainMb, bare.dMainMb);
        settledMem.Add(app.dSettledMainMb, bare.dSettledMainMb);
        childMem.Add(app.dChildMb, dHostMb);
        loginMs.push_back(app.dLoginMs);
        bareLoginMs.push_back(bare.dLoginMs);
        mainMb.push_back(app.dMainMb);
        bareMb.push_back(bare.dMainMb);
        childMb.push_back(app.dChildMb);
        hostMb.push_back(dHostMb);
    }
    std::printf(
        "medians: login window %.0f ms (bare %.0f); main %.2f MB (bare %.2f); login process %.2f MB "
        "(browser host %.2f)\n",
        Median(loginMs), Median(bareLoginMs), Median(mainMb), Median(bareMb), Median(childMb), Median(hostMb));
    login.Print("start to the login window", 1.3);
    own.Print("start to the main process's window", 1.3);
    mainMem.Print("private memory, main process", 1.5);
    settledMem.Print("the same 10 s later (settled)", 1.5);
    childMem.Print("private memory, login/game process", 1.2);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"measure" && (argc == 5 || (argc == 6 && std::wstring(argv[5]) == L"nowarm")))
        return Measure(std::max(1, _wtoi(argv[2])), argv[3], argv[4], argc == 5);
    return 2;
}
