// A program with the launcher's crash filter that crashes on request; run by win_crash.
//
//   crash_probe crash        access violation on the main thread
//   crash_probe thread       access violation on a worker thread
//                            (both end with the exception code when the filter lets the system's
//                            handling follow, with 1 otherwise)
//   crash_probe reenter      access violation whose dump writer faults in turn (on the same
//                            thread, as a fault inside DbgHelp would); ends as "crash" does
//   crash_probe twice        two continuable exceptions through the filter; the first dump is
//                            renamed to <name>-first.dmp in between; exits with 100 + 10 x the
//                            first verdict + the second verdict
#include "app/CrashDump.h"

#include <string>

namespace {

LONG g_nVerdicts[2] = {-1, -1};
int g_nExceptions = 0;

void WriteThroughNull()
{
    *static_cast<volatile int*>(nullptr) = 1;
}

DWORD WINAPI CrashingThread(void*)
{
    WriteThroughNull();
    return 0;
}

// Ends the process as the system's handling would after EXCEPTION_CONTINUE_SEARCH; Wine would
// start its debugger there instead, whatever the error mode.
LONG WINAPI FilterThenEnd(EXCEPTION_POINTERS* pExceptionPointers)
{
    const LONG verdict = CrashFilter(pExceptionPointers);
    ::TerminateProcess(::GetCurrentProcess(),
                       verdict == EXCEPTION_CONTINUE_SEARCH ? pExceptionPointers->ExceptionRecord->ExceptionCode : 1);
    return EXCEPTION_EXECUTE_HANDLER;
}

void FaultingWriter(HANDLE, EXCEPTION_POINTERS*)
{
    WriteThroughNull();
}

LONG WINAPI FilterWithFaultingWriterThenEnd(EXCEPTION_POINTERS* pExceptionPointers)
{
    const LONG verdict = CrashFilterWriting(pExceptionPointers, FaultingWriter);
    ::TerminateProcess(::GetCurrentProcess(),
                       verdict == EXCEPTION_CONTINUE_SEARCH ? pExceptionPointers->ExceptionRecord->ExceptionCode : 1);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Lets the process survive the exception so that a second one can follow.
LONG WINAPI RecordingFilter(EXCEPTION_POINTERS* pExceptionPointers)
{
    const LONG verdict = CrashFilter(pExceptionPointers);
    if (g_nExceptions < 2)
        g_nVerdicts[g_nExceptions] = verdict;
    ++g_nExceptions;
    return EXCEPTION_CONTINUE_EXECUTION;
}

std::wstring DumpPathWithSuffix(const wchar_t* pszSuffix)
{
    wchar_t exe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    return path.substr(0, path.rfind(L'.')) + pszSuffix;
}

int Twice()
{
    ::SetUnhandledExceptionFilter(RecordingFilter);
    ::RaiseException(0xE0000001, 0, 0, nullptr);
    if (!::MoveFileExW(DumpPathWithSuffix(L".dmp").c_str(), DumpPathWithSuffix(L"-first.dmp").c_str(),
                       MOVEFILE_REPLACE_EXISTING))
        return 3;
    ::RaiseException(0xE0000002, 0, 0, nullptr);
    return 100 + 10 * static_cast<int>(g_nVerdicts[0]) + static_cast<int>(g_nVerdicts[1]);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"twice")
        return Twice();
    ::SetUnhandledExceptionFilter(mode == L"reenter" ? FilterWithFaultingWriterThenEnd : FilterThenEnd);
    if (mode == L"reenter")
        ::RaiseException(0xE0000003, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    if (mode == L"crash")
        WriteThroughNull();
    if (mode == L"thread") {
        HANDLE hThread = ::CreateThread(nullptr, 0, CrashingThread, nullptr, 0, nullptr);
        ::WaitForSingleObject(hThread, 30000);
    }
    return 2;
}
