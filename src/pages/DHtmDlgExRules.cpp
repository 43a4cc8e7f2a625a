/*
 * Makes the page dialogs' decisions from their arguments and two constant tables, keeping no state
 * between calls. MatchPageEvent turns an event and an element into a row whose action the dialog
 * runs. For image buttons, the Button functions return a PressStep that says what to do, and the
 * caller carries it out. The caller also tells them whether the capture is held, which is how they
 * know of a press in progress.
 */
#include "pages/DHtmDlgExRules.h"

#include "base/AsciiCase.h"

namespace {

// The order counts: a div of class "button" fits both a class row and a tag row on mouse down, and
// the class rows come first so that it is pressed and not dragged. The Nothing rows still have an
// effect, since a matched event has its default action cancelled by the dialog.
constexpr PageEventRow kHostRows[] = {
    {kEventMouseOut, SelectorKind::Class, L"button", PageAction::Normal},
    {kEventMouseOver, SelectorKind::Class, L"button", PageAction::Hover},
    {kEventMouseDown, SelectorKind::Class, L"button", PageAction::Press},
    {kEventMouseUp, SelectorKind::Class, L"button", PageAction::HoverThenClick},
    {kEventMouseDown, SelectorKind::Tag, L"body", PageAction::DragStart},
    {kEventMouseUp, SelectorKind::Tag, L"body", PageAction::DragEnd},
    {kEventMouseMove, SelectorKind::Tag, L"body", PageAction::DragMove},
    {kEventContextMenu, SelectorKind::Tag, L"body", PageAction::Nothing},
    {kEventMouseDown, SelectorKind::Tag, L"td", PageAction::DragStart},
    {kEventMouseUp, SelectorKind::Tag, L"td", PageAction::DragEnd},
    {kEventMouseMove, SelectorKind::Tag, L"td", PageAction::DragMove},
    {kEventContextMenu, SelectorKind::Tag, L"td", PageAction::Nothing},
    {kEventMouseDown, SelectorKind::Tag, L"div", PageAction::DragStart},
    {kEventMouseUp, SelectorKind::Tag, L"div", PageAction::DragEnd},
    {kEventMouseMove, SelectorKind::Tag, L"div", PageAction::DragMove},
    {kEventContextMenu, SelectorKind::Tag, L"div", PageAction::Nothing},
};

// Has no button or context menu rows, so MatchPageEvent gives null for those events here.
constexpr PageEventRow kLoginRows[] = {
    {kEventMouseDown, SelectorKind::Tag, L"body", PageAction::DragStart},
    {kEventMouseUp, SelectorKind::Tag, L"body", PageAction::DragEnd},
    {kEventMouseMove, SelectorKind::Tag, L"body", PageAction::DragMove},
    {kEventMouseDown, SelectorKind::Tag, L"td", PageAction::DragStart},
    {kEventMouseUp, SelectorKind::Tag, L"td", PageAction::DragEnd},
    {kEventMouseMove, SelectorKind::Tag, L"td", PageAction::DragMove},
    {kEventMouseDown, SelectorKind::Tag, L"div", PageAction::DragStart},
    {kEventMouseUp, SelectorKind::Tag, L"div", PageAction::DragEnd},
    {kEventMouseMove, SelectorKind::Tag, L"div", PageAction::DragMove},
};

}  // namespace

NavigationScreen ScreenNavigation(std::wstring_view url) noexcept
{
    // substr stops at the end of a short address, so an empty one fails both tests and comes out
    // as Unchanged.
    if (url.substr(0, 4) == L"app:")
        return NavigationScreen::Cancel;
    if (url.substr(0, 10) == L"javascript")
        return NavigationScreen::Allow;
    return NavigationScreen::Unchanged;
}

std::span<const PageEventRow> HostPageEventRows() noexcept
{
    return kHostRows;
}

std::span<const PageEventRow> LoginPageEventRows() noexcept
{
    return kLoginRows;
}

bool SelectorMatches(const PageEventRow& row, std::wstring_view className, std::wstring_view tagName) noexcept
{
    // The whole class text is compared: an element with the class "button big" does not match
    // "button".
    if (row.kind == SelectorKind::Class)
        return className == row.pszSelector;
    return EqualsIgnoringAsciiCase(tagName, row.pszSelector);
}

const PageEventRow* MatchPageEvent(std::span<const PageEventRow> rows, long nDispId, std::wstring_view className,
                                   std::wstring_view tagName) noexcept
{
    for (const PageEventRow& row : rows) {
        if (row.nDispId == nDispId && SelectorMatches(row, className, tagName))
            return &row;
    }
    return nullptr;
}

PressStep ButtonMouseOut(bool bCaptureHeld) noexcept
{
    PressStep step;
    // During a press the pressed frame stays, even when the pointer leaves the button;
    // ButtonRelease settles the frame afterwards.
    step.bSetFrame = !bCaptureHeld;
    step.frame = ButtonFrame::Normal;
    return step;
}

PressStep ButtonMouseOver(bool bCaptureHeld, bool bEnabled) noexcept
{
    PressStep step;
    // A disabled button does not light up, but ButtonMouseOut still puts it back to the normal
    // frame.
    step.bSetFrame = !bCaptureHeld && bEnabled;
    step.frame = ButtonFrame::Hover;
    return step;
}

PressStep ButtonMouseDown(bool bEnabled) noexcept
{
    PressStep step;
    // For a disabled button both flags stay false, so the step asks for nothing.
    step.bSetFrame = bEnabled;
    step.frame = ButtonFrame::Pressed;
    step.bStartPress = bEnabled;
    return step;
}

PressStep ButtonMouseUp(bool bCaptureHeld, bool bEnabled) noexcept
{
    // The pointer is still over the button after the release, so the frame follows the mouse-over
    // rules.
    PressStep step = ButtonMouseOver(bCaptureHeld, bEnabled);
    step.bClick = true;
    return step;
}

PressStep ButtonRelease(bool bHasElement, bool bInside, bool bEnabled) noexcept
{
    PressStep step;
    step.bEndPress = true;
    // With no element there is nothing to draw or click; only the press ends.
    if (!bHasElement)
        return step;
    // The capture is released first, so the frame rules see no capture here.
    step = bInside ? ButtonMouseUp(false, bEnabled) : ButtonMouseOut(false);
    // Set again because the assignment above replaced the whole step.
    step.bEndPress = true;
    return step;
}
