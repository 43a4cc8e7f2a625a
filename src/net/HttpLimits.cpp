#include "net/HttpLimits.h"

#include "net/HttpSlots.h"

#include <algorithm>
#include <new>

namespace {

enum SendState : LONG { Sending, Answered, Abandoned };

// Shared by the sending helper and its caller; the last of the two to let go frees it.
struct CSendCall {
    HINTERNET m_hRequest;
    const wchar_t* m_pszHeaders;  // a constant text of the fetch
    DWORD m_cchHeaders;
    HANDLE m_hDone = nullptr;
    BOOL m_bOk = FALSE;
    DWORD m_nError = ERROR_SUCCESS;
    LONG m_nRefs = 2;
    LONG m_nState = Sending;
    HINTERNET m_hOwned[CHttpSlots::SlotCount] = {};  // an abandoned call's handles
};

void Release(CSendCall* pCall) noexcept
{
    if (::InterlockedDecrement(&pCall->m_nRefs) == 0) {
        ::CloseHandle(pCall->m_hDone);
        delete pCall;
    }
}

DWORD WINAPI SendCallThread(void* pParam)
{
    auto* pCall = static_cast<CSendCall*>(pParam);
    pCall->m_bOk = ::HttpSendRequestW(pCall->m_hRequest, pCall->m_pszHeaders, pCall->m_cchHeaders, nullptr, 0);
    pCall->m_nError = pCall->m_bOk ? ERROR_SUCCESS : ::GetLastError();
    if (::InterlockedCompareExchange(&pCall->m_nState, Answered, Sending) == Abandoned) {
        for (int slot : {CHttpSlots::Request, CHttpSlots::Connection, CHttpSlots::Root}) {
            if (pCall->m_hOwned[slot])
                ::InternetCloseHandle(pCall->m_hOwned[slot]);
        }
    }
    ::SetEvent(pCall->m_hDone);
    Release(pCall);
    return 0;
}

}  // namespace

uint64_t MonotonicMs() noexcept
{
    LARGE_INTEGER frequency = {}, now = {};
    if (!::QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0 || !::QueryPerformanceCounter(&now))
        return ::GetTickCount64();
    return static_cast<uint64_t>(now.QuadPart / frequency.QuadPart * 1000 +
                                 now.QuadPart % frequency.QuadPart * 1000 / frequency.QuadPart);
}

CDeadline::CDeadline(uint32_t nLimitMs) noexcept : m_nStart(MonotonicMs()), m_nLimitMs(nLimitMs) {}

uint64_t CDeadline::ElapsedMs() const noexcept
{
    return MonotonicMs() - m_nStart;
}

DWORD CDeadline::LeftMs() const noexcept
{
    const uint64_t elapsed = ElapsedMs();
    return elapsed >= m_nLimitMs ? 0 : static_cast<DWORD>(m_nLimitMs - elapsed);
}

void ApplyTimeLimits(HINTERNET hInternet, const HttpTimeLimits& limits) noexcept
{
    DWORD connect = limits.nConnectMs;
    DWORD idle = limits.nIdleMs;
    ::InternetSetOptionW(hInternet, INTERNET_OPTION_CONNECT_TIMEOUT, &connect, sizeof(connect));
    ::InternetSetOptionW(hInternet, INTERNET_OPTION_SEND_TIMEOUT, &idle, sizeof(idle));
    ::InternetSetOptionW(hInternet, INTERNET_OPTION_RECEIVE_TIMEOUT, &idle, sizeof(idle));
}

bool SendWithin(CHttpSlots& slots, const wchar_t* pszHeaders, DWORD cchHeaders, DWORD nWaitMs, DWORD& nError) noexcept
{
    auto* pCall = new (std::nothrow) CSendCall{slots.Get(CHttpSlots::Request), pszHeaders, cchHeaders};
    if (pCall)
        pCall->m_hDone = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE hThread = pCall && pCall->m_hDone ? ::CreateThread(nullptr, 0, SendCallThread, pCall, 0, nullptr) : nullptr;
    if (!hThread) {
        if (pCall) {
            if (pCall->m_hDone)
                ::CloseHandle(pCall->m_hDone);
            delete pCall;
        }
        nError = ERROR_NOT_ENOUGH_MEMORY;
        return false;
    }
    ::CloseHandle(hThread);
    const uint64_t start = MonotonicMs();
    if (::WaitForSingleObject(pCall->m_hDone, nWaitMs) != WAIT_OBJECT_0) {
        // Handed over before the state says so, so that the helper finds them once it sees it.
        slots.TakeNetwork(pCall->m_hOwned);
        if (::InterlockedCompareExchange(&pCall->m_nState, Abandoned, Sending) == Sending) {
            Release(pCall);
            nError = ERROR_INTERNET_TIMEOUT;
            return false;
        }
        // Answered meanwhile: the handles go back (a cancelled slot closes them at once).
        ::WaitForSingleObject(pCall->m_hDone, INFINITE);
        for (int slot : {CHttpSlots::Root, CHttpSlots::Connection, CHttpSlots::Request}) {
            if (pCall->m_hOwned[slot])
                slots.Keep(static_cast<CHttpSlots::Slot>(slot), pCall->m_hOwned[slot]);
        }
    }
    // An answer that came after the limit is still too late: under Wine a helper taking in a flood
    // of headers has been seen to hold the whole process still (this wait and the tick count
    // with it) until the flood was in; the performance counter kept going.
    const bool bInTime = MonotonicMs() - start <= nWaitMs;
    const bool bOk = pCall->m_bOk && bInTime;
    nError = !bInTime ? ERROR_INTERNET_TIMEOUT : pCall->m_nError;
    Release(pCall);
    return bOk;
}

bool ReadChunk(HINTERNET hRequest, void* pBuffer, DWORD cap, DWORD& nRead, CTransferPace& pace, uint64_t nBefore,
               bool* pMoreReady) noexcept
{
    nRead = 0;
    bool bDummy = false;
    bool& bMoreReady = pMoreReady ? *pMoreReady : bDummy;
    bMoreReady = false;
    while (nRead < cap) {
        // Waits only until something has arrived (or the receive time-out), which a read of the
        // whole chunk would not do while a server trickles.
        DWORD available = 0;
        if (!::InternetQueryDataAvailable(hRequest, &available, 0, 0))
            return nRead > 0;
        if (available == 0)
            break;
        DWORD nPiece = 0;
        if (!::InternetReadFile(hRequest, static_cast<BYTE*>(pBuffer) + nRead, std::min(available, cap - nRead),
                                &nPiece))
            return nRead > 0;
        if (nPiece == 0)
            break;
        bMoreReady = available > nPiece;
        nRead += nPiece;
        if (!pace.Allows(MonotonicMs(), nBefore + nRead))
            break;
    }
    return true;
}

std::optional<uint32_t> QueryStatusCode(HINTERNET hRequest) noexcept
{
    wchar_t status[16] = {};  // 32 bytes
    DWORD cb = sizeof(status) - sizeof(wchar_t);
    if (!::HttpQueryInfoW(hRequest, HTTP_QUERY_STATUS_CODE, status, &cb, nullptr))
        return std::nullopt;
    uint32_t value = 0;
    for (DWORD i = 0; i < cb / sizeof(wchar_t) && status[i] >= L'0' && status[i] <= L'9' && value < 1000; ++i)
        value = value * 10 + static_cast<uint32_t>(status[i] - L'0');
    return value;
}

std::optional<std::wstring> QueryLocation(HINTERNET hRequest)
{
    wchar_t location[INTERNET_MAX_URL_LENGTH + 1] = {};
    DWORD cb = sizeof(location) - sizeof(wchar_t);
    if (!::HttpQueryInfoW(hRequest, HTTP_QUERY_LOCATION, location, &cb, nullptr))
        return std::nullopt;
    return std::wstring(location, cb / sizeof(wchar_t));
}
