// GDI+ start-up and shut-down: a scoped session for one piece of work, and the one process-wide
// session that picture files use.
#pragma once

#include <windows.h>

class CGdiplusSession {
public:
    CGdiplusSession() noexcept;
    CGdiplusSession(const CGdiplusSession&) = delete;
    CGdiplusSession& operator=(const CGdiplusSession&) = delete;
    ~CGdiplusSession();

    bool IsStarted() const noexcept { return m_token != 0; }

private:
    ULONG_PTR m_token = 0;
};

// Starts the process-wide session on first use; later calls reuse it. User-interface thread only.
bool StartProcessGdiplus() noexcept;
// Ends the process-wide session (the application object calls it on exit; process exit ends a
// session still running). A later StartProcessGdiplus starts a new one.
void StopProcessGdiplus() noexcept;
