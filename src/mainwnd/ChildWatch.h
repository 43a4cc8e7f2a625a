// The children a main window started and that have not attached yet. Each is watched from the
// system's wait threads, which post its end to the window (UM_CHILDENDED, wParam its process id):
// the window learns at once of a child that crashed or was killed in its login, without ever
// waiting on one itself.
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
    bool Has(DWORD pid) const noexcept;
    int Count() const noexcept { return static_cast<int>(m_children.size()); }
    // The child started last, or null.
    HANDLE Newest() const noexcept;
    // The child attached: it is no longer watched.
    void Release(DWORD pid);
    // True when child pid has really ended (a posted UM_CHILDENDED proves nothing by itself), which
    // forgets it.
    bool ForgetEnded(DWORD pid);
    void TerminateAll(UINT nExitCode);

private:
    struct Child {
        HWND hOwner = nullptr;
        DWORD pid = 0;
        COwnedHandle process;
        // Last: unregistered, waiting for its callback, before the rest goes.
        COwnedWaitRegistration wait;
    };
    static void CALLBACK OnEnded(void* pContext, BOOLEAN bTimedOut);
    void Erase(DWORD pid);

    std::vector<std::unique_ptr<Child>> m_children;
};
