/*
 * Clamps the position into the range, scales it to a pixel length and splits that length into two
 * source pieces.
 */
#include "ui/ImgProgressRules.h"

CFillParts ComputeFillParts(int nFillWidth, int nLower, int nUpper, int nPos) noexcept
{
    CFillParts parts;
    if (nFillWidth <= 0)
        return parts;
    parts.nRightSourceX = nFillWidth;
    if (nUpper <= nLower)
        return parts;
    double span = static_cast<double>(nUpper) - nLower;
    double done = static_cast<double>(nPos) - nLower;
    if (done < 0)
        done = 0;
    if (done > span)
        done = span;
    int nLen = static_cast<int>(nFillWidth / span * done);
    if (nLen > nFillWidth)
        nLen = nFillWidth;
    // Width 100, range 0 to 100 and position 35 give length 35: left 17, right 18, right source
    // column 82.
    parts.nLeftWidth = nLen / 2;
    parts.nRightWidth = nLen - parts.nLeftWidth;
    parts.nRightSourceX = nFillWidth - parts.nRightWidth;
    return parts;
}
