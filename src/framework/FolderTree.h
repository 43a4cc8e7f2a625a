// Removing a folder with everything below it: cache folders in the user's profile, the halls. The
// launcher runs elevated there, so nothing is deleted through a link: an entry is deleted only
// through a handle to the object at the entry's own path.
#pragma once

// True when path, every file and folder below it were removed. Otherwise false with the thread's
// last error set (the last failure's code); what could not be deleted (files in use, links the
// system cannot open as themselves) stays, with the folders that hold it. Read-only files are
// deleted; links are never followed.
bool DeleteFolderTree(const wchar_t* pszPath);
