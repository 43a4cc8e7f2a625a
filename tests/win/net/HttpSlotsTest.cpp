/*
 * Checks who closes the handles of a transfer, and when. CHttpSlots takes file and WinInet handles
 * and must release each one once, whether by an explicit close, a cancel or its own end.
 * CancelHttpWorker is run against real threads, one that ends after a message is answered and one
 * that never ends. Raw handle values are kept aside so that their state can be tested after the
 * owner has let go.
 */
#include "HandleCount.h"
#include "net/HttpSlots.h"

#include <gtest/gtest.h>

namespace {

// GetHandleInformation fails for a closed handle. It knows only the number, so a number Windows
// has given out again reads as open.
bool IsOpenHandle(HANDLE h)
{
    DWORD flags = 0;
    return ::GetHandleInformation(h, &flags) != 0;
}

// The NUL device gives a real file handle without leaving a file on disk.
HANDLE OpenNul()
{
    return ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

struct CSender {
    HWND m_hTarget;
    LRESULT m_nAnswer = 0;
};

// SendMessageW to a window of another thread blocks until that thread handles the message, so this
// worker can end only if the canceller keeps answering.
DWORD WINAPI SendThenEnd(void* pParam)
{
    auto& sender = *static_cast<CSender*>(pParam);
    sender.m_nAnswer = ::SendMessageW(sender.m_hTarget, WM_GETTEXTLENGTH, 0, 0);
    return 0;
}

DWORD WINAPI SleepForever(void*)
{
    ::Sleep(INFINITE);
    return 0;
}

}  // namespace

TEST(HttpSlots, EachHandleIsClosedOnceWhoeverClosesFirst)
{
    CHttpSlots slots;
    HANDLE hFile = OpenNul();
    ASSERT_TRUE(slots.KeepFile(hFile));
    slots.CloseFile();
    EXPECT_FALSE(IsOpenHandle(hFile));
    // A new handle may get the old number; a second close must leave it alone.
    COwnedHandle reused(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    slots.CloseFile();
    slots.Cancel();
    EXPECT_TRUE(IsOpenHandle(reused.Get()));

    HINTERNET hRoot = ::InternetOpenW(L"Dovra", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    ASSERT_TRUE(hRoot);
    // A fresh object, because the Cancel above makes the first one refuse further handles.
    CHttpSlots network;
    ASSERT_TRUE(network.Keep(CHttpSlots::Root, hRoot));
    EXPECT_EQ(network.Get(CHttpSlots::Root), hRoot);
    network.CloseNetwork();
    EXPECT_EQ(network.Get(CHttpSlots::Root), nullptr);
    network.CloseNetwork();
}

TEST(HttpSlots, AfterACancelNothingMoreIsKept)
{
    CHttpSlots slots;
    slots.Cancel();
    EXPECT_TRUE(slots.IsCancelled());
    HANDLE hFile = OpenNul();
    EXPECT_FALSE(slots.KeepFile(hFile));
    EXPECT_FALSE(IsOpenHandle(hFile));  // closed at once, not left to leak
    EXPECT_EQ(slots.GetFile(), INVALID_HANDLE_VALUE);
    HINTERNET hRoot = ::InternetOpenW(L"Dovra", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    EXPECT_FALSE(slots.Keep(CHttpSlots::Root, hRoot));
    EXPECT_EQ(slots.Get(CHttpSlots::Root), nullptr);
}

TEST(CancelHttpWorker, EndsOneTransferAndTheNextKeepsItsHandles)
{
    // The dialog lives as long as the application: a later download goes through the same slots.
    CHttpSlots slots;
    // This worker never ends by itself, so the cancel runs through its 100 ms grace time before
    // the slots are used again.
    COwnedHandle worker(::CreateThread(nullptr, 0, SleepForever, nullptr, 0, nullptr));
    CancelHttpWorker(worker, slots, 100);
    EXPECT_FALSE(slots.IsCancelled());
    HANDLE hFile = OpenNul();
    EXPECT_TRUE(slots.KeepFile(hFile));
    EXPECT_EQ(slots.GetFile(), hFile);
    HINTERNET hRoot = ::InternetOpenW(L"Dovra", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    ASSERT_TRUE(hRoot);
    EXPECT_TRUE(slots.Keep(CHttpSlots::Root, hRoot));
    EXPECT_EQ(slots.Get(CHttpSlots::Root), hRoot);
}

TEST(HttpSlots, RearmedAfterACancelKeepsAgain)
{
    CHttpSlots slots;
    slots.Cancel();
    slots.Rearm();
    EXPECT_FALSE(slots.IsCancelled());
    HANDLE hFile = OpenNul();
    ASSERT_TRUE(slots.KeepFile(hFile));
    EXPECT_EQ(slots.GetFile(), hFile);
    slots.CloseFile();
    EXPECT_FALSE(IsOpenHandle(hFile));
}

TEST(HttpSlots, OwnerReleasesWhatIsLeft)
{
    HANDLE hFile = OpenNul();
    {
        CHttpSlots slots;
        ASSERT_TRUE(slots.KeepFile(hFile));
    }
    EXPECT_FALSE(IsOpenHandle(hFile));
}

TEST(CancelHttpWorker, AnswersTheWorkersMessagesWhileItEnds)
{
    HWND hWnd = ::CreateWindowExW(0, L"STATIC", L"abc", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(hWnd);
    CSender sender{hWnd};
    CHttpSlots slots;
    ASSERT_TRUE(slots.KeepFile(OpenNul()));
    COwnedHandle worker(::CreateThread(nullptr, 0, SendThenEnd, &sender, 0, nullptr));
    const ULONGLONG start = ::GetTickCount64();
    CancelHttpWorker(worker, slots, 20000);
    EXPECT_LT(::GetTickCount64() - start, 10000u);  // not the grace time: no deadlock on the send
    // The length of the window text "abc", which proves that the send was answered and not cut
    // off.
    EXPECT_EQ(sender.m_nAnswer, 3);
    EXPECT_FALSE(worker);
    EXPECT_EQ(slots.GetFile(), INVALID_HANDLE_VALUE);
    ::DestroyWindow(hWnd);
}

TEST(CancelHttpWorker, TerminatesAWorkerThatDoesNotEnd)
{
    CHttpSlots slots;
    HANDLE hFile = OpenNul();
    ASSERT_TRUE(slots.KeepFile(hFile));
    COwnedHandle worker(::CreateThread(nullptr, 0, SleepForever, nullptr, 0, nullptr));
    // Copied beforehand, because CancelHttpWorker leaves the owner empty.
    HANDLE hThread = worker.Get();
    // Taken with the thread and the file both open, so releasing exactly these two lowers the
    // count by 2.
    const DWORD before = CountProcessHandles();
    CancelHttpWorker(worker, slots, 100);
    const DWORD after = CountProcessHandles();
    EXPECT_FALSE(worker);
    EXPECT_FALSE(IsOpenHandle(hThread));
    EXPECT_FALSE(IsOpenHandle(hFile));
    EXPECT_EQ(after, before - 2);  // the thread and the file, nothing else
}
