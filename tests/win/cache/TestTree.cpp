/*
 * Builds throwaway folder trees on disk, with Win32 calls for plain files and folders and Unix
 * programs started through Wine for links and recursive removal. A started Unix program is not
 * waited for by its handle, so each use of RunUnix here is followed by WaitUntil polling the disk
 * for the effect. Windows paths cross to the Unix side through UnixPath, whose empty result makes
 * PlantLink fail.
 */
#include "TestTree.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Widens byte by byte with no code page conversion, so the input must be ASCII.
std::wstring Widen(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

// Wine does not follow a Unix program it starts: its handle says nothing about the program's end,
// so the tests wait for the program's effect instead.
bool WaitUntil(const std::function<bool()>& done)
{
    // 250 rounds of 20 ms give about five seconds. The condition is tested before the first sleep,
    // so an effect already there costs no wait.
    for (int i = 0; i < 250; ++i) {
        if (done())
            return true;
        ::Sleep(20);
    }
    return false;
}

}  // namespace

std::string UnixPath(const std::wstring& windowsPath)
{
    using Fn = char*(CDECL*)(LPCWSTR);
    // Looked up at run time because only Wine's kernel32 exports it. The static keeps the answer,
    // null included, for later calls.
    static auto fn = reinterpret_cast<Fn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!fn)
        return {};
    char* p = fn(windowsPath.c_str());
    // Copied before the heap block is freed; a null result becomes an empty string.
    std::string unixPath = p ? p : "";
    if (p)
        ::HeapFree(::GetProcessHeap(), 0, p);
    return unixPath;
}

int RunUnix(const char* program, std::initializer_list<std::string> args)
{
    // The arguments are ASCII paths here; quoting keeps blanks inside one argument.
    std::wstring cmd = Widen(program);
    for (const std::string& a : args)
        cmd += L" \"" + Widen(a) + L"\"";
    // Wine maps drive Z: to the Unix root by default, so /bin/rm is started as Z:/bin/rm.
    const std::wstring exe = L"Z:" + Widen(program);
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line, so it gets the mutable buffer of cmd. A
    // return of 0 below means started, not finished.
    if (!::CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return 0;
}

CTestTree::CTestTree(const wchar_t* name, const wchar_t* parent)
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    // No separator is put in: GetTempPathW ends its path with a backslash, and a given parent must
    // do the same.
    m_root = std::wstring(parent ? parent : temp) + name;
    // A leftover tree has to be gone before CreateDirectoryW, which fails on an existing folder
    // and would leave the old contents in place.
    if (Exists(m_root)) {
        RunUnix("/bin/rm", {"-rf", UnixPath(m_root)});
        WaitUntil([&] { return !Exists(m_root); });
    }
    ::CreateDirectoryW(m_root.c_str(), nullptr);
}

CTestTree::~CTestTree()
{
    // rm removes a symbolic link itself and does not follow it, so link targets outside the tree
    // survive.
    RunUnix("/bin/rm", {"-rf", UnixPath(m_root)});
    WaitUntil([&] { return !Exists(m_root); });
}

void CTestTree::MakeFolder(const std::wstring& relative) const
{
    EXPECT_TRUE(::CreateDirectoryW(Path(relative).c_str(), nullptr)) << testing::PrintToString(relative);
}

void CTestTree::MakeFile(const std::wstring& relative, const char* content, DWORD dwAttributes) const
{
    const std::wstring path = Path(relative);
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed ASSERT leaves only this function; the calling test records the failure and runs on.
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(h, content, static_cast<DWORD>(strlen(content)), &written, nullptr);
    ::CloseHandle(h);
    if (dwAttributes)
        ::SetFileAttributesW(path.c_str(), dwAttributes);
}

bool CTestTree::PlantLink(const std::wstring& relative, const std::wstring& target) const
{
    const std::string unixTarget = UnixPath(target);
    const std::string unixLink = UnixPath(Path(relative));
    // Without a Unix path for both ends there is nothing to hand to ln, so this fails at once
    // instead of waiting out the five seconds.
    if (unixTarget.empty() || unixLink.empty() || RunUnix("/bin/ln", {"-s", unixTarget, unixLink}) < 0)
        return false;
    // The targets exist, so the link shows once it is made.
    return WaitUntil([&] { return Exists(Path(relative)); });
}

bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Reads at most 256 bytes, enough for short test contents. A file that cannot be opened gives a
// marker text, so a comparison does not mistake it for an empty file.
std::string ReadAll(const std::wstring& path)
{
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "<missing>";
    char buffer[256];
    DWORD read = 0;
    ::ReadFile(h, buffer, sizeof(buffer), &read, nullptr);
    ::CloseHandle(h);
    return std::string(buffer, read);
}
