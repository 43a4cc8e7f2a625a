// The administrator's server settings: a value is taken only in its setting's form, and a taken
// host or address names the same server for the launcher's split, the host after redirects and a
// URL-standard parser.
// Input: value (as read from the registry).
#include "../net/UrlStandardHost.h"
#include "FuzzText.h"
#include "net/HttpAddress.h"
#include "store/ServerSettingsRules.h"

namespace {

// Other control characters are not trimmed; they stay in the value and make it fail its form.
bool IsTrimmed(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// The result points into the caller's text, which must outlive it.
std::wstring_view Trim(std::wstring_view text)
{
    while (!text.empty() && IsTrimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsTrimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

// Labels of letters, digits and "-" (not first) joined by single dots, at most 253 characters.
bool IsName(std::wstring_view name)
{
    if (name.empty() || name.size() > 253 || name.front() == L'-')
        return false;
    // Counts the characters since the last dot, so an empty label is caught wherever it stands:
    // ".a" and "a..b" fail at a dot, "a." fails at the final test.
    size_t label = 0;
    for (wchar_t c : name) {
        if (c == L'.') {
            if (label == 0)
                return false;
            label = 0;
        } else if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-') {
            ++label;
        } else {
            return false;
        }
    }
    return label > 0;
}

// The digit and length tests come first so that std::stoul can neither throw nor overflow. Leading
// zeros are accepted within five digits: "00080" is port 80, while "0" and "65536" are refused.
bool IsPortText(std::wstring_view digits)
{
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of(L"0123456789") != std::wstring_view::npos)
        return false;
    const unsigned value = static_cast<unsigned>(std::stoul(std::wstring(digits)));
    return value >= 1 && value <= 65535;
}

// Only the first colon separates the port, so "a:1:2" fails on the port text "1:2", and "a:" fails
// on an empty one.
bool IsHostForm(std::wstring_view text)
{
    const size_t colon = text.find(L':');
    return colon == std::wstring_view::npos ? IsName(text) : IsName(text.substr(0, colon)) && IsPortText(text.substr(colon + 1));
}

// The standard reading of "http://" + host[:port] must see that host and port.
void CheckHostServes(std::wstring_view hostSetting)
{
    const std::optional<HttpTarget> target = SplitHttpAddress(hostSetting);
    FUZZ_CHECK(target.has_value());
    // Without a colon this is npos, and substr then yields the whole setting.
    const size_t colon = hostSetting.find(L':');
    FUZZ_CHECK(target->host == hostSetting.substr(0, colon));
    const urlstd::Reading standard = urlstd::Read(L"http://" + std::wstring(hostSetting) + L"/x");
    // A dotted number beyond IPv4's range is no address for anyone; the request fails.
    if (standard.outcome == urlstd::Outcome::Failure)
        FUZZ_CHECK(urlstd::EndsInNumber(fuzz::AsciiLower(target->host)));
    else {
        FUZZ_CHECK(standard.outcome == urlstd::Outcome::Host);
        FUZZ_CHECK(urlstd::ParseHost(target->host).host == standard.host);
        FUZZ_CHECK(standard.port == target->port);
    }
}

// Builds the expected verdict from the prefix, the length, the characters and the host form, and
// checks the host's readings only for an accepted address.
void CheckAddress(std::wstring_view text)
{
    const bool https = text.size() >= 8 && fuzz::AsciiLower(text.substr(0, 8)) == L"https://";
    const bool http = text.size() >= 7 && fuzz::AsciiLower(text.substr(0, 7)) == L"http://";
    bool expected = text.size() <= kMaxSettingChars && (http || https);
    // A blank or control character refuses the address wherever it stands, in the path as well as
    // in the host.
    for (wchar_t c : text) {
        if (c <= L' ' || c == 0x7F)
            expected = false;
    }
    std::wstring_view hostPart;
    if (expected) {
        const size_t start = https ? 8 : 7;
        const size_t end = text.find_first_of(L"/?#", start);
        hostPart = text.substr(start, end == std::wstring_view::npos ? end : end - start);
        expected = IsHostForm(hostPart);
    }
    FUZZ_CHECK(IsAddressSetting(text) == expected);
    if (!expected)
        return;
    CheckHostServes(hostPart);
    // Pages and downloads at this address are judged by the host the answer reports.
    const std::optional<std::wstring_view> host = HostOfUrl(text);
    FUZZ_CHECK(host && *host == hostPart.substr(0, hostPart.find(L':')));
    const urlstd::Reading standard = urlstd::Read(text);
    if (standard.outcome == urlstd::Outcome::Host)
        FUZZ_CHECK(urlstd::ParseHost(*host).host == standard.host);
}

// Entries are trimmed and empty ones skipped, with order and duplicates kept: " a.com ; ;b.com"
// gives a.com and b.com. One malformed entry empties the whole list, so "a.com;b c" gives nothing.
void CheckDomainList(std::wstring_view text)
{
    std::vector<std::wstring> expected;
    bool bad = false;
    size_t start = 0;
    for (;;) {
        const size_t sep = text.find(L';', start);
        const std::wstring_view entry = Trim(text.substr(start, sep == std::wstring_view::npos ? sep : sep - start));
        if (!entry.empty()) {
            if (!IsName(entry))
                bad = true;
            expected.emplace_back(entry);
        }
        if (sep == std::wstring_view::npos)
            break;
        start = sep + 1;
    }
    if (bad)
        expected.clear();
    const std::vector<std::wstring> domains = SplitDomainList(text);
    FUZZ_CHECK(domains == expected);
    // Joining leaves a trailing ";", whose empty last entry must be skipped for the list to read
    // back the same.
    std::wstring joined;
    for (const std::wstring& d : domains)
        joined += d + L";";
    FUZZ_CHECK(SplitDomainList(joined) == domains);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring raw = fuzz::WideOf(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::wstring_view value = Trim(raw);

    FUZZ_CHECK(IsHostSetting(value) == IsHostForm(value));
    if (IsHostSetting(value))
        CheckHostServes(value);
    CheckAddress(value);
    // The untrimmed text is checked as well, because the address test itself must refuse
    // surrounding blanks.
    CheckAddress(raw);
    CheckDomainList(raw);

    static const CServerSettings defaults;
    for (size_t i = 0; i < kServerSettingCount; ++i) {
        const auto id = static_cast<ServerSetting>(i);
        // A fresh object for each setting keeps one override from showing up in the next round's
        // comparison.
        CServerSettings settings;
        const std::wstring before = settings.Value(id);
        const bool taken = settings.Override(id, raw);
        // Override receives the raw text, but length and form are judged on the trimmed value, and
        // that is what must be stored. A refused value must leave the earlier one in place.
        bool usable = !value.empty() && value.size() <= kMaxSettingChars;
        switch (ServerSettingDefOf(id).form) {
        case SettingForm::Host:
            usable = usable && IsHostForm(value);
            break;
        case SettingForm::DomainList:
            usable = usable && !SplitDomainList(value).empty();
            break;
        case SettingForm::Address:
            usable = usable && IsAddressSetting(value);
            break;
        }
        FUZZ_CHECK(taken == usable);
        FUZZ_CHECK(settings.Value(id) == (taken ? std::wstring(value) : before));
        FUZZ_CHECK(settings.Text(id) == settings.Value(id).c_str());
        // The defaults themselves are in their form.
        FUZZ_CHECK(CServerSettings().Override(id, before));
        // Taking or refusing one setting must leave the others at their defaults.
        for (size_t j = 0; j < kServerSettingCount; ++j) {
            const auto other = static_cast<ServerSetting>(j);
            if (j != i)
                FUZZ_CHECK(settings.Value(other) == defaults.Value(other));
        }
    }
    return 0;
}
