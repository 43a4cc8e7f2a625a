// Stands in for the web browser: registered in a test machine as the handler of an address
// scheme, it appends the show command it was given and its command line (UTF-8) to "opened.txt"
// beside itself, one line per start: "show=<n> <command line>". With URL_RECORDER_LOG set in its
// environment it appends to that file instead (a planted copy may sit in a folder it cannot write).
// The name of the program that started it goes to "<log>.parents", one line per start: who asked
// the shell to open the address.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>

namespace {

std::wstring ParentName()
{
    HANDLE hSnap = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (hSnap == INVALID_HANDLE_VALUE)
        return L"?";
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    DWORD parent = 0;
    for (BOOL b = ::Process32FirstW(hSnap, &entry); b; b = ::Process32NextW(hSnap, &entry)) {
        if (entry.th32ProcessID == ::GetCurrentProcessId())
            parent = entry.th32ParentProcessID;
    }
    std::wstring name = L"?";
    entry.dwSize = sizeof(entry);
    for (BOOL b = ::Process32FirstW(hSnap, &entry); b && parent; b = ::Process32NextW(hSnap, &entry)) {
        if (entry.th32ProcessID == parent)
            name = entry.szExeFile;
    }
    ::CloseHandle(hSnap);
    return name;
}

void AppendLine(const std::wstring& path, const char* line, int cb)
{
    HANDLE h = ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    DWORD cbWritten = 0;
    ::WriteFile(h, line, static_cast<DWORD>(cb), &cbWritten, nullptr);
    ::CloseHandle(h);
}

}  // namespace

int wmain(int, wchar_t**)
{
    wchar_t self[MAX_PATH];
    const DWORD cch = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (cch == 0 || cch >= MAX_PATH)
        return 1;
    std::wstring log(self);
    log = log.substr(0, log.rfind(L'\\') + 1) + L"opened.txt";
    wchar_t configured[MAX_PATH];
    const DWORD cchConfigured = ::GetEnvironmentVariableW(L"URL_RECORDER_LOG", configured, MAX_PATH);
    if (cchConfigured > 0 && cchConfigured < MAX_PATH)
        log = configured;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    ::GetStartupInfoW(&si);
    char line[4096];
    int cb = std::snprintf(line, 32, "show=%u ", (si.dwFlags & STARTF_USESHOWWINDOW) ? si.wShowWindow : 0u);
    const int cbText = ::WideCharToMultiByte(CP_UTF8, 0, ::GetCommandLineW(), -1, line + cb,
                                             static_cast<int>(sizeof(line)) - cb - 2, nullptr, nullptr);
    if (cbText <= 0)
        return 1;
    cb += cbText;
    line[cb - 1] = '\n';
    char parent[MAX_PATH * 3 + 2];
    const int cbParent =
        ::WideCharToMultiByte(CP_UTF8, 0, ParentName().c_str(), -1, parent, MAX_PATH * 3, nullptr, nullptr);
    if (cbParent > 0) {
        parent[cbParent - 1] = '\n';
        AppendLine(log + L".parents", parent, cbParent);
    }
    AppendLine(log, line, cb);
    return 0;
}
