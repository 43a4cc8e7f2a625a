/*
 * Defines one process-wide wide string, empty until other code assigns it.
 */
#include "browser/GameAddress.h"

std::wstring g_GameAddress;
