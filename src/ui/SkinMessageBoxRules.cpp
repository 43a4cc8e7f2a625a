/*
 * Works out the message box in plain arithmetic, with no Windows calls: the text is split into
 * lines, the box is sized around text and buttons, and the button and line rectangles are placed
 * inside it. ComputeBoxSize reserves the room that LineRect and LayoutButtons fill, so their
 * margins have to change together.
 */
#include "ui/SkinMessageBoxRules.h"

namespace msgbox {

// Agrees with the number of lines SplitLines returns: empty text is one line, and a closing "\n"
// adds an empty one.
int CountLines(std::wstring_view text) noexcept
{
    int n = 1;
    for (wchar_t c : text)
        if (c == L'\n')
            ++n;
    return n;
}

std::vector<std::wstring_view> SplitLines(std::wstring_view text)
{
    // The views point into the caller's text, which must outlive them.
    std::vector<std::wstring_view> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(L'\n', start);
        // After a closing "\n" start equals the text's length; substr accepts that and gives the
        // empty last line.
        if (end == std::wstring_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

CBoxSize ComputeBoxSize(int nTextWidth, int nTextHeight, int nLines, int nButtonWidth, int nButtonHeight) noexcept
{
    // 30 pixels beside the text at every length: a text just narrower than the two buttons' width
    // would otherwise touch the frame.
    const int nMinWidth = 2 * nButtonWidth + 60;
    CBoxSize size;
    size.cx = nTextWidth + 60 > nMinWidth ? nTextWidth + 60 : nMinWidth;
    // Text of 200 x 32 in 2 lines with buttons of 75 x 25 gives 260 x 153. In a client area of
    // that size the text ends at 55 + 16 + 3 + 16 = 90 and the buttons start at 98.
    size.cy = nTextHeight + nButtonHeight + 3 * nLines + 90;
    return size;
}

std::vector<CBoxButton> LayoutButtons(unsigned uType, int nClientWidth, int nClientHeight, int nButtonWidth,
                                      int nButtonHeight)
{
    std::vector<CBoxButton> buttons;
    int bottom = nClientHeight - 30;
    int top = bottom - nButtonHeight;
    if (uType == kTypeYesNo || uType == kTypeOkCancel) {
        bool bYesNo = uType == kTypeYesNo;
        // For a width of 260 and buttons of 75, the first spans 45 to 120 and the second 140 to
        // 215, both 10 pixels from the centre line at 130.
        int right = nClientWidth / 2 - 10;
        SkinRect first{right - nButtonWidth, top, right, bottom};
        int shift = nButtonWidth + 20;
        SkinRect second{first.left + shift, top, first.right + shift, bottom};
        buttons.push_back({kFirstButtonId, bYesNo ? L"是" : L"确定", first});
        buttons.push_back({kSecondButtonId, bYesNo ? L"否" : L"取消", second});
    } else {
        int left = (nClientWidth - nButtonWidth) / 2;
        buttons.push_back({kFirstButtonId, L"确定", {left, top, left + nButtonWidth, bottom}});
    }
    return buttons;
}

int ResultForButton(unsigned uType, int nButtonId) noexcept
{
    bool bYesNo = uType == kTypeYesNo;
    if (nButtonId == kFirstButtonId)
        return bYesNo ? kResultYes : kResultOk;
    if (nButtonId == kSecondButtonId)
        return bYesNo ? kResultNo : kResultCancel;
    // An id that is neither button counts as cancelling.
    return kResultCancel;
}

SkinRect LineRect(int nIndex, int nClientWidth, int nTextWidth, int nLineHeight) noexcept
{
    int left = (nClientWidth - nTextWidth) / 2;
    int top = kTextTop + nIndex * (nLineHeight + kLineGap);
    return {left, top, left + nTextWidth, top + nLineHeight};
}

}  // namespace msgbox
