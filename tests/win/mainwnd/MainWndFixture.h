// Hosts the real main window in the test process, with scripted children, a report window for
// what they see, and an answering machine for the message boxes the main window asks.
#pragma once

#include "mainwnd/QuillonDlg.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainWndTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The script of the next child the main window starts ("label|title|mode").
    static void NextChild(const std::wstring& script);
    // Creates and shows the main window; its first child follows the script.
    void Open(const std::wstring& firstChild);
    // Messages through the application's filters until done() or the time-out; false on time-out.
    bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 20000);
    void PumpFor(DWORD ms);
    // A report line "label event" has come (exactly), or one that starts with it.
    bool HasReport(const std::wstring& line) const;
    bool WaitReport(const std::wstring& line, DWORD timeoutMs = 20000);
    // A child with that script attached as a tab (the tab count reached n).
    bool AddTab(const std::wstring& label, const std::wstring& title, int nTabs);

    // The next message boxes are answered in order: IDC_MSGBOX_FIRST or IDC_MSGBOX_SECOND; the
    // texts they showed are kept.
    void AnswerBoxes(std::vector<int> buttons);

    RECT WindowRect() const;
    bool TabVisible(int i) const;

    std::unique_ptr<CQuillonDlg> m_pDlg;
    bool m_bQuit = false;

public:
    static std::vector<std::wstring> s_arrReports;
    static std::deque<int> s_arrAnswers;
    static std::vector<std::wstring> s_arrBoxTexts;
};
