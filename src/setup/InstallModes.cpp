#include "setup/InstallModes.h"

#include "store/DisableDays.h"
#include "setup/Install.h"
#include "setup/Statistics.h"
#include "net/HttpLimitsRules.h"

#include <windows.h>

void WaitForPing(const CPingEvents& events)
{
    // The ping keeps to its own limits; the margin covers what they cannot bound (a name lookup).
    constexpr DWORD kMarginMs = 5000;
    ::WaitForSingleObject(events.m_hPingFinished, TimeLimitsFor(HttpCaller::StatisticsPing).nTransferMs + kMarginMs);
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
