#include "framework/App.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    CWinApp* pApp = CWinApp::Instance();
    return pApp ? pApp->RunApplication() : 1;
}
