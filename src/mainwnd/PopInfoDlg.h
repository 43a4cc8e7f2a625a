// The notice pop-up: fetched from the notice server when it opens, shown for 11 seconds in the
// bottom-right corner of the work area, again every 40 minutes up to the record's number of times,
// and not again once the user has closed or followed it.
#pragma once

#include "ui/DlgEx.h"
#include "ui/StaticEx.h"
#include "mainwnd/NoticeRules.h"

#include <string>

// Showings of the notice in this process; starts at 1, never reset.
extern int g_nNoticeShown;

class CPopInfoDlg : public CDlgEx {
public:
    CPopInfoDlg() noexcept;
    ~CPopInfoDlg() override;

    // The main window's timer 4: creates the modeless pop-up owned by hMain, which fetches and lays
    // out the notice; shows it when there is one to show and hMain is visible. False when no
    // notice is shown (the window is then closed already).
    bool Open(HWND hMain);
    // True while a notice is being shown or waits for its next showing.
    bool HasNotice() const noexcept { return m_bShow; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    CStaticEx m_stcPicture;
    CStaticEx m_stcTitle;
    CStaticEx m_stcText;
    CStaticEx m_stcMore;
    CNoticeRecord m_notice;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    bool FetchNotice(wchar_t* pszBuffer);
    bool AcceptNotice(const std::wstring& record);
    bool ParseNotice();
    void LayOut();
    void LayOutPictureAndText(int nWidth);
    void LayOutPictureOnly(int nWidth, int nHeight);
    void LayOutTextOnly(int nWidth);
    HBITMAP DownloadPicture();
    void Place();
    void OnTimer(UINT_PTR nId);
    void OnClick();
    // Ends the pop-up: hidden, then gone.
    void Close();
    void WritePopEnable(const wchar_t* pszValue);

    bool m_bShow = false;
    COwnedBitmap m_hbmPicture;
};
