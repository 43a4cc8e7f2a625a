/*
 * Decides whether an update is due by comparing a key built from the running executable's MD5 and
 * version digits with the key the update server publishes. CheckForUpdate passes the throttle
 * first, then fetches the configuration, and hashes the executable only once the server has given
 * a key. A failed fetch or an empty server key counts as no update. The throttle reads the day
 * that WriteUpdateTime stores in the registry; the check itself never stores it, so that is left
 * to the caller.
 */
#include "update/UpdateCheck.h"

#include "framework/FileEntry.h"
#include "net/HttpGet.h"
#include "update/Md5Rules.h"
#include "store/LauncherKey.h"
#include "store/ServerSettings.h"
#include "store/StorePaths.h"
#include "store/StorePathsRules.h"

#include <windows.h>

#include <array>

namespace {

constexpr wchar_t kConfigFileName[] = L"ConfigKavrin.htm";
constexpr wchar_t kConfigPath[] = L"/update/ConfigKavrin.htm";
constexpr wchar_t kConfigSection[] = L"VerKey";
// Counts the terminator, as GetPrivateProfileStringW does, so at most 63 characters of the key are
// kept.
constexpr DWORD kServerKeyChars = 64;
constexpr DWORD kReadBlockBytes = 1024;
// The check runs before the main window opens: a server that takes the connection and never
// answers must not hold the start up for minutes.
constexpr DWORD kConfigTimeoutMs = 8000;

CUtcDay DayOf(const SYSTEMTIME& st) noexcept
{
    return {st.wYear, st.wMonth, st.wDay};
}

}  // namespace

std::wstring FileMd5Hex(const wchar_t* pszPath)
{
    // Read shared with everyone, as the running executable is open for its image already.
    COwnedFile file(::CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return {};
    CMd5 md5;
    BYTE block[kReadBlockBytes];
    for (;;) {
        DWORD nRead = 0;
        // A read error part way gives no digest at all, not the digest of the part read so far.
        if (!::ReadFile(file.Get(), block, sizeof(block), &nRead, nullptr))
            return {};
        if (nRead == 0)
            break;
        md5.Add(block, nRead);
    }
    return HexOfDigest(md5.Finish());
}

std::wstring MakeVersionKey()
{
    PathText exePath;
    const std::wstring hex = ModulePath(exePath) ? FileMd5Hex(exePath) : std::wstring();
    return MakeVersionKeyFrom(hex, VersionText);
}

bool UpdateThrottle()
{
    COwnedRegKey key = OpenLauncherKey(KEY_READ);
    if (!key)
        return false;
    // Zeroed first: an UpdTime never written stays day 0/0/0, which equals no real date and so
    // holds no check back.
    SYSTEMTIME updTime = {};
    ReadBinaryValue(key.Get(), kUpdTimeValue, &updTime, sizeof(updTime));
    SYSTEMTIME now = {};
    ::GetSystemTime(&now);
    DisableDaysValue disabled = {};
    ReadBinaryValue(key.Get(), kDisableDaysValue, disabled.data(), static_cast<DWORD>(disabled.size()));
    return ThrottleAllowsCheck(DayOf(updTime), DayOf(now), now.wDayOfWeek, disabled);
}

bool WriteUpdateTime()
{
    SYSTEMTIME now = {};
    ::GetSystemTime(&now);
    return WriteLauncherBinary(kUpdTimeValue, &now, sizeof(now));
}

bool FetchUpdateConfig(AddressText& updateAddress, char (&serverKey)[64], CHttpSlots* pSlots)
{
    // A full path is needed: GetPrivateProfileStringW looks for a bare file name in the Windows
    // directory.
    PathText configPath;
    if (!ExeFolderPath(kConfigFileName, configPath))
        return false;
    const CServerSettings settings = LoadServerSettings();
    const std::wstring address = settings.Value(ServerSetting::UpdateHost) + kConfigPath;
    CHttpRequest request(HttpCaller::UpdateConfig, address.c_str());
    request.m_pszFilePath = configPath;
    request.m_pSlots = pSlots;
    // The start-up waits for this answer: a host that takes the connection and says nothing must
    // not hold the main window back for long.
    request.m_limits.nConnectMs = request.m_limits.nIdleMs = request.m_limits.nResponseMs = kConfigTimeoutMs;
    request.m_limits.nTransferMs = kConfigTimeoutMs;
    if (!HttpGet(request))
        return false;
    wchar_t key[kServerKeyChars] = {};
    ::GetPrivateProfileStringW(kConfigSection, L"Kavrin", L"", key, kServerKeyChars, configPath);
    ::GetPrivateProfileStringW(kConfigSection, L"UpdAddr", L"", updateAddress, kAddressChars, configPath);
    // Only after both values are read, as they come straight from this file.
    DeleteFileItself(configPath);
    // Room for the terminator: a key of 64 bytes would not end inside the buffer.
    if (::WideCharToMultiByte(CP_ACP, 0, key, -1, serverKey, sizeof(serverKey), nullptr, nullptr) == 0)
        serverKey[0] = '\0';
    serverKey[sizeof(serverKey) - 1] = '\0';
    // True even when the file held no key; CheckForUpdate tests for the empty key itself.
    return true;
}

int CheckForUpdate(bool bThrottled, LaunchMode mode, AddressText& updateAddress, CHttpSlots* pSlots)
{
    // The mode is asked first, so the registry is read only for modes that check automatically.
    if (bThrottled && (!ModeRunsAutomaticCheck(mode) || !UpdateThrottle()))
        return 0;
    char serverKey[64] = {};
    if (!FetchUpdateConfig(updateAddress, serverKey, pSlots) || serverKey[0] == '\0')
        return 0;
    const std::wstring localKey = MakeVersionKey();
    // Zero-filled and one longer than the count given to the conversion, so the text ends inside
    // the array.
    wchar_t wideKey[kServerKeyChars + 1] = {};
    ::MultiByteToWideChar(CP_ACP, 0, serverKey, -1, wideKey, kServerKeyChars);
    return IsSameVersionKey(localKey, wideKey) ? 0 : 1;
}

int CheckForUpdate(bool bThrottled)
{
    AddressText discarded = {};
    // The mode counts only when bThrottled is true; Update then passes ModeRunsAutomaticCheck and
    // leaves the decision to UpdateThrottle.
    return CheckForUpdate(bThrottled, LaunchMode::Update, discarded);
}
