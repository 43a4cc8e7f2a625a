/*
 * Checks the access list that the install folder code builds and what is left on disk after it is
 * applied. Descriptors, whether built in memory or read back from a path, go through ViewOf into a
 * plain DaclView, which the tests compare entry by entry or scan for write access. The disk tests
 * cover a new folder, one already open to everyone, a file standing in the folder's place, and
 * paths that must be refused.
 */
#include "setup/InstallFolderAcl.h"

#include "TestFolder.h"

#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <vector>

// Wine keeps no security descriptors on disk here (its server maps a DACL to the Unix mode bits
// and back), so the exact access is checked on the descriptor applied, and on disk what the
// mapping keeps: no write access for everyone else.

namespace {

using Sid = std::vector<BYTE>;

// One access entry copied out of its list, so it stays usable after the descriptor is freed.
struct AceView {
    Sid sid;
    BYTE type;
    BYTE flags;
    ACCESS_MASK mask;
};

// bRead stays false when there is no list to read. A null DACL, which grants everyone full access,
// therefore can't pass for an empty list, which grants nothing.
struct DaclView {
    bool bRead = false;
    bool bProtected = false;
    std::vector<AceView> aces;
};

Sid SidBytes(PSID pSid)
{
    return Sid(static_cast<BYTE*>(pSid), static_cast<BYTE*>(pSid) + ::GetLengthSid(pSid));
}

Sid WellKnown(WELL_KNOWN_SID_TYPE type)
{
    // The buffer starts at the largest SID size and is cut to the bytes used. Left uncut, it would
    // never equal a SidBytes result, because vector comparison includes the length.
    Sid sid(SECURITY_MAX_SID_SIZE);
    DWORD cb = static_cast<DWORD>(sid.size());
    ::CreateWellKnownSid(type, nullptr, sid.data(), &cb);
    sid.resize(cb);
    return sid;
}

DaclView ViewOf(PSECURITY_DESCRIPTOR pSd)
{
    DaclView view;
    BOOL bPresent = FALSE, bDefaulted = FALSE;
    PACL pDacl = nullptr;
    if (!pSd || !::GetSecurityDescriptorDacl(pSd, &bPresent, &pDacl, &bDefaulted) || !bPresent || !pDacl)
        return view;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ::GetSecurityDescriptorControl(pSd, &control, &revision);
    view.bRead = true;
    view.bProtected = (control & SE_DACL_PROTECTED) != 0;
    for (DWORD i = 0; i < pDacl->AceCount; ++i) {
        ACE_HEADER* pHeader = nullptr;
        if (!::GetAce(pDacl, i, reinterpret_cast<void**>(&pHeader)))
            continue;
        // Allowed and denied entries share this layout.
        auto* pAce = reinterpret_cast<ACCESS_ALLOWED_ACE*>(pHeader);
        // SidStart is the first part of a SID stored inside the entry itself, so its address
        // serves as the SID pointer.
        view.aces.push_back({SidBytes(&pAce->SidStart), pHeader->AceType, pHeader->AceFlags, pAce->Mask});
    }
    return view;
}

DaclView ReadDacl(const std::wstring& path)
{
    PSECURITY_DESCRIPTOR pSd = nullptr;
    if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                                nullptr, &pSd) != ERROR_SUCCESS)
        return DaclView();
    // The view must be complete before LocalFree, since the list lies inside the descriptor's
    // memory.
    DaclView view = ViewOf(pSd);
    ::LocalFree(pSd);
    return view;
}

// Deleting, changing the access list and taking ownership count as writing, because each lets the
// holder replace the content or grant itself more.
const ACCESS_MASK kAnyWrite = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES |
                              FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

// No entry lets anyone but the system, the administrators and the folder's owner write.
void ExpectNoWriteForOthers(const DaclView& view)
{
    // A fatal failure here leaves only this helper. The calling test goes on but is marked failed.
    ASSERT_TRUE(view.bRead);
    const Sid others[] = {WellKnown(WinWorldSid), WellKnown(WinBuiltinUsersSid), WellKnown(WinAuthenticatedUserSid),
                          WellKnown(WinInteractiveSid)};
    for (const AceView& ace : view.aces) {
        // Denied entries only take access away, so a write bit in one of them is no finding.
        if (ace.type != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        for (const Sid& other : others)
            EXPECT_FALSE(ace.sid == other && (ace.mask & kAnyWrite)) << "mask " << std::hex << ace.mask;
    }
}

}  // namespace

TEST(InstallFolderAcl, DescriptorGivesWriteToSystemAndAdministratorsOnly)
{
    COwnedLocalMemory sd = MakeAdminOnlyDescriptor();
    ASSERT_TRUE(sd);
    DaclView view = ViewOf(sd.Get());
    ASSERT_TRUE(view.bRead);
    EXPECT_TRUE(view.bProtected);
    // These two flags pass an entry on to files and to subfolders. Flags are compared exactly
    // below, so an entry marked as inherited would fail.
    const BYTE inherit = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
    const ACCESS_MASK readRun = FILE_GENERIC_READ | FILE_GENERIC_EXECUTE;
    ASSERT_EQ(view.aces.size(), 3u);
    const AceView expected[] = {
        {WellKnown(WinLocalSystemSid), ACCESS_ALLOWED_ACE_TYPE, inherit, FILE_ALL_ACCESS},
        {WellKnown(WinBuiltinAdministratorsSid), ACCESS_ALLOWED_ACE_TYPE, inherit, FILE_ALL_ACCESS},
        {WellKnown(WinBuiltinUsersSid), ACCESS_ALLOWED_ACE_TYPE, inherit, readRun},
    };
    // Entries are compared by position, so the order system, administrators, users is part of what
    // is checked.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(view.aces[i].sid, expected[i].sid) << i;
        EXPECT_EQ(view.aces[i].type, expected[i].type) << i;
        EXPECT_EQ(view.aces[i].flags, expected[i].flags) << i;
        EXPECT_EQ(view.aces[i].mask, expected[i].mask) << i;
    }
    // Guards the two constants against each other: if read and run shared a bit with kAnyWrite,
    // the disk checks would reject the intended users entry.
    EXPECT_EQ(readRun & kAnyWrite, 0u);
}

TEST(InstallFolderAcl, NewFolderGrantsNoWriteToOthers)
{
    CTestFolder root(L"acl-new");
    const std::wstring folder = root / L"GameLogin";
    ASSERT_TRUE(CreateAdminOnlyFolder(folder.c_str()));
    ExpectNoWriteForOthers(ReadDacl(folder));
    // A file made afterwards shows what the folder hands down to its content.
    const std::wstring file = folder + L"\\Kavrin.exe";
    ASSERT_TRUE(WriteTestFile(file));
    ExpectNoWriteForOthers(ReadDacl(file));
}

TEST(InstallFolderAcl, ExistingFolderOpenToEveryoneIsClosed)
{
    CTestFolder root(L"acl-existing");
    const std::wstring folder = root / L"GameLogin";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    PSECURITY_DESCRIPTOR pOpen = nullptr;
    // The string reads: allow, inherited by files and subfolders, full access, to Everyone.
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;OICI;FA;;;WD)", SDDL_REVISION_1, &pOpen,
                                                                       nullptr));
    BOOL bPresent = FALSE, bDefaulted = FALSE;
    PACL pOpenDacl = nullptr;
    ::GetSecurityDescriptorDacl(pOpen, &bPresent, &pOpenDacl, &bDefaulted);
    const DWORD opened = ::SetNamedSecurityInfoW(const_cast<wchar_t*>(folder.c_str()), SE_FILE_OBJECT,
                                                 DACL_SECURITY_INFORMATION, nullptr, nullptr, pOpenDacl, nullptr);
    ::LocalFree(pOpen);
    // Asserted only after LocalFree, because a failed ASSERT returns at once and would leave the
    // descriptor allocated.
    ASSERT_EQ(opened, static_cast<DWORD>(ERROR_SUCCESS));
    DaclView before = ReadDacl(folder);
    bool bEveryoneWrites = false;
    // Without this check the test could pass on a folder that had never been open.
    for (const AceView& ace : before.aces)
        bEveryoneWrites |= ace.sid == WellKnown(WinWorldSid) && (ace.mask & FILE_WRITE_DATA);
    ASSERT_TRUE(bEveryoneWrites) << "the fixture must start open";

    ASSERT_TRUE(CreateAdminOnlyFolder(folder.c_str()));
    ExpectNoWriteForOthers(ReadDacl(folder));
}

// The files of a folder in the folder's place and under a name beside it.
std::vector<std::wstring> NamesIn(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE hFind = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do {
        // Drops the "." and ".." entries, along with any other name that starts with a dot.
        if (data.cFileName[0] != L'.')
            names.push_back(data.cFileName);
    } while (::FindNextFileW(hFind, &data));
    ::FindClose(hFind);
    return names;
}

TEST(InstallFolderAcl, AFileInTheFolderPlaceIsMovedAsideAndTheFolderMade)
{
    CTestFolder root(L"acl-file");
    const std::wstring path = root / L"GameLogin";
    ASSERT_TRUE(WriteTestFile(path, "someone's file"));
    ASSERT_TRUE(CreateAdminOnlyFolder(path.c_str()));
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so a missing path would otherwise pass the
    // directory test below.
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    ExpectNoWriteForOthers(ReadDacl(path));
    const std::vector<std::wstring> names = NamesIn(root.Path());
    ASSERT_EQ(names.size(), 2u);
    // The search promises no order, so the moved file may be either of the two names.
    const std::wstring aside = names[0] == L"GameLogin" ? names[1] : names[0];
    EXPECT_EQ(aside.substr(0, 10), L"GameLogin.");
    // "GameLogin." takes 10 characters, which leaves 8 for the suffix.
    EXPECT_EQ(aside.size(), 18u);
    // The old content under the new name shows that the file was moved, not deleted or
    // overwritten.
    EXPECT_EQ(ReadTestFile(root / aside), "someone's file");
}

TEST(InstallFolderAcl, RefusesAMissingParent)
{
    CTestFolder root(L"acl-refuse");
    // The parent "missing" doesn't exist under the root, and the call must fail instead of
    // creating the whole chain.
    EXPECT_FALSE(CreateAdminOnlyFolder((root / L"missing\\GameLogin").c_str()));
    EXPECT_FALSE(CreateAdminOnlyFolder(L""));
    EXPECT_FALSE(CreateAdminOnlyFolder(nullptr));
}
