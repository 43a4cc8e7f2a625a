// The install folder is written by the elevated launcher and the launcher runs from it elevated, so
// only the system and administrators may write into it; users read and run.
#pragma once

#include <windows.h>

#include "framework/Handles.h"

// Creates the folder with that access, or gives an existing folder that access and the
// administrators as owner (so that whoever made it before cannot open it up again). True when the
// path is then a real folder, even if an existing one's access could not be changed; false when
// it could not be created, or is a file or a link to elsewhere (a junction planted there would
// send the launcher's copy wherever it points).
bool CreateAdminOnlyFolder(const wchar_t* pszPath) noexcept;


// The access given: SYSTEM and Administrators full control, Users read and execute, each
// inherited by files and subfolders; protected, so nothing comes from the parent folder.
COwnedLocalMemory MakeAdminOnlyDescriptor() noexcept;
