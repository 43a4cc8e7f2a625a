#include "setup/InstallFolderAcl.h"

#include "setup/InstallFolderRules.h"

#include <windows.h>
#include <aclapi.h>
#include <bcrypt.h>
#include <sddl.h>

#include <vector>

namespace {

// 0x1200A9 is FILE_GENERIC_READ | FILE_GENERIC_EXECUTE.
constexpr wchar_t kAdminOnlyFolderSddl[] = L"D:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";

using SidBytes = std::vector<BYTE>;

SidBytes WellKnownSid(WELL_KNOWN_SID_TYPE type) noexcept
{
    SidBytes sid(SECURITY_MAX_SID_SIZE);
    DWORD cb = static_cast<DWORD>(sid.size());
    if (!::CreateWellKnownSid(type, nullptr, sid.data(), &cb))
        return SidBytes();
    sid.resize(cb);
    return sid;
}

// The account this (elevated) process runs as. Files it made are owned by it where the default
// owner is not the administrators group, and under Wine every file of the running user is.
SidBytes OwnUserSid() noexcept
{
    COwnedHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.Put()))
        return SidBytes();
    BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD cb = 0;
    if (!::GetTokenInformation(token.Get(), TokenUser, buffer, sizeof(buffer), &cb))
        return SidBytes();
    PSID pSid = reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid;
    return SidBytes(static_cast<BYTE*>(pSid), static_cast<BYTE*>(pSid) + ::GetLengthSid(pSid));
}

class CTrustedSids {
public:
    CTrustedSids() noexcept
            : m_system(WellKnownSid(WinLocalSystemSid)), m_administrators(WellKnownSid(WinBuiltinAdministratorsSid)),
              m_ownUser(OwnUserSid())
    {
    }

    bool IsGroupOwner(PSID pSid) const noexcept { return Equal(m_system, pSid) || Equal(m_administrators, pSid); }
    bool IsTrusted(PSID pSid) const noexcept { return IsGroupOwner(pSid) || Equal(m_ownUser, pSid); }
    PSID Administrators() const noexcept { return Ptr(m_administrators); }

private:
    static PSID Ptr(const SidBytes& sid) noexcept { return sid.empty() ? nullptr : const_cast<BYTE*>(sid.data()); }
    static bool Equal(const SidBytes& sid, PSID pSid) noexcept
    {
        return !sid.empty() && pSid && ::IsValidSid(pSid) && ::EqualSid(Ptr(sid), pSid);
    }

    SidBytes m_system;
    SidBytes m_administrators;
    SidBytes m_ownUser;
};

std::vector<CAceFacts> AceFactsOf(PACL pDacl, const CTrustedSids& trusted) noexcept
{
    std::vector<CAceFacts> facts;
    for (DWORD i = 0; pDacl && i < pDacl->AceCount; ++i) {
        ACE_HEADER* pHeader = nullptr;
        if (!::GetAce(pDacl, i, reinterpret_cast<void**>(&pHeader)))
            continue;
        // Allowed and denied entries share this layout; any other kind is judged by its mask alone,
        // as if it granted it to someone untrusted.
        const bool bPlain = pHeader->AceType == ACCESS_ALLOWED_ACE_TYPE || pHeader->AceType == ACCESS_DENIED_ACE_TYPE;
        const auto* pAce = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(pHeader);
        const bool bTrusted = bPlain && trusted.IsTrusted(const_cast<DWORD*>(&pAce->SidStart));
        facts.push_back({pHeader->AceType == ACCESS_DENIED_ACE_TYPE, bTrusted, pAce->Mask});
    }
    return facts;
}

enum class FolderState { Missing, Trusted, Untrusted };

// Owner and access read back through the handle: whether nobody else can change the folder.
bool ReadsBackClosed(HANDLE hFolder, const CTrustedSids& trusted) noexcept
{
    PSID pOwner = nullptr;
    PACL pDacl = nullptr;
    PSECURITY_DESCRIPTOR pSd = nullptr;
    if (::GetSecurityInfo(hFolder, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &pOwner,
                          nullptr, &pDacl, nullptr, &pSd) != ERROR_SUCCESS)
        return false;
    COwnedLocalMemory held(pSd);
    return trusted.IsTrusted(pOwner) && !OthersMayWrite(pDacl != nullptr, AceFactsOf(pDacl, trusted));
}

// Examines what stands at the path, without following a link, and closes it to everyone else
// when it is a folder of a trusted owner.
FolderState SecureFolder(const wchar_t* pszPath, PSECURITY_DESCRIPTOR pSd, const CTrustedSids& trusted) noexcept
{
    COwnedFile folder(::CreateFileW(pszPath, READ_CONTROL | WRITE_DAC | WRITE_OWNER,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!folder) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FolderState::Missing
                                                                              : FolderState::Untrusted;
    }
    CFolderFacts facts = {};
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!::GetFileInformationByHandle(folder.Get(), &info))
        return FolderState::Untrusted;
    facts.bDirectory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    facts.bReparsePoint = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (!facts.bDirectory || facts.bReparsePoint)
        return FolderState::Untrusted;

    PSID pOwner = nullptr;
    PSECURITY_DESCRIPTOR pOwnerSd = nullptr;
    if (::GetSecurityInfo(folder.Get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &pOwner, nullptr, nullptr, nullptr,
                          &pOwnerSd) != ERROR_SUCCESS)
        return FolderState::Untrusted;
    COwnedLocalMemory ownerSd(pOwnerSd);
    // Someone else's folder is moved aside as it is, not changed first.
    facts.bOwnerTrusted = trusted.IsTrusted(pOwner);
    if (!facts.bOwnerTrusted)
        return FolderState::Untrusted;

    BOOL bPresent = FALSE, bDefaulted = FALSE;
    PACL pDacl = nullptr;
    if (!::GetSecurityDescriptorDacl(pSd, &bPresent, &pDacl, &bDefaulted) || !bPresent)
        return FolderState::Untrusted;
    facts.bAccessApplied =
        ::SetSecurityInfo(folder.Get(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                          nullptr, nullptr, pDacl, nullptr) == ERROR_SUCCESS;
    // The administrators as owner where the platform keeps it; whether it took is read back below.
    if (facts.bAccessApplied && !trusted.IsGroupOwner(pOwner) && trusted.Administrators())
        ::SetSecurityInfo(folder.Get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, trusted.Administrators(), nullptr,
                          nullptr, nullptr);
    facts.bOthersMayWrite = !ReadsBackClosed(folder.Get(), trusted);
    return IsTrustworthyFolder(facts) ? FolderState::Trusted : FolderState::Untrusted;
}

bool MoveAside(const wchar_t* pszPath) noexcept
{
    uint32_t random = 0;
    if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&random), sizeof(random),
                                          BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return false;
    // Renaming a link or junction moves the link, not what it points to.
    return ::MoveFileExW(pszPath, AsideName(pszPath, random).c_str(), 0) != FALSE;
}

}  // namespace

COwnedLocalMemory MakeAdminOnlyDescriptor() noexcept
{
    PSECURITY_DESCRIPTOR pSd = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(kAdminOnlyFolderSddl, SDDL_REVISION_1, &pSd, nullptr))
        return COwnedLocalMemory();
    return COwnedLocalMemory(pSd);
}

bool CreateAdminOnlyFolder(const wchar_t* pszPath) noexcept
{
    if (!pszPath || !*pszPath)
        return false;
    COwnedLocalMemory sd = MakeAdminOnlyDescriptor();
    if (!sd)
        return false;
    const CTrustedSids trusted;
    switch (SecureFolder(pszPath, sd.Get(), trusted)) {
    case FolderState::Trusted:
        return true;
    case FolderState::Untrusted:
        if (!MoveAside(pszPath))
            return false;
        break;
    case FolderState::Missing:
        break;
    }
    // Created with its access in place, so no handle can be opened in between.
    SECURITY_ATTRIBUTES sa = {sizeof(sa), sd.Get(), FALSE};
    if (!::CreateDirectoryW(pszPath, &sa))
        return false;
    return SecureFolder(pszPath, sd.Get(), trusted) == FolderState::Trusted;
}
