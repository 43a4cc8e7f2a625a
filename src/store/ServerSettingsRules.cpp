/*
 * Keeps the default of each server setting and decides which replacement texts are acceptable. A
 * CServerSettings starts with the defaults from the table; Override trims a candidate, checks it
 * by the form its table row names, and stores it only if it passes. The checks build on each
 * other: addresses contain a host setting, and host settings and domain lists both rest on
 * IsHostName.
 */
#include "store/ServerSettingsRules.h"

#include "base/AsciiCase.h"

namespace {

// Hosts lie under the reserved example domain; every deployment sets its own.
constexpr ServerSettingDef kSettings[kServerSettingCount] = {
    {ServerSetting::StatisticsHost, L"StatisticsHost", SettingForm::Host, L"stat.kavrin.example.com"},
    {ServerSetting::UpdateHost, L"UpdateHost", SettingForm::Host, L"update.kavrin.example.com"},
    {ServerSetting::NoticeHost, L"NoticeHost", SettingForm::Host, L"notice.kavrin.example.com"},
    {ServerSetting::AllowedDomains, L"AllowedDomains", SettingForm::DomainList,
     L"kavrin.example.com;tessaly.example.com;morvane.example.com"},
    {ServerSetting::SiblingSiteAddress, L"SiblingSiteAddress", SettingForm::Address,
     L"http://www.morvane.example.com/"},
    {ServerSetting::WebGamePageAddress, L"WebGamePageAddress", SettingForm::Address,
     L"http://web.tessaly.example.com/webgame/"},
    {ServerSetting::LoginPageAddress, L"LoginPageAddress", SettingForm::Address, L"http://www.tessaly.example.com/tq/"},
    {ServerSetting::QQSignInPagePrefix, L"QQSignInPagePrefix", SettingForm::Address,
     L"http://room.tessaly.example.com/qq.aspx?"},
    {ServerSetting::QQCallbackPageAddress, L"QQCallbackPageAddress", SettingForm::Address,
     L"http://room.tessaly.example.com/isLogin/tq/inpage/qqback.aspx"},
    {ServerSetting::QQAuthorizeAddress, L"QQAuthorizeAddress", SettingForm::Address,
     L"https://graph.qq.example.com/oauth2.0/authorize"},
    {ServerSetting::UpdatePublisherKey, L"UpdatePublisherKey", SettingForm::KeyDigest, L""},
};

// Compares each row's id with its position at compile time. Without this, a row out of place would
// make ServerSettingDefOf return another setting's name and form. A row left out is caught too,
// since the zeroed entry at the end does not match its index.
constexpr bool InSettingOrder()
{
    for (size_t i = 0; i < kServerSettingCount; ++i) {
        if (static_cast<size_t>(kSettings[i].id) != i)
            return false;
    }
    return true;
}
static_assert(InSettingOrder(), "the table is indexed by ServerSetting");

bool IsSpace(wchar_t c) noexcept
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// Returns a view into the caller's text, so the result is valid only as long as that text is.
std::wstring_view Trim(std::wstring_view text) noexcept
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsHostNameChar(wchar_t c) noexcept
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.';
}

bool IsHostName(std::wstring_view name) noexcept
{
    // 253 characters is the longest DNS name in text form. Together with the check for two dots in
    // a row, the tests on the first and last character rule out empty labels.
    if (name.empty() || name.size() > 253 || name.front() == L'.' || name.back() == L'.' || name.front() == L'-')
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (!IsHostNameChar(name[i]))
            return false;
        if (name[i] == L'.' && i + 1 < name.size() && name[i + 1] == L'.')
            return false;
    }
    return true;
}

bool IsPort(std::wstring_view digits) noexcept
{
    // Five digits keep value at 99999 or less, so the sum cannot overflow before the range check;
    // 65536 gets that far and is refused there.
    if (digits.empty() || digits.size() > 5)
        return false;
    unsigned value = 0;
    for (wchar_t c : digits) {
        if (c < L'0' || c > L'9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - L'0');
    }
    return value >= 1 && value <= 65535;
}

}  // namespace

const ServerSettingDef& ServerSettingDefOf(ServerSetting id) noexcept
{
    return kSettings[static_cast<size_t>(id)];
}

bool IsHostSetting(std::wstring_view text) noexcept
{
    // The split is at the first colon. "a.example.com:8080" gives a name and a port, while
    // "a.example.com:80:90" leaves "80:90" as the port, which fails on its colon. A colon with
    // nothing after it is refused as well.
    const size_t colon = text.find(L':');
    if (colon == std::wstring_view::npos)
        return IsHostName(text);
    return IsHostName(text.substr(0, colon)) && IsPort(text.substr(colon + 1));
}

bool IsAddressSetting(std::wstring_view text) noexcept
{
    if (text.size() > kMaxSettingChars)
        return false;
    size_t hostStart;
    if (StartsWithIgnoringAsciiCase(text, L"http://"))
        hostStart = 7;
    else if (StartsWithIgnoringAsciiCase(text, L"https://"))
        hostStart = 8;
    else
        return false;
    // Covers the whole text, path and query included, so no blank or control character gets into a
    // stored address.
    for (wchar_t c : text) {
        if (c <= L' ' || c == 0x7F)
            return false;
    }
    const size_t hostEnd = text.find_first_of(L"/?#", hostStart);
    return IsHostSetting(text.substr(hostStart, hostEnd == std::wstring_view::npos ? hostEnd : hostEnd - hostStart));
}

// Exactly 64 hexadecimal digits, the text of 32 bytes. Both letter cases pass, and the text is
// stored as given, so a comparison has to allow for case.
bool IsKeyDigestSetting(std::wstring_view text) noexcept
{
    if (text.size() != 64)
        return false;
    for (wchar_t c : text) {
        if (!((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F')))
            return false;
    }
    return true;
}

// Blank entries are skipped, so "a.com; ;b.com" gives two domains. One malformed entry empties the
// whole result, which Override takes as unusable, so a list is never accepted in part. Entries
// carry no port, since IsHostName refuses the colon.
std::vector<std::wstring> SplitDomainList(std::wstring_view text)
{
    std::vector<std::wstring> domains;
    while (!text.empty()) {
        const size_t sep = text.find(L';');
        const std::wstring_view entry = Trim(text.substr(0, sep));
        if (!entry.empty()) {
            if (!IsHostName(entry))
                return {};
            domains.emplace_back(entry);
        }
        if (sep == std::wstring_view::npos)
            break;
        // After a trailing separator the text is empty and the loop ends without another entry.
        text.remove_prefix(sep + 1);
    }
    return domains;
}

CServerSettings::CServerSettings()
{
    for (const ServerSettingDef& def : kSettings)
        m_values[static_cast<size_t>(def.id)] = def.pszDefault;
}

bool CServerSettings::Override(ServerSetting id, std::wstring_view raw)
{
    const std::wstring_view value = Trim(raw);
    // A blank value is refused here, so it cannot erase a default.
    if (value.empty() || value.size() > kMaxSettingChars)
        return false;
    bool usable = false;
    switch (ServerSettingDefOf(id).form) {
    case SettingForm::Host:
        usable = IsHostSetting(value);
        break;
    case SettingForm::DomainList:
        usable = !SplitDomainList(value).empty();
        break;
    case SettingForm::Address:
        usable = IsAddressSetting(value);
        break;
    case SettingForm::KeyDigest:
        usable = IsKeyDigestSetting(value);
        break;
    }
    // The trimmed text is copied, because value only points into raw. A domain list is kept as one
    // string, not as its separate entries.
    if (usable)
        m_values[static_cast<size_t>(id)] = std::wstring(value);
    return usable;
}
