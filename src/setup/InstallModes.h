// The one-shot launch modes end with their statistics report: the process ends once it is over.
#pragma once

#include "setup/StatisticsRules.h"

struct CPingEvents;

// Waits without time-out until the started report's request is over.
void WaitForPing(const CPingEvents& events);
// Reports the event and, when its worker runs, waits without time-out until its request is over.
void ReportAndWaitForPing(StatisticsEvent event, const CPingEvents& events);

// Installs, then writes DisableDays and reports the installation when the installation succeeded.
void RunInstallMode(const CPingEvents& events);
