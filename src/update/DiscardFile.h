// Removal of a downloaded file that is not taken: it goes at once, so that nothing can start it
// later under its name.
#pragma once

#include <windows.h>

// Deletes the file of an open handle that holds delete access, whatever its name has become; the
// file goes when the last handle to it closes. False when the system refused.
bool DeleteByHandle(HANDLE hFile) noexcept;

// Deletes the file at once through a handle of its own; only when that is refused (another process
// still holds it) is it left for deletion at the next reboot. A missing file is nothing to do.
void DiscardFile(const wchar_t* pszPath) noexcept;
