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
    Install();
    WriteDisableDays();
    ReportAndWaitForPing(StatisticsEvent::Install, events);
}
