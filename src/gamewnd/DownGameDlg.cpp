/*
 * Downloads a hall's program in a dialog, checks it and starts it. OnInitDialog works out the
 * configuration address and the target path and starts one worker thread; Work then fetches the
 * configuration, downloads from the address found in it, has StartVerified check publisher and
 * version before the start, and tries to delete the target. The dialog and the worker share
 * m_slots, which is handed to the requests and to CancelHttpWorker. The state of the OK button
 * tells OnClose which way to close.
 */
#include "gamewnd/DownGameDlg.h"

#include "base/FixedText.h"
#include "framework/FileEntry.h"
#include "net/HttpGet.h"
#include "protocol/StartProgram.h"
#include "setup/InstallFolderAcl.h"
#include "store/ServerSettings.h"
#include "store/StorePaths.h"
#include "ui/SkinImage.h"
#include "ui/SkinMessageBox.h"
#include "gamewnd/DownGameDlgIds.h"
#include "gamewnd/HallDownloadRules.h"
#include "update/DiscardFile.h"
#include "update/Signature.h"
#include "update/VersionResource.h"

namespace {

constexpr wchar_t kFailedTitle[] = L"下载失败";

}  // namespace

CDownGameDlg::CDownGameDlg(const wchar_t* pszHallName, HWND hOwner) noexcept
        : CDlgEx(IDD_DOWNGAMEDLG, hOwner), m_strHallName(pszHallName ? pszHallName : L"")
{
}

CDownGameDlg::~CDownGameDlg()
{
    // Called while the members still exist, because the worker uses them through its pointer to
    // this dialog.
    CancelHttpWorker(m_hWorker, m_slots);
}

BOOL CDownGameDlg::OnInitDialog()
{
    CDlgEx::OnInitDialog();
    ApplyStandardDialogSkin(L"游戏下载中...");
    CentreOverOwner();
    HINSTANCE hInst = ::GetModuleHandleW(nullptr);
    BindControl(IDOK, m_btnOK);
    BindControl(IDCANCEL, m_btnCancel);
    BindControl(IDC_DOWNGAME_LABEL, m_label);
    BindControl(IDC_DOWNGAME_BAR, m_progress);
    if (m_strHallName.empty())
        return TRUE;

    // The name comes from a web page and becomes part of two paths: only a plain one is taken.
    const bool bPlain = IsPlainHallName(m_strHallName);
    const bool bPinned = !PinnedPublishers().empty();
    if (bPlain) {
        const CServerSettings settings = LoadServerSettings();
        m_strConfigAddress = HallConfigAddress(settings.Value(ServerSetting::UpdateHost), m_strHallName);
        // The steps run in order and stop at the first failure. An empty m_szTarget then marks the
        // failure for the test below, which keeps the worker from starting.
        PathText install = {};
        if (!InstallFolder(install) || !ComposeFitting(m_szFolder, kPathChars, {HallFolderPath(install)}) ||
            !CreateAdminOnlyFolder(m_szFolder) ||
            !ComposeFitting(m_szTarget, kPathChars, {HallDownloadPath(m_szFolder, m_strHallName)}))
            m_szTarget[0] = L'\0';
    }
    ::EnableWindow(m_btnOK, FALSE);
    COwnedBitmap strip(LoadSkinImage(hInst, IDB_PUSH_BUTTON));  // copied into the buttons
    m_btnOK.SetImage(strip.Get(), TRUE);
    m_btnCancel.SetImage(strip.Get(), TRUE);
    m_label.SetText(L"");
    m_label.m_clrText = RGB(72, 81, 86);
    m_label.m_nFontHeight = 16;
    ::InvalidateRect(m_label, nullptr, TRUE);
    m_progress.SetImages(LoadSkinImage(hInst, IDB_PROGRESS_TRACK), LoadSkinImage(hInst, IDB_PROGRESS_FILL));

    if (!bPlain || m_szTarget[0] == L'\0') {
        SetTitle(kFailedTitle);
        return TRUE;
    }
    if (!bPinned) {
        // Nothing could be verified: nothing is fetched.
        SetTitle(kFailedTitle);
        SkinMessageBox(m_hWnd, kNoPublisherText, AppCaption, MB_OK);
        return TRUE;
    }
    // The paths, the address and the slots are ready before the thread starts, as Work uses them
    // without a lock.
    m_slots.Rearm();
    m_hWorker.Reset(::CreateThread(nullptr, 0, WorkerThread, this, 0, nullptr));
    if (!m_hWorker)
        SetTitle(kFailedTitle);
    return TRUE;
}

DWORD WINAPI CDownGameDlg::WorkerThread(void* pParam)
{
    static_cast<CDownGameDlg*>(pParam)->Work();
    return 0;
}

bool CDownGameDlg::FetchHallConfig()
{
    // A name made for this fetch alone: nothing of the launcher's or of another hall's is overwritten.
    PathText configPath = {};
    // With 0 as the number the call also creates the file, so it is deleted below whether or not
    // the fetch succeeds.
    if (!::GetTempFileNameW(m_szFolder, L"cfg", 0, configPath))
        return false;
    CHttpRequest request(HttpCaller::HallConfig, m_strConfigAddress.c_str());
    request.m_pszFilePath = configPath;
    request.m_pSlots = &m_slots;
    const bool bOk = HttpGet(request);
    if (bOk) {
        AddressText address = {};
        ::GetPrivateProfileStringW(L"VerKey", L"UpdAddr", L"", address, kAddressChars, configPath);
        m_strDownloadAddress = address;
    }
    DeleteFileItself(configPath);
    return bOk;
}

bool CDownGameDlg::DownloadHall()
{
    CHttpRequest request(HttpCaller::HallExecutable, m_strDownloadAddress.c_str());
    request.m_pszFilePath = m_szTarget;
    request.m_hProgressBar = m_progress.GetSafeHwnd();
    request.m_hProgressLabel = m_label.GetSafeHwnd();
    request.m_pSlots = &m_slots;
    return HttpGet(request);
}

bool CDownGameDlg::StartVerified()
{
    // Held until this function returns, so StartProgram runs while the checked file is still open.
    COwnedFile verified = OpenForVerification(m_szTarget);
    const bool bTrusted = CheckPublisher(verified.Get(), m_szTarget, PinnedPublishers()) == PublisherCheck::Trusted;
    // Another of the publisher's programs (the launcher itself, another hall) is no hall of this name.
    const std::optional<CVersionInfo> version = bTrusted ? VersionInfoOfFile(verified.Get()) : std::nullopt;
    // version is empty both when the publisher is not trusted and when no version information was
    // obtained; either way nothing starts.
    if (!version || !NamesHall(*version, m_strHallName)) {
        // Through the handle that was checked: what goes is what was refused.
        DeleteByHandle(verified.Get());
        return false;
    }
    return StartProgram(m_szTarget);
}

void CDownGameDlg::Work()
{
    // Ends before the download: OK stays disabled and Cancel is left as it was, so closing takes
    // the cancel path.
    if (!FetchHallConfig()) {
        SetTitle(kFailedTitle);
        return;
    }
    // StartVerified runs only when DownloadHall reports success; the steps after the title run for
    // either outcome.
    const bool bStarted = DownloadHall() && StartVerified();
    SetTitle(bStarted ? L"下载完成" : kFailedTitle);
    // While the started program runs from it, this fails and the file stays.
    DeleteFileItself(m_szTarget);
    ::EnableWindow(m_btnOK, TRUE);
    ::EnableWindow(m_btnCancel, FALSE);
}

void CDownGameDlg::OnCancelButton()
{
    EndDialog(IDCANCEL);
    // The destructor repeats this call with the same handle and slots, so a second one must do no
    // harm.
    CancelHttpWorker(m_hWorker, m_slots);
}

void CDownGameDlg::OnClose()
{
    // Work enables OK at its end, when no transfer is left to cancel.
    if (::IsWindowEnabled(m_btnOK))
        EndDialog(IDCANCEL);
    else
        OnCancelButton();
}

BOOL CDownGameDlg::PreTranslateMessage(MSG* pMsg)
{
    // Escape would otherwise reach the dialog as IDCANCEL and stop the download.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE)
        return TRUE;
    return CDlgEx::PreTranslateMessage(pMsg);
}

LRESULT CDownGameDlg::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_COMMAND:
        // Taken here and not passed on, so that the worker is cancelled along with the dialog's
        // end.
        if (LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == BN_CLICKED) {
            OnCancelButton();
            return 0;
        }
        break;
    case WM_CLOSE:
        OnClose();
        return 0;
    default:
        break;
    }
    return CDlgEx::WindowProc(uMsg, wParam, lParam);
}
