// The children a main window started, in their login or attached as its tabs. Each is watched from
// the system's wait threads, which post its end to the window (UM_CHILDENDED, wParam its process
// id): the window learns at once of a child that crashed or was killed, in its login or with its
// tab, without ever waiting on one itself.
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

    // Takes a child just started; its end is posted to hOwner. A child whose wait cannot be
    // registered is still counted until it attaches or the launcher exits.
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
        // Last: unregistered, waiting for its callback, before the rest goes.
        COwnedWaitRegistration wait;
    };
    static void CALLBACK OnEnded(void* pContext, BOOLEAN bTimedOut);

    std::vector<std::unique_ptr<Child>> m_children;
};
