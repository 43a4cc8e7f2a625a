/*
 * Checks that CChildWatch notices the end of several processes with a single thread. The children
 * are suspended copies of this program, so they end only when terminated. The watch posts
 * UM_CHILDENDED with the process id to a window, EndsPosted collects those ids, and ForgetEnded
 * then tells in which state the child ended. Thread counts taken before, during and after show
 * that the watch's thread goes away with it.
 */
#include "mainwnd/ChildWatch.h"

#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A child that stays until it is ended: this program, suspended.
COwnedHandle StartSuspendedChild()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    // The path is quoted because it may hold spaces, and the string is a variable because
    // CreateProcessW needs a writable buffer. Should the child ever be resumed, it would only list
    // the tests, not run them again.
    std::wstring cmd = L"\"" + std::wstring(path) + L"\" --gtest_list_tests";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &si, &pi))
        return {};
    ::CloseHandle(pi.hThread);
    return COwnedHandle(pi.hProcess);
}

int OwnThreads()
{
    // A thread snapshot covers the whole system whatever process id is passed, hence the owner
    // check in the loop.
    COwnedHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    // Thread32First fails unless the size is set beforehand.
    entry.dwSize = sizeof(entry);
    int count = 0;
    for (BOOL more = ::Thread32First(snapshot.Get(), &entry); more; more = ::Thread32Next(snapshot.Get(), &entry))
        count += entry.th32OwnerProcessID == ::GetCurrentProcessId() ? 1 : 0;
    return count;
}

// The process ids UM_CHILDENDED brought to hWnd within the time.
std::vector<DWORD> EndsPosted(HWND hWnd, DWORD nMs)
{
    std::vector<DWORD> pids;
    // The full time is always used, even after a first message, so a duplicate or unexpected end
    // shows up in the comparison.
    const ULONGLONG deadline = ::GetTickCount64() + nMs;
    MSG msg;
    while (::GetTickCount64() < deadline) {
        while (::PeekMessageW(&msg, hWnd, UM_CHILDENDED, UM_CHILDENDED, PM_REMOVE))
            pids.push_back(static_cast<DWORD>(msg.wParam));
        ::Sleep(10);
    }
    return pids;
}

}  // namespace

TEST(ChildWatch, OneThreadWatchesEveryChildAndEachEndIsPosted)
{
    HWND hWnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(hWnd);
    const int nBefore = OwnThreads();
    std::vector<HANDLE> processes;
    std::vector<DWORD> pids;
    {
        CChildWatch watch;
        for (int i = 0; i < 3; ++i) {
            COwnedHandle child = StartSuspendedChild();
            ASSERT_TRUE(child);
            // This handle is only borrowed: ownership moves to the watch below, so it is valid
            // just as long as the watch keeps the process open.
            processes.push_back(child.Get());
            pids.push_back(::GetProcessId(child.Get()));
            watch.Watch(hWnd, std::move(child));
        }
        EXPECT_EQ(watch.Count(), 3);
        EXPECT_LE(OwnThreads(), nBefore + 1);  // a registered wait each would take two of the system's

        ::TerminateProcess(processes[1], 9);
        EXPECT_EQ(EndsPosted(hWnd, 1000), std::vector<DWORD>{pids[1]});
        EXPECT_EQ(watch.ForgetEnded(pids[0]), CChildWatch::Ended::No);  // still running
        EXPECT_EQ(watch.ForgetEnded(pids[1]), CChildWatch::Ended::InLogin);
        // Release turns the later answer for this child from InLogin into Attached.
        watch.Release(pids[2]);
        ::TerminateProcess(processes[2], 9);
        EXPECT_EQ(EndsPosted(hWnd, 1000), std::vector<DWORD>{pids[2]});
        EXPECT_EQ(watch.ForgetEnded(pids[2]), CChildWatch::Ended::Attached);
        // Children 1 and 2 were forgotten after their ends, which leaves child 0.
        EXPECT_EQ(watch.Count(), 1);
        watch.TerminateAll(9);
    }
    EXPECT_EQ(EndsPosted(hWnd, 300), std::vector<DWORD>{});  // stopped watching at once
    EXPECT_EQ(OwnThreads(), nBefore);
    ::DestroyWindow(hWnd);
}
