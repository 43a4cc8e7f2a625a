/*
 * Has the desktop shell open a web address on the launcher's behalf. The address is screened
 * before COM is touched; then DesktopShellDispatch goes step by step from the shell's window list
 * to the desktop view's automation object, and that object is given the address with the verb
 * "open". A failed step before that last call gives false, and the COM references taken so far are
 * released by their owners.
 */
#include "net/OpenLink.h"

#include "framework/ComOwners.h"
#include "net/WebLinkRules.h"
#include "store/ServerSettings.h"

#include <exdisp.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>

namespace {

// The desktop's Shell.Application object, which lives in the shell's process.
CComPtr<IShellDispatch2> DesktopShellDispatch()
{
    CComPtr<IShellWindows> windows;
    if (FAILED(::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, __uuidof(IShellWindows),
                                  windows.PutVoid())))
        return {};
    COwnedVariant location;
    COwnedVariant root;
    long hwnd = 0;
    CComPtr<IDispatch> desktop;
    // FindWindowSW answers S_FALSE, which is a success code, when there is no such window, so
    // SUCCEEDED would not be enough here.
    if (windows->FindWindowSW(location.Put(), root.Put(), SWC_DESKTOP, &hwnd, SWFO_NEEDDISPATCH, desktop.Put()) !=
            S_OK ||
        !desktop)
        return {};
    CComPtr<IServiceProvider> services;
    CComPtr<IShellBrowser> browser;
    if (FAILED(desktop.QueryInterface(services)) ||
        FAILED(services->QueryService(SID_STopLevelBrowser, __uuidof(IShellBrowser), browser.PutVoid())))
        return {};
    CComPtr<IShellView> view;
    if (FAILED(browser->QueryActiveShellView(view.Put())) || !view)
        return {};
    CComPtr<IDispatch> background;
    CComPtr<IShellFolderViewDual> folderView;
    // The object is fetched through the view because a Shell.Application created directly would
    // live in this process and start programs with its rights.
    if (FAILED(view->GetItemObject(SVGIO_BACKGROUND, __uuidof(IDispatch), background.PutVoid())) || !background ||
        FAILED(background.QueryInterface(folderView)))
        return {};
    CComPtr<IDispatch> application;
    CComPtr<IShellDispatch2> shell;
    if (FAILED(folderView->get_Application(application.Put())) || !application ||
        FAILED(application.QueryInterface(shell)))
        return {};
    return shell;
}

}  // namespace

bool OpenLinkAsPlayer(const wchar_t* pszAddress, int nShow)
{
    // The null test comes first, since making a string view of the pointer reads through it.
    if (!pszAddress || !IsAllowedWebAddress(pszAddress, LoadServerSettings().AllowedDomains()))
        return false;
    // Usually already initialised on this thread; the scope is harmless then.
    CComScope com;
    // Declared after com, so that it is released before the COM scope closes.
    const CComPtr<IShellDispatch2> shell = DesktopShellDispatch();
    if (!shell)
        return false;
    COwnedBstr address(pszAddress);
    COwnedVariant none;
    COwnedVariant operation;
    VARIANT* pOperation = operation.Put();
    pOperation->vt = VT_BSTR;
    pOperation->bstrVal = ::SysAllocString(L"open");
    COwnedVariant show;
    VARIANT* pShow = show.Put();
    pShow->vt = VT_I4;
    pShow->lVal = nShow;
    // SysAllocString gives null when memory runs out.
    if (!address.Get() || !pOperation->bstrVal)
        return false;
    return SUCCEEDED(shell->ShellExecute(address.Get(), none.Get(), none.Get(), operation.Get(), show.Get()));
}
