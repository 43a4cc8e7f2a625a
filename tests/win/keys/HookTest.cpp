#include "keys/KeyboardHook.h"

#include "framework/Handles.h"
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

// A window of another process that takes the focus and keeps the keystrokes it gets; it ends with
// the number of key-downs it got after an Esc.
class CFocusPeer {
public:
    explicit CFocusPeer(const wchar_t* pszArguments)
    {
        wchar_t path[MAX_PATH];
        ::GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring peer(path);
        peer = peer.substr(0, peer.find_last_of(L'\\') + 1) + L"keys_focus_peer.exe";
        std::wstring cmd = L"\"" + peer + L"\" " + pszArguments;
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        m_bStarted =
            ::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &m_pi) != FALSE;
    }
    ~CFocusPeer()
    {
        if (!m_bStarted)
            return;
        if (::WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT)
            ::TerminateProcess(m_pi.hProcess, 1);
        ::CloseHandle(m_pi.hThread);
        ::CloseHandle(m_pi.hProcess);
    }
    CFocusPeer(const CFocusPeer&) = delete;
    CFocusPeer& operator=(const CFocusPeer&) = delete;

    // Until it has started and, unless it was told to stay unfocused, its window has the focus and
    // has stayed in front for a while.
    bool WaitInFront(bool bUnfocused = false)
    {
        HANDLE waits[2] = {m_hReady.Get(), m_pi.hProcess};
        if (!m_bStarted || ::WaitForMultipleObjects(2, waits, FALSE, 20000) != WAIT_OBJECT_0)
            return false;
        if (bUnfocused)
            return true;
        HWND hPeer = ::FindWindowW(L"KavrinFocusPeer", nullptr);
        int nStable = 0;
        for (int i = 0; i < 300 && nStable < 10; ++i) {
            PumpFor(20);
            nStable = hPeer && ::GetForegroundWindow() == hPeer ? nStable + 1 : 0;
        }
        return nStable == 10;
    }
    // Lets the peer type its chords and pumps this thread (the hook's) until it has.
    bool Type()
    {
        ::SetEvent(m_hGo.Get());
        for (int i = 0; i < 500; ++i) {
            PumpFor(20);
            if (::WaitForSingleObject(m_hSent.Get(), 0) == WAIT_OBJECT_0) {
                PumpFor(200);
                return true;
            }
        }
        return false;
    }
    // Lets the peer type its chords inside a message this thread sends it: meanwhile this thread runs
    // only the messages sent to it (the hook's calls among them) and its keystrokes wait in its queue.
    bool TypeWhileAsked()
    {
        HWND hPeer = ::FindWindowW(L"KavrinFocusPeer", nullptr);
        DWORD_PTR result = 0;
        const bool bTyped =
            hPeer && ::SendMessageTimeoutW(hPeer, WM_APP, 0, 0, SMTO_NORMAL, 10000, &result) != 0 && result == 1;
        PumpFor(200);
        return bTyped;
    }
    // Esc, then the peer's count of key-downs; -1 when it does not end.
    int EndWithCount()
    {
        SendAndPump(Chord({}, VK_ESCAPE));
        if (::WaitForSingleObject(m_pi.hProcess, 10000) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        ::GetExitCodeProcess(m_pi.hProcess, &code);
        return static_cast<int>(code);
    }

private:
    COwnedHandle m_hReady{::CreateEventW(nullptr, TRUE, FALSE, L"KavrinKeysFocusPeerReady")};
    COwnedHandle m_hGo{::CreateEventW(nullptr, TRUE, FALSE, L"KavrinKeysFocusPeerGo")};
    COwnedHandle m_hSent{::CreateEventW(nullptr, TRUE, FALSE, L"KavrinKeysFocusPeerSent")};
    PROCESS_INFORMATION m_pi{};
    bool m_bStarted = false;
};

// The boss and sound keys work whatever application has the focus: here a window of another
// process, which keeps the keystrokes.
TEST_F(KeyboardHook, ActsWhileAnotherProcessHasTheFocus)
{
    CFocusPeer peer(L"");
    ASSERT_TRUE(peer.WaitInFront()) << "the peer did not take the focus";

    SendAndPump(Chord({}, VK_F10));
    SendAndPump(Chord({VK_CONTROL}, 'Q'));
    SendAndPump(Chord({VK_CONTROL, VK_SHIFT}, 'Q'));
    EXPECT_EQ(m_target.m_nHides, 1);
    EXPECT_EQ(m_target.m_nMutes, 1);
    EXPECT_TRUE(m_recorder.m_keyDowns.empty()) << "the keys went to the other process's window";
    // F10, Ctrl, Q, Ctrl, Shift, Q, Esc
    EXPECT_EQ(peer.EndWithCount(), 7);
}

// Keys with modifiers typed by another process, Ctrl+B's events all at once: while the typing
// process has the focus, and while the hook's own thread has it (as the main window or its game tab
// has while the player plays), whose queue then holds the Ctrl key-down when B arrives.
TEST_F(KeyboardHook, ModifiersOfKeysTypedByAnotherProcess)
{
    for (bool bUnfocused : {false, true}) {
        SCOPED_TRACE(bUnfocused ? "the hook's thread has the focus" : "the typing process has the focus");
        BossKey = {'B', kHotkeyCtrl};
        m_target = CCountingTarget();
        m_recorder.m_keyDowns.clear();
        ASSERT_TRUE(m_recorder.TakeFocus());
        CFocusPeer peer(bUnfocused ? L"send unfocused" : L"send");
        ASSERT_TRUE(peer.WaitInFront(bUnfocused)) << "the peer did not start or take the focus";
        ASSERT_TRUE(peer.Type());
        EXPECT_EQ(m_target.m_nHides, 1);
        EXPECT_EQ(m_target.m_nMutes, 1);
        // Then a plain B and Q match neither key.
        SendAndPump(Chord({}, 'B'));
        SendAndPump(Chord({}, 'Q'));
        EXPECT_EQ(m_target.m_nHides + m_target.m_nMutes, 2);
        // Ctrl, B, Ctrl, Q, B, Q reach the window that has the focus (and the peer's Esc).
        if (bUnfocused)
            EXPECT_EQ(m_recorder.m_keyDowns.size(), 6u);
        else
            EXPECT_EQ(peer.EndWithCount(), 7);
    }
}

// The same keys while this thread, which has the focus, is busy asking the typing process
// something (as the main window asks its game tab): the key events pile up in its own queue, so
// its thread's key state still has Ctrl up when B arrives.
TEST_F(KeyboardHook, ModifiersOfKeysQueuedForTheHookThread)
{
    BossKey = {'B', kHotkeyCtrl};
    CFocusPeer peer(L"unfocused");
    ASSERT_TRUE(peer.WaitInFront(true)) << "the peer did not start";
    ASSERT_TRUE(m_recorder.TakeFocus());
    ASSERT_TRUE(peer.TypeWhileAsked());
    EXPECT_EQ(m_target.m_nHides, 1);
    EXPECT_EQ(m_target.m_nMutes, 1);
    // Ctrl, B, Ctrl, Q reach the window that has the focus.
    EXPECT_EQ(m_recorder.m_keyDowns.size(), 4u);
}

}  // namespace
