/*
 * Counts the handles open in this process, asking the direct API first and otherwise counting this
 * process's entries in a system-wide list.
 */
#include "HandleCount.h"

#include <winternl.h>

#include <vector>

namespace {

// The layout NtQuerySystemInformation uses for SystemHandleInformation (class 16).
struct SystemHandleEntry {
    ULONG nOwnerPid;
    BYTE nObjectType;
    BYTE nFlags;
    USHORT nHandle;
    PVOID pObject;
    ACCESS_MASK access;
};

struct SystemHandleList {
    ULONG nCount;
    // The first of nCount entries; the rest follow it in the same buffer.
    SystemHandleEntry entries[1];
};

constexpr SYSTEM_INFORMATION_CLASS kSystemHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(16);

DWORD CountFromSystemList()
{
    std::vector<BYTE> buffer(1 << 20);
    // The list's size is not known beforehand, so every failed call doubles the buffer: the six
    // attempts use 1, 2, 4, 8, 16 and 32 MB.
    for (int attempt = 0; attempt < 6; ++attempt) {
        ULONG needed = 0;
        const NTSTATUS status = ::NtQuerySystemInformation(kSystemHandleInformation, buffer.data(),
                                                           static_cast<ULONG>(buffer.size()), &needed);
        if (status == 0) {
            const auto* list = reinterpret_cast<const SystemHandleList*>(buffer.data());
            DWORD mine = 0;
            for (ULONG i = 0; i < list->nCount; ++i)
                mine += list->entries[i].nOwnerPid == ::GetCurrentProcessId() ? 1 : 0;
            return mine;
        }
        buffer.resize(buffer.size() * 2);
    }
    // Zero means that no attempt succeeded, not that no handles are open.
    return 0;
}

}  // namespace

DWORD CountProcessHandles()
{
    DWORD count = 0;
    if (::GetProcessHandleCount(::GetCurrentProcess(), &count) && count > 0)
        return count;
    return CountFromSystemList();
}
