/*
 * Runs the real main window in the test process and plays the parts around it. SetUp makes a
 * report window, whose handle reaches the children through an environment variable and which
 * collects the lines they send by WM_COPYDATA, and a timer that answers message boxes. The script
 * variable has to be set before a child starts, because a process takes its environment at
 * creation. Tests then pump messages until the reports, the tab count or the windows show what
 * they expect. The lists are static so that the window procedure and the timer callback can reach
 * them.
 */
#include "MainWndFixture.h"

#include "ScriptedChild.h"

#include "framework/App.h"
#include "protocol/CopyData.h"
#include "protocol/Messages.h"
#include "ui/MessageBoxIds.h"
#include "ui/SkinMessageBox.h"

#include <cstdint>

std::vector<std::wstring> CMainWndTest::s_arrReports;
std::deque<int> CMainWndTest::s_arrAnswers;
std::vector<std::wstring> CMainWndTest::s_arrBoxTexts;
std::function<void(HWND)> CMainWndTest::s_beforeAnswer;

namespace {

// The text a box shows, read through the box's own class.
struct CBoxText : CMessageBox {
    // The member pointer is named through the derived class for access, but its type belongs to
    // CMessageBox, so it applies to any box. No CBoxText object is ever made.
    static const std::wstring& Of(const CMessageBox& box) { return box.*(&CBoxText::m_strText); }
};

class CReportWindow : public CWnd {
public:
    CReportWindow()
    {
        CWnd::RegisterClass(L"KavrinMainWndReport", 0, nullptr, nullptr, nullptr);
        RECT rc{0, 0, 10, 10};
        CreateEx(0, L"KavrinMainWndReport", L"report", WS_POPUP, rc, nullptr, nullptr);
    }

protected:
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (uMsg == WM_COPYDATA) {
            // Data that yields no text is dropped, yet the sender still gets 1, meaning handled.
            if (auto text = TextOfCopyData(lParam))
                CMainWndTest::s_arrReports.push_back(*text);
            return 1;
        }
        return CWnd::WindowProc(uMsg, wParam, lParam);
    }
};

CReportWindow* g_pReport = nullptr;

BOOL CALLBACK FindBox(HWND hWnd, LPARAM lParam)
{
    auto* pBox = dynamic_cast<CMessageBox*>(CWnd::FromHandle(hWnd));
    // A box without its first button yet is passed over and found at a later tick. FALSE ends the
    // enumeration at the first match.
    if (pBox && ::IsWindowVisible(hWnd) && ::GetDlgItem(hWnd, IDC_MSGBOX_FIRST)) {
        *reinterpret_cast<CMessageBox**>(lParam) = pBox;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK AnswerTick(HWND, UINT, UINT_PTR, DWORD)
{
    CMessageBox* pBox = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&pBox));
    // A box already closing is skipped; otherwise its text would be recorded twice and it would
    // use up the next box's answer.
    if (!pBox || pBox->IsEnding())
        return;
    CMainWndTest::s_arrBoxTexts.push_back(CBoxText::Of(*pBox));
    if (CMainWndTest::s_beforeAnswer)
        CMainWndTest::s_beforeAnswer(*pBox);
    // With no answer queued the second button is pressed, or the first when the box has no second.
    // After AnswerBoxes({IDC_MSGBOX_FIRST}), the first box gets its first button and the next one
    // this default.
    int nButton = IDC_MSGBOX_SECOND;
    if (!CMainWndTest::s_arrAnswers.empty()) {
        nButton = CMainWndTest::s_arrAnswers.front();
        CMainWndTest::s_arrAnswers.pop_front();
    }
    HWND hButton = ::GetDlgItem(*pBox, nButton);
    if (!hButton)
        hButton = ::GetDlgItem(*pBox, IDC_MSGBOX_FIRST);
    ::PostMessageW(*pBox, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hButton), BN_CLICKED),
                   reinterpret_cast<LPARAM>(hButton));
}

UINT_PTR g_nAnswerTimer = 0;

}  // namespace

void CMainWndTest::SetUp()
{
    // The statics outlive each test, so what the previous one left is dropped here.
    s_arrReports.clear();
    s_arrAnswers.clear();
    s_arrBoxTexts.clear();
    s_beforeAnswer = nullptr;
    g_pReport = new CReportWindow();
    const std::wstring report = std::to_wstring(reinterpret_cast<std::intptr_t>(g_pReport->GetSafeHwnd()));
    ::SetEnvironmentVariableW(kReportVariable, report.c_str());
    g_nAnswerTimer = ::SetTimer(nullptr, 0, 60, AnswerTick);
}

void CMainWndTest::TearDown()
{
    // A window still open leaves through the launcher's own exit, with up to 3 seconds for WM_QUIT
    // to arrive. A test that has already seen the quit skips this.
    if (m_pDlg && m_pDlg->GetSafeHwnd() && !m_bQuit) {
        m_pDlg->ExitLauncher();
        PumpUntil([&] { return m_bQuit; }, 3000);
    }
    // Let the children see their close and their watchdogs see the window go.
    m_pDlg.reset();
    PumpFor(300);
    ::KillTimer(nullptr, g_nAnswerTimer);
    // Deleted only after the pumping above, so that reports sent while the children close still
    // find their window.
    delete g_pReport;
    g_pReport = nullptr;
    if (CWinApp* pApp = CWinApp::Instance())
        pApp->m_pMainWnd = nullptr;
}

void CMainWndTest::NextChild(const std::wstring& script)
{
    ::SetEnvironmentVariableW(kScriptVariable, script.c_str());
}

void CMainWndTest::Open(const std::wstring& firstChild)
{
    NextChild(firstChild);
    m_pDlg = std::make_unique<CQuillonDlg>();
    ASSERT_TRUE(m_pDlg->Create(nullptr));
    if (CWinApp* pApp = CWinApp::Instance())
        pApp->m_pMainWnd = m_pDlg.get();
    ::ShowWindow(*m_pDlg, SW_SHOW);
}

// The queue is emptied before done() is asked, and done() before the deadline, so the condition is
// tested at least once even with a time-out of 0. The wait lasts 20 ms at most, so changes that
// bring no message, such as another thread's flag, are noticed too.
bool CMainWndTest::PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // WM_QUIT is only noted and does not end the loop; a caller waiting for it tests
                // m_bQuit.
                m_bQuit = true;
                continue;
            }
            CWinApp::ProcessMessage(msg);
        }
        if (done())
            return true;
        if (::GetTickCount64() >= deadline)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

void CMainWndTest::PumpFor(DWORD ms)
{
    PumpUntil([] { return false; }, ms);
}

bool CMainWndTest::HasReport(const std::wstring& line) const
{
    // A prefix is enough: "A mute=" finds "A mute=0" as well as "A mute=1".
    for (const std::wstring& report : s_arrReports)
        if (report == line || report.rfind(line, 0) == 0)
            return true;
    return false;
}

bool CMainWndTest::WaitReport(const std::wstring& line, DWORD timeoutMs)
{
    // A matching line that came earlier satisfies this at once. To wait for a new one, clear
    // s_arrReports first.
    return PumpUntil([&] { return HasReport(line); }, timeoutMs);
}

bool CMainWndTest::AddTab(const std::wstring& label, const std::wstring& title, int nTabs)
{
    // The script is set before the request is posted, so the child started for it reads this one.
    // nTabs is the total to reach, not the number added: 2 for a second tab.
    NextChild(label + L"|" + title + L"|tab");
    ::PostMessageW(*m_pDlg, UM_NEWGAME, 1, 0);
    return PumpUntil([&] { return m_pDlg->TabStrip().Count() == nTabs; });
}

void CMainWndTest::AnswerBoxes(std::vector<int> buttons)
{
    // Answers left over from an earlier call are replaced, not added to.
    s_arrAnswers.assign(buttons.begin(), buttons.end());
}

RECT CMainWndTest::WindowRect() const
{
    RECT rc{};
    ::GetWindowRect(*m_pDlg, &rc);
    return rc;
}

bool CMainWndTest::TabVisible(int i) const
{
    // A tab without a window counts as not visible.
    HWND hTab = m_pDlg->TabStrip().Window(i);
    return hTab && ::IsWindowVisible(hTab);
}
