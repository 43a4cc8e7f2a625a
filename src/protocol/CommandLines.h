// Command lines that start launcher processes: the launcher's own executable path in double quotes,
// then the arguments, numbers in decimal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A new tab's child: "\"path\" /newgm /<main window> /<tab count>". The window is the numeric value
// of its handle. No line when the path cannot be quoted as one argument, or when a number would not
// fit the argument buffers the child reads it into.
std::optional<std::wstring> BuildNewGameCommandLine(std::wstring_view exePath, std::int64_t mainWindow, int nTabCount);

// The updater: "\"path\" /update". No line when the path cannot be quoted as one argument.
std::optional<std::wstring> BuildUpdateCommandLine(std::wstring_view exePath);
