// The Win32 side of the login commands: the percent-decoded login text and the UAC test.
#pragma once

#include <string>

// A percent-encoded login text decoded: to the thread's ANSI code page (at most 255 bytes), URL
// unescaped, then read as UTF-8 (at most 255 characters). A text whose ANSI form does not fit is
// returned as it came, undecoded, rather than cut: a cut title could equal another account's.
std::wstring DecodeLoginText(const std::wstring& text);

// True on Windows 6.0 and later when HKLM ...\Policies\System "EnableLUA" reads 1.
bool IsUacEnabled();
