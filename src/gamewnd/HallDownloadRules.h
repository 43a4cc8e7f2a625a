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
// "<install folder>\Halls": halls are saved to and started from a folder that only administrators
// can write, never the player's temporary folder, where a planted library would load into the
// elevated hall. The hall's configuration goes there too, under a name of the launcher's own.
std::wstring HallFolderPath(std::wstring_view installFolder);
// "<folder>\<name>.exe".
std::wstring HallDownloadPath(std::wstring_view folder, std::wstring_view name);
