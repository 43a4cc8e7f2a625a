// Removal of the launcher after the user confirmed it.
#pragma once

#include "framework/Handles.h"

struct CPingEvents;

// Deletes the launcher's registry key and shortcuts (and the start-menu folder once it is empty),
// starts the self-delete script, reports the uninstallation and shows the final message. No step's
// failure stops the next. The report's worker when it runs, so the caller must wait for it.
COwnedHandle RunUninstall(const CPingEvents& events);

// Mode Uninstall: asks "确定要移除 MorvaneTessaly极速登录器吗？"; on "是" uninstalls and waits for
// the uninstallation's report. Any other answer changes nothing.
void RunUninstallMode(const CPingEvents& events);
