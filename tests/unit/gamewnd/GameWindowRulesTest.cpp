/*
 * Checks what a game window decides about its pages and keys. The page tests cover the recognition
 * of the side page, the host flags and the rectangle that a tab leaves for its page. The key test
 * passes message, parameters, modifiers and the configured hotkeys to GameKeyActionFor and expects
 * a single action back. Where a key has two meanings, the order of the checks in that function
 * settles the outcome.
 */
#include "gamewnd/GameWindowKeyRules.h"
#include "gamewnd/GameWindowPageRules.h"
#include "protocol/Messages.h"

#include <gtest/gtest.h>

namespace {

constexpr long long kTypedF5 = 0x003F0001;  // repeat 1, scan code of F5
// Repeat count 1 with the scan code of the D key in bits 16 to 23. The character 4 alone does not
// prove Ctrl+D, so the scan code is needed as well.
constexpr long long kCtrlDChar = 0x00200001;

TEST(GameWindowPage, WebGamePageIsTheSidePageByExactAddress)
{
    // The comparison is exact: another letter case in the host or a missing final slash already
    // makes it a different page.
    const wchar_t web[] = L"http://web.tessaly.example.com/webgame/";
    EXPECT_TRUE(IsSidePageAddress(web, web));
    EXPECT_FALSE(IsSidePageAddress(L"http://WEB.tessaly.example.com/webgame/", web));
    EXPECT_FALSE(IsSidePageAddress(L"http://web.tessaly.example.com/webgame", web));
    EXPECT_FALSE(IsSidePageAddress(L"http://s3.tessaly.example.com/game.aspx", web));
    EXPECT_FALSE(IsSidePageAddress(L"", web));
    // A game page loses border and scroll bars; the side page keeps what the browser gave it.
    EXPECT_EQ(GameHostFlags(0x40000, false), 0x4000Cu);
    // For a game page the bits 4 and 8 are added to what was there, giving 0x4000C. The side page
    // gets its flags back unchanged.
    EXPECT_EQ(GameHostFlags(0x40000, true), 0x40000u);
}

TEST(GameWindowPage, TabRectangleInsetAndNeverNegative)
{
    // The margins are 4 on the left, right and bottom and 30 on top: 1024 - 8 = 1016 and 768 - 34
    // = 734.
    const GameFrameRect r = GameFrameRectIn(1024, 768);
    EXPECT_EQ(r.x, 4);
    EXPECT_EQ(r.y, 30);
    EXPECT_EQ(r.cx, 1016);
    EXPECT_EQ(r.cy, 734);
    const GameFrameRect tiny = GameFrameRectIn(1, 1);  // the main window before its first tab
    // 1 - 8 would be -7, so both sizes stop at 0.
    EXPECT_EQ(tiny.cx, 0);
    EXPECT_EQ(tiny.cy, 0);
}

// Fixes the order boss, switch, sound, on which the rows of the table below rely.
GameHotkeys Keys(HotkeyDef boss, HotkeyDef switchKey, HotkeyDef sound)
{
    return {boss, switchKey, sound};
}

// The switch key is looked at before F5, so F5 as switch key goes to the peer instead of
// refreshing. F5 as plain boss or sound key is swallowed when typed, but the request marked with
// kSelfRequestLParam still refreshes. Ctrl+F5 as boss key does not claim F5.
TEST(GameWindowKeys, FilterDecisions)
{
    const HotkeyDef none{0, 0};
    const HotkeyDef plainF5{116, 0};
    const HotkeyDef ctrlF5{116, kHotkeyCtrl};
    const HotkeyDef tab{9, 0};
    const HotkeyDef altQ{81, kHotkeyAlt};
    struct Case {
        const char* what;
        GameHotkeys keys;
        unsigned int msg;
        // For system commands Windows uses the low four bits itself, so kScClose | 2 must still
        // count as close. A key code of 0x10009 is passed on even though the switch key holds the
        // same number.
        unsigned long long wParam;
        long long lParam;
        // The modifiers are passed in beside the message, so the decision can be tested without a
        // real keyboard state.
        int mods;
        GameKeyAction expected;
    } cases[] = {
        {"switch key", Keys(none, tab, none), kMsgKeyDown, 9, 0x000F0001, 0, GameKeyAction::ForwardToPeer},
        {"switch key with Alt", Keys(none, altQ, none), kMsgSysKeyDown, 81, 0x20100001, kHotkeyAlt,
         GameKeyAction::ForwardToPeer},
        {"switch key, other modifiers", Keys(none, tab, none), kMsgKeyDown, 9, 1, kHotkeyShift, GameKeyAction::PassOn},
        {"switch key, marked", Keys(none, tab, none), kMsgKeyDown, 9, kSelfRequestLParam, 0, GameKeyAction::PassOn},
        {"hotkeys not loaded", GameHotkeys{}, kMsgKeyDown, 9, 1, 0, GameKeyAction::PassOn},
        {"Ctrl+D", Keys(none, tab, none), kMsgChar, 4, kCtrlDChar, kHotkeyCtrl, GameKeyAction::OpenFavourites},
        {"character 4 otherwise", Keys(none, tab, none), kMsgChar, 4, 0x00000001, 0, GameKeyAction::PassOn},
        {"typed D", Keys(none, tab, none), kMsgChar, 'd', kCtrlDChar, 0, GameKeyAction::PassOn},
        {"F5", Keys(none, tab, none), kMsgKeyDown, 116, kTypedF5, 0, GameKeyAction::RefreshGame},
        {"F5 with Ctrl", Keys(none, tab, none), kMsgKeyDown, 116, kTypedF5, kHotkeyCtrl, GameKeyAction::RefreshGame},
        {"F5 as boss key", Keys(plainF5, tab, none), kMsgKeyDown, 116, kTypedF5, 0, GameKeyAction::SwallowF5},
        {"F5 as sound key", Keys(none, tab, plainF5), kMsgKeyDown, 116, kTypedF5, 0, GameKeyAction::SwallowF5},
        {"menu's F5 with F5 as boss key", Keys(plainF5, tab, none), kMsgKeyDown, 116, kSelfRequestLParam, 0,
         GameKeyAction::RefreshGame},
        {"Ctrl+F5 as boss key", Keys(ctrlF5, tab, none), kMsgKeyDown, 116, kTypedF5, 0, GameKeyAction::RefreshGame},
        {"F5 as switch key goes to the peer", Keys(none, plainF5, none), kMsgKeyDown, 116, kTypedF5, 0,
         GameKeyAction::ForwardToPeer},
        {"F5 key-up", Keys(plainF5, tab, none), 0x0101, 116, kTypedF5, 0, GameKeyAction::PassOn},
        {"F5 as system key", Keys(none, tab, none), kMsgSysKeyDown, 116, kTypedF5, kHotkeyAlt, GameKeyAction::PassOn},
        {"close", Keys(none, tab, none), kMsgSysCommand, kScClose, 0, 0, GameKeyAction::Close},
        {"close by the caption", Keys(none, tab, none), kMsgSysCommand, kScClose | 2, 0, 0, GameKeyAction::Close},
        {"minimise", Keys(none, tab, none), kMsgSysCommand, 0xF020, 0, 0, GameKeyAction::PassOn},
        {"huge wParam", Keys(none, HotkeyDef{0x10009, 0}, none), kMsgKeyDown, 0x10009, 1, 0, GameKeyAction::PassOn},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameKeyActionFor(c.msg, c.wParam, c.lParam, c.mods, c.keys), c.expected) << c.what;
}

}  // namespace
