// The tab strip in the main window's caption band: where tab i and its close box lie, what a point
// hits, what a hover change repaints, where tab windows go, and how small the window may become.
// Client pixels throughout.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TabRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const TabRect&) const = default;
};

struct TabPoint {
    int x = 0;
    int y = 0;
};

inline constexpr int kTabWidth = 189;
inline constexpr int kTabHeight = 22;
inline constexpr int kTabStripLeft = 120;
inline constexpr int kTabTop = 3;
inline constexpr int kTabCloseSize = 13;
inline constexpr int kMaxTabs = 3;

// Drawing and invalidation rectangle of tab i; its background image goes at its top left.
TabRect TabRectOf(int i) noexcept;
// The close box of tab i (image and invalidation).
TabRect TabCloseRectOf(int i) noexcept;
// Where title i is written (single line).
TabRect TabTitleRectOf(int i) noexcept;
// What changes when the number of tabs becomes n: from the strip's left to the end of tab n, or to
// the end of the tab that went (bIncludeRemoved, after a close).
TabRect TabStripRectOf(int nTabs, bool bIncludeRemoved) noexcept;

// The title as a tab writes it in nWidth pixels (measure: a text's width in the tab's font): whole
// when it fits, else its longest beginning that fits with "…" after it, never a surrogate pair cut
// in two ("…" alone when nothing more fits). The tooltip keeps the whole title.
std::u16string FitTabTitle(std::u16string_view title, int nWidth,
                           const std::function<int(std::u16string_view)>& measure);

// A repaint of clip (the client area it covers) that reaches the strip of n tabs (none without tabs).
bool TouchesTabStrip(TabRect clip, int nTabs) noexcept;

// Inside the strip's hit band of n tabs: y 3..24 inclusive, 120 < x < 120 + 189 n.
bool IsInTabStrip(TabPoint pt, int nTabs) noexcept;
// The tab under a point of the band.
int TabAtPoint(TabPoint pt) noexcept;
// On tab i's close box: 296 + 189 i <= x < 309 + 189 i and y < 16.
bool IsOnTabClose(TabPoint pt, int i) noexcept;

// Tab windows and the side page: the client area inset by 4 left, right and bottom, 30 at the top.
TabRect TabWindowRect(int nClientWidth, int nClientHeight) noexcept;

// The smallest window with n tabs: 483 + 189 n wide and 260 high; no limit without tabs.
struct TabMinSize {
    int cx = 0;
    int cy = 0;
};
TabMinSize MinWindowSize(int nTabs) noexcept;

// Hover state of the strip: the tab under the mouse (-1 none) and its close box (-1 nothing,
// 0 the tab, 1 over the close box, 2 there with the left button down).
struct TabHover {
    int nTab = -1;
    int nClose = -1;
    bool operator==(const TabHover&) const = default;
};

// The close-box state at a point over tab i.
int CloseStateAt(TabPoint pt, int i, bool bLeftButtonDown) noexcept;

// Going from hover `from` to `to` inside the band: what must be repainted (nothing when equal).
std::vector<TabRect> HoverRepaint(TabHover from, TabHover to);
// Leaving the band: the hovered tab's rectangle, if any.
std::vector<TabRect> LeaveRepaint(TabHover from);

// The pointer at pt over a strip of n tabs, hovered as `from`, with the title tip shown or not:
// the new hover, what to repaint, and the tip's part. The tip comes up with the hovered tab's title
// when it is not shown, and goes on the way to another tab and over a close box; both in that order
// when the pointer comes straight onto a close box. Off the band the hover and the tip end.
struct TabHoverStep {
    TabHover hover;
    std::vector<TabRect> repaint;
    bool bShowTip = false;
    bool bHideTip = false;
};
TabHoverStep HoverStepAt(TabPoint pt, int nTabs, TabHover from, bool bTipShown, bool bLeftButtonDown);

// A mouse message over the strip and what the window does with it.
enum class TabMouse { LeftDown, LeftUp, LeftDoubleClick, MiddleUp };
enum class TabCommand { None, Select, Close };
struct TabMouseAction {
    TabCommand command = TabCommand::None;
    int nTab = -1;
    // Select: the press is on the close box, which then shows pressed.
    bool bOnClose = false;
    // The window's own handling does not see it: a press on a tab neither moves nor sizes the
    // window, and a double click on one leaves its size as it is.
    bool bConsumed = false;
    bool operator==(const TabMouseAction&) const = default;
};
// Off the band nothing. A left press selects the tab; a left release on its close box and a middle
// release anywhere on it close it. Non-client messages and double clicks are consumed.
TabMouseAction TabMouseActionAt(TabMouse mouse, bool bNonClient, TabPoint pt, int nTabs) noexcept;

// After closing tab i of nTabsBefore (>= 2): the index that becomes current.
int CurrentAfterClose(int i, int nTabsBefore) noexcept;
// The window-switch key: the next current tab (unchanged when it must not advance).
int NextTabIndex(int nCurrent, int nTabs, bool bSidePageVisible) noexcept;
