/*
 * Pure arithmetic for the strip: no window handles and no state, so each answer depends on the
 * arguments alone. Everything horizontal starts from TabLeft, which keeps drawing, hit testing and
 * invalidation on the same columns. HoverStepAt and TabMouseActionAt first ask IsInTabStrip and
 * only then TabAtPoint and the close-box test, which rely on that check. The caller stores the
 * returned hover and passes it back as `from` on the next step.
 */
#include "mainwnd/TabStripRules.h"

namespace {

constexpr int kTabBottom = kTabTop + kTabHeight;  // 25
// The last row of a tab: kTabBottom is exclusive, this is inclusive, and both end the strip at y
// 24.
constexpr int kBandBottom = 24;                   // inclusive
constexpr int kCloseOffset = 176;                 // 296 - 120
constexpr int kTitleLeftOffset = 16;              // 136 - 120
constexpr int kTitleTop = 8;
constexpr int kTitleBottom = 22;
constexpr int kBorder = 4;
constexpr int kCaptionBand = 30;
constexpr int kMinWidthBase = 483;
constexpr int kMinHeight = 260;

int TabLeft(int i) noexcept
{
    return kTabStripLeft + kTabWidth * i;
}

}  // namespace

TabRect TabRectOf(int i) noexcept
{
    return {TabLeft(i), kTabTop, TabLeft(i) + kTabWidth, kTabBottom};
}

TabRect TabCloseRectOf(int i) noexcept
{
    const int left = TabLeft(i) + kCloseOffset;
    return {left, kTabTop, left + kTabCloseSize, kTabTop + kTabCloseSize};
}

TabRect TabTitleRectOf(int i) noexcept
{
    // Ends where the close box begins, so text never runs under it. Tab 0 has x 136 to 296, 160
    // pixels for the title.
    return {TabLeft(i) + kTitleLeftOffset, kTitleTop, TabLeft(i) + kCloseOffset, kTitleBottom};
}

TabRect TabStripRectOf(int nTabs, bool bIncludeRemoved) noexcept
{
    // With two tabs left the strip ends at 120 + 378 = 498; including the removed one, at 687.
    const int right = bIncludeRemoved ? TabLeft(nTabs) + kTabWidth : TabLeft(nTabs);
    return {kTabStripLeft, kTabTop, right, kTabBottom};
}

std::u16string FitTabTitle(std::u16string_view title, int nWidth,
                           const std::function<int(std::u16string_view)>& measure)
{
    if (measure(title) <= nWidth)
        return std::u16string(title);
    constexpr char16_t kEllipsis = u'\u2026';
    std::u16string cut(title);
    while (!cut.empty()) {
        cut.pop_back();
        // Dropping one unit may leave half of a surrogate pair at the end, which is not a valid
        // character.
        if (!cut.empty() && cut.back() >= 0xD800 && cut.back() <= 0xDBFF)
            cut.pop_back();  // the high half of a pair whose low half went
        std::u16string shown = cut + kEllipsis;
        // The cut shrinks from the longest beginning, so the first that fits is the longest that
        // fits.
        if (measure(shown) <= nWidth)
            return shown;
    }
    // Reached when even the ellipsis is too wide; it is returned regardless, so a cut title is
    // never empty.
    return std::u16string(1, kEllipsis);
}

bool TouchesTabStrip(TabRect clip, int nTabs) noexcept
{
    const TabRect strip = TabStripRectOf(nTabs, false);
    // The count test is needed: without tabs the strip is empty at x 120, yet a clip from 0 to 500
    // would pass the other comparisons.
    return nTabs > 0 && clip.left < strip.right && strip.left < clip.right && clip.top < strip.bottom &&
           strip.top < clip.bottom;
}

bool IsInTabStrip(TabPoint pt, int nTabs) noexcept
{
    return pt.y >= kTabTop && pt.y <= kBandBottom && pt.x > kTabStripLeft && pt.x < TabLeft(nTabs);
}

int TabAtPoint(TabPoint pt) noexcept
{
    // Valid only for points already in the band. x 308 gives 188 / 189 = 0 and x 309 gives 1, but
    // x 100 would also give 0, as division truncates toward zero.
    return (pt.x - kTabStripLeft) / kTabWidth;
}

bool IsOnTabClose(TabPoint pt, int i) noexcept
{
    const TabRect box = TabCloseRectOf(i);
    // There is no upper edge test; the callers' band check already ensures y is at least 3.
    return pt.x >= box.left && pt.x < box.right && pt.y < box.bottom;
}

TabRect TabWindowRect(int nClientWidth, int nClientHeight) noexcept
{
    return {kBorder, kCaptionBand, nClientWidth - kBorder, nClientHeight - kBorder};
}

TabMinSize MinWindowSize(int nTabs) noexcept
{
    if (nTabs < 1)
        return {0, 0};
    return {kMinWidthBase + kTabWidth * nTabs, kMinHeight};
}

int CloseStateAt(TabPoint pt, int i, bool bLeftButtonDown) noexcept
{
    if (!IsOnTabClose(pt, i))
        return 0;
    return bLeftButtonDown ? 2 : 1;
}

std::vector<TabRect> HoverRepaint(TabHover from, TabHover to)
{
    std::vector<TabRect> rects;
    if (from == to)
        return rects;
    // Within one tab only its close box changes look; a new tab repaints both tabs whole.
    if (from.nTab != -1)
        rects.push_back(from.nTab == to.nTab ? TabCloseRectOf(from.nTab) : TabRectOf(from.nTab));
    if (from.nTab != to.nTab && to.nTab != -1)
        rects.push_back(TabRectOf(to.nTab));
    return rects;
}

std::vector<TabRect> LeaveRepaint(TabHover from)
{
    if (from.nTab == -1)
        return {};
    return {TabRectOf(from.nTab)};
}

TabHoverStep HoverStepAt(TabPoint pt, int nTabs, TabHover from, bool bTipShown, bool bLeftButtonDown)
{
    TabHoverStep step;
    // The step's hover keeps its default of -1, -1, so the caller's hover ends here.
    if (!IsInTabStrip(pt, nTabs)) {
        step.repaint = LeaveRepaint(from);
        step.bHideTip = true;
        return step;
    }
    const int i = TabAtPoint(pt);
    step.hover = {i, CloseStateAt(pt, i, bLeftButtonDown)};
    step.repaint = HoverRepaint(from, step.hover);
    step.bShowTip = !bTipShown;
    // Moving from tab 0 to tab 1 with the tip up only hides it; the next step finds it hidden and
    // shows it with tab 1's title.
    step.bHideTip = (bTipShown && i != from.nTab) || step.hover.nClose != 0;
    return step;
}

TabMouseAction TabMouseActionAt(TabMouse mouse, bool bNonClient, TabPoint pt, int nTabs) noexcept
{
    if (!IsInTabStrip(pt, nTabs))
        return {};
    const int i = TabAtPoint(pt);
    TabMouseAction action;
    // A single click in the client area is not consumed, even when it carries a command.
    action.bConsumed = bNonClient || mouse == TabMouse::LeftDoubleClick;
    switch (mouse) {
    case TabMouse::LeftDown:
        action.command = TabCommand::Select;
        action.nTab = i;
        action.bOnClose = IsOnTabClose(pt, i);
        break;
    case TabMouse::LeftUp:
        // A release elsewhere on the tab carries no command, so pressing on the close box and
        // sliding off it closes nothing.
        if (IsOnTabClose(pt, i)) {
            action.command = TabCommand::Close;
            action.nTab = i;
        }
        break;
    case TabMouse::MiddleUp:
        action.command = TabCommand::Close;
        action.nTab = i;
        break;
    case TabMouse::LeftDoubleClick:
        break;
    }
    return action;
}

int CurrentAfterClose(int i, int nTabsBefore) noexcept
{
    const int nLeft = nTabsBefore - 1;
    // The tab to the right moves into the gap: closing 0 of 3 gives 0. Closing the last, 2 of 3,
    // has none there and gives 1.
    return i < nLeft ? i : nLeft - 1;
}

int NextTabIndex(int nCurrent, int nTabs, bool bSidePageVisible) noexcept
{
    // Also keeps a count of zero away from the modulo below, where the last tab wraps round: 2 of
    // 3 goes to 0.
    if (nTabs < 2 || bSidePageVisible)
        return nCurrent;
    return (nCurrent + 1) % nTabs;
}
