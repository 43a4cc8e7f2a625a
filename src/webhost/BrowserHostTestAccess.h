// The tests' way into a browser host: its site, sinks and control, each with a reference added.
// Only BrowserHost.cpp and the tests include this header (tools/check-layers.py holds to it).
#pragma once

#include "webhost/BrowserHost.h"

class CBrowserHostTestAccess {
public:
    // The site and the browser's event sink, to see that the control let go of them.
    static IUnknown* AddRefSite(const CBrowserHost& host) noexcept;
    static IUnknown* AddRefEventSink(const CBrowserHost& host) noexcept;
    // The sink of the page's events (as IDispatch), which tests can call as the document would:
    // this machine makes no documents.
    static IUnknown* AddRefPageSink(const CBrowserHost& host) noexcept;
    // The control itself (IWebBrowser2 as IUnknown), or null.
    static IUnknown* AddRefBrowser(const CBrowserHost& host) noexcept;
};
