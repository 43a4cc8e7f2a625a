#include "update/Signature.h"

#include "store/ServerSettings.h"
#include "store/StorePaths.h"
#include "update/Digest.h"

#include <windows.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <vector>

namespace {

// WinVerifyTrust with its state kept, so that the signer is read from the very signature that
// was verified (a certificate taken from the file by other means could belong to a changed copy),
// and the state released on every path.
class CTrustState {
public:
    CTrustState(HANDLE hFile, const wchar_t* pszPath) noexcept
    {
        m_file.cbStruct = sizeof(m_file);
        m_file.pcwszFilePath = pszPath;
        m_file.hFile = hFile;
        m_data.cbStruct = sizeof(m_data);
        m_data.dwUIChoice = WTD_UI_NONE;
        m_data.fdwRevocationChecks = WTD_REVOKE_NONE;
        m_data.dwUnionChoice = WTD_CHOICE_FILE;
        m_data.pFile = &m_file;
        m_data.dwStateAction = WTD_STATEACTION_VERIFY;
        m_data.dwProvFlags = WTD_REVOCATION_CHECK_NONE | WTD_CACHE_ONLY_URL_RETRIEVAL;
        GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
        m_nStatus = static_cast<uint32_t>(::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &m_data));
    }
    CTrustState(const CTrustState&) = delete;
    CTrustState& operator=(const CTrustState&) = delete;
    ~CTrustState()
    {
        if (!m_data.hWVTStateData)
            return;
        m_data.dwStateAction = WTD_STATEACTION_CLOSE;
        GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
        ::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &m_data);
    }

    uint32_t Status() const noexcept { return m_nStatus; }

    PCCERT_CONTEXT Signer() const noexcept
    {
        if (!m_data.hWVTStateData)
            return nullptr;
        CRYPT_PROVIDER_DATA* pProv = ::WTHelperProvDataFromStateData(m_data.hWVTStateData);
        if (!pProv)
            return nullptr;
        CRYPT_PROVIDER_SGNR* pSigner = ::WTHelperGetProvSignerFromChain(pProv, 0, FALSE, 0);
        if (!pSigner || pSigner->csCertChain == 0 || !pSigner->pasCertChain)
            return nullptr;
        return pSigner->pasCertChain[0].pCert;
    }

private:
    WINTRUST_FILE_INFO m_file{};
    WINTRUST_DATA m_data{};
    uint32_t m_nStatus = 0;
};

std::optional<PublisherKey> Sha256(const BYTE* pData, DWORD cb)
{
    CDigest sha256(BCRYPT_SHA256_ALGORITHM);
    PublisherKey digest{};
    if (!sha256.Add(pData, cb) || !sha256.Finish(digest.data(), static_cast<ULONG>(digest.size())))
        return std::nullopt;
    return digest;
}

// SHA-256 of the DER SubjectPublicKeyInfo, the value `openssl pkey -pubin -outform der` gives.
std::optional<PublisherKey> KeyDigestOf(PCCERT_CONTEXT pCert)
{
    if (!pCert || !pCert->pCertInfo)
        return std::nullopt;
    DWORD cb = 0;
    CERT_PUBLIC_KEY_INFO* pInfo = &pCert->pCertInfo->SubjectPublicKeyInfo;
    if (!::CryptEncodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, pInfo, 0, nullptr, nullptr, &cb) || cb == 0)
        return std::nullopt;
    std::vector<BYTE> der(cb);
    if (!::CryptEncodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, pInfo, 0, nullptr, der.data(), &cb))
        return std::nullopt;
    return Sha256(der.data(), cb);
}

bool ReadAt(HANDLE hFile, uint64_t nOffset, std::vector<uint8_t>& bytes)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(nOffset);
    at.OffsetHigh = static_cast<DWORD>(nOffset >> 32);
    DWORD nRead = 0;
    if (!::ReadFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &nRead, &at))
        return false;
    bytes.resize(nRead);
    return true;
}

// A signature is a few kilobytes; a table far larger is refused unread.
constexpr uint32_t kMaxCertificateTableBytes = 1024 * 1024;
constexpr size_t kHeaderBytes = 4096;

bool HasTightCertificateTable(HANDLE hFile)
{
    LARGE_INTEGER size{};
    std::vector<uint8_t> headers(kHeaderBytes);
    if (!::GetFileSizeEx(hFile, &size) || !ReadAt(hFile, 0, headers))
        return false;
    const std::optional<CCertificateTableSpan> span = CertificateTableOf(headers);
    if (!span || span->nSize > kMaxCertificateTableBytes)
        return false;
    std::vector<uint8_t> table(span->nSize);
    return ReadAt(hFile, span->nOffset, table) &&
           IsTightCertificateTable(table, *span, static_cast<uint64_t>(size.QuadPart));
}

}  // namespace

COwnedFile OpenForVerification(const wchar_t* pszPath)
{
    return COwnedFile(::CreateFileW(pszPath, GENERIC_READ | DELETE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::optional<PublisherKey> SignerKeyOf(HANDLE hFile, const wchar_t* pszPath, uint32_t* pStatus)
{
    const CTrustState trust(hFile, pszPath);
    if (pStatus)
        *pStatus = trust.Status();
    if (!IsAcceptedTrustStatus(trust.Status()))
        return std::nullopt;
    return KeyDigestOf(trust.Signer());
}

std::optional<PublisherKey> PinnedPublisher()
{
    const CServerSettings settings = LoadServerSettings();
    if (auto pinned = ParsePublisherKey(settings.Value(ServerSetting::UpdatePublisherKey)))
        return pinned;
    PathText exePath;
    if (!ModulePath(exePath))
        return std::nullopt;
    // Shared with the loader, which keeps the running image open.
    COwnedFile self(::CreateFileW(exePath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!self)
        return std::nullopt;
    return SignerKeyOf(self.Get(), exePath);
}

PublisherCheck CheckPublisher(HANDLE hFile, const wchar_t* pszPath, const std::optional<PublisherKey>& pin)
{
    if (!pin)
        return PublisherCheck::NoPin;
    if (!hFile || hFile == INVALID_HANDLE_VALUE)
        return PublisherCheck::Unreadable;
    uint32_t status = 0;
    const std::optional<PublisherKey> signer = SignerKeyOf(hFile, pszPath, &status);
    if (!signer) {
        if (status == static_cast<uint32_t>(TRUST_E_NOSIGNATURE) ||
            status == static_cast<uint32_t>(TRUST_E_SUBJECT_FORM_UNKNOWN) ||
            status == static_cast<uint32_t>(TRUST_E_PROVIDER_UNKNOWN))
            return PublisherCheck::Unsigned;
        return PublisherCheck::BadSignature;
    }
    if (*signer != *pin)
        return PublisherCheck::OtherPublisher;
    return HasTightCertificateTable(hFile) ? PublisherCheck::Trusted : PublisherCheck::BadSignature;
}
