/*
 * Shows a modal message box in the skin and turns the pressed button into a Win32 result code.
 * SkinMessageBox loads the pictures and passes them with the texts to SetContent, which has to run
 * before DoModal because OnInitDialog measures, sizes and builds the box from them. Sizes,
 * rectangles and results come from the msgbox rules; the code here applies them to real windows.
 * Painting lays skin and message together in an off-screen buffer, and m_bInPaint keeps the
 * separate screen erase out of the way.
 */
#include "ui/SkinMessageBox.h"

#include "framework/App.h"
#include "framework/DoubleBuffer.h"
#include "ui/ImageIds.h"
#include "ui/SkinGeometry.h"
#include "ui/MessageBoxIds.h"
#include "ui/SkinMessageBoxRules.h"
#include "ui/SkinImage.h"
#include "ui/SkinSlices.h"

#include <vector>

// The rules repeat these values without including windows.h. The asserts let uType and the results
// pass between the two sides untranslated.
static_assert(msgbox::kTypeOk == MB_OK && msgbox::kTypeOkCancel == MB_OKCANCEL && msgbox::kTypeYesNo == MB_YESNO);
static_assert(msgbox::kResultOk == IDOK && msgbox::kResultCancel == IDCANCEL && msgbox::kResultYes == IDYES &&
              msgbox::kResultNo == IDNO);
// WindowProc filters by the IDC_ names while ResultForButton compares with the rules' ids, so both
// must agree.
static_assert(msgbox::kFirstButtonId == IDC_MSGBOX_FIRST && msgbox::kSecondButtonId == IDC_MSGBOX_SECOND);

namespace {

// The message comes from the caller, often from outside: an "&" is shown, not taken as a mnemonic.
constexpr UINT kTextFlags = DT_NOPREFIX;

// With no owner given, a box belongs to the application's main window while there is one.
HWND DefaultOwner()
{
    CWinApp* pApp = CWinApp::Instance();
    HWND hMain = pApp && pApp->m_pMainWnd ? pApp->m_pMainWnd->GetSafeHwnd() : nullptr;
    if (!hMain || !::IsWindow(hMain))
        return nullptr;
    // With a dialog already open over the main window, the box belongs to that dialog and not to
    // the window behind it.
    return ::GetLastActivePopup(hMain);
}

}  // namespace

int SkinMessageBox(HWND hOwner, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType)
{
    HINSTANCE hInst = ::GetModuleHandleW(nullptr);
    // The same picture is loaded twice because each button's bitmap goes to an owner of its own;
    // one shared handle would be deleted twice.
    HBITMAP hBtn1 = LoadSkinImage(hInst, IDB_PUSH_BUTTON);
    HBITMAP hBtn2 = LoadSkinImage(hInst, IDB_PUSH_BUTTON);
    HBITMAP hClose = LoadSkinImage(hInst, IDB_CLOSE_BUTTON);
    HBITMAP hBack = LoadSkinImage(hInst, IDB_DIALOG_BACK);
    CMessageBox box(hOwner ? hOwner : DefaultOwner());
    box.SetContent(uType, lpCaption, lpText, hBack, hClose, hBtn1, hBtn2);
    return static_cast<int>(box.DoModal());
}

CMessageBox::CMessageBox(HWND hParent) noexcept : CDlgEx(IDD_MESSAGEBOX, hParent) {}

CMessageBox::~CMessageBox() = default;

void CMessageBox::SetContent(UINT uType, LPCWSTR lpCaption, LPCWSTR lpText, HBITMAP hBack, HBITMAP hClose,
                             HBITMAP hBtn1, HBITMAP hBtn2)
{
    m_nType = uType;
    // A std::wstring must not be assigned a null pointer, hence the empty literal.
    m_strCaption = lpCaption ? lpCaption : L"";
    m_strText = lpText ? lpText : L"";
    m_hbmBack.Reset(hBack);
    m_hbmClose.Reset(hClose);
    m_hbmBtn1.Reset(hBtn1);
    m_hbmBtn2.Reset(hBtn2);
    m_clrText = RGB(0, 0, 0);
}

// The order matters: font, text size, box size, buttons, position. Each step uses what the one
// before it has settled.
BOOL CMessageBox::OnInitDialog()
{
    CDlgEx::OnInitDialog();
    // kTextTop in the rules counts on this band of 30 pixels; change the two together.
    m_nCaptionHeight = 30;
    m_nBorder = 4;
    m_nBtnRight = 0;
    m_nBtnTop = 0;
    m_nBtnGap = 0;
    // The skin owns the background from here on.
    SetSkin(m_hbmBack.Release(), m_hbmClose.Get(), nullptr, nullptr, nullptr, FALSE, kBackStretched);
    SetTitle(m_strCaption.c_str());
    m_nLines = msgbox::CountLines(m_strText);

    // Fetched before MeasureText, which falls back to the default GUI font when the answer is
    // null.
    m_pFont = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    SIZE text{};
    {
        CWindowDC dc(m_hWnd);
        text = MeasureText(dc.Get());
    }
    SIZE button = GetBitmapSize(m_hbmBtn1.Get());
    // The button picture is a strip of four frames side by side, so one button is a quarter of its
    // width.
    msgbox::CBoxSize box = msgbox::ComputeBoxSize(text.cx, text.cy, m_nLines, button.cx / 4, button.cy);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, box.cx, box.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Only now does the client area have its final size, from which the buttons are placed.
    CreateButtons();
    CentreOverOwner();
    // The close button was made first and would take the focus, so a Space press would answer
    // "no": the first button is the default one.
    if (m_btn1.GetSafeHwnd()) {
        ::SetFocus(m_btn1);
        // FALSE tells the dialog manager that the focus is already set; TRUE would let it choose
        // the control itself.
        return FALSE;
    }
    return TRUE;
}

void CMessageBox::CreateButtons()
{
    RECT rcClient{};
    ::GetClientRect(m_hWnd, &rcClient);
    SIZE strip = GetBitmapSize(m_hbmBtn1.Get());
    std::vector<msgbox::CBoxButton> layout =
        msgbox::LayoutButtons(m_nType, rcClient.right, rcClient.bottom, strip.cx / 4, strip.cy);
    CBtnEx* buttons[2] = {&m_btn1, &m_btn2};
    HBITMAP strips[2] = {m_hbmBtn1.Get(), m_hbmBtn2.Get()};
    CBtnEx* pLast = nullptr;
    // The second condition keeps the index within the two-element arrays.
    for (size_t i = 0; i < layout.size() && i < 2; ++i) {
        const msgbox::CBoxButton& boxButton = layout[i];
        CBtnEx& btn = *buttons[i];
        // A button that cannot be created is passed over, and the other one is still tried.
        if (!btn.Create(m_hWnd, ToRect(boxButton.rc), static_cast<UINT>(boxButton.nId)))
            continue;
        btn.SetImage(strips[i], TRUE);
        if (layout.size() == 1)
            ::SetWindowTextW(btn, boxButton.pszLabel);
        btn.m_strText = boxButton.pszLabel;
        ::InvalidateRect(btn, nullptr, TRUE);
        pLast = &btn;
    }
    if (pLast)
        ::UpdateWindow(*pLast);
}

// With no word-break flag the text is split only at its own line breaks, so the width is that of
// the longest line. The flags match those of DrawMessage, so an "&" takes the same room measured
// as drawn.
SIZE CMessageBox::MeasureText(HDC hDC) const
{
    CSelectObject selFont(hDC, m_pFont ? static_cast<HGDIOBJ>(m_pFont) : ::GetStockObject(DEFAULT_GUI_FONT));
    RECT rc{};
    ::DrawTextW(hDC, m_strText.c_str(), static_cast<int>(m_strText.size()), &rc, DT_CALCRECT | kTextFlags);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

void CMessageBox::DrawMessage(HDC hDC) const
{
    SIZE text = MeasureText(hDC);
    // The measured height is shared out evenly: 48 pixels over 3 lines give 16 each.
    int nLineHeight = text.cy / (m_nLines > 0 ? m_nLines : 1);
    RECT rcClient{};
    ::GetClientRect(m_hWnd, &rcClient);
    CSelectObject selFont(hDC, m_pFont ? static_cast<HGDIOBJ>(m_pFont) : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, m_clrText);
    std::vector<std::wstring_view> lines = msgbox::SplitLines(m_strText);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Each line gets the same left edge and the width of the whole block: the block is
        // centred, while the lines inside it are left-aligned.
        RECT rc = ToRect(msgbox::LineRect(static_cast<int>(i), rcClient.right, text.cx, nLineHeight));
        if (!lines[i].empty())
            ::DrawTextW(hDC, lines[i].data(), static_cast<int>(lines[i].size()), &rc, kTextFlags);
    }
}

void CMessageBox::PaintClient(HDC hDC)
{
    // Skin and message composed afresh off screen: the target's clipping (a paint DC's update
    // region) decides what changes, and antialiased text is never drawn over itself.
    RECT rcClient{};
    ::GetClientRect(m_hWnd, &rcClient);
    // The erase message below carries the buffer's DC and is sent while m_bInPaint is false, so
    // WindowProc passes it on to CDlgEx instead of swallowing it.
    CDoubleBuffer buffer(hDC, rcClient.right, rcClient.bottom);
    if (!buffer)
        return;
    ::SendMessageW(m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(buffer.DC()), 0);
    DrawMessage(buffer.DC());
    buffer.Present();
}

LRESULT CMessageBox::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_ERASEBKGND:
        // The paint below lays the skin and the message together; an erase of the screen first
        // would show the skin without the message for a moment.
        if (m_bInPaint)
            return 1;
        break;
    case WM_PAINT: {
        // BeginPaint, called as the paint DC is made, may send WM_ERASEBKGND. The flag covers just
        // that moment and must be false again before PaintClient sends its own erase.
        m_bInPaint = true;
        CPaintDC dc(m_hWnd);
        m_bInPaint = false;
        PaintClient(dc.Get());
        return 0;
    }
    // The sender supplies the DC, so nothing is validated and no paint DC is made.
    case WM_PRINTCLIENT:
        PaintClient(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_CLOSE:
        // Ends the box directly, since OnCancel is overridden to do nothing.
        EndDialog(IDCANCEL);
        return 0;
    case WM_COMMAND: {
        int nId = LOWORD(wParam);
        // Other notifications of the same buttons, such as focus changes, must not end the box.
        if ((nId == IDC_MSGBOX_FIRST || nId == IDC_MSGBOX_SECOND) && HIWORD(wParam) == BN_CLICKED) {
            EndDialog(msgbox::ResultForButton(m_nType, nId));
            return 0;
        }
        break;
    }
    default:
        break;
    }
    return CDlgEx::WindowProc(uMsg, wParam, lParam);
}
