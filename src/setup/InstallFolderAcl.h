// The install folder is written by the elevated launcher and the launcher runs from it elevated, so
// only the system and administrators may write into it; users read and run.
#pragma once

#include <windows.h>

#include "framework/Handles.h"

// Makes the path a folder with that access. An existing folder is kept when, examined through a
// handle on the path itself (no link followed), it is a plain folder owned by the system, the
// administrators or the account the launcher runs as, and the access set on it reads back as
// closed to everyone else. Anything else found there (a user's folder, one whose access cannot be
// changed, a file, a junction) is moved aside under a random name and the folder made anew. False
// when that fails too, or the parent is missing: nothing may then be installed there.
bool CreateAdminOnlyFolder(const wchar_t* pszPath) noexcept;

// The access given: SYSTEM and Administrators full control, Users read and execute, each
// inherited by files and subfolders; protected, so nothing comes from the parent folder.
COwnedLocalMemory MakeAdminOnlyDescriptor() noexcept;
