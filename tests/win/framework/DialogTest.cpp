/*
 * Checks dialogs through real windows: what happens to the owner, how an end request reaches the
 * result of DoModal, and which notifications run the OK and Cancel handlers. A test gives
 * CTestDialog an onInit callback, which runs during initialisation while DoModal is still on the
 * stack. Because DoModal blocks, the callback must also arrange the end: directly, by a message,
 * or through a worker thread. Counters in the dialog and in the bound button are compared once
 * DoModal has returned.
 */
#include "framework/App.h"
#include "framework/Dialog.h"

#include "TestDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// A top-level window of our own to act as the owner.
class COwnerWnd : public CWnd {
public:
    COwnerWnd()
    {
        CWnd::RegisterClass(L"KavrinTestOwner", 0, nullptr, nullptr, nullptr);
        RECT rc{0, 0, 300, 200};
        CreateEx(0, L"KavrinTestOwner", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rc, nullptr, nullptr);
    }
};

class CTestDialog : public CDialog {
public:
    explicit CTestDialog(HWND hOwner) : CDialog(IDD_TEST_DIALOG, hOwner) {}
    // May stay empty, as in the modeless test; OnInitDialog then does nothing extra.
    std::function<void(CTestDialog&)> onInit;
    int m_nOkCalls = 0;
    int m_nCancelCalls = 0;

protected:
    BOOL OnInitDialog() override
    {
        if (onInit)
            onInit(*this);
        return TRUE;
    }
    void OnOK() override
    {
        // Counted before the base handler, which ends the dialog, so a test can tell how often the
        // handler ran and not just how the dialog ended.
        ++m_nOkCalls;
        CDialog::OnOK();
    }
    void OnCancel() override
    {
        ++m_nCancelCalls;
        CDialog::OnCancel();
    }
};

class CHookedButton : public CWnd {
public:
    int m_nHookRuns = 0;
    int m_nClicksSeen = 0;

protected:
    void PreSubclassWindow() override { ++m_nHookRuns; }
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        // The click is seen here only if the control's messages are routed through this object,
        // which is what binding has to achieve.
        if (uMsg == BM_CLICK)
            ++m_nClicksSeen;
        return CWnd::WindowProc(uMsg, wParam, lParam);
    }
};

}  // namespace

TEST(Dialog, ModalDisablesOwnerAndEnablesItAgain)
{
    COwnerWnd owner;
    ASSERT_TRUE(owner.GetSafeHwnd());
    CTestDialog dlg(owner);
    BOOL enabledDuring = TRUE;
    HWND ownerSeen = nullptr;
    // The owner's state can only be sampled while the dialog is up, so it is recorded here. IDOK
    // is posted, not sent, so it waits in the queue until the modal loop fetches it.
    dlg.onInit = [&](CTestDialog& d) {
        enabledDuring = ::IsWindowEnabled(owner);
        ownerSeen = ::GetWindow(d, GW_OWNER);
        ::PostMessageW(d, WM_COMMAND, IDOK, 0);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(enabledDuring);
    EXPECT_EQ(ownerSeen, owner.GetSafeHwnd());
    EXPECT_TRUE(::IsWindowEnabled(owner));
    // The dialog object outlives its window and must not keep the dead handle.
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
}

TEST(Dialog, OwnerDisabledBeforeStaysDisabled)
{
    COwnerWnd owner;
    ::EnableWindow(owner, FALSE);
    CTestDialog dlg(owner);
    // The owner was disabled before DoModal, so the dialog must restore the earlier state and not
    // simply enable the owner at the end. The result 7 is no standard button number, which shows
    // that it is passed through unchanged.
    dlg.onInit = [](CTestDialog& d) { d.EndDialog(7); };
    EXPECT_EQ(dlg.DoModal(), 7);
    EXPECT_FALSE(::IsWindowEnabled(owner));
}

TEST(Dialog, EndDialogFromWorkerThreadEndsLoopWithResult)
{
    CTestDialog dlg(nullptr);
    std::thread worker;
    dlg.onInit = [&](CTestDialog& d) {
        // The sleep lets DoModal finish initialisation and block in its loop. EndDialog then comes
        // from a foreign thread, so storing 42 is not enough: the waiting loop has to wake up as
        // well.
        worker = std::thread([&d] {
            ::Sleep(100);
            d.EndDialog(42);
        });
    };
    INT_PTR result = dlg.DoModal();
    // The worker holds a reference to dlg, so it must end before dlg does. Destroying a thread
    // that is still joinable would also terminate the program.
    worker.join();
    EXPECT_EQ(result, 42);
}

namespace {
// A hook procedure gets no user data, so the count and the watched window are globals. A test
// resets the count before each run it measures.
int g_nShowsSeen = 0;
HWND g_hWatched = nullptr;
LRESULT CALLBACK CountShows(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // WM_SHOWWINDOW is also sent when a window is hidden, with wParam 0; only a non-zero wParam
    // means that it is being shown.
    if (code == HC_ACTION && p->message == WM_SHOWWINDOW && p->wParam && p->hwnd == g_hWatched)
        ++g_nShowsSeen;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
}  // namespace

TEST(Dialog, EndDialogInsideInitEndsBeforeTheLoopShowsAnything)
{
    // Limited to this thread and set before DoModal, so it is in place for the dialog's whole
    // life.
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, CountShows, nullptr, ::GetCurrentThreadId());
    ASSERT_TRUE(hook);
    g_nShowsSeen = 0;
    CTestDialog dlg(nullptr);
    dlg.onInit = [&](CTestDialog& d) {
        // The handle is first known during initialisation, so showings are counted from here on.
        g_hWatched = d;
        d.EndDialog(5);
    };
    EXPECT_EQ(dlg.DoModal(), 5);
    ::UnhookWindowsHookEx(hook);
    EXPECT_EQ(g_nShowsSeen, 0);

    // The same dialog without the early end is shown by its loop.
    g_nShowsSeen = 0;
    hook = ::SetWindowsHookExW(WH_CALLWNDPROC, CountShows, nullptr, ::GetCurrentThreadId());
    std::thread worker;
    dlg.onInit = [&](CTestDialog& d) {
        g_hWatched = d;
        worker = std::thread([&d] {
            ::Sleep(100);
            d.EndDialog(IDOK);
        });
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    worker.join();
    ::UnhookWindowsHookEx(hook);
    // This second half proves that the hook notices a showing at all; otherwise the zero above
    // could come from a hook that sees nothing.
    EXPECT_GE(g_nShowsSeen, 1);
}

TEST(Dialog, CloseGivesCancel)
{
    CTestDialog dlg(nullptr);
    // Posted so that the modal loop handles it, as it would a close request waiting in the queue.
    dlg.onInit = [](CTestDialog& d) { ::PostMessageW(d, WM_CLOSE, 0, 0); };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// Skinned buttons are owner-drawn, and an owner-drawn button also reports a double click: only the
// click itself is the command.
TEST(Dialog, OnlyAClickOfTheOkOrCancelButtonRunsItsHandler)
{
    CTestDialog dlg(nullptr);
    // The counters cannot be -1, so a callback that did not run fails the comparisons with 0.
    int okAfterNotifications = -1, cancelAfterNotifications = -1;
    dlg.onInit = [&](CTestDialog& d) {
        // The low four style bits hold the button type. They are cleared and replaced by
        // BS_OWNERDRAW, while the other style bits stay.
        for (int id : {IDOK, IDCANCEL}) {
            HWND hButton = d.GetDlgItem(id);
            ::SetWindowLongW(hButton, GWL_STYLE, (::GetWindowLongW(hButton, GWL_STYLE) & ~0xF) | BS_OWNERDRAW);
            ::SendMessageW(hButton, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
            // The notification code travels in the high word of wParam. BN_CLICKED is 0 and these
            // three are not, so none of them may run OnOK or OnCancel.
            for (WORD code : {WORD(BN_DOUBLECLICKED), WORD(BN_SETFOCUS), WORD(BN_KILLFOCUS)})
                ::SendMessageW(d, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(hButton));
        }
        // Copied before the real click below, which raises m_nOkCalls from 0 to 1.
        okAfterNotifications = d.m_nOkCalls;
        cancelAfterNotifications = d.m_nCancelCalls;
        ::SendMessageW(d.GetDlgItem(IDOK), BM_CLICK, 0, 0);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(okAfterNotifications, 0);
    EXPECT_EQ(cancelAfterNotifications, 0);
    EXPECT_EQ(dlg.m_nOkCalls, 1);

    // A menu (code 0) or an accelerator (code 1) command without a control still counts.
    CTestDialog accel(nullptr);
    accel.onInit = [](CTestDialog& d) { ::SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, 1), 0); };
    EXPECT_EQ(accel.DoModal(), IDCANCEL);
    EXPECT_EQ(accel.m_nCancelCalls, 1);
}

TEST(Dialog, BindingTemplateControlRunsSubclassHook)
{
    CTestDialog dlg(nullptr);
    CHookedButton button;
    bool bound = false;
    dlg.onInit = [&](CTestDialog& d) {
        // The hook must run once during binding. The click sent afterwards then has to pass
        // through the WindowProc of button.
        bound = d.BindControl(IDC_TEST_BUTTON, button);
        ::SendMessageW(button, BM_CLICK, 0, 0);
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bound);
    EXPECT_EQ(button.m_nHookRuns, 1);
    EXPECT_EQ(button.m_nClicksSeen, 1);
    // The control went with its dialog; the object lets go of it.
    EXPECT_EQ(button.GetSafeHwnd(), nullptr);
}

TEST(Dialog, BindingMissingControlFails)
{
    CTestDialog dlg(nullptr);
    CHookedButton button;
    // Starts as true, so the false expected below can only come from BindControl.
    bool bound = true;
    dlg.onInit = [&](CTestDialog& d) {
        bound = d.BindControl(12345, button);
        d.EndDialog(IDOK);
    };
    dlg.DoModal();
    EXPECT_FALSE(bound);
    EXPECT_EQ(button.m_nHookRuns, 0);
}

TEST(Dialog, ModelessLivesUntilEndDialog)
{
    CTestDialog dlg(nullptr);
    ASSERT_TRUE(dlg.Create(nullptr));
    // Kept separately, because the window is checked after the dialog has let it go.
    HWND hWnd = dlg;
    EXPECT_TRUE(::IsWindow(hWnd));
    dlg.EndDialog(IDOK);
    // No modal loop runs for a modeless dialog, so the test itself processes what is queued before
    // it checks that the window is gone.
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        CWinApp::ProcessMessage(msg);
    EXPECT_FALSE(::IsWindow(hWnd));
}
