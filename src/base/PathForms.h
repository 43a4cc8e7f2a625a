// The forms of full paths the system reports an open file's final path in, and whether one such
// path lies below another.
#pragma once

#include <string>
#include <string_view>

// The extended-length form ("\\?\C:\...", "\\?\UNC\server\share\...") of a full path, the form
// the system reports an open file's final path in. Empty for a path that is not full.
std::wstring ExtendedLengthPath(std::wstring_view fullPath);

// True when path names something strictly below folder: folder's text, then a backslash, then at
// least one character. Both are final paths in the same form; ASCII letters compare in either
// case, other characters as they are (the system reports each name in its one stored case). An
// empty, "." or ".." component in path (which final paths never hold) makes it false.
bool IsInsideFolder(std::wstring_view path, std::wstring_view folder) noexcept;
