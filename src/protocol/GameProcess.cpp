/*
 * Starts a tab's child in steps that can each fail: find the executable's path, build the command
 * line, create the process, and only then replace the caller's pending handle.
 */
#include "protocol/GameProcess.h"

#include "base/FixedText.h"
#include "store/StorePaths.h"
#include "protocol/CommandLines.h"

#include <cstdint>

// Takes the string by value because CreateProcessW may write into the command line and needs a
// modifiable buffer.
COwnedHandle CreateLauncherProcess(std::wstring commandLine)
{
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, IDLE_PRIORITY_CLASS, nullptr, nullptr,
                          &si, &pi))
        return COwnedHandle();
    return std::move(COwnedProcessInfo(pi).process);
}

bool SpawnGameProcessFrom(std::wstring_view exePath, HWND hMainWnd, int nTabCount, COwnedHandle& pendingChild)
{
    const auto windowValue = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(hMainWnd));
    auto commandLine = BuildNewGameCommandLine(exePath, windowValue, nTabCount);
    if (!commandLine)
        return false;
    COwnedHandle child = CreateLauncherProcess(std::move(*commandLine));
    if (!child)
        return false;
    // Reached only when the process exists, so a failed start leaves the earlier child's handle
    // untouched.
    pendingChild = std::move(child);
    return true;
}

bool SpawnGameProcess(HWND hMainWnd, int nTabCount, COwnedHandle& pendingChild)
{
    PathText exePath;
    return ModulePath(exePath) && SpawnGameProcessFrom(TextOf(exePath, kPathChars), hMainWnd, nTabCount, pendingChild);
}
