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

// Another program typing: Ctrl+B with its four events in one call, so they arrive together.
int TypeCtrlB()
{
    INPUT events[4] = {};
    const WORD keys[4] = {VK_CONTROL, 'B', 'B', VK_CONTROL};
    for (int i = 0; i < 4; ++i) {
        events[i].type = INPUT_KEYBOARD;
        events[i].ki.wVk = keys[i];
        events[i].ki.wScan = static_cast<WORD>(::MapVirtualKeyW(keys[i], MAPVK_VK_TO_VSC));
        events[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    return ::SendInput(4, events, sizeof(INPUT)) == 4 ? 0 : 1;
}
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
    if (role == L"/typist")
        return TypeCtrlB();
    if (role == L"/update")
        return RunUpdaterChild();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
