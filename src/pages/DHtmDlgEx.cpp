/*
 * Carries browser callbacks and window messages to the rule functions and applies what they
 * decide. A page event runs from OnPageEvent through the row table to RunPageAction, which either
 * drags the window or applies a PressStep to the element. A press is held in two places,
 * m_pressedElement and the mouse capture: the Press action sets both, and EndPress, reached from
 * WindowProc, clears both before it draws the frame and clicks.
 */
#include "pages/DHtmDlgEx.h"

#include "pages/MyBrowserControlSite.h"

#include <windowsx.h>

namespace {

const DWORD kHostFlagDialog = 0x1;  // DOCHOSTUIFLAG_DIALOG: no text selection

LPARAM CursorLParam() noexcept
{
    // Stays at 0,0 if the cursor position cannot be read.
    POINT pt{};
    ::GetCursorPos(&pt);
    return MAKELPARAM(pt.x, pt.y);
}

}  // namespace

CDHtmDlgEx::CDHtmDlgEx(UINT nTemplateId, UINT, HWND hParent) noexcept : CDHtmlDialog(nTemplateId, hParent) {}

CDHtmDlgEx::~CDHtmDlgEx()
{
    // The element belongs to the page: let go of it before the control goes.
    m_pressedElement.Reset();
}

BOOL CDHtmDlgEx::OnInitDialog()
{
    CDHtmlDialog::OnInitDialog();
    Browser().SetSilent(true);
    return TRUE;
}

// Left empty, so that OK alone does not close the dialog.
void CDHtmDlgEx::OnOK() {}

void CDHtmDlgEx::OnBeforeNavigate2(const wchar_t* pszUrl, bool& bCancel)
{
    switch (ScreenNavigation(pszUrl)) {
    case NavigationScreen::Cancel:
        bCancel = true;
        break;
    case NavigationScreen::Allow:
        bCancel = false;
        break;
    case NavigationScreen::Unchanged:
        break;
    }
}

void CDHtmDlgEx::OnNavigateError(const wchar_t*, long, bool& bCancel)
{
    bCancel = true;
}

void CDHtmDlgEx::OnNavigateComplete(const wchar_t*, bool)
{
    // The style sits on the page's body, so it is set anew for each page that completes.
    Browser().SetBodyScroll(L"auto");
}

DWORD CDHtmDlgEx::GetHostFlags(DWORD dwDefaultFlags)
{
    return dwDefaultFlags | kHostFlagDialog;
}

bool CDHtmDlgEx::RefuseContextMenu()
{
    return true;
}

HRESULT CDHtmDlgEx::ShowMessage(HWND, LPOLESTR, LPOLESTR, DWORD, LPOLESTR, DWORD, LRESULT*)
{
    return S_FALSE;
}

HRESULT CDHtmDlgEx::ShowHelp(HWND, LPOLESTR, UINT, DWORD, POINT, IDispatch*)
{
    return S_FALSE;
}

CComPtr<CBrowserSite> CDHtmDlgEx::CreateControlSite()
{
    return CComPtr<CBrowserSite>(new CMyBrowserControlSite(this));
}

bool CDHtmDlgEx::WantsPageEvents()
{
    return !PageEventRows().empty();
}

std::span<const PageEventRow> CDHtmDlgEx::PageEventRows() const
{
    return HostPageEventRows();
}

bool CDHtmDlgEx::OnPageEvent(long nDispId, CHtmlElement& srcElement)
{
    // No matching row means false, and the event is left to the page.
    const PageEventRow* row = MatchPageEvent(PageEventRows(), nDispId, srcElement.ClassName(), srcElement.TagName());
    if (!row)
        return false;
    RunPageAction(row->action, srcElement);
    // Every handled event cancels the page's default action.
    return true;
}

void CDHtmDlgEx::RunPageAction(PageAction action, CHtmlElement& element)
{
    const bool bEnabled = !element.IsAttributeTrue(L"disabled");
    switch (action) {
    case PageAction::Normal:
        ApplyPressStep(ButtonMouseOut(HoldsCapture()), element);
        break;
    case PageAction::Hover:
        ApplyPressStep(ButtonMouseOver(HoldsCapture(), bEnabled), element);
        break;
    case PageAction::Press: {
        PressStep step = ButtonMouseDown(bEnabled);
        // The capture sends the coming mouse messages to this window instead of the browser's,
        // which is how WindowProc gets to see the release. A disabled button starts no press, so
        // neither the element nor the capture is taken.
        if (step.bStartPress) {
            m_pressedElement = element;
            ::SetCapture(m_hWnd);
        }
        ApplyPressStep(step, element);
        break;
    }
    case PageAction::HoverThenClick:
        ApplyPressStep(ButtonMouseUp(HoldsCapture(), bEnabled), element);
        break;
    case PageAction::DragStart:
    case PageAction::DragEnd:
    case PageAction::DragMove:
        OnPageDrag(action);
        break;
    case PageAction::Nothing:
        break;
    }
}

void CDHtmDlgEx::ApplyPressStep(const PressStep& step, const CHtmlElement& element)
{
    if (step.bSetFrame) {
        long nWidth = 0;
        // The frame offset is a multiple of the width, so without a width the picture stays as it
        // is. At 80 pixels the pressed frame is at -160.
        if (element.GetOffsetWidth(nWidth))
            element.SetBackgroundPositionX(ButtonFrameOffset(step.frame, nWidth));
    }
    // The click comes last, as it may run page script that changes the element.
    if (step.bClick)
        element.Click();
}

void CDHtmDlgEx::OnPageDrag(PageAction action)
{
    // Sent with HTCAPTION, these messages read as mouse actions on the title bar, so the cursor
    // goes along in screen coordinates.
    UINT uMsg = action == PageAction::DragStart ? WM_NCLBUTTONDOWN
                : action == PageAction::DragEnd ? WM_NCLBUTTONUP
                                                : WM_NCMOUSEMOVE;
    ::SendMessageW(m_hWnd, uMsg, HTCAPTION, CursorLParam());
}

bool CDHtmDlgEx::EndPress(LPARAM lParam)
{
    // Without the capture there is no press to end, and the message goes on to the base class.
    if (!HoldsCapture())
        return false;
    ::ReleaseCapture();
    // Held here: the click may run page script that starts the next press.
    CHtmlElement element = std::move(m_pressedElement);
    bool bInside = false;
    long nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0;
    // The signed macros matter: under capture the pointer can be left of or above the window, and
    // -5 read as unsigned would be 65531.
    if (element && element.GetOffsetRect(nLeft, nTop, nWidth, nHeight))
        bInside = InsideOffsetRect(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), nLeft, nTop, nWidth, nHeight);
    ApplyPressStep(ButtonRelease(static_cast<bool>(element), bInside, !element.IsAttributeTrue(L"disabled")), element);
    return true;
}

LRESULT CDHtmDlgEx::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    // Either button ends a press, and the base class does not see the message that did.
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if (EndPress(lParam))
            return 0;
        break;
    case WM_DESTROY:
        // Dropped before the base class handles the message, so the dialog does not hold on to an
        // element of a page that is going away.
        m_pressedElement.Reset();
        break;
    default:
        break;
    }
    return CDHtmlDialog::WindowProc(uMsg, wParam, lParam);
}
