/*
 * Gives each notification an empty body and each question a neutral answer, so a window overrides
 * just what it needs. Host flags pass through unchanged, false refuses or cancels nothing, and
 * S_FALSE hands message boxes and help back to the browser.
 */
#include "webhost/BrowserClient.h"

void CBrowserClient::OnBeforeNavigate2(const wchar_t*, bool&) {}

void CBrowserClient::OnNavigateComplete(const wchar_t*, bool) {}

void CBrowserClient::OnDocumentComplete(const wchar_t*, bool) {}

void CBrowserClient::OnNavigateError(const wchar_t*, long, bool&) {}

void CBrowserClient::OnTitleChange(const wchar_t*) {}

DWORD CBrowserClient::GetHostFlags(DWORD dwDefaultFlags)
{
    return dwDefaultFlags;
}

bool CBrowserClient::RefuseContextMenu()
{
    return false;
}

HRESULT CBrowserClient::ShowMessage(HWND, LPOLESTR, LPOLESTR, DWORD, LPOLESTR, DWORD, LRESULT*)
{
    return S_FALSE;
}

HRESULT CBrowserClient::ShowHelp(HWND, LPOLESTR, UINT, DWORD, POINT, IDispatch*)
{
    return S_FALSE;
}

bool CBrowserClient::WantsPageEvents()
{
    return false;
}

bool CBrowserClient::OnPageEvent(long, CHtmlElement&)
{
    return false;
}
