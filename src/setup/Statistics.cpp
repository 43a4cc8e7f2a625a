/*
 * Counts an event, puts the new count into the report address and requests that address from a
 * worker thread. ReportStatisticsEvent picks the counter and base address, and ReportEvent does
 * the counting and starts PingWorker. The two events are shared by all reports, so two calls must
 * not overlap while an address is being handed over.
 */
#include "setup/Statistics.h"

#include "base/AppConstants.h"
#include "store/Profile.h"
#include "store/ServerSettings.h"
#include "framework/Handles.h"
#include "net/HttpGet.h"

namespace {

// Lives in ReportEvent's frame until the worker has set ArgumentTaken.
struct CPingParam {
    const wchar_t* m_pszAddress;
    HANDLE m_hArgumentTaken;
    HANDLE m_hPingFinished;  // the worker's own duplicate: the application may close its event first
};

}  // namespace

DWORD WINAPI PingWorker(void* pParam)
{
    const CPingParam& param = *static_cast<const CPingParam*>(pParam);
    AddressText address = {};
    ::lstrcpynW(address, param.m_pszAddress, static_cast<int>(kAddressChars));
    const HANDLE hPingFinished = param.m_hPingFinished;
    ::SetEvent(param.m_hArgumentTaken);  // param is gone from here on

    HttpGet(CHttpRequest(HttpCaller::StatisticsPing, address));
    ::SetEvent(hPingFinished);
    ::CloseHandle(hPingFinished);
    return 0;
}

COwnedHandle ReportEvent(ProfileKey counter, const wchar_t* pszBaseAddress, const CPingEvents& events)
{
    const uint32_t count = IncrementStatisticCounter(counter);
    AddressText address = {};
    if (!pszBaseAddress || !MakeReportAddress(pszBaseAddress, count, address, kAddressChars))
        return {};
    if (!events.m_hArgumentTaken || !events.m_hPingFinished)
        return {};

    // ArgumentTaken must be clear here: were it still set, the wait below would end before the
    // worker had copied the address out of this frame.
    CPingParam param = {address, events.m_hArgumentTaken, nullptr};
    const HANDLE hProcess = ::GetCurrentProcess();
    if (!::DuplicateHandle(hProcess, events.m_hPingFinished, hProcess, &param.m_hPingFinished, 0, FALSE,
                           DUPLICATE_SAME_ACCESS))
        return {};
    COwnedHandle worker(::CreateThread(nullptr, 0, PingWorker, &param, 0, nullptr));
    // A started worker owns the duplicated handle and closes it; without a thread it has to be
    // closed here.
    if (!worker) {
        ::CloseHandle(param.m_hPingFinished);
        return {};
    }
    ::WaitForSingleObject(events.m_hArgumentTaken, INFINITE);
    ::ResetEvent(events.m_hArgumentTaken);
    return worker;
}

COwnedHandle ReportStatisticsEvent(StatisticsEvent event, const CPingEvents& events)
{
    const CServerSettings settings = LoadServerSettings();
    AddressText base = {};
    if (!MakeReportBaseAddress(event, settings.Value(ServerSetting::StatisticsHost), base, kAddressChars)) {
        // ReportEvent is not reached on this path, so the event is counted here, once, although no
        // ping goes out.
        IncrementStatisticCounter(CounterOf(event));
        return {};
    }
    return ReportEvent(CounterOf(event), base, events);
}
