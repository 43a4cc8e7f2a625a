// What makes a response acceptable, and how a download reports its progress.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The Memory sink's buffer (wide characters, zero-filled by the caller); a body must be shorter.
inline constexpr size_t kMemorySinkChars = 1024;
inline constexpr uint32_t kMemorySinkByteLimit = 1024;

// The status text of the response, read as a decimal number, must not be 404; nothing else is
// refused, so a 500 with its body is taken.
bool IsAcceptedStatus(std::wstring_view statusText);

// Content-Length as received: decimal digits (blanks around them allowed) within 32 bits. Any
// other text gives nothing, so a garbled header fails instead of counting as zero.
std::optional<uint32_t> ParseContentLength(std::wstring_view text);

bool FitsMemorySink(uint32_t contentLength);

// A file download is complete when exactly the announced length has been received.
bool IsCompleteDownload(uint64_t received, uint32_t contentLength);

// The next read of a download: at most a chunk, never beyond the announced length, so that a
// server sending more than it announced does not get it into the file. 0 once the length is in.
unsigned BytesToRead(uint64_t received, uint32_t contentLength, unsigned chunk);

// Whole percent of the announced length received, at most 100; an empty body counts as done.
unsigned ProgressPercent(uint64_t received, uint32_t contentLength);

// The label under a progress bar, "已加载  50%", into a 16-character buffer; no heap, as it runs on
// a worker that a cancel may terminate.
inline constexpr size_t kProgressLabelChars = 16;
void MakeProgressLabel(unsigned percent, wchar_t (&out)[kProgressLabelChars]) noexcept;
