#include "app/CrashDump.h"

#include "app/CrashDumpRules.h"
#include "framework/FileEntry.h"

#include <dbghelp.h>

#include <atomic>

namespace {

using MiniDumpWriteDumpFn = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                          PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);

enum DumpState : int { NoDump, Writing, Written };

// The dump-written flag, with a middle state: a thread that crashes while another writes the dump
// waits for it instead of ending the process under it.
std::atomic<int> g_nCrashDumpState{NoDump};
// The thread writing the dump: a fault inside the writer comes back to the filter on that thread,
// which must not wait for itself.
std::atomic<DWORD> g_nCrashDumpWriter{0};

constexpr DWORD kWaitForOtherDumpMs = 60000;

// "<system folder>\DbgHelp.dll": never a copy planted beside the executable or in the
// current folder.
HMODULE LoadSystemDbgHelp()
{
    wchar_t path[MAX_PATH] = {};
    const UINT n = ::GetSystemDirectoryW(path, MAX_PATH);
    constexpr wchar_t kName[] = L"\\DbgHelp.dll";
    if (n == 0 || n + (sizeof(kName) / sizeof(wchar_t)) > MAX_PATH)
        return nullptr;
    ::lstrcatW(path, kName);
    return ::LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// The dump holds the process's private memory (cookies, session data): SYSTEM and the
// administrators only, built in the caller's frame, as the heap of a crashing process may be gone.
struct CDumpSecurity {
    BYTE system[SECURITY_MAX_SID_SIZE];
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    BYTE acl[sizeof(ACL) + 2 * (sizeof(ACCESS_ALLOWED_ACE) + SECURITY_MAX_SID_SIZE)];
    SECURITY_DESCRIPTOR sd;
    SECURITY_ATTRIBUTES sa;
};

bool MakeDumpSecurity(CDumpSecurity& security) noexcept
{
    DWORD cbSystem = sizeof(security.system);
    DWORD cbAdministrators = sizeof(security.administrators);
    auto* pAcl = reinterpret_cast<ACL*>(security.acl);
    if (!::CreateWellKnownSid(WinLocalSystemSid, nullptr, security.system, &cbSystem) ||
        !::CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, security.administrators, &cbAdministrators) ||
        !::InitializeAcl(pAcl, sizeof(security.acl), ACL_REVISION) ||
        !::AddAccessAllowedAce(pAcl, ACL_REVISION, FILE_ALL_ACCESS, security.system) ||
        !::AddAccessAllowedAce(pAcl, ACL_REVISION, FILE_ALL_ACCESS, security.administrators) ||
        !::InitializeSecurityDescriptor(&security.sd, SECURITY_DESCRIPTOR_REVISION) ||
        !::SetSecurityDescriptorDacl(&security.sd, TRUE, pAcl, FALSE) ||
        !::SetSecurityDescriptorControl(&security.sd, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return false;
    security.sa = {sizeof(security.sa), &security.sd, FALSE};
    return true;
}

// A file made anew under the name: whatever stood there (a link planted to someone's file) is
// removed, not written through, and the new file gets no access from the folder.
HANDLE CreateDumpFile(const wchar_t* pszPath) noexcept
{
    CDumpSecurity security;
    if (!MakeDumpSecurity(security))
        return INVALID_HANDLE_VALUE;
    return CreateFileAnew(pszPath, GENERIC_WRITE, 0, &security.sa).Release();
}

}  // namespace

void WriteCrashDump(HANDLE hFile, EXCEPTION_POINTERS* pExceptionPointers)
{
    MINIDUMP_EXCEPTION_INFORMATION info = {};
    info.ThreadId = ::GetCurrentThreadId();
    info.ExceptionPointers = pExceptionPointers;
    info.ClientPointers = TRUE;

    HMODULE hDbgHelp = LoadSystemDbgHelp();
    if (!hDbgHelp)
        return;
    const auto pWrite =
        reinterpret_cast<MiniDumpWriteDumpFn>(reinterpret_cast<void*>(::GetProcAddress(hDbgHelp, "MiniDumpWriteDump")));
    if (pWrite) {
        for (uint32_t type : kCrashDumpTypes) {
            if (pWrite(::GetCurrentProcess(), ::GetCurrentProcessId(), hFile, static_cast<MINIDUMP_TYPE>(type), &info,
                       nullptr, nullptr))
                break;
        }
    }
    ::FreeLibrary(hDbgHelp);
}

LONG WINAPI CrashFilter(EXCEPTION_POINTERS* pExceptionPointers)
{
    return CrashFilterWriting(pExceptionPointers, WriteCrashDump);
}

LONG CrashFilterWriting(EXCEPTION_POINTERS* pExceptionPointers, CrashDumpWriter pWrite)
{
    int state = NoDump;
    if (!g_nCrashDumpState.compare_exchange_strong(state, Writing)) {
        if (state == Writing && g_nCrashDumpWriter.load() == ::GetCurrentThreadId())
            return EXCEPTION_CONTINUE_SEARCH;
        for (DWORD waited = 0; g_nCrashDumpState.load() == Writing && waited < kWaitForOtherDumpMs; waited += 10)
            ::Sleep(10);
        return EXCEPTION_EXECUTE_HANDLER;
    }

    g_nCrashDumpWriter.store(::GetCurrentThreadId());
    wchar_t exePath[MAX_PATH] = {};
    wchar_t dumpPath[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(nullptr, exePath, MAX_PATH);
    if (n == 0 || n >= MAX_PATH || !MakeCrashDumpPath(std::wstring_view(exePath, n), dumpPath, MAX_PATH)) {
        // No dump could be made under this name; a later crash may still try.
        g_nCrashDumpState.store(NoDump);
        return EXCEPTION_CONTINUE_SEARCH;
    }
    HANDLE hFile = CreateDumpFile(dumpPath);
    if (hFile != INVALID_HANDLE_VALUE) {
        pWrite(hFile, pExceptionPointers);
        ::CloseHandle(hFile);
    }
    g_nCrashDumpState.store(Written);
    return EXCEPTION_CONTINUE_SEARCH;
}
