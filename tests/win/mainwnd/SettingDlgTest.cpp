#include "mainwnd/SettingDlg.h"

#include "mainwnd/SettingDlgIds.h"
#include "protocol/Messages.h"
#include "store/StorePaths.h"
#include "ui/MessageBoxIds.h"

#include "DialogScript.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring IniPath()
{
    PathText ini;
    EXPECT_TRUE(LocalStatisticIniPath(ini));
    return ini;
}

std::wstring Stored(const wchar_t* key)
{
    wchar_t text[64]{};
    ::GetPrivateProfileStringW(L"Kavrin", key, L"<none>", text, 64, IniPath().c_str());
    return text;
}

// Returns null while no settings dialog is open. The pointer is read afresh on every call, because
// each test run makes a new dialog.
HWND OpenDialog()
{
    return g_pOpenSettingsDlg ? g_pOpenSettingsDlg->GetSafeHwnd() : nullptr;
}

// A visible dialog of this thread other than the settings dialog: the message box over it.
HWND BoxOver(HWND hDlg)
{
    // Carries the input and the result through the LPARAM: a lambda used as a Windows callback
    // cannot capture.
    struct Search {
        HWND hDlg;
        HWND hFound;
    } search{hDlg, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(lParam);
            wchar_t cls[16]{};
            ::GetClassNameW(hWnd, cls, 16);
            if (hWnd != s.hDlg && ::IsWindowVisible(hWnd) && std::wstring(cls) == L"#32770") {
                s.hFound = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.hFound;
}

HWND Field(HWND hDlg, int nId)
{
    return ::GetDlgItem(hDlg, nId);
}

// Stands for a running launcher's main window: the class and text the broadcast looks for.
int g_nHotkeysChanged = 0;
WNDPROC g_pDialogProc = nullptr;

LRESULT CALLBACK MainWindowStandIn(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == UM_HOTKEYSCHANGED)
        ++g_nHotkeysChanged;
    return ::CallWindowProcW(g_pDialogProc, hWnd, uMsg, wParam, lParam);
}

class SettingDlg : public testing::Test {
protected:
    // Deleting the ini file first makes the dialog start from its defaults, unless a test writes a
    // value of its own.
    void SetUp() override
    {
        ::DeleteFileW(IniPath().c_str());
        m_hStandIn = ::CreateWindowExW(0, L"#32770", L"Morvane - Tessaly", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       ::GetModuleHandleW(nullptr), nullptr);
        g_pDialogProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(m_hStandIn, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MainWindowStandIn)));
        g_nHotkeysChanged = 0;
    }
    // The last step of a script may leave keys held, so the empty set is applied here to keep them
    // from reaching the next test.
    void TearDown() override
    {
        ::DestroyWindow(m_hStandIn);
        ::DeleteFileW(IniPath().c_str());
        HoldKeys({});
    }
    HWND m_hStandIn = nullptr;
};

TEST_F(SettingDlg, CapturesKeysAndSavesThem)
{
    ::WritePrivateProfileStringW(L"Kavrin", L"ShortKey", L"2,93", IniPath().c_str());
    // Values are stored as "modifiers,key code", with the modifier bits Alt 1, Ctrl 2 and Shift 4.
    // The "2,93" written above therefore loads as Ctrl with a code that has no name.
    const INT_PTR nResult = RunDialogScript(
        [] { return RunSettingsDialog(nullptr); }, OpenDialog,
        {
            [](HWND hDlg) {
                EXPECT_EQ(WindowText(Field(hDlg, IDC_SETTING_BOSS_EDIT)), L"Ctrl  +  ") << "code 93 has no name";
                // This field and the next have no stored value yet, so they show the defaults
                // Ctrl+Tab and Ctrl+Q.
                EXPECT_EQ(WindowText(Field(hDlg, IDC_SETTING_SWITCH_EDIT)), L"Ctrl  +  Tab");
                EXPECT_EQ(WindowText(Field(hDlg, IDC_SETTING_SOUND_EDIT)), L"Ctrl  +  Q");
                ::SetFocus(Field(hDlg, IDC_SETTING_SOUND_EDIT));
                // Ctrl pressed alone already replaces the old text "Ctrl  +  Q" by the bare
                // prefix, which the next step checks.
                PostKeyDown(Field(hDlg, IDC_SETTING_SOUND_EDIT), VK_CONTROL, {VK_CONTROL});
            },
            [](HWND hDlg) {
                EXPECT_EQ(WindowText(Field(hDlg, IDC_SETTING_SOUND_EDIT)), L"Ctrl  +  ");
                PostKeyDown(Field(hDlg, IDC_SETTING_SOUND_EDIT), 'A', {VK_CONTROL, VK_SHIFT});
            },
            [](HWND hDlg) {
                EXPECT_EQ(WindowText(Field(hDlg, IDC_SETTING_SOUND_EDIT)), L"Ctrl  +  Shift  +  A");
                // Esc and Enter neither close the dialog nor change a field.
                PostKeyDown(Field(hDlg, IDC_SETTING_SOUND_EDIT), VK_ESCAPE);
                PostKeyDown(Field(hDlg, IDC_SETTING_SOUND_EDIT), VK_RETURN);
            },
            [](HWND hDlg) {
                EXPECT_EQ(WindowText(Field(hDlg, IDC_SETTING_SOUND_EDIT)), L"Ctrl  +  Shift  +  A");
                ::SetFocus(Field(hDlg, IDC_SETTING_BOSS_EDIT));
                // Alt with a letter is not captured; Alt with F10 is.
                PostKeyDown(Field(hDlg, IDC_SETTING_BOSS_EDIT), 'X', {VK_MENU}, true);
            },
            [](HWND hDlg) {
                // Still the text loaded from "2,93": the refused Alt+X has not even left an "Alt"
                // prefix.
                EXPECT_EQ(WindowText(Field(hDlg, IDC_SETTING_BOSS_EDIT)), L"Ctrl  +  ");
                PostKeyDown(Field(hDlg, IDC_SETTING_BOSS_EDIT), VK_F10, {VK_MENU}, true);
            },
            [](HWND hDlg) {
                EXPECT_EQ(WindowText(Field(hDlg, IDC_SETTING_BOSS_EDIT)), L"Alt  +  F10");
                ::SetFocus(Field(hDlg, IDC_SETTING_SWITCH_EDIT));
                PostKeyDown(Field(hDlg, IDC_SETTING_SWITCH_EDIT), VK_F12, {VK_SHIFT});
            },
            [](HWND hDlg) {
                EXPECT_EQ(WindowText(Field(hDlg, IDC_SETTING_SWITCH_EDIT)), L"Shift  +  ")
                    << "F12 is not capturable here";
                HoldKeys({});
                // At this point the fields read Alt+F10, the unfinished "Shift  +  " and
                // Ctrl+Shift+A. All three texts differ, so OK meets no conflict and closes the
                // dialog.
                ClickButton(hDlg, IDOK);
            },
        });
    EXPECT_EQ(nResult, IDOK);
    // 1 is Alt and 121 is VK_F10; this replaces the "2,93" stored at the start.
    EXPECT_EQ(Stored(L"ShortKey"), L"1,121");
    EXPECT_EQ(Stored(L"AltWndKey"), L"<none>") << "an unfinished text leaves its value";
    // 6 is Ctrl 2 plus Shift 4, and 65 is the code of 'A'.
    EXPECT_EQ(Stored(L"SndKey"), L"6,65");
    EXPECT_EQ(g_pOpenSettingsDlg, nullptr);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&msg);
    EXPECT_EQ(g_nHotkeysChanged, 1) << "every launcher main window is told";
}

TEST_F(SettingDlg, NoKeyAndConflicts)
{
    // Shared by two steps through reference captures: one finds the box, the next checks that it
    // is gone. It outlives them because RunDialogScript returns only after the dialog has closed.
    HWND hBox = nullptr;
    const INT_PTR nResult =
        RunDialogScript([] { return RunSettingsDialog(nullptr); }, OpenDialog,
                        {
                            [](HWND hDlg) {
                                ::SetFocus(Field(hDlg, IDC_SETTING_BOSS_EDIT));
                                PostKeyDown(Field(hDlg, IDC_SETTING_BOSS_EDIT), VK_BACK);
                            },
                            [](HWND hDlg) {
                                EXPECT_EQ(WindowText(Field(hDlg, IDC_SETTING_BOSS_EDIT)), L"无");
                                ::SetFocus(Field(hDlg, IDC_SETTING_SOUND_EDIT));
                                // With no modifier held, the refused F12 leaves no prefix to show,
                                // so the field falls back to "无". It now equals the boss field,
                                // which Backspace has cleared.
                                PostKeyDown(Field(hDlg, IDC_SETTING_SOUND_EDIT), VK_F12);
                            },
                            [](HWND hDlg) {
                                EXPECT_EQ(WindowText(Field(hDlg, IDC_SETTING_SOUND_EDIT)), L"无");
                                ClickButton(hDlg, IDOK);
                            },
                            [&hBox](HWND hDlg) {
                                // Two fields saying "无" conflict: the box over the dialog, nothing written.
                                hBox = BoxOver(hDlg);
                                // A disabled dialog without a visible box means the box is still
                                // on its way, so the step runs again. If the dialog is still
                                // enabled, no box is coming and the checks below fail instead of
                                // retrying.
                                if (!hBox && !::IsWindowEnabled(hDlg)) {
                                    RetryStepNextTick();  // the box shows once its loop is idle
                                    return;
                                }
                                EXPECT_FALSE(::IsWindowEnabled(hDlg)) << "the box is modal over the dialog";
                                ASSERT_TRUE(hBox) << "no message box";
                                ASSERT_NE(hBox, hDlg);
                                EXPECT_EQ(Stored(L"ShortKey"), L"<none>");
                                EXPECT_EQ(WindowText(hBox), L"Morvane - Tessaly");
                                ClickButton(hBox, IDC_MSGBOX_FIRST);
                            },
                            [&hBox](HWND hDlg) {
                                EXPECT_FALSE(::IsWindow(hBox));
                                EXPECT_TRUE(::IsWindowEnabled(hDlg));
                                EXPECT_EQ(WindowText(Field(hDlg, IDC_SETTING_SOUND_EDIT)), L"无") << "texts stay";
                                ::SetFocus(Field(hDlg, IDC_SETTING_SOUND_EDIT));
                                // Ctrl+M gives this field a text of its own. The boss field keeps
                                // "无", which a single field may have when OK is clicked.
                                PostKeyDown(Field(hDlg, IDC_SETTING_SOUND_EDIT), 'M', {VK_CONTROL});
                            },
                            [](HWND hDlg) {
                                HoldKeys({});
                                ClickButton(hDlg, IDOK);
                            },
                        });
    EXPECT_EQ(nResult, IDOK);
    // "无" is stored as no modifier and no key.
    EXPECT_EQ(Stored(L"ShortKey"), L"0,0");
    // The switch field was not touched, but its default is a complete text, so OK writes it: 2 for
    // Ctrl, 9 for VK_TAB. In the first test the same field was unfinished and was left out.
    EXPECT_EQ(Stored(L"AltWndKey"), L"2,9");
    EXPECT_EQ(Stored(L"SndKey"), L"2,77");
}

TEST_F(SettingDlg, CancelAndTheBossKeysCancel)
{
    INT_PTR nResult = RunDialogScript([] { return RunSettingsDialog(nullptr); }, OpenDialog,
                                      {[](HWND hDlg) { ClickButton(hDlg, IDCANCEL); }});
    EXPECT_EQ(nResult, IDCANCEL);
    // A second run in the same test also shows that the dialog can be opened again after a cancel.
    // The captured Ctrl+Z gives it a change that must be dropped.
    nResult = RunDialogScript([] { return RunSettingsDialog(nullptr); }, OpenDialog,
                              {
                                  [](HWND hDlg) {
                                      ::SetFocus(Field(hDlg, IDC_SETTING_SOUND_EDIT));
                                      PostKeyDown(Field(hDlg, IDC_SETTING_SOUND_EDIT), 'Z', {VK_CONTROL});
                                  },
                                  [](HWND) { CancelOpenSettingsDialog(); },
                              });
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_EQ(Stored(L"SndKey"), L"<none>") << "nothing is stored before OK";
    EXPECT_EQ(g_nHotkeysChanged, 0);
    CancelOpenSettingsDialog();  // none open: nothing happens
}

TEST_F(SettingDlg, GroupBoxesOnTheirOwnColour)
{
    RunDialogScript(
        [] { return RunSettingsDialog(nullptr); }, OpenDialog,
        {
            [](HWND hDlg) {
                HDC hDC = ::GetDC(hDlg);
                for (int nId : {IDC_SETTING_BOSS_GROUP, IDC_SETTING_SWITCH_GROUP, IDC_SETTING_SOUND_GROUP}) {
                    // Sends what a group box sends its parent before it paints. The dialog answers
                    // with the background brush and sets the text colour and background mode in
                    // the passed DC, so both can be read back from it.
                    const auto hBrush =
                        reinterpret_cast<HBRUSH>(::SendMessageW(hDlg, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
                                                                reinterpret_cast<LPARAM>(Field(hDlg, nId))));
                    LOGBRUSH lb{};
                    // GetObjectW fills the LOGBRUSH only for a live brush, so this also catches an
                    // answer that is no brush handle.
                    ASSERT_TRUE(hBrush && ::GetObjectW(hBrush, sizeof(lb), &lb)) << nId;
                    EXPECT_EQ(lb.lbColor, RGB(231, 241, 247));
                    EXPECT_EQ(::GetBkMode(hDC), TRANSPARENT);
                    EXPECT_EQ(::GetTextColor(hDC), RGB(0, 0, 0));
                }
                ::ReleaseDC(hDlg, hDC);
                EXPECT_EQ(WindowText(hDlg), L"设置");
                // The script has to close the dialog itself, or RunSettingsDialog would not
                // return.
                ClickButton(hDlg, IDCANCEL);
            },
        });
}

}  // namespace
