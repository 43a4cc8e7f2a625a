/* Stand-ins for page objects, which this machine cannot make (no HTML engine): an element with
   the calls the page dialogs use, its style, and an event object whose source it is. Every other
   method answers E_NOTIMPL. Written in C, where the interfaces' method tables have names. */
#pragma once

#include <windows.h>
#include <oleauto.h>

#ifdef __cplusplus
extern "C" {
#endif

struct CFakeElementState {
    const wchar_t* pszClassName;
    const wchar_t* pszTagName;
    long nLeft, nTop, nWidth, nHeight;
    int bDisabled; /* getAttribute("disabled") answers a boolean true */
    long nClicks;
    long nFramesSet;   /* style.backgroundPositionX writes */
    VARTYPE vtFrame;   /* the type of the last one */
    long nFrameOffset; /* its value when VT_I4 */
    long nRefs;        /* references held on the element */
};

/* One reference, the caller's; state outlives the element. */
IUnknown* FakeElementCreate(struct CFakeElementState* pState);
/* An event object (as its IDispatch, one reference) whose srcElement is pElement. pbReturnSet
   counts writes of returnValue; pReturnValue keeps the last one. */
IDispatch* FakeEventCreate(IUnknown* pElement, int* pnReturnSet, VARIANT_BOOL* pReturnValue);

#ifdef __cplusplus
}
#endif
