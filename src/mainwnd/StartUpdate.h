// The start's update check as the main window sees it: it runs beside the window's start and the
// first login, and its answer can still end the window before a login has been accepted.
#pragma once

#include <windows.h>

// Private to the main window, posted once the start's check has answered.
inline constexpr UINT UM_STARTANSWERED = WM_APP + 3;
// What DoModal returns when an update takes the start over.
inline constexpr INT_PTR kEndedForUpdate = 0x5550;

class IStartUpdate {
public:
    // UM_STARTANSWERED is posted to hWnd once the answer is in.
    virtual void NotifyWhenAnswered(HWND hWnd) = 0;
    // True when the answer is in, waiting for it up to the bound a login may be held.
    virtual bool WaitForAnswer() = 0;
    // With the answer in: true when an update takes the start over; otherwise the start goes on.
    virtual bool TakesOver(bool bLoginAccepted) = 0;

protected:
    ~IStartUpdate() = default;
};
