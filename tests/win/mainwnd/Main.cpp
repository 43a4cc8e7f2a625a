// The test program, or one of the main window's children when the main window started it.
#include "ScriptedChild.h"

#include "framework/App.h"

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>

namespace {
// The application object the message boxes take their default owner from.
CWinApp g_app;
}  // namespace

int main(int argc, char** argv)
{
    int nArgs = 0;
    LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &nArgs);
    const std::wstring role = args && nArgs > 1 ? args[1] : L"";
    const std::wstring peer = args && nArgs > 2 ? args[2] : L"";
    ::LocalFree(args);
    if (role == L"/newgm")
        return RunScriptedChild(peer);
    if (role == L"/update")
        return RunUpdaterChild();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
