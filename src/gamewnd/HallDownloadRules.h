// Names and addresses of a game-hall download. The hall name comes from a web page and becomes
// part of file paths, so only plain names are taken.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr size_t kHallNameMaxChars = 64;

// A device name (CON, NUL, COM1, LPT¹ and the like, any case) or the name of one of the launcher's
// own files (Kavrin, Statistic, ...), which a hall's files must never take.
bool IsReservedFileName(std::wstring_view name) noexcept;

// Letters, digits, "_" and "-", at most kHallNameMaxChars, and not reserved: nothing that could
// leave the folder it is put in, name a device or replace one of the launcher's own files.
bool IsPlainHallName(std::wstring_view name) noexcept;

// "http://<update host>/update/Config<name>.htm".
std::wstring HallConfigAddress(std::wstring_view updateHost, std::wstring_view name);
// "<name>.ini", beside the executable.
std::wstring HallConfigFileName(std::wstring_view name);
// "<temporary folder><name>.exe"; the folder ends with its backslash.
std::wstring HallDownloadPath(std::wstring_view tempFolder, std::wstring_view name);
