// The game window's view: the WebBrowser control opening GameAddress without script-error boxes,
// keeping the page's address and title for the favourites, placing its frame on every completed
// navigation and taking the page's "app://entergame|" requests.
#pragma once

#include "webhost/HtmlView.h"

class CMainFrame;

class CGmWndView : public CHtmlView {
public:
    explicit CGmWndView(CMainFrame& frame) noexcept;
    ~CGmWndView() override;

    // The view over the frame's client area, without a client edge.
    bool Create(HWND hFrame, const RECT& rc);
    // Once the frame exists: this becomes g_pGameView, the browser turns silent and opens
    // GameAddress.
    void OnInitialUpdate();

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnBeforeNavigate2(const wchar_t* pszUrl, bool& bCancel) override;
    void OnNavigateComplete(const wchar_t* pszUrl, bool bTopLevel) override;
    void OnTitleChange(const wchar_t* pszTitle) override;
    DWORD GetHostFlags(DWORD dwDefaultFlags) override;

private:
    CMainFrame& m_frame;
};

// The game window's view once its initial update has run; null before and after.
extern CGmWndView* g_pGameView;
