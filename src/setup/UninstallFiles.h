// File helpers of the uninstallation; CountFiles also serves the cache clearing.
#pragma once

#include <string_view>

// Files below a folder, counted through every subfolder. An absent or empty name gives 0, a folder
// whose listing cannot start (for example a missing one) gives 1. Links to other folders count as
// one entry and are not followed, so a junction loop cannot recurse without end.
long CountFiles(const wchar_t* pszFolder);

// Writes text into a new file at path, replacing whatever had that name. Returns the number of
// bytes written, or -1 with the failing call's error code as the last error.
int WriteBatchFile(const wchar_t* pszPath, std::string_view text);
