/*
 * Feeds the version parser from an open file handle, either the caller's or one opened on the
 * running executable.
 */
#include "update/VersionResource.h"

#include "framework/Handles.h"
#include "store/StorePaths.h"

std::optional<CVersionInfo> VersionInfoOfFile(HANDLE hFile)
{
    // Catches both forms of a failed handle before any read is tried.
    if (!hFile || hFile == INVALID_HANDLE_VALUE)
        return std::nullopt;
    return VersionInfoOf([hFile](uint64_t nOffset, std::span<uint8_t> out) -> size_t {
        // Each read carries its own offset, so it does not depend on where earlier reads left the
        // file position.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(nOffset);
        at.OffsetHigh = static_cast<DWORD>(nOffset >> 32);
        DWORD nRead = 0;
        if (out.size() > MAXDWORD || !::ReadFile(hFile, out.data(), static_cast<DWORD>(out.size()), &nRead, &at))
            return 0;
        return nRead;
    });
}

std::optional<CVersionInfo> RunningVersionInfo()
{
    PathText exePath;
    if (!ModulePath(exePath))
        return std::nullopt;
    // Shared with the loader, which keeps the running image open.
    COwnedFile self(::CreateFileW(exePath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    return VersionInfoOfFile(self.Get());
}
