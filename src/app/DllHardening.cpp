#include "app/DllHardening.h"

#include <windows.h>

void RestrictDllSearch()
{
    // Looked up at run time: older systems without the update that brings it keep SetDllDirectoryW.
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const HMODULE hKernel = ::GetModuleHandleW(L"kernel32.dll");
    const auto setDefault = hKernel ? reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void*>(
                                          ::GetProcAddress(hKernel, "SetDefaultDllDirectories")))
                                    : nullptr;
    if (setDefault)
        setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Takes the current directory out of the search order either way.
    ::SetDllDirectoryW(L"");
    ::SetSearchPathMode(BASE_SEARCH_PATH_ENABLE_SAFE_SEARCHMODE | BASE_SEARCH_PATH_PERMANENT);
}
