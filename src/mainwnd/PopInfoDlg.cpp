/*
 * Takes the notice pop-up from its hidden start to its end. OnInitDialog starts the fetch, and the
 * worker's message brings OnNoticeFetched, which stores the notice, lays out the labels and places
 * the window. Two timers then alternate, one ending a showing and the other the pause after it. A
 * click or a posted close or minimise command ends the cycle early. m_bShow tells whether a notice
 * is live, while PopInfo and PopEnable carry the user's answer to later fetches.
 */
#include "mainwnd/PopInfoDlg.h"

#include "net/OpenLink.h"
#include "store/Profile.h"
#include "store/ServerSettings.h"
#include "store/StorePaths.h"
#include "ui/SkinImage.h"
#include "mainwnd/PopInfoDlgIds.h"

#include <utility>

int g_nNoticeShown = 1;

namespace {

// Both timers belong to the same window, so their ids must differ for OnTimer to tell them apart.
constexpr UINT_PTR kShowingTimer = 1;
constexpr UINT_PTR kPauseTimer = 2;
constexpr UINT kShowingMs = 11000;
constexpr UINT kPauseMs = 2400000;
constexpr UINT kNoticeFetchedMessage = WM_APP + 1;

constexpr COLORREF kTitleColor = RGB(19, 43, 67);
constexpr COLORREF kTextColor = RGB(30, 39, 46);
constexpr COLORREF kHoverColor = RGB(22, 122, 235);

void MoveTo(HWND hWnd, int x, int y, int cx, int cy)
{
    ::MoveWindow(hWnd, x, y, cx, cy, TRUE);
}

void MakeLink(CStaticEx& label, COLORREF clrText)
{
    label.m_clrText = clrText;
    label.m_clrHover = kHoverColor;
    label.m_bHoverColor = TRUE;
    label.m_bLink = TRUE;
    // Without SS_NOTIFY a static control sends no STN_CLICKED, and WindowProc would never reach
    // OnClick.
    const LONG_PTR style = ::GetWindowLongPtrW(label, GWL_STYLE);
    ::SetWindowLongPtrW(label, GWL_STYLE, style | SS_NOTIFY);
}

}  // namespace

CPopInfoDlg::CPopInfoDlg() noexcept : CDlgEx(IDD_POPINFODLG, nullptr) {}

CPopInfoDlg::~CPopInfoDlg() = default;

bool CPopInfoDlg::Open(HWND hMain)
{
    // While the window exists, a second Open returns false and leaves it alone.
    return !m_hWnd && Create(hMain) && m_hWnd;
}

// Needs the window's handle, to which the worker's message goes. False means that no message will
// come, so the caller has to end the pop-up itself.
bool CPopInfoDlg::StartFetch()
{
    const CServerSettings settings = LoadServerSettings();
    CNoticeFetchInput input;
    input.strAddress = L"http://" + settings.Value(ServerSetting::NoticeHost) + L"/notice/kavrin.txt";
    PathText file;
    if (!LocalStatisticIniPath(file))
        return false;
    input.strPopInfo = ReadProfileValue(file, ProfileKey::PopInfo);
    input.strPopEnable = ReadProfileValue(file, ProfileKey::PopEnable);
    // Reuses the path buffer, so both profile values must have been read before this call.
    if (!ExeFolderPath(L"PopWnd.jpg", file))
        return false;
    input.strPictureFile = file;
    SYSTEMTIME today = {};
    ::GetLocalTime(&today);
    input.strToday = FormatNoticeDate(today.wYear, today.wMonth, today.wDay);
    return m_fetch.Start(m_hWnd, kNoticeFetchedMessage, std::move(input));
}

bool CPopInfoDlg::TakeNotice(const CNoticeFetchResult& fetched)
{
    if (!fetched.notice)
        return false;
    m_notice = *fetched.notice;
    m_bPicture = fetched.bPicture;
    PathText ini;
    // Remembers the record and sets PopEnable to "1", replacing a "0" left by an earlier notice:
    // the same record stays acceptable until the user closes or follows it. Without a path the
    // notice is still shown, only not remembered.
    if (LocalStatisticIniPath(ini)) {
        WriteProfileValue(ini, ProfileKey::PopInfo, fetched.strRecord.c_str());
        WriteProfileValue(ini, ProfileKey::PopEnable, L"1");
    }
    return true;
}

void CPopInfoDlg::OnNoticeFetched()
{
    // Finish also closes the worker's handle, which lets a later Start succeed.
    m_bShow = TakeNotice(m_fetch.Finish());
    if (m_bShow)
        LayOut();
    Place();
    if (!m_bShow)
        return;
    ::SetTimer(m_hWnd, kShowingTimer, kShowingMs, nullptr);
    // The showing's timer runs even when the main window is hidden; that showing then passes
    // unseen.
    HWND hMain = GetOwner();
    if (hMain && ::IsWindowVisible(hMain))
        ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
}

BOOL CPopInfoDlg::OnInitDialog()
{
    CDlgEx::OnInitDialog();
    LONG_PTR exStyle = ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
    // A tool window gets no taskbar button and is left out of Alt+Tab.
    exStyle = (exStyle & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW)) | WS_EX_TOOLWINDOW;
    ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, exStyle);
    BindControl(IDC_POP_PICTURE, m_stcPicture);
    BindControl(IDC_POP_TITLE, m_stcTitle);
    BindControl(IDC_POP_TEXT, m_stcText);
    BindControl(IDC_POP_MORE, m_stcMore);

    if (!StartFetch())
        Place();  // nothing to wait for: the hidden pop-up closes
    // No control takes the focus: that would activate the window made hidden. It is shown without
    // activation anyway.
    return FALSE;
}

void CPopInfoDlg::LayOut()
{
    HINSTANCE hInst = ::GetModuleHandleW(nullptr);
    const NoticeLayout layout = ChooseNoticeLayout(m_notice.strPicture, m_notice.strText);
    UINT nBack = IDB_NOTICE_TEXT;
    UINT nClose = IDB_NOTICE_CLOSE;
    m_nCaptionHeight = 0;
    m_nBtnGap = 0;
    if (layout == NoticeLayout::PictureAndText) {
        nBack = IDB_NOTICE_PICTURE;
        m_nBorder = 3;
        m_nBtnRight = 3;
        m_nBtnTop = 3;
    } else if (layout == NoticeLayout::PictureOnly) {
        // Pixels of RGB(255, 0, 255) become transparent, which gives the window its outline. The
        // colour key works only on a layered window, so the style is set first; the alpha of 0 has
        // no effect with LWA_COLORKEY alone.
        nBack = IDB_FRAMED_NOTICE;
        nClose = IDB_FRAMED_NOTICE_CLOSE;
        ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
        ::SetLayeredWindowAttributes(m_hWnd, RGB(255, 0, 255), 0, LWA_COLORKEY);
        m_nBorder = 0;
        m_nBtnRight = 0;
        m_nBtnTop = 1;
    } else {
        m_nBorder = 3;
        m_nBtnRight = 3;
        m_nBtnTop = 3;
    }
    COwnedBitmap close(LoadSkinImage(hInst, nClose));  // copied into the button
    SetSkin(LoadSkinImage(hInst, nBack), close.Get(), nullptr, nullptr, nullptr, TRUE, kBackFixed);
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    if (layout == NoticeLayout::PictureAndText)
        LayOutPictureAndText(rc.right);
    else if (layout == NoticeLayout::PictureOnly)
        LayOutPictureOnly(rc.right, rc.bottom);
    else
        LayOutTextOnly(rc.right);
}

HBITMAP CPopInfoDlg::LoadPicture() const
{
    PathText file;
    // The file name is the same for each notice, so without the flag a picture left by an earlier
    // one could be loaded.
    if (!m_bPicture || !ExeFolderPath(L"PopWnd.jpg", file))
        return nullptr;
    int cx = 0, cy = 0;
    return LoadPictureFile(file, &cx, &cy);
}

void CPopInfoDlg::LayOutPictureAndText(int nWidth)
{
    // The member owns the bitmap while the label uses it; a failed load gives null and the label
    // stays without a picture.
    m_hbmPicture.Reset(LoadPicture());
    ::ShowWindow(m_stcPicture, SW_SHOW);
    MoveTo(m_stcPicture, 15, 67, 75, 80);
    if (m_hbmPicture)
        m_stcPicture.SetIcon(m_hbmPicture.Get());
    m_stcPicture.SetText(L"");

    ::ShowWindow(m_stcTitle, SW_SHOW);
    // The title starts at 100 and ends 20 short of the right edge: with nWidth 300 it is 180 wide
    // and ends at 280.
    MoveTo(m_stcTitle, 100, 48, nWidth - 120, 15);
    m_stcTitle.SetText(m_notice.strTitle.c_str());
    m_stcTitle.m_nFontWeight = FW_BOLD;
    MakeLink(m_stcTitle, kTitleColor);

    ::ShowWindow(m_stcText, SW_SHOW);
    MoveTo(m_stcText, 100, 68, nWidth - 116, 13);
    m_stcText.SetText(CutNoticeText(m_notice.strText, kNoticeCutWithPicture).c_str());
    MakeLink(m_stcText, kTextColor);

    MoveTo(m_stcMore, 195, 168, 42, 13);
    MakeLink(m_stcMore, kTextColor);
}

void CPopInfoDlg::LayOutPictureOnly(int nWidth, int nHeight)
{
    m_hbmPicture.Reset(LoadPicture());
    // The text label carries the picture here, not m_stcPicture, because WindowProc accepts clicks
    // from the text label but not from the picture label. It starts at -3 and is 3 wider than the
    // client area, so it ends exactly at the right edge.
    MoveTo(m_stcText, -3, 22, nWidth + 3, nHeight - 22);
    ::ShowWindow(m_stcText, SW_SHOW);
    m_stcText.SetText(L"");
    if (m_hbmPicture)
        m_stcText.SetIcon(m_hbmPicture.Get());
    MakeLink(m_stcText, kTextColor);
}

void CPopInfoDlg::LayOutTextOnly(int nWidth)
{
    ::ShowWindow(m_stcTitle, SW_SHOW);
    MoveTo(m_stcTitle, 0, 45, nWidth, 15);
    m_stcTitle.SetText(m_notice.strTitle.c_str());
    m_stcTitle.m_nFontWeight = FW_BOLD;
    MakeLink(m_stcTitle, kTitleColor);

    ::ShowWindow(m_stcText, SW_SHOW);
    MoveTo(m_stcText, 18, 65, nWidth - 34, 13);
    // The text column starts at 18 instead of 100, which leaves room for 71 characters rather than
    // 54.
    m_stcText.SetText(CutNoticeText(m_notice.strText, kNoticeCutWithoutPicture).c_str());
    MakeLink(m_stcText, kTextColor);

    MoveTo(m_stcMore, 195, 145, 42, 13);
    MakeLink(m_stcMore, kTextColor);
}

// With a notice, the window moves to the corner: a work area ending at 1920 x 1040 and a window of
// 250 x 180 give 1670, 860. Without one it is hidden and posts itself SC_MINIMIZE, which
// PreTranslateMessage turns into Close. The command must be posted, not sent, since only queued
// messages pass there; it also lets OnInitDialog return before the window ends.
void CPopInfoDlg::Place()
{
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT rc{};
    ::GetWindowRect(m_hWnd, &rc);
    if (m_bShow) {
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, work.right - (rc.right - rc.left), work.bottom - (rc.bottom - rc.top), 0,
                       0, SWP_NOSIZE | SWP_NOACTIVATE);
    } else {
        // Nor does hiding it: the player's window keeps the activation (the chooser hides when it
        // loses it).
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::PostMessageW(m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    }
}

void CPopInfoDlg::WritePopEnable(const wchar_t* pszValue)
{
    PathText ini;
    if (LocalStatisticIniPath(ini))
        WriteProfileValue(ini, ProfileKey::PopEnable, pszValue);
}

void CPopInfoDlg::Close()
{
    // From here on HasNotice reports nothing.
    m_bShow = false;
    ::KillTimer(m_hWnd, kPauseTimer);
    ::ShowWindow(m_hWnd, SW_HIDE);
    EndDialog(IDCANCEL);
}

void CPopInfoDlg::OnTimer(UINT_PTR nId)
{
    if (nId == kShowingTimer) {
        ::KillTimer(m_hWnd, kShowingTimer);
        // With nTimes 2, the first showing ends at 1 < 2 and the pause starts; the second ends at
        // 2 < 2, which is false, and the pop-up closes.
        if (ShowsAgainAfterPause(g_nNoticeShown, m_notice.nTimes)) {
            ::SetTimer(m_hWnd, kPauseTimer, kPauseMs, nullptr);
            ::ShowWindow(m_hWnd, SW_HIDE);
        } else {
            Close();
            // Shown as often as it asked: the same notice may come back at the next start.
            WritePopEnable(L"1");
        }
    } else if (nId == kPauseTimer) {
        // Counted when the pause ends, whether or not the main window is visible, so a showing
        // that nobody could see uses up one of the record's times.
        ++g_nNoticeShown;
        ::KillTimer(m_hWnd, kPauseTimer);
        ::SetTimer(m_hWnd, kShowingTimer, kShowingMs, nullptr);
        HWND hMain = GetOwner();
        if (hMain && ::IsWindowVisible(hMain))
            ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    }
}

void CPopInfoDlg::OnClick()
{
    Close();
    // Only web addresses go to the shell: a record could otherwise name a program to run.
    if (IsOpenableNoticeLink(m_notice.strLink))
        OpenLinkAsPlayer(m_notice.strLink.c_str(), SW_SHOWMAXIMIZED);
    ::KillTimer(m_hWnd, kShowingTimer);
    // A notice whose link was refused counts as followed too.
    WritePopEnable(L"0");
}

BOOL CPopInfoDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->hwnd == m_hWnd && pMsg->message == WM_SYSCOMMAND) {
        // The system uses the low four bits of a WM_SYSCOMMAND parameter itself, so they are
        // masked off before comparing.
        const UINT nCommand = static_cast<UINT>(pMsg->wParam & 0xFFF0);
        if (nCommand == SC_CLOSE) {
            Close();
            ::KillTimer(m_hWnd, kShowingTimer);
            WritePopEnable(L"0");
            return TRUE;
        }
        // Unlike closing, minimising leaves PopEnable as it is, so the same record may be shown
        // again after a later fetch. The request Place posts when there is no notice also ends
        // here.
        if (nCommand == SC_MINIMIZE) {
            Close();
            ::KillTimer(m_hWnd, kShowingTimer);
            return TRUE;
        }
    }
    return CDlgEx::PreTranslateMessage(pMsg);
}

LRESULT CPopInfoDlg::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case kNoticeFetchedMessage:
        OnNoticeFetched();
        return 0;
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wParam));
        // Timer messages go on to the base class as well, while the fetch message and handled
        // clicks stop here.
        break;
    case WM_COMMAND:
        // For a control's message the high word holds the notification code and the low word the
        // control's id.
        if (HIWORD(wParam) == STN_CLICKED &&
            (LOWORD(wParam) == IDC_POP_TITLE || LOWORD(wParam) == IDC_POP_TEXT || LOWORD(wParam) == IDC_POP_MORE)) {
            OnClick();
            return 0;
        }
        break;
    default:
        break;
    }
    return CDlgEx::WindowProc(uMsg, wParam, lParam);
}
