// The server settings in force: the compiled defaults with the administrator's values from
// HKEY_LOCAL_MACHINE "Software\Morvane\GameLogin\Servers" (REG_SZ, one value per setting).
#pragma once

#include "store/ServerSettingsRules.h"

// Read afresh at each call; a missing key or value keeps the defaults.
CServerSettings LoadServerSettings();
