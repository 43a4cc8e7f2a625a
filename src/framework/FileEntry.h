// Files the launcher deletes or makes anew. It runs elevated, in folders the player can write
// to: a name there may have been planted as a link to someone else's file, and the launcher must
// never delete, write or create through it. Every entry is opened as itself (links not followed)
// and used only when its final path is the path it was opened by.
#pragma once

#include "framework/Handles.h"

#include <string>

// The final path of an open file or folder in extended-length form, links resolved; empty when
// the system cannot tell.
std::wstring FinalPathOf(HANDLE hFile);

// The extended-length form of path made full; empty when it cannot be made one.
std::wstring FullExtendedPath(const wchar_t* pszPath);

// The entry at extendedPath itself (a file, a folder, or a link as itself where the system can
// open it so). A handle that leads elsewhere (a symbolic link under Wine) is refused with
// ERROR_CANT_ACCESS_FILE: deleting or writing through it would reach the link's target.
COwnedFile OpenEntryItself(const std::wstring& extendedPath, DWORD dwAccess, DWORD& dwError);

// Marks the open entry for deletion; a folder must be empty.
bool MarkForDeletion(HANDLE hEntry, DWORD& dwError);

// Removes the file (or link) at path itself, never what a link leads to. True when it was removed
// or was not there; otherwise false with the thread's last error set (a link the system cannot
// open as itself stays, with ERROR_CANT_ACCESS_FILE).
bool DeleteFileItself(const wchar_t* pszPath);

// A file made anew at path: what stood there is removed as DeleteFileItself does, the new one is
// created only where nothing stands (no link is created through) and kept only when its final
// path is path. An invalid handle with the thread's last error set otherwise.
COwnedFile CreateFileAnew(const wchar_t* pszPath, DWORD dwAccess, DWORD dwShare, SECURITY_ATTRIBUTES* pSecurity);
