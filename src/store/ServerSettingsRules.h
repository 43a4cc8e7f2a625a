// The operator's server addresses and host names: compiled defaults, each replaceable by an
// administrator's value. A value that is empty or malformed keeps the default, so a typo cannot
// point the launcher somewhere a plain text would not.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class ServerSetting {
    StatisticsHost,         // host[:port] of the statistics pings
    UpdateHost,             // host[:port] of the update and game-hall configurations
    NoticeHost,             // host[:port] of the notice record
    AllowedDomains,         // domains downloads may come from, separated by ";"
    SiblingSiteAddress,     // web site opened by "/RizuD" and by a declined game-hall download
    WebGamePageAddress,     // web-game page; a game window showing it is the side page
    LoginPageAddress,       // start page of the login window
    QQSignInPagePrefix,     // an address containing it opens the QQ sign-in window
    QQCallbackPageAddress,  // page that ends the QQ sign-in
    QQAuthorizeAddress,     // QQ's authorisation page
    UpdatePublisherKey,     // SHA-256 of the public key that must have signed downloaded programs
};
inline constexpr size_t kServerSettingCount = 11;

enum class SettingForm {
    Host,        // name or dotted address, optional ":port"
    DomainList,  // host names without port, ";" between them
    Address,     // "http://" or "https://" address
    KeyDigest,   // 64 hexadecimal digits; no default (the running launcher's own signer counts)
};

struct ServerSettingDef {
    ServerSetting id;
    const wchar_t* pszName;  // registry value name
    SettingForm form;
    const wchar_t* pszDefault;
};

const ServerSettingDef& ServerSettingDefOf(ServerSetting id) noexcept;

// Longest value taken from outside (the address buffers hold one character more).
inline constexpr size_t kMaxSettingChars = 511;

bool IsHostSetting(std::wstring_view text) noexcept;
bool IsAddressSetting(std::wstring_view text) noexcept;
bool IsKeyDigestSetting(std::wstring_view text) noexcept;
// The non-empty entries of a domain list, trimmed; empty when any entry is not a host name.
std::vector<std::wstring> SplitDomainList(std::wstring_view text);

class CServerSettings {
public:
    CServerSettings();  // the compiled defaults

    const std::wstring& Value(ServerSetting id) const noexcept { return m_values[static_cast<size_t>(id)]; }
    const wchar_t* Text(ServerSetting id) const noexcept { return Value(id).c_str(); }
    std::vector<std::wstring> AllowedDomains() const { return SplitDomainList(Value(ServerSetting::AllowedDomains)); }

    // Takes an outside value (trimmed) when it is non-empty and well-formed for its setting;
    // returns whether it was taken.
    bool Override(ServerSetting id, std::wstring_view raw);

private:
    std::array<std::wstring, kServerSettingCount> m_values;
};
