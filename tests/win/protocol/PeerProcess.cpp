/*
 * Starts a peer program with its standard output on a pipe, hands its text back line by line, and
 * waits for or ends the process. Start comes first, since ReadLine and WaitForExit use the handles
 * it stores. ParseLabels turns a line from ReadLine into window handles, while CReportWnd collects
 * texts that arrive as WM_COPYDATA instead.
 */
#include "PeerProcess.h"

#include "PeerProtocol.h"

#include "protocol/CopyData.h"

#include <sstream>

std::wstring PeerPath()
{
    wchar_t path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring self(path, n);
    // Without a backslash, npos + 1 wraps to 0 and the bare file name is returned.
    return self.substr(0, self.find_last_of(L'\\') + 1) + L"messages_peer.exe";
}

CPeerProcess::~CPeerProcess()
{
    // A zero wait only polls: WAIT_TIMEOUT means the peer still runs, so one that has ended keeps
    // its own exit code.
    if (m_hProcess && ::WaitForSingleObject(m_hProcess.Get(), 0) == WAIT_TIMEOUT)
        ::TerminateProcess(m_hProcess.Get(), 99);
}

bool CPeerProcess::Start(const std::wstring& arguments, const wchar_t* desktop, const std::wstring& exePath)
{
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    HANDLE hRead = nullptr;
    HANDLE hWrite = nullptr;
    if (!::CreatePipe(&hRead, &hWrite, &sa, 0))
        return false;
    m_hOutput.Reset(hRead);
    // ReadFile reports the end of output only when every write handle is closed. If this process
    // kept its copy, ReadLine would block after the peer had gone.
    COwnedHandle writeEnd(hWrite);
    ::SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);

    // CreateProcessW may write into the command line, so it needs a mutable buffer. The quotes
    // keep a path with spaces together as argv[0].
    std::wstring commandLine = L"\"" + exePath + L"\" " + arguments;
    std::wstring desktopName = desktop ? desktop : L"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nullptr;
    si.hStdOutput = hWrite;
    si.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    si.lpDesktop = desktop ? desktopName.data() : nullptr;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi))
        return false;
    ::CloseHandle(pi.hThread);
    m_hProcess.Reset(pi.hProcess);
    m_nThreadId = pi.dwThreadId;
    return true;
}

std::string CPeerProcess::ReadLine()
{
    // One read may bring several lines or part of one. After "ready\ngot" this returns "ready" and
    // keeps "got" for the next call.
    for (;;) {
        const size_t end = m_strPending.find('\n');
        if (end != std::string::npos) {
            std::string line = m_strPending.substr(0, end);
            m_strPending.erase(0, end + 1);
            return line;
        }
        char buffer[4096];
        DWORD n = 0;
        if (!::ReadFile(m_hOutput.Get(), buffer, sizeof(buffer), &n, nullptr) || n == 0)
            return std::exchange(m_strPending, std::string());
        m_strPending.append(buffer, n);
    }
}

DWORD CPeerProcess::WaitForExit()
{
    DWORD code = STILL_ACTIVE;
    if (PumpUntilSignalled(m_hProcess.Get(), kPeerTimeoutMs))
        ::GetExitCodeProcess(m_hProcess.Get(), &code);
    return code;
}

std::map<std::string, HWND> ParseLabels(const std::string& line, const std::string& prefix)
{
    std::map<std::string, HWND> windows;
    std::istringstream words(line);
    std::string word;
    if (!(words >> word) || word != prefix)
        return windows;
    // "M0=1234" maps M0 to handle 1234, in decimal as HandleText writes it. Words without "=" are
    // skipped, and a repeated label keeps its last handle.
    while (words >> word) {
        const size_t eq = word.find('=');
        if (eq != std::string::npos)
            windows[word.substr(0, eq)] =
                reinterpret_cast<HWND>(static_cast<std::intptr_t>(std::stoll(word.substr(eq + 1))));
    }
    return windows;
}

CReportWnd::CReportWnd()
{
    CWnd::RegisterClass(L"KavrinReportWnd", 0, nullptr, nullptr, nullptr);
    RECT rc{0, 0, 50, 50};
    CreateEx(0, L"KavrinReportWnd", L"report", WS_POPUP, rc, nullptr, nullptr);
}

LRESULT CReportWnd::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_COPYDATA) {
        const auto text = TextOfCopyData(lParam);
        if (!text)
            return 0;
        m_arrTexts.push_back(*text);
        return 1;
    }
    return CWnd::WindowProc(uMsg, wParam, lParam);
}

bool IsOpenHandle(HANDLE h)
{
    // The query fails for a value that is not an open handle in this process.
    DWORD flags = 0;
    return ::GetHandleInformation(h, &flags) != 0;
}

std::wstring HandleText(HWND hWnd)
{
    return std::to_wstring(reinterpret_cast<std::intptr_t>(hWnd));
}
