// How a cut download goes on from where it stopped: the rest is asked for with Range, guarded by
// If-Range with the validator of the first answer, so that a file changed on the server meanwhile
// comes whole (200) instead of being glued onto the old part. What is kept between starts is a
// record beside the part file: data, bounded, read strictly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Retries made at once after a cut body, before the download fails; the part stays for the next start.
inline constexpr int kImmediateResumeRetries = 3;

// "bytes first-last/total" of a 206 answer (blanks around the numbers and the unit in any case
// allowed): first <= last < total, all within 32 bits. An unknown total ("*") or anything else
// gives nothing.
struct ContentRange {
    uint32_t first;
    uint32_t last;
    uint32_t total;
    bool operator==(const ContentRange&) const = default;
};
std::optional<ContentRange> ParseContentRange(std::wstring_view text);

// The longest validator kept; a longer one is not used and the download is not resumed.
inline constexpr size_t kMaxValidatorChars = 128;

// The If-Range validator of an answer: its ETag when strong (quoted, no "W/": a weak one may not
// guard a range), else its Last-Modified. Only visible ASCII and inner spaces, at most
// kMaxValidatorChars, so it can never add a header line. Nothing when neither is usable.
std::optional<std::wstring> ResumeValidator(std::optional<std::wstring_view> etag,
                                            std::optional<std::wstring_view> lastModified);

// Where a kept download stands: have bytes of total in its part file.
struct ResumePoint {
    uint32_t have;
    uint32_t total;
    std::wstring validator;
};

// Whether the part can go on: something in it, something missing, a total the caller takes and a
// validator as ResumeValidator gives.
bool CanResume(const ResumePoint& point, uint32_t nMaxBodyBytes);

// "Range: bytes=<have>-\r\nIf-Range: <validator>\r\n".
std::wstring ResumeRequestHeaders(const ResumePoint& point);

enum class ResumeAnswer {
    Append,     // 206 with exactly the rest: the body goes on at the end of the part
    StartOver,  // 200: the whole file, anew
    Refuse,     // anything else: the download fails
};
ResumeAnswer JudgeResumeAnswer(std::optional<uint32_t> status, std::optional<ContentRange> range,
                               uint32_t contentLength, const ResumePoint& asked);

// The record beside the part file: "KavrinResume1\n<total>\n<validator>\n" in ASCII.
inline constexpr size_t kMaxResumeRecordBytes = 256;
struct ResumeRecord {
    uint32_t total;
    std::wstring validator;
};
std::string FormatResumeRecord(uint32_t total, std::wstring_view validator);
// Nothing unless the bytes are exactly such a record with a usable validator.
std::optional<ResumeRecord> ParseResumeRecord(std::string_view bytes);
