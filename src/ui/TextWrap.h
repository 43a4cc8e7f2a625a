// Character-by-character wrapping of a label's text into lines no wider than the label.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Width in pixels of one line of text as the label's font draws it.
using TextWidthFn = std::function<int(std::wstring_view)>;

struct CWrappedText {
    bool bFits = false;               // false: not even one average character fits; nothing is drawn
    std::vector<std::wstring> lines;  // line i is drawn at top + i * (line height + line space)
    int nNeededHeight = 0;            // height that shows every line; 0 when nothing fits
};

// "\n" ends a line and "\r" is dropped. A line breaks before the character that would make it wider
// than nWidth, between any two characters (also inside a Latin word); a character wider than the
// line on its own stays alone on its line. A surrogate pair counts as one character.
CWrappedText WrapTextByCharacter(std::wstring_view text, int nWidth, int nAverageCharWidth, int nLineHeight,
                                 int nLineSpace, const TextWidthFn& measure);

// The label never shrinks: it takes the needed height only when it is shorter.
inline int GrownLabelHeight(int nCurrentHeight, int nNeededHeight) noexcept
{
    return nCurrentHeight < nNeededHeight ? nNeededHeight : nCurrentHeight;
}
