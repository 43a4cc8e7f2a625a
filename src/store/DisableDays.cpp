#include "store/DisableDays.h"

#include "store/LauncherKey.h"
#include "store/StorePathsRules.h"

#include <windows.h>

#include <cstdlib>

bool WriteDisableDays()
{
    COwnedRegKey key = OpenLauncherKey(KEY_WRITE);
    if (!key)
        return false;
    SYSTEMTIME now = {};
    ::GetSystemTime(&now);
    // Never seeded: every installation draws from the runtime's fixed sequence, varied only by
    // the milliseconds.
    const int r1 = std::rand();
    const int r2 = std::rand();
    const DisableDaysValue value = ComputeDisableDays(now.wMilliseconds, r1, r2);
    return ::RegSetValueExW(key.Get(), kDisableDaysValue, 0, REG_BINARY, value.data(),
                            static_cast<DWORD>(value.size())) == ERROR_SUCCESS;
}
