#include "MainWndFixture.h"

#include "mainwnd/MainMenus.h"
#include "mainwnd/MainWndIds.h"
#include "mainwnd/MenuRules.h"
#include "mainwnd/SettingDlg.h"
#include "protocol/Messages.h"
#include "ui/MessageBoxIds.h"
#include "ui/SkinImage.h"

#include <windowsx.h>

#include <algorithm>

namespace {

const std::wstring kExitQuestion = L"窗口即将关闭，确定要退出游戏？";

RECT WorkArea()
{
    RECT rc{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0);
    return rc;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != FALSE;
}

LPARAM ScreenPoint(HWND hWnd, int x, int y)
{
    POINT pt{x, y};
    ::ClientToScreen(hWnd, &pt);
    return MAKELPARAM(pt.x, pt.y);
}

}  // namespace

TEST_F(CMainWndTest, StartsTinyAndTheFirstAttachGrowsItOnceWithTheTrayIcon)
{
    Open(L"A|3服 alice|tab");
    const RECT tiny = WindowRect();
    EXPECT_TRUE(SameRect(tiny, RECT{0, 0, 1, 1}));
    EXPECT_FALSE(m_pDlg->TrayIcon().IsShown());
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    EXPECT_TRUE(SameRect(WindowRect(), WorkArea()));
    EXPECT_TRUE(m_pDlg->TrayIcon().IsShown());
    EXPECT_EQ(m_pDlg->TabStrip().Title(0), L"3服 alice");
    EXPECT_EQ(m_pDlg->PendingChild(), nullptr);
    wchar_t cls[16] = {};
    ::GetClassNameW(*m_pDlg, cls, 16);
    EXPECT_STREQ(cls, L"#32770");

    // The same title again is refused: that child cancels and no tab is made.
    NextChild(L"B|3服 alice|tab");
    ::PostMessageW(*m_pDlg, UM_NEWGAME, 1, 0);
    ASSERT_TRUE(WaitReport(L"B title=0"));
    PumpFor(300);
    EXPECT_EQ(m_pDlg->TabStrip().Count(), 1);
    // Its cancelled login dropped it without asking anything.
    EXPECT_EQ(m_pDlg->PendingChild(), nullptr);
    EXPECT_TRUE(s_arrBoxTexts.empty());
    EXPECT_FALSE(m_bQuit);

    // The 400 ms timer tells the tab the mute state once, and again only when it changes: an idle
    // main window wakes no game process.
    ASSERT_TRUE(WaitReport(L"A mute=0"));
    PumpFor(1300);
    EXPECT_EQ(std::count(s_arrReports.begin(), s_arrReports.end(), L"A mute again"), 0);
    ::SendMessageW(*m_pDlg, WM_COMMAND, MAKEWPARAM(IDC_MAIN_SOUND, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(*m_pDlg, IDC_MAIN_SOUND)));
    EXPECT_EQ(m_pDlg->Mute(), 1);
    EXPECT_TRUE(WaitReport(L"A mute=1"));
    PumpFor(900);
    EXPECT_EQ(std::count(s_arrReports.begin(), s_arrReports.end(), L"A mute again"), 0);

    // The exit closes the tab (detached first) and removes the tray icon.
    m_pDlg->RunMenuCommand(6);
    EXPECT_TRUE(PumpUntil([&] { return m_bQuit; }));
    EXPECT_TRUE(WaitReport(L"A close parent=1"));
    EXPECT_FALSE(m_pDlg->TrayIcon().IsShown());
    EXPECT_EQ(m_pDlg->TabStrip().Count(), 0);
}

TEST_F(CMainWndTest, SidePageFirstThenTabsKeepTheirOwnTitles)
{
    Open(L"S|1服 side|side");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->SidePage() != nullptr; }));
    const RECT grown = WindowRect();
    EXPECT_TRUE(SameRect(grown, WorkArea()));
    EXPECT_EQ(m_pDlg->TabStrip().Count(), 0);
    // A child that dies between its title and its window leaves no title behind for the next tab.
    NextChild(L"D|2服 gone|die");
    ::PostMessageW(*m_pDlg, UM_NEWGAME, 1, 0);
    ASSERT_TRUE(WaitReport(L"D title=1"));
    PumpFor(500);
    // The side page in front keeps the window.
    EXPECT_FALSE(m_bQuit);
    EXPECT_TRUE(m_pDlg->TrayIcon().IsShown());
    ASSERT_TRUE(AddTab(L"B", L"2服 bob", 1));
    EXPECT_EQ(m_pDlg->TabStrip().Title(0), L"2服 bob");
    // The second attach did not toggle the size back.
    EXPECT_TRUE(SameRect(WindowRect(), grown));
    EXPECT_FALSE(::IsWindowVisible(m_pDlg->SidePage()));
    // The dead child's title is free again.
    ASSERT_TRUE(AddTab(L"C", L"2服 gone", 2));
    EXPECT_EQ(m_pDlg->TabStrip().Title(1), L"2服 gone");
}

TEST_F(CMainWndTest, ThreeTabsTheFourthRefusedClosingAndSwitching)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    ASSERT_TRUE(AddTab(L"B", L"1服 b", 2));
    ASSERT_TRUE(AddTab(L"C", L"1服 c", 3));
    EXPECT_EQ(m_pDlg->TabStrip().Current(), 2);
    ASSERT_TRUE(PumpUntil([&] { return TabVisible(2) && !TabVisible(0) && !TabVisible(1); }));

    AnswerBoxes({IDC_MSGBOX_FIRST});
    // F5 typed into the box the main window owns reaches the shown game through the main window.
    s_beforeAnswer = [](HWND hBox) { ::PostMessageW(hBox, WM_KEYDOWN, VK_F5, 1); };
    ::PostMessageW(*m_pDlg, UM_NEWGAME, 1, 0);
    ASSERT_TRUE(PumpUntil([&] { return !s_arrBoxTexts.empty(); }));
    s_beforeAnswer = nullptr;
    EXPECT_EQ(s_arrBoxTexts[0], L"当前窗体只支持3个游戏页");
    EXPECT_TRUE(WaitReport(L"C key=256,116,1"));
    PumpFor(300);
    EXPECT_EQ(m_pDlg->PendingChild(), nullptr);
    EXPECT_EQ(m_pDlg->TabStrip().Count(), 3);

    // Minimum size with three tabs.
    ::SetWindowPos(*m_pDlg, nullptr, 0, 0, 500, 100, SWP_NOMOVE | SWP_NOZORDER);
    RECT rc = WindowRect();
    EXPECT_EQ(rc.right - rc.left, 1050);
    EXPECT_EQ(rc.bottom - rc.top, 260);
    ::SetWindowPos(*m_pDlg, nullptr, 0, 0, 1200, 700, SWP_NOMOVE | SWP_NOZORDER);

    // A press at x = 120 exactly selects nothing; one on the first tab selects it.
    // (In the client form: outside the strip the caption press would start the system's move loop.)
    ::SendMessageW(*m_pDlg, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 10));
    ::SendMessageW(*m_pDlg, WM_LBUTTONUP, 0, MAKELPARAM(120, 10));
    EXPECT_EQ(m_pDlg->TabStrip().Current(), 2);
    ::SendMessageW(*m_pDlg, WM_NCLBUTTONDOWN, HTCAPTION, ScreenPoint(*m_pDlg, 121, 10));
    EXPECT_EQ(m_pDlg->TabStrip().Current(), 0);
    EXPECT_TRUE(PumpUntil([&] { return TabVisible(0) && !TabVisible(2); }));

    // Closing the middle of three (middle button): the tab that moved into its place is current.
    s_arrBoxTexts.clear();
    AnswerBoxes({IDC_MSGBOX_FIRST});
    ::SendMessageW(*m_pDlg, WM_NCMBUTTONUP, HTCAPTION, ScreenPoint(*m_pDlg, 120 + 189 + 50, 10));
    ASSERT_EQ(s_arrBoxTexts.size(), 1u);
    EXPECT_EQ(s_arrBoxTexts[0], L"确定要退出账号：1服 b ?");
    EXPECT_EQ(m_pDlg->TabStrip().Count(), 2);
    EXPECT_EQ(m_pDlg->TabStrip().Current(), 1);
    EXPECT_EQ(m_pDlg->TabStrip().Title(1), L"1服 c");
    EXPECT_TRUE(WaitReport(L"B close parent=1"));

    // Declining keeps the tab.
    AnswerBoxes({IDC_MSGBOX_SECOND});
    ::SendMessageW(*m_pDlg, WM_NCLBUTTONUP, HTCAPTION, ScreenPoint(*m_pDlg, 296 + 189 + 5, 8));
    EXPECT_EQ(m_pDlg->TabStrip().Count(), 2);

    // Three again, then closing the last through its close box makes the new last current.
    ASSERT_TRUE(AddTab(L"D", L"1服 d", 3));
    AnswerBoxes({IDC_MSGBOX_FIRST});
    ::SendMessageW(*m_pDlg, WM_NCLBUTTONUP, HTCAPTION, ScreenPoint(*m_pDlg, 296 + 2 * 189 + 5, 8));
    EXPECT_EQ(m_pDlg->TabStrip().Count(), 2);
    EXPECT_EQ(m_pDlg->TabStrip().Current(), 1);
    EXPECT_TRUE(WaitReport(L"D close"));

    // The switch key's action cycles and shows the tab.
    m_pDlg->NextTab();
    EXPECT_EQ(m_pDlg->TabStrip().Current(), 0);
    EXPECT_TRUE(PumpUntil([&] { return TabVisible(0) && !TabVisible(1); }));
    m_pDlg->NextTab();
    EXPECT_EQ(m_pDlg->TabStrip().Current(), 1);

    // Settings changes reach every tab.
    ::PostMessageW(*m_pDlg, UM_HOTKEYSCHANGED, 0, 0);
    EXPECT_TRUE(WaitReport(L"A reload"));
    EXPECT_TRUE(WaitReport(L"C reload"));
}

TEST_F(CMainWndTest, KeysForwardedToTheShownTabOnlyWhenTabsExist)
{
    Open(L"A|1服 a|wait");
    PumpFor(300);
    MSG f5{*m_pDlg, WM_KEYDOWN, VK_F5, 1, 0, {}};
    EXPECT_FALSE(m_pDlg->PreTranslateMessage(&f5));
    MSG ctrlD{*m_pDlg, WM_CHAR, 4, 0x00200001, 0, {}};
    EXPECT_FALSE(m_pDlg->PreTranslateMessage(&ctrlD));
    MSG esc{*m_pDlg, WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
    EXPECT_TRUE(m_pDlg->PreTranslateMessage(&esc));

    ASSERT_TRUE(AddTab(L"B", L"1服 b", 1));
    ::PostMessageW(*m_pDlg, WM_CHAR, 4, 0x00200001);
    EXPECT_TRUE(WaitReport(L"B key=258,4,2097153"));
    // The menu's refresh comes as F5 with the marker, which reaches the game unchanged.
    m_pDlg->RunMenuCommand(1);
    EXPECT_TRUE(WaitReport(L"B key=256,116,7316"));
}

TEST_F(CMainWndTest, TheOnlyTabAsksTheExitQuestion)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    AnswerBoxes({IDC_MSGBOX_SECOND});
    m_pDlg->CloseTab(0);
    ASSERT_EQ(s_arrBoxTexts.size(), 1u);
    EXPECT_EQ(s_arrBoxTexts[0], kExitQuestion);
    EXPECT_EQ(m_pDlg->TabStrip().Count(), 1);
    PumpFor(100);
    EXPECT_FALSE(m_bQuit);

    // The caption's close (SC_CLOSE, lParam 0) with a tab asks too; yes ends the launcher.
    AnswerBoxes({IDC_MSGBOX_FIRST});
    ::PostMessageW(*m_pDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(PumpUntil([&] { return m_bQuit; }));
    EXPECT_EQ(s_arrBoxTexts.size(), 2u);
    EXPECT_TRUE(WaitReport(L"A close parent=1"));
}

TEST_F(CMainWndTest, CloseRequestsWithoutTabsEndTheLauncher)
{
    // The first login cancelled: the whole launcher ends, without a question.
    Open(L"A||cancel");
    ASSERT_TRUE(PumpUntil([&] { return m_bQuit; }));
    EXPECT_TRUE(s_arrBoxTexts.empty());
}

TEST_F(CMainWndTest, CaptionCloseWithoutTabsEndsTheChildStillStarting)
{
    Open(L"A||wait");
    PumpFor(300);
    HANDLE hChild = nullptr;
    ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), m_pDlg->PendingChild(), ::GetCurrentProcess(), &hChild,
                                  SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, 0));
    COwnedHandle child(hChild);
    ::PostMessageW(*m_pDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(PumpUntil([&] { return m_bQuit; }));
    EXPECT_EQ(::WaitForSingleObject(child.Get(), 5000), WAIT_OBJECT_0);
    DWORD code = 99;
    ::GetExitCodeProcess(child.Get(), &code);
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(s_arrBoxTexts.empty());
}

TEST_F(CMainWndTest, TabStripPaintedFromItsFramesWithHoverAndCloseBox)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    ASSERT_TRUE(AddTab(L"B", L"1服 b", 2));
    ASSERT_EQ(m_pDlg->TabStrip().Current(), 1);

    // Over tab 0's close box, with the pointer there: the leave notification the window asks for
    // comes at once while the pointer is elsewhere (other tests on the display move it), so the
    // hover is tried again until it holds.
    auto hoverAt = [&](int x, int y) {
        const LPARAM at = ScreenPoint(*m_pDlg, x, y);
        for (int attempt = 0; attempt < 20; ++attempt) {
            ::SetCursorPos(GET_X_LPARAM(at), GET_Y_LPARAM(at));
            ::SendMessageW(*m_pDlg, WM_NCHITTEST, 0, at);
            if (m_pDlg->TabStrip().Hover().nTab != -1)
                return;
            PumpFor(50);
        }
    };
    hoverAt(300, 8);
    EXPECT_EQ(m_pDlg->TabStrip().Hover(), (TabHover{0, 1}));

    COwnedBitmap back(LoadSkinImage(::GetModuleHandleW(nullptr), IDB_MAIN_TAB));
    COwnedBitmap close(LoadSkinImage(::GetModuleHandleW(nullptr), IDB_MAIN_TABCLOSE));
    ASSERT_TRUE(back && close);
    COwnedMemoryDC backDC(::CreateCompatibleDC(nullptr));
    COwnedMemoryDC closeDC(::CreateCompatibleDC(nullptr));
    CSelectObject selBack(backDC.Get(), back.Get());
    CSelectObject selClose(closeDC.Get(), close.Get());
    // A point of the tab outside its title whose colour differs in all three frames.
    POINT at{-1, -1};
    for (int y = 0; y < 22 && at.x < 0; ++y)
        for (int x = 0; x < 16 && at.x < 0; ++x) {
            const COLORREF c0 = ::GetPixel(backDC.Get(), x, y), c1 = ::GetPixel(backDC.Get(), 189 + x, y),
                           c2 = ::GetPixel(backDC.Get(), 378 + x, y);
            if (c0 != c1 && c1 != c2 && c0 != c2 && c0 != RGB(255, 0, 255) && c1 != RGB(255, 0, 255) &&
                c2 != RGB(255, 0, 255))
                at = {x, y};
        }
    ASSERT_GE(at.x, 0) << "the tab frames do not differ";

    RECT rc{};
    ::GetClientRect(*m_pDlg, &rc);
    CWindowDC screen(*m_pDlg);
    COwnedMemoryDC dc(::CreateCompatibleDC(screen.Get()));
    COwnedBitmap canvas(::CreateCompatibleBitmap(screen.Get(), rc.right, rc.bottom));
    CSelectObject selCanvas(dc.Get(), canvas.Get());
    auto paint = [&] { ::SendMessageW(*m_pDlg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.Get()), 0); };
    paint();
    // Tab 0 hovered (frame 1), tab 1 current (frame 2), tab 0's close box hovered (frame 1).
    EXPECT_EQ(::GetPixel(dc.Get(), 120 + at.x, 3 + at.y), ::GetPixel(backDC.Get(), 189 + at.x, at.y));
    EXPECT_EQ(::GetPixel(dc.Get(), 309 + at.x, 3 + at.y), ::GetPixel(backDC.Get(), 378 + at.x, at.y));
    EXPECT_EQ(::GetPixel(dc.Get(), 296 + 6, 3 + 6), ::GetPixel(closeDC.Get(), 13 + 6, 6));

    // Off the strip: tab 0 normal again, no close box.
    ::SendMessageW(*m_pDlg, WM_NCHITTEST, 0, ScreenPoint(*m_pDlg, 60, 200));
    EXPECT_EQ(m_pDlg->TabStrip().Hover(), (TabHover{-1, -1}));
    paint();
    EXPECT_EQ(::GetPixel(dc.Get(), 120 + at.x, 3 + at.y), ::GetPixel(backDC.Get(), at.x, at.y));
    EXPECT_NE(::GetPixel(dc.Get(), 296 + 6, 3 + 6), ::GetPixel(closeDC.Get(), 13 + 6, 6));
}

namespace {

// Posts keys to the open menu window ("#32768") of this thread once it shows.
struct CMenuKeys {
    std::vector<UINT> keys;
    bool bSent = false;
};
CMenuKeys* g_pMenuKeys = nullptr;

void CALLBACK MenuTick(HWND, UINT, UINT_PTR, DWORD)
{
    HWND hMenu = ::FindWindowW(L"#32768", nullptr);
    if (!g_pMenuKeys || g_pMenuKeys->bSent || !hMenu || !::IsWindowVisible(hMenu))
        return;
    g_pMenuKeys->bSent = true;
    for (UINT vk : g_pMenuKeys->keys) {
        ::PostMessageW(hMenu, WM_KEYDOWN, vk, 0);
        ::PostMessageW(hMenu, WM_KEYUP, vk, 0xC0000000);
    }
}

}  // namespace

TEST_F(CMainWndTest, MenusDismissedByKeysRunTheirCommands)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    CMenuKeys keys;
    g_pMenuKeys = &keys;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, MenuTick);
    // System menu, second item: hide.
    for (int attempt = 0; attempt < 3 && ::IsWindowVisible(*m_pDlg); ++attempt) {
        keys = {{VK_DOWN, VK_DOWN, VK_RETURN}, false};
        ::PostMessageW(*m_pDlg, WM_COMMAND, MAKEWPARAM(IDC_MAIN_SYSTEM, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(*m_pDlg, IDC_MAIN_SYSTEM)));
        PumpUntil([&] { return !::IsWindowVisible(*m_pDlg); }, 5000);
    }
    EXPECT_FALSE(::IsWindowVisible(*m_pDlg));
    // Tray icon, right click: the tray menu; its second item restores the window.
    for (int attempt = 0; attempt < 3 && !::IsWindowVisible(*m_pDlg); ++attempt) {
        keys = {{VK_DOWN, VK_DOWN, VK_RETURN}, false};
        ::PostMessageW(*m_pDlg, UM_TRAYNOTIFY, 1, WM_RBUTTONUP);
        PumpUntil([&] { return ::IsWindowVisible(*m_pDlg) != FALSE; }, 5000);
    }
    EXPECT_TRUE(::IsWindowVisible(*m_pDlg));
    // Its last item ("退出") ends the launcher without asking.
    for (int attempt = 0; attempt < 3 && !m_bQuit; ++attempt) {
        keys = {{VK_UP, VK_RETURN}, false};
        ::PostMessageW(*m_pDlg, UM_TRAYNOTIFY, 1, WM_RBUTTONUP);
        PumpUntil([&] { return m_bQuit; }, 5000);
    }
    ::KillTimer(nullptr, timer);
    g_pMenuKeys = nullptr;
    EXPECT_TRUE(m_bQuit);
    EXPECT_TRUE(s_arrBoxTexts.empty());
    EXPECT_TRUE(WaitReport(L"A close"));

    // Left click on the tray icon toggles hide/restore as well.
    ::ShowWindow(*m_pDlg, SW_SHOW);
    ::SendMessageW(*m_pDlg, UM_TRAYNOTIFY, 1, WM_LBUTTONUP);
    EXPECT_FALSE(::IsWindowVisible(*m_pDlg));
}

TEST_F(CMainWndTest, UpdateProcessStartsTheLauncherWithUpdate)
{
    ASSERT_TRUE(SpawnUpdateProcess());
    EXPECT_TRUE(WaitReport(L"updater started"));
}

namespace {

// Wine reports the version a program's AppDefaults key names: a copy of this program under its own
// name is told it runs on 5.2.
constexpr wchar_t kXpCopyName[] = L"mainwnd_xp.exe";
// Set for the copy, which must then run its test rather than skip it.
constexpr wchar_t kXpCopyVariable[] = L"KAVRIN_MAINWND_XP_COPY";

bool OnOlderWindows()
{
    OSVERSIONINFOW osvi{};
    osvi.dwOSVersionInfoSize = sizeof(osvi);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ::GetVersionExW(&osvi);
#pragma GCC diagnostic pop
    return osvi.dwMajorVersion < 6;
}

}  // namespace

TEST_F(CMainWndTest, OlderWindowsSeenAsSuch)
{
    if (!OnOlderWindows()) {
        ASSERT_EQ(::GetEnvironmentVariableW(kXpCopyVariable, nullptr, 0), 0u) << "the copy was not told 5.2";
        GTEST_SKIP() << "runs in the copy told it is on 5.2";
    }
    Open(L"A|1服 a|tab");
    EXPECT_EQ(m_pDlg->OsMajorVersion(), 5u);
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    // Shrinking redraws the desktop under the old corner; the window keeps working.
    RECT rc = WindowRect();
    ::SetWindowPos(*m_pDlg, nullptr, 0, 0, rc.right - rc.left - 100, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER);
    rc = WindowRect();
    EXPECT_EQ(rc.right - rc.left, WorkArea().right - WorkArea().left - 100);
    EXPECT_TRUE(PumpUntil([&] { return TabVisible(0); }));
}

TEST(MainWndVersions, TheMainWindowOnOlderWindows)
{
    if (OnOlderWindows())
        GTEST_SKIP() << "this is the copy";
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring copy = std::wstring(temp) + kXpCopyName;
    ASSERT_TRUE(::CopyFileW(self, copy.c_str(), FALSE));
    HKEY hKey = nullptr;
    const std::wstring key = std::wstring(L"Software\\Wine\\AppDefaults\\") + kXpCopyName;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey, nullptr),
              ERROR_SUCCESS);
    COwnedRegKey owned(hKey);
    const wchar_t version[] = L"winxp64";
    ::RegSetValueExW(hKey, L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version), sizeof(version));
    std::wstring commandLine = L"\"" + copy + L"\" --gtest_filter=CMainWndTest.OlderWindowsSeenAsSuch --gtest_brief=1";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    ::SetEnvironmentVariableW(kXpCopyVariable, L"1");
    const BOOL bStarted =
        ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    ::SetEnvironmentVariableW(kXpCopyVariable, nullptr);
    ASSERT_TRUE(bStarted);
    COwnedProcessInfo process(pi);
    ASSERT_EQ(::WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = 99;
    ::GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 0u);
    ::RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
    ::DeleteFileW(copy.c_str());
}

namespace {

void CALLBACK HideByBossKey(HWND, UINT, UINT_PTR nId, DWORD)
{
    ::KillTimer(nullptr, nId);
    if (g_pMainDlg)
        g_pMainDlg->ToggleHideRestore();
}

RECT g_rcOpenSettings{};

void CALLBACK MeasureAndCancelSettings(HWND, UINT, UINT_PTR nId, DWORD)
{
    if (!g_pOpenSettingsDlg || !::IsWindowVisible(*g_pOpenSettingsDlg))
        return;
    ::KillTimer(nullptr, nId);
    ::GetWindowRect(*g_pOpenSettingsDlg, &g_rcOpenSettings);
    CancelOpenSettingsDialog();
}

}  // namespace

TEST_F(CMainWndTest, SettingsDialogOpensCentredOnTheMainWindow)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    const RECT rcMain = WindowRect();
    RECT rcWork{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcWork, 0);
    g_rcOpenSettings = {};
    ::SetTimer(nullptr, 0, 100, MeasureAndCancelSettings);
    m_pDlg->RunMenuCommand(kCmdSettings);
    const RECT& rc = g_rcOpenSettings;
    ASSERT_GT(rc.right - rc.left, 0) << "the dialog never showed";
    const int nCentreX = (rcMain.left + rcMain.right) / 2;
    const int nCentreY = (rcMain.top + rcMain.bottom) / 2;
    // Where the main window lets it, the two centres meet; it stays on the work area regardless.
    if (nCentreX - (rc.right - rc.left) / 2 >= rcWork.left && nCentreY - (rc.bottom - rc.top) / 2 >= rcWork.top) {
        EXPECT_NEAR((rc.left + rc.right) / 2, nCentreX, 1);
        EXPECT_NEAR((rc.top + rc.bottom) / 2, nCentreY, 1);
    }
    EXPECT_GE(rc.left, rcWork.left);
    EXPECT_GE(rc.top, rcWork.top);
    EXPECT_GT(rc.top, rcMain.top) << "over the main window's caption";
}

TEST_F(CMainWndTest, HidingCancelsTheOpenSettingsDialogAndRestoringBringsItBack)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    CSettingDlg settings(*m_pDlg);
    g_pOpenSettingsDlg = &settings;
    ::SetTimer(nullptr, 0, 300, HideByBossKey);
    const INT_PTR result = settings.DoModal();
    g_pOpenSettingsDlg = nullptr;
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(::IsWindowVisible(*m_pDlg));
    // The tab went with its parent and comes back with it.
    EXPECT_FALSE(::IsWindowVisible(m_pDlg->TabStrip().Window(0)));
    ::SendMessageW(*m_pDlg, WM_COMMAND, MAKEWPARAM(IDC_MAIN_HIDE, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(*m_pDlg, IDC_MAIN_HIDE)));
    EXPECT_TRUE(::IsWindowVisible(*m_pDlg));
    EXPECT_TRUE(PumpUntil([&] { return TabVisible(0); }));
}

TEST_F(CMainWndTest, UpdateCommandWithNoUpdateSaysSoAndKeepsRunning)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    // An update server that refuses the connection counts as no update due.
    COwnedRegKey servers;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Morvane\\GameLogin\\Servers", 0, nullptr, 0,
                                KEY_SET_VALUE, nullptr, servers.Put(), nullptr),
              ERROR_SUCCESS);
    const wchar_t host[] = L"127.0.0.1:1";
    ::RegSetValueExW(servers.Get(), L"UpdateHost", 0, REG_SZ, reinterpret_cast<const BYTE*>(host), sizeof(host));
    m_pDlg->RunMenuCommand(kCmdUpdate);
    ::RegDeleteValueW(servers.Get(), L"UpdateHost");
    ASSERT_EQ(s_arrBoxTexts.size(), 1u);
    EXPECT_EQ(s_arrBoxTexts[0], L"已经是最新版本，无需进行更新。");
    EXPECT_FALSE(m_bQuit);
    EXPECT_EQ(m_pDlg->TabStrip().Count(), 1);
}

namespace {

// The player's own "Cache" shell folder value, pointed at a folder for the time of a test.
class CCacheFolderValue {
public:
    explicit CCacheFolderValue(const std::wstring& path)
    {
        DWORD cb = sizeof(m_old);
        m_bHadOld =
            ::RegGetValueW(HKEY_CURRENT_USER, kKey, L"Cache", RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                           &m_type, m_old, &cb) == ERROR_SUCCESS;
        Set(REG_SZ, path.c_str());
    }
    ~CCacheFolderValue()
    {
        if (m_bHadOld)
            Set(m_type, m_old);
        else
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"Cache");
    }
    CCacheFolderValue(const CCacheFolderValue&) = delete;
    CCacheFolderValue& operator=(const CCacheFolderValue&) = delete;

private:
    static constexpr wchar_t kKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    static void Set(DWORD type, const wchar_t* value)
    {
        ::RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Cache", type, value,
                          static_cast<DWORD>((::lstrlenW(value) + 1) * sizeof(wchar_t)));
    }

    wchar_t m_old[MAX_PATH]{};
    DWORD m_type = REG_SZ;
    bool m_bHadOld = false;
};

}  // namespace

// The box comes once the worker has ended and says when a folder lay outside the player's own.
TEST_F(CMainWndTest, CacheClearingSaysWhenAFolderWasLeftOutsideTheProfile)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    wchar_t temp[MAX_PATH]{};
    ::GetTempPathW(MAX_PATH, temp);
    const struct {
        std::wstring folder;
        const wchar_t* text;
        bool bStays;
    } cases[] = {
        {L"C:\\kavrin-outside-cache", L"部分缓存位于用户文件夹之外，未清除。", true},
        {std::wstring(temp) + L"kavrin-own-cache", L"缓存清除完毕！", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.folder));
        ::CreateDirectoryW(c.folder.c_str(), nullptr);
        const std::wstring file = c.folder + L"\\cached.htm";
        {
            COwnedHandle made(::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
            ASSERT_TRUE(made);
        }
        CCacheFolderValue value(c.folder);
        s_arrBoxTexts.clear();
        m_pDlg->RunMenuCommand(kCmdClearCache);
        ASSERT_TRUE(PumpUntil([&] { return !s_arrBoxTexts.empty(); }));
        EXPECT_EQ(s_arrBoxTexts[0], c.text);
        EXPECT_EQ(::GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES, c.bStays);
        ::DeleteFileW(file.c_str());
        ::RemoveDirectoryW(c.folder.c_str());
    }
    EXPECT_EQ(m_pDlg->TabStrip().Count(), 1);
}
