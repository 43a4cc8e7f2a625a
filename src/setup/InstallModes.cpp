#include "setup/InstallModes.h"

#include "store/DisableDays.h"
#include "setup/Install.h"
#include "setup/Statistics.h"

#include <windows.h>

void WaitForPing(const CPingEvents& events)
{
    ::WaitForSingleObject(events.m_hPingFinished, INFINITE);
}

void ReportAndWaitForPing(StatisticsEvent event, const CPingEvents& events)
{
    if (ReportStatisticsEvent(event, events))
        WaitForPing(events);
}

void RunInstallMode(const CPingEvents& events)
{
    // Nothing is counted into a folder the launcher could not make its own.
    if (!Install())
        return;
    WriteDisableDays();
    ReportAndWaitForPing(StatisticsEvent::Install, events);
}
