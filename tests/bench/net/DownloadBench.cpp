// Benchmark: the launcher's download path (HttpGet on a worker thread, a live progress bar and
// label on the window thread, as the update and game-hall windows run it) against the floor: a bare
// WinInet loop on one thread that asks what has arrived (InternetQueryDataAvailable, as the
// launcher does) and reads and writes it in pieces of up to 64 KiB.
//
//   bench_download bare <address> <chunk> <file>       chunk ignored: 64 KiB pieces
//   bench_download plain <address> <chunk> <file>      the same without asking first (for reference)
//   bench_download worker <address> <chunk> <file>     chunk 512: bar only; 1024: bar and label
//   bench_download fetch <address> <chunk> <file>      HttpGet on this thread without progress
//
// Prints "seconds=<s> bytes=<n>". tests/bench/net/run_bench.py runs them alternated against the
// stand-in server and reports the ratios' medians with their minimum and maximum.
#include "framework/Handles.h"
#include "net/HttpGet.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr DWORD kBarePieceBytes = 64 * 1024;

void Print(double seconds, unsigned long long bytes)
{
    char line[96];
    const int n = std::snprintf(line, sizeof(line), "seconds=%.4f bytes=%llu\n", seconds, bytes);
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(n), &written, nullptr);
}

double Now()
{
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

unsigned long long FileSize(const wchar_t* pszFile)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(pszFile, GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

int Bare(const wchar_t* pszAddress, const wchar_t* pszFile, bool bAskFirst)
{
    // "http://host:port/object"
    std::wstring rest = std::wstring(pszAddress).substr(7);
    const size_t slash = rest.find(L'/');
    std::wstring host = rest.substr(0, slash);
    const std::wstring object = slash == std::wstring::npos ? L"" : rest.substr(slash + 1);
    INTERNET_PORT port = 80;
    if (const size_t colon = host.find(L':'); colon != std::wstring::npos) {
        port = static_cast<INTERNET_PORT>(std::wcstoul(host.c_str() + colon + 1, nullptr, 10));
        host.resize(colon);
    }
    const double start = Now();
    COwnedInternet root(::InternetOpenW(L"Dovra", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    COwnedInternet connection(
        ::InternetConnectW(root.Get(), host.c_str(), port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    COwnedInternet request(::HttpOpenRequestW(connection.Get(), L"GET", object.c_str(), L"HTTP/1.1", nullptr, nullptr,
                                              INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0));
    if (!request || !::HttpSendRequestW(request.Get(), nullptr, 0, nullptr, 0))
        return 1;
    COwnedFile file(::CreateFileW(pszFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    static BYTE piece[kBarePieceBytes];
    unsigned long long total = 0;
    for (;;) {
        DWORD available = kBarePieceBytes;
        if (bAskFirst && (!::InternetQueryDataAvailable(request.Get(), &available, 0, 0) || available == 0))
            break;
        DWORD nRead = 0;
        if (!::InternetReadFile(request.Get(), piece, std::min<DWORD>(available, kBarePieceBytes), &nRead) ||
            nRead == 0)
            break;
        DWORD nWritten = 0;
        ::WriteFile(file.Get(), piece, nRead, &nWritten, nullptr);
        total += nRead;
    }
    Print(Now() - start, total);
    return 0;
}

struct CWorkerDownload {
    const wchar_t* m_pszAddress;
    const wchar_t* m_pszFile;
    HWND m_hBar;
    HWND m_hLabel;
    unsigned m_nChunk;
    bool m_bOk = false;
};

DWORD WINAPI Worker(void* pParam)
{
    auto& download = *static_cast<CWorkerDownload*>(pParam);
    CHttpRequest request(download.m_nChunk == 1024 ? HttpCaller::HallExecutable : HttpCaller::NewExecutable,
                         download.m_pszAddress);
    request.m_pszFilePath = download.m_pszFile;
    request.m_hProgressBar = download.m_hBar;
    request.m_hProgressLabel = download.m_hLabel;
    // The bench's own allowed host: the address it is given.
    const std::vector<std::wstring> domains = {L"127.0.0.1"};
    request.m_pAllowedDomains = &domains;
    download.m_bOk = HttpGet(request);
    return 0;
}

int FetchHere(const wchar_t* pszAddress, unsigned nChunk, const wchar_t* pszFile)
{
    CWorkerDownload download{pszAddress, pszFile, nullptr, nullptr, nChunk};
    const double start = Now();
    Worker(&download);
    const double seconds = Now() - start;
    if (!download.m_bOk)
        return 1;
    Print(seconds, FileSize(pszFile));
    return 0;
}

int WithWorker(const wchar_t* pszAddress, unsigned nChunk, const wchar_t* pszFile)
{
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&icc);
    COwnedWindow frame(::CreateWindowExW(0, L"STATIC", L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 300, 60, nullptr, nullptr,
                                         nullptr, nullptr));
    COwnedWindow bar(::CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 10, 10, 280, 12, frame.Get(),
                                       nullptr, nullptr, nullptr));
    COwnedWindow label(::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 30, 280, 16, frame.Get(),
                                         nullptr, nullptr, nullptr));
    CWorkerDownload download{pszAddress, pszFile, bar.Get(), label.Get(), nChunk};
    const double start = Now();
    COwnedHandle worker(::CreateThread(nullptr, 0, Worker, &download, 0, nullptr));
    const HANDLE hWorker = worker.Get();
    while (::MsgWaitForMultipleObjects(1, &hWorker, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
    }
    const double seconds = Now() - start;
    if (!download.m_bOk)
        return 1;
    Print(seconds, FileSize(pszFile));
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 5)
        return 2;
    const std::wstring mode = argv[1];
    const unsigned nChunk = std::wcstoul(argv[3], nullptr, 10) == 1024 ? 1024 : 512;
    if (mode == L"bare")
        return Bare(argv[2], argv[4], true);
    if (mode == L"plain")
        return Bare(argv[2], argv[4], false);
    if (mode == L"worker")
        return WithWorker(argv[2], nChunk, argv[4]);
    if (mode == L"fetch")
        return FetchHere(argv[2], nChunk, argv[4]);
    return 2;
}
