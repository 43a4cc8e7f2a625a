/*
 * Fills the current user's real WinINet cache, Flash folder and registry values, runs the clearing
 * functions and checks what is gone and what stayed. ClearBrowserCaches is a thread routine, so
 * the tests start it on a thread and wait, or let StartClearBrowserCaches do so and poll for the
 * effect. Its exit code tells whether everything was cleared, which the tests with redirected
 * shell folders rely on. Since the tests share this per-user state, they should not run at the
 * same time as each other.
 */
#include "cache/BrowserCache.h"

#include "TestTree.h"

#include <shlobj.h>
#include <wininet.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring AppDataFlashFolder()
{
    wchar_t appData[MAX_PATH]{};
    ::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, appData);
    return std::wstring(appData) + L"\\Macromedia\\Flash Player\\#SharedObjects";
}

void MakeTree(const std::wstring& path)
{
    ::SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
}

// The ASSERT leaves only this helper: when the file cannot be created the failure is recorded, but
// the calling test goes on.
void WriteFileAt(const std::wstring& path, DWORD dwAttributes = 0)
{
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written;
    ::WriteFile(h, "sol", 3, &written, nullptr);
    ::CloseHandle(h);
    // Attributes come last, after the content is written and the handle closed.
    if (dwAttributes)
        ::SetFileAttributesW(path.c_str(), dwAttributes);
}

// A URL-cache entry for address whose content is a small file.
bool AddCacheEntry(const std::wstring& address)
{
    // WinINet chooses the local file name and returns it here; the entry can be found by its
    // address only after the commit below.
    wchar_t file[MAX_PATH]{};
    if (!::CreateUrlCacheEntryW(address.c_str(), 0, L"swf", file, 0))
        return false;
    WriteFileAt(file);
    FILETIME never{};
    return ::CommitUrlCacheEntryW(address.c_str(), file, never, never, NORMAL_CACHE_ENTRY, nullptr, 0, nullptr,
                                  nullptr) != FALSE;
}

// Asks with no buffer, so the call fails even for an existing entry. The error tells the cases
// apart: ERROR_INSUFFICIENT_BUFFER means there is an entry whose size was reported, anything else
// means none was found.
bool HasCacheEntry(const std::wstring& address)
{
    DWORD cb = 0;
    ::GetUrlCacheEntryInfoW(address.c_str(), nullptr, &cb);
    return ::GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

TEST(DeleteLoaderCacheEntries, OnlyTheLoaderWithItsUserQuery)
{
    // The two loader addresses differ in case, folder and further parameters and must both go. The
    // other two each lack one condition: plain has no user query, and other names a different
    // file.
    const std::wstring loader = L"http://game.kavrin.example.com/WMAINLOADER.SWF?UserName=player1";
    const std::wstring loaderLower = L"http://game.kavrin.example.com/r/wmainloader.swf?username=p2&x=1";
    const std::wstring plain = L"http://game.kavrin.example.com/WMainLoader.swf";
    const std::wstring other = L"http://game.kavrin.example.com/other.swf?username=p";
    for (const auto& a : {loader, loaderLower, plain, other})
        ASSERT_TRUE(AddCacheEntry(a)) << testing::PrintToString(a);

    EXPECT_TRUE(DeleteLoaderCacheEntries());
    EXPECT_FALSE(HasCacheEntry(loader));
    EXPECT_FALSE(HasCacheEntry(loaderLower));
    EXPECT_TRUE(HasCacheEntry(plain));
    EXPECT_TRUE(HasCacheEntry(other));
    ::DeleteUrlCacheEntryW(plain.c_str());
    ::DeleteUrlCacheEntryW(other.c_str());
}

TEST(ClearBrowserCaches, FlashDataAndCacheGoCookiesStay)
{
    const std::wstring flash = AppDataFlashFolder();
    MakeTree(flash + L"\\ABCD1234\\game.kavrin.example.com");
    MakeTree(flash + L"\\ABCD1234\\other.site.example.org");
    // The read-only attribute would make a plain DeleteFileW fail, so the clearing has to deal
    // with it for the folder to disappear.
    WriteFileAt(flash + L"\\ABCD1234\\game.kavrin.example.com\\settings.sol", FILE_ATTRIBUTE_READONLY);
    WriteFileAt(flash + L"\\ABCD1234\\other.site.example.org\\data.sol");

    const std::wstring cached = L"http://www.kavrin.example.com/page.htm";
    ASSERT_TRUE(AddCacheEntry(cached));
    const wchar_t site[] = L"http://www.tessaly.example.com/";
    // The expiry date makes this a persistent cookie; a session cookie would not be stored on
    // disk, where the clearing could reach it.
    ASSERT_TRUE(::InternetSetCookieW(site, nullptr, L"tq_login_key=kept; expires=Sat, 01-Jan-2039 00:00:00 GMT"));

    HANDLE hThread = ::CreateThread(nullptr, 0, ClearBrowserCaches, nullptr, 0, nullptr);
    ASSERT_TRUE(hThread);
    EXPECT_EQ(::WaitForSingleObject(hThread, 60000), WAIT_OBJECT_0);
    ::CloseHandle(hThread);

    EXPECT_FALSE(Exists(flash)) << "every site's Flash data goes";
    // Cutting the 15 characters of "\#SharedObjects" leaves the path of the "Flash Player" folder,
    // which must survive.
    EXPECT_TRUE(Exists(AppDataFlashFolder().substr(0, flash.size() - std::wstring(L"\\#SharedObjects").size())));
    EXPECT_FALSE(HasCacheEntry(cached));
    wchar_t cookie[256]{};
    DWORD cch = 256;
    ASSERT_TRUE(::InternetGetCookieW(site, nullptr, cookie, &cch));
    EXPECT_NE(std::wstring(cookie).find(L"tq_login_key=kept"), std::wstring::npos);
}

TEST(ClearBrowserCaches, StartsOnItsOwnThread)
{
    const std::wstring flash = AppDataFlashFolder();
    MakeTree(flash + L"\\x");
    EXPECT_TRUE(StartClearBrowserCaches());
    // The call returns without waiting for the clearing, so the folder is watched for about 10
    // seconds.
    for (int i = 0; i < 200 && Exists(flash); ++i)
        ::Sleep(50);
    EXPECT_FALSE(Exists(flash));
}

const wchar_t kUserShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// The player's own shell folder values point the clearing elsewhere for the time of a test.
class CShellFolderValue {
public:
    // The old value is read before the new one is written, and the destructor puts it back. An
    // object must therefore not outlive the folder it points to by accident: declare it after the
    // tree so that it is destroyed first.
    CShellFolderValue(const wchar_t* name, const std::wstring& path) : m_name(name)
    {
        wchar_t old[MAX_PATH]{};
        DWORD cb = sizeof(old);
        // RRF_NOEXPAND returns a value such as "%USERPROFILE%\AppData" as it is stored; an
        // expanded copy would be written back in place of the original. The type is kept for the
        // same reason.
        m_bHadOld =
            ::RegGetValueW(HKEY_CURRENT_USER, kUserShellFolders, name,
                           RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, &m_type, old, &cb) == ERROR_SUCCESS;
        m_old = old;
        Set(REG_SZ, path);
    }
    ~CShellFolderValue()
    {
        // A value that did not exist before is deleted, since writing back an empty string would
        // leave a different state.
        if (m_bHadOld)
            Set(m_type, m_old);
        else
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kUserShellFolders, m_name);
    }

private:
    // The registry takes the size in bytes including the terminator: two characters make (2 + 1) x
    // 2 = 6 bytes.
    void Set(DWORD type, const std::wstring& value)
    {
        ::RegSetKeyValueW(HKEY_CURRENT_USER, kUserShellFolders, m_name, type, value.c_str(),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }

    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const wchar_t* m_name;
    DWORD m_type = REG_SZ;
    std::wstring m_old;
    bool m_bHadOld = false;
};

// Returns the exit code of the clearing, or ~0u when the thread could not start or did not finish
// in 60 seconds, so neither case is mistaken for success (0) or for ERROR_ACCESS_DENIED.
DWORD RunClearing()
{
    HANDLE hThread = ::CreateThread(nullptr, 0, ClearBrowserCaches, nullptr, 0, nullptr);
    if (!hThread)
        return ~0u;
    DWORD dwResult = ~0u;
    if (::WaitForSingleObject(hThread, 60000) == WAIT_OBJECT_0)
        ::GetExitCodeThread(hThread, &dwResult);
    ::CloseHandle(hThread);
    return dwResult;
}

// The per-user values are the player's to write: pointed outside the profile, directly or through
// a link inside it, they leave the folder there alone, and the clearing says so.
TEST(ClearBrowserCaches, FoldersOutsideTheProfileStay)
{
    CTestTree victim(L"kavrin-victim", L"C:\\");
    // The victim has the same subfolders as a real application data folder, so that an "AppData"
    // value pointing at it offers something to delete.
    victim.MakeFolder(L"Macromedia");
    victim.MakeFolder(L"Macromedia\\Flash Player");
    victim.MakeFolder(L"Macromedia\\Flash Player\\#SharedObjects");
    victim.MakeFile(L"Macromedia\\Flash Player\\#SharedObjects\\precious.sol", "precious");
    victim.MakeFile(L"precious.txt", "precious");
    CTestTree inside(L"kavrin-cache-link");
    ASSERT_TRUE(inside.PlantLink(L"cache", victim.Root()));

    const struct {
        const wchar_t* value;
        std::wstring path;
    } cases[] = {
        {L"Cache", victim.Root()},
        {L"Cache", inside.Path(L"cache")},
        {L"AppData", victim.Root()},
        {L"AppData", inside.Path(L"cache")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.value) + L" " + c.path));
        // Lives for one pass of the loop, so each case starts from the player's own values again.
        CShellFolderValue value(c.value, c.path);
        EXPECT_EQ(RunClearing(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << "reported as not cleared";
        EXPECT_EQ(ReadAll(victim.Path(L"precious.txt")), "precious");
        EXPECT_EQ(ReadAll(victim.Path(L"Macromedia\\Flash Player\\#SharedObjects\\precious.sol")), "precious");
    }
    // Inside the profile the folder goes as before.
    CTestTree own(L"kavrin-own-cache");
    own.MakeFile(L"cached.htm");
    // Declared after own and thus destroyed before it.
    CShellFolderValue value(L"Cache", own.Root());
    EXPECT_EQ(RunClearing(), 0u);
    EXPECT_FALSE(Exists(own.Path(L"cached.htm")));
}

const wchar_t kContentKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\5.0\\Cache\\Content";

TEST(SetCacheLimit, WritesOnlyIntoAnExistingKey)
{
    ::RegDeleteKeyW(HKEY_CURRENT_USER, kContentKey);
    EXPECT_FALSE(SetCacheLimit());
    HKEY hKey = nullptr;
    EXPECT_NE(::RegOpenKeyExW(HKEY_CURRENT_USER, kContentKey, 0, KEY_READ, &hKey), ERROR_SUCCESS) << "not created";

    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kContentKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
              ERROR_SUCCESS);
    ::RegCloseKey(hKey);
    EXPECT_TRUE(SetCacheLimit());
    DWORD value = 0, type = 0, cb = sizeof(value);
    // RRF_RT_ANY lets a value of the wrong type through, so that the separate check of the type
    // can report it.
    ASSERT_EQ(::RegGetValueW(HKEY_CURRENT_USER, kContentKey, L"CacheLimit", RRF_RT_ANY, &type, &value, &cb),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value, 1048576u);
}

}  // namespace
