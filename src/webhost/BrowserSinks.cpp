/*
 * Turns raw IDispatch calls from the browser and the page into typed calls on the host's target.
 * Each Invoke takes the target and a reference to its own sink, unpacks the arguments through the
 * helpers and calls the target once if they fit; an answer goes back through the cancel argument
 * or the result. Events that don't fit, have no target or end in an exception still return S_OK,
 * since no C++ exception may cross a COM call.
 */
#include "webhost/BrowserSinks.h"

#include "framework/ComOwners.h"

#include <exdispid.h>

namespace {

// Event arguments arrive last first: the event's argument i is rgvarg[cArgs - 1 - i].
const VARIANT* Argument(const DISPPARAMS* pParams, UINT nIndex) noexcept
{
    // With seven arguments, index 0 is rgvarg[6] and index 6 is rgvarg[0]. The range check also
    // keeps the unsigned subtraction from wrapping below zero.
    if (!pParams || !pParams->rgvarg || nIndex >= pParams->cArgs)
        return nullptr;
    return &pParams->rgvarg[pParams->cArgs - 1 - nIndex];
}

// A variant passed by reference to a variant (the browser's way for addresses) is looked through.
const VARIANT* Unwrapped(const VARIANT* pv) noexcept
{
    // Just one level is followed; the caller's type check then turns away anything still wrapped.
    if (pv && V_VT(pv) == (VT_BYREF | VT_VARIANT))
        return V_VARIANTREF(pv);
    return pv;
}

// The text of an argument that must be a BSTR; null when it is anything else. A null BSTR is "".
const wchar_t* TextArgument(const DISPPARAMS* pParams, UINT nIndex) noexcept
{
    const VARIANT* pv = Unwrapped(Argument(pParams, nIndex));
    if (!pv || V_VT(pv) != VT_BSTR)
        return nullptr;
    return V_BSTR(pv) ? V_BSTR(pv) : L"";
}

// True promises the type only: the pointer may still be null, and it is borrowed from the caller's
// arguments without an added reference.
bool DispatchArgument(const DISPPARAMS* pParams, UINT nIndex, IDispatch*& pDisp) noexcept
{
    const VARIANT* pv = Unwrapped(Argument(pParams, nIndex));
    if (!pv || V_VT(pv) != VT_DISPATCH)
        return false;
    pDisp = V_DISPATCH(pv);
    return true;
}

// The cancel flag: a VARIANT_BOOL passed by reference.
VARIANT_BOOL* CancelArgument(const DISPPARAMS* pParams, UINT nIndex) noexcept
{
    // Not unwrapped like the others: the answer has to be written into the browser's own flag, so
    // nothing but a direct reference to one will do.
    const VARIANT* pv = Argument(pParams, nIndex);
    if (!pv || V_VT(pv) != (VT_BYREF | VT_BOOL) || !V_BOOLREF(pv))
        return nullptr;
    return V_BOOLREF(pv);
}

bool LongArgument(const DISPPARAMS* pParams, UINT nIndex, long& nValue) noexcept
{
    const VARIANT* pv = Unwrapped(Argument(pParams, nIndex));
    if (!pv)
        return false;
    // Takes the number by value or by reference and leaves nValue alone when the type is anything
    // else.
    if (V_VT(pv) == VT_I4) {
        nValue = V_I4(pv);
        return true;
    }
    if (V_VT(pv) == (VT_BYREF | VT_I4) && V_I4REF(pv)) {
        nValue = *V_I4REF(pv);
        return true;
    }
    return false;
}

// A reference of the sink's own for the length of a call: the target may end the host (and let the
// sink go) inside it.
CComPtr<IDispatch> HoldForCall(IDispatch* pSink) noexcept
{
    // The returned pointer releases one reference when it goes, and this AddRef supplies it.
    pSink->AddRef();
    return CComPtr<IDispatch>(pSink);
}

}  // namespace

STDMETHODIMP CEventSinkBase::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // A connection point asks a sink for its event interface by id; since that is a plain dispatch
    // interface, the IDispatch pointer serves for all three.
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == m_iidEvents) {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CEventSinkBase::AddRef()
{
    return static_cast<ULONG>(::InterlockedIncrement(&m_nRef));
}

STDMETHODIMP_(ULONG) CEventSinkBase::Release()
{
    // The count is kept in a local because the member is gone after the delete.
    long n = ::InterlockedDecrement(&m_nRef);
    if (n == 0)
        delete this;
    return static_cast<ULONG>(n);
}

STDMETHODIMP CEventSinkBase::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

STDMETHODIMP CEventSinkBase::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (ppTInfo)
        *ppTInfo = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CEventSinkBase::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return DISP_E_UNKNOWNNAME;
}

STDMETHODIMP CWebBrowserEventSink::Invoke(DISPID dispIdMember, REFIID, LCID, WORD, DISPPARAMS* pParams, VARIANT*,
                                          EXCEPINFO*, UINT*)
{
    CBrowserEventTarget* pTarget = m_pTarget;
    if (!pTarget)
        return S_OK;
    const CComPtr<IDispatch> self = HoldForCall(this);
    try {
        IDispatch* pBrowser = nullptr;
        switch (dispIdMember) {
        case DISPID_BEFORENAVIGATE2: {
            // (pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel)
            const wchar_t* pszUrl = TextArgument(pParams, 1);
            // The helpers cope with null or short argument lists, so they may run before the count
            // is checked.
            VARIANT_BOOL* pCancel = CancelArgument(pParams, 6);
            if (pParams && pParams->cArgs == 7 && DispatchArgument(pParams, 0, pBrowser) && pszUrl && pCancel) {
                // Starts from the flag's present value, so a target that doesn't touch it leaves
                // an earlier decision standing.
                bool bCancel = *pCancel != VARIANT_FALSE;
                pTarget->OnBeforeNavigate2(pBrowser, pszUrl, bCancel);
                *pCancel = bCancel ? VARIANT_TRUE : VARIANT_FALSE;
            }
            break;
        }
        case DISPID_NAVIGATECOMPLETE2:
        case DISPID_DOCUMENTCOMPLETE: {
            // (pDisp, URL)
            const wchar_t* pszUrl = TextArgument(pParams, 1);
            if (pParams && pParams->cArgs == 2 && DispatchArgument(pParams, 0, pBrowser) && pszUrl) {
                // Both events carry the same two arguments, so they share the checks and part only
                // here.
                if (dispIdMember == DISPID_NAVIGATECOMPLETE2)
                    pTarget->OnNavigateComplete2(pBrowser, pszUrl);
                else
                    pTarget->OnDocumentComplete(pBrowser, pszUrl);
            }
            break;
        }
        case DISPID_NAVIGATEERROR: {
            // (pDisp, URL, TargetFrameName, StatusCode, Cancel)
            const wchar_t* pszUrl = TextArgument(pParams, 1);
            long nStatus = 0;
            VARIANT_BOOL* pCancel = CancelArgument(pParams, 4);
            if (pParams && pParams->cArgs == 5 && DispatchArgument(pParams, 0, pBrowser) && pszUrl &&
                LongArgument(pParams, 3, nStatus) && pCancel) {
                bool bCancel = *pCancel != VARIANT_FALSE;
                pTarget->OnNavigateError(pBrowser, pszUrl, nStatus, bCancel);
                *pCancel = bCancel ? VARIANT_TRUE : VARIANT_FALSE;
            }
            break;
        }
        case DISPID_TITLECHANGE: {
            const wchar_t* pszTitle = TextArgument(pParams, 0);
            if (pParams && pParams->cArgs == 1 && pszTitle)
                pTarget->OnTitleChange(pszTitle);
            break;
        }
        // The browser sends many other events; they are accepted and ignored.
        default:
            break;
        }
    } catch (...) {
    }
    return S_OK;
}

STDMETHODIMP CPageEventSink::Invoke(DISPID dispIdMember, REFIID, LCID, WORD, DISPPARAMS* pParams, VARIANT* pVarResult,
                                    EXCEPINFO*, UINT*)
{
    CBrowserEventTarget* pTarget = m_pTarget;
    if (!pTarget)
        return S_OK;
    const CComPtr<IDispatch> self = HoldForCall(this);
    try {
        // Every document event has one argument, the event object.
        IDispatch* pDisp = nullptr;
        if (pParams && pParams->cArgs == 1 && DispatchArgument(pParams, 0, pDisp) && pDisp) {
            // The event object is held by its own reference, so the result can still be set on it
            // after the target has ended the host.
            CComPtr<IHTMLEventObj> event;
            if (SUCCEEDED(pDisp->QueryInterface(__uuidof(IHTMLEventObj), event.PutVoid())) && event) {
                // Event ids aren't filtered here, so picking out the wanted ones is up to the
                // client.
                if (pTarget->OnPageEvent(dispIdMember, event.Get())) {
                    // A false result cancels the default action, whichever way the page reads it.
                    VARIANT v;
                    ::VariantInit(&v);
                    V_VT(&v) = VT_BOOL;
                    V_BOOL(&v) = VARIANT_FALSE;
                    event->put_returnValue(v);
                    // The caller may want no result and pass null.
                    if (pVarResult) {
                        ::VariantInit(pVarResult);
                        V_VT(pVarResult) = VT_BOOL;
                        V_BOOL(pVarResult) = VARIANT_FALSE;
                    }
                }
            }
        }
    } catch (...) {
    }
    return S_OK;
}
