// Drives the fetch, the statistics ping and the DisableDays value for the end-to-end tests in
// tests/e2e/net, one command per run; prints what it saw as key=value lines (ASCII; texts in hex
// of their UTF-8 bytes), after the line "probe=started".
//
//   net_probe get <caller> <address> [file] [limits=c,i,r,t,w,b]
//                                             HttpGet with that caller's options (and, given, these
//                                             time limits in ms: connect, idle, response, transfer,
//                                             pace window, pace bytes); prints ms, the time it took
//   net_probe cancel <address> <file>         a download cut short from another thread
//   net_probe report <event>                  ReportStatisticsEvent, waiting for the ping
//   net_probe disabledays                     WriteDisableDays
#include "HandleCount.h"
#include "store/DisableDays.h"
#include "setup/Statistics.h"
#include "framework/Handles.h"
#include "framework/Wnd.h"
#include "net/HttpGet.h"
#include "net/HttpSlots.h"

#include <commctrl.h>
#include <windows.h>
#include <tlhelp32.h>

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

namespace {

std::string Utf8(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int n =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string Hex(std::wstring_view text)
{
    std::string out;
    for (unsigned char c : Utf8(text)) {
        char digits[3];
        std::snprintf(digits, sizeof(digits), "%02x", c);
        out += digits;
    }
    return out;
}

void Print(const std::string& key, const std::string& value)
{
    const std::string line = key + "=" + value + "\n";
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

void Print(const std::string& key, unsigned long long value)
{
    Print(key, std::to_string(value));
}

const std::map<std::wstring, HttpCaller> kCallers = {
    {L"ping", HttpCaller::StatisticsPing},     {L"updateconfig", HttpCaller::UpdateConfig},
    {L"newexe", HttpCaller::NewExecutable},    {L"noticetext", HttpCaller::NoticeText},
    {L"noticepic", HttpCaller::NoticePicture}, {L"hallconfig", HttpCaller::HallConfig},
    {L"hallexe", HttpCaller::HallExecutable},
};

// A static control that remembers every text it is given.
class CLabelRecorder : public CWnd {
public:
    std::vector<std::wstring> m_texts;

protected:
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (uMsg == WM_SETTEXT && lParam)
            m_texts.emplace_back(reinterpret_cast<const wchar_t*>(lParam));
        return CWnd::WindowProc(uMsg, wParam, lParam);
    }
};

HWND CreateControl(const wchar_t* className)
{
    return ::CreateWindowExW(0, className, L"", WS_POPUP, 0, 0, 200, 20, nullptr, nullptr, nullptr, nullptr);
}

DWORD CountOwnThreads()
{
    COwnedHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    DWORD count = 0;
    for (BOOL more = ::Thread32First(snapshot.Get(), &entry); more; more = ::Thread32Next(snapshot.Get(), &entry))
        count += entry.th32OwnerProcessID == ::GetCurrentProcessId() ? 1 : 0;
    return count;
}

// Threads the fetch left running: the sending helper ends at once, so a thread still there after a
// moment is one that holds on to the fetch's connection.
DWORD ThreadsLeftAfter(DWORD nBefore)
{
    const ULONGLONG deadline = ::GetTickCount64() + 1500;
    DWORD nNow = CountOwnThreads();
    while (nNow > nBefore && ::GetTickCount64() < deadline) {
        ::Sleep(20);
        nNow = CountOwnThreads();
    }
    return nNow > nBefore ? nNow - nBefore : 0;
}

bool ParseLimits(const std::wstring& text, HttpTimeLimits& limits)
{
    uint32_t values[6] = {};
    if (std::swscanf(text.c_str(), L"limits=%u,%u,%u,%u,%u,%u", &values[0], &values[1], &values[2], &values[3],
                     &values[4], &values[5]) != 6)
        return false;
    limits = {values[0], values[1], values[2], values[3], values[4], values[5]};
    return true;
}

int Get(const std::wstring& callerName, const wchar_t* pszAddress, const wchar_t* pszFile, const wchar_t* pszLimits)
{
    const auto caller = kCallers.find(callerName);
    if (caller == kCallers.end())
        return 2;
    CHttpRequest request(caller->second, pszAddress);
    if (pszLimits && !ParseLimits(pszLimits, request.m_limits))
        return 2;
    wchar_t memory[kMemorySinkChars] = {};
    request.m_pszMemory = memory;
    request.m_pszFilePath = pszFile;

    HWND hBar = CreateControl(PROGRESS_CLASSW);
    HWND hLabel = CreateControl(L"STATIC");
    CLabelRecorder label;
    label.SubclassWindow(hLabel);
    request.m_hProgressBar = hBar;
    request.m_hProgressLabel = hLabel;
    ::SendMessageW(hBar, PBM_SETRANGE32, 0, 100);
    ::SendMessageW(hBar, PBM_SETPOS, 0, 0);
    CHttpSlots slots;
    if (request.m_options.bHandleSlots)
        request.m_pSlots = &slots;

    const DWORD nThreads = CountOwnThreads();
    const ULONGLONG start = ::GetTickCount64();
    const bool ok = HttpGet(request);
    const DWORD error = ok ? 0 : ::GetLastError();
    Print("ms", ::GetTickCount64() - start);
    Print("threads_left", ThreadsLeftAfter(nThreads));
    Print("ok", ok ? 1 : 0);
    Print("error", error);
    Print("text", Hex(memory));
    Print("pos", static_cast<unsigned long long>(::SendMessageW(hBar, PBM_GETPOS, 0, 0)));
    Print("labels", label.m_texts.size());
    std::string labels;
    for (const std::wstring& text : label.m_texts)
        labels += (labels.empty() ? "" : ",") + Hex(text);
    Print("label_texts", labels);
    Print("slots_empty", !slots.Get(CHttpSlots::Root) && !slots.Get(CHttpSlots::Connection) &&
                                 !slots.Get(CHttpSlots::Request) && slots.GetFile() == INVALID_HANDLE_VALUE
                             ? 1
                             : 0);
    return 0;
}

struct CDownload {
    CDownload(const wchar_t* pszAddress, const wchar_t* pszFile) : m_pszAddress(pszAddress), m_pszFile(pszFile) {}
    const wchar_t* m_pszAddress;
    const wchar_t* m_pszFile;
    CHttpSlots m_slots;
    std::atomic<int> m_nResult{-1};  // -1 while HttpGet runs
};

DWORD WINAPI DownloadWorker(void* pParam)
{
    CDownload& download = *static_cast<CDownload*>(pParam);
    CHttpRequest request(HttpCaller::NewExecutable, download.m_pszAddress);
    request.m_pszFilePath = download.m_pszFile;
    request.m_pSlots = &download.m_slots;
    download.m_nResult = HttpGet(request) ? 1 : 0;
    return 0;
}

ULONGLONG FileSize(const wchar_t* pszFile)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!::GetFileAttributesExW(pszFile, GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// One download on a worker, cut short by this thread once some of the body has arrived.
void CancelOnce(const wchar_t* pszAddress, const wchar_t* pszFile, const std::string& prefix)
{
    CDownload download(pszAddress, pszFile);
    // The body goes into "<file>.part" until it is complete.
    const std::wstring part = std::wstring(pszFile) + L".part";
    const DWORD before = CountProcessHandles();
    COwnedHandle worker(::CreateThread(nullptr, 0, DownloadWorker, &download, 0, nullptr));
    for (int i = 0; i < 500 && FileSize(part.c_str()) == 0; ++i)
        ::Sleep(10);
    const ULONGLONG sizeAtCancel = FileSize(part.c_str());
    const ULONGLONG start = ::GetTickCount64();
    CancelHttpWorker(worker, download.m_slots);
    const ULONGLONG cancelMs = ::GetTickCount64() - start;
    // A second cancel finds nothing left to release.
    CancelHttpWorker(worker, download.m_slots);
    ::Sleep(200);
    Print(prefix + "before", before);
    Print(prefix + "after", CountProcessHandles());
    Print(prefix + "size_at_cancel", sizeAtCancel);
    Print(prefix + "cancel_ms", cancelMs);
    Print(prefix + "result", static_cast<unsigned long long>(download.m_nResult.load() + 1));  // 0: terminated
    Print(prefix + "thread_cleared", worker ? 0 : 1);
    // Nobody may still hold what is left of the file: opening it without sharing must succeed.
    COwnedFile exclusive(::CreateFileW(part.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    Print(prefix + "file_released", exclusive || ::GetLastError() == ERROR_FILE_NOT_FOUND ? 1 : 0);
    Print(prefix + "final_absent", ::GetFileAttributesW(pszFile) == INVALID_FILE_ATTRIBUTES ? 1 : 0);
}

int Cancel(const wchar_t* pszAddress, const wchar_t* pszFile)
{
    // The first run loads WinInet and whatever it keeps for the process.
    CancelOnce(pszAddress, pszFile, "warm_");
    CancelOnce(pszAddress, pszFile, "");
    Print("part_size", FileSize((std::wstring(pszFile) + L".part").c_str()));
    return 0;
}

int Report(const std::wstring& eventName)
{
    const std::map<std::wstring, StatisticsEvent> events = {
        {L"install", StatisticsEvent::Install},
        {L"sibling", StatisticsEvent::SiblingSite},
        {L"start", StatisticsEvent::Start},
        {L"uninstall", StatisticsEvent::Uninstall},
    };
    const auto event = events.find(eventName);
    if (event == events.end())
        return 2;
    COwnedHandle argumentTaken(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    COwnedHandle pingFinished(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const COwnedHandle worker = ReportStatisticsEvent(event->second, {argumentTaken.Get(), pingFinished.Get()});
    const bool started = static_cast<bool>(worker);
    Print("started", started ? 1 : 0);
    Print("argument_taken_clear", ::WaitForSingleObject(argumentTaken.Get(), 0) == WAIT_TIMEOUT ? 1 : 0);
    Print("finished", started && ::WaitForSingleObject(pingFinished.Get(), 30000) == WAIT_OBJECT_0 ? 1 : 0);
    // As the launcher does before it ends: the worker's own end, not only its request's.
    if (started)
        ::WaitForSingleObject(worker.Get(), 2000);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // First of all: the harness tells a run that reached the program from one Wine never started.
    Print("probe", "started");
    if (argc < 2)
        return 2;
    const std::wstring command = argv[1];
    if (command == L"get" && argc >= 4) {
        std::vector<const wchar_t*> rest(argv + 4, argv + argc);
        const wchar_t* pszLimits = nullptr;
        if (!rest.empty() && std::wstring(rest.back()).rfind(L"limits=", 0) == 0) {
            pszLimits = rest.back();
            rest.pop_back();
        }
        return Get(argv[2], argv[3], rest.empty() ? nullptr : rest[0], pszLimits);
    }
    if (command == L"cancel" && argc >= 4)
        return Cancel(argv[2], argv[3]);
    if (command == L"report" && argc >= 3)
        return Report(argv[2]);
    if (command == L"disabledays") {
        Print("ok", WriteDisableDays() ? 1 : 0);
        return 0;
    }
    return 2;
}
