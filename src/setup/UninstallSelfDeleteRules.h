// Text of the self-delete script that removes the launcher's executable once its process is gone.
// Paths are bytes in the system ANSI code page; the script is run by cmd, so every path goes in
// double quotes with "%" doubled, and a path that no quoting can keep literal is refused.
#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <string_view>

enum class SelfDeleteForm {
    Short,  // the executable, then the script
    Long,   // also the rest of the executable's folder and the folder itself
};

// The long form only when the executable is alone in its folder.
SelfDeleteForm ChooseSelfDeleteForm(long nFilesInFolder) noexcept;

// Up to, not including, the last backslash; the whole path when it has none. Taken from the wide
// path: in a double-byte code page a trail byte may have the backslash's value (GBK "乗" is 81 5C).
std::wstring_view ScriptFolderOf(std::wstring_view exePath) noexcept;

// The lead bytes of the ANSI code page's double-byte characters (none in a single-byte code page).
// cmd reads such a character whole, so its trail byte is no character of its own: in GBK "亅" is
// 81 7C, and that 7C is no "|".
using AnsiLeadBytes = std::bitset<256>;

// False for an empty path and for one holding a character that cmd or del would read as syntax
// even inside quotes: the double quote, the wildcards * ? < >, "|" and control characters. All of
// them are invalid in Windows file names anyway. A lead byte without its trail byte is refused.
bool IsBatchSafePath(std::string_view path, const AnsiLeadBytes& leadBytes = {}) noexcept;

// The path in double quotes with "%" doubled, so that cmd's variable expansion leaves it alone.
// Only for paths that pass IsBatchSafePath.
std::string QuoteForBatch(std::string_view path);

// The whole script, each line ending in CR LF; nothing when a path is not batch-safe. The folder is
// the executable's (ScriptFolderOf, converted as the executable's path was). An executable directly
// in a drive's root gets the short form. ping is named by pingPath, its full path in the system
// folder: the script's "cd\" lands in the drive root, where users may plant a "ping" of their own.
std::optional<std::string> BuildSelfDeleteScript(SelfDeleteForm form, std::string_view exePath,
                                                 std::string_view folderPath, std::string_view scriptPath,
                                                 std::string_view pingPath, const AnsiLeadBytes& leadBytes = {});

// Whether a path's ANSI bytes, as the conversion gave them, name the file for the script: no
// character may have been replaced, and bytes beyond ASCII are read right only when the script's
// console reads the ANSI code page. Otherwise the caller tries the short path, or writes nothing.
bool IsScriptReadablePath(std::string_view ansiPath, bool bCharactersLost, bool bConsoleReadsAnsi,
                          const AnsiLeadBytes& leadBytes = {}) noexcept;

// The environment block (entries "name=value", each ending in NUL, one more NUL after the last)
// for the script's cmd: the given one with NoDefaultCurrentDirectoryInExePath=1 in place of any
// value of that name, so that cmd looks for "ping" along PATH only and never runs one planted in
// the drive root the script changes to.
std::wstring ScriptEnvironment(std::wstring_view parentBlock);
