// Whether a folder named by the user's own settings is one of the user's own. The per-user shell
// folder values (Cache, AppData, Favorites) are the player's to write, and the launcher runs
// elevated: a value pointed at someone else's folder must not have it delete or write there.
#pragma once

#include <string>

// The final path (extended-length form, links followed) of the existing folder pszPath when it
// lies strictly inside the current user's profile folder (itself taken from the machine's profile
// list, never from the user's own values); empty otherwise.
std::wstring FinalPathInsideProfile(const wchar_t* pszPath);
