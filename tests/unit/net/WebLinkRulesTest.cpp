/*
 * Checks which addresses count as allowed web links. An address needs an http or https scheme, a
 * host within the given domains and no blank or tab in its text.
 */
#include "net/WebLinkRules.h"

#include <gtest/gtest.h>

namespace {

TEST(WebLink, OnlyHttpAddressesOfTheAllowedDomains)
{
    const std::vector<std::wstring> domains{L"morvane.example.com", L"127.0.0.1"};
    const struct {
        const wchar_t* address;
        bool bAllowed;
    } cases[] = {
        {L"http://www.morvane.example.com/", true},
        {L"HTTPS://morvane.example.com/news?id=1", true},
        {L"http://127.0.0.1:8080/notice/detail.htm", true},
        {L"http://evilmorvane.example.com/", false},
        {L"http://morvane.example.com.evil.test/", false},
        {L"http://user@morvane.example.com/", false},
        {L"file:///C:/windows/notepad.exe", false},
        {L"C:\\windows\\notepad.exe", false},
        {L"ftp://morvane.example.com/", false},
        {L"javascript:alert(1)", false},
        {L"http://www.morvane.example.com/a b", false},
        {L"http://www.morvane.example.com/\tx", false},
        {L"", false},
    };
    // The scheme may be in any case and a port does not matter. User information before the host
    // is refused even when the host itself is allowed.
    for (const auto& c : cases)
        EXPECT_EQ(IsAllowedWebAddress(c.address, domains), c.bAllowed) << testing::PrintToString(c.address);
    // An empty list allows nothing; it does not mean that no restriction applies.
    EXPECT_FALSE(IsAllowedWebAddress(L"http://www.morvane.example.com/", {}));
}

}  // namespace
