// The exchange of the running executable for a downloaded update.
#pragma once

#include "update/PrgsDlg.h"
#include "update/SignatureRules.h"

#include <optional>

enum class SwapResult {
    Swapped,        // the new executable is at the launcher's path, the old one under "OldKavrin.exe"
    NotDownloaded,  // cancelled, or the download failed
    Refused,        // not signed by the pinned publisher
    NoPublisher,    // nothing to verify against (unsigned launcher, no setting): nothing fetched
    MoveFailed,     // a move failed; the old executable is back at the launcher's path
};

// Downloads the address into "NewKavrin.exe" beside the executable with the progress window,
// verifies the file and exchanges it for the running executable. A download that is not taken is
// deleted at once. Shows no message: whether NoPublisher is explained is the caller's choice.
SwapResult SwapInUpdate(CPrgsDlg& dlg, const wchar_t* pszUpdateAddress);

// The exchange itself, for a verified file held open by hNew (read, delete, shared for reading):
// the running executable at exePath moves to oldPath, the new file takes its place through its
// handle; if that fails the first move is undone.
SwapResult ExchangeExecutables(HANDLE hNew, const wchar_t* pszNewPath, const wchar_t* pszExePath,
                               const wchar_t* pszOldPath);
