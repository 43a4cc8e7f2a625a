// A minidump beside the executable when an exception reaches the top of any thread, written
// before the system's own crash handling runs.
#pragma once

#include <windows.h>

// The process's unhandled-exception filter (SetUnhandledExceptionFilter). The first crash writes
// the dump and lets the system's handling follow (EXCEPTION_CONTINUE_SEARCH); any later one ends
// the process at once (EXCEPTION_EXECUTE_HANDLER) without a second dump.
LONG WINAPI CrashFilter(EXCEPTION_POINTERS* pExceptionPointers);

// CrashFilter with the writer given; a fault inside the writer, which comes back to the filter on
// the writing thread, gets EXCEPTION_CONTINUE_SEARCH at once.
using CrashDumpWriter = void (*)(HANDLE hFile, EXCEPTION_POINTERS* pExceptionPointers);
LONG CrashFilterWriting(EXCEPTION_POINTERS* pExceptionPointers, CrashDumpWriter pWrite);

// Writes the dump of this process into an open file, trying the richest dump kind first. DbgHelp
// is loaded from the system folder only, and only here.
void WriteCrashDump(HANDLE hFile, EXCEPTION_POINTERS* pExceptionPointers);
