/*
 * Runs a small probe program that crashes on purpose, and judges the crash filter by the exit code
 * and the dump left behind. The fixture copies the probe into a temporary folder as launcher.exe,
 * Run starts it with a mode word and waits for its end, and the tests then look at launcher.dmp in
 * the same folder. The crash needs a process of its own because the process's end is part of what
 * is checked. A missing or foreign dump reads as exception code 0, which matches none of the
 * expected codes.
 */
#include "framework/Handles.h"

#include <aclapi.h>
#include <dbghelp.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The + 1 keeps the trailing backslash, so "C:\t\win.exe" gives "C:\t\" and a file name can be
// appended directly. Without any backslash, npos + 1 wraps to 0 and the result is empty.
std::wstring OwnFolder()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

std::vector<char> ReadAll(const std::wstring& path)
{
    COwnedFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    std::vector<char> data;
    // An empty vector stands for a missing file; DumpedExceptionCode turns it into 0, so the test
    // fails at its comparison.
    if (!file)
        return data;
    data.resize(::GetFileSize(file.Get(), nullptr));
    DWORD read = 0;
    ::ReadFile(file.Get(), data.data(), static_cast<DWORD>(data.size()), &read, nullptr);
    data.resize(read);
    return data;
}

void WriteAll(const std::wstring& path, const std::string& text)
{
    COwnedFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    ::WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The exception code recorded in a minidump, or 0 when the file is no dump with an exception.
DWORD DumpedExceptionCode(const std::vector<char>& dump)
{
    // The 13 characters of "an older dump" are fewer than the 32 bytes of the header and end here,
    // so a dump that was not replaced yields 0.
    if (dump.size() < sizeof(MINIDUMP_HEADER))
        return 0;
    const auto* header = reinterpret_cast<const MINIDUMP_HEADER*>(dump.data());
    constexpr ULONG32 kSignature = 0x504D444D;  // "MDMP"
    // The whole directory must lie inside the file before dir is indexed: at offset 32 with 10
    // entries of 12 bytes, the file needs at least 152 bytes.
    if (header->Signature != kSignature ||
        header->StreamDirectoryRva + header->NumberOfStreams * sizeof(MINIDUMP_DIRECTORY) > dump.size())
        return 0;
    const auto* dir = reinterpret_cast<const MINIDUMP_DIRECTORY*>(dump.data() + header->StreamDirectoryRva);
    for (ULONG32 i = 0; i < header->NumberOfStreams; ++i) {
        if (dir[i].StreamType != ExceptionStream ||
            dir[i].Location.Rva + sizeof(MINIDUMP_EXCEPTION_STREAM) > dump.size())
            continue;
        // Rva is an offset from the start of the dump file, so it is added to the start of the
        // buffer.
        const auto* stream = reinterpret_cast<const MINIDUMP_EXCEPTION_STREAM*>(dump.data() + dir[i].Location.Rva);
        return stream->ExceptionRecord.ExceptionCode;
    }
    return 0;
}

// The probe copied to a folder of its own under the given name, as a launcher would lie.
class CrashDumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        // The process id keeps test processes running side by side out of each other's folder.
        m_folder = std::wstring(temp) + L"kavrin-crash-" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
        ::CreateDirectoryW(m_folder.c_str(), nullptr);
        ASSERT_TRUE(
            ::CopyFileW((OwnFolder() + L"crash_probe.exe").c_str(), (m_folder + L"launcher.exe").c_str(), FALSE));
    }
    void TearDown() override
    {
        // RemoveDirectoryW removes only an empty folder, so a file that a test leaves under
        // another name must be deleted by that test. Names that were not produced just fail to
        // delete.
        for (const wchar_t* name : {L"launcher.exe", L"launcher.dmp", L"launcher-first.dmp"})
            ::DeleteFileW((m_folder + name).c_str());
        ::RemoveDirectoryW(m_folder.c_str());
    }

    // Returns the probe's exit code, or 0xFFFFFFFF when it cannot start and 0xFFFFFFFE when it has
    // not ended after 60 seconds. Neither equals a code the tests expect, so both show up as a
    // failed comparison.
    DWORD Run(const wchar_t* pszMode)
    {
        // The buffer has to be writable, as CreateProcessW may modify the command line; the quotes
        // keep a temporary path with spaces in one argument.
        std::wstring commandLine = L"\"" + m_folder + L"launcher.exe\" " + pszMode;
        STARTUPINFOW si = {};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi = {};
        if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, m_folder.c_str(), &si,
                              &pi))
            return 0xFFFFFFFF;
        COwnedHandle process(pi.hProcess);
        COwnedHandle thread(pi.hThread);
        if (::WaitForSingleObject(process.Get(), 60000) != WAIT_OBJECT_0) {
            ::TerminateProcess(process.Get(), 1);
            return 0xFFFFFFFE;
        }
        DWORD code = 0;
        ::GetExitCodeProcess(process.Get(), &code);
        return code;
    }

    std::wstring m_folder;
};

}  // namespace

TEST_F(CrashDumpTest, CrashWritesTheDumpBesideTheExecutableReplacingAnOlderOne)
{
    WriteAll(m_folder + L"launcher.dmp", "an older dump");
    EXPECT_EQ(Run(L"crash"), static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
    EXPECT_EQ(DumpedExceptionCode(ReadAll(m_folder + L"launcher.dmp")), static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
}

TEST_F(CrashDumpTest, CrashOnAWorkerThreadWritesTheDumpToo)
{
    // The probe's main thread returns 2 if it outlives the wait for its worker, so the exception
    // code shows that the worker's crash ended the process.
    EXPECT_EQ(Run(L"thread"), static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
    EXPECT_EQ(DumpedExceptionCode(ReadAll(m_folder + L"launcher.dmp")), static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
}

TEST_F(CrashDumpTest, FaultInsideTheDumpWriterLetsTheSystemHandlingFollowAtOnce)
{
    // The probe first raises 0xE0000003, so an exit with the access violation code comes from the
    // nested fault in the writer. The 20 second bound also catches a filter that waits for a while
    // and then gives up, which would still end with the right code inside Run's 60 seconds.
    const ULONGLONG start = ::GetTickCount64();
    // The writer's own fault comes back to the filter on the writing thread, which must not wait
    // for the dump it is writing itself.
    EXPECT_EQ(Run(L"reenter"), static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
    EXPECT_LT(::GetTickCount64() - start, 20000u);
}

// Under Wine the access list maps to the file's mode bits and back; that keeps whether others may
// read, which is what matters for a dump of private memory.
TEST_F(CrashDumpTest, DumpIsForSystemAndAdministratorsOnly)
{
    ASSERT_EQ(Run(L"crash"), static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
    PACL pDacl = nullptr;
    PSECURITY_DESCRIPTOR pSd = nullptr;
    ASSERT_EQ(::GetNamedSecurityInfoW((m_folder + L"launcher.dmp").c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                      nullptr, nullptr, &pDacl, nullptr, &pSd),
              static_cast<DWORD>(ERROR_SUCCESS));
    // pDacl points into this descriptor, so the owner must live until the loop below is done.
    COwnedLocalMemory held(pSd);
    // A null DACL grants everyone full access, and there would be no entries for the loop to
    // object to.
    ASSERT_NE(pDacl, nullptr);
    BYTE world[SECURITY_MAX_SID_SIZE], users[SECURITY_MAX_SID_SIZE], authenticated[SECURITY_MAX_SID_SIZE];
    DWORD cb1 = sizeof(world), cb2 = sizeof(users), cb3 = sizeof(authenticated);
    ASSERT_TRUE(::CreateWellKnownSid(WinWorldSid, nullptr, world, &cb1));
    ASSERT_TRUE(::CreateWellKnownSid(WinBuiltinUsersSid, nullptr, users, &cb2));
    ASSERT_TRUE(::CreateWellKnownSid(WinAuthenticatedUserSid, nullptr, authenticated, &cb3));
    for (DWORD i = 0; i < pDacl->AceCount; ++i) {
        ACE_HEADER* pHeader = nullptr;
        ASSERT_TRUE(::GetAce(pDacl, i, reinterpret_cast<void**>(&pHeader)));
        // Entries of other types are skipped because the cast below relies on the layout of an
        // access-allowed entry.
        if (pHeader->AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        auto* pAce = reinterpret_cast<ACCESS_ALLOWED_ACE*>(pHeader);
        PSID pSid = &pAce->SidStart;
        const bool bOthers = ::EqualSid(pSid, world) || ::EqualSid(pSid, users) || ::EqualSid(pSid, authenticated);
        // One read bit is enough to fail: a Users entry with FILE_GENERIC_READ (0x120089) contains
        // FILE_READ_DATA (0x1), while one with only SYNCHRONIZE passes.
        EXPECT_FALSE(bOthers && (pAce->Mask & (FILE_READ_DATA | GENERIC_READ | GENERIC_ALL))) << std::hex << pAce->Mask;
    }
}

TEST_F(CrashDumpTest, ALinkPlantedUnderTheDumpNameIsReplacedNotWrittenThrough)
{
    const std::wstring victim = m_folder + L"victim.txt";
    WriteAll(victim, "someone's file");
    // A hard link is a second name for the same file, so writing into launcher.dmp in place would
    // change victim.txt as well.
    ASSERT_TRUE(::CreateHardLinkW((m_folder + L"launcher.dmp").c_str(), victim.c_str(), nullptr));
    EXPECT_EQ(Run(L"crash"), static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
    const std::vector<char> kept = ReadAll(victim);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "someone's file");
    EXPECT_EQ(DumpedExceptionCode(ReadAll(m_folder + L"launcher.dmp")), static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
    ::DeleteFileW(victim.c_str());
}

TEST_F(CrashDumpTest, SecondExceptionEndsTheProcessWithoutASecondDump)
{
    // First verdict EXCEPTION_CONTINUE_SEARCH (0), second EXCEPTION_EXECUTE_HANDLER (1).
    EXPECT_EQ(Run(L"twice"), 101u);
    // The probe renames the first dump before it raises again, so a launcher.dmp found afterwards
    // could only stem from the second exception.
    EXPECT_EQ(DumpedExceptionCode(ReadAll(m_folder + L"launcher-first.dmp")), 0xE0000001u);
    EXPECT_FALSE(Exists(m_folder + L"launcher.dmp"));
}
