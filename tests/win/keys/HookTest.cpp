#include "keys/KeyboardHook.h"

#include "keys/Hotkeys.h"

#include "KeyInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class CCountingTarget : public IHotkeyTarget {
public:
    bool HasTabs() const override { return m_bTabs; }
    void ToggleHideRestore() override { ++m_nHides; }
    void ToggleMute() override
    {
        m_bMute = !m_bMute;
        ++m_nMutes;
    }

    bool m_bTabs = true;
    bool m_bMute = false;
    int m_nHides = 0;
    int m_nMutes = 0;
};

int CountOf(const std::vector<WPARAM>& keys, WPARAM vk)
{
    return static_cast<int>(std::count(keys.begin(), keys.end(), vk));
}

class KeyboardHook : public testing::Test {
protected:
    void SetUp() override
    {
        BossKey = {VK_F10, 0};
        SwitchKey = {VK_TAB, kHotkeyCtrl};
        SoundKey = {'Q', kHotkeyCtrl};
        ASSERT_TRUE(m_recorder.TakeFocus());
        ASSERT_TRUE(InstallKeyboardHook(&m_target));
    }
    void TearDown() override { RemoveKeyboardHook(); }

    CCountingTarget m_target;
    CKeyRecorder m_recorder;
};

TEST_F(KeyboardHook, BossKeyActsAndStillReachesTheFocusedWindow)
{
    SendAndPump(Chord({}, VK_F10));
    EXPECT_EQ(m_target.m_nHides, 1);
    EXPECT_EQ(m_target.m_nMutes, 0);
    // Never swallowed: F10 goes on to the window that has the focus.
    EXPECT_EQ(CountOf(m_recorder.m_keyDowns, VK_F10), 1);
    SendAndPump(Chord({}, VK_F10));
    EXPECT_EQ(m_target.m_nHides, 2);
}

TEST_F(KeyboardHook, SoundKeyNeedsExactlyItsModifiers)
{
    SendAndPump(Chord({VK_CONTROL}, 'Q'));
    EXPECT_EQ(m_target.m_nMutes, 1);
    EXPECT_TRUE(m_target.m_bMute);
    SendAndPump(Chord({VK_CONTROL, VK_SHIFT}, 'Q'));
    SendAndPump(Chord({}, 'Q'));
    SendAndPump(Chord({VK_MENU}, 'Q'));
    EXPECT_EQ(m_target.m_nMutes, 1);
    SendAndPump(Chord({VK_CONTROL}, 'Q'));
    EXPECT_EQ(m_target.m_nMutes, 2);
    EXPECT_FALSE(m_target.m_bMute);
    EXPECT_EQ(m_target.m_nHides, 0);
    EXPECT_EQ(CountOf(m_recorder.m_keyDowns, 'Q'), 5);
}

TEST_F(KeyboardHook, AutoRepeatTogglesOncePerKeyDown)
{
    SendAndPump({{VK_CONTROL, false}, {'Q', false}, {'Q', false}, {'Q', false}, {'Q', true}, {VK_CONTROL, true}});
    EXPECT_EQ(m_target.m_nMutes, 3);
}

TEST_F(KeyboardHook, NothingWithoutTabs)
{
    m_target.m_bTabs = false;
    SendAndPump(Chord({}, VK_F10));
    SendAndPump(Chord({VK_CONTROL}, 'Q'));
    EXPECT_EQ(m_target.m_nHides, 0);
    EXPECT_EQ(m_target.m_nMutes, 0);
    EXPECT_EQ(CountOf(m_recorder.m_keyDowns, VK_F10), 1);
}

TEST_F(KeyboardHook, NoKeyNeverMatches)
{
    BossKey = {0, 0};
    SoundKey = {0, 0};
    SendAndPump(Chord({}, VK_F10));
    SendAndPump(Chord({VK_CONTROL}, 'Q'));
    EXPECT_EQ(m_target.m_nHides + m_target.m_nMutes, 0);
}

TEST_F(KeyboardHook, RemovedHookActsNoMore)
{
    RemoveKeyboardHook();
    EXPECT_FALSE(IsKeyboardHookInstalled());
    SendAndPump(Chord({}, VK_F10));
    EXPECT_EQ(m_target.m_nHides, 0);
    EXPECT_TRUE(InstallKeyboardHook(&m_target));
    EXPECT_FALSE(InstallKeyboardHook(&m_target)) << "one hook per process";
    SendAndPump(Chord({}, VK_F10));
    EXPECT_EQ(m_target.m_nHides, 1);
}

// The boss and sound keys work whatever application has the focus: here a window of another
// process, which keeps the keystrokes.
TEST_F(KeyboardHook, ActsWhileAnotherProcessHasTheFocus)
{
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring peer(path);
    peer = peer.substr(0, peer.find_last_of(L'\\') + 1) + L"keys_focus_peer.exe";
    HANDLE hReady = ::CreateEventW(nullptr, TRUE, FALSE, L"KavrinKeysFocusPeerReady");
    std::wstring cmd = L"\"" + peer + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    HANDLE waits[2] = {hReady, pi.hProcess};
    const DWORD waited = ::WaitForMultipleObjects(2, waits, FALSE, 20000);
    ASSERT_EQ(waited, WAIT_OBJECT_0) << "the peer did not take the focus";
    // Until the peer's window has stayed in front for a while.
    HWND hPeer = ::FindWindowW(L"KavrinFocusPeer", nullptr);
    int nStable = 0;
    for (int i = 0; i < 300 && nStable < 10; ++i) {
        PumpFor(20);
        nStable = hPeer && ::GetForegroundWindow() == hPeer ? nStable + 1 : 0;
    }
    ASSERT_EQ(nStable, 10) << "the peer's window does not stay in front";

    SendAndPump(Chord({}, VK_F10));
    SendAndPump(Chord({VK_CONTROL}, 'Q'));
    SendAndPump(Chord({VK_CONTROL, VK_SHIFT}, 'Q'));
    EXPECT_EQ(m_target.m_nHides, 1);
    EXPECT_EQ(m_target.m_nMutes, 1);
    EXPECT_TRUE(m_recorder.m_keyDowns.empty()) << "the keys went to the other process's window";

    // The peer counts the key-downs it got and ends with that count after Esc.
    SendAndPump(Chord({}, VK_ESCAPE));
    ASSERT_EQ(::WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    ::GetExitCodeProcess(pi.hProcess, &code);
    // F10, Ctrl, Q, Ctrl, Shift, Q, Esc
    EXPECT_EQ(code, 7u);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(hReady);
}

}  // namespace
