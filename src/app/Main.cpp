#include "app/DllHardening.h"
#include "app/QuillonApp.h"

#include <windows.h>

#include <cstdlib>
#include <exception>

namespace {
CQuillonApp g_App;
}

// The runtime's default handler for an exception nobody caught names the exception's type on a
// console the launcher does not have, and links 40 KB of demangler for it; defined here (an object
// of the executable itself, linked before the runtime's archive) it ends the process the same way.
namespace __gnu_cxx {
void __verbose_terminate_handler()
{
    std::abort();
}
}  // namespace __gnu_cxx

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    RestrictDllSearch();
    return g_App.RunApplication();
}
