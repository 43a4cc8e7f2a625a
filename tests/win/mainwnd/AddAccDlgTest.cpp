/*
 * Shows the add-account chooser under a link in a plain test window and checks its place, its
 * texts and the answers it gives. The test window's procedure keeps the wParam of each UM_NEWGAME
 * in g_answers, where 1 stands for IDOK and 0 for IDCANCEL. ShowAndAnswer shows the dialog, pumps
 * messages, runs the test's action and pumps again, so posted input has been handled before the
 * test looks at the result. g_answers is shared by the tests, so SetUp empties it.
 */
#include "mainwnd/AddAccDlg.h"

#include "mainwnd/AddAccDlgIds.h"
#include "mainwnd/PopInfoDlg.h"
#include "framework/App.h"
#include "protocol/Messages.h"

#include "DialogScript.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<WPARAM> g_answers;

LRESULT CALLBACK MainProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == UM_NEWGAME) {
        EXPECT_EQ(lParam, 0);
        g_answers.push_back(wParam);
        return 0;
    }
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

// Messages go through CWinApp::ProcessMessage, not straight to DispatchMessage, because the Enter
// and Esc cases need the application's own key handling. At least one pass is made, even for 0 ms.
void Pump(DWORD dwMs)
{
    // The elapsed time is an unsigned difference, so it stays right when the tick count wraps to
    // zero during the wait.
    const DWORD start = ::GetTickCount();
    do {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            CWinApp::ProcessMessage(msg);
        ::Sleep(5);
    } while (::GetTickCount() - start < dwMs);
}

class AddAccDlg : public testing::Test {
protected:
    void SetUp() override
    {
        // The class stays registered between tests. A later registration fails because the name
        // exists, and the window is then made from the first one.
        WNDCLASSW wc{};
        wc.lpfnWndProc = MainProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"KavrinAddAccMain";
        ::RegisterClassW(&wc);
        m_hMain = ::CreateWindowExW(0, wc.lpszClassName, L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 700, 400,
                                    nullptr, nullptr, wc.hInstance, nullptr);
        // The link ends at client x 415 + 92 = 507 and y 7 + 16 = 23. A dialog 284 wide,
        // right-aligned under it, therefore starts at client x 223.
        m_hLink = ::CreateWindowExW(0, L"STATIC", L"登录其他账号", WS_CHILD | WS_VISIBLE, 415, 7, 92, 16, m_hMain,
                                    nullptr, wc.hInstance, nullptr);
        g_answers.clear();
    }
    // The link, a child, and the dialog, an owned window, are destroyed with the main window,
    // before m_dlg itself is destructed.
    void TearDown() override { ::DestroyWindow(m_hMain); }

    // The first pump lets the dialog settle, the second delivers what the action posted. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    void ShowAndAnswer(const std::function<void(HWND)>& answer)
    {
        ASSERT_TRUE(m_dlg.ShowUnder(m_hMain, m_hLink));
        ::SetForegroundWindow(m_dlg);
        Pump(50);
        ASSERT_TRUE(::IsWindowVisible(m_dlg));
        answer(m_dlg);
        Pump(150);
    }

    HWND m_hMain = nullptr;
    HWND m_hLink = nullptr;
    CAddAccDlg m_dlg;
};

TEST_F(AddAccDlg, PlacedUnderTheLinkAndSizedToItsPicture)
{
    ASSERT_FALSE(m_dlg.GetSafeHwnd()) << "created on first use";
    ASSERT_TRUE(m_dlg.ShowUnder(m_hMain, m_hLink));
    RECT rcLink{}, rc{};
    ::GetWindowRect(m_hLink, &rcLink);
    ::GetWindowRect(m_dlg, &rc);
    EXPECT_EQ(rc.right - rc.left, 284);
    EXPECT_EQ(rc.bottom - rc.top, 150);
    EXPECT_EQ(rc.right, rcLink.right);
    EXPECT_EQ(rc.top, rcLink.bottom);
    EXPECT_EQ(::GetWindow(m_dlg, GW_OWNER), m_hMain);
    EXPECT_EQ(WindowText(m_dlg), L"登录其他账号");
    EXPECT_EQ(WindowText(::GetDlgItem(m_dlg, IDC_ADDACC_QUESTION)),
              L"在当前窗口新增标签页？\r\n点击\"是\"，在当前窗口登录(支持3个标签页)；\r\n点击\"否\"，在新窗口中登录。");
    EXPECT_EQ(WindowText(::GetDlgItem(m_dlg, IDOK)), L"是");
    EXPECT_EQ(WindowText(::GetDlgItem(m_dlg, IDCANCEL)), L"否");
    // Neither dragged nor sized, wherever the pointer is.
    for (POINT pt :
         {POINT{rc.left + 100, rc.top + 10}, POINT{rc.left + 1, rc.top + 1}, POINT{rc.right - 1, rc.bottom - 1}})
        EXPECT_EQ(::SendMessageW(m_dlg, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)), HTCLIENT);
}

TEST_F(AddAccDlg, AnswersReachTheMainWindowAndHideTheChooser)
{
    ShowAndAnswer([](HWND hDlg) { ClickButton(hDlg, IDOK); });
    EXPECT_FALSE(::IsWindowVisible(m_dlg));
    ShowAndAnswer([](HWND hDlg) { ClickButton(hDlg, IDCANCEL); });
    EXPECT_FALSE(::IsWindowVisible(m_dlg));
    // The dialog keys answer too: Enter like "是", Esc like "否".
    ShowAndAnswer([](HWND hDlg) { ::PostMessageW(::GetDlgItem(hDlg, IDOK), WM_KEYDOWN, VK_RETURN, 1); });
    // Esc is posted to the "是" button and still has to answer "否": the key decides, not the button
    // that receives it.
    ShowAndAnswer([](HWND hDlg) { ::PostMessageW(::GetDlgItem(hDlg, IDOK), WM_KEYDOWN, VK_ESCAPE, 1); });
    // Comparing the whole list also shows that hiding after an answer, which takes the activation
    // away, adds no second one.
    EXPECT_EQ(g_answers, (std::vector<WPARAM>{1, 0, 1, 0}));
}

TEST_F(AddAccDlg, LosingActivationHidesWithoutAnAnswer)
{
    // The deactivation is sent by hand, so the case does not depend on another window coming to
    // the front.
    ShowAndAnswer([](HWND hDlg) { ::SendMessageW(hDlg, WM_ACTIVATE, WA_INACTIVE, 0); });
    EXPECT_FALSE(::IsWindowVisible(m_dlg));
    EXPECT_TRUE(g_answers.empty());
    ASSERT_TRUE(m_dlg.ShowUnder(m_hMain, m_hLink));
    m_dlg.Hide();
    EXPECT_FALSE(::IsWindowVisible(m_dlg));
    EXPECT_TRUE(g_answers.empty());
}

// The notice pop-up is made hidden while the player looks at the chooser (without a notice to show
// it stays hidden): the chooser keeps the activation and stays open.
TEST_F(AddAccDlg, AHiddenNoticeLeavesTheChooserOpen)
{
    ShowAndAnswer([](HWND hDlg) {
        ASSERT_EQ(::GetActiveWindow(), hDlg);
        // The notice lives only inside this action, so it is gone again before the chooser's
        // visibility is checked below.
        CPopInfoDlg notice;
        notice.Open(::GetWindow(hDlg, GW_OWNER));
        Pump(300);
        EXPECT_FALSE(notice.GetSafeHwnd() && ::IsWindowVisible(notice));
        EXPECT_EQ(::GetActiveWindow(), hDlg);
    });
    EXPECT_TRUE(::IsWindowVisible(m_dlg));
    EXPECT_TRUE(g_answers.empty());
}

}  // namespace
