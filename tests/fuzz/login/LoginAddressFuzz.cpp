// What the login page navigates to: a game address the elevated game window opens only when it is
// an http(s) address of an allowed domain, and a navigation that opens the QQ window only when it
// begins with the sign-in prefix.
// Input: navigation address \0 game address \0 domain list (as an AllowedDomains value) \0 prefix.
#include "FuzzText.h"
#include "login/LoginRules.h"
#include "net/HttpAddress.h"
#include "store/ServerSettingsRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CFields fields(data, size);
    const std::wstring url = fields.NextWide();
    const std::wstring game = fields.NextWide();
    const std::vector<std::wstring> domains = SplitDomainList(fields.NextWide());
    const std::wstring prefix = fields.NextWide();

    const bool bAllowed = IsAllowedGameAddress(game, domains);
    if (bAllowed) {
        const std::wstring lower = fuzz::AsciiLower(game);
        FUZZ_CHECK(lower.rfind(L"http://", 0) == 0 || lower.rfind(L"https://", 0) == 0);
        FUZZ_CHECK(IsAddressSetting(game));
        const std::optional<std::wstring_view> host = HostOfUrl(game);
        FUZZ_CHECK(host && IsAllowedHost(*host, domains));
    }
    FUZZ_CHECK(!IsAllowedGameAddress(game, {}));

    // The command words and the sign-in window: only an address that begins with the prefix.
    const LoginNavigation nav = ClassifyLoginNavigation(url, prefix);
    if (nav == LoginNavigation::OpenQQSignIn) {
        FUZZ_CHECK(!prefix.empty() && url.size() >= prefix.size());
        FUZZ_CHECK(fuzz::AsciiLower(url.substr(0, prefix.size())) == fuzz::AsciiLower(prefix));
        FUZZ_CHECK(url.substr(0, 4) != L"app:");
    }
    if (!prefix.empty() && url.substr(0, 4) != L"app:" &&
        fuzz::AsciiLower(url.substr(0, prefix.size())) == fuzz::AsciiLower(prefix))
        FUZZ_CHECK(nav == LoginNavigation::OpenQQSignIn);
    if (nav == LoginNavigation::LoadGame) {
        const LoadGameAddress parts = SplitLoadGame(url);
        FUZZ_CHECK(parts.sLoginText.size() + parts.sGameAddress.size() <= url.size());
    }
    return 0;
}
