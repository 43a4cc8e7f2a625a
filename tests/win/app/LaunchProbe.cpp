// Started by the launch-mode tests: resolves its launch mode from its real arguments and path and
// writes what it found, with how it was started, to "probe-result.txt" beside itself.
#include "app/ResolveLaunchMode.h"
#include "store/StorePaths.h"

#include <windows.h>

#include <cstdio>

int wmain()
{
    const LaunchMode mode = ResolveLaunchMode();
    // Twice, as the update check does: the same answer.
    const bool stable = ResolveLaunchMode() == mode;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    ::GetStartupInfoW(&si);

    PathText out, tmp;
    if (!ExeFolderPath(L"probe-result.txt", out) || !ExeFolderPath(L"probe-result.tmp", tmp))
        return 2;
    FILE* f = _wfopen(tmp, L"w");
    if (!f)
        return 3;
    std::fprintf(f, "mode=%d peer=%lld tabs=%d stable=%d flags=%lu show=%u\n", static_cast<int>(mode),
                 static_cast<long long>(reinterpret_cast<LONG_PTR>(g_PeerWindow)), g_PeerTabCount, stable ? 1 : 0,
                 si.dwFlags, si.wShowWindow);
    std::fclose(f);
    // Appears whole or not at all for a reader that polls.
    return ::MoveFileExW(tmp, out, MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}
