// The fetch's time limits applied to WinInet, and the calls that keep to them. WinInet under Wine
// honours its connect, send and receive time-outs only as options of the request handle, never
// times out a server that keeps sending (a trickled answer, a flood of headers), and does not wake
// a blocked call when its handle is closed; so sending runs on a helper that can be given up on,
// and reading takes only what has arrived.
#pragma once

#include "net/HttpLimitsRules.h"

#include <windows.h>
#include <wininet.h>

#include <optional>
#include <string>

// Milliseconds of the performance counter, which under Wine kept going while a process stood
// still during a flood of headers (the tick count did not).
uint64_t MonotonicMs() noexcept;

// Milliseconds since a start, against a limit.
class CDeadline {
public:
    explicit CDeadline(uint32_t nLimitMs) noexcept;
    uint64_t ElapsedMs() const noexcept;
    DWORD LeftMs() const noexcept;
    bool HasPassed() const noexcept { return LeftMs() == 0; }

private:
    ULONGLONG m_nStart;
    uint32_t m_nLimitMs;
};

// Connect, send and receive time-outs on a handle (the root for connecting, each request for the
// rest).
void ApplyTimeLimits(HINTERNET hInternet, const HttpTimeLimits& limits) noexcept;

class CHttpSlots;

// HttpSendRequestW of the slots' request with the given headers (a constant text), given up on
// after nWaitMs with ERROR_INTERNET_TIMEOUT. Then the helper that sends takes the slots' handles
// and closes them when the call returns: under Wine closing them here would wait for the call.
// False with the error otherwise as the call left it.
bool SendWithin(CHttpSlots& slots, const wchar_t* pszHeaders, DWORD cchHeaders, DWORD nWaitMs, DWORD& nError) noexcept;

// Up to cap bytes of the body, as a read of that size would give them, but taken as they arrive
// and cut short once the pace no longer allows the transfer (nBefore bytes came earlier), which
// the caller then finds out from the pace itself. nRead 0 with true: the body has ended. With
// pMoreReady: whether more had arrived than the read took (the next read need not wait).
bool ReadChunk(HINTERNET hRequest, void* pBuffer, DWORD cap, DWORD& nRead, CTransferPace& pace, uint64_t nBefore,
               bool* pMoreReady = nullptr) noexcept;

// The status code as a number; nothing when it cannot be read.
std::optional<uint32_t> QueryStatusCode(HINTERNET hRequest) noexcept;

// The Location header of a redirect; nothing when there is none or it does not fit an address.
std::optional<std::wstring> QueryLocation(HINTERNET hRequest);
