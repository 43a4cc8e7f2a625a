// Where the launcher keeps its files, shortcuts and registry values, and how those paths are made
// from the shell's folders. Every path is built afresh from its folders; nothing is cached.
#pragma once

#include <cstddef>
#include <string_view>

// Below the common application-data folder.
inline constexpr wchar_t kInstallSubfolder[] = L"\\Morvane\\GameLogin";
inline constexpr wchar_t kStatisticIniName[] = L"Statistic.ini";
// Below the install folder: the downloaded game halls.
inline constexpr wchar_t kHallsSubfolder[] = L"\\Halls";

inline constexpr wchar_t LauncherName[] = L"MorvaneTessaly极速登录器";
inline constexpr wchar_t UninstallShortcutName[] = L"卸载 MorvaneTessaly极速登录器";
inline constexpr wchar_t ShortcutFolderName[] = L"Morvane登录器";
inline constexpr wchar_t kShortcutExtension[] = L".lnk";

// Under HKEY_LOCAL_MACHINE: the launcher's own values, and the administrator's server settings.
inline constexpr wchar_t kLauncherKeyPath[] = L"Software\\Morvane\\GameLogin\\Kavrin";
inline constexpr wchar_t kServersKeyPath[] = L"Software\\Morvane\\GameLogin\\Servers";
inline constexpr wchar_t kDisableDaysValue[] = L"DisableDays";
inline constexpr wchar_t kUpdTimeValue[] = L"UpdTime";

// Each rule writes into out (cap characters) and returns false, with out empty, when an input is
// unusable or the result would not fit.

// "<common app data>\Morvane\GameLogin".
bool MakeInstallFolder(std::wstring_view commonAppData, wchar_t* out, size_t cap) noexcept;
// "<common app data>\Morvane\GameLogin\Statistic.ini".
bool MakeStatisticIniPath(std::wstring_view commonAppData, wchar_t* out, size_t cap) noexcept;

// The executable's folder (up to and including its last backslash) followed by name; without a
// name, the executable's whole path. A path without a backslash gives false.
bool MakeExeFolderPath(std::wstring_view exePath, const wchar_t* name, wchar_t* out, size_t cap) noexcept;

// The file name of a path: the text after its last backslash (the whole text without one).
std::wstring_view FileNameOf(std::wstring_view path) noexcept;

// "<install folder>\<file name of the running executable>".
bool MakeInstalledExePath(std::wstring_view installFolder, std::wstring_view exePath, wchar_t* out,
                          size_t cap) noexcept;

// "<folder>\<name>.lnk".
bool MakeShortcutPath(std::wstring_view folder, std::wstring_view name, wchar_t* out, size_t cap) noexcept;
// "<common programs>\Morvane登录器".
bool MakeStartMenuFolder(std::wstring_view commonPrograms, wchar_t* out, size_t cap) noexcept;
// The per-user desktop shortcut of older installations: the documents folder cut at its last
// backslash, the common desktop's last component with its backslash, then "\<LauncherName>.lnk".
bool MakeFormerDesktopShortcut(std::wstring_view documents, std::wstring_view commonDesktop, wchar_t* out,
                               size_t cap) noexcept;
