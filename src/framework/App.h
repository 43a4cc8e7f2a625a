// Application object: the one instance per process, its start-up and exit hooks, and the message
// loop every window of the process shares.
#pragma once

#include <windows.h>

class CWnd;

class CWinApp {
public:
    CWinApp() noexcept;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    // The application object of this process (null before it is constructed).
    static CWinApp* Instance() noexcept;

    // True keeps the process in Run(); false ends it after ExitInstance.
    virtual BOOL InitInstance();
    virtual int ExitInstance();

    // InitInstance, the loop when asked for, ExitInstance; the result is the process exit code.
    int RunApplication();
    // The loop until WM_QUIT; returns its exit code.
    int Run();

    // One message through pre-translation (target window, its ancestors, then the owners of the
    // top-level window), the dialog manager
    // of the target's dialog, then dispatch. Shared by Run() and every modal loop.
    static void ProcessMessage(MSG& msg);
    static bool PreTranslateThroughAncestors(MSG& msg);

    CWnd* m_pMainWnd = nullptr;

private:
    int m_nQuitCode = 0;
};
