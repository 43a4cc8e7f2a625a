#include "update/UpdateCheck.h"

#include "net/HttpGet.h"
#include "store/LauncherKey.h"
#include "store/ServerSettings.h"
#include "store/StorePaths.h"
#include "store/StorePathsRules.h"

#include <windows.h>
#include <bcrypt.h>

#include <array>

namespace {

constexpr wchar_t kConfigFileName[] = L"ConfigKavrin.htm";
constexpr wchar_t kConfigPath[] = L"/update/ConfigKavrin.htm";
constexpr wchar_t kConfigSection[] = L"VerKey";
constexpr DWORD kServerKeyChars = 64;
constexpr DWORD kReadBlockBytes = 1024;

class CAlgorithm {
public:
    explicit CAlgorithm(const wchar_t* pszId) noexcept
    {
        if (!BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(&m_hAlg, pszId, nullptr, 0)))
            m_hAlg = nullptr;
    }
    CAlgorithm(const CAlgorithm&) = delete;
    CAlgorithm& operator=(const CAlgorithm&) = delete;
    ~CAlgorithm()
    {
        if (m_hAlg)
            ::BCryptCloseAlgorithmProvider(m_hAlg, 0);
    }
    BCRYPT_ALG_HANDLE Get() const noexcept { return m_hAlg; }

private:
    BCRYPT_ALG_HANDLE m_hAlg = nullptr;
};

class CHash {
public:
    explicit CHash(BCRYPT_ALG_HANDLE hAlg) noexcept
    {
        if (!hAlg || !BCRYPT_SUCCESS(::BCryptCreateHash(hAlg, &m_hHash, nullptr, 0, nullptr, 0, 0)))
            m_hHash = nullptr;
    }
    CHash(const CHash&) = delete;
    CHash& operator=(const CHash&) = delete;
    ~CHash()
    {
        if (m_hHash)
            ::BCryptDestroyHash(m_hHash);
    }
    BCRYPT_HASH_HANDLE Get() const noexcept { return m_hHash; }

private:
    BCRYPT_HASH_HANDLE m_hHash = nullptr;
};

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
    CAlgorithm md5(BCRYPT_MD5_ALGORITHM);
    CHash hash(md5.Get());
    if (!hash.Get())
        return {};
    BYTE block[kReadBlockBytes];
    for (;;) {
        DWORD nRead = 0;
        if (!::ReadFile(file.Get(), block, sizeof(block), &nRead, nullptr))
            return {};
        if (nRead == 0)
            break;
        if (!BCRYPT_SUCCESS(::BCryptHashData(hash.Get(), block, nRead, 0)))
            return {};
    }
    std::array<uint8_t, 16> digest{};
    if (!BCRYPT_SUCCESS(::BCryptFinishHash(hash.Get(), digest.data(), static_cast<ULONG>(digest.size()), 0)))
        return {};
    return HexOfDigest(digest);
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

bool FetchUpdateConfig(AddressText& updateAddress, char (&serverKey)[64])
{
    PathText configPath;
    if (!ExeFolderPath(kConfigFileName, configPath))
        return false;
    const CServerSettings settings = LoadServerSettings();
    const std::wstring address = settings.Value(ServerSetting::UpdateHost) + kConfigPath;
    CHttpRequest request(HttpCaller::UpdateConfig, address.c_str());
    request.m_pszFilePath = configPath;
    if (!HttpGet(request))
        return false;
    wchar_t key[kServerKeyChars] = {};
    ::GetPrivateProfileStringW(kConfigSection, L"Kavrin", L"", key, kServerKeyChars, configPath);
    ::GetPrivateProfileStringW(kConfigSection, L"UpdAddr", L"", updateAddress, kAddressChars, configPath);
    ::DeleteFileW(configPath);
    // Room for the terminator: a key of 64 bytes would not end inside the buffer.
    if (::WideCharToMultiByte(CP_ACP, 0, key, -1, serverKey, sizeof(serverKey), nullptr, nullptr) == 0)
        serverKey[0] = '\0';
    serverKey[sizeof(serverKey) - 1] = '\0';
    return true;
}

int CheckForUpdate(bool bThrottled, LaunchMode mode, AddressText& updateAddress)
{
    if (bThrottled && (!ModeRunsAutomaticCheck(mode) || !UpdateThrottle()))
        return 0;
    char serverKey[64] = {};
    if (!FetchUpdateConfig(updateAddress, serverKey) || serverKey[0] == '\0')
        return 0;
    const std::wstring localKey = MakeVersionKey();
    wchar_t wideKey[kServerKeyChars + 1] = {};
    ::MultiByteToWideChar(CP_ACP, 0, serverKey, -1, wideKey, kServerKeyChars);
    return IsSameVersionKey(localKey, wideKey) ? 0 : 1;
}

int CheckForUpdate(bool bThrottled)
{
    AddressText discarded = {};
    return CheckForUpdate(bThrottled, LaunchMode::Update, discarded);
}
