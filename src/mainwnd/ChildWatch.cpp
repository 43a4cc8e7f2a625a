/*
 * Keeps the list of started children and one thread that waits for any of them to end. The thread
 * works on its own CWaitSet, so m_children needs no lock as long as the methods are called from
 * one thread. A change to the list ends in RestartWatch, which replaces thread and snapshot. The
 * posted message is only a hint: ForgetEnded checks the process itself before it drops the child.
 */
#include "mainwnd/ChildWatch.h"

#include <algorithm>
#include <new>

namespace {

// The thread only waits: its stack stays small.
constexpr SIZE_T kWatchStackBytes = 64 * 1024;

}  // namespace

// The handles are borrowed from m_children, so none may close while a thread still waits on it.
struct CChildWatch::CWaitSet {
    struct Entry {
        HANDLE hProcess;
        DWORD pid;
        HWND hOwner;
    };
    HANDLE hStop = nullptr;
    std::vector<Entry> entries;
};

CChildWatch::~CChildWatch()
{
    // The thread must be gone before clearing the list closes its handles.
    StopWatch();
    m_children.clear();
}

void CChildWatch::Watch(HWND hOwner, COwnedHandle process)
{
    if (!process)
        return;
    auto child = std::make_unique<Child>();
    child->hOwner = hOwner;
    child->pid = ::GetProcessId(process.Get());
    child->process = std::move(process);
    m_children.push_back(std::move(child));
    RestartWatch();
}

DWORD WINAPI CChildWatch::WatchThread(void* pParam)
{
    // The thread owns the set and frees it on each way out.
    std::unique_ptr<CWaitSet> set(static_cast<CWaitSet*>(pParam));
    while (!set->entries.empty()) {
        HANDLE handles[MAXIMUM_WAIT_OBJECTS];
        // The lowest signalled index is reported, so a stop wins over a child that ended at the
        // same time.
        handles[0] = set->hStop;
        // One wait takes 64 handles at most, so 63 children beside the stop event; later entries
        // move up as earlier ones are erased.
        const DWORD n = static_cast<DWORD>(std::min<size_t>(set->entries.size(), MAXIMUM_WAIT_OBJECTS - 1));
        for (DWORD i = 0; i < n; ++i)
            handles[i + 1] = set->entries[i].hProcess;
        const DWORD result = ::WaitForMultipleObjects(n + 1, handles, FALSE, INFINITE);
        // With two children, 0 is the stop event, 1 and 2 are the children, and result 2 means
        // entries[1]. WAIT_FAILED lies above the range.
        if (result <= WAIT_OBJECT_0 || result > WAIT_OBJECT_0 + n)
            return 0;  // stopped, or the wait itself failed
        const auto ended = set->entries.begin() + static_cast<std::ptrdiff_t>(result - WAIT_OBJECT_0 - 1);
        ::PostMessageW(ended->hOwner, UM_CHILDENDED, ended->pid, 0);
        // An ended process stays signalled and would be reported again and again.
        set->entries.erase(ended);
    }
    return 0;
}

void CChildWatch::StopWatch() noexcept
{
    // The endless wait cannot deadlock with the window's thread, because the watch thread posts
    // and never sends. The event is reset only after the thread is gone; left set, it would stop
    // the next thread at once.
    if (!m_hThread)
        return;
    ::SetEvent(m_hStop.Get());
    ::WaitForSingleObject(m_hThread.Get(), INFINITE);
    m_hThread.Reset();
    ::ResetEvent(m_hStop.Get());
}

void CChildWatch::RestartWatch()
{
    StopWatch();
    if (m_children.empty())
        return;
    if (!m_hStop)
        m_hStop.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    auto set = std::unique_ptr<CWaitSet>(new (std::nothrow) CWaitSet);
    if (!m_hStop || !set)
        return;
    set->hStop = m_hStop.Get();
    // A child that has ended and is not forgotten yet is posted once more: the window asks
    // ForgetEnded, which a second message cannot fool.
    for (const auto& child : m_children)
        set->entries.push_back({child->process.Get(), child->pid, child->hOwner});
    m_hThread.Reset(
        ::CreateThread(nullptr, kWatchStackBytes, WatchThread, set.get(), STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    // If the thread could not be started, the set is still owned here and is freed.
    if (m_hThread)
        set.release();  // the thread's now
}

bool CChildWatch::Has(DWORD pid) const noexcept
{
    return pid != 0 && std::any_of(m_children.begin(), m_children.end(),
                                   [&](const auto& child) { return child->pid == pid && !child->bAttached; });
}

int CChildWatch::Count() const noexcept
{
    return static_cast<int>(
        std::count_if(m_children.begin(), m_children.end(), [](const auto& child) { return !child->bAttached; }));
}

HANDLE CChildWatch::Newest() const noexcept
{
    // Children are appended as they start, so the search from the back finds the newest.
    const auto it =
        std::find_if(m_children.rbegin(), m_children.rend(), [](const auto& child) { return !child->bAttached; });
    return it == m_children.rend() ? nullptr : (*it)->process.Get();
}

void CChildWatch::Release(DWORD pid)
{
    // Only the flag changes; the thread keeps waiting on the same handle, so no restart is needed.
    for (const auto& child : m_children)
        if (child->pid == pid)
            child->bAttached = true;
}

CChildWatch::Ended CChildWatch::ForgetEnded(DWORD pid)
{
    const auto it =
        std::find_if(m_children.begin(), m_children.end(), [&](const auto& child) { return child->pid == pid; });
    // A zero timeout only asks for the present state. A repeated message finds the child already
    // removed and gets No.
    if (it == m_children.end() || ::WaitForSingleObject((*it)->process.Get(), 0) != WAIT_OBJECT_0)
        return Ended::No;
    // Read before the erase destroys the child.
    const Ended ended = (*it)->bAttached ? Ended::Attached : Ended::InLogin;
    StopWatch();  // before the handle it may wait on closes
    m_children.erase(it);
    RestartWatch();
    return ended;
}

void CChildWatch::TerminateAll(UINT nExitCode)
{
    // Stopped first: the window is told nothing of the ends it asked for. Attached ones end with
    // their windows, which are asked to close.
    StopWatch();
    for (const auto& child : m_children)
        if (!child->bAttached)
            ::TerminateProcess(child->process.Get(), nExitCode);
    m_children.clear();
}
