#include "app/DllHardening.h"
#include "app/QuillonApp.h"

#include <windows.h>

namespace {
CQuillonApp g_App;
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    RestrictDllSearch();
    return g_App.RunApplication();
}
