#include "gamewnd/MainFrameWatchdog.h"

bool CPeerWatchdog::Start(HWND hPeer, DWORD nPeriodMs)
{
    Stop();
    m_hPeer = hPeer;
    m_nPeriodMs = nPeriodMs;
    m_nQuitThreadId = ::GetCurrentThreadId();
    // The wait on the process answers at once when the peer dies; the window test covers a peer
    // whose window goes while its process lives on, and one whose process cannot be opened. Under
    // Wine, once a window of this thread is the peer's child, this thread's IsWindow on the peer
    // can fail although the peer lives: its process is found before that.
    DWORD nPeerProcessId = 0;
    if (::IsWindow(hPeer) && ::GetWindowThreadProcessId(hPeer, &nPeerProcessId) && nPeerProcessId)
        m_hPeerProcess.Reset(::OpenProcess(SYNCHRONIZE, FALSE, nPeerProcessId));
    m_hStop.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!m_hStop)
        return false;
    m_hThread.Reset(::CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr));
    return static_cast<bool>(m_hThread);
}

void CPeerWatchdog::Stop() noexcept
{
    if (m_hThread) {
        ::SetEvent(m_hStop.Get());
        ::WaitForSingleObject(m_hThread.Get(), INFINITE);
        m_hThread.Reset();
    }
    m_hStop.Reset();
    m_hPeerProcess.Reset();
}

DWORD WINAPI CPeerWatchdog::ThreadProc(void* pParam)
{
    static_cast<CPeerWatchdog*>(pParam)->Watch();
    return 0;
}

void CPeerWatchdog::Watch() noexcept
{
    HANDLE handles[2] = {m_hStop.Get(), m_hPeerProcess.Get()};
    const DWORD nHandles = handles[1] ? 2 : 1;
    // A peer that is no window now never becomes one: nothing to wait for.
    while (::IsWindow(m_hPeer)) {
        const DWORD r = ::WaitForMultipleObjects(nHandles, handles, FALSE, m_nPeriodMs);
        if (r == WAIT_OBJECT_0)
            return;
        if (r != WAIT_TIMEOUT)
            break;
    }
    ::PostThreadMessageW(m_nQuitThreadId, WM_QUIT, 0, 0);
}
