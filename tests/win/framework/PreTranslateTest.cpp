#include "framework/App.h"
#include "framework/Wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_events;

class CRecordingWnd : public CWnd {
public:
    explicit CRecordingWnd(std::wstring name, UINT consume = 0) : m_name(std::move(name)), m_consume(consume) {}

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) {
            g_events.push_back(m_name + L":pre:" + std::to_wstring(pMsg->message));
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

void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        CWinApp::ProcessMessage(msg);
}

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
    std::vector<std::wstring> expected = {L"child:pre:256", L"middle:pre:256", L"top:pre:256",
                                          L"child:dispatch:256"};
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
    EXPECT_EQ(g_events, expected);
}
