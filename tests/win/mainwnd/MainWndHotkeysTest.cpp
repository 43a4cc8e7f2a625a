// The keyboard part in the real main window: real keystrokes (SendInput, which a low-level hook
// sees) for the boss, sound and window-switch keys, and the settings dialog from the menu.
#include "MainWndFixture.h"

#include "base/AppConstants.h"
#include "framework/Handles.h"
#include "mainwnd/MenuRules.h"
#include "mainwnd/SettingDlg.h"
#include "mainwnd/SettingDlgIds.h"
#include "protocol/Messages.h"
#include "store/StorePaths.h"
#include "ui/SkinMessageBox.h"

#include <atomic>
#include <functional>
#include <thread>

namespace {

struct Stroke {
    WORD vk;
    bool bUp;
};

std::vector<Stroke> Chord(std::vector<WORD> modifiers, WORD vk)
{
    std::vector<Stroke> strokes;
    for (WORD m : modifiers)
        strokes.push_back({m, false});
    strokes.push_back({vk, false});
    strokes.push_back({vk, true});
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        strokes.push_back({*it, true});
    return strokes;
}

int CountReports(const std::wstring& line)
{
    int n = 0;
    for (const std::wstring& r : CMainWndTest::s_arrReports)
        n += r == line ? 1 : 0;
    return n;
}

class CMainWndKeys : public CMainWndTest {
protected:
    void SetUp() override
    {
        PathText ini;
        ASSERT_TRUE(LocalStatisticIniPath(ini));
        m_ini = ini;
        ::DeleteFileW(m_ini.c_str());  // the defaults but the boss key: Ctrl+Tab, Ctrl+Q
        // F8 as the boss key: a real F10 also reaches the focused window, whose default handling
        // then enters menu mode and holds the test's loop.
        ::WritePrivateProfileStringW(L"Kavrin", L"ShortKey", L"0,119", m_ini.c_str());
        CMainWndTest::SetUp();
    }
    void TearDown() override
    {
        CMainWndTest::TearDown();
        ::DeleteFileW(m_ini.c_str());
    }

    // Sends the strokes from another thread while this one runs the application's loop.
    void Send(const std::vector<Stroke>& strokes)
    {
        std::atomic<bool> done{false};
        std::thread sender([&] {
            for (const Stroke& s : strokes) {
                INPUT in{};
                in.type = INPUT_KEYBOARD;
                in.ki.wVk = s.vk;
                in.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(s.vk, MAPVK_VK_TO_VSC));
                in.ki.dwFlags = s.bUp ? KEYEVENTF_KEYUP : 0;
                ::SendInput(1, &in, sizeof(in));
                ::Sleep(30);
            }
            done = true;
        });
        PumpUntil([&] { return done.load(); }, 10000);
        sender.join();
        PumpFor(150);
    }

    void FocusMainWindow()
    {
        PumpUntil(
            [&] {
                ::SetForegroundWindow(*m_pDlg);
                return ::GetForegroundWindow() == *m_pDlg;
            },
            5000);
    }

    std::wstring m_ini;
};

TEST_F(CMainWndKeys, BossKeyHidesAndRestoresWithTheTabs)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1 && TabVisible(0); }));
    Send(Chord({}, VK_F8));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(*m_pDlg); }, 3000));
    EXPECT_FALSE(::IsWindowVisible(m_pDlg->TabStrip().Window(0)));
    Send(Chord({}, VK_F8));
    EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(*m_pDlg) && TabVisible(0); }, 3000));
}

TEST_F(CMainWndKeys, BossKeyCancelsTheSettingsDialogFromTheMenu)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    std::atomic<bool> sent{false};
    std::thread boss([&] {
        // Once the dialog shows: the boss key from the keyboard.
        for (int i = 0; i < 200 && !(g_pOpenSettingsDlg && ::IsWindowVisible(*g_pOpenSettingsDlg)); ++i)
            ::Sleep(25);
        ::Sleep(100);
        for (bool bUp : {false, true}) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = VK_F8;
            in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
            ::SendInput(1, &in, sizeof(in));
        }
        sent = true;
    });
    m_pDlg->RunMenuCommand(kCmdSettings);  // modal until the boss key ends it
    boss.join();
    EXPECT_TRUE(sent.load());
    EXPECT_EQ(g_pOpenSettingsDlg, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(*m_pDlg); }, 3000));
    m_pDlg->ToggleHideRestore();
}

TEST_F(CMainWndKeys, SoundKeyReachesTheTabsAndADoubleToggleChangesNothing)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    ASSERT_TRUE(WaitReport(L"A mute=0", 3000)) << "the first state reaches the tab";
    const DWORD start = ::GetTickCount();
    Send(Chord({VK_CONTROL}, 'Q'));
    EXPECT_TRUE(WaitReport(L"A mute=1", 3000));
    EXPECT_LE(::GetTickCount() - start, 1500u);
    EXPECT_EQ(m_pDlg->Mute(), 1);
    // Ctrl+Shift+Q is not the sound key; Ctrl+Q twice between two ticks leaves the games as they are.
    Send(Chord({VK_CONTROL, VK_SHIFT}, 'Q'));
    Send({{VK_CONTROL, false}, {'Q', false}, {'Q', true}, {'Q', false}, {'Q', true}, {VK_CONTROL, true}});
    EXPECT_EQ(m_pDlg->Mute(), 1);
    PumpFor(900);
    EXPECT_EQ(CountReports(L"A mute=0"), 1);
    EXPECT_EQ(CountReports(L"A mute=1"), 1);
}

TEST_F(CMainWndKeys, SwitchKeyCyclesTabsOnlyWhileTheLauncherHasTheFocus)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    ASSERT_TRUE(AddTab(L"B", L"1服 b", 2));
    ASSERT_EQ(m_pDlg->TabStrip().Current(), 1);
    FocusMainWindow();
    Send(Chord({VK_CONTROL}, VK_TAB));
    EXPECT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Current() == 0 && TabVisible(0); }, 3000));

    // Another window has the focus: the key is its own.
    HWND hOther = ::CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 400, 200, 100, nullptr,
                                    nullptr, ::GetModuleHandleW(nullptr), nullptr);
    PumpUntil(
        [&] {
            ::SetForegroundWindow(hOther);
            ::SetFocus(hOther);
            return ::GetForegroundWindow() == hOther;
        },
        5000);
    Send(Chord({VK_CONTROL}, VK_TAB));
    EXPECT_EQ(m_pDlg->TabStrip().Current(), 0);
    ::DestroyWindow(hOther);
}

TEST_F(CMainWndKeys, SavedSettingsReloadTheKeysAndReachTheTabs)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    ::WritePrivateProfileStringW(L"Kavrin", L"ShortKey", L"0,120", m_ini.c_str());  // F9
    s_arrReports.clear();
    ::PostMessageW(*m_pDlg, UM_HOTKEYSCHANGED, 0, 0);
    EXPECT_TRUE(WaitReport(L"A reload", 3000));
    Send(Chord({}, VK_F8));
    EXPECT_TRUE(::IsWindowVisible(*m_pDlg)) << "F8 is no longer the boss key";
    Send(Chord({}, VK_F9));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(*m_pDlg); }, 3000));
    m_pDlg->ToggleHideRestore();
}

// A boss key with a modifier, typed by another program, the four events of Ctrl+B at once: while
// the game tab (a child of another process) has the focus, and while the main window has it and its
// thread waits on another process (as when it talks to a tab), so the keys wait in its own queue.
TEST_F(CMainWndKeys, BossKeyWithCtrlTypedByAnotherProgram)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    ::WritePrivateProfileStringW(L"Kavrin", L"ShortKey", L"2,66", m_ini.c_str());  // Ctrl+B
    s_arrReports.clear();
    ::PostMessageW(*m_pDlg, UM_HOTKEYSCHANGED, 0, 0);
    ASSERT_TRUE(WaitReport(L"A reload", 3000));
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    for (bool bMainWindowWaits : {false, true}) {
        SCOPED_TRACE(bMainWindowWaits ? "the main window waits" : "the tab has the focus");
        FocusMainWindow();
        HWND hFocus = bMainWindowWaits ? static_cast<HWND>(*m_pDlg) : m_pDlg->TabStrip().Window(0);
        PumpUntil(
            [&] {
                ::SetFocus(hFocus);
                return ::GetFocus() == hFocus;
            },
            3000);
        std::wstring cmd = L"\"" + std::wstring(path) + L"\" /typist";
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi{};
        ASSERT_TRUE(::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
        COwnedHandle hProcess(pi.hProcess);
        COwnedHandle hThread(pi.hThread);
        HANDLE hTypist = hProcess.Get();
        // Only the messages sent to this thread run meanwhile, the hook's calls among them.
        while (bMainWindowWaits &&
               ::MsgWaitForMultipleObjects(1, &hTypist, FALSE, 10000, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
            MSG msg;
            ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        EXPECT_TRUE(PumpUntil([&] { return ::WaitForSingleObject(hTypist, 0) == WAIT_OBJECT_0; }, 10000));
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindowVisible(*m_pDlg); }, 3000));
        m_pDlg->ToggleHideRestore();
        EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(*m_pDlg) != FALSE; }, 3000));
    }
}

// Space presses the focused button of a window the main window owns, whose keys the loop offers
// the main window too: the message box's 确定 and the settings dialog's 确定 (Enter is the
// dialog's own and does nothing there).
TEST_F(CMainWndKeys, SpacePressesTheButtonsOfOwnedWindows)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    FocusMainWindow();
    const HWND hMain = *m_pDlg;
    const struct {
        const char* pszName;
        std::function<void()> open;
    } cases[] = {
        {"message box",
         [&] { EXPECT_EQ(SkinMessageBox(hMain, L"窗口即将关闭，确定要退出游戏？", AppCaption, MB_OK), IDOK); }},
        {"settings dialog", [&] { m_pDlg->RunMenuCommand(kCmdSettings); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::atomic<bool> bClosedByTest{false};
        std::thread presser([&] {
            // Once an owned window is in front: focus its 确定 and press Space; closed by hand when
            // the key does nothing.
            HWND hOwned = nullptr;
            for (int i = 0; i < 200 && !hOwned; ++i) {
                ::Sleep(25);
                HWND hFront = ::GetForegroundWindow();
                hOwned = hFront && ::GetWindow(hFront, GW_OWNER) == hMain ? hFront : nullptr;
            }
            if (!hOwned)
                return;
            ::Sleep(200);
            ::PostMessageW(hOwned, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(hOwned, IDOK)), TRUE);
            ::Sleep(200);
            for (bool bUp : {false, true}) {
                INPUT in{};
                in.type = INPUT_KEYBOARD;
                in.ki.wVk = VK_SPACE;
                in.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(VK_SPACE, MAPVK_VK_TO_VSC));
                in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
                ::SendInput(1, &in, sizeof(in));
                ::Sleep(30);
            }
            for (int i = 0; i < 80 && ::IsWindow(hOwned); ++i)
                ::Sleep(25);
            if (::IsWindow(hOwned)) {
                bClosedByTest = true;
                ::PostMessageW(hOwned, WM_COMMAND, IDCANCEL, 0);
            }
        });
        c.open();
        presser.join();
        EXPECT_FALSE(bClosedByTest.load()) << "Space did not press the button";
    }
    EXPECT_EQ(g_pOpenSettingsDlg, nullptr);
}

// What the settings item chosen again (from the tray) finds while the dialog runs.
struct SecondChoice {
    CQuillonDlg* pDlg = nullptr;
    CDialog* pFirst = nullptr;
    CDialog* pAfter = nullptr;
    bool bChosen = false;
};
SecondChoice s_secondChoice;

void CALLBACK ChooseSettingsAgain(HWND, UINT, UINT_PTR nTimer, DWORD)
{
    SecondChoice& c = s_secondChoice;
    if (c.bChosen || !g_pOpenSettingsDlg || !::IsWindowVisible(*g_pOpenSettingsDlg))
        return;
    ::KillTimer(nullptr, nTimer);
    c.bChosen = true;
    c.pFirst = g_pOpenSettingsDlg;
    c.pDlg->RunMenuCommand(kCmdSettings);
    c.pAfter = g_pOpenSettingsDlg;
    // The boss key's part.
    CancelOpenSettingsDialog();
}

TEST_F(CMainWndKeys, SettingsChosenAgainKeepsTheOpenDialogForTheBossKey)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    s_secondChoice = SecondChoice{m_pDlg.get()};
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 100, ChooseSettingsAgain);
    std::atomic<bool> bDone{false};
    std::thread watchdog([&] {
        // A second dialog that opened would hold the first: both are closed by hand after a while.
        for (int i = 0; i < 400 && !bDone; ++i)
            ::Sleep(25);
        while (!bDone) {
            for (HWND h = ::FindWindowW(L"#32770", nullptr); h; h = ::FindWindowExW(nullptr, h, L"#32770", nullptr))
                if (::GetWindow(h, GW_OWNER) == *m_pDlg)
                    ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            ::Sleep(100);
        }
    });
    m_pDlg->RunMenuCommand(kCmdSettings);
    bDone = true;
    watchdog.join();
    ::KillTimer(nullptr, nTimer);
    EXPECT_TRUE(s_secondChoice.bChosen);
    EXPECT_NE(s_secondChoice.pFirst, nullptr);
    EXPECT_EQ(s_secondChoice.pAfter, s_secondChoice.pFirst);
    EXPECT_EQ(g_pOpenSettingsDlg, nullptr);
}

}  // namespace
