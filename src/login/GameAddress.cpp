/*
 * Holds the process's one game address, empty until code assigns it.
 */
#include "login/GameAddress.h"

std::wstring g_GameAddress;
