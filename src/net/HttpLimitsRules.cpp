/*
 * Works out where a redirect leads and whether a body still arrives fast enough, without touching
 * the network or a clock. RedirectTarget turns a Location text into the next hop, or nothing when
 * it cannot be followed. CTransferPace is given the time and byte total by its caller and
 * remembers just the start and the current window.
 */
#include "net/HttpLimitsRules.h"

#include "base/AsciiCase.h"

bool IsRedirectStatus(uint32_t status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::optional<HttpTarget> RedirectTarget(const HttpTarget& current, std::wstring_view location)
{
    while (!location.empty() && (location.front() == L' ' || location.front() == L'\t'))
        location.remove_prefix(1);
    while (!location.empty() && (location.back() == L' ' || location.back() == L'\t'))
        location.remove_suffix(1);
    if (location.empty())
        return std::nullopt;
    if (location.front() == L'/') {
        // "//host/x" names another server without a scheme; taken as an absolute address.
        if (location.size() > 1 && location[1] == L'/')
            return SplitHttpAddress(location.substr(2));
        const std::wstring_view object = location.substr(1);
        if (object.size() >= kObjectBufferChars)
            return std::nullopt;
        HttpTarget next = current;
        next.object.assign(object);
        return next;
    }
    const std::optional<std::wstring_view> remainder = StripScheme(location, SchemeHandling::Verify);
    if (!remainder)
        return std::nullopt;
    return SplitHttpAddress(*remainder);
}

CTransferPace::CTransferPace(const HttpTimeLimits& limits, uint64_t startMs) noexcept
        : m_limits(limits), m_nStartMs(startMs), m_nWindowStartMs(startMs)
{
}

bool CTransferPace::Allows(uint64_t nowMs, uint64_t totalBytes) noexcept
{
    if (m_limits.nTransferMs != 0 && nowMs - m_nStartMs >= m_limits.nTransferMs)
        return false;
    if (m_limits.nPaceWindowMs == 0)
        return true;
    if (nowMs - m_nWindowStartMs < m_limits.nPaceWindowMs)
        return true;
    // With 4096 bytes per 60000 ms, a total going from 10000 to 14000 in a window brings 4000 and
    // fails; 14096 passes.
    if (totalBytes - m_nWindowStartBytes < m_limits.nPaceBytes)
        return false;
    // The next window opens at this call, so surplus bytes are not credited to it.
    m_nWindowStartMs = nowMs;
    m_nWindowStartBytes = totalBytes;
    return true;
}
