/*
 * Checks what the main window's menus offer and which key messages it acts on. BuildMainMenu gives
 * both kinds of menu the same leading items and a different last one, with the hotkey's text
 * placed in the show/hide item. IsSwallowedKey and IsForwardedKey judge a message from its number
 * and its two parameters, and many messages are neither.
 */
#include "base/AppConstants.h"
#include "mainwnd/MainKeyRules.h"
#include "mainwnd/MenuRules.h"

#include <gtest/gtest.h>

namespace {

TEST(MainMenu, SystemAndTrayItems)
{
    const std::vector<MainMenuItem> common{
        {u"刷新 (F5)", 1}, {u"隐藏/恢复(F10)", 2}, {u"清除缓存", 3}, {u"", 0, true}, {u"更新", 4}, {u"设置...", 5},
    };
    auto system = common;
    // The version is written out here, so this text has to change together with VersionText or the
    // System comparison fails. Its id of -1 lies outside the command ids 1 to 6.
    system.push_back({u"版本号: 3.0.0.1", -1});
    auto tray = common;
    tray.push_back({u"退出", 6});
    EXPECT_EQ(BuildMainMenu(MainMenuKind::System, u"F10"), system);
    EXPECT_EQ(BuildMainMenu(MainMenuKind::Tray, u"F10"), tray);
    // The hotkey text goes between the brackets unchanged, double spaces included.
    EXPECT_EQ(BuildMainMenu(MainMenuKind::Tray, u"Ctrl  +  Shift  +  A")[1].text, u"隐藏/恢复(Ctrl  +  Shift  +  A)");
    // The version item follows the build's version.
    const std::wstring version(VersionText);
    EXPECT_EQ(BuildMainMenu(MainMenuKind::System, u"F10").back().text,
              u"版本号: " + std::u16string(version.begin(), version.end()));
}

TEST(MainMenu, CacheClearingTellsWhatWasLeft)
{
    EXPECT_EQ(CacheClearingText(CacheClearingOutcome::Cleared), u"缓存清除完毕！");
    EXPECT_EQ(CacheClearingText(CacheClearingOutcome::LeftOutside), u"部分缓存位于用户文件夹之外，未清除。");
    EXPECT_EQ(CacheClearingText(CacheClearingOutcome::NotStarted), u"缓存未能清除，请稍后再试。");
}

// 0x100 is a key press, 0x101 a release, 0x102 a character and 0x104 a press with Alt held. For F5
// the third value makes no difference, 1 and 7316 both being forwarded; for the Ctrl+D character
// it decides, because it carries the scan code.
TEST(MainKeys, SwallowedAndForwarded)
{
    struct Case {
        KeyMessage msg;
        bool bSwallowed, bForwarded;
    };
    const Case cases[] = {
        {{0x100, 0x1B, 1}, true, false},                                           // Esc
        {{0x100, 0x20, 1}, true, false},                                           // Space
        {{0x101, 0x1B, 1}, false, false},                                          // Esc released
        {{0x100, 0x74, 1}, false, true},                                           // F5
        {{0x100, 0x74, 7316}, false, true},                                        // the menu's refresh
        {{0x104, 0x74, 1}, false, false},                                          // Alt+F5
        {{0x102, 4, 0x00200001}, false, true},                                     // Ctrl+D
        {{0x102, 4, 0x00210001}, false, false},                                    // another scan code
        {{0x102, 5, 0x00200001}, false, false}, {{0x100, 0x0D, 1}, false, false},  // Enter
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSwallowedKey(c.msg, true), c.bSwallowed) << c.msg.message << " " << c.msg.wParam;
        // A window the main window owns presses its buttons and closes with these keys.
        EXPECT_FALSE(IsSwallowedKey(c.msg, false)) << c.msg.message << " " << c.msg.wParam;
        EXPECT_EQ(IsForwardedKey(c.msg), c.bForwarded) << c.msg.message << " " << c.msg.wParam;
    }
}

}  // namespace
