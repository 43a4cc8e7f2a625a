// The hosting layer's event sinks, apart from the site: DWebBrowserEvents2 of the control and
// HTMLDocumentEvents2 of the current document. Each checks its argument count and every
// argument's variant type before it reads, and hands the event on to a target that the host
// detaches before it lets the sink go. Only the hosting layer includes this header.
#pragma once

#include <windows.h>
#include <exdisp.h>
#include <mshtml.h>

class CBrowserEventTarget {
public:
    virtual ~CBrowserEventTarget() = default;
    virtual void OnBeforeNavigate2(IDispatch* pBrowser, const wchar_t* pszUrl, bool& bCancel) = 0;
    virtual void OnNavigateComplete2(IDispatch* pBrowser, const wchar_t* pszUrl) = 0;
    virtual void OnDocumentComplete(IDispatch* pBrowser, const wchar_t* pszUrl) = 0;
    virtual void OnNavigateError(IDispatch* pBrowser, const wchar_t* pszUrl, long nStatusCode, bool& bCancel) = 0;
    virtual void OnTitleChange(const wchar_t* pszTitle) = 0;
    // True cancels the page's default action.
    virtual bool OnPageEvent(DISPID nDispId, IHTMLEventObj* pEvent) = 0;
};

// A plain IDispatch with its own count; the interface id it answers besides IDispatch is its
// outgoing interface (the connection point asks for it).
class CEventSinkBase : public IDispatch {
public:
    explicit CEventSinkBase(REFIID riidEvents) noexcept : m_iidEvents(riidEvents) {}
    CEventSinkBase(const CEventSinkBase&) = delete;
    CEventSinkBase& operator=(const CEventSinkBase&) = delete;

    void SetTarget(CBrowserEventTarget* pTarget) noexcept { m_pTarget = pTarget; }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;

protected:
    virtual ~CEventSinkBase() = default;

    CBrowserEventTarget* m_pTarget = nullptr;

private:
    IID m_iidEvents;
    long m_nRef = 1;
};

class CWebBrowserEventSink final : public CEventSinkBase {
public:
    CWebBrowserEventSink() noexcept : CEventSinkBase(__uuidof(DWebBrowserEvents2)) {}
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pParams,
                        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
};

class CPageEventSink final : public CEventSinkBase {
public:
    CPageEventSink() noexcept : CEventSinkBase(__uuidof(HTMLDocumentEvents2)) {}
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pParams,
                        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
};
