// Window base: owns a window it creates or subclasses one it is given, and dispatches its messages
// to the virtual WindowProc, where each class keeps its one message switch.
#pragma once

#include <windows.h>

class CWnd {
public:
    CWnd() noexcept = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd();

    HWND GetSafeHwnd() const noexcept { return m_hWnd; }
    operator HWND() const noexcept { return m_hWnd; }

    // The object of a window of this process, or null (also for windows of other processes).
    static CWnd* FromHandle(HWND hWnd) noexcept;

    // Creates a window of a class registered by this layer (wndClassName); `this` rides on the
    // create parameters and is attached at WM_NCCREATE.
    bool CreateEx(DWORD dwExStyle, LPCWSTR className, LPCWSTR title, DWORD dwStyle, const RECT& rc, HWND hParent,
                  HMENU hMenuOrId);
    static bool RegisterClass(LPCWSTR className, UINT style, HCURSOR hCursor, HBRUSH hBackground, HICON hIcon);

    // Hooks an existing window (a template control, a dialog): its messages reach WindowProc first.
    bool SubclassWindow(HWND hWnd);
    HWND UnsubclassWindow() noexcept;

    bool DestroyWindow() noexcept;

    // Offered every message of the loop before dispatch (target window first, then its ancestors and
    // the owners of the top-level one).
    // True consumes the message.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

protected:
    virtual LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // The processing the window would have without this object.
    LRESULT Default(UINT uMsg, WPARAM wParam, LPARAM lParam);

    // Runs once a window is subclassed, before its next message.
    virtual void PreSubclassWindow() {}
    // A child's WM_DRAWITEM/WM_MEASUREITEM/WM_CTLCOLOR* offered back to the child itself.
    virtual bool OnReflectedMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // After the window is gone (WM_NCDESTROY); the object may delete itself here.
    virtual void PostNcDestroy() {}

    HWND m_hWnd = nullptr;

private:
    bool ReflectToChild(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    LRESULT Dispatch(UINT uMsg, WPARAM wParam, LPARAM lParam) noexcept;
    void Detach() noexcept;

    static LRESULT CALLBACK StaticWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK StaticSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                               DWORD_PTR refData);

    bool m_bSubclassed = false;
};
