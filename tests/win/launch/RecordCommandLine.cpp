// Stands in for a program the launcher asks the shell to start (a browser): writes its whole
// command line (UTF-8) and the show command it was given to "command-line.txt" beside itself.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain()
{
    wchar_t path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return 2;
    std::wstring out(path);
    out.resize(out.rfind(L'\\') + 1);
    out += L"command-line.txt";

    const wchar_t* line = ::GetCommandLineW();
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(bytes > 0 ? bytes : 1, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8.data(), bytes, nullptr, nullptr);
    FILE* f = _wfopen(out.c_str(), L"wb");
    if (!f)
        return 3;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    ::GetStartupInfoW(&si);
    std::fprintf(f, "%s\nshow=%u\n", utf8.c_str(), (si.dwFlags & STARTF_USESHOWWINDOW) ? si.wShowWindow : 0u);
    std::fclose(f);
    return 0;
}
