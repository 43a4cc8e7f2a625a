// Addresses of the launcher's own HTTP requests: scheme handling, the split into host, port and
// object name, and the allowed-domain test.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class SchemeHandling {
    Verify,  // must begin with "http://" (any case), which is dropped
    None,    // the address starts with the host
    Skip,    // the first seven characters are dropped unexamined
};

// Fixed buffers of the request: host and object name, terminator included.
inline constexpr size_t kHostBufferChars = 260;
inline constexpr size_t kObjectBufferChars = 512;
inline constexpr uint16_t kDefaultHttpPort = 80;

struct HttpTarget {
    std::wstring host;
    uint16_t port = kDefaultHttpPort;
    std::wstring object;  // everything after the first "/", without it
};

// The address without its scheme, or nothing when Verify finds no "http://".
std::optional<std::wstring_view> StripScheme(std::wstring_view address, SchemeHandling scheme);

// Letters, digits, "-" and "." only, at least one: a name or a dotted address, nothing a resolver
// or another parser could read differently.
bool IsHostName(std::wstring_view host);

// host[:port][/object]. Nothing when the host is not a host name, a part does not fit its buffer, or the
// port is beyond 16 bits: a cut host or object would ask another server or file than the address.
std::optional<HttpTarget> SplitHttpAddress(std::wstring_view remainder);

// True when host equals one of the domains or ends with "." followed by one (ASCII case
// ignored), so "evilexample.com" does not pass for "example.com". Empty domains match nothing.
bool IsAllowedHost(std::wstring_view host, const std::vector<std::wstring>& domains);

// The host of an absolute address ("scheme://host[:port][/...]"), as the request handle reports
// the address it answered from after redirects. Nothing when there is no scheme or host, or the
// address carries user information ("@"), whose text before the host could pass for it. The
// authority ends at "/", "\", "?" or "#"; a host that is not a host name gives nothing.
std::optional<std::wstring_view> HostOfUrl(std::wstring_view url);
