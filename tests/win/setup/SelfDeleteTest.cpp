#include "setup/UninstallSelfDelete.h"

#include "TestFolder.h"

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::string Ansi(const std::wstring& text)
{
    std::string bytes;
    EXPECT_TRUE(ScriptPathBytes(text, bytes));
    return bytes;
}

// Holds a file open without delete sharing, so the script keeps looping until it is let go.
class CFileLock {
public:
    explicit CFileLock(const std::wstring& path)
            : m_h(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }
    ~CFileLock() { Release(); }
    bool IsHeld() const { return m_h != INVALID_HANDLE_VALUE; }
    void Release()
    {
        if (m_h != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_h);
        m_h = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_h;
};

// The priorities of the threads of this process's child cmd.exe processes.
std::vector<int> ChildScriptThreadPriorities()
{
    std::vector<int> priorities;
    HANDLE hSnapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPTHREAD, 0);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return priorities;
    std::vector<DWORD> children;
    PROCESSENTRY32W process{};
    process.dwSize = sizeof(process);
    for (BOOL ok = ::Process32FirstW(hSnapshot, &process); ok; ok = ::Process32NextW(hSnapshot, &process)) {
        if (process.th32ParentProcessID == ::GetCurrentProcessId() && lstrcmpiW(process.szExeFile, L"cmd.exe") == 0)
            children.push_back(process.th32ProcessID);
    }
    THREADENTRY32 thread{};
    thread.dwSize = sizeof(thread);
    for (BOOL ok = ::Thread32First(hSnapshot, &thread); ok; ok = ::Thread32Next(hSnapshot, &thread)) {
        bool bChild = false;
        for (DWORD id : children)
            bChild |= thread.th32OwnerProcessID == id;
        HANDLE hThread = bChild ? ::OpenThread(THREAD_QUERY_INFORMATION, FALSE, thread.th32ThreadID) : nullptr;
        if (hThread) {
            priorities.push_back(::GetThreadPriority(hThread));
            ::CloseHandle(hThread);
        }
    }
    ::CloseHandle(hSnapshot);
    return priorities;
}

}  // namespace

TEST(SelfDelete, ShortFormDeletesTheExecutableAndItselfOnly)
{
    CTestFolder root(L"selfdel-short");
    const std::wstring exe = root / L"Kavrin.exe";
    const std::wstring ini = root / L"Statistic.ini";
    ASSERT_TRUE(WriteTestFile(exe));
    ASSERT_TRUE(WriteTestFile(ini));
    CFileLock running(exe);
    ASSERT_TRUE(running.IsHeld());

    const std::wstring script = StartSelfDeleteScript(exe);
    ASSERT_FALSE(script.empty());
    std::vector<std::string> lines = Lines(ReadTestFile(script));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], "del \"" + Ansi(exe) + "\"");
    EXPECT_EQ(lines[5], "del \"" + Ansi(script) + "\"");

    ::Sleep(300);
    EXPECT_TRUE(Exists(exe)) << "deleted while still in use";
    // The script's primary thread runs at idle priority while it waits.
    const std::vector<int> priorities = ChildScriptThreadPriorities();
    ASSERT_FALSE(priorities.empty());
    EXPECT_NE(std::find(priorities.begin(), priorities.end(), THREAD_PRIORITY_IDLE), priorities.end());
    running.Release();
    EXPECT_TRUE(WaitFor([&] { return !Exists(exe) && !Exists(script); }));
    EXPECT_TRUE(Exists(ini));
    // The empty file GetTempFileName made stays.
    EXPECT_TRUE(Exists(script.substr(0, script.size() - 4)));
    ::DeleteFileW(script.substr(0, script.size() - 4).c_str());
}

// The script's "cd\" leads to the drive root, where users may plant a "ping": cmd starts in the
// system folder and is told not to look in the current folder first.
TEST(SelfDelete, ScriptStartsInTheSystemFolderWithoutTheCurrentFolderLookup)
{
    CTestFolder root(L"selfdel-env");
    const std::wstring script = root / L"env.bat";
    const std::wstring out = root / L"env.txt";
    const std::string outBytes = Ansi(out);
    const std::string text =
        "@echo v=%NoDefaultCurrentDirectoryInExePath%>\"" + outBytes + "\"\r\n@echo %CD%>>\"" + outBytes + "\"\r\n";
    ASSERT_TRUE(WriteTestFile(script, text.c_str()));
    ::SetEnvironmentVariableW(L"NoDefaultCurrentDirectoryInExePath", L"0");
    const bool bStarted = StartHiddenAtIdle(script);
    ::SetEnvironmentVariableW(L"NoDefaultCurrentDirectoryInExePath", nullptr);
    ASSERT_TRUE(bStarted);
    ASSERT_TRUE(WaitFor([&] { return Lines(ReadTestFile(out)).size() == 2; }));
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    const std::vector<std::string> lines = Lines(ReadTestFile(out));
    EXPECT_EQ(lines[0], "v=1");
    EXPECT_EQ(_stricmp(lines[1].c_str(), Ansi(system).c_str()), 0) << lines[1];
}

// Wine's cmd looks in the current folder first whatever the environment says: a "ping" planted in
// the drive root the script changes to must not run instead of the system's.
TEST(SelfDelete, APingPlantedInTheDriveRootDoesNotRun)
{
    const std::wstring planted = L"C:\\ping.bat";
    const std::wstring marker = L"C:\\kavrin-planted-ping-ran.txt";
    ::DeleteFileW(marker.c_str());
    ASSERT_TRUE(WriteTestFile(planted, ("@echo ran>\"" + Ansi(marker) + "\"\r\n").c_str()));
    CTestFolder root(L"selfdel-ping");
    const std::wstring exe = root / L"Kavrin.exe";
    ASSERT_TRUE(WriteTestFile(exe));
    ASSERT_TRUE(WriteTestFile(root / L"Statistic.ini"));
    const std::wstring script = StartSelfDeleteScript(exe);
    ASSERT_FALSE(script.empty());
    EXPECT_TRUE(WaitFor([&] { return !Exists(exe) && !Exists(script); }));
    EXPECT_FALSE(Exists(marker));
    ::DeleteFileW(planted.c_str());
    ::DeleteFileW(marker.c_str());
    ::DeleteFileW(script.substr(0, script.size() - 4).c_str());
}

TEST(SelfDelete, LongFormRemovesTheFolderOfALoneExecutable)
{
    CTestFolder root(L"selfdel-long");
    const std::wstring folder = root / L"GameLogin";
    const std::wstring exe = folder + L"\\Kavrin.exe";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(WriteTestFile(exe));
    const std::wstring script = StartSelfDeleteScript(exe);
    ASSERT_FALSE(script.empty());
    EXPECT_TRUE(WaitFor([&] { return !Exists(folder) && !Exists(script); }));
    ::DeleteFileW(script.substr(0, script.size() - 4).c_str());
}

// Characters that mean something to cmd, in the executable's path: a "%VAR%" that would expand to
// a decoy folder's name, "&" that would start a second command, and the rest of cmd's syntax.
TEST(SelfDelete, HostilePathCharactersDeleteOnlyTheNamedFile)
{
    CTestFolder root(L"selfdel-hostile");
    ::SetEnvironmentVariableW(L"KAVRINDECOY", L"decoy");
    const std::wstring folder = root / L"a %KAVRINDECOY% & (b) ^c !d! 100%";
    const std::wstring decoyFolder = root / L"a decoy & (b) ^c !d! 100";
    const std::wstring exe = folder + L"\\x&del y.exe";
    const std::wstring decoy = decoyFolder + L"\\x&del y.exe";
    const std::wstring bystander = root / L"y";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(decoyFolder.c_str(), nullptr));
    ASSERT_TRUE(WriteTestFile(exe));
    ASSERT_TRUE(WriteTestFile(folder + L"\\Statistic.ini"));
    ASSERT_TRUE(WriteTestFile(decoy));
    ASSERT_TRUE(WriteTestFile(bystander));

    const std::wstring script = StartSelfDeleteScript(exe);
    ASSERT_FALSE(script.empty());
    EXPECT_TRUE(WaitFor([&] { return !Exists(exe) && !Exists(script); }));
    EXPECT_TRUE(Exists(decoy));
    EXPECT_TRUE(Exists(bystander));
    EXPECT_TRUE(Exists(folder + L"\\Statistic.ini"));
    ::SetEnvironmentVariableW(L"KAVRINDECOY", nullptr);
    ::DeleteFileW(script.substr(0, script.size() - 4).c_str());
}

// A path the ANSI code page cannot hold goes into the script by its short name, or no script is
// written at all; never one naming another file.
TEST(SelfDelete, PathOutsideTheAnsiCodePageUsesTheShortNameOrNothing)
{
    CTestFolder root(L"selfdel-unicode");
    const std::wstring folder = root / L"登录器 \u0100\u2603";
    const std::wstring exe = folder + L"\\Kavrin.exe";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(WriteTestFile(exe));
    ASSERT_TRUE(WriteTestFile(folder + L"\\Statistic.ini"));
    std::string bytes;
    const bool bWritable = ScriptPathBytes(exe, bytes);
    const std::wstring script = StartSelfDeleteScript(exe);
    EXPECT_EQ(script.empty(), !bWritable);
    if (!bWritable) {
        EXPECT_TRUE(bytes.empty());
        EXPECT_TRUE(Exists(exe));
        return;
    }
    for (char ch : bytes)
        EXPECT_NE(ch, '?') << bytes;
    EXPECT_TRUE(WaitFor([&] { return !Exists(exe) && !Exists(script); }));
    EXPECT_TRUE(Exists(folder + L"\\Statistic.ini"));
    ::DeleteFileW(script.substr(0, script.size() - 4).c_str());
}

// U+FF02 (fullwidth quotation mark) fits to '"' in some code pages: such a character must never
// reach the script as the character it resembles.
TEST(SelfDelete, LookAlikeCharactersNeverBecomeSyntax)
{
    std::string bytes;
    const std::wstring path = L"C:\\x\uFF02&calc&\uFF02\uFF05OS\uFF05\\Kavrin.exe";
    if (ScriptPathBytes(path, bytes)) {
        EXPECT_EQ(bytes.find('"'), std::string::npos) << bytes;
        EXPECT_EQ(bytes.find('%'), std::string::npos) << bytes;
    }
    EXPECT_FALSE(ScriptPathBytes(L"C:\\missing\\\u2603.exe", bytes));
    EXPECT_TRUE(bytes.empty());
}
