// Opening web links for the player. The launcher runs elevated, and a browser it started itself
// would run elevated too; the desktop shell's own process starts it instead, with the rights the
// player logged on with.
#pragma once

#include <windows.h>

// Asks the desktop shell (its window in the shell windows, its view's Shell.Application) to open
// the address, which must pass IsAllowedWebAddress with the AllowedDomains setting. False when
// the address is refused or no desktop shell answers: then nothing is opened at all, since the
// only other way would start the browser from this elevated process.
bool OpenLinkAsPlayer(const wchar_t* pszAddress, int nShow);
