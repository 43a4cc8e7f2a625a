/*
 * Judges the header texts of a response and does the arithmetic of a download: how much to read
 * next, when it is complete, and what progress to show. The functions keep no state; the caller
 * passes in the running byte count.
 */
#include "net/HttpResponse.h"

#include "base/NumberText.h"

#include <algorithm>

#include <cwchar>

namespace {

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

}  // namespace

bool IsAcceptedStatus(std::wstring_view statusText)
{
    // Text without a leading digit leaves this at 0, which is accepted.
    uint32_t status = 0;
    for (size_t i = 0; i < statusText.size() && statusText[i] >= L'0' && statusText[i] <= L'9'; ++i) {
        status = status * 10 + static_cast<uint32_t>(statusText[i] - L'0');
        // Further digits only make the number larger, so it can no longer be 404, and stopping
        // here prevents overflow.
        if (status > 999)
            return true;
    }
    return status != 404;
}

std::optional<uint32_t> ParseContentLength(std::wstring_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    if (begin == end)
        return std::nullopt;
    uint64_t value = 0;
    for (size_t i = begin; i < end; ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(text[i] - L'0');
        // Tested after each digit, so the 64-bit value cannot wrap: 4294967295 passes, 4294967296
        // gives nothing.
        if (value > UINT32_MAX)
            return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

bool FitsMemorySink(uint32_t contentLength)
{
    return contentLength < kMemorySinkByteLimit;
}

bool IsCompleteDownload(uint64_t received, uint32_t contentLength)
{
    return received == contentLength;
}

unsigned BytesToRead(uint64_t received, uint32_t contentLength, unsigned chunk)
{
    if (received >= contentLength)
        return 0;
    // With 10000 announced, 8192 received and a chunk of 4096, this leaves 1808.
    const uint64_t left = contentLength - received;
    return left < chunk ? static_cast<unsigned>(left) : chunk;
}

unsigned ProgressPercent(uint64_t received, uint32_t contentLength)
{
    if (contentLength == 0 || received >= contentLength)
        return 100;
    // Rounds down, so 999 of 1000 bytes show 99.
    return static_cast<unsigned>(received * 100 / contentLength);
}

void MakeProgressLabel(unsigned percent, wchar_t (&out)[kProgressLabelChars]) noexcept
{
    const std::wstring label = L"已加载  " + DecimalText(percent) + L"%";
    const size_t n = std::min(label.size(), kProgressLabelChars - 1);
    std::copy_n(label.data(), n, out);
    out[n] = L'\0';
}
