// The notice pop-up: fetched from the notice server on a worker when it opens, shown once it has
// arrived, for 11 seconds in the bottom-right corner of the work area, again every 40 minutes up to the record's number
// of times, and not again once the user has closed or followed it.
#pragma once

#include "ui/DlgEx.h"
#include "ui/StaticEx.h"
#include "mainwnd/NoticeFetch.h"
#include "mainwnd/NoticeRules.h"

#include <string>

// Showings of the notice in this process; starts at 1, never reset.
extern int g_nNoticeShown;

class CPopInfoDlg : public CDlgEx {
public:
    CPopInfoDlg() noexcept;
    ~CPopInfoDlg() override;

    // The main window's timer 4: creates the hidden modeless pop-up owned by hMain and starts
    // fetching the notice; once it has arrived the pop-up lays it out and shows it when hMain is
    // visible, or closes when there is none to show. False when the pop-up could not be created.
    bool Open(HWND hMain);
    // True while the notice is on its way.
    bool IsFetching() const noexcept { return m_fetch.IsRunning(); }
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
    bool StartFetch();
    void OnNoticeFetched();
    bool TakeNotice(const CNoticeFetchResult& fetched);
    void LayOut();
    void LayOutPictureAndText(int nWidth);
    void LayOutPictureOnly(int nWidth, int nHeight);
    void LayOutTextOnly(int nWidth);
    HBITMAP LoadPicture() const;
    void Place();
    void OnTimer(UINT_PTR nId);
    void OnClick();
    // Ends the pop-up: hidden, then gone.
    void Close();
    void WritePopEnable(const wchar_t* pszValue);

    bool m_bShow = false;
    bool m_bPicture = false;
    COwnedBitmap m_hbmPicture;
    CNoticeFetch m_fetch;
};
