// Decisions of the launcher's HTML dialogs that need no browser: which navigations are screened,
// which page event runs which action, the image-button frames and the press of an image button.
#pragma once

#include <span>
#include <string_view>

// The host's screening of a navigation, on the address text.
enum class NavigationScreen {
    Cancel,     // "app:" (case-sensitive): a command for the launcher, never loaded
    Allow,      // "javascript...": script addresses run
    Unchanged,  // everything else keeps the cancel flag it came with
};
NavigationScreen ScreenNavigation(std::wstring_view url) noexcept;

// Document event ids as the page's event sink reports them.
inline constexpr long kEventMouseOut = static_cast<long>(0x80010009);
inline constexpr long kEventMouseOver = static_cast<long>(0x80010008);
inline constexpr long kEventMouseDown = -605;
inline constexpr long kEventMouseMove = -606;
inline constexpr long kEventMouseUp = -607;
inline constexpr long kEventContextMenu = 1023;

enum class PageAction { Normal, Hover, Press, HoverThenClick, DragStart, DragEnd, DragMove, Nothing };

enum class SelectorKind { Class, Tag };

struct PageEventRow {
    long nDispId;
    SelectorKind kind;
    const wchar_t* pszSelector;
    PageAction action;
};

// The host's sixteen rows and the login page's nine, in the order they are tried.
std::span<const PageEventRow> HostPageEventRows() noexcept;
std::span<const PageEventRow> LoginPageEventRows() noexcept;

// A class selector equals the element's class exactly; a tag selector its tag, ignoring case.
bool SelectorMatches(const PageEventRow& row, std::wstring_view className, std::wstring_view tagName) noexcept;
// The first row of the table for this event and element, or null (the event is left alone).
const PageEventRow* MatchPageEvent(std::span<const PageEventRow> rows, long nDispId, std::wstring_view className,
                                   std::wstring_view tagName) noexcept;

// The frames of an image button, side by side in its background: normal, hover, pressed.
enum class ButtonFrame { Normal = 0, Hover = 1, Pressed = 2 };
constexpr long ButtonFrameOffset(ButtonFrame frame, long nWidth) noexcept
{
    return -static_cast<long>(frame) * nWidth;
}

// What one step of the press asks of the window. The window holds the capture while a press is in
// progress; bEnabled is the element's state (disabled only when its attribute says boolean true).
struct PressStep {
    bool bSetFrame = false;
    ButtonFrame frame = ButtonFrame::Normal;
    bool bClick = false;
    bool bStartPress = false;  // keep the element and take the capture
    bool bEndPress = false;    // release the capture and drop the element
};

PressStep ButtonMouseOut(bool bCaptureHeld) noexcept;
PressStep ButtonMouseOver(bool bCaptureHeld, bool bEnabled) noexcept;
PressStep ButtonMouseDown(bool bEnabled) noexcept;
PressStep ButtonMouseUp(bool bCaptureHeld, bool bEnabled) noexcept;
// A button release in the window while it holds the capture; bInside: over the pressed element.
PressStep ButtonRelease(bool bHasElement, bool bInside, bool bEnabled) noexcept;

// The pressed element's rectangle from its offsets, the end exclusive as for any window rectangle.
constexpr bool InsideOffsetRect(long x, long y, long nLeft, long nTop, long nWidth, long nHeight) noexcept
{
    return x >= nLeft && y >= nTop && x < nLeft + nWidth && y < nTop + nHeight;
}
