// Which web addresses the launcher hands to the player's browser.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// An http or https address of an address setting's form whose host is one of the allowed domains
// or below one: nothing else (a file, a program, another scheme, another site) is opened.
bool IsAllowedWebAddress(std::wstring_view address, const std::vector<std::wstring>& allowedDomains);
