/*
 * Hosts the game page and hands what the browser reports to the frame, whose State() supplies the
 * address to open and the optional strings that receive the page's address and title.
 * OnInitialUpdate publishes the view and starts the first navigation; the navigation and title
 * handlers then react to the browser's events.
 */
#include "gamewnd/GmWndView.h"

#include "gamewnd/GameWindowEnterGameRules.h"
#include "gamewnd/GameWindowPageRules.h"
#include "gamewnd/MainFrame.h"

CGmWndView* g_pGameView = nullptr;

namespace {
const UINT kViewId = 0xE900;  // the first pane of a frame
}

CGmWndView::CGmWndView(CMainFrame& frame) noexcept : m_frame(frame) {}

CGmWndView::~CGmWndView()
{
    // Another view may have taken the pointer over since; its entry must survive this one's
    // destruction.
    if (g_pGameView == this)
        g_pGameView = nullptr;
}

bool CGmWndView::Create(HWND hFrame, const RECT& rc)
{
    return CHtmlView::Create(hFrame, rc, kViewId, 0);
}

void CGmWndView::OnInitialUpdate()
{
    g_pGameView = this;
    // Set before the first navigation, so that the first page's script errors are covered too.
    Browser().SetSilent(true);
    Navigate(m_frame.State().strGameAddress.c_str());
}

BOOL CGmWndView::PreTranslateMessage(MSG* pMsg)
{
    // The frame's keys come before the browser's accelerators (a page's F5 would refresh it).
    if (m_frame.FiltersMessage(*pMsg))
        return FALSE;
    return CHtmlView::PreTranslateMessage(pMsg);
}

void CGmWndView::OnBeforeNavigate2(const wchar_t* pszUrl, bool& bCancel)
{
    const EnterGameRequest request = ParseEnterGame(pszUrl ? pszUrl : L"", m_frame.State().strSiblingSiteAddress);
    if (request.verdict == EnterGameVerdict::PassOn)
        return;
    // A refused request is cancelled as well, so the browser does not try to open it itself.
    bCancel = true;
    if (request.verdict == EnterGameVerdict::Start)
        m_frame.EnterGame(request);
}

void CGmWndView::OnNavigateComplete(const wchar_t* pszUrl, bool)
{
    // Every completed navigation, a frame's included.
    if (std::wstring* pUrl = m_frame.State().pPageUrl)
        *pUrl = pszUrl ? pszUrl : L"";
    m_frame.PlaceInPeer();
}

void CGmWndView::OnTitleChange(const wchar_t* pszTitle)
{
    if (std::wstring* pTitle = m_frame.State().pPageTitle)
        *pTitle = pszTitle ? pszTitle : L"";
}

DWORD CGmWndView::GetHostFlags(DWORD dwDefaultFlags)
{
    return GameHostFlags(dwDefaultFlags, m_frame.IsSidePage());
}
