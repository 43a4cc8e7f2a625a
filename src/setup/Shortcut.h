// The launcher's shell shortcuts for all users: the desktop link and the two start-menu links.
#pragma once

#include <windows.h>
#include <objbase.h>

// Saves a shell link at pszLinkPath to pszTarget with its icon (the target, index 0) and
// arguments; the description only when one is given. COM must be initialised on the thread.
bool CreateShortcut(const wchar_t* pszLinkPath, const wchar_t* pszTarget, const wchar_t* pszDescription,
                    const wchar_t* pszArguments);

// The common desktop's LauncherName link with "/KavrinD", after deleting the former per-user
// desktop link of that name. Fails when the target does not exist.
bool CreateDesktopShortcut(const wchar_t* pszTarget);
// A link named pszName in the start-menu folder (made when missing). Fails when the target does
// not exist.
bool CreateStartMenuShortcut(const wchar_t* pszName, const wchar_t* pszTarget, const wchar_t* pszArguments);

// Whether the link file was deleted.
bool DeleteDesktopShortcut(const wchar_t* pszName);
bool DeleteStartMenuShortcut(const wchar_t* pszName);
