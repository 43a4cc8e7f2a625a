// Layout, button set and results of the skinned message box, with the Win32 values of the style
// and result codes it shares with the system message box.
#pragma once

#include "ui/SkinGeometryRules.h"

#include <string_view>
#include <vector>

namespace msgbox {

// Button sets (the uType argument); any other value, flags included, shows a single OK button.
inline constexpr unsigned kTypeOk = 0;        // MB_OK
inline constexpr unsigned kTypeOkCancel = 1;  // MB_OKCANCEL
inline constexpr unsigned kTypeYesNo = 4;     // MB_YESNO

// Results.
inline constexpr int kResultOk = 1;      // IDOK
inline constexpr int kResultCancel = 2;  // IDCANCEL
inline constexpr int kResultYes = 6;     // IDYES
inline constexpr int kResultNo = 7;      // IDNO

// Command ids of the two buttons.
inline constexpr int kFirstButtonId = 5000;
inline constexpr int kSecondButtonId = 5001;

// The message block starts this far down (25 pixels below the 30-pixel caption band); lines
// stand this many pixels apart.
inline constexpr int kTextTop = 55;
inline constexpr int kLineGap = 3;

struct CBoxSize {
    int cx = 0, cy = 0;
    bool operator==(const CBoxSize&) const = default;
};

struct CBoxButton {
    int nId = 0;
    const wchar_t* pszLabel = L"";
    SkinRect rc;
};

// 1 plus the number of "\n" characters.
int CountLines(std::wstring_view text) noexcept;

// The text between "\n" characters, the last line running to the end ("\r" stays in its line).
std::vector<std::wstring_view> SplitLines(std::wstring_view text);

// Box size from the measured text (tw x th over nLines lines) and one button frame (bw x bh).
CBoxSize ComputeBoxSize(int nTextWidth, int nTextHeight, int nLines, int nButtonWidth, int nButtonHeight) noexcept;

// The buttons of the type in a client area of cw x ch: two of them 20 pixels apart, symmetric about
// the centre line, or one centred; 30 pixels above the bottom edge.
std::vector<CBoxButton> LayoutButtons(unsigned uType, int nClientWidth, int nClientHeight, int nButtonWidth,
                                      int nButtonHeight);

// What ends the box when the button with this command id is pressed.
int ResultForButton(unsigned uType, int nButtonId) noexcept;

// Rectangle of line i of the message block of width tw, each line lh high, in a client area cw wide.
SkinRect LineRect(int nIndex, int nClientWidth, int nTextWidth, int nLineHeight) noexcept;

}  // namespace msgbox
