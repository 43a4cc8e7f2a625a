// A fresh folder under the temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

class CTestFolder {
public:
    explicit CTestFolder(const std::wstring& name)
    {
        wchar_t temp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, temp);
        // The process id keeps parallel runs apart. Within one process the name must be unique
        // among live objects, since a second object of the same name empties the first one's
        // folder.
        m_path = std::wstring(temp) + L"kavrin-setup-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + name;
        Remove();
        ::CreateDirectoryW(m_path.c_str(), nullptr);
    }
    // A copy would delete the folder when it dies, while the other object still uses it.
    CTestFolder(const CTestFolder&) = delete;
    CTestFolder& operator=(const CTestFolder&) = delete;
    ~CTestFolder() { Remove(); }

    const std::wstring& Path() const { return m_path; }
    // Only joins the text and creates nothing. The name may hold several levels, such as
    // sub\b.txt, but the caller must make the folders between.
    std::wstring operator/(const std::wstring& name) const { return m_path + L"\\" + name; }

private:
    void Remove()
    {
        std::wstring from = m_path + L'\0';  // double-terminated list
        SHFILEOPSTRUCTW op = {};
        op.wFunc = FO_DELETE;
        op.pFrom = from.c_str();
        // No dialogs: a confirmation or error box would hang an unattended run. Deleting a folder
        // that does not exist yet thus passes quietly in the constructor.
        op.fFlags = FOF_NO_UI;
        ::SHFileOperationW(&op);
    }

    std::wstring m_path;
};

inline bool WriteTestFile(const std::wstring& path, const char* text = "x")
{
    // CREATE_ALWAYS empties an existing file. The parent folder must exist, otherwise the open
    // fails and the result is false.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD cb = 0;
    ::WriteFile(h, text, static_cast<DWORD>(strlen(text)), &cb, nullptr);
    ::CloseHandle(h);
    return true;
}

inline bool Exists(const std::wstring& path)
{
    // True for folders as well as files.
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::string ReadTestFile(const std::wstring& path)
{
    // The wide sharing lets a test read a file that another process still holds open for writing.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
    // An absent file and an empty one both read as an empty string; use Exists to tell them apart.
    if (h == INVALID_HANDLE_VALUE)
        return std::string();
    std::string text;
    char buffer[4096];
    DWORD cb = 0;
    // At the end of the file ReadFile succeeds with zero bytes, so the count has to be checked as
    // well as the result.
    while (::ReadFile(h, buffer, sizeof(buffer), &cb, nullptr) && cb > 0)
        text.append(buffer, cb);
    ::CloseHandle(h);
    return text;
}

// Polls until the predicate holds or the time is up.
template <typename Predicate>
bool WaitFor(Predicate predicate, DWORD msTimeout = 20000)
{
    // The predicate is tested before the clock, so it runs at least once even with a timeout of 0,
    // and a condition that already holds returns without sleeping.
    const ULONGLONG deadline = ::GetTickCount64() + msTimeout;
    while (!predicate()) {
        if (::GetTickCount64() > deadline)
            return false;
        ::Sleep(50);
    }
    return true;
}
