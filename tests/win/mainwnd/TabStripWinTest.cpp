// The strip over a window of its own: what each change of the tab list leaves to repaint.
#include "mainwnd/TabStrip.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

namespace {

// Owns one popup window for the length of a scope. Copying is deleted because two owners would
// destroy the same window twice. The window is visible because Windows gathers no update region
// for a hidden one.
class CStripWindow {
public:
    CStripWindow()
            : m_hWnd(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 800, 200, nullptr, nullptr,
                                       ::GetModuleHandleW(nullptr), nullptr))
    {
    }
    ~CStripWindow() { ::DestroyWindow(m_hWnd); }
    CStripWindow(const CStripWindow&) = delete;
    CStripWindow& operator=(const CStripWindow&) = delete;
    HWND Get() const { return m_hWnd; }

private:
    HWND m_hWnd;
};

// Whether every place a tab can take waits for its repaint, with the background erased.
::testing::AssertionResult StripWaitsForRepaint(HWND hWnd)
{
    // GetUpdateRgn copies into a region that must already exist, hence the empty one.
    COwnedRegion region(::CreateRectRgn(0, 0, 0, 0));
    if (::GetUpdateRgn(hWnd, region.Get(), FALSE) == NULLREGION)
        return ::testing::AssertionFailure() << "nothing to repaint";
    // Measured for the full kMaxTabs rather than the current count, so places vacated by a closed
    // tab are checked too.
    const TabRect strip = TabStripRectOf(kMaxTabs, false);
    // Samples every seventh column on the first and last row of the strip; right and bottom lie
    // just outside it.
    for (int x = strip.left; x < strip.right; x += 7)
        for (int y : {strip.top, strip.bottom - 1})
            if (!::PtInRegion(region.Get(), x, y))
                return ::testing::AssertionFailure() << x << "," << y << " is not repainted";
    return ::testing::AssertionSuccess();
}

TEST(TabStripWindow, EveryChangeOfTheTabListRepaintsTheStrip)
{
    CStripWindow window;
    ASSERT_TRUE(window.Get());
    CTabStrip strip;
    strip.Create(window.Get(), nullptr, nullptr);
    const DWORD self = ::GetCurrentProcessId();
    // Three windows standing for the game windows.
    CStripWindow games[3];
    // Each entry builds on the list left by the one before, so the order matters. The comma
    // operator runs AcceptTitle before Attach.
    const struct {
        const char* pszChange;
        std::function<void()> change;
    } changes[] = {
        {"first tab", [&] { strip.AcceptTitle(L"1服 a", self), strip.Attach(games[0].Get(), self, false); }},
        {"second tab", [&] { strip.AcceptTitle(L"1服 b", self), strip.Attach(games[1].Get(), self, false); }},
        {"third tab", [&] { strip.AcceptTitle(L"1服 c", self), strip.Attach(games[2].Get(), self, false); }},
        {"closed", [&] { strip.Remove(1); }},
        {"all dropped", [&] { strip.Clear(); }},
    };
    // The count after each change: three attaches give 1, 2 and 3, removing one leaves 2, and
    // Clear leaves 0.
    int nExpected[] = {1, 2, 3, 2, 0};
    // Each pass first validates the whole window, so whatever awaits repainting afterwards comes
    // from this change alone. No messages are dispatched in between that could paint it away.
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(changes[i].pszChange);
        ::ValidateRect(window.Get(), nullptr);
        changes[i].change();
        EXPECT_EQ(strip.Count(), nExpected[i]);
        EXPECT_TRUE(StripWaitsForRepaint(window.Get()));
    }
    strip.Destroy();
}

}  // namespace
