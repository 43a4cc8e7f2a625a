// The address the game window of this process opens: WebGamePageAddress until an accepted
// "loadgame" of the login page replaces it, just before the login window ends with IDOK.
#pragma once

#include <string>

extern std::wstring g_GameAddress;
