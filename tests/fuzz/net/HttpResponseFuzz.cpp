// Status and Content-Length of a response as the server sent them, and the progress shown from
// them: a garbled length never reads as a number, progress stays within 0..100 and reaches 100
// only once the announced bytes are in.
// Input: status text \0 Content-Length text \0 bytes received (decimal).
#include "FuzzText.h"
#include "NumberReading.h"
#include "net/HttpResponse.h"

#include <memory>
#include <string>

namespace {

std::optional<uint32_t> ExpectedLength(std::wstring_view text)
{
    const size_t begin = text.find_first_not_of(L" \t");
    if (begin == std::wstring_view::npos)
        return std::nullopt;
    text = text.substr(begin, text.find_last_not_of(L" \t") - begin + 1);
    if (text.find_first_not_of(L"0123456789") != std::wstring_view::npos)
        return std::nullopt;
    // Leading zeros aside, at most ten digits and not above 4294967295.
    const size_t firstDigit = text.find_first_not_of(L'0');
    const std::wstring_view digits = firstDigit == std::wstring_view::npos ? L"0" : text.substr(firstDigit);
    if (digits.size() > 10 || (digits.size() == 10 && digits > std::wstring_view(L"4294967295")))
        return std::nullopt;
    return static_cast<uint32_t>(std::stoull(std::wstring(digits)));
}

bool ExpectedAccepted(std::wstring_view status)
{
    const size_t end = status.find_first_not_of(L"0123456789");
    std::wstring_view digits = status.substr(0, end);
    const size_t firstDigit = digits.find_first_not_of(L'0');
    digits = firstDigit == std::wstring_view::npos ? std::wstring_view() : digits.substr(firstDigit);
    return digits != L"404";
}

void CheckLabel(unsigned percent)
{
    // A heap block of exactly the label's size, so any write past it is caught.
    std::unique_ptr<wchar_t[]> block(new wchar_t[kProgressLabelChars]);
    auto& label = *reinterpret_cast<wchar_t(*)[kProgressLabelChars]>(block.get());
    MakeProgressLabel(percent, label);
    FUZZ_CHECK(std::wstring(label) == L"已加载  " + std::to_wstring(percent) + L"%");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CFields fields(data, size);
    const std::wstring status = fields.NextWide();
    const std::wstring lengthText = fields.NextWide();
    const auto received = static_cast<uint64_t>(fuzz::DecimalOf(fields.NextBytes()));

    FUZZ_CHECK(IsAcceptedStatus(status) == ExpectedAccepted(status));
    const std::optional<uint32_t> length = ParseContentLength(lengthText);
    FUZZ_CHECK(length == ExpectedLength(lengthText));

    const uint32_t announced = length ? *length : static_cast<uint32_t>(received >> 3);
    FUZZ_CHECK(FitsMemorySink(announced) == (announced < kMemorySinkByteLimit));
    // The Memory sink's buffer holds any body it takes, and its terminator.
    static_assert(kMemorySinkByteLimit <= kMemorySinkChars * 2);

    if (received < announced)
        FUZZ_CHECK(!IsCompleteDownload(received, announced));
    FUZZ_CHECK(IsCompleteDownload(announced, announced));

    const unsigned percent = ProgressPercent(received, announced);
    FUZZ_CHECK(percent <= 100);
    FUZZ_CHECK((percent == 100) == (announced == 0 || received >= announced));
    if (announced > 0 && received < announced)
        FUZZ_CHECK(percent == static_cast<unsigned>(received * 100 / announced));
    // Never backwards while bytes come in.
    if (received < UINT64_MAX)
        FUZZ_CHECK(ProgressPercent(received + 1, announced) >= percent);
    if (received > 0)
        FUZZ_CHECK(ProgressPercent(received - 1, announced) <= percent);
    CheckLabel(percent);
    return 0;
}
