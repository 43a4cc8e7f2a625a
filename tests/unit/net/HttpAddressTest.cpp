/*
 * Checks how an address is taken apart and how its host is judged. StripScheme deals with the
 * front of the address, SplitHttpAddress turns the rest into host, port and object, and
 * IsAllowedHost compares that host with a domain list. HostOfUrl is a separate route that takes a
 * full URL and yields just its host. Refusal is an empty optional throughout, so the cases test
 * for a value before they read its parts.
 */
#include "net/HttpAddress.h"

#include <gtest/gtest.h>

namespace {

// Two of the entries are names that also admit their subdomains. The numeric one shows that an IP
// address goes through the same comparison.
const std::vector<std::wstring> kDomains = {L"example.com", L"game.example.net", L"127.0.0.1"};

// Chains the two parsing steps as one call. A refusal by either step comes out as nullopt, so a
// test that needs to know which one refused has to call them directly.
std::optional<HttpTarget> Split(std::wstring_view address, SchemeHandling scheme)
{
    const std::optional<std::wstring_view> remainder = StripScheme(address, scheme);
    if (!remainder)
        return std::nullopt;
    return SplitHttpAddress(*remainder);
}

}  // namespace

TEST(HttpAddress, SplitsHostPortAndObjectName)
{
    const std::optional<HttpTarget> withPort = Split(L"http://example:8080/a/b", SchemeHandling::Skip);
    ASSERT_TRUE(withPort);
    EXPECT_EQ(withPort->host, L"example");
    EXPECT_EQ(withPort->port, 8080);
    // The slash between host and object is dropped, so an address without a path and one ending in
    // the slash both give an empty object.
    EXPECT_EQ(withPort->object, L"a/b");

    const std::optional<HttpTarget> bare = Split(L"http://example.com", SchemeHandling::Skip);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->host, L"example.com");
    EXPECT_EQ(bare->port, 80);
    EXPECT_EQ(bare->object, L"");

    // With None the text starts directly at the host. The query stays part of the object,
    // unchanged.
    const std::optional<HttpTarget> query =
        Split(L"127.0.0.1:9/active.htm?tag=kavrin&ver=3.0.0.1&count=1", SchemeHandling::None);
    ASSERT_TRUE(query);
    EXPECT_EQ(query->host, L"127.0.0.1");
    EXPECT_EQ(query->port, 9);
    EXPECT_EQ(query->object, L"active.htm?tag=kavrin&ver=3.0.0.1&count=1");
}

TEST(HttpAddress, EmptyPortMeansDefaultAndOtherTextOrBeyond16BitsIsRefused)
{
    // An empty port and an explicit 0 both become 80, so a caller cannot tell them apart from a
    // written 80.
    EXPECT_EQ(SplitHttpAddress(L"example:/x")->port, 80);
    EXPECT_EQ(SplitHttpAddress(L"example:0/x")->port, 80);
    EXPECT_EQ(SplitHttpAddress(L"example:65535")->port, 65535);
    EXPECT_FALSE(SplitHttpAddress(L"example:81abc/x"));
    EXPECT_FALSE(SplitHttpAddress(L"example:65536/x"));
    // Twenty digits overflow even a 64-bit integer, so the range check has to hold while the
    // number is being read, not just on the final value.
    EXPECT_FALSE(SplitHttpAddress(L"example:99999999999999999999/x"));
}

TEST(HttpAddress, SchemeHandling)
{
    // Verify ignores the case of the scheme and returns what follows it. It accepts plain http
    // alone, so https is refused here although HostOfUrl takes it.
    EXPECT_EQ(StripScheme(L"HTTP://host/x", SchemeHandling::Verify), L"host/x");
    EXPECT_FALSE(StripScheme(L"https://host/x", SchemeHandling::Verify));
    EXPECT_FALSE(StripScheme(L"ftp://host/x", SchemeHandling::Verify));
    EXPECT_FALSE(StripScheme(L"http:/", SchemeHandling::Verify));
    // Skip drops seven characters whatever they are.
    EXPECT_EQ(StripScheme(L"abcdefghost/x", SchemeHandling::Skip), L"host/x");
    // Exactly seven characters leave an empty remainder, and a shorter text gives the same instead
    // of reading past its end. The refusal of an empty address is left to SplitHttpAddress.
    EXPECT_EQ(StripScheme(L"http://", SchemeHandling::Skip), L"");
    EXPECT_EQ(StripScheme(L"", SchemeHandling::Skip), L"");
    EXPECT_EQ(StripScheme(L"host/update/ConfigKavrin.htm", SchemeHandling::None), L"host/update/ConfigKavrin.htm");
}

TEST(HttpAddress, RefusesWhatCannotBeRequestedAsWritten)
{
    EXPECT_FALSE(SplitHttpAddress(L""));      // an empty update address
    EXPECT_FALSE(SplitHttpAddress(L"/a/b"));  // no host
    EXPECT_FALSE(SplitHttpAddress(L":80/a"));
    // A port is digits only: the rest would name another host to a URL-standard reader.
    EXPECT_FALSE(SplitHttpAddress(L"kavrin.example.com:x@evil.test/x.exe"));
    EXPECT_FALSE(SplitHttpAddress(L"kavrin.example.com:80x/a"));
    EXPECT_TRUE(SplitHttpAddress(L"kavrin.example.com:/a"));
    // The longest host accepted is 259 characters and the longest object 511. One more is refused
    // rather than cut, since a shortened name would request something else.
    EXPECT_TRUE(SplitHttpAddress(std::wstring(259, L'h')));
    EXPECT_FALSE(SplitHttpAddress(std::wstring(260, L'h')));
    EXPECT_TRUE(SplitHttpAddress(L"h/" + std::wstring(511, L'o')));
    EXPECT_FALSE(SplitHttpAddress(L"h/" + std::wstring(512, L'o')));
}

TEST(HttpAddress, HostMustBeAHostName)
{
    // The request's own host passes the domain test only as the name it connects to.
    for (const wchar_t* remainder : {L"evil.test\\.example.com/x.exe", L"evil.test%5C.example.com/x",
                                     L"a b.example.com/x", L"evil.test\t.example.com", L"[::1]:80/x"})
        EXPECT_FALSE(SplitHttpAddress(remainder)) << remainder;
    // Letters of either case, digits, hyphens and dots make up a host. The backslash is accepted
    // here because it stands after the first slash and so belongs to the object.
    EXPECT_TRUE(SplitHttpAddress(L"a-b.C9.example.com:8080/x\\y"));
    EXPECT_TRUE(IsHostName(L"127.0.0.1"));
    EXPECT_FALSE(IsHostName(L""));
    // An underscore is outside the accepted set, even though some DNS names contain one.
    EXPECT_FALSE(IsHostName(L"a_b"));
}

TEST(HttpAddress, AllowedDomainTest)
{
    struct Case {
        const wchar_t* pszHost;
        bool bAllowed;
    };
    const Case cases[] = {
        {L"example.com", true},
        {L"www.example.com", true},
        {L"a.b.example.com", true},
        {L"WWW.Example.COM", true},
        {L"cdn.game.example.net", true},
        {L"127.0.0.1", true},
        // The label boundary: a bare suffix is another domain.
        {L"evilexample.com", false},
        {L"xgame.example.net", false},
        {L"example.com.evil.net", false},
        {L"example.co", false},
        {L"com", false},
        {L"1127.0.0.1", false},
        {L"", false},
    };
    // A host matches when it equals an entry or ends with a dot followed by the entry. So
    // cdn.game.example.net passes through game.example.net, but xgame.example.net lacks the dot
    // and fails.
    for (const Case& c : cases)
        EXPECT_EQ(IsAllowedHost(c.pszHost, kDomains), c.bAllowed) << c.pszHost;
    EXPECT_FALSE(IsAllowedHost(L"example.com", {}));
    // Every text ends with the empty string, so an empty entry must be kept from matching as a
    // suffix. Otherwise one blank item would admit any host.
    EXPECT_FALSE(IsAllowedHost(L"example.com", {L""}));
}

TEST(HttpAddress, DomainInPathOrQueryDoesNotMakeTheHostAllowed)
{
    // These addresses split without error, so the refusal comes from the host test alone.
    // Searching the whole address for the domain would let the first three through.
    for (const wchar_t* address : {L"http://evil.net/example.com", L"http://evil.net/x?h=www.example.com",
                                   L"http://evil.net:80/.example.com", L"http://evil.net"}) {
        const std::optional<HttpTarget> target = Split(address, SchemeHandling::Skip);
        ASSERT_TRUE(target) << address;
        EXPECT_FALSE(IsAllowedHost(target->host, kDomains)) << address;
    }
    // The mirror case: a foreign name in the path does not count against an allowed host, and the
    // port is no part of the comparison.
    const std::optional<HttpTarget> allowed = Split(L"http://dl.example.com:8080/evil.net", SchemeHandling::Skip);
    ASSERT_TRUE(allowed);
    EXPECT_TRUE(IsAllowedHost(allowed->host, kDomains));
}

TEST(HttpAddress, HostOfTheAddressARedirectLedTo)
{
    // A null host means HostOfUrl must return nothing, which differs from returning an empty name.
    struct Case {
        const wchar_t* pszUrl;
        const wchar_t* pszHost;  // null: no host to test
    };
    const Case cases[] = {
        {L"http://dl.example.com/a/b", L"dl.example.com"},
        {L"http://dl.example.com:8080/a", L"dl.example.com"},
        {L"https://www.example.com", L"www.example.com"},
        {L"http://evil.net?x=.example.com", L"evil.net"},
        {L"http://evil.net#.example.com", L"evil.net"},
        {L"http://www.example.com@evil.net/x", nullptr},
        {L"http://a@b", nullptr},
        {L"http:///x", nullptr},
        {L"http://:80/x", nullptr},
        {L"dl.example.com/a", nullptr},
        {L"://example.com", nullptr},
        {L"", nullptr},
        // A backslash ends the host, as URL-standard parsers read it.
        {L"http://evil.test\\.example.com/x.exe", L"evil.test"},
        {L"http://evil.test\\@www.example.com/x", L"evil.test"},
        // Anything outside the host-name set is no host at all.
        {L"http://evil.test%5C.example.com/x", nullptr},
        {L"http://evil.test .example.com/x", nullptr},
        {L"http://[::1]/x", nullptr},
        {L"http://ex\u00e4mple.com/x", nullptr},
        // The "://" of a later part is not the authority's start.
        {L"http:./evil.test?u=ftp://files.example.com/x", nullptr},
        {L"1http://files.example.com/x", nullptr},
    };
    // The table covers each character that ends a host: slash, colon, question mark, hash and
    // backslash. User information before an @ gives no host at all, because the name in front of
    // it is not the one connected to. A scheme has to start with a letter, which rules out 1http.
    for (const Case& c : cases) {
        const std::optional<std::wstring_view> host = HostOfUrl(c.pszUrl);
        if (c.pszHost) {
            ASSERT_TRUE(host) << c.pszUrl;
            EXPECT_EQ(*host, c.pszHost) << c.pszUrl;
        } else {
            EXPECT_FALSE(host) << c.pszUrl;
        }
    }
}
