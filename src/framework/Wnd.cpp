/*
 * Ties a window handle to a C++ object and carries its messages to the virtual WindowProc. Created
 * windows arrive through StaticWndProc, which finds the object in a window property set at
 * WM_NCCREATE; subclassed ones arrive through StaticSubclassProc, which gets the object as
 * reference data. Both lead to Dispatch, and messages the base class does not reflect end in
 * Default. WM_NCDESTROY cuts the tie and calls PostNcDestroy, after which the object may no longer
 * exist.
 */
#include "framework/Wnd.h"

#include <commctrl.h>

namespace {

// The object pointer is kept in a window property. Properties can be read across processes, so a
// value is only trusted for windows of this process.
constexpr wchar_t kObjectProp[] = L"Kavrin.CWnd";
// A subclass is known by its procedure and this id together, so setting and removing must use the
// same value.
constexpr UINT_PTR kSubclassId = 0x4B56;

bool IsOwnProcessWindow(HWND hWnd) noexcept
{
    DWORD pid = 0;
    return hWnd && ::GetWindowThreadProcessId(hWnd, &pid) && pid == ::GetCurrentProcessId();
}

}  // namespace

CWnd::~CWnd()
{
    if (m_hWnd) {
        // An object going away before its window must leave no dangling pointer behind.
        if (m_bSubclassed)
            UnsubclassWindow();
        else {
            HWND hWnd = m_hWnd;
            // Detached first, so the messages of the destruction go to DefWindowProcW and not to
            // an object whose derived part is already gone. PostNcDestroy does not run on this
            // path.
            Detach();
            ::DestroyWindow(hWnd);
        }
    }
}

CWnd* CWnd::FromHandle(HWND hWnd) noexcept
{
    if (!IsOwnProcessWindow(hWnd))
        return nullptr;
    return static_cast<CWnd*>(::GetPropW(hWnd, kObjectProp));
}

bool CWnd::RegisterClass(LPCWSTR className, UINT style, HCURSOR hCursor, HBRUSH hBackground, HICON hIcon)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    HINSTANCE hInst = ::GetModuleHandleW(nullptr);
    // A class that exists under this name is left as it is, and the other arguments are ignored.
    if (::GetClassInfoExW(hInst, className, &wc))
        return true;
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = StaticWndProc;
    wc.hInstance = hInst;
    wc.hCursor = hCursor ? hCursor : ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = hBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = className;
    return ::RegisterClassExW(&wc) != 0;
}

bool CWnd::CreateEx(DWORD dwExStyle, LPCWSTR className, LPCWSTR title, DWORD dwStyle, const RECT& rc, HWND hParent,
                    HMENU hMenuOrId)
{
    if (m_hWnd)
        return false;
    // m_hWnd is set during this call, by StaticWndProc, so handlers of creation messages can
    // already use it.
    HWND hWnd = ::CreateWindowExW(dwExStyle, className, title, dwStyle, rc.left, rc.top, rc.right - rc.left,
                                  rc.bottom - rc.top, hParent, hMenuOrId, ::GetModuleHandleW(nullptr), this);
    return hWnd != nullptr;
}

bool CWnd::SubclassWindow(HWND hWnd)
{
    // One object holds one window, and a window has one property slot for one object.
    if (m_hWnd || !IsOwnProcessWindow(hWnd) || FromHandle(hWnd))
        return false;
    if (!::SetWindowSubclass(hWnd, StaticSubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this)))
        return false;
    m_hWnd = hWnd;
    m_bSubclassed = true;
    ::SetPropW(hWnd, kObjectProp, this);
    PreSubclassWindow();
    return true;
}

HWND CWnd::UnsubclassWindow() noexcept
{
    HWND hWnd = m_hWnd;
    if (!hWnd || !m_bSubclassed)
        return nullptr;
    ::RemoveWindowSubclass(hWnd, StaticSubclassProc, kSubclassId);
    Detach();
    return hWnd;
}

void CWnd::Detach() noexcept
{
    if (m_hWnd)
        ::RemovePropW(m_hWnd, kObjectProp);
    m_hWnd = nullptr;
    m_bSubclassed = false;
}

bool CWnd::DestroyWindow() noexcept
{
    return m_hWnd && ::DestroyWindow(m_hWnd);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (ReflectToChild(uMsg, wParam, lParam, result))
        return result;
    return Default(uMsg, wParam, lParam);
}

LRESULT CWnd::Default(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // DefSubclassProc goes on to the control's own procedure; DefWindowProcW would skip it.
    if (m_bSubclassed)
        return ::DefSubclassProc(m_hWnd, uMsg, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, uMsg, wParam, lParam);
}

bool CWnd::OnReflectedMessage(UINT, WPARAM, LPARAM, LRESULT&)
{
    return false;
}

bool CWnd::ReflectToChild(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    HWND hChild = nullptr;
    switch (uMsg) {
    case WM_DRAWITEM:
        hChild = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
        break;
    case WM_MEASUREITEM:
        // This message carries only the control's id, not its handle.
        hChild = ::GetDlgItem(m_hWnd, static_cast<int>(reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID));
        break;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        hChild = reinterpret_cast<HWND>(lParam);
        break;
    default:
        return false;
    }
    CWnd* pChild = FromHandle(hChild);
    // The test against this keeps a window from reflecting a message to itself. On false the
    // parent's default processing follows.
    return pChild && pChild != this && pChild->OnReflectedMessage(uMsg, wParam, lParam, result);
}

LRESULT CWnd::Dispatch(UINT uMsg, WPARAM wParam, LPARAM lParam) noexcept
{
    HWND hWnd = m_hWnd;
    LRESULT result = 0;
    try {
        result = WindowProc(uMsg, wParam, lParam);
    } catch (...) {
        // Nothing may unwind into the system's code; the message gets its default processing.
        result = m_hWnd ? Default(uMsg, wParam, lParam) : 0;
    }
    // Runs after WindowProc, so handlers still have the handle. If one has already detached the
    // object, the handles differ and PostNcDestroy is left out.
    if (uMsg == WM_NCDESTROY && m_hWnd == hWnd) {
        if (m_bSubclassed)
            ::RemoveWindowSubclass(hWnd, StaticSubclassProc, kSubclassId);
        Detach();
        // The last use of the object: only the local result is touched afterwards.
        PostNcDestroy();
    }
    return result;
}

LRESULT CALLBACK CWnd::StaticWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = static_cast<CWnd*>(::GetPropW(hWnd, kObjectProp));
    if (!pWnd && uMsg == WM_NCCREATE) {
        pWnd = static_cast<CWnd*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (pWnd) {
            pWnd->m_hWnd = hWnd;
            ::SetPropW(hWnd, kObjectProp, pWnd);
        }
    }
    // Messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO, have no object yet.
    if (!pWnd)
        return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
    return pWnd->Dispatch(uMsg, wParam, lParam);
}

LRESULT CALLBACK CWnd::StaticSubclassProc(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR refData)
{
    return reinterpret_cast<CWnd*>(refData)->Dispatch(uMsg, wParam, lParam);
}
