// Usage statistics: each event counts itself in Statistic.ini under the install folder and sends
// one GET to the statistics server from a short-lived worker; the reply is not read.
#pragma once

#include "framework/Handles.h"
#include "setup/StatisticsRules.h"

#include <windows.h>

// The application object's two manual-reset events.
struct CPingEvents {
    HANDLE m_hArgumentTaken;  // set by the worker once it holds its copy of the address
    HANDLE m_hPingFinished;   // set by the worker when its request is over; never reset
};

// Counts (the counter is written before and whatever becomes of the request) and starts the
// ping worker; returns once the worker holds its copy of the address, with ArgumentTaken clear
// again. The worker's thread, for a caller about to end the process to wait for; empty when no
// worker was started, and then nothing will set PingFinished.
COwnedHandle ReportEvent(ProfileKey counter, const wchar_t* pszBaseAddress, const CPingEvents& events);

// ReportEvent with the event's counter and address on the StatisticsHost setting.
COwnedHandle ReportStatisticsEvent(StatisticsEvent event, const CPingEvents& events);

// The worker thread routine: takes the parameter ReportEvent hands it, sends the ping, returns 0.
DWORD WINAPI PingWorker(void* pParam);
