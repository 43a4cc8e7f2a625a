/*
 * Holds a request's handles under one lock, so that a worker and a cancelling thread can both
 * reach them without closing one twice. Keep and KeepFile store a handle, or close it when a
 * cancel came first; the closing methods swap the slots empty under the lock and close what they
 * took outside it. CancelHttpWorker runs the whole sequence: cancel, wait, terminate if need be,
 * close, rearm.
 */
#include "net/HttpSlots.h"

#include <utility>

namespace {

class CExclusive {
public:
    explicit CExclusive(SRWLOCK& lock) noexcept : m_lock(lock) { ::AcquireSRWLockExclusive(&m_lock); }
    CExclusive(const CExclusive&) = delete;
    CExclusive& operator=(const CExclusive&) = delete;
    ~CExclusive() { ::ReleaseSRWLockExclusive(&m_lock); }

private:
    SRWLOCK& m_lock;
};

// Waits for a thread to end while answering messages other threads send to this one; the worker
// sends its progress synchronously and would otherwise wait for us as we wait for it.
bool WaitDispatchingSent(HANDLE hThread, DWORD nTimeoutMs) noexcept
{
    // Fixed once, so that a steady stream of progress messages cannot prolong the wait beyond
    // nTimeoutMs.
    const ULONGLONG deadline = ::GetTickCount64() + nTimeoutMs;
    for (;;) {
        const ULONGLONG now = ::GetTickCount64();
        const DWORD nLeft = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
        const DWORD wait = ::MsgWaitForMultipleObjects(1, &hThread, FALSE, nLeft, QS_SENDMESSAGE);
        if (wait == WAIT_OBJECT_0)
            return true;
        // The value after the thread's own means that a sent message is waiting; a time-out or a
        // failed wait ends here.
        if (wait != WAIT_OBJECT_0 + 1)
            return false;
        // Peeking is what delivers the sent messages to their window procedures; PM_NOREMOVE
        // leaves posted ones in the queue.
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

}  // namespace

CHttpSlots::CHttpSlots() noexcept = default;

CHttpSlots::~CHttpSlots()
{
    CloseNetwork();
    CloseFile();
}

bool CHttpSlots::Keep(Slot slot, HINTERNET hInternet) noexcept
{
    if (!hInternet)
        return false;
    {
        CExclusive hold(m_lock);
        // Read under the lock that Cancel sets it under: a handle is either stored before the
        // cancel, and then closed by its CloseNetwork, or refused here.
        if (!m_bCancelled) {
            HINTERNET hOld = std::exchange(m_hSlots[slot], hInternet);
            if (hOld)
                ::InternetCloseHandle(hOld);
            return true;
        }
    }
    ::InternetCloseHandle(hInternet);
    return false;
}

bool CHttpSlots::KeepFile(HANDLE hFile) noexcept
{
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    {
        CExclusive hold(m_lock);
        if (!m_bCancelled) {
            HANDLE hOld = std::exchange(m_hFile, hFile);
            if (hOld != INVALID_HANDLE_VALUE)
                ::CloseHandle(hOld);
            return true;
        }
    }
    ::CloseHandle(hFile);
    return false;
}

HINTERNET CHttpSlots::Get(Slot slot) const noexcept
{
    CExclusive hold(m_lock);
    return m_hSlots[slot];
}

HANDLE CHttpSlots::GetFile() const noexcept
{
    CExclusive hold(m_lock);
    return m_hFile;
}

bool CHttpSlots::IsCancelled() const noexcept
{
    CExclusive hold(m_lock);
    return m_bCancelled;
}

void CHttpSlots::CloseNetwork() noexcept
{
    HINTERNET hTaken[SlotCount] = {};
    {
        CExclusive hold(m_lock);
        for (int i = 0; i < SlotCount; ++i)
            hTaken[i] = std::exchange(m_hSlots[i], nullptr);
    }
    // Children before their parent: a closed parent may take its children's handles with it.
    for (Slot slot : {Request, Connection, Root}) {
        if (hTaken[slot])
            ::InternetCloseHandle(hTaken[slot]);
    }
}

void CHttpSlots::Cancel() noexcept
{
    {
        CExclusive hold(m_lock);
        // Set before the slots are emptied; the other way round, the worker could store a new
        // handle just after they were cleared.
        m_bCancelled = true;
    }
    // Called with the lock released, since CloseNetwork takes it again and an SRW lock is not
    // recursive.
    CloseNetwork();
}

void CHttpSlots::CloseFile() noexcept
{
    HANDLE hTaken = INVALID_HANDLE_VALUE;
    {
        CExclusive hold(m_lock);
        hTaken = std::exchange(m_hFile, INVALID_HANDLE_VALUE);
    }
    if (hTaken != INVALID_HANDLE_VALUE)
        ::CloseHandle(hTaken);
}

void CHttpSlots::Rearm() noexcept
{
    CloseNetwork();
    CloseFile();
    CExclusive hold(m_lock);
    m_bCancelled = false;
}

void CancelHttpWorker(COwnedHandle& thread, CHttpSlots& slots, DWORD nGraceMs) noexcept
{
    slots.Cancel();
    COwnedHandle worker(thread.Release());
    // Without a thread the slots are still closed and rearmed. TerminateThread may return before
    // the thread is gone, hence the second wait, without which the file could be closed too early.
    if (worker && !WaitDispatchingSent(worker.Get(), nGraceMs)) {
        ::TerminateThread(worker.Get(), 1);
        ::WaitForSingleObject(worker.Get(), INFINITE);
    }
    worker.Reset();
    slots.CloseFile();
    slots.CloseNetwork();
    // Last, because clearing the flag sooner would let a worker still running store handles again.
    slots.Rearm();
}
