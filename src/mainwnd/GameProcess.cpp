/*
 * Starts further launcher processes. SpawnGameProcess supplies the program's own path,
 * SpawnGameProcessFrom puts the window handle and tab count on the command line, and
 * CreateLauncherProcess returns a process handle that the caller owns. When a step fails, the
 * result is false and pendingChild keeps its value.
 */
#include "mainwnd/GameProcess.h"

#include "mainwnd/CommandLines.h"

#include <cstdint>

std::optional<std::wstring> OwnExecutablePath()
{
    wchar_t path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A path that does not fit is cut and reported as MAX_PATH, so that value counts as failure.
    if (n == 0 || n >= MAX_PATH)
        return std::nullopt;
    return std::wstring(path, n);
}

// Taken by value because CreateProcessW may write into the command line it is given.
CKernelHandle CreateLauncherProcess(std::wstring commandLine)
{
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, IDLE_PRIORITY_CLASS, nullptr,
                          nullptr, &si, &pi))
        return CKernelHandle();
    ::CloseHandle(pi.hThread);
    return CKernelHandle(pi.hProcess);
}

bool SpawnGameProcessFrom(std::wstring_view exePath, HWND hMainWnd, int nTabCount, CKernelHandle& pendingChild)
{
    const auto windowValue = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(hMainWnd));
    auto commandLine = BuildNewGameCommandLine(exePath, windowValue, nTabCount);
    if (!commandLine)
        return false;
    CKernelHandle child = CreateLauncherProcess(std::move(*commandLine));
    if (!child)
        return false;
    pendingChild = std::move(child);
    return true;
}

bool SpawnGameProcess(HWND hMainWnd, int nTabCount, CKernelHandle& pendingChild)
{
    const auto exePath = OwnExecutablePath();
    return exePath && SpawnGameProcessFrom(*exePath, hMainWnd, nTabCount, pendingChild);
}
