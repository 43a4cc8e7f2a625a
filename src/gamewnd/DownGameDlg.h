// The game-hall download: looks up the hall's download address in its configuration on the update
// server, downloads the hall's program into the install folder's Halls folder with a bar and a percentage, and
// starts it once its signature is the pinned publisher's.
#pragma once

#include "base/AppConstants.h"
#include "framework/Handles.h"
#include "net/HttpSlots.h"
#include "ui/BtnEx.h"
#include "ui/DlgEx.h"
#include "ui/ImgProgress.h"
#include "ui/StaticEx.h"

#include <string>

class CDownGameDlg : public CDlgEx {
public:
    // The game window's "app://entergame|" when the hall is not installed and the player agreed:
    //     CDownGameDlg dlg(name, hPeerWindow);
    //     dlg.DoModal();
    // Only a plain name (letters, digits, "_", "-") is fetched; an empty one shows the window alone.
    CDownGameDlg(const wchar_t* pszHallName, HWND hOwner) noexcept;
    ~CDownGameDlg() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    bool FetchHallConfig();
    bool DownloadHall();

    std::wstring m_strHallName;
    std::wstring m_strConfigAddress;
    std::wstring m_strDownloadAddress;
    PathText m_szFolder = {};
    PathText m_szTarget = {};
    CImgProgress m_progress;
    CBtnEx m_btnOK;
    CBtnEx m_btnCancel;
    CStaticEx m_label;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override {}
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    static DWORD WINAPI WorkerThread(void* pParam);
    void Work();
    // Verifies the downloaded program and starts it while it is held against writers.
    bool StartVerified();
    void OnCancelButton();
    void OnClose();

    CHttpSlots m_slots;
    COwnedHandle m_hWorker;
};
