// What a window that hosts the WebBrowser control is told and asked. The hosting layer calls these
// on the window's thread; the defaults are the browser's own behaviour. No browser header here, so
// the windows above the framework never see one.
#pragma once

#include <windows.h>
#include <oleauto.h>

class CHtmlElement;

class CBrowserClient {
public:
    virtual ~CBrowserClient() = default;

    // Every navigation of the page or a frame, before it starts; setting bCancel stops it.
    virtual void OnBeforeNavigate2(const wchar_t* pszUrl, bool& bCancel);
    // A navigation of the page (bTopLevel) or of a frame has completed.
    virtual void OnNavigateComplete(const wchar_t* pszUrl, bool bTopLevel);
    virtual void OnDocumentComplete(const wchar_t* pszUrl, bool bTopLevel);
    // A navigation failed; setting bCancel keeps the browser's own error page away.
    virtual void OnNavigateError(const wchar_t* pszUrl, long nStatusCode, bool& bCancel);
    virtual void OnTitleChange(const wchar_t* pszTitle);

    // IDocHostUIHandler::GetHostInfo: the DOCHOSTUIFLAG_* bits, given the defaults.
    virtual DWORD GetHostFlags(DWORD dwDefaultFlags);
    // True: no context menu at all (the browser's default menu otherwise).
    virtual bool RefuseContextMenu();
    // IDocHostShowUI; S_FALSE lets the browser show its own box or help.
    virtual HRESULT ShowMessage(HWND hWnd, LPOLESTR pszText, LPOLESTR pszCaption, DWORD dwType, LPOLESTR pszHelpFile,
                                DWORD dwHelpContext, LRESULT* pResult);
    virtual HRESULT ShowHelp(HWND hWnd, LPOLESTR pszHelpFile, UINT uCommand, DWORD dwData, POINT ptMouse,
                             IDispatch* pDispatchObjectHit);

    // Page events (the document's events, by DISPID) arrive only when this is true.
    virtual bool WantsPageEvents();
    // One page event with its source element; true cancels the browser's default action for it.
    virtual bool OnPageEvent(long nDispId, CHtmlElement& srcElement);
};
