// The update check: the launcher's version key against the one on the update server, with the
// throttle of the automatic check and the values it keeps under the launcher's registry key.
#pragma once

#include "base/AppConstants.h"
#include "protocol/LaunchMode.h"
#include "update/UpdateCheckRules.h"

#include <string>

class CHttpSlots;

// The menu's answer when no update is due (also when the server cannot be reached).
inline constexpr wchar_t kNoUpdateText[] = L"已经是最新版本，无需进行更新。";

// Nonzero when an update is due. Throttled (the automatic check at start-up): only in the modes
// that check automatically and when UpdateThrottle allows. Fills updateAddress with the
// configuration's "UpdAddr" whenever the configuration was fetched. With pSlots, a worker's fetch
// that its owner can cut short.
int CheckForUpdate(bool bThrottled, LaunchMode mode, AddressText& updateAddress, CHttpSlots* pSlots = nullptr);
// The menu's check (throttle off); the address is not kept.
int CheckForUpdate(bool bThrottled);

// Fetches "/update/ConfigKavrin.htm" from the update host; fills updateAddress and the server's
// key in the ANSI code page (64 bytes, zero-filled by the caller). False when the fetch failed.
bool FetchUpdateConfig(AddressText& updateAddress, char (&serverKey)[64], CHttpSlots* pSlots = nullptr);

// 28 digits of the MD5 of the running executable's file followed by "3001".
std::wstring MakeVersionKey();
// 32 lowercase hexadecimal digits of the file's MD5; empty when it cannot be read.
std::wstring FileMd5Hex(const wchar_t* pszPath);

// True when an automatic check may run today (UTC).
bool UpdateThrottle();
// Records the current UTC time as UpdTime; after a successful exchange only.
bool WriteUpdateTime();
