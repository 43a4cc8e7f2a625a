/*
 * Checks the order in which a queued message is offered to windows before it is dispatched: the
 * target, its parents, then the owner of the top-level window. Each CRecordingWnd adds the key
 * messages it meets to g_events as name, stage and message number, and a test compares that list.
 * Messages are posted and then fetched by Pump, by a dialog's modal loop or by the application's
 * loop. The list is shared by all tests here, so each one clears it before posting.
 */
#include "framework/App.h"
#include "framework/Dialog.h"
#include "framework/Wnd.h"

#include "TestDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_events;

// In the recorded texts 256 is WM_KEYDOWN and 258 is WM_CHAR.
class CRecordingWnd : public CWnd {
public:
    // The default 0 equals neither recorded message, so such a window consumes nothing.
    explicit CRecordingWnd(std::wstring name, UINT consume = 0) : m_name(std::move(name)), m_consume(consume) {}

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) {
            g_events.push_back(m_name + L":pre:" + std::to_wstring(pMsg->message));
            // TRUE ends the message's way: no further ancestor is asked and it is not dispatched.
            return pMsg->message == m_consume;
        }
        return FALSE;
    }

protected:
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (uMsg == WM_KEYDOWN || uMsg == WM_CHAR)
            g_events.push_back(m_name + L":dispatch:" + std::to_wstring(uMsg));
        return CWnd::WindowProc(uMsg, wParam, lParam);
    }

private:
    std::wstring m_name;
    UINT m_consume;
};

// Returns once the queue is empty instead of waiting for more. Messages posted while it runs, such
// as the character made from a key, are still handled.
void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        CWinApp::ProcessMessage(msg);
}

// Three nested windows, top around middle around child; only middle can be told to consume a
// message. Parents are created first, since each handle is needed for the next window.
struct Windows {
    CRecordingWnd top{L"top"};
    CRecordingWnd middle;
    CRecordingWnd child;
    Windows(UINT middleConsumes) : middle(L"middle", middleConsumes), child(L"child")
    {
        CWnd::RegisterClass(L"KavrinTestPre", 0, nullptr, nullptr, nullptr);
        RECT rc{0, 0, 200, 200};
        top.CreateEx(0, L"KavrinTestPre", L"top", WS_OVERLAPPEDWINDOW, rc, nullptr, nullptr);
        RECT rcChild{0, 0, 100, 100};
        middle.CreateEx(0, L"KavrinTestPre", L"", WS_CHILD | WS_VISIBLE, rcChild, top, nullptr);
        // The innermost window is a system control bound to our class, as template controls are.
        HWND hEdit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, middle, nullptr,
                                       ::GetModuleHandleW(nullptr), nullptr);
        // Subclassing puts the WindowProc of child before that of the edit control, so dispatched
        // keys are recorded as well.
        child.SubclassWindow(hEdit);
    }
};

}  // namespace

TEST(PreTranslate, TargetFirstThenAncestorsThenDispatch)
{
    Windows w(0);
    g_events.clear();
    ::PostMessageW(w.child, WM_KEYDOWN, 'A', 1);
    Pump();
    std::vector<std::wstring> expected = {L"child:pre:256", L"middle:pre:256", L"top:pre:256", L"child:dispatch:256"};
    // The character message adds entries after the first four, so only those are compared. The
    // size has to be checked first, or begin() + 4 could run past the end.
    ASSERT_GE(g_events.size(), expected.size());
    EXPECT_EQ(std::vector<std::wstring>(g_events.begin(), g_events.begin() + 4), expected);
    // TranslateMessage turned the key into a character, which took the same road.
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), L"child:pre:258"), g_events.end());
}

TEST(PreTranslate, AncestorConsumingStopsTheRoad)
{
    Windows w(WM_KEYDOWN);
    g_events.clear();
    ::PostMessageW(w.child, WM_KEYDOWN, 'A', 1);
    Pump();
    std::vector<std::wstring> expected = {L"child:pre:256", L"middle:pre:256"};
    // The whole list is compared: middle answers TRUE, so top is not asked, nothing is dispatched
    // and no character entry follows.
    EXPECT_EQ(g_events, expected);
}

namespace {

// A modal dialog that, as the main window does, takes Esc and a marked close request for itself.
class CPreTranslatingDialog : public CDialog {
public:
    CPreTranslatingDialog() : CDialog(IDD_TEST_DIALOG) {}
    CRecordingWnd m_edit{L"edit"};

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN) {
            g_events.push_back(L"dialog:pre:256");
            // Any key is recorded, but only Esc is kept from the dialog manager.
            return pMsg->wParam == VK_ESCAPE;
        }
        // Only a close request with this mark in lParam is taken; an ordinary one goes on to the
        // usual handling.
        if (pMsg->message == WM_SYSCOMMAND && pMsg->wParam == SC_CLOSE && pMsg->lParam == 7316) {
            // 77 is neither IDOK nor IDCANCEL, so this result proves that the dialog ended here.
            EndDialog(77);
            return TRUE;
        }
        return FALSE;
    }

protected:
    BOOL OnInitDialog() override
    {
        // Both messages are posted, so they wait for the modal loop and arrive in this order. If
        // Esc got through to the dialog manager, it would cancel the dialog before the marked
        // close request came.
        BindControl(IDC_TEST_EDIT, m_edit);
        ::PostMessageW(m_edit, WM_KEYDOWN, VK_ESCAPE, 1);
        ::PostMessageW(m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 7316);
        return TRUE;
    }
};

class CTestApp : public CWinApp {
public:
    explicit CTestApp(bool bStay) : m_bStay(bStay) {}
    bool m_bExited = false;

    BOOL InitInstance() override
    {
        ::PostMessageW(m_windows.child, WM_KEYDOWN, 'A', 1);
        // WM_QUIT is delivered only after the posted messages ahead of it, so the loop still
        // handles the key and then ends with 9.
        if (m_bStay)
            ::PostQuitMessage(9);
        return m_bStay;
    }
    int ExitInstance() override
    {
        m_bExited = true;
        return CWinApp::ExitInstance();
    }

private:
    bool m_bStay;
    // Created together with the application object, so child exists when InitInstance posts to it.
    Windows m_windows{0};
};

}  // namespace

// The dialog's own loop offers the child's keys to the child and then to the dialog before the
// dialog manager would take Esc for a cancel.
TEST(PreTranslate, ModalLoopOffersMessagesBeforeTheDialogManager)
{
    g_events.clear();
    CPreTranslatingDialog dlg;
    EXPECT_EQ(dlg.DoModal(), 77);
    // The edit control lets Esc pass and the dialog takes it, so there is no dispatch entry.
    const std::vector<std::wstring> expected = {L"edit:pre:256", L"dialog:pre:256"};
    EXPECT_EQ(g_events, expected);
}

TEST(PreTranslate, ApplicationLoopRunsOnlyWhenInitInstanceSaysSo)
{
    g_events.clear();
    CTestApp staying(true);
    EXPECT_EQ(staying.RunApplication(), 9);
    EXPECT_TRUE(staying.m_bExited);
    const std::vector<std::wstring> expected = {L"child:pre:256", L"middle:pre:256", L"top:pre:256",
                                                L"child:dispatch:256"};
    ASSERT_GE(g_events.size(), expected.size());
    EXPECT_EQ(std::vector<std::wstring>(g_events.begin(), g_events.begin() + 4), expected);

    g_events.clear();
    CTestApp leaving(false);
    // InitInstance has posted its key here too, but as it returns FALSE no loop fetches it.
    // ExitInstance has to run all the same.
    EXPECT_EQ(leaving.RunApplication(), 0);
    EXPECT_TRUE(leaving.m_bExited);
    EXPECT_TRUE(g_events.empty());
    // What the leaving application posted stays unprocessed; clear it for the next test.
    MSG msg;
    // Messages are removed without being processed, so nothing is recorded. The windows of leaving
    // still exist, which is why the key is still in the queue.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// A window's keys reach the owner of its top-level window too (the main window sees what reaches a
// message box it owns), after the window's own parents.
TEST(PreTranslate, OwnedPopupPassesOnToItsOwner)
{
    CRecordingWnd owner{L"owner"};
    CRecordingWnd popup{L"popup"};
    CRecordingWnd inner{L"inner"};
    CWnd::RegisterClass(L"KavrinTestPre", 0, nullptr, nullptr, nullptr);
    RECT rc{0, 0, 100, 100};
    ASSERT_TRUE(owner.CreateEx(0, L"KavrinTestPre", L"owner", WS_OVERLAPPEDWINDOW, rc, nullptr, nullptr));
    // With WS_POPUP the window passed as parent becomes the owner, so the step from popup to owner
    // is no parent link.
    ASSERT_TRUE(popup.CreateEx(0, L"KavrinTestPre", L"popup", WS_POPUP, rc, owner, nullptr));
    ASSERT_TRUE(inner.CreateEx(0, L"KavrinTestPre", L"", WS_CHILD, rc, popup, nullptr));
    g_events.clear();
    ::PostMessageW(inner, WM_KEYDOWN, 'A', 1);
    Pump();
    // inner leads to popup as its parent, and popup leads to owner as its owner; only then is the
    // key dispatched.
    const std::vector<std::wstring> expected = {L"inner:pre:256", L"popup:pre:256", L"owner:pre:256",
                                                L"inner:dispatch:256"};
    ASSERT_GE(g_events.size(), expected.size());
    EXPECT_EQ(std::vector<std::wstring>(g_events.begin(), g_events.begin() + 4), expected);
}
