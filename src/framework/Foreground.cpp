/*
 * Raises a window by a topmost round trip, with its position and size untouched, while two threads
 * may briefly share their input.
 */
#include "framework/Foreground.h"

void BringWindowForward(HWND hWnd, DWORD nInputThread, ForwardActivation activation)
{
    const DWORD nForegroundThread = ::GetWindowThreadProcessId(::GetForegroundWindow(), nullptr);
    // Stays false without a foreground window (thread 0) or when the join fails, so the end undoes
    // only a join made here.
    const bool bAttached = nInputThread && nForegroundThread && nInputThread != nForegroundThread &&
                           ::AttachThreadInput(nInputThread, nForegroundThread, TRUE);
    const bool bActivate = activation == ForwardActivation::Activate;
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | (bActivate ? 0 : SWP_NOACTIVATE);
    ::SetWindowPos(hWnd, HWND_TOPMOST, 0, 0, 0, 0, flags);
    ::SetWindowPos(hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
    if (bActivate)
        ::SetForegroundWindow(hWnd);
    if (bAttached)
        ::AttachThreadInput(nInputThread, nForegroundThread, FALSE);
}
