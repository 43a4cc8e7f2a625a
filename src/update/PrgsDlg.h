// The update's progress window: a worker downloads the new executable beside the running one while
// the bar follows it, and a waiter ends the window when the worker is done. The result is IDOK
// only when the whole file arrived.
#pragma once

#include "base/AppConstants.h"
#include "framework/Handles.h"
#include "net/HttpSlots.h"
#include "ui/DlgEx.h"
#include "ui/ImgProgress.h"

#include <atomic>

class CPrgsDlg : public CDlgEx {
public:
    CPrgsDlg() noexcept;
    ~CPrgsDlg() override;

    // What to fetch and where to put it (an address is cut at 511 characters).
    void SetDownload(const wchar_t* pszAddress, const wchar_t* pszTarget);
    // Runs the window modally; when it returns, both threads have ended and their handles are
    // closed. IDOK only when the whole file arrived.
    INT_PTR RunDownload();

    CImgProgress m_progress;
    AddressText m_szAddress = {};
    PathText m_szTarget = {};

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

private:
    static DWORD WINAPI WorkerThread(void* pParam);
    static DWORD WINAPI WaiterThread(void* pParam);
    void ReleaseThreads() noexcept;

    COwnedHandle m_hWorker;
    COwnedHandle m_hWaiter;
    // Tells the waiter to leave without ending the window: the cancel ends it itself.
    COwnedHandle m_hStopWaiter;
    std::atomic<int> m_nSuccess{0};
    CHttpSlots m_slots;
};
