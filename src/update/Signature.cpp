/*
 * Collects the keys that signed a file and compares them with pins taken from the settings and the
 * running executable. SignersOf is the shared path: CTrustState gives the trust status and the
 * file's own signer, and the signed image gives the nested signers and whether the table is tight.
 * PinnedPublishers applies it to the launcher and CheckPublisher to the download, with the verdict
 * left to DecidePublisher.
 */
#include "update/Signature.h"

#include "store/ServerSettings.h"
#include "store/StorePaths.h"
#include "update/SignedData.h"

#include <windows.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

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
        // No revocation lookup, and URL retrieval from the local cache only, so the check does not
        // wait for the network.
        m_data.dwProvFlags = WTD_REVOCATION_CHECK_NONE | WTD_CACHE_ONLY_URL_RETRIEVAL;
        GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
        // INVALID_HANDLE_VALUE as the window means that no interactive user is present. The signed
        // result is made unsigned to compare with constants such as 0x800B0109.
        m_nStatus = static_cast<uint32_t>(::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &m_data));
    }
    // A copy would point to the original's m_file and close the same provider state a second time.
    CTrustState(const CTrustState&) = delete;
    CTrustState& operator=(const CTrustState&) = delete;
    ~CTrustState()
    {
        // State can be left after a refused signature too, so the close depends on the state
        // handle and not on m_nStatus.
        if (!m_data.hWVTStateData)
            return;
        m_data.dwStateAction = WTD_STATEACTION_CLOSE;
        GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
        ::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &m_data);
    }

    uint32_t Status() const noexcept { return m_nStatus; }

    // The certificate belongs to the provider state and is valid only while this object lives.
    PCCERT_CONTEXT Signer() const noexcept
    {
        if (!m_data.hWVTStateData)
            return nullptr;
        CRYPT_PROVIDER_DATA* pProv = ::WTHelperProvDataFromStateData(m_data.hWVTStateData);
        if (!pProv)
            return nullptr;
        // Index 0 with FALSE asks for the primary signer, not for a countersigner such as a
        // timestamp.
        CRYPT_PROVIDER_SGNR* pSigner = ::WTHelperGetProvSignerFromChain(pProv, 0, FALSE, 0);
        if (!pSigner || pSigner->csCertChain == 0 || !pSigner->pasCertChain)
            return nullptr;
        // The chain starts with the signer's own certificate; its issuers follow.
        return pSigner->pasCertChain[0].pCert;
    }

private:
    WINTRUST_FILE_INFO m_file{};
    WINTRUST_DATA m_data{};
    uint32_t m_nStatus = 0;
};

}  // namespace

COwnedFile OpenForVerification(const wchar_t* pszPath)
{
    return COwnedFile(::CreateFileW(pszPath, GENERIC_READ | DELETE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
}

CSigners SignersOf(HANDLE hFile, const wchar_t* pszPath)
{
    CSigners signers;
    {
        // The inner scope copies the key while the certificate is alive, then releases the trust
        // state before the image is read.
        const CTrustState trust(hFile, pszPath);
        signers.nStatus = trust.Status();
        if (IsAcceptedTrustStatus(trust.Status())) {
            if (auto key = PublisherKeyOf(trust.Signer()))
                signers.keys.push_back(*key);
        }
    }
    const std::optional<CSignedImage> image = ReadSignedImage(hFile);
    // Without a readable signed image the flag stays false, and DecidePublisher then answers
    // BadSignature even for a pinned key.
    signers.bTightTable = image.has_value();
    if (image) {
        for (const PublisherKey& key : NestedSignerKeys(*image))
            signers.keys.push_back(key);
    }
    return signers;
}

PublisherPins PinnedPublishers()
{
    PublisherPins pins;
    const CServerSettings settings = LoadServerSettings();
    // A value that does not parse adds no pin and is not reported as an error.
    if (auto pinned = ParsePublisherKey(settings.Value(ServerSetting::UpdatePublisherKey)))
        pins.push_back(*pinned);
    PathText exePath;
    // From here on a failure still returns the pin from the settings, if there was one.
    if (!ModulePath(exePath))
        return pins;
    // Shared with the loader, which keeps the running image open.
    COwnedFile self(::CreateFileW(exePath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!self)
        return pins;
    // Binding to the keys member keeps the temporary CSigners alive for the whole loop. Duplicates
    // do no harm, as the pins are only searched.
    for (const PublisherKey& key : SignersOf(self.Get(), exePath).keys)
        pins.push_back(key);
    return pins;
}

PublisherCheck CheckPublisher(HANDLE hFile, const wchar_t* pszPath, const PublisherPins& pins)
{
    // Tested before the handle, so a launcher without pins reports NoPin whatever the file is.
    if (pins.empty())
        return PublisherCheck::NoPin;
    if (!hFile || hFile == INVALID_HANDLE_VALUE)
        return PublisherCheck::Unreadable;
    const CSigners signers = SignersOf(hFile, pszPath);
    return DecidePublisher(signers.keys, signers.nStatus, signers.bTightTable, pins);
}
