// The version resource of a file read through an open handle: of a downloaded program through the
// handle its signature was checked with, so the names judged are those the signature covers.
#pragma once

#include "update/VersionResourceRules.h"

#include <windows.h>

std::optional<CVersionInfo> VersionInfoOfFile(HANDLE hFile);

// The running launcher's own, read from its file.
std::optional<CVersionInfo> RunningVersionInfo();
