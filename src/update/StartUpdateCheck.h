// The automatic update check of a start through the shortcut, on a worker: the main window and its
// first login start beside it instead of after it, and learn its answer when it comes.
#pragma once

#include "base/AppConstants.h"
#include "framework/Handles.h"
#include "net/HttpSlots.h"
#include "protocol/LaunchMode.h"

#include <windows.h>

#include <atomic>

class CStartUpdateCheck {
public:
    CStartUpdateCheck() noexcept = default;
    CStartUpdateCheck(const CStartUpdateCheck&) = delete;
    CStartUpdateCheck& operator=(const CStartUpdateCheck&) = delete;
    // A check still running is cut short: a main window closed before the answer ends the process.
    ~CStartUpdateCheck();

    // The throttled check of mode. Without a worker it runs here, and the answer is in on return.
    void Start(LaunchMode mode);
    // nMessage (0, 0) is posted to hNotify once the answer is in, at once when it is already.
    void NotifyWhenAnswered(HWND hNotify, UINT nMessage);
    // True when the answer is in, waiting up to nWaitMs for it.
    bool IsAnswered(DWORD nWaitMs = 0) const noexcept;
    // Once answered: whether an update is due, whether a download could be verified, and where.
    bool IsDue() const noexcept { return m_bDue; }
    bool CanVerify() const noexcept { return m_bCanVerify; }
    AddressText& UpdateAddress() noexcept { return m_szUpdateAddress; }

private:
    static DWORD WINAPI WorkerThread(void* pParam);
    void Work();
    void Answered();

    LaunchMode m_mode = LaunchMode::Shortcut;
    // Written by the worker only, read only once it has ended.
    AddressText m_szUpdateAddress = {};
    bool m_bDue = false;
    bool m_bCanVerify = false;
    HWND m_hNotify = nullptr;
    UINT m_nMessage = 0;
    static constexpr int kNeither = 0, kAnswered = 1, kToldWhere = 2;
    std::atomic<int> m_state{kNeither};
    CHttpSlots m_slots;
    COwnedHandle m_hWorker;
};
