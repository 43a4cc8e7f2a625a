/*
 * Starts one program without arguments by making its quoted path the whole command line, after
 * checking that the path can be quoted.
 */
#include "protocol/StartProgram.h"

#include "base/FixedText.h"
#include "store/StorePaths.h"
#include "framework/Handles.h"

#include <windows.h>

#include <string_view>

bool StartProgram(const wchar_t* pszPath)
{
    PathText own;
    if (!pszPath) {
        if (!ModulePath(own))
            return false;
        pszPath = own;
    }
    const std::wstring_view path = TextOf(pszPath, kPathChars);
    // A quote inside would end the quoted path early and turn the rest into arguments.
    if (path.empty() || path.size() >= kPathChars || path.find(L'"') != std::wstring_view::npos)
        return false;
    // Fits exactly: at most kPathChars - 1 characters of path, two quotes and the terminator.
    wchar_t commandLine[kPathChars + 2];
    if (!ComposeFitting(commandLine, kPathChars + 2, {L"\"", path, L"\""}))
        return false;

    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, IDLE_PRIORITY_CLASS, nullptr, nullptr, &si,
                          &pi))
        return false;
    // Takes over both handles and releases them on return; closing them does not end the started
    // program.
    COwnedProcessInfo started(pi);
    return true;
}
