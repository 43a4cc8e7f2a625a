#include "PeerProcess.h"
#include "PeerProtocol.h"

#include "protocol/HotkeyBroadcast.h"
#include "protocol/Messages.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

std::vector<HWND> Matches(std::map<std::string, HWND>& windows, int newest, int oldest)
{
    std::vector<HWND> list;
    for (int i = newest; i >= oldest; --i)
        list.push_back(windows["M" + std::to_string(i)]);
    return list;
}

bool TakeHotkeysChanged(HWND hWnd)
{
    MSG msg;
    return ::PeekMessageW(&msg, hWnd, UM_HOTKEYSCHANGED, UM_HOTKEYSCHANGED, PM_REMOVE) && msg.wParam == 0 &&
           msg.lParam == 0;
}

// Runs on a thread of the test desktop. The peer's windows are newer than this process's own, so
// they lie above it in z-order.
void BroadcastOnDesktop(const std::wstring& desktop)
{
    HWND hOwn = ::CreateWindowExW(0, L"#32770", L"Morvane - Tessaly", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_TRUE(hOwn);
    CPeerProcess peer;
    ASSERT_TRUE(peer.Start(L"windows 9", desktop.c_str()));
    auto windows = ParseLabels(peer.ReadLine(), "ready");
    ASSERT_EQ(windows.size(), 14u);

    // Nine of the peer's and this process's own: ten, each told once, in z-order.
    std::vector<HWND> expected = Matches(windows, 8, 0);
    expected.push_back(hOwn);
    EXPECT_EQ(BroadcastHotkeysChanged(), expected);
    ::PostThreadMessageW(peer.ThreadId(), kReport, 0, 0);
    EXPECT_EQ(peer.ReadLine(), "got M8 M7 M6 M5 M4 M3 M2 M1 M0");
    EXPECT_TRUE(TakeHotkeysChanged(hOwn));
    EXPECT_FALSE(TakeHotkeysChanged(hOwn));

    // Two more on top make twelve: the two lowest, this process's own among them, are left out.
    ::PostThreadMessageW(peer.ThreadId(), kAddMatches, 2, 0);
    for (auto& [label, hWnd] : ParseLabels(peer.ReadLine(), "added"))
        windows[label] = hWnd;
    EXPECT_EQ(BroadcastHotkeysChanged(), Matches(windows, 10, 1));
    ::PostThreadMessageW(peer.ThreadId(), kReport, 0, 0);
    EXPECT_EQ(peer.ReadLine(), "got M10 M9 M8 M7 M6 M5 M4 M3 M2 M1");
    EXPECT_FALSE(TakeHotkeysChanged(hOwn));

    ::PostThreadMessageW(peer.ThreadId(), WM_QUIT, 0, 0);
    EXPECT_EQ(peer.WaitForExit(), 0u);
    ::DestroyWindow(hOwn);
}

}  // namespace

// The peer also makes windows the broadcast must pass over: wrong case, a trailing blank, another
// class, a child window, a text that only starts with the caption.
TEST(HotkeyBroadcast, TellsTheTenTopmostLauncherMainWindowsInZOrder)
{
    // A desktop of the test's own, so that windows of other test programs cannot take part.
    const std::wstring desktop = L"kavrin-messages-" + std::to_wstring(::GetCurrentProcessId());
    HDESK hDesk = ::CreateDesktopW(desktop.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    ASSERT_TRUE(hDesk);
    std::thread([&] {
        if (::SetThreadDesktop(hDesk))
            BroadcastOnDesktop(desktop);
        else
            ADD_FAILURE() << "SetThreadDesktop failed: " << ::GetLastError();
    }).join();
    ::CloseDesktop(hDesk);
}
