/*
 * Checks the form of an address first, then looks for its host among the allowed domains; an
 * address without a host is refused.
 */
#include "net/WebLinkRules.h"

#include "net/HttpAddress.h"
#include "store/ServerSettingsRules.h"

bool IsAllowedWebAddress(std::wstring_view address, const std::vector<std::wstring>& allowedDomains)
{
    if (!IsAddressSetting(address))
        return false;
    const std::optional<std::wstring_view> host = HostOfUrl(address);
    return host && IsAllowedHost(*host, allowedDomains);
}
