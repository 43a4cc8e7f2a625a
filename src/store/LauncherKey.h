// The launcher's registry key, HKEY_LOCAL_MACHINE "Software\Morvane\GameLogin\Kavrin": opened (and
// created when missing) for each access and closed right after it.
#pragma once

#include "framework/Handles.h"

#include <windows.h>

// KEY_READ or KEY_WRITE; an empty key when it cannot be opened.
COwnedRegKey OpenLauncherKey(REGSAM access);

// Reads a REG_BINARY value of at most cb bytes (cb up to 64) into data; leaves data untouched and
// returns false when the value is missing, of another type or larger.
bool ReadBinaryValue(HKEY hKey, const wchar_t* pszName, void* data, DWORD cb);

// One access each: open, read or write, close.
bool ReadLauncherBinary(const wchar_t* pszName, void* data, DWORD cb);
bool WriteLauncherBinary(const wchar_t* pszName, const void* data, DWORD cb);
