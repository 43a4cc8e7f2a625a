// Clearing the browser's and Flash Player's caches of the current user, the game loader's cached
// copies, and the browser cache's size limit.
#pragma once

#include <windows.h>

// Thread routine of the menu's worker: the Flash shared objects (every site's), every URL-cache
// entry except cookies, then the Internet cache folder. A folder is cleared only when it lies
// inside the user's own profile folder; the result is 0, or ERROR_ACCESS_DENIED when a folder lay
// elsewhere (the user's shell folder values point there) and was left alone.
DWORD WINAPI ClearBrowserCaches(LPVOID);
// Starts it on a thread of its own and does not wait; when it ends, its result is posted to
// hNotify (when given) as nMsg's wParam. False when the thread cannot be made.
bool StartClearBrowserCaches(HWND hNotify = nullptr, UINT nMsg = 0);

// Deletes the URL-cache entries of the game's loader (their address contains
// "WMainLoader.swf?username=" in any case). True when the whole cache was walked.
bool DeleteLoaderCacheEntries();

// CacheLimit = 1048576 (kilobytes) under the current user's browser cache key, when that key
// exists. True when written and the key closed.
bool SetCacheLimit();
