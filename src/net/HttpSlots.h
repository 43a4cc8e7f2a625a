// The handles of a request that a dialog keeps so that its cancel path can cut a download short.
// The worker running HttpGet fills the slots; whoever empties a slot first (the worker when the
// request ends, or the dialog when the user cancels) closes its handle, so each one is released
// exactly once. Closing the network handles makes the worker's WinInet calls fail and the worker
// end on its own (Wine wakes a read blocked on a silent server only when data comes, hence the
// fallback below); only then may the file be closed (a closed file handle's number could be
// reused while the worker still writes to it).
#pragma once

#include "framework/Handles.h"

class CHttpSlots {
public:
    enum Slot { Root, Connection, Request, SlotCount };

    CHttpSlots() noexcept;
    CHttpSlots(const CHttpSlots&) = delete;
    CHttpSlots& operator=(const CHttpSlots&) = delete;
    ~CHttpSlots();

    // Worker side. Keep takes ownership; after a cancel it closes the handle at once and fails.
    bool Keep(Slot slot, HINTERNET hInternet) noexcept;
    bool KeepFile(HANDLE hFile) noexcept;
    HINTERNET Get(Slot slot) const noexcept;
    HANDLE GetFile() const noexcept;
    bool IsCancelled() const noexcept;

    // Closes the request, connection and root handles still held, in that order, and clears them.
    void CloseNetwork() noexcept;
    // As CloseNetwork, and every later Keep fails until Rearm: the dialog's cancel.
    void Cancel() noexcept;
    // Closes the file still held; only once the worker has ended or cannot run any more.
    void CloseFile() noexcept;
    // Ready for the next request after a cancel: the dialog may download again in the same process.
    // Only once the cancelled worker has ended.
    void Rearm() noexcept;

private:
    mutable SRWLOCK m_lock = SRWLOCK_INIT;
    HINTERNET m_hSlots[SlotCount] = {};
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    bool m_bCancelled = false;
};

// The dialog's cancel path for a worker that runs HttpGet with these slots: cancels the network
// handles, lets the worker end while dispatching the messages it sends to this thread (progress),
// terminates it only when it has not ended within nGraceMs (what a terminated worker had open
// inside WinInet stays open), then closes the file it may hold and the thread handle, and rearms
// the slots for the dialog's next transfer.
void CancelHttpWorker(COwnedHandle& thread, CHttpSlots& slots, DWORD nGraceMs = 1000) noexcept;
