/*
 * Removes cached browser data of the current user and sets the cache's size limit in the registry.
 * A full clearing runs three steps in turn, two on folders and one on URL-cache entries, either on
 * the caller's thread or on a worker that owns a small report and posts the result. Both entry
 * deletions share one walker, whose entries live in its buffer. Folders pass through a single gate
 * that resolves the path and refuses one outside the profile.
 */
#include "cache/BrowserCache.h"

#include "base/AppConstants.h"
#include "base/FixedText.h"
#include "cache/CacheRules.h"
#include "framework/FolderTree.h"
#include "cache/UserFolders.h"
#include "framework/Handles.h"

#include <shlobj.h>
#include <wininet.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Starts with a backslash because it is appended directly to the application data folder.
constexpr wchar_t kFlashSharedObjects[] = L"\\Macromedia\\Flash Player\\#SharedObjects";
constexpr wchar_t kCacheContentKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\5.0\\Cache\\Content";
// 1048576 KB is 1 GiB.
constexpr DWORD kCacheLimitKb = 1048576;

// One pass over the user's URL cache; each entry read into a buffer grown to its size.
class CUrlCacheWalk {
public:
    CUrlCacheWalk() = default;
    CUrlCacheWalk(const CUrlCacheWalk&) = delete;
    CUrlCacheWalk& operator=(const CUrlCacheWalk&) = delete;
    ~CUrlCacheWalk()
    {
        if (m_hFind)
            ::FindCloseUrlCache(m_hFind);
    }

    // The next entry, or null at the end; then LastError tells why it ended.
    const INTERNET_CACHE_ENTRY_INFOW* Next()
    {
        // An entry may need a larger buffer more than once, so the retries are bounded. When they
        // run out, LastError still holds ERROR_INSUFFICIENT_BUFFER, which callers can tell from a
        // normal end.
        for (int nTries = 0; nTries < 8; ++nTries) {
            DWORD cb = static_cast<DWORD>(m_buffer.size());
            auto* pEntry = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(m_buffer.data());
            pEntry->dwStructSize = cb;
            bool bRead;
            // A first call that failed for size leaves the handle null, so the retry starts the
            // search again instead of continuing it.
            if (!m_hFind) {
                m_hFind = ::FindFirstUrlCacheEntryW(nullptr, pEntry, &cb);
                bRead = m_hFind != nullptr;
            } else {
                bRead = ::FindNextUrlCacheEntryW(m_hFind, pEntry, &cb) != FALSE;
            }
            // The entry and the strings it points to lie in m_buffer and last only until the
            // following Next().
            if (bRead)
                return pEntry;
            m_dwLastError = ::GetLastError();
            // A reported size no larger than the buffer would make the retry pointless, so that
            // ends the walk too.
            if (m_dwLastError != ERROR_INSUFFICIENT_BUFFER || cb <= m_buffer.size())
                return nullptr;
            // The same entry again, in a buffer of the size it reported.
            m_buffer.assign(cb, 0);
        }
        return nullptr;
    }
    DWORD LastError() const noexcept { return m_dwLastError; }

private:
    HANDLE m_hFind = nullptr;
    std::vector<unsigned char> m_buffer = std::vector<unsigned char>(1024, 0);
    DWORD m_dwLastError = 0;
};

// Clears the folder only when it lies inside the user's own profile, where the user's own rights
// would reach too; one that is absent counts as cleared. False when it was left alone.
bool ClearOwnFolder(const wchar_t* pszPath)
{
    if (::GetFileAttributesW(pszPath) == INVALID_FILE_ATTRIBUTES)
        return true;
    // The deletion gets the resolved path that passed the check, not pszPath, whose links could
    // lead elsewhere.
    const std::wstring folder = FinalPathInsideProfile(pszPath);
    if (folder.empty())
        return false;
    DeleteFolderTree(folder.c_str());
    return true;
}

bool IsCookie(const INTERNET_CACHE_ENTRY_INFOW& entry) noexcept
{
    return (entry.CacheEntryType & COOKIE_CACHE_ENTRY) != 0;
}

bool DeleteFlashSharedObjects()
{
    IMalloc* pMalloc = nullptr;
    // Failing to find the folder gives true here and below: false is kept for a folder that was
    // refused.
    if (FAILED(::SHGetMalloc(&pMalloc)) || !pMalloc)
        return true;
    PIDLIST_ABSOLUTE pidl = nullptr;
    PathText appData{};
    bool bHavePath = false;
    if (SUCCEEDED(::SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &pidl)) && pidl) {
        bHavePath = ::SHGetPathFromIDListW(pidl, appData) != FALSE;
        // The shell allocated the list, so its own allocator frees it, before that allocator is
        // released.
        pMalloc->Free(pidl);
    }
    pMalloc->Release();
    PathText folder;
    if (bHavePath && appData[0] && ComposeFitting(folder, kPathChars, {appData, kFlashSharedObjects}))
        return ClearOwnFolder(folder);
    return true;
}

void DeleteUrlCacheEntriesButCookies()
{
    CUrlCacheWalk walk;
    while (const INTERNET_CACHE_ENTRY_INFOW* pEntry = walk.Next()) {
        if (!IsCookie(*pEntry) && pEntry->lpszSourceUrlName)
            ::DeleteUrlCacheEntryW(pEntry->lpszSourceUrlName);
    }
}

bool DeleteInternetCacheFolder()
{
    PathText folder{};
    // FALSE asks the shell not to create the folder if it is missing.
    if (::SHGetSpecialFolderPathW(nullptr, folder, CSIDL_INTERNET_CACHE, FALSE) && folder[0])
        return ClearOwnFolder(folder);
    return true;
}

}  // namespace

DWORD WINAPI ClearBrowserCaches(LPVOID)
{
    // Both results are stored first; calling the functions inside the && would skip the cache
    // folder after a refused Flash folder.
    const bool bFlashCleared = DeleteFlashSharedObjects();
    DeleteUrlCacheEntriesButCookies();
    const bool bCacheCleared = DeleteInternetCacheFolder();
    return bFlashCleared && bCacheCleared ? 0 : ERROR_ACCESS_DENIED;
}

namespace {

struct CClearingReport {
    HWND hNotify;
    UINT nMsg;
};

DWORD WINAPI ClearAndReport(LPVOID pParam)
{
    // The thread owns the report from here and frees it on return.
    const std::unique_ptr<CClearingReport> report(static_cast<CClearingReport*>(pParam));
    const DWORD dwResult = ClearBrowserCaches(nullptr);
    if (report->hNotify)
        ::PostMessageW(report->hNotify, report->nMsg, dwResult, 0);
    return dwResult;
}

}  // namespace

bool StartClearBrowserCaches(HWND hNotify, UINT nMsg)
{
    auto report = std::make_unique<CClearingReport>(CClearingReport{hNotify, nMsg});
    COwnedHandle thread(::CreateThread(nullptr, 0, ClearAndReport, report.get(), 0, nullptr));
    if (!thread)
        return false;
    // Until the thread exists the report belongs to this function, which frees it on failure. The
    // thread may already have deleted it by now; release() only forgets the pointer and does not
    // touch the memory.
    report.release();
    return true;
}

bool DeleteLoaderCacheEntries()
{
    CUrlCacheWalk walk;
    while (const INTERNET_CACHE_ENTRY_INFOW* pEntry = walk.Next()) {
        // The null test must come first, since a wstring_view cannot be made from a null pointer.
        if (IsCookie(*pEntry) || !pEntry->lpszSourceUrlName)
            continue;
        if (IsLoaderCacheAddress(pEntry->lpszSourceUrlName))
            ::DeleteUrlCacheEntryW(pEntry->lpszSourceUrlName);
    }
    // Any other error means the walk broke off early. Failed deletions do not affect the result.
    return walk.LastError() == ERROR_NO_MORE_ITEMS;
}

bool SetCacheLimit()
{
    COwnedRegKey key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kCacheContentKey, 0, KEY_ALL_ACCESS, key.Put()) != ERROR_SUCCESS)
        return false;
    const DWORD value = kCacheLimitKb;
    const bool bWritten = ::RegSetValueExW(key.Get(), L"CacheLimit", 0, REG_DWORD,
                                           reinterpret_cast<const BYTE*>(&value), sizeof(value)) == ERROR_SUCCESS;
    // Release() gives up ownership so the key is not closed twice. The close stands left of && so
    // that it runs even when the write failed.
    return ::RegCloseKey(key.Release()) == ERROR_SUCCESS && bWritten;
}
