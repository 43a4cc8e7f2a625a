#include "net/HttpGet.h"

#include "net/DownloadBufferRules.h"
#include "framework/FileEntry.h"
#include "store/ServerSettings.h"
#include "net/HttpLimits.h"
#include "net/HttpSlots.h"
#include "net/KeptPart.h"
#include "net/ResumeRules.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <new>
#include <optional>
#include <string>

namespace {

constexpr wchar_t kUserAgent[] = L"Dovra";
constexpr wchar_t kRequestHeaders[] = L"Accept-Language: zh-cn \r\nContent-Type: application/x-www-form-urlencoded\r\n";
constexpr DWORD kRequestHeadersChars = 74;
static_assert(std::size(kRequestHeaders) - 1 == kRequestHeadersChars);

constexpr unsigned kLargestChunk = 1024;

// Every fetch opens a session of its own, so a kept-alive connection is never used again; yet
// WinInet pools it for a minute, and under Wine a thread of its own with it, whose stack is private
// memory all that time. Servers answer this with a connection that is not pooled.
constexpr wchar_t kCloseConnectionHeader[] = L"Connection: close\r\n";

// The outcome of one step; a failure carries the error to leave as the thread's last error.
struct CStep {
    bool m_bOk;
    DWORD m_nError;
    bool m_bPartKept = false;  // a cut body whose rest can be asked for
};

CStep Ok()
{
    return {true, ERROR_SUCCESS};
}

CStep Failed(DWORD nError)
{
    return {false, nError};
}

CStep LastFailure()
{
    return Failed(::GetLastError());
}

CStep KeepOpened(CHttpSlots& slots, CHttpSlots::Slot slot, HINTERNET hOpened)
{
    if (!hOpened)
        return LastFailure();
    if (!slots.Keep(slot, hOpened))
        return Failed(ERROR_INTERNET_OPERATION_CANCELLED);
    return Ok();
}

// Redirects are followed by hand, so this is the address last requested; tested once more as the
// address the response came from.
bool AnsweredFromAllowedHost(HINTERNET hRequest, const std::vector<std::wstring>& domains)
{
    wchar_t url[INTERNET_MAX_URL_LENGTH + 1] = {};
    DWORD cb = sizeof(url) - sizeof(wchar_t);
    if (!::InternetQueryOptionW(hRequest, INTERNET_OPTION_URL, url, &cb))
        return false;
    const std::optional<std::wstring_view> host = HostOfUrl(std::wstring_view(url, ::lstrlenW(url)));
    return host && IsAllowedHost(*host, domains);
}

std::optional<uint32_t> QueryContentLength(HINTERNET hRequest)
{
    // Taken as text and parsed here: a numeric query turns a garbled header into zero.
    wchar_t text[32] = {};
    DWORD cb = sizeof(text) - sizeof(wchar_t);
    if (!::HttpQueryInfoW(hRequest, HTTP_QUERY_CONTENT_LENGTH, text, &cb, nullptr))
        return std::nullopt;
    return ParseContentLength(std::wstring_view(text, cb / sizeof(wchar_t)));
}

// A header's text when it is there and fits nChars; a longer one is as good as none.
template <size_t nChars>
std::optional<std::wstring> QueryHeaderText(HINTERNET hRequest, DWORD dwInfo)
{
    wchar_t text[nChars + 1] = {};
    DWORD cb = sizeof(text) - sizeof(wchar_t);
    if (!::HttpQueryInfoW(hRequest, dwInfo, text, &cb, nullptr))
        return std::nullopt;
    return std::wstring(text, cb / sizeof(wchar_t));
}

std::optional<std::wstring> QueryValidator(HINTERNET hRequest)
{
    const std::optional<std::wstring> etag = QueryHeaderText<kMaxValidatorChars>(hRequest, HTTP_QUERY_ETAG);
    const std::optional<std::wstring> date = QueryHeaderText<kMaxValidatorChars>(hRequest, HTTP_QUERY_LAST_MODIFIED);
    return ResumeValidator(etag ? std::optional<std::wstring_view>(*etag) : std::nullopt,
                           date ? std::optional<std::wstring_view>(*date) : std::nullopt);
}

std::optional<ContentRange> QueryContentRange(HINTERNET hRequest)
{
    const std::optional<std::wstring> text = QueryHeaderText<64>(hRequest, HTTP_QUERY_CONTENT_RANGE);
    return text ? ParseContentRange(*text) : std::nullopt;
}

CStep CheckResponse(HINTERNET hRequest, uint32_t nMaxBodyBytes, uint32_t& contentLength)
{
    wchar_t status[16] = {};  // 32 bytes
    DWORD cb = sizeof(status) - sizeof(wchar_t);
    if (!::HttpQueryInfoW(hRequest, HTTP_QUERY_STATUS_CODE, status, &cb, nullptr))
        return LastFailure();
    if (!IsAcceptedStatus(std::wstring_view(status, cb / sizeof(wchar_t))))
        return Failed(ERROR_INTERNET_ITEM_NOT_FOUND);
    const std::optional<uint32_t> length = QueryContentLength(hRequest);
    if (!length)
        return Failed(ERROR_HTTP_HEADER_NOT_FOUND);
    if (*length > nMaxBodyBytes)
        return Failed(ERROR_FILE_TOO_LARGE);
    contentLength = *length;
    return Ok();
}

CStep ReadIntoMemory(HINTERNET hRequest, uint32_t contentLength, CTransferPace& pace, wchar_t* pszOut)
{
    if (!pszOut)
        return Failed(ERROR_INVALID_PARAMETER);
    if (!FitsMemorySink(contentLength))
        return Failed(ERROR_INSUFFICIENT_BUFFER);
    char body[kMemorySinkByteLimit] = {};
    DWORD nTotal = 0;
    while (nTotal < contentLength) {
        DWORD nRead = 0;
        if (!ReadChunk(hRequest, body + nTotal, contentLength - nTotal, nRead, pace, nTotal))
            return LastFailure();
        if (nRead == 0)
            break;
        nTotal += nRead;
        if (nTotal < contentLength && !pace.Allows(MonotonicMs(), nTotal))
            return Failed(ERROR_INTERNET_TIMEOUT);
    }
    // A cut record would be taken for the whole one.
    if (nTotal < contentLength)
        return Failed(ERROR_HANDLE_EOF);
    int nChars = 0;
    if (contentLength > 0)
        nChars = ::MultiByteToWideChar(CP_ACP, 0, body, static_cast<int>(contentLength), pszOut,
                                       static_cast<int>(kMemorySinkChars - 1));
    pszOut[nChars > 0 ? nChars : 0] = L'\0';
    return Ok();
}

// The bar and the label hear only of a percentage they do not show yet: a message sent across
// threads costs far more than a chunk's read (under Wine about 0.3 ms against 0.1 ms), so one per
// chunk made the download several times slower than the fetch.
class CProgressSink {
public:
    explicit CProgressSink(const CHttpRequest& request) noexcept : m_request(request) {}

    void Report(uint64_t received, uint32_t contentLength)
    {
        if (m_request.m_options.progress == HttpProgress::None || !m_request.m_hProgressBar)
            return;
        const unsigned percent = ProgressPercent(received, contentLength);
        if (percent == m_nShown)
            return;
        m_nShown = percent;
        ::SendMessageW(m_request.m_hProgressBar, PBM_SETPOS, percent, 0);
        if (m_request.m_options.progress == HttpProgress::BarAndLabel && m_request.m_hProgressLabel) {
            wchar_t label[kProgressLabelChars] = {};
            MakeProgressLabel(percent, label);
            ::SetWindowTextW(m_request.m_hProgressLabel, label);
            ::InvalidateRect(m_request.m_hProgressLabel, nullptr, TRUE);
        }
    }

private:
    const CHttpRequest& m_request;
    unsigned m_nShown = ~0u;  // nothing shown yet
};

bool WriteOut(HANDLE hFile, CDownloadBuffer& buffer)
{
    const DWORD nHeld = static_cast<DWORD>(buffer.HeldBytes());
    DWORD nWritten = 0;
    if (!::WriteFile(hFile, buffer.Held(), nHeld, &nWritten, nullptr))
        return false;
    buffer.WrittenOut();
    if (nWritten == nHeld)
        return true;
    ::SetLastError(ERROR_WRITE_FAULT);
    return false;
}

// The body goes into "<path>.part", made anew, and is renamed over the path only once exactly
// the announced length is in: a failed download leaves no partial file under the final name. A
// resumable download whose body was cut keeps the part (and its record) for the next attempt;
// kept: the part of an earlier attempt that this answer goes on from.
CStep StreamIntoFile(const CHttpRequest& request, CHttpSlots& slots, HINTERNET hRequest, uint32_t contentLength,
                     CTransferPace& pace, std::optional<CKeptPart> kept)
{
    if (!request.m_pszFilePath || !*request.m_pszFilePath)
        return Failed(ERROR_INVALID_PARAMETER);
    const bool bResumable = request.m_options.bResumable;
    const std::wstring partPath = PartPathOf(request.m_pszFilePath);
    // Names made anew, never ones already there: a name planted beforehand as a link to someone's
    // own file, or with access of its own, would hand them what is downloaded (and run elevated).
    // A kept part was opened as the plain file it was made as.
    if (!DeleteFileItself(request.m_pszFilePath))
        return LastFailure();
    uint64_t nOffset = 0;
    uint32_t nWhole = contentLength;
    HANDLE hFile = INVALID_HANDLE_VALUE;
    if (kept) {
        nOffset = kept->point.have;
        nWhole = kept->point.total;
        hFile = kept->file.Release();
    } else {
        hFile = CreateFileAnew(partPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr).Release();
        if (hFile == INVALID_HANDLE_VALUE)
            return LastFailure();
        // Without a validator the rest could not be told from another file's: nothing is kept.
        const std::optional<std::wstring> validator = bResumable ? QueryValidator(hRequest) : std::nullopt;
        if (!validator || contentLength == 0 || !WriteResumeRecord(request.m_pszFilePath, contentLength, *validator))
            DropResumeRecord(request.m_pszFilePath);
    }
    if (!slots.KeepFile(hFile)) {
        DropKeptPart(request.m_pszFilePath);
        return Failed(ERROR_INTERNET_OPERATION_CANCELLED);
    }

    const unsigned nChunk = std::clamp(request.m_options.nChunkBytes, 1u, kLargestChunk);
    std::optional<CDownloadBuffer> buffer;
    try {
        buffer.emplace(kDownloadBufferBytes, nChunk);
    } catch (const std::bad_alloc&) {
        slots.CloseFile();
        DropKeptPart(request.m_pszFilePath);
        return Failed(ERROR_NOT_ENOUGH_MEMORY);
    }
    CProgressSink progress(request);
    DWORD nLoopError = ERROR_SUCCESS;
    bool bWriteFailed = false;
    uint64_t nTotal = nOffset;
    for (;;) {
        DWORD nRead = 0;
        bool bMoreReady = false;
        const unsigned nWanted = BytesToRead(nTotal, nWhole, nChunk);
        if (nWanted > 0 && !ReadChunk(hRequest, buffer->Tail(), nWanted, nRead, pace, nTotal - nOffset, &bMoreReady)) {
            nLoopError = ::GetLastError();
            break;
        }
        buffer->Took(nRead, bMoreReady);
        if (buffer->WantsWriteOut() && !WriteOut(hFile, *buffer)) {
            nLoopError = ::GetLastError();
            bWriteFailed = true;
            break;
        }
        nTotal += nRead;
        progress.Report(nTotal, nWhole);
        if (nTotal == nWhole)
            break;
        const uint64_t nBody = nTotal - nOffset;
        if (::InternetSetFilePointer(hRequest, static_cast<LONG>(nBody & 0xFFFFFFFF), nullptr, FILE_BEGIN, 0) == 0)
            break;
        if (nRead == 0)
            break;
        if (!pace.Allows(MonotonicMs(), nBody)) {
            nLoopError = ERROR_INTERNET_TIMEOUT;
            break;
        }
    }
    // What did arrive goes into the part even when the connection dropped: the next attempt
    // asks for what follows it.
    if (!bWriteFailed && buffer->HeldBytes() > 0 && !WriteOut(hFile, *buffer)) {
        bWriteFailed = true;
        if (nLoopError == ERROR_SUCCESS)
            nLoopError = ::GetLastError();
    }
    slots.CloseFile();
    const bool bComplete = IsCompleteDownload(nTotal, nWhole);
    if (nLoopError == ERROR_SUCCESS && bComplete &&
        ::MoveFileExW(partPath.c_str(), request.m_pszFilePath, MOVEFILE_REPLACE_EXISTING)) {
        DropResumeRecord(request.m_pszFilePath);
        return Ok();
    }
    const DWORD nError = nLoopError != ERROR_SUCCESS ? nLoopError : bComplete ? ::GetLastError() : ERROR_HANDLE_EOF;
    // A dropped connection, not a server that stalled, one the player cancelled or a disk that refused.
    const bool bCut = !bWriteFailed && !bComplete && nTotal > 0 && nError != ERROR_INTERNET_TIMEOUT;
    if (bResumable && bCut && !slots.IsCancelled() && HasResumeRecord(request.m_pszFilePath))
        return {false, nError, true};
    DropKeptPart(request.m_pszFilePath);
    return Failed(nError);
}

// Downloads from the allowed domains (executables, the notice picture) stay out of the browser's
// cache: WinInet would otherwise keep a second copy of every byte there.
DWORD RequestFlags(const HttpOptions& options)
{
    const bool bDownload = options.sink == HttpSink::File && options.bDomainTest;
    return INTERNET_FLAG_RELOAD | (bDownload ? INTERNET_FLAG_NO_CACHE_WRITE : 0);
}

// One hop after another until a response that is no redirect. Every hop's host passes the
// domain test before anything is sent to it; the hops share the response's deadline.
CStep SendFollowingRedirects(const CHttpRequest& request, CHttpSlots& slots, HttpTarget target,
                             const std::vector<std::wstring>& domains, const CDeadline& deadline,
                             const std::wstring& headers)
{
    const HttpOptions& options = request.m_options;
    for (int hop = 0;; ++hop) {
        if (options.bDomainTest && !IsAllowedHost(target.host, domains))
            return Failed(ERROR_INTERNET_INVALID_URL);
        if (deadline.HasPassed())
            return Failed(ERROR_INTERNET_TIMEOUT);
        slots.CloseRequest();
        CStep step = KeepOpened(slots, CHttpSlots::Connection,
                                ::InternetConnectW(slots.Get(CHttpSlots::Root), target.host.c_str(), target.port,
                                                   nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
        if (!step.m_bOk)
            return step;
        step =
            KeepOpened(slots, CHttpSlots::Request,
                       ::HttpOpenRequestW(slots.Get(CHttpSlots::Connection), L"GET", target.object.c_str(), L"HTTP/1.1",
                                          nullptr, nullptr, RequestFlags(options) | INTERNET_FLAG_NO_AUTO_REDIRECT, 0));
        if (!step.m_bOk)
            return step;
        const HINTERNET hRequest = slots.Get(CHttpSlots::Request);
        ApplyTimeLimits(hRequest, request.m_limits);
        ::HttpAddRequestHeadersW(hRequest, kCloseConnectionHeader,
                                 static_cast<DWORD>(std::size(kCloseConnectionHeader) - 1),
                                 HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE);
        DWORD nError = ERROR_SUCCESS;
        if (!SendWithin(slots, headers.c_str(), static_cast<DWORD>(headers.size()), deadline.LeftMs(), nError))
            return Failed(nError);
        if (options.sink == HttpSink::Discard)
            return Ok();
        const std::optional<uint32_t> status = QueryStatusCode(hRequest);
        if (!status || !IsRedirectStatus(*status))
            return Ok();
        // A redirect without a place to go is the answer itself, as WinInet would have left it.
        const std::optional<std::wstring> location = QueryLocation(hRequest);
        if (!location)
            return Ok();
        const std::optional<HttpTarget> next = RedirectTarget(target, *location);
        if (!next || hop >= kMaxRedirectHops)
            return Failed(ERROR_HTTP_REDIRECT_FAILED);
        target = *next;
    }
}

CStep Run(const CHttpRequest& request, CHttpSlots& slots)
{
    const CDeadline response(request.m_limits.nResponseMs);
    CTransferPace pace(request.m_limits, MonotonicMs());
    const HttpOptions& options = request.m_options;
    const std::optional<std::wstring_view> remainder =
        StripScheme(request.m_pszAddress ? request.m_pszAddress : L"", options.scheme);
    if (!remainder)
        return Failed(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    const std::optional<HttpTarget> target = SplitHttpAddress(*remainder);
    if (!target)
        return Failed(ERROR_INTERNET_INVALID_URL);
    std::vector<std::wstring> settingDomains;
    if (options.bDomainTest && !request.m_pAllowedDomains)
        settingDomains = LoadServerSettings().AllowedDomains();
    const std::vector<std::wstring>& domains = request.m_pAllowedDomains ? *request.m_pAllowedDomains : settingDomains;
    if (options.bDomainTest && !IsAllowedHost(target->host, domains))
        return Failed(ERROR_INTERNET_INVALID_URL);

    CStep step = KeepOpened(slots, CHttpSlots::Root,
                            ::InternetOpenW(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!step.m_bOk)
        return step;
    ApplyTimeLimits(slots.Get(CHttpSlots::Root), request.m_limits);
    std::optional<CKeptPart> kept;
    const bool bResumable =
        options.bResumable && options.sink == HttpSink::File && request.m_pszFilePath && *request.m_pszFilePath;
    if (bResumable)
        kept = OpenKeptPart(request.m_pszFilePath, request.m_nMaxBodyBytes);
    std::wstring headers(kRequestHeaders, kRequestHeadersChars);
    if (kept)
        headers += ResumeRequestHeaders(kept->point);
    step = SendFollowingRedirects(request, slots, *target, domains, response, headers);
    if (!step.m_bOk)
        return step;
    if (options.sink == HttpSink::Discard)
        return Ok();
    const HINTERNET hRequest = slots.Get(CHttpSlots::Request);
    if (options.bDomainTest && !AnsweredFromAllowedHost(hRequest, domains))
        return Failed(ERROR_INTERNET_INVALID_URL);

    uint32_t contentLength = 0;
    step = CheckResponse(hRequest, request.m_nMaxBodyBytes, contentLength);
    if (step.m_bOk && kept) {
        const ResumeAnswer answer =
            JudgeResumeAnswer(QueryStatusCode(hRequest), QueryContentRange(hRequest), contentLength, kept->point);
        if (answer == ResumeAnswer::Refuse)
            step = Failed(ERROR_HTTP_INVALID_HEADER);
        else if (answer == ResumeAnswer::StartOver)
            kept.reset();
    }
    if (!step.m_bOk) {
        // The server answered and would not go on: what was kept is of no more use.
        if (kept) {
            kept.reset();
            DropKeptPart(request.m_pszFilePath);
        }
        return step;
    }
    if (options.sink == HttpSink::Memory)
        return ReadIntoMemory(hRequest, contentLength, pace, request.m_pszMemory);
    return StreamIntoFile(request, slots, hRequest, contentLength, pace, std::move(kept));
}

}  // namespace

bool HttpGet(const CHttpRequest& request)
{
    CHttpSlots ownSlots;
    CHttpSlots& slots = request.m_pSlots ? *request.m_pSlots : ownSlots;
    CStep result = Run(request, slots);
    // A cut body is asked for again at once, from where it stopped.
    for (int retry = 0; retry < kImmediateResumeRetries && !result.m_bOk && result.m_bPartKept && !slots.IsCancelled();
         ++retry) {
        slots.CloseFile();
        slots.CloseNetwork();
        result = Run(request, slots);
    }
    slots.CloseFile();
    slots.CloseNetwork();
    if (!result.m_bOk)
        ::SetLastError(result.m_nError);
    return result.m_bOk;
}
