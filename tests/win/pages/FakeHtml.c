/*
 * Builds COM objects in plain C that answer as an HTML element, its style and an event would. Each
 * create function fills its method tables on the first call, then allocates the object and hands
 * back one reference. Calls on an element or its style go straight to the caller's state struct,
 * so a test can set the answers beforehand and read clicks, frame writes and the reference count
 * even after the element is freed. An event holds a reference on its source element and writes
 * through two pointers of the caller, which must stay valid while it lives.
 */
#define COBJMACROS
#define CINTERFACE
#include "FakeHtml.h"

#include <mshtml.h>

#include <stdlib.h>

static HRESULT STDMETHODCALLTYPE NotImplemented(void* This)
{
    (void)This;
    return E_NOTIMPL;
}

/* Overwrites every slot, those of IUnknown included, so it has to run before the real methods are
   assigned; run later, it would wipe them out. */
static void FillNotImplemented(void* pTable, size_t cbTable)
{
    void** slots = (void**)pTable;
    size_t i;
    for (i = 0; i < cbTable / sizeof(void*); ++i)
        slots[i] = (void*)NotImplemented;
}

/* ---- element and its style ---- */

typedef struct FakeElement FakeElement;
/* The interface comes first in the struct, so a pointer to it can be cast to FakeStyle. The style
   sits further inside FakeElement, where such a cast would miss the owner, hence pOwner. */
typedef struct {
    IHTMLStyle IHTMLStyle_iface;
    FakeElement* pOwner;
} FakeStyle;

struct FakeElement {
    IHTMLElement IHTMLElement_iface;
    FakeStyle style;
    struct CFakeElementState* pState;
};

static IHTMLElementVtbl g_elementVtbl;
static IHTMLStyleVtbl g_styleVtbl;
static IHTMLEventObjVtbl g_eventVtbl;

static HRESULT STDMETHODCALLTYPE Element_QueryInterface(IHTMLElement* This, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (IsEqualIID(riid, &IID_IUnknown) || IsEqualIID(riid, &IID_IDispatch) || IsEqualIID(riid, &IID_IHTMLElement)) {
        *ppv = This;
        IHTMLElement_AddRef(This);
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

static ULONG STDMETHODCALLTYPE Element_AddRef(IHTMLElement* This)
{
    FakeElement* p = (FakeElement*)This;
    return (ULONG)InterlockedIncrement(&p->pState->nRefs);
}

/* The count lives in the caller's state, so reaching 0 frees the element but leaves nRefs readable
   as 0. */
static ULONG STDMETHODCALLTYPE Element_Release(IHTMLElement* This)
{
    FakeElement* p = (FakeElement*)This;
    long n = InterlockedDecrement(&p->pState->nRefs);
    if (n == 0)
        free(p);
    return (ULONG)n;
}

/* The caller owns the new string. A null class name gives a null BSTR, still with S_OK. */
static HRESULT STDMETHODCALLTYPE Element_get_className(IHTMLElement* This, BSTR* p)
{
    *p = SysAllocString(((FakeElement*)This)->pState->pszClassName);
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE Element_get_tagName(IHTMLElement* This, BSTR* p)
{
    *p = SysAllocString(((FakeElement*)This)->pState->pszTagName);
    return S_OK;
}

/* Only "disabled", in any letter case, has a value: a boolean, false included. Another name, or a
   null one, leaves the variant at VT_EMPTY and still succeeds. */
static HRESULT STDMETHODCALLTYPE Element_getAttribute(IHTMLElement* This, BSTR name, LONG flags, VARIANT* pValue)
{
    FakeElement* p = (FakeElement*)This;
    (void)flags;
    VariantInit(pValue);
    if (name && lstrcmpiW(name, L"disabled") == 0) {
        V_VT(pValue) = VT_BOOL;
        V_BOOL(pValue) = p->pState->bDisabled ? VARIANT_TRUE : VARIANT_FALSE;
    }
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE Element_get_style(IHTMLElement* This, IHTMLStyle** pp)
{
    FakeElement* p = (FakeElement*)This;
    *pp = &p->style.IHTMLStyle_iface;
    /* The caller gives this reference back through Style_Release, which reaches the same count:
       from 1 it becomes 2 here and 1 again after the style's release. */
    IHTMLElement_AddRef(This);
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE Element_click(IHTMLElement* This)
{
    ((FakeElement*)This)->pState->nClicks++;
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE Element_get_offsetLeft(IHTMLElement* This, LONG* p)
{
    *p = ((FakeElement*)This)->pState->nLeft;
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE Element_get_offsetTop(IHTMLElement* This, LONG* p)
{
    *p = ((FakeElement*)This)->pState->nTop;
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE Element_get_offsetWidth(IHTMLElement* This, LONG* p)
{
    *p = ((FakeElement*)This)->pState->nWidth;
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE Element_get_offsetHeight(IHTMLElement* This, LONG* p)
{
    *p = ((FakeElement*)This)->pState->nHeight;
    return S_OK;
}

/* The style shares the element's count: it lives inside it. */
static HRESULT STDMETHODCALLTYPE Style_QueryInterface(IHTMLStyle* This, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    /* IUnknown yields the style's own pointer, not the element's, and IHTMLElement is refused, so
       the two act as separate COM objects though they share one allocation. */
    if (IsEqualIID(riid, &IID_IUnknown) || IsEqualIID(riid, &IID_IDispatch) || IsEqualIID(riid, &IID_IHTMLStyle)) {
        *ppv = This;
        IHTMLStyle_AddRef(This);
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

static ULONG STDMETHODCALLTYPE Style_AddRef(IHTMLStyle* This)
{
    return Element_AddRef(&((FakeStyle*)This)->pOwner->IHTMLElement_iface);
}

static ULONG STDMETHODCALLTYPE Style_Release(IHTMLStyle* This)
{
    return Element_Release(&((FakeStyle*)This)->pOwner->IHTMLElement_iface);
}

static HRESULT STDMETHODCALLTYPE Style_put_backgroundPositionX(IHTMLStyle* This, VARIANT v)
{
    struct CFakeElementState* s = ((FakeStyle*)This)->pOwner->pState;
    /* Counts every write, whatever its type. The offset changes only for VT_I4, so after a VT_BSTR
       write vtFrame says VT_BSTR while nFrameOffset keeps the earlier number. */
    s->nFramesSet++;
    s->vtFrame = V_VT(&v);
    if (V_VT(&v) == VT_I4)
        s->nFrameOffset = V_I4(&v);
    return S_OK;
}

/* The count is set to 1, not raised, so a state can serve one live element at a time; a second on
   the same state would reset the first one's count. When memory runs out the result is NULL and
   the state is untouched. */
IUnknown* FakeElementCreate(struct CFakeElementState* pState)
{
    static int bReady = 0;
    FakeElement* p;
    if (!bReady) {
        FillNotImplemented(&g_elementVtbl, sizeof(g_elementVtbl));
        g_elementVtbl.QueryInterface = Element_QueryInterface;
        g_elementVtbl.AddRef = Element_AddRef;
        g_elementVtbl.Release = Element_Release;
        g_elementVtbl.get_className = Element_get_className;
        g_elementVtbl.get_tagName = Element_get_tagName;
        g_elementVtbl.getAttribute = Element_getAttribute;
        g_elementVtbl.get_style = Element_get_style;
        g_elementVtbl.click = Element_click;
        g_elementVtbl.get_offsetLeft = Element_get_offsetLeft;
        g_elementVtbl.get_offsetTop = Element_get_offsetTop;
        g_elementVtbl.get_offsetWidth = Element_get_offsetWidth;
        g_elementVtbl.get_offsetHeight = Element_get_offsetHeight;
        FillNotImplemented(&g_styleVtbl, sizeof(g_styleVtbl));
        g_styleVtbl.QueryInterface = Style_QueryInterface;
        g_styleVtbl.AddRef = Style_AddRef;
        g_styleVtbl.Release = Style_Release;
        g_styleVtbl.put_backgroundPositionX = Style_put_backgroundPositionX;
        bReady = 1;
    }
    p = (FakeElement*)calloc(1, sizeof(FakeElement));
    if (!p)
        return NULL;
    p->IHTMLElement_iface.lpVtbl = &g_elementVtbl;
    p->style.IHTMLStyle_iface.lpVtbl = &g_styleVtbl;
    p->style.pOwner = p;
    p->pState = pState;
    pState->nRefs = 1;
    return (IUnknown*)&p->IHTMLElement_iface;
}

/* ---- event object ---- */

typedef struct {
    IHTMLEventObj IHTMLEventObj_iface;
    long nRefs;
    IHTMLElement* pSource;
    int* pnReturnSet;
    VARIANT_BOOL* pReturnValue;
} FakeEvent;

static HRESULT STDMETHODCALLTYPE Event_QueryInterface(IHTMLEventObj* This, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (IsEqualIID(riid, &IID_IUnknown) || IsEqualIID(riid, &IID_IDispatch) || IsEqualIID(riid, &IID_IHTMLEventObj)) {
        *ppv = This;
        IHTMLEventObj_AddRef(This);
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

static ULONG STDMETHODCALLTYPE Event_AddRef(IHTMLEventObj* This)
{
    return (ULONG)InterlockedIncrement(&((FakeEvent*)This)->nRefs);
}

static ULONG STDMETHODCALLTYPE Event_Release(IHTMLEventObj* This)
{
    FakeEvent* p = (FakeEvent*)This;
    long n = InterlockedDecrement(&p->nRefs);
    if (n == 0) {
        /* Gives back the reference the event took on its source; without this the element's nRefs
           would not return to 0. */
        if (p->pSource)
            IHTMLElement_Release(p->pSource);
        free(p);
    }
    return (ULONG)n;
}

static HRESULT STDMETHODCALLTYPE Event_get_srcElement(IHTMLEventObj* This, IHTMLElement** pp)
{
    FakeEvent* p = (FakeEvent*)This;
    *pp = p->pSource;
    /* An event without a source answers NULL and S_OK; otherwise the caller gets a reference to
       release. */
    if (p->pSource)
        IHTMLElement_AddRef(p->pSource);
    return S_OK;
}

/* Only a VT_BOOL is stored as given. Another type counts as a write but is recorded as
   VARIANT_TRUE, so an integer 0 does not read back as false. */
static HRESULT STDMETHODCALLTYPE Event_put_returnValue(IHTMLEventObj* This, VARIANT v)
{
    FakeEvent* p = (FakeEvent*)This;
    (*p->pnReturnSet)++;
    *p->pReturnValue = V_VT(&v) == VT_BOOL ? V_BOOL(&v) : VARIANT_TRUE;
    return S_OK;
}

IDispatch* FakeEventCreate(IUnknown* pElement, int* pnReturnSet, VARIANT_BOOL* pReturnValue)
{
    static int bReady = 0;
    FakeEvent* p;
    if (!bReady) {
        FillNotImplemented(&g_eventVtbl, sizeof(g_eventVtbl));
        g_eventVtbl.QueryInterface = Event_QueryInterface;
        g_eventVtbl.AddRef = Event_AddRef;
        g_eventVtbl.Release = Event_Release;
        g_eventVtbl.get_srcElement = Event_get_srcElement;
        g_eventVtbl.put_returnValue = Event_put_returnValue;
        bReady = 1;
    }
    p = (FakeEvent*)calloc(1, sizeof(FakeEvent));
    if (!p)
        return NULL;
    p->IHTMLEventObj_iface.lpVtbl = &g_eventVtbl;
    p->nRefs = 1;
    p->pnReturnSet = pnReturnSet;
    p->pReturnValue = pReturnValue;
    /* The event keeps a reference of its own. */
    if (pElement)
        IUnknown_QueryInterface(pElement, &IID_IHTMLElement, (void**)&p->pSource);
    return (IDispatch*)&p->IHTMLEventObj_iface;
}
