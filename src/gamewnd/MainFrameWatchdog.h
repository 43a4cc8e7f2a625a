// Ends the game window's process once its peer window is gone. It runs on a thread of its own, not
// on a timer of the frame: the frame is a child of the peer, and when the peer's process dies the
// frame can be destroyed with it without ever seeing WM_DESTROY, taking its own timers along.
#pragma once

#include "framework/Handles.h"

#include <windows.h>

class CPeerWatchdog {
public:
    CPeerWatchdog() noexcept = default;
    CPeerWatchdog(const CPeerWatchdog&) = delete;
    CPeerWatchdog& operator=(const CPeerWatchdog&) = delete;
    ~CPeerWatchdog() { Stop(); }

    // Watches hPeer from now on: when its process ends, or at the latest nPeriodMs after it stops
    // being a window, posts WM_QUIT to the calling thread; at once for a peer that is no window.
    // Must be called before the caller's window becomes the peer's child (see the .cpp).
    bool Start(HWND hPeer, DWORD nPeriodMs);
    // Stops watching without posting anything.
    void Stop() noexcept;
    bool IsRunning() const noexcept { return static_cast<bool>(m_hThread); }

private:
    static DWORD WINAPI ThreadProc(void* pParam);
    void Watch() noexcept;

    HWND m_hPeer = nullptr;
    DWORD m_nPeriodMs = 0;
    DWORD m_nQuitThreadId = 0;
    COwnedHandle m_hPeerProcess;  // null when the peer's process cannot be opened
    COwnedHandle m_hStop;
    COwnedHandle m_hThread;
};
