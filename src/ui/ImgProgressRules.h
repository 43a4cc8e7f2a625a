// How much of the fill image a progress bar shows, and from which ends of the image it comes.
#pragma once

struct CFillParts {
    int nLeftWidth = 0;     // the fill image's first columns, drawn at the fill's left edge
    int nRightWidth = 0;    // the image's last columns, drawn right after the left part
    int nRightSourceX = 0;  // first source column of the right part
};

// The filled length is the position's share of the fill width, truncated; half of it comes from the
// image's left end and the rest (the odd pixel included) from its right end, so both rounded ends
// always show. A position outside the range, or an empty range, is held to the range.
CFillParts ComputeFillParts(int nFillWidth, int nLower, int nUpper, int nPos) noexcept;
