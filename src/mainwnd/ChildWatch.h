// The children a main window started, in their login or attached as its tabs. They are watched from
// one thread of this object's, which posts each one's end to the window (UM_CHILDENDED, wParam its
// process id): the window learns at once of a child that crashed or was killed, in its login or
// with its tab, without ever waiting on one itself. One thread, not the system's wait threads: under
// Wine every thread holds about a megabyte of private memory, and a registered wait takes two.
#pragma once

#include "framework/Handles.h"

#include <memory>
#include <vector>

// Private to the main window, posted by a wait thread: the child with process id wParam ended.
inline constexpr UINT UM_CHILDENDED = WM_APP + 1;

class CChildWatch {
public:
    CChildWatch() noexcept = default;
    CChildWatch(const CChildWatch&) = delete;
    CChildWatch& operator=(const CChildWatch&) = delete;
    ~CChildWatch();

    // Takes a child just started; its end is posted to hOwner. When the watch thread cannot be
    // started, a child is still counted until it attaches or the launcher exits.
    void Watch(HWND hOwner, COwnedHandle process);
    // Whether child pid is still in its login, and how many are.
    bool Has(DWORD pid) const noexcept;
    int Count() const noexcept;
    // The child started last that is still in its login, or null.
    HANDLE Newest() const noexcept;
    // The child attached: no longer in its login, still watched for its end.
    void Release(DWORD pid);
    enum class Ended { No, InLogin, Attached };
    // Whether child pid has really ended (a posted UM_CHILDENDED proves nothing by itself), and
    // where it was; an ended child is forgotten.
    Ended ForgetEnded(DWORD pid);
    // Ends the children still in their login and stops watching every child.
    void TerminateAll(UINT nExitCode);

private:
    struct Child {
        HWND hOwner = nullptr;
        DWORD pid = 0;
        bool bAttached = false;
        COwnedHandle process;
    };
    struct CWaitSet;
    static DWORD WINAPI WatchThread(void* pParam);
    // The thread is made anew for every change of the children, with a copy of its own of what it
    // waits on, so nothing is shared while it runs; a child's handle closes only once it has ended.
    void RestartWatch();
    void StopWatch() noexcept;

    std::vector<std::unique_ptr<Child>> m_children;
    COwnedHandle m_hStop;  // manual reset: ends the thread
    COwnedHandle m_hThread;
};
