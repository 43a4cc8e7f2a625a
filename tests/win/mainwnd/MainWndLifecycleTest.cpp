// The children of the main window die, overlap and are imitated: a child that ends before its tab
// gives the window back, titles go to their own senders, and only the window's own children count.
#include "MainWndFixture.h"
#include "ScriptedChild.h"

#include "framework/App.h"
#include "keys/KeyboardHook.h"
#include "protocol/CopyData.h"
#include "protocol/GameProcess.h"
#include "protocol/Messages.h"
#include "ui/MessageBoxIds.h"

#include <algorithm>
#include <cstdint>

namespace {

int ReportsStartingWith(const std::vector<std::wstring>& reports, const std::wstring& prefix)
{
    return static_cast<int>(
        std::count_if(reports.begin(), reports.end(), [&](const std::wstring& r) { return r.rfind(prefix, 0) == 0; }));
}

// A launcher child of the test's own making, which the main window never started.
COwnedHandle StartForeignChild(HWND hMain, const std::wstring& script)
{
    wchar_t exe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    ::SetEnvironmentVariableW(kScriptVariable, script.c_str());
    const std::wstring line =
        L"\"" + std::wstring(exe) + L"\" /newgm /" + std::to_wstring(reinterpret_cast<std::intptr_t>(hMain)) + L" /1";
    return CreateLauncherProcess(line);
}

// Ends the process of hWnd as a crash or a task manager would; true once it has ended.
bool KillProcessOf(HWND hWnd)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    COwnedHandle child(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid));
    return child && ::TerminateProcess(child.Get(), 9) && ::WaitForSingleObject(child.Get(), 5000) == WAIT_OBJECT_0;
}

bool KillTab(const CQuillonDlg& dlg, int i)
{
    return KillProcessOf(dlg.TabStrip().Window(i));
}

// The game window of tab i disables the main window, as its modal box does; true once it has.
bool HoldFromTab(const CQuillonDlg& dlg, int i)
{
    DWORD_PTR answer = 0;
    return ::SendMessageTimeoutW(dlg.TabStrip().Window(i), kHoldPeerMessage, 0, 0, SMTO_NORMAL, 5000, &answer) &&
           answer == 1 && !::IsWindowEnabled(dlg);
}

// Only the news of ended children, as inside a box of the window's own that must stay up.
bool TakeChildEndsUntil(const CQuillonDlg& dlg, int nTabs)
{
    const ULONGLONG deadline = ::GetTickCount64() + 3000;
    while (dlg.TabStrip().Count() != nTabs) {
        if (::GetTickCount64() >= deadline)
            return false;
        MSG msg;
        while (::PeekMessageW(&msg, dlg.GetSafeHwnd(), UM_CHILDENDED, UM_CHILDENDED, PM_REMOVE))
            CWinApp::ProcessMessage(msg);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_POSTMESSAGE);
    }
    return true;
}

struct CBoxSearch {
    HWND hMain;
    DWORD pid;
    HWND hBox;
};

BOOL CALLBACK FindBoxOf(HWND hWnd, LPARAM lParam)
{
    auto& search = *reinterpret_cast<CBoxSearch*>(lParam);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    if (pid == search.pid && ::GetWindow(hWnd, GW_OWNER) == search.hMain && ::IsWindowVisible(hWnd)) {
        search.hBox = hWnd;
        return FALSE;
    }
    return TRUE;
}

// The box that process pid runs over the main window, or none.
HWND BoxOf(HWND hMain, DWORD pid)
{
    CBoxSearch search{hMain, pid, nullptr};
    ::EnumWindows(FindBoxOf, reinterpret_cast<LPARAM>(&search));
    return search.hBox;
}

DWORD ProcessOfTab(const CQuillonDlg& dlg, int i)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(dlg.TabStrip().Window(i), &pid);
    return pid;
}

// As the player answers a tab's box.
void AnswerBox(HWND hBox)
{
    ::PostMessageW(hBox, WM_COMMAND, MAKEWPARAM(IDC_MSGBOX_FIRST, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(hBox, IDC_MSGBOX_FIRST)));
}

}  // namespace

TEST_F(CMainWndTest, FirstChildEndingBeforeItsTabEndsTheLauncher)
{
    // Killed in its login, killed after its title was accepted, or gone without a word.
    for (const wchar_t* script : {L"A||crash|300|0", L"A|1服 a|crash|300|0", L"A||die"}) {
        SCOPED_TRACE(script);
        Open(script);
        ASSERT_TRUE(PumpUntil([&] { return m_bQuit; }, 5000));
        EXPECT_TRUE(::IsWindowEnabled(*m_pDlg));
        EXPECT_FALSE(m_pDlg->TrayIcon().IsShown());
        EXPECT_FALSE(IsKeyboardHookInstalled());
        EXPECT_TRUE(s_arrBoxTexts.empty());
        m_pDlg.reset();
        m_bQuit = false;
    }
}

TEST_F(CMainWndTest, ChildEndingInItsLoginEnablesTheWindowAndFreesItsTitle)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    struct Stage {
        const wchar_t* label;
        const wchar_t* title;
    };
    // The login shown; its title accepted, its window not come.
    for (const Stage& stage : {Stage{L"L", L""}, Stage{L"T", L"1服 t"}}) {
        SCOPED_TRACE(stage.label);
        NextChild(std::wstring(stage.label) + L"|" + stage.title + L"|crash|300|0");
        ::PostMessageW(*m_pDlg, UM_NEWGAME, 1, 0);
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindowEnabled(*m_pDlg); }, 5000));
        EXPECT_TRUE(PumpUntil([&] { return ::IsWindowEnabled(*m_pDlg) != FALSE; }, 3000));
        EXPECT_EQ(m_pDlg->PendingChildren(), 0);
        EXPECT_FALSE(m_bQuit);
    }
    EXPECT_TRUE(HasReport(L"T title=1"));
    // The account of the dead login can log in again, on its own tab.
    ASSERT_TRUE(AddTab(L"B", L"1服 t", 2));
    EXPECT_EQ(m_pDlg->TabStrip().Title(1), L"1服 t");

    // A tab whose process is killed leaves the window enabled and running.
    ASSERT_TRUE(KillTab(*m_pDlg, 1));
    PumpFor(500);
    EXPECT_TRUE(::IsWindowEnabled(*m_pDlg));
    EXPECT_FALSE(m_bQuit);
}

TEST_F(CMainWndTest, TabWhoseProcessDiesGoesAndTheLastOneEndsTheLauncher)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    ASSERT_TRUE(AddTab(L"B", L"1服 b", 2));
    ASSERT_TRUE(AddTab(L"C", L"1服 c", 3));
    HWND hLeft = m_pDlg->TabStrip().Window(0);
    HWND hRight = m_pDlg->TabStrip().Window(2);
    // The middle one, shown: it goes and the one after it is shown, as when it is closed.
    m_pDlg->ShowTab(m_pDlg->TabStrip().Window(1));
    ASSERT_TRUE(KillTab(*m_pDlg, 1));
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 2; }, 3000));
    EXPECT_EQ(m_pDlg->TabStrip().Window(0), hLeft);
    EXPECT_EQ(m_pDlg->TabStrip().Window(1), hRight);
    EXPECT_EQ(m_pDlg->TabStrip().Title(1), L"1服 c");
    EXPECT_TRUE(::IsWindowVisible(m_pDlg->TabStrip().CurrentWindow()));
    // The account of the dead tab logs in again.
    ASSERT_TRUE(AddTab(L"D", L"1服 b", 3));

    // The last tab dying while a login waits keeps the window for that login.
    ASSERT_TRUE(KillTab(*m_pDlg, 2));
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 2; }, 3000));
    ASSERT_TRUE(KillTab(*m_pDlg, 0));
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }, 3000));
    NextChild(L"W||wait");
    ASSERT_TRUE(m_pDlg->SpawnGameProcess());
    ASSERT_TRUE(WaitReport(L"W started"));
    ASSERT_TRUE(KillTab(*m_pDlg, 0));
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 0; }, 3000));
    PumpFor(500);
    EXPECT_FALSE(m_bQuit);
    EXPECT_TRUE(m_pDlg->TrayIcon().IsShown());
    EXPECT_EQ(m_pDlg->PendingChildren(), 1);
    EXPECT_TRUE(s_arrBoxTexts.empty());
}

TEST_F(CMainWndTest, LastTabWhoseProcessDiesEndsTheLauncherUnasked)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    ASSERT_TRUE(m_pDlg->TrayIcon().IsShown());
    ASSERT_TRUE(KillTab(*m_pDlg, 0));
    ASSERT_TRUE(PumpUntil([&] { return m_bQuit; }, 3000));
    EXPECT_EQ(m_pDlg->TabStrip().Count(), 0);
    EXPECT_FALSE(m_pDlg->TrayIcon().IsShown());
    EXPECT_FALSE(IsKeyboardHookInstalled());
    EXPECT_TRUE(s_arrBoxTexts.empty());
}

TEST_F(CMainWndTest, OverlappingLoginsKeepTheirOwnTitles)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    // B's title comes first and its window last; C, started after it, attaches in between.
    NextChild(L"B|1服 b|tab|0|1500");
    ASSERT_TRUE(m_pDlg->SpawnGameProcess());
    NextChild(L"C|1服 c|tab|500|0");
    ASSERT_TRUE(m_pDlg->SpawnGameProcess());
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 3; }));
    ASSERT_TRUE(WaitReport(L"B attached=") && WaitReport(L"C attached="));
    const auto hwndOf = [&](int i) {
        return std::to_wstring(reinterpret_cast<std::intptr_t>(m_pDlg->TabStrip().Window(i)));
    };
    EXPECT_TRUE(HasReport(L"C attached=" + hwndOf(1)));
    EXPECT_EQ(m_pDlg->TabStrip().Title(1), L"1服 c");
    EXPECT_TRUE(HasReport(L"B attached=" + hwndOf(2)));
    EXPECT_EQ(m_pDlg->TabStrip().Title(2), L"1服 b");
}

TEST_F(CMainWndTest, OnlyItsOwnChildrenGiveTitlesAndAttach)
{
    Open(L"A|1服 a|tab|0|800");
    ASSERT_TRUE(WaitReport(L"A title=1"));
    // A title from a process it never started, while its own child waits for its window.
    COwnedWindow sender(::CreateWindowExW(0, L"STATIC", L"x", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                          ::GetModuleHandleW(nullptr), nullptr));
    EXPECT_EQ(SendCopyDataText(*m_pDlg, L"1服 bob", sender.Get()), 0);
    EXPECT_EQ(SendCopyDataText(*m_pDlg, L"1服 bob"), 0);
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    EXPECT_EQ(m_pDlg->TabStrip().Title(0), L"1服 a");

    // A game window of a process it never started is not adopted.
    COwnedHandle foreign = StartForeignChild(*m_pDlg, L"F||tab");
    ASSERT_TRUE(foreign);
    ASSERT_TRUE(WaitReport(L"F attached="));
    PumpFor(500);
    EXPECT_EQ(m_pDlg->TabStrip().Count(), 1);
    ::TerminateProcess(foreign.Get(), 0);
    ::WaitForSingleObject(foreign.Get(), 5000);
    PumpFor(300);
    EXPECT_FALSE(m_bQuit);
}

TEST_F(CMainWndTest, NoMoreChildrenThanTheTabLimitAllows)
{
    Open(L"A||wait");
    ASSERT_TRUE(WaitReport(L"A started"));
    NextChild(L"W||wait");
    for (int i = 0; i < 5; ++i)
        ::PostMessageW(*m_pDlg, UM_NEWGAME, 1, 0);
    PumpFor(2000);
    // Two logins more fill the three places; nothing is asked while none is a tab yet.
    EXPECT_EQ(ReportsStartingWith(s_arrReports, L"W started"), 2);
    EXPECT_EQ(m_pDlg->PendingChildren(), 3);
    EXPECT_TRUE(s_arrBoxTexts.empty());
}

TEST_F(CMainWndTest, TabDyingUnderItsBoxGivesTheWindowBackOnceNothingElseHoldsIt)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    // What else holds the window when the tab dies: nothing, a login still running, a box of the
    // window's own opened over the tab's box, or one that was up before it.
    enum class Also { Nothing, Login, OwnBoxAfter, OwnBoxBefore };
    struct Case {
        const wchar_t* label;
        Also also;
    };
    for (const Case& c : {Case{L"N", Also::Nothing}, Case{L"L", Also::Login}, Case{L"X", Also::OwnBoxAfter},
                          Case{L"Y", Also::OwnBoxBefore}}) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(AddTab(c.label, std::wstring(L"1服 ") + c.label, 2));
        if (c.also != Also::OwnBoxBefore) {
            ASSERT_TRUE(HoldFromTab(*m_pDlg, 1));
        }
        if (c.also == Also::Nothing || c.also == Also::Login) {
            if (c.also == Also::Login) {
                // Its modal login over the window, for a while after the tab has gone.
                NextChild(L"W||crash|2500|0");
                ::PostMessageW(*m_pDlg, UM_NEWGAME, 1, 0);
                ASSERT_TRUE(WaitReport(L"W started"));
            }
            ASSERT_TRUE(KillTab(*m_pDlg, 1));
            ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }, 3000));
            if (c.also == Also::Login) {
                PumpFor(300);
                EXPECT_FALSE(::IsWindowEnabled(*m_pDlg));
                EXPECT_EQ(m_pDlg->PendingChildren(), 1);
            }
            EXPECT_TRUE(PumpUntil([&] { return ::IsWindowEnabled(*m_pDlg) != FALSE; }, 5000));
        } else {
            bool bHeldUnderBox = false;
            const size_t nBoxes = s_arrBoxTexts.size();
            s_beforeAnswer = [&](HWND) {
                if (c.also == Also::OwnBoxBefore && !HoldFromTab(*m_pDlg, 1))
                    return;
                if (KillTab(*m_pDlg, 1) && TakeChildEndsUntil(*m_pDlg, 1))
                    bHeldUnderBox = !::IsWindowEnabled(*m_pDlg);
            };
            // Escape asks whether to end the launcher, even when a child has disabled the window;
            // no keeps it.
            AnswerBoxes({IDC_MSGBOX_SECOND});
            ::PostMessageW(*m_pDlg, WM_COMMAND, IDCANCEL, 0);
            ASSERT_TRUE(PumpUntil([&] { return s_arrBoxTexts.size() > nBoxes; }, 5000));
            EXPECT_TRUE(PumpUntil([&] { return ::IsWindowEnabled(*m_pDlg) != FALSE; }, 3000));
            s_beforeAnswer = nullptr;
            EXPECT_TRUE(bHeldUnderBox);
            EXPECT_EQ(m_pDlg->TabStrip().Count(), 1);
        }
        EXPECT_FALSE(m_bQuit);
    }
}

TEST_F(CMainWndTest, TabDyingBesideAnotherTabsBoxLeavesTheWindowToThatBox)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    // Two tabs put up a box each over the window: the first disables it, the second finds it
    // disabled and so never enables it. One of them dies, before or after the other's box ends.
    struct Case {
        const wchar_t* label;
        bool bFirstDies;
        bool bOtherBoxEndsFirst;
    };
    for (const Case& c :
         {Case{L"F", true, false}, Case{L"S", false, false}, Case{L"G", true, true}, Case{L"T", false, true}}) {
        SCOPED_TRACE(c.label);
        const std::wstring label = c.label;
        ASSERT_TRUE(AddTab(label + L"1", L"1服 " + label + L"1", 2));
        ASSERT_TRUE(AddTab(label + L"2", L"1服 " + label + L"2", 3));
        HWND hBoxes[2] = {};
        for (int i = 0; i < 2; ++i) {
            const DWORD pid = ProcessOfTab(*m_pDlg, i + 1);
            ::PostMessageW(m_pDlg->TabStrip().Window(i + 1), kBoxPeerMessage, 0, 0);
            ASSERT_TRUE(PumpUntil([&] { return (hBoxes[i] = BoxOf(*m_pDlg, pid)) != nullptr; }, 5000));
            ASSERT_FALSE(::IsWindowEnabled(*m_pDlg));
        }
        const int nDying = c.bFirstDies ? 1 : 2;
        const int nOther = c.bFirstDies ? 1 : 0;
        const std::wstring otherLabel = label + (c.bFirstDies ? L"2" : L"1");
        if (c.bOtherBoxEndsFirst) {
            AnswerBox(hBoxes[nOther]);
            ASSERT_TRUE(WaitReport(otherLabel + L" box ended", 5000));
            if (c.bFirstDies) {
                // The first tab's box still holds it.
                PumpFor(300);
                EXPECT_FALSE(::IsWindowEnabled(*m_pDlg));
            }
        }
        ASSERT_TRUE(KillTab(*m_pDlg, nDying));
        ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 2; }, 3000));
        if (!c.bOtherBoxEndsFirst) {
            // The other tab's box still runs over the window: it stays disabled until that ends.
            PumpFor(800);
            EXPECT_FALSE(::IsWindowEnabled(*m_pDlg));
            AnswerBox(hBoxes[nOther]);
            ASSERT_TRUE(WaitReport(otherLabel + L" box ended", 5000));
        }
        EXPECT_TRUE(PumpUntil([&] { return ::IsWindowEnabled(*m_pDlg) != FALSE; }, 3000));
        // The tab left makes room for the next case.
        ASSERT_TRUE(KillTab(*m_pDlg, 1));
        ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }, 3000));
        PumpFor(300);
        EXPECT_TRUE(::IsWindowEnabled(*m_pDlg));
        EXPECT_FALSE(m_bQuit);
    }
}

TEST_F(CMainWndTest, SidePageDyingGoesAndGivesTheWindowBackFromUnderItsBox)
{
    Open(L"A|1服 a|tab");
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->TabStrip().Count() == 1; }));
    for (const bool bBox : {true, false}) {
        SCOPED_TRACE(bBox);
        NextChild(L"S||side");
        ASSERT_TRUE(m_pDlg->SpawnGameProcess());
        ASSERT_TRUE(PumpUntil([&] { return m_pDlg->SidePage() != nullptr; }));
        HWND hSide = m_pDlg->SidePage();
        if (bBox) {
            DWORD pid = 0;
            ::GetWindowThreadProcessId(hSide, &pid);
            ::PostMessageW(hSide, kBoxPeerMessage, 0, 0);
            ASSERT_TRUE(PumpUntil([&] { return BoxOf(*m_pDlg, pid) != nullptr; }, 5000));
            ASSERT_FALSE(::IsWindowEnabled(*m_pDlg));
        }
        ASSERT_TRUE(KillProcessOf(hSide));
        EXPECT_TRUE(PumpUntil([&] { return m_pDlg->SidePage() == nullptr; }, 3000));
        EXPECT_TRUE(PumpUntil([&] { return ::IsWindowEnabled(*m_pDlg) != FALSE; }, 3000));
        EXPECT_TRUE(TabVisible(0));
        EXPECT_EQ(m_pDlg->TabStrip().Count(), 1);
        EXPECT_FALSE(m_bQuit);
    }
}
