// Where a crash dump goes and which dump kinds are tried.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Richest first: data segments, handles, unloaded modules, private read-write memory, full memory
// information and thread information; then without the last two; then a normal dump.
inline constexpr uint32_t kCrashDumpTypes[] = {0x1A25, 0x225, 0};

// The executable's path with its file name's extension (from the last ".") replaced by ".dmp",
// written into out (cap characters). False when the file name has no "." or the result does not
// fit. Uses no heap: it runs inside a crashing process.
bool MakeCrashDumpPath(std::wstring_view exePath, wchar_t* out, size_t cap) noexcept;
