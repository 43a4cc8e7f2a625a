// Addresses of requests and of the answers after redirects: the launcher's split must name the host
// a URL-standard parser names, and the domain test must hold for exactly the hosts it should.
// Input: address \0 domain list (as an AllowedDomains value).
#include "FuzzText.h"
#include "UrlStandardHost.h"
#include "net/HttpAddress.h"
#include "store/ServerSettingsRules.h"

#include <algorithm>

namespace {

bool IsHostNameChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' ||
           c == L'.';
}

bool IsHostNameText(std::wstring_view host)
{
    return !host.empty() && std::all_of(host.begin(), host.end(), IsHostNameChar);
}

// Written from the rule's wording: equal, or a dot and the domain at the end.
bool AllowedByWording(std::wstring_view host, const std::vector<std::wstring>& domains)
{
    const std::wstring h = fuzz::AsciiLower(host);
    for (const std::wstring& domain : domains) {
        if (domain.empty())
            continue;
        const std::wstring d = fuzz::AsciiLower(domain);
        if (h == d || (h.size() > d.size() && h.ends_with(d) && h[h.size() - d.size() - 1] == L'.'))
            return true;
    }
    return false;
}

// Names whose last label is not a number: what an operator lists. A numeric host can then never
// pass, in any of its spellings.
std::vector<std::wstring> NameDomains(const std::vector<std::wstring>& domains)
{
    std::vector<std::wstring> names;
    for (const std::wstring& d : domains) {
        if (!urlstd::EndsInNumber(fuzz::AsciiLower(d)))
            names.push_back(d);
    }
    return names;
}

// The host the launcher acts on against the host the standard reading gives for the same address.
void CheckSameHost(std::wstring_view launcherHost, const urlstd::Reading& standard,
                   const std::vector<std::wstring>& domains)
{
    // Outside the host-name set a resolver or another parser may read the text differently.
    FUZZ_CHECK(IsHostNameText(launcherHost));
    if (standard.outcome != urlstd::Outcome::Host)
        return;
    // The launcher's text read by the standard host parser: spelling (case, IPv4 forms) aside, the
    // same machine.
    const urlstd::Reading own = urlstd::ParseHost(launcherHost);
    FUZZ_CHECK(own.outcome == urlstd::Outcome::Host && own.host == standard.host);
    const std::vector<std::wstring> names = NameDomains(domains);
    FUZZ_CHECK(IsAllowedHost(launcherHost, names) == AllowedByWording(standard.host, names));
}

void CheckDomainTest(std::wstring_view host, const std::vector<std::wstring>& domains)
{
    const bool allowed = IsAllowedHost(host, domains);
    FUZZ_CHECK(allowed == AllowedByWording(host, domains));
    if (allowed)
        FUZZ_CHECK(IsAllowedHost(L"x." + std::wstring(host), domains));
    if (!host.empty() && host.front() != L'.') {
        // "evilexample.com" never passes for "example.com".
        FUZZ_CHECK(!IsAllowedHost(L"x" + std::wstring(host), {std::wstring(host)}));
        FUZZ_CHECK(IsAllowedHost(host, {std::wstring(host)}));
    }
}

void CheckStripScheme(std::wstring_view address)
{
    const bool bHttp = address.size() >= 7 && fuzz::AsciiLower(address.substr(0, 7)) == L"http://";
    const std::optional<std::wstring_view> verified = StripScheme(address, SchemeHandling::Verify);
    FUZZ_CHECK(verified.has_value() == bHttp);
    if (verified)
        FUZZ_CHECK(*verified == address.substr(7));
    const std::optional<std::wstring_view> none = StripScheme(address, SchemeHandling::None);
    FUZZ_CHECK(none && *none == address);
    const std::optional<std::wstring_view> skipped = StripScheme(address, SchemeHandling::Skip);
    FUZZ_CHECK(skipped && *skipped == (address.size() <= 7 ? std::wstring_view() : address.substr(7)));
}

void CheckSplit(std::wstring_view remainder, const std::vector<std::wstring>& domains)
{
    const std::optional<HttpTarget> target = SplitHttpAddress(remainder);
    if (!target)
        return;
    FUZZ_CHECK(!target->host.empty() && target->host.size() < kHostBufferChars);
    FUZZ_CHECK(target->object.size() < kObjectBufferChars);
    FUZZ_CHECK(target->port != 0);
    const size_t slash = remainder.find(L'/');
    FUZZ_CHECK(remainder.substr(0, slash).starts_with(target->host));
    FUZZ_CHECK(target->object == (slash == std::wstring_view::npos ? std::wstring_view() : remainder.substr(slash + 1)));

    const urlstd::Reading standard = urlstd::Read(L"http://" + std::wstring(remainder));
    CheckSameHost(target->host, standard, domains);
    // Port 0 means the default to the request API.
    if (standard.outcome == urlstd::Outcome::Host && standard.port != 0)
        FUZZ_CHECK(target->port == standard.port);
    CheckDomainTest(target->host, domains);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CFields fields(data, size);
    const std::wstring address = fields.NextWide();
    const std::wstring domainText = fields.NextWide();

    std::vector<std::wstring> domains = SplitDomainList(domainText);
    for (ServerSetting id : {ServerSetting::AllowedDomains}) {
        const std::vector<std::wstring> defaults = SplitDomainList(ServerSettingDefOf(id).pszDefault);
        domains.insert(domains.end(), defaults.begin(), defaults.end());
    }

    CheckStripScheme(address);
    if (const std::optional<std::wstring_view> remainder = StripScheme(address, SchemeHandling::Verify))
        CheckSplit(*remainder, domains);
    CheckSplit(address, domains);

    const std::optional<std::wstring_view> host = HostOfUrl(address);
    if (host) {
        FUZZ_CHECK(host->data() >= address.data() && host->data() + host->size() <= address.data() + address.size());
        CheckSameHost(*host, urlstd::Read(address), domains);
        CheckDomainTest(*host, domains);
    }
    return 0;
}
