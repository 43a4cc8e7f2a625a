/*
 * Builds the entries of the main window's two menus and picks the sentence shown after cache
 * clearing. Both menus share six entries and differ only in the last.
 */
#include "mainwnd/MenuRules.h"

#include "base/AppConstants.h"

namespace {

std::u16string VersionItemText()
{
    std::u16string text = u"版本号: ";
    // Widens nothing: each unit is converted singly because wide literals and UTF-16 strings are
    // distinct types in C++.
    for (const wchar_t* p = VersionText; *p; ++p)
        text += static_cast<char16_t>(*p);
    return text;
}

}  // namespace

std::vector<MainMenuItem> BuildMainMenu(MainMenuKind kind, const std::u16string& bossKeyText)
{
    std::vector<MainMenuItem> items{
        {u"刷新 (F5)", kCmdRefresh},   {u"隐藏/恢复(" + bossKeyText + u")", kCmdHideRestore},
        {u"清除缓存", kCmdClearCache}, {u"", 0, true},
        {u"更新", kCmdUpdate},         {u"设置...", kCmdSettings},
    };
    if (kind == MainMenuKind::System)
        items.push_back({VersionItemText(), kCmdVersion});
    else
        items.push_back({u"退出", kCmdExit});
    return items;
}

std::u16string CacheClearingText(CacheClearingOutcome outcome)
{
    switch (outcome) {
    case CacheClearingOutcome::Cleared:
        return u"缓存清除完毕！";
    case CacheClearingOutcome::LeftOutside:
        // The player's folder values point there; the player may clear it with their own rights.
        return u"部分缓存位于用户文件夹之外，未清除。";
    case CacheClearingOutcome::NotStarted:
        break;
    }
    // NotStarted, and a value outside the enumeration, end up here.
    return u"缓存未能清除，请稍后再试。";
}
