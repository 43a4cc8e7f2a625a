// Which cached addresses are the game's loader, and the paths the folder deletion compares.
#pragma once

#include <string>
#include <string_view>

// The source address of a cached copy of the game's loader: it contains
// "WMainLoader.swf?username=" in any letter case.
bool IsLoaderCacheAddress(std::wstring_view address) noexcept;

// The extended-length form ("\\?\C:\...", "\\?\UNC\server\share\...") of a full path, the form
// the system reports an open file's final path in. Empty for a path that is not full.
std::wstring ExtendedLengthPath(std::wstring_view fullPath);
