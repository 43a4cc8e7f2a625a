// Statistic.ini through the real profile functions, and the launcher's keys in the real registry
// of the test machine.
#include "store/LauncherKey.h"
#include "store/Profile.h"
#include "store/ServerSettings.h"
#include "store/StorePathsRules.h"
#include "store/StorePaths.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::wstring TempFolder(const wchar_t* name)
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"launch-store-" + name;
    ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    return folder;
}

// A fresh, missing ini file in its own folder.
std::wstring FreshIni(const wchar_t* name)
{
    const std::wstring path = TempFolder(name) + L"\\Statistic.ini";
    ::DeleteFileW(path.c_str());
    return path;
}

std::wstring RawValue(const std::wstring& ini, const wchar_t* key)
{
    wchar_t buf[64] = {};
    ::GetPrivateProfileStringW(L"Kavrin", key, L"<none>", buf, 64, ini.c_str());
    return buf;
}

// Creates the key if needed and stores the text with its terminator counted in the size. The type
// parameter lets a test store good text under the wrong registry type. A failed ASSERT leaves only
// this helper, not the test that called it.
void SetSz(const wchar_t* keyPath, const wchar_t* name, const std::wstring& value, DWORD type = REG_SZ)
{
    HKEY hKey = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExW(hKey, name, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(hKey);
}

// Opens without creating, so asking the question cannot change the answer. Tests rely on this to
// tell whether the code under test created a key itself.
bool KeyExists(const wchar_t* keyPath)
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(hKey);
    return true;
}

}  // namespace

TEST(Profile, MissingFileGivesTheDefaults)
{
    // The file does not exist, so each value below comes from the reader's own defaults. PopInfo's
    // default is an empty string.
    const std::wstring ini = FreshIni(L"defaults");
    EXPECT_EQ(ReadProfileValue(ini.c_str(), ProfileKey::ShortKey), L"0,121");
    EXPECT_EQ(ReadProfileValue(ini.c_str(), ProfileKey::AltWndKey), L"2,9");
    EXPECT_EQ(ReadProfileValue(ini.c_str(), ProfileKey::SndKey), L"2,81");
    EXPECT_EQ(ReadProfileValue(ini.c_str(), ProfileKey::Game), L"0");
    EXPECT_EQ(ReadProfileValue(ini.c_str(), ProfileKey::PopInfo), L"");
    // Reading must leave the disk alone: the file is still missing after five reads.
    EXPECT_EQ(::GetFileAttributesW(ini.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Profile, CountersStartAtOneAndCountOn)
{
    const std::wstring ini = FreshIni(L"counters");
    // A missing counter counts as 0, so the first increment returns 1. Inst and UnInst advance
    // separately, and the raw reads show that the returned numbers were also stored.
    EXPECT_EQ(IncrementCounter(ini.c_str(), ProfileKey::Inst), 1u);
    EXPECT_EQ(IncrementCounter(ini.c_str(), ProfileKey::Inst), 2u);
    EXPECT_EQ(IncrementCounter(ini.c_str(), ProfileKey::UnInst), 1u);
    EXPECT_EQ(RawValue(ini, L"Inst"), L"2");
    EXPECT_EQ(RawValue(ini, L"UnInst"), L"1");
    // Other keys keep their defaults.
    EXPECT_EQ(ReadProfileValue(ini.c_str(), ProfileKey::ShortKey), L"0,121");
}

TEST(Profile, CounterTextIsReadAsASignedLongAndWrittenUnsigned)
{
    const std::wstring ini = FreshIni(L"countertext");
    struct Case {
        const wchar_t* stored;
        uint32_t next;
        const wchar_t* written;
    } cases[] = {
        {L"abc", 1, L"1"},
        {L"12abc", 13, L"13"},
        {L"-5", 4294967292u, L"4294967292"},
        {L"2147483647", 2147483648u, L"2147483648"},
        {L"4294967295", 2147483648u, L"2147483648"},
    };
    // The stored text is parsed up to the first character that is no digit, so abc gives 0 and
    // 12abc gives 12. The sum is written unsigned: -5 + 1 = -4 becomes 4294967292. Text above the
    // signed range is clamped first, so 4294967295 reads as 2147483647 and the next value is
    // 2147483648, not 0.
    for (const Case& c : cases) {
        WriteProfileValue(ini.c_str(), ProfileKey::Morvane, c.stored);
        EXPECT_EQ(IncrementCounter(ini.c_str(), ProfileKey::Morvane), c.next) << testing::PrintToString(c.stored);
        EXPECT_EQ(RawValue(ini, L"Morvane"), c.written);
    }
}

TEST(Profile, ValuesAreCutToTheirBuffers)
{
    const std::wstring ini = FreshIni(L"buffers");
    // Each key has its own limit, with one place taken by the terminator: PopInfo returns 1023 of
    // the 3000 characters, PopEnable 7 of 9. The cut must be silent and keep the start of the
    // text.
    const std::wstring longRecord(3000, L'n');
    WriteProfileValue(ini.c_str(), ProfileKey::PopInfo, longRecord.c_str());
    EXPECT_EQ(ReadProfileValue(ini.c_str(), ProfileKey::PopInfo), std::wstring(1023, L'n'));
    WriteProfileValue(ini.c_str(), ProfileKey::PopEnable, L"123456789");
    EXPECT_EQ(ReadProfileValue(ini.c_str(), ProfileKey::PopEnable), L"1234567");
    WriteProfileValue(ini.c_str(), ProfileKey::ShortKey, L"3,118");
    EXPECT_EQ(ReadProfileValue(ini.c_str(), ProfileKey::ShortKey), L"3,118");
}

// The players' Windows runs the Chinese ANSI code page, and so does this machine: a notice record
// in Chinese is kept in Statistic.ini as GBK bytes, which every earlier launcher reads back.
TEST(Profile, ChineseTextIsKeptInThePlayersCodePage)
{
    // The profile functions convert text to the ANSI code page when the ini file is not Unicode.
    // Under another code page the byte comparison below would mean nothing, so the test stops
    // here.
    ASSERT_EQ(::GetACP(), 936u);
    const std::wstring ini = FreshIni(L"gbk");
    ASSERT_TRUE(WriteProfileValue(ini.c_str(), ProfileKey::PopInfo, L"\u7cfb\u7edf\u516c\u544a|1"));  // 系统公告
    EXPECT_EQ(ReadProfileValue(ini.c_str(), ProfileKey::PopInfo), L"\u7cfb\u7edf\u516c\u544a|1");
    // Reads the file as raw bytes, since going back through the profile API would undo the
    // conversion and hide which encoding is on disk. The four characters must appear as eight
    // bytes, followed by the plain ASCII |1.
    std::string raw;
    if (FILE* f = ::_wfopen(ini.c_str(), L"rb")) {
        char buf[256];
        raw.assign(buf, ::fread(buf, 1, sizeof buf, f));
        ::fclose(f);
    }
    EXPECT_NE(raw.find("PopInfo=\xCF\xB5\xCD\xB3\xB9\xAB\xB8\xE6|1"), std::string::npos) << raw;
}

TEST(StorePaths, FollowTheShellFoldersAndTheExecutable)
{
    // Expected paths are built from the shell's answers on the running machine instead of fixed
    // text, so the test holds wherever these folders have been placed.
    wchar_t appData[MAX_PATH];
    ASSERT_EQ(::SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData), S_OK);
    PathText path;
    ASSERT_TRUE(InstallFolder(path));
    EXPECT_EQ(std::wstring(path), std::wstring(appData) + L"\\Morvane\\GameLogin");
    ASSERT_TRUE(StatisticIniPath(path));
    EXPECT_EQ(std::wstring(path), std::wstring(appData) + L"\\Morvane\\GameLogin\\Statistic.ini");

    wchar_t exe[MAX_PATH];
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder(exe);
    // Keeps the trailing backslash, so file names can be appended directly and folder.size() is
    // also the offset of the file name within exe.
    folder.resize(folder.rfind(L'\\') + 1);
    ASSERT_TRUE(ExeFolderPath(L"NewKavrin.exe", path));
    EXPECT_EQ(std::wstring(path), folder + L"NewKavrin.exe");
    // A null name asks for the executable's own full path.
    ASSERT_TRUE(ExeFolderPath(nullptr, path));
    EXPECT_EQ(std::wstring(path), exe);
    ASSERT_TRUE(LocalStatisticIniPath(path));
    EXPECT_EQ(std::wstring(path), folder + L"Statistic.ini");
    ASSERT_TRUE(InstalledExePath(path));
    // The installed copy keeps the running executable's file name; exe + folder.size() skips the
    // folder part to reach it.
    EXPECT_EQ(std::wstring(path), std::wstring(appData) + L"\\Morvane\\GameLogin\\" + (exe + folder.size()));

    wchar_t desktop[MAX_PATH], programs[MAX_PATH];
    ASSERT_EQ(::SHGetFolderPathW(nullptr, CSIDL_COMMON_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, desktop), S_OK);
    ASSERT_EQ(::SHGetFolderPathW(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, programs), S_OK);
    ASSERT_TRUE(DesktopShortcutPath(path));
    EXPECT_EQ(std::wstring(path), std::wstring(desktop) + L"\\MorvaneTessaly极速登录器.lnk");
    ASSERT_TRUE(StartMenuShortcutPath(UninstallShortcutName, path));
    EXPECT_EQ(std::wstring(path), std::wstring(programs) + L"\\Morvane登录器\\卸载 MorvaneTessaly极速登录器.lnk");
    ASSERT_TRUE(FormerDesktopShortcutPath(path));
    // Only the file name is checked here, not the folder it lies in.
    EXPECT_NE(std::wstring(path).find(L"\\MorvaneTessaly极速登录器.lnk"), std::wstring::npos);
}

TEST(StorePaths, CountersGoToTheInstallFolder)
{
    PathText folder, ini;
    ASSERT_TRUE(InstallFolder(folder));
    ASSERT_TRUE(StatisticIniPath(ini));
    ::SHCreateDirectoryExW(nullptr, folder, nullptr);
    ::DeleteFileW(ini);
    // These increments go to the real install path, so the folder is made and any old file deleted
    // beforehand. The profile functions do not create missing folders, and a count left from an
    // earlier run would make the first result something other than 1.
    EXPECT_EQ(IncrementStatisticCounter(ProfileKey::Game), 1u);
    EXPECT_EQ(IncrementStatisticCounter(ProfileKey::Game), 2u);
    EXPECT_EQ(RawValue(ini, L"Game"), L"2");
    ::DeleteFileW(ini);
}

TEST(LauncherKey, ReadingCreatesTheKeyAndMissingValuesLeaveTheBuffer)
{
    ::SHDeleteKeyW(HKEY_LOCAL_MACHINE, kLauncherKeyPath);
    ASSERT_FALSE(KeyExists(kLauncherKeyPath));
    // The nines are a marker: a failed read that cleared or partly filled the buffer would change
    // them, and callers could no longer preset a default there.
    BYTE days[4] = {9, 9, 9, 9};
    EXPECT_FALSE(ReadLauncherBinary(kDisableDaysValue, days, sizeof(days)));
    EXPECT_EQ(days[0], 9);
    // The read failed for want of a value, yet opening for it has created the key.
    EXPECT_TRUE(KeyExists(kLauncherKeyPath));
}

TEST(LauncherKey, BinaryValuesRoundTrip)
{
    // Writes and reads use separate key openings, so the comparison covers what reached the
    // registry. The SYSTEMTIME is stored as its raw bytes and must come back identical,
    // milliseconds included.
    const BYTE days[4] = {1, 3, 5, 0};
    ASSERT_TRUE(WriteLauncherBinary(kDisableDaysValue, days, sizeof(days)));
    SYSTEMTIME now;
    ::GetSystemTime(&now);
    ASSERT_TRUE(WriteLauncherBinary(kUpdTimeValue, &now, sizeof(now)));

    BYTE readDays[4] = {};
    EXPECT_TRUE(ReadLauncherBinary(kDisableDaysValue, readDays, sizeof(readDays)));
    EXPECT_EQ(std::memcmp(readDays, days, 4), 0);
    SYSTEMTIME readTime{};
    EXPECT_TRUE(ReadLauncherBinary(kUpdTimeValue, &readTime, sizeof(readTime)));
    EXPECT_EQ(std::memcmp(&readTime, &now, sizeof(now)), 0);

    // One key opening for two reads, as the update throttle does.
    COwnedRegKey key = OpenLauncherKey(KEY_READ);
    ASSERT_TRUE(key);
    BYTE again[4] = {};
    EXPECT_TRUE(ReadBinaryValue(key.Get(), kDisableDaysValue, again, sizeof(again)));
    EXPECT_EQ(again[1], 3);
}

TEST(LauncherKey, OversizedOrMistypedValuesAreNotRead)
{
    // Sixteen bytes do not fit a buffer of four. The read must fail as a whole: copying the first
    // four would turn small[0] into 1.
    const BYTE big[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ASSERT_TRUE(WriteLauncherBinary(L"KavrinTestBig", big, sizeof(big)));
    BYTE small[4] = {0, 0, 0, 0};
    EXPECT_FALSE(ReadLauncherBinary(L"KavrinTestBig", small, sizeof(small)));
    EXPECT_EQ(small[0], 0);

    // This value is text instead of binary and, at 6 bytes with its terminator, also larger than
    // the buffer. Again nothing may be copied.
    SetSz(kLauncherKeyPath, L"KavrinTestText", L"ab");
    EXPECT_FALSE(ReadLauncherBinary(L"KavrinTestText", small, sizeof(small)));
    EXPECT_EQ(small[0], 0);

    // A shorter value fills only its own bytes.
    const BYTE two[2] = {7, 8};
    ASSERT_TRUE(WriteLauncherBinary(L"KavrinTestShort", two, sizeof(two)));
    BYTE four[4] = {0, 0, 0, 0};
    // A short value counts as success, so the return value does not tell that the buffer was
    // filled. Callers must clear it beforehand, as the zero left in four[2] shows.
    EXPECT_TRUE(ReadLauncherBinary(L"KavrinTestShort", four, sizeof(four)));
    EXPECT_EQ(four[0], 7);
    EXPECT_EQ(four[1], 8);
    EXPECT_EQ(four[2], 0);
    ::SHDeleteKeyW(HKEY_LOCAL_MACHINE, kLauncherKeyPath);
}

// Removes the servers key before and after each test. Values left by one test would otherwise
// override the defaults in the next, or stay behind on the machine.
class ServerSettingsStore : public testing::Test {
protected:
    void SetUp() override { ::SHDeleteKeyW(HKEY_LOCAL_MACHINE, kServersKeyPath); }
    void TearDown() override { ::SHDeleteKeyW(HKEY_LOCAL_MACHINE, kServersKeyPath); }
};

TEST_F(ServerSettingsStore, NoKeyKeepsEveryDefaultAndCreatesNothing)
{
    // A default-constructed object holds the built-in values, so the comparison needs no copy of
    // them here. The loop runs over the enum's whole index range, which brings new settings under
    // the test as kServerSettingCount grows.
    const CServerSettings defaults;
    const CServerSettings loaded = LoadServerSettings();
    for (size_t i = 0; i < kServerSettingCount; ++i)
        EXPECT_EQ(loaded.Value(static_cast<ServerSetting>(i)), defaults.Value(static_cast<ServerSetting>(i)));
    // Loading differs from reading the launcher key: it must not create the key it looks for.
    EXPECT_FALSE(KeyExists(kServersKeyPath));
}

TEST_F(ServerSettingsStore, ValuesOverrideAndEmptyOrBadOnesKeepTheDefault)
{
    // Good and bad values are stored side by side, so one rejected entry is also shown not to
    // spoil its neighbours. The bad ones are an empty host, a host with a space, and a file path
    // where a web address belongs.
    SetSz(kServersKeyPath, L"StatisticsHost", L"127.0.0.1:8123");
    SetSz(kServersKeyPath, L"UpdateHost", L"");
    SetSz(kServersKeyPath, L"NoticeHost", L"bad host");
    SetSz(kServersKeyPath, L"AllowedDomains", L"127.0.0.1;localhost");
    SetSz(kServersKeyPath, L"LoginPageAddress", L"http://127.0.0.1:8123/tq/");
    SetSz(kServersKeyPath, L"SiblingSiteAddress", L"C:\\windows\\notepad.exe");
    // The address itself is well formed; only the registry type is wrong, and that alone must
    // bring back the default.
    SetSz(kServersKeyPath, L"WebGamePageAddress", L"http://127.0.0.1:8123/webgame/", REG_EXPAND_SZ);
    // 9 characters of prefix plus 600 make 609. The default is expected afterwards, so an overlong
    // value is dropped whole, not cut to fit.
    SetSz(kServersKeyPath, L"QQSignInPagePrefix", L"http://h/" + std::wstring(600, L'q'));
    SetSz(kServersKeyPath, L"QQCallbackPageAddress", L"http://127.0.0.1:8123/isLogin/tq/inpage/qqback.aspx");

    const CServerSettings defaults;
    const CServerSettings loaded = LoadServerSettings();
    EXPECT_EQ(loaded.Value(ServerSetting::StatisticsHost), L"127.0.0.1:8123");
    EXPECT_EQ(loaded.Value(ServerSetting::UpdateHost), defaults.Value(ServerSetting::UpdateHost));
    EXPECT_EQ(loaded.Value(ServerSetting::NoticeHost), defaults.Value(ServerSetting::NoticeHost));
    // The semicolon-separated text comes back as a list, in the order written.
    EXPECT_EQ(loaded.AllowedDomains(), (std::vector<std::wstring>{L"127.0.0.1", L"localhost"}));
    EXPECT_EQ(loaded.Value(ServerSetting::LoginPageAddress), L"http://127.0.0.1:8123/tq/");
    EXPECT_EQ(loaded.Value(ServerSetting::SiblingSiteAddress), defaults.Value(ServerSetting::SiblingSiteAddress));
    EXPECT_EQ(loaded.Value(ServerSetting::WebGamePageAddress), defaults.Value(ServerSetting::WebGamePageAddress));
    EXPECT_EQ(loaded.Value(ServerSetting::QQSignInPagePrefix), defaults.Value(ServerSetting::QQSignInPagePrefix));
    EXPECT_EQ(loaded.Value(ServerSetting::QQCallbackPageAddress),
              L"http://127.0.0.1:8123/isLogin/tq/inpage/qqback.aspx");
    // Never stored above, so it shows that a key with other values in it still leaves absent
    // settings at their defaults.
    EXPECT_EQ(loaded.Value(ServerSetting::QQAuthorizeAddress), defaults.Value(ServerSetting::QQAuthorizeAddress));
}

TEST_F(ServerSettingsStore, ValueOfExactlyTheLongestLengthIsTaken)
{
    const std::wstring prefix = L"http://127.0.0.1/";
    // The limit covers the whole text, prefix included but terminator not: the prefix has 17
    // characters, so kMaxSettingChars - 17 letters fill it exactly. One more letter, stored for
    // the second setting, must bring back its default.
    const std::wstring longest = prefix + std::wstring(kMaxSettingChars - prefix.size(), L'a');
    SetSz(kServersKeyPath, L"SiblingSiteAddress", longest);
    SetSz(kServersKeyPath, L"WebGamePageAddress", longest + L"a");
    const CServerSettings loaded = LoadServerSettings();
    EXPECT_EQ(loaded.Value(ServerSetting::SiblingSiteAddress), longest);
    EXPECT_EQ(loaded.Value(ServerSetting::WebGamePageAddress),
              CServerSettings().Value(ServerSetting::WebGamePageAddress));
}
