// The one-shot launch modes end with their statistics report: the process ends once it is over.
#pragma once

#include "setup/StatisticsRules.h"

#include <windows.h>

struct CPingEvents;

// Waits until the started report's request is over, or a little longer than the ping's own time
// limits allow: a process that ends then loses the report, as a closed main window does.
// Then it waits a moment more for the worker's thread itself: under Wine a process that ends while
// that thread is still on its way out (through WinInet's thread detach) can die of a segfault.
void WaitForPing(const CPingEvents& events, HANDLE hWorker);
// Reports the event and, when its worker runs, waits for its request as WaitForPing does.
void ReportAndWaitForPing(StatisticsEvent event, const CPingEvents& events);

// Installs, then writes DisableDays and reports the installation when the installation succeeded.
void RunInstallMode(const CPingEvents& events);
