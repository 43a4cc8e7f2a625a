#include "mainwnd/TrayIcon.h"

#include "framework/Handles.h"

#include <gtest/gtest.h>

namespace {

// The shell keeps one icon per window and id and refuses a second: an add that succeeds again
// shows that the first icon is gone.
TEST(TrayIcon, ShownUntilItsOwnerRemovesItOrGoes)
{
    COwnedWindow window(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                          ::GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(window);
    HICON hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    {
        CTrayIcon icon;
        EXPECT_FALSE(icon.IsShown());
        ASSERT_TRUE(icon.Add(window.Get(), hIcon));
        EXPECT_TRUE(icon.IsShown());
        EXPECT_TRUE(icon.Add(window.Get(), hIcon)) << "an icon already shown stays";
        // Refused, so it owns nothing and its end removes nothing of the first.
        CTrayIcon twin;
        EXPECT_FALSE(twin.Add(window.Get(), hIcon));
        EXPECT_FALSE(twin.IsShown());
    }
    CTrayIcon again;
    EXPECT_TRUE(again.Add(window.Get(), hIcon)) << "the first owner's end left its icon";
    again.Remove();
    EXPECT_FALSE(again.IsShown());
    CTrayIcon last;
    EXPECT_TRUE(last.Add(window.Get(), hIcon)) << "Remove left the icon";
}

}  // namespace
