/*
 * Downloads on a worker thread while the modal loop keeps the window alive. OnInitDialog starts
 * the worker and then a waiter, which turns the worker's end into EndDialog; m_nSuccess carries
 * the outcome to the waiter and to RunDownload. SetDownload has to come first, because the worker
 * reads the address and target from the dialog's members.
 */
#include "update/PrgsDlg.h"

#include "base/FixedText.h"
#include "net/HttpGet.h"
#include "ui/SkinImage.h"
#include "update/PrgsDlgIds.h"

namespace {

void CentreOnDesktop(HWND hWnd)
{
    RECT rcDesk{}, rcWnd{};
    ::GetWindowRect(::GetDesktopWindow(), &rcDesk);
    ::GetWindowRect(hWnd, &rcWnd);
    const int cx = rcWnd.right - rcWnd.left;
    const int cy = rcWnd.bottom - rcWnd.top;
    ::SetWindowPos(hWnd, nullptr, rcDesk.left + (rcDesk.right - rcDesk.left - cx) / 2,
                   rcDesk.top + (rcDesk.bottom - rcDesk.top - cy) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

CPrgsDlg::CPrgsDlg() noexcept : CDlgEx(IDD_PRGSDLG, nullptr) {}

CPrgsDlg::~CPrgsDlg()
{
    // Both threads reach this object through a raw pointer, so a destructor that finds either
    // handle set cancels before the members go.
    if (m_hWorker || m_hWaiter)
        OnCancel();
}

void CPrgsDlg::SetDownload(const wchar_t* pszAddress, const wchar_t* pszTarget)
{
    CopyTruncated(m_szAddress, kAddressChars, pszAddress ? pszAddress : L"");
    CopyTruncated(m_szTarget, kPathChars, pszTarget ? pszTarget : L"");
}

INT_PTR CPrgsDlg::RunDownload()
{
    INT_PTR nResult = DoModal();
    // A loop left without the waiter's end (a quit message) leaves the worker running.
    if (m_hWorker && ::WaitForSingleObject(m_hWorker.Get(), 0) == WAIT_TIMEOUT) {
        OnCancel();
        nResult = IDCANCEL;
    }
    // Waits for the threads, so m_nSuccess can no longer change when the next line reads it.
    ReleaseThreads();
    return nResult == IDOK && m_nSuccess == 1 ? IDOK : IDCANCEL;
}

BOOL CPrgsDlg::OnInitDialog()
{
    CDlgEx::OnInitDialog();
    ApplyStandardDialogSkin(L"版本更新中...");
    HINSTANCE hInst = ::GetModuleHandleW(nullptr);
    CentreOnDesktop(m_hWnd);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    // Bound before the worker starts, since the worker takes the bar's window handle from
    // m_progress.
    BindControl(IDC_PRGS_BAR, m_progress);
    m_progress.SetImages(LoadSkinImage(hInst, IDB_PROGRESS_TRACK), LoadSkinImage(hInst, IDB_PROGRESS_FILL));

    // A window run again after a cancel starts from a clean state.
    m_slots.Rearm();
    m_nSuccess = 0;
    // Manual reset and initially clear. It exists before the waiter starts, because WaiterThread
    // copies both handles once on entry.
    m_hStopWaiter.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    m_hWorker.Reset(::CreateThread(nullptr, 0, WorkerThread, this, 0, nullptr));
    if (m_hWorker && m_hStopWaiter)
        m_hWaiter.Reset(::CreateThread(nullptr, 0, WaiterThread, this, 0, nullptr));
    // Without a waiter nothing would end the window when the worker finishes, so any failed
    // creation cancels at once, even if the worker is already running.
    if (!m_hWaiter)
        OnCancel();
    return TRUE;
}

DWORD WINAPI CPrgsDlg::WorkerThread(void* pParam)
{
    auto& dlg = *static_cast<CPrgsDlg*>(pParam);
    CHttpRequest request(HttpCaller::NewExecutable, dlg.m_szAddress);
    request.m_pszFilePath = dlg.m_szTarget;
    request.m_hProgressBar = dlg.m_progress.GetSafeHwnd();
    request.m_pSlots = &dlg.m_slots;
    // Set before the thread returns, so a waiter woken by the thread handle sees the final value.
    if (HttpGet(request))
        dlg.m_nSuccess = 1;
    return 0;
}

DWORD WINAPI CPrgsDlg::WaiterThread(void* pParam)
{
    auto& dlg = *static_cast<CPrgsDlg*>(pParam);
    const HANDLE handles[2] = {dlg.m_hWorker.Get(), dlg.m_hStopWaiter.Get()};
    // The stop event alone returns WAIT_OBJECT_0 + 1 and skips EndDialog. If both are signalled,
    // the lower index wins and the worker's result counts.
    if (::WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0)
        dlg.EndDialog(dlg.m_nSuccess == 1 ? IDOK : IDCANCEL);
    return 0;
}

void CPrgsDlg::OnCancel()
{
    // The waiter first: it waits on the worker's handle, which the cancel closes.
    if (m_hWaiter) {
        ::SetEvent(m_hStopWaiter.Get());
        ::WaitForSingleObject(m_hWaiter.Get(), INFINITE);
        m_hWaiter.Reset();
    }
    CancelHttpWorker(m_hWorker, m_slots);
    m_hStopWaiter.Reset();
    // A download that completed just before the cancel must not count as a success.
    m_nSuccess = 0;
    EndDialog(IDCANCEL);
}

// Both threads have ended by now (or never ran): their handles go, each once.
void CPrgsDlg::ReleaseThreads() noexcept
{
    // The waiter goes first, as it may still be waiting on the worker's handle, which must not
    // close under it.
    for (COwnedHandle* pThread : {&m_hWaiter, &m_hWorker}) {
        if (*pThread)
            ::WaitForSingleObject(pThread->Get(), INFINITE);
        pThread->Reset();
    }
    m_hStopWaiter.Reset();
}
