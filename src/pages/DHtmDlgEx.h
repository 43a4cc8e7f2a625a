// Base of the launcher's page dialogs: the browser made to look and act like a skinned window
// (no border or selection, no context menu, no script-error dialogs, scroll bars only when the page
// needs them, image buttons drawn from background strips, dragging by the page background), and
// the screening that keeps app: addresses away from the network.
#pragma once

#include "pages/DHtmDlgExRules.h"
#include "webhost/HtmlDialog.h"
#include "webhost/HtmlElement.h"

#include <span>

class CDHtmDlgEx : public CDHtmlDialog {
public:
    // nHtmlResId is kept for the form of the call; the launcher's dialogs navigate by address.
    CDHtmDlgEx(UINT nTemplateId, UINT nHtmlResId, HWND hParent) noexcept;
    ~CDHtmDlgEx() override;

    // Every failed navigation is cancelled, so the browser never shows its error page.
    void OnNavigateError(const wchar_t* pszUrl, long nStatusCode, bool& bCancel) override;
    // S_FALSE: the browser shows its own message box and help.
    HRESULT ShowMessage(HWND hWnd, LPOLESTR pszText, LPOLESTR pszCaption, DWORD dwType, LPOLESTR pszHelpFile,
                        DWORD dwHelpContext, LRESULT* pResult) override;
    HRESULT ShowHelp(HWND hWnd, LPOLESTR pszHelpFile, UINT uCommand, DWORD dwData, POINT ptMouse,
                     IDispatch* pDispatchObjectHit) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBeforeNavigate2(const wchar_t* pszUrl, bool& bCancel) override;
    void OnNavigateComplete(const wchar_t* pszUrl, bool bTopLevel) override;
    DWORD GetHostFlags(DWORD dwDefaultFlags) override;
    bool RefuseContextMenu() override;
    bool WantsPageEvents() override;
    bool OnPageEvent(long nDispId, CHtmlElement& srcElement) override;
    CComPtr<CBrowserSite> CreateControlSite() override;
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    // The page event table of the class; a subclass's table replaces the host's.
    virtual std::span<const PageEventRow> PageEventRows() const;
    // The drag actions: the window moves as if its caption were held.
    virtual void OnPageDrag(PageAction action);

    void ApplyPressStep(const PressStep& step, const CHtmlElement& element);
    bool HoldsCapture() const noexcept { return ::GetCapture() == m_hWnd; }

private:
    friend class CDHtmDlgExTestAccess;  // DHtmDlgExTestAccess.h

    void RunPageAction(PageAction action, CHtmlElement& element);
    bool EndPress(LPARAM lParam);

    CHtmlElement m_pressedElement;  // the image button held down, or empty
};
