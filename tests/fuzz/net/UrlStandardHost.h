// An independent reading of the host and port of an http(s) address the way URL-standard parsers
// (browsers, curl's WHATWG mode) read it: the fuzz target compares the launcher's split with it.
// Only what decides the host is modelled; a host that needs IDNA mapping (non-ASCII after
// percent-decoding) is reported as such rather than mapped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace urlstd {

enum class Outcome {
    NotSpecial,  // no scheme, or a scheme other than http and https: not compared
    Failure,     // the parser refuses the address
    NeedsIdna,   // a host beyond ASCII: its reading depends on the IDNA tables
    Host,        // host (lower case, IPv4 in dotted decimal) and port
};

struct Reading {
    Outcome outcome = Outcome::Failure;
    std::wstring host;
    uint32_t port = 80;
};

inline bool IsAsciiAlpha(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
inline bool IsAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
inline bool IsHexDigit(wchar_t c) { return IsAsciiDigit(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'); }
inline int HexValue(wchar_t c)
{
    return IsAsciiDigit(c) ? c - L'0' : (c >= L'a' && c <= L'f') ? c - L'a' + 10 : c - L'A' + 10;
}

inline std::vector<std::wstring_view> SplitOnDots(std::wstring_view text)
{
    std::vector<std::wstring_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = text.find(L'.', start);
        parts.push_back(text.substr(start, dot == std::wstring_view::npos ? dot : dot - start));
        if (dot == std::wstring_view::npos)
            return parts;
        start = dot + 1;
    }
}

// The IPv4 number parser: "0x" hex, a leading "0" octal, else decimal.
inline std::optional<uint64_t> Ipv4Number(std::wstring_view part)
{
    if (part.empty())
        return std::nullopt;
    unsigned radix = 10;
    if (part.size() >= 2 && part[0] == L'0' && (part[1] == L'x' || part[1] == L'X')) {
        radix = 16;
        part.remove_prefix(2);
    } else if (part.size() >= 2 && part[0] == L'0') {
        radix = 8;
        part.remove_prefix(1);
    }
    uint64_t value = 0;
    for (wchar_t c : part) {
        unsigned digit;
        if (radix == 16 && IsHexDigit(c))
            digit = static_cast<unsigned>(HexValue(c));
        else if (IsAsciiDigit(c) && static_cast<unsigned>(c - L'0') < radix)
            digit = static_cast<unsigned>(c - L'0');
        else
            return std::nullopt;
        value = value * radix + digit;
        if (value > 0xFFFFFFFFull)
            value = 0x100000000ull;  // too big whatever follows
    }
    return value;
}

inline bool EndsInNumber(std::wstring_view host)
{
    std::vector<std::wstring_view> parts = SplitOnDots(host);
    if (parts.back().empty()) {
        if (parts.size() == 1)
            return false;
        parts.pop_back();
    }
    const std::wstring_view last = parts.back();
    if (!last.empty() && last.find_first_not_of(L"0123456789") == std::wstring_view::npos)
        return true;
    return Ipv4Number(last).has_value();
}

inline std::optional<std::wstring> Ipv4Host(std::wstring_view host)
{
    std::vector<std::wstring_view> parts = SplitOnDots(host);
    if (parts.back().empty() && parts.size() > 1)
        parts.pop_back();
    if (parts.size() > 4)
        return std::nullopt;
    std::vector<uint64_t> numbers;
    for (std::wstring_view part : parts) {
        const std::optional<uint64_t> n = Ipv4Number(part);
        if (!n)
            return std::nullopt;
        numbers.push_back(*n);
    }
    for (size_t i = 0; i + 1 < numbers.size(); ++i) {
        if (numbers[i] > 255)
            return std::nullopt;
    }
    if (numbers.back() >= (1ull << (8 * (5 - numbers.size()))))
        return std::nullopt;
    uint64_t address = numbers.back();
    for (size_t i = 0; i + 1 < numbers.size(); ++i)
        address += numbers[i] << (8 * (3 - i));
    std::wstring out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += std::to_wstring((address >> shift) & 0xFF);
        if (shift)
            out += L'.';
    }
    return out;
}

inline bool IsForbiddenDomainCodePoint(wchar_t c)
{
    return c <= 0x20 || c == 0x7F || std::wstring_view(L"#%/:<>?@[\\]^|").find(c) != std::wstring_view::npos;
}

// The host parser for a special scheme, from the raw text between authority and port.
inline Reading ParseHost(std::wstring_view raw)
{
    Reading r;
    if (raw.empty())
        return r;
    if (raw.front() == L'[') {
        // IPv6: the launcher never takes one; any bracketed text counts as a distinct host.
        if (raw.back() != L']')
            return r;
        r.outcome = Outcome::Host;
        r.host.assign(raw);
        return r;
    }
    // Percent-decoding works on bytes; a unit beyond ASCII needs IDNA either way.
    std::wstring decoded;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == L'%' && i + 2 < raw.size() && IsHexDigit(raw[i + 1]) && IsHexDigit(raw[i + 2])) {
            decoded += static_cast<wchar_t>(HexValue(raw[i + 1]) * 16 + HexValue(raw[i + 2]));
            i += 2;
        } else {
            decoded += raw[i];
        }
    }
    for (wchar_t c : decoded) {
        if (c >= 0x80) {
            r.outcome = Outcome::NeedsIdna;
            return r;
        }
    }
    for (wchar_t& c : decoded) {
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
        if (IsForbiddenDomainCodePoint(c))
            return r;
    }
    if (decoded.empty())
        return r;
    if (EndsInNumber(decoded)) {
        std::optional<std::wstring> v4 = Ipv4Host(decoded);
        if (!v4)
            return r;
        decoded = std::move(*v4);
    }
    r.outcome = Outcome::Host;
    r.host = std::move(decoded);
    return r;
}

inline Reading Read(std::wstring_view input)
{
    Reading r;
    // Leading and trailing C0 controls and spaces go; tabs and newlines go everywhere.
    while (!input.empty() && input.front() <= 0x20)
        input.remove_prefix(1);
    while (!input.empty() && input.back() <= 0x20)
        input.remove_suffix(1);
    std::wstring text;
    for (wchar_t c : input) {
        if (c != L'\t' && c != L'\n' && c != L'\r')
            text += c;
    }
    std::wstring_view rest(text);
    if (rest.empty() || !IsAsciiAlpha(rest.front())) {
        r.outcome = Outcome::NotSpecial;
        return r;
    }
    size_t i = 1;
    while (i < rest.size() && (IsAsciiAlpha(rest[i]) || IsAsciiDigit(rest[i]) || rest[i] == L'+' || rest[i] == L'-' ||
                               rest[i] == L'.'))
        ++i;
    if (i == rest.size() || rest[i] != L':') {
        r.outcome = Outcome::NotSpecial;
        return r;
    }
    std::wstring scheme(rest.substr(0, i));
    for (wchar_t& c : scheme) {
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    if (scheme != L"http" && scheme != L"https") {
        r.outcome = Outcome::NotSpecial;
        return r;
    }
    const uint32_t defaultPort = scheme == L"http" ? 80 : 443;
    rest.remove_prefix(i + 1);
    // Any run of slashes and backslashes leads to the authority.
    while (!rest.empty() && (rest.front() == L'/' || rest.front() == L'\\'))
        rest.remove_prefix(1);
    std::wstring_view authority = rest.substr(0, rest.find_first_of(L"/\\?#"));
    const size_t at = authority.rfind(L'@');
    if (at != std::wstring_view::npos)
        authority.remove_prefix(at + 1);
    // The host ends at the first ':' outside brackets.
    size_t colon = std::wstring_view::npos;
    bool inBrackets = false;
    for (size_t k = 0; k < authority.size(); ++k) {
        if (authority[k] == L'[')
            inBrackets = true;
        else if (authority[k] == L']')
            inBrackets = false;
        else if (authority[k] == L':' && !inBrackets) {
            colon = k;
            break;
        }
    }
    const std::wstring_view hostText = authority.substr(0, colon);
    uint32_t port = defaultPort;
    if (colon != std::wstring_view::npos) {
        const std::wstring_view portText = authority.substr(colon + 1);
        if (!portText.empty()) {
            uint64_t value = 0;
            for (wchar_t c : portText) {
                if (!IsAsciiDigit(c))
                    return r;
                value = value * 10 + static_cast<uint64_t>(c - L'0');
                if (value > 65535)
                    return r;
            }
            port = static_cast<uint32_t>(value);
        }
    }
    r = ParseHost(hostText);
    r.port = port;
    return r;
}

}  // namespace urlstd
