#include "app/CrashDump.h"

#include "app/CrashDumpRules.h"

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
    const auto pWrite = reinterpret_cast<MiniDumpWriteDumpFn>(
        reinterpret_cast<void*>(::GetProcAddress(hDbgHelp, "MiniDumpWriteDump")));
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
    HANDLE hFile = ::CreateFileW(dumpPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile != INVALID_HANDLE_VALUE) {
        pWrite(hFile, pExceptionPointers);
        ::CloseHandle(hFile);
    }
    g_nCrashDumpState.store(Written);
    return EXCEPTION_CONTINUE_SEARCH;
}
