#include "setup/InstallFolderAcl.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

namespace {

// 0x1200A9 is FILE_GENERIC_READ | FILE_GENERIC_EXECUTE.
constexpr wchar_t kAdminOnlyFolderSddl[] = L"D:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";

bool IsPlainFolder(const wchar_t* pszPath) noexcept
{
    DWORD attributes = ::GetFileAttributesW(pszPath);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

void ApplyToExisting(const wchar_t* pszPath, PSECURITY_DESCRIPTOR pSd) noexcept
{
    BOOL bPresent = FALSE, bDefaulted = FALSE;
    PACL pDacl = nullptr;
    if (!::GetSecurityDescriptorDacl(pSd, &bPresent, &pDacl, &bDefaulted) || !bPresent)
        return;
    // The DACL first: taking ownership may be refused, closing the folder must not be.
    ::SetNamedSecurityInfoW(const_cast<wchar_t*>(pszPath), SE_FILE_OBJECT,
                            DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                            pDacl, nullptr);
    BYTE ownerSid[SECURITY_MAX_SID_SIZE];
    DWORD cbSid = sizeof(ownerSid);
    if (::CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, ownerSid, &cbSid))
        ::SetNamedSecurityInfoW(const_cast<wchar_t*>(pszPath), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                                ownerSid, nullptr, nullptr, nullptr);
}

}  // namespace

COwnedLocalMemory MakeAdminOnlyDescriptor() noexcept
{
    PSECURITY_DESCRIPTOR pSd = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(kAdminOnlyFolderSddl, SDDL_REVISION_1, &pSd,
                                                                 nullptr))
        return COwnedLocalMemory();
    return COwnedLocalMemory(pSd);
}

bool CreateAdminOnlyFolder(const wchar_t* pszPath) noexcept
{
    if (!pszPath || !*pszPath)
        return false;
    COwnedLocalMemory sd = MakeAdminOnlyDescriptor();
    SECURITY_ATTRIBUTES sa = {sizeof(sa), sd.Get(), FALSE};
    // Created with its access in place, so no handle can be opened in between.
    if (::CreateDirectoryW(pszPath, sd ? &sa : nullptr))
        return true;
    if (::GetLastError() != ERROR_ALREADY_EXISTS || !IsPlainFolder(pszPath))
        return false;
    if (sd)
        ApplyToExisting(pszPath, sd.Get());
    return true;
}
