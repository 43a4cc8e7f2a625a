// The one HTTP GET of the launcher's own requests (statistics, update, notice, game hall), over
// WinInet with the system's proxy settings. Blocks the calling thread; never shows anything and
// never retries: the result says whether the response was taken, callers decide what that means.
#pragma once

#include "net/HttpCallers.h"
#include "net/HttpLimitsRules.h"
#include "net/HttpResponse.h"

#include <windows.h>

#include <string>
#include <vector>

class CHttpSlots;

struct CHttpRequest {
    CHttpRequest(HttpCaller caller, const wchar_t* pszAddress) noexcept
            : m_options(OptionsFor(caller)), m_limits(TimeLimitsFor(caller)), m_nMaxBodyBytes(MaxBodyBytesFor(caller)),
              m_pszAddress(pszAddress)
    {
    }

    HttpOptions m_options;
    HttpTimeLimits m_limits;
    uint32_t m_nMaxBodyBytes;  // a longer announced body fails the request
    const wchar_t* m_pszAddress;
    wchar_t* m_pszMemory = nullptr;          // Memory: kMemorySinkChars, zero-filled by the caller
    const wchar_t* m_pszFilePath = nullptr;  // File: replaced once complete, else left absent
    HWND m_hProgressBar = nullptr;           // receives PBM_SETPOS when the percentage changes
    HWND m_hProgressLabel = nullptr;         // with HttpProgress::BarAndLabel: "已加载  n%"
    CHttpSlots* m_pSlots = nullptr;          // the calling dialog's, when its cancel path needs them
    // The domain test's list; when null, the AllowedDomains setting.
    const std::vector<std::wstring>* m_pAllowedDomains = nullptr;
};

// Redirects are followed here, not by WinInet: each hop's host passes the domain test (when on)
// before its request is sent, and at most kMaxRedirectHops are followed. The ping reads nothing, so
// it follows none. On failure the thread's last error is the failing call's (ERROR_INTERNET_TIMEOUT
// when a time limit ended it) (the ping's caller can still tell a
// refused connection from a failed send after the handles are closed).
bool HttpGet(const CHttpRequest& request);
