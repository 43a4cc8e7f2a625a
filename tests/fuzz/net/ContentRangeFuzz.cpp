// The Content-Range of a resumed download's answer and the record kept beside its part: a range
// read is always ordered and within its total, reads back from its own text, and only the exact
// rest of what was asked for is ever appended; a record reads back as written and never yields a
// validator that could add a header line.
// Input: Content-Range text \0 record bytes \0 bytes held (decimal) \0 Content-Length (decimal).
#include "FuzzText.h"
#include "NumberReading.h"
#include "net/ResumeRules.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CFields fields(data, size);
    const std::wstring rangeText = fields.NextWide();
    const std::string recordBytes(fields.NextBytes());
    const auto have = static_cast<uint32_t>(fuzz::DecimalOf(fields.NextBytes()));
    const auto length = static_cast<uint32_t>(fuzz::DecimalOf(fields.NextBytes()));

    const std::optional<ContentRange> range = ParseContentRange(rangeText);
    if (range) {
        FUZZ_CHECK(range->first <= range->last && range->last < range->total);
        const std::wstring again = L"bytes " + std::to_wstring(range->first) + L"-" + std::to_wstring(range->last) +
                                   L"/" + std::to_wstring(range->total);
        FUZZ_CHECK(ParseContentRange(again) == range);
    }

    const std::optional<ResumeRecord> record = ParseResumeRecord(recordBytes);
    if (record) {
        FUZZ_CHECK(recordBytes.size() <= kMaxResumeRecordBytes);
        FUZZ_CHECK(record->validator.size() <= kMaxValidatorChars);
        FUZZ_CHECK(record->validator.find_first_of(L"\r\n") == std::wstring::npos);
        FUZZ_CHECK(FormatResumeRecord(record->total, record->validator) == recordBytes);
        const ResumePoint point{have, record->total, record->validator};
        if (CanResume(point, UINT32_MAX)) {
            const std::wstring headers = ResumeRequestHeaders(point);
            // Exactly two header lines.
            size_t lines = 0;
            for (wchar_t c : headers)
                lines += c == L'\n';
            FUZZ_CHECK(lines == 2);
            const ResumeAnswer answer = JudgeResumeAnswer(206u, range, length, point);
            if (answer == ResumeAnswer::Append)
                FUZZ_CHECK(range && range->first == have && range->last + 1 == record->total &&
                           length == record->total - have);
            FUZZ_CHECK(answer != ResumeAnswer::StartOver);
        }
    }
    return 0;
}
