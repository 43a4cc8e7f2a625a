/*
 * Runs the installing start and ends it with a statistics ping; the wait has no time-out, so
 * ReportAndWaitForPing enters it only when ReportStatisticsEvent returned true.
 */
#include "app/InstallModes.h"

#include "app/DisableDays.h"
#include "app/Install.h"
#include "app/Statistics.h"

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
