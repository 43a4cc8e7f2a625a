// What the game-window tests share: their peer process and its log, paths beside the test, and
// waiting while this thread's messages keep flowing.
#pragma once

#include "framework/App.h"
#include "framework/Handles.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// Generous for a loaded machine; a passing test never waits this long.
inline constexpr DWORD kGameTestTimeoutMs = 20000;

// Cuts the running program's path after its last backslash and appends name: C:\t\tests.exe with
// game_peer.exe gives C:\t\game_peer.exe. If the path cannot be read, n is 0 and the bare name
// comes back.
inline std::wstring BesideTest(const wchar_t* name)
{
    wchar_t path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring self(path, n);
    return self.substr(0, self.find_last_of(L'\\') + 1) + name;
}

// Reverses the decimal form in which the peer logs its handle; text that does not begin with a
// number makes std::stoll throw.
inline HWND HandleFromText(const std::string& text)
{
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(std::stoll(text)));
}

// Handles this thread's messages for ms milliseconds as the application loop does (message
// filters included); true when WM_QUIT came.
inline bool PumpFor(DWORD ms)
{
    bool bQuit = false;
    const ULONGLONG end = ::GetTickCount64() + ms;
    // The time is read anew each round, so end - now is above zero whenever it is used as the
    // wait.
    for (ULONGLONG now; (now = ::GetTickCount64()) < end;) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        MSG msg;
        // The queue is emptied before the next wait, because MsgWaitForMultipleObjects wakes for
        // newly arrived input and not for messages already seen. WM_QUIT is only remembered:
        // pumping goes on for the full time.
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                bQuit = true;
            else
                CWinApp::ProcessMessage(msg);
        }
    }
    return bQuit;
}

inline COwnedHandle StartProcess(const std::wstring& exe, const std::wstring& arguments, DWORD* pThreadId = nullptr)
{
    // The quotes keep a path with spaces in one piece. The string must be writable, as
    // CreateProcessW may change its command line.
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return {};
    COwnedProcessInfo owned(pi);
    if (pThreadId)
        *pThreadId = pi.dwThreadId;
    return std::move(owned.process);
}

// Sharing for writing lets the log be read while the peer appends to it. A last line without its
// newline is left out, so "ready 1\natt" gives only "ready 1"; a missing file gives no lines.
inline std::vector<std::string> ReadLines(const std::wstring& path)
{
    std::vector<std::string> lines;
    COwnedFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return lines;
    std::string text;
    char buffer[4096];
    DWORD n = 0;
    while (::ReadFile(file.Get(), buffer, sizeof(buffer), &n, nullptr) && n > 0)
        text.append(buffer, n);
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The peer window process of the tests ("game_peer.exe peer <log>").
class CGamePeer {
public:
    CGamePeer() : m_strLog(BesideTest(L"peer-")) {}
    CGamePeer(const CGamePeer&) = delete;
    CGamePeer& operator=(const CGamePeer&) = delete;
    ~CGamePeer()
    {
        Kill();
        ::DeleteFileW(m_strLog.c_str());
    }

    // Call once per object: m_strLog holds only the path's beginning until the process id and
    // counter are appended here, as in peer-1234-1.log. It returns false when no ready line comes
    // in time.
    bool Start()
    {
        m_strLog += std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++s_nCount) + L".log";
        ::DeleteFileW(m_strLog.c_str());
        m_hProcess = StartProcess(BesideTest(L"game_peer.exe"), L"peer \"" + m_strLog + L"\"");
        const std::string ready = WaitForLine("ready ");
        if (ready.empty())
            return false;
        m_hWnd = HandleFromText(ready.substr(6));
        return true;
    }

    // Acts only on a process still running, so a repeated call does nothing. The wait is needed
    // because TerminateProcess returns before the process has gone, and its log could still be
    // open.
    void Kill()
    {
        if (m_hProcess && ::WaitForSingleObject(m_hProcess.Get(), 0) == WAIT_TIMEOUT) {
            ::TerminateProcess(m_hProcess.Get(), 9);
            ::WaitForSingleObject(m_hProcess.Get(), kGameTestTimeoutMs);
        }
    }

    // The first log line beginning with prefix, waited for while messages flow; empty on time-out.
    std::string WaitForLine(const std::string& prefix, DWORD timeoutMs = kGameTestTimeoutMs)
    {
        const ULONGLONG end = ::GetTickCount64() + timeoutMs;
        for (;;) {
            for (const std::string& line : ReadLines(m_strLog))
                if (line.compare(0, prefix.size(), prefix) == 0)
                    return line;
            if (::GetTickCount64() >= end)
                return {};
            PumpFor(20);
        }
    }
    std::vector<std::string> Lines() const { return ReadLines(m_strLog); }

    HWND Window() const noexcept { return m_hWnd; }
    HANDLE Process() const noexcept { return m_hProcess.Get(); }

private:
    static inline int s_nCount = 0;
    std::wstring m_strLog;
    COwnedHandle m_hProcess;
    HWND m_hWnd = nullptr;
};
