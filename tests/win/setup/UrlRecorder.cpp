// Stands in for the web browser: registered in a test machine as the handler of an address
// scheme, it appends its command line (UTF-8, one line) to "opened.txt" beside itself.
#include <windows.h>

#include <string>

int wmain(int, wchar_t**)
{
    wchar_t self[MAX_PATH];
    const DWORD cch = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (cch == 0 || cch >= MAX_PATH)
        return 1;
    std::wstring log(self);
    log = log.substr(0, log.rfind(L'\\') + 1) + L"opened.txt";
    const wchar_t* commandLine = ::GetCommandLineW();
    char line[4096];
    int cb = ::WideCharToMultiByte(CP_UTF8, 0, commandLine, -1, line, sizeof(line) - 2, nullptr, nullptr);
    if (cb <= 0)
        return 1;
    line[cb - 1] = '\n';
    HANDLE h = ::CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 1;
    DWORD cbWritten = 0;
    ::WriteFile(h, line, static_cast<DWORD>(cb), &cbWritten, nullptr);
    ::CloseHandle(h);
    return 0;
}
