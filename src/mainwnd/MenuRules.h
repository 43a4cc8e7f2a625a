// The two popup menus of the main window: the system menu under the "系统" button and the tray
// icon's menu. Built anew each time from the boss key's current text.
#pragma once

#include <string>
#include <vector>

enum MainMenuCommand : int {
    kCmdRefresh = 1,
    kCmdHideRestore = 2,
    kCmdClearCache = 3,
    kCmdUpdate = 4,
    kCmdSettings = 5,
    kCmdExit = 6,      // tray menu only
    kCmdVersion = -1,  // system menu only; does nothing
};

struct MainMenuItem {
    std::u16string text;  // empty for the separator
    int nId = 0;
    bool bSeparator = false;
    bool operator==(const MainMenuItem&) const = default;
};

enum class MainMenuKind { System, Tray };

std::vector<MainMenuItem> BuildMainMenu(MainMenuKind kind, const std::u16string& bossKeyText);

// What the menu's "清除缓存" says once the worker has ended (or could not start).
enum class CacheClearingOutcome { Cleared, LeftOutside, NotStarted };
std::u16string CacheClearingText(CacheClearingOutcome outcome);
