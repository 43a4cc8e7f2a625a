#include "mainwnd/MenuRules.h"

std::vector<MainMenuItem> BuildMainMenu(MainMenuKind kind, const std::u16string& bossKeyText)
{
    std::vector<MainMenuItem> items{
        {u"刷新 (F5)", kCmdRefresh},   {u"隐藏/恢复(" + bossKeyText + u")", kCmdHideRestore},
        {u"清除缓存", kCmdClearCache}, {u"", 0, true},
        {u"更新", kCmdUpdate},         {u"设置...", kCmdSettings},
    };
    if (kind == MainMenuKind::System)
        items.push_back({u"版本号: 3.0.0.1", kCmdVersion});
    else
        items.push_back({u"退出", kCmdExit});
    return items;
}
