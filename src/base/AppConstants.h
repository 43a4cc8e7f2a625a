// Build constants and buffer sizes every part of the launcher shares.
#pragma once

#include <cstddef>

// Shown in the statistics addresses, the version key and the system menu.
inline constexpr wchar_t VersionText[] = L"3.0.0.1";
// Caption of the application's message boxes and window text of the game window's frame.
inline constexpr wchar_t AppCaption[] = L"Morvane - Tessaly";

// Paths live in buffers of this many characters (terminator included), addresses in the larger.
inline constexpr size_t kPathChars = 260;
inline constexpr size_t kAddressChars = 512;

using PathText = wchar_t[kPathChars];
using AddressText = wchar_t[kAddressChars];
