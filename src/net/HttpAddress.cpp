#include "net/HttpAddress.h"

#include "base/AsciiCase.h"

namespace {

constexpr std::wstring_view kHttpScheme = L"http://";

// Decimal digits only; none means the default port. Anything else after the colon is refused:
// "kavrin.example.com:x@evil.test" would otherwise connect to one host while a URL-standard reader
// (and the player) sees another.
std::optional<uint16_t> ParsePort(std::wstring_view text)
{
    uint32_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - L'0');
        if (value > 0xFFFF)
            return std::nullopt;
    }
    return value == 0 ? kDefaultHttpPort : static_cast<uint16_t>(value);
}

}  // namespace

std::optional<std::wstring_view> StripScheme(std::wstring_view address, SchemeHandling scheme)
{
    switch (scheme) {
    case SchemeHandling::Verify:
        if (!EqualsIgnoringAsciiCase(address.substr(0, kHttpScheme.size()), kHttpScheme))
            return std::nullopt;
        return address.substr(kHttpScheme.size());
    case SchemeHandling::Skip:
        return address.size() <= kHttpScheme.size() ? std::wstring_view() : address.substr(kHttpScheme.size());
    case SchemeHandling::None:
        break;
    }
    return address;
}

std::optional<HttpTarget> SplitHttpAddress(std::wstring_view remainder)
{
    const size_t slash = remainder.find(L'/');
    std::wstring_view host = remainder.substr(0, slash);
    const std::wstring_view object =
        slash == std::wstring_view::npos ? std::wstring_view() : remainder.substr(slash + 1);

    HttpTarget target;
    const size_t colon = host.find(L':');
    if (colon != std::wstring_view::npos) {
        const std::optional<uint16_t> port = ParsePort(host.substr(colon + 1));
        if (!port)
            return std::nullopt;
        target.port = *port;
        host = host.substr(0, colon);
    }
    if (!IsHostName(host) || host.size() >= kHostBufferChars || object.size() >= kObjectBufferChars)
        return std::nullopt;
    target.host.assign(host);
    target.object.assign(object);
    return target;
}

bool IsHostName(std::wstring_view host)
{
    if (host.empty())
        return false;
    for (wchar_t c : host) {
        const bool bLetter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
        if (!bLetter && !(c >= L'0' && c <= L'9') && c != L'-' && c != L'.')
            return false;
    }
    return true;
}

bool IsAllowedHost(std::wstring_view host, const std::vector<std::wstring>& domains)
{
    for (const std::wstring& domain : domains) {
        if (domain.empty() || host.size() < domain.size())
            continue;
        const size_t start = host.size() - domain.size();
        if (!EqualsIgnoringAsciiCase(host.substr(start), domain))
            continue;
        if (start == 0 || host[start - 1] == L'.')
            return true;
    }
    return false;
}

namespace {

// Only a scheme name may stand before "://"; otherwise the "://" belongs to a later part (a query
// such as "http:./x?u=ftp://a.example.com/") and the text after it is not the authority.
bool IsSchemeName(std::wstring_view scheme) noexcept
{
    if (scheme.empty() || !((scheme[0] >= L'a' && scheme[0] <= L'z') || (scheme[0] >= L'A' && scheme[0] <= L'Z')))
        return false;
    for (wchar_t c : scheme) {
        const bool bLetter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
        if (!bLetter && !(c >= L'0' && c <= L'9') && c != L'+' && c != L'-' && c != L'.')
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::wstring_view> HostOfUrl(std::wstring_view url)
{
    const size_t schemeEnd = url.find(L"://");
    if (schemeEnd == std::wstring_view::npos || !IsSchemeName(url.substr(0, schemeEnd)))
        return std::nullopt;
    std::wstring_view authority = url.substr(schemeEnd + 3);
    // A backslash ends the authority as a slash does for URL-standard parsers (and browsers);
    // read as part of the host it would make "evil.test\.example.com" pass for example.com.
    authority = authority.substr(0, authority.find_first_of(L"/\\?#"));
    if (authority.find(L'@') != std::wstring_view::npos)
        return std::nullopt;
    const std::wstring_view host = authority.substr(0, authority.find(L':'));
    if (!IsHostName(host))
        return std::nullopt;
    return host;
}
