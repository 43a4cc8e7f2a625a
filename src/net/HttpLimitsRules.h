// How long a request may take, and where a redirect may lead: the fetch follows redirects itself,
// so that every hop's host is tested before its request is sent and a loop ends.
#pragma once

#include "net/HttpAddress.h"
#include "net/HttpCallers.h"

#include <cstdint>
#include <optional>
#include <string_view>

struct HttpTimeLimits {
    uint32_t nConnectMs;     // to connect to a server
    uint32_t nIdleMs;        // the longest silence while sending or receiving
    uint32_t nResponseMs;    // from the start until the final response's headers are in
    uint32_t nTransferMs;    // from the start until the whole body is in; 0: no such limit
    uint32_t nPaceWindowMs;  // a body without a transfer limit must bring nPaceBytes in every window
    uint32_t nPaceBytes;
};

// Short for the ping, which the one-shot modes wait for before they end; longer for the small
// texts; executables have no overall limit, so a slow download that keeps coming is never cut.
constexpr HttpTimeLimits TimeLimitsFor(HttpCaller caller)
{
    switch (caller) {
    case HttpCaller::StatisticsPing:
        return {5000, 5000, 10000, 10000, 0, 0};
    case HttpCaller::UpdateConfig:
    case HttpCaller::NoticeText:
    case HttpCaller::NoticePicture:
    case HttpCaller::HallConfig:
        return {10000, 15000, 30000, 60000, 0, 0};
    case HttpCaller::NewExecutable:
    case HttpCaller::HallExecutable:
        return {15000, 30000, 60000, 0, 60000, 4096};
    }
    return {5000, 5000, 10000, 10000, 0, 0};
}

// Redirects followed before the request fails.
inline constexpr int kMaxRedirectHops = 5;

bool IsRedirectStatus(uint32_t status);

// The next hop of a redirect from current: an absolute "http://" address (any case) or a path on
// the same server. Nothing for any other scheme (the fetch speaks plain HTTP only), for an address
// that does not split (see SplitHttpAddress) or for an empty Location.
std::optional<HttpTarget> RedirectTarget(const HttpTarget& current, std::wstring_view location);

// Whether a body keeps coming: every window of the limits must bring its bytes; a window that
// has not ended yet is not judged. Times are milliseconds from any fixed start.
class CTransferPace {
public:
    CTransferPace(const HttpTimeLimits& limits, uint64_t startMs) noexcept;
    // False once the transfer limit has passed or a window ended short of its bytes.
    bool Allows(uint64_t nowMs, uint64_t totalBytes) noexcept;

private:
    HttpTimeLimits m_limits;
    uint64_t m_nStartMs;
    uint64_t m_nWindowStartMs;
    uint64_t m_nWindowStartBytes = 0;
};
