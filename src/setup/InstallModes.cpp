#include "setup/InstallModes.h"

#include "store/DisableDays.h"
#include "setup/Install.h"
#include "setup/Statistics.h"
#include "net/HttpLimitsRules.h"

#include <windows.h>

void WaitForPing(const CPingEvents& events, HANDLE hWorker)
{
    // The ping keeps to its own limits; the margin covers what they cannot bound (a name lookup).
    constexpr DWORD kMarginMs = 5000;
    constexpr DWORD kThreadEndMs = 2000;
    if (::WaitForSingleObject(events.m_hPingFinished,
                              TimeLimitsFor(HttpCaller::StatisticsPing).nTransferMs + kMarginMs) == WAIT_OBJECT_0)
        ::WaitForSingleObject(hWorker, kThreadEndMs);
}

void ReportAndWaitForPing(StatisticsEvent event, const CPingEvents& events)
{
    if (const COwnedHandle worker = ReportStatisticsEvent(event, events))
        WaitForPing(events, worker.Get());
}

void RunInstallMode(const CPingEvents& events)
{
    // Nothing is counted into a folder the launcher could not make its own.
    if (!Install())
        return;
    WriteDisableDays();
    ReportAndWaitForPing(StatisticsEvent::Install, events);
}
