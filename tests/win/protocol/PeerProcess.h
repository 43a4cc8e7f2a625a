// The test side of the peer program: starting it, reading what it reports, waiting for its end.
#pragma once

#include "framework/Handles.h"
#include "framework/Wnd.h"

#include <map>
#include <string>
#include <vector>

// messages_peer.exe beside this test program.
std::wstring PeerPath();

class CPeerProcess {
public:
    CPeerProcess() = default;
    CPeerProcess(const CPeerProcess&) = delete;
    CPeerProcess& operator=(const CPeerProcess&) = delete;
    // Ends a peer the test left running.
    ~CPeerProcess();

    // Starts exePath with the arguments, on the named desktop when one is given.
    bool Start(const std::wstring& arguments, const wchar_t* desktop = nullptr,
               const std::wstring& exePath = PeerPath());
    // The next line of the peer's standard output, without its end; empty once the peer is gone.
    std::string ReadLine();
    // Handles this thread's messages until the peer ends; its exit code, or STILL_ACTIVE on time-out.
    DWORD WaitForExit();

    HANDLE Process() const noexcept { return m_hProcess.Get(); }
    DWORD ThreadId() const noexcept { return m_nThreadId; }

private:
    COwnedHandle m_hProcess;
    COwnedHandle m_hOutput;
    DWORD m_nThreadId = 0;
    std::string m_strPending;
};

// "ready A=1 B=2" read with prefix "ready": the windows by label.
std::map<std::string, HWND> ParseLabels(const std::string& line, const std::string& prefix);

// A hidden window of the test process that keeps the texts sent to it with WM_COPYDATA.
class CReportWnd : public CWnd {
public:
    CReportWnd();
    std::vector<std::wstring> m_arrTexts;

protected:
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
};

bool IsOpenHandle(HANDLE h);
std::wstring HandleText(HWND hWnd);
