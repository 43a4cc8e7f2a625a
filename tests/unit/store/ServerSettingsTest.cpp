/*
 * Checks the table of server settings and the rules for replacing its defaults. ServerSettingDefOf
 * supplies the form of a setting, Override tests a new text against that form, and Value returns
 * the default or the text last accepted. AllowedDomains is read as a list through SplitDomainList,
 * so the same entry rules show up in both tests.
 */
#include "store/ServerSettingsRules.h"

#include <gtest/gtest.h>

#include <string>

TEST(ServerSettings, DefaultsLieUnderTheExampleDomainAndAreWellFormed)
{
    const CServerSettings settings;
    for (size_t i = 0; i < kServerSettingCount; ++i) {
        const ServerSettingDef& def = ServerSettingDefOf(static_cast<ServerSetting>(i));
        // The enum value doubles as the table index, so a new setting must take the same place in
        // both.
        EXPECT_EQ(static_cast<size_t>(def.id), i);
        const std::wstring value = settings.Value(def.id);
        if (def.form == SettingForm::KeyDigest) {
            EXPECT_TRUE(value.empty());  // no publisher is pinned unless an administrator does
            continue;
        }
        EXPECT_NE(value.find(L"example.com"), std::wstring::npos) << testing::PrintToString(value);
        // The default is passed through Override on a fresh object, which holds the built-in texts
        // to the same form as texts set from outside.
        CServerSettings copy;
        EXPECT_TRUE(copy.Override(def.id, value)) << testing::PrintToString(value);
    }
    const std::wstring& login = settings.Value(ServerSetting::LoginPageAddress);
    EXPECT_EQ(login.substr(login.size() - 4), L"/tq/");
    EXPECT_EQ(settings.AllowedDomains().size(), 3u);
    EXPECT_EQ(std::wstring(ServerSettingDefOf(ServerSetting::QQAuthorizeAddress).pszName), L"QQAuthorizeAddress");
}

TEST(ServerSettings, OverrideTakesOnlyWellFormedValues)
{
    // Hosts carry no scheme or path, and a port must lie in 1 to 65535. Addresses need http or
    // https in either case, a host, and no blanks. A key digest is exactly 64 hexadecimal digits,
    // so 32 digits or a single g are refused. Outer blanks are cut off before the check, but the
    // case of letters is kept.
    struct Case {
        ServerSetting id;
        const wchar_t* raw;
        bool taken;
        const wchar_t* value;  // the value afterwards when taken
    } cases[] = {
        {ServerSetting::StatisticsHost, L"127.0.0.1:8080", true, L"127.0.0.1:8080"},
        {ServerSetting::StatisticsHost, L"  stats.example.org  ", true, L"stats.example.org"},
        {ServerSetting::StatisticsHost, L"", false, nullptr},
        {ServerSetting::UpdatePublisherKey, L" 00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff ", true,
         L"00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff"},
        {ServerSetting::UpdatePublisherKey, L"00112233445566778899aabbccddeeff", false, nullptr},
        {ServerSetting::UpdatePublisherKey, L"g0112233445566778899aabbccddeeff00112233445566778899aabbccddeeff", false,
         nullptr},
        {ServerSetting::StatisticsHost, L"   ", false, nullptr},
        {ServerSetting::UpdateHost, L"host/path", false, nullptr},
        {ServerSetting::UpdateHost, L"http://host", false, nullptr},
        {ServerSetting::UpdateHost, L"host:0", false, nullptr},
        {ServerSetting::UpdateHost, L"host:65536", false, nullptr},
        {ServerSetting::UpdateHost, L"host:", false, nullptr},
        {ServerSetting::NoticeHost, L"a..b", false, nullptr},
        {ServerSetting::NoticeHost, L"bad host", false, nullptr},
        {ServerSetting::NoticeHost, L"localhost:65535", true, L"localhost:65535"},
        {ServerSetting::LoginPageAddress, L"http://127.0.0.1:5000/tq/", true, L"http://127.0.0.1:5000/tq/"},
        {ServerSetting::QQAuthorizeAddress, L"HTTPS://q.example.org/oauth2.0/authorize", true,
         L"HTTPS://q.example.org/oauth2.0/authorize"},
        {ServerSetting::QQSignInPagePrefix, L"http://h:1/qq.aspx?", true, L"http://h:1/qq.aspx?"},
        {ServerSetting::SiblingSiteAddress, L"file:///C:/Windows/notepad.exe", false, nullptr},
        {ServerSetting::SiblingSiteAddress, L"C:\\evil.exe", false, nullptr},
        {ServerSetting::SiblingSiteAddress, L"http://", false, nullptr},
        {ServerSetting::SiblingSiteAddress, L"http://h/a b", false, nullptr},
        {ServerSetting::SiblingSiteAddress, L"http://h?x=1", true, L"http://h?x=1"},
        {ServerSetting::AllowedDomains, L"127.0.0.1", true, L"127.0.0.1"},
        {ServerSetting::AllowedDomains, L";;", false, nullptr},
        {ServerSetting::AllowedDomains, L"a.example.org;b/c", false, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh object for each row keeps an accepted text from becoming the starting value of
        // the next one.
        CServerSettings settings;
        const std::wstring before = settings.Value(c.id);
        EXPECT_EQ(settings.Override(c.id, c.raw), c.taken) << testing::PrintToString(std::wstring(c.raw));
        // A refused text must leave the earlier value as it was, not clear it.
        EXPECT_EQ(settings.Value(c.id), c.taken ? std::wstring(c.value) : before);
    }
    CServerSettings settings;
    // The nine characters in front of kMaxSettingChars more push the text over the limit while its
    // form stays correct, so length alone causes the refusal.
    const std::wstring tooLong = L"http://h/" + std::wstring(kMaxSettingChars, L'a');
    EXPECT_FALSE(settings.Override(ServerSetting::LoginPageAddress, tooLong));
    // The explicit length keeps the embedded null in the string; without it the text would end
    // after h and the null would go untested.
    EXPECT_FALSE(settings.Override(ServerSetting::StatisticsHost, std::wstring(L"h\0st", 4)));
}

TEST(SplitDomainList, TrimsAndSkipsEmptyEntries)
{
    EXPECT_EQ(SplitDomainList(L" a.example.org ; ;b.example.org;"),
              (std::vector<std::wstring>{L"a.example.org", L"b.example.org"}));
    EXPECT_TRUE(SplitDomainList(L"").empty());
    // One malformed entry, here a domain with a port, empties the whole list instead of being
    // skipped like a blank one. A half-accepted list could otherwise pass unnoticed.
    EXPECT_TRUE(SplitDomainList(L"ok.example.org;bad:80").empty());
    CServerSettings settings;
    ASSERT_TRUE(settings.Override(ServerSetting::AllowedDomains, L"x.test;y.test;z.test;w.test"));
    // The new list replaces the three defaults; adding to them would give 7.
    EXPECT_EQ(settings.AllowedDomains().size(), 4u);
}
