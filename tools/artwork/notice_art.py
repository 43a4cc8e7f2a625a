"""Notice pop-up backgrounds (143, 147: caption strip with logo and clouds; 146: framed picture)."""
from palette import CUT_STEPS
from pixel_font import LATIN, LATIN_W, glyph_cells
from raster import Raster, circle, cut_corners, ramp

NOTICE_W = 250
STRIP_BOTTOM = 38          # last row of the caption strip; titles start at y 45
NOTICE_OUTLINE = (96, 156, 204)
STRIP_TOP, STRIP_LOW = (192, 229, 252), (118, 190, 240)
BODY_TOP, BODY_LOW = (255, 255, 255), (206, 230, 248)
FADE_START = 56
GOLD_LIGHT, GOLD_DARK, GOLD_EDGE = (255, 226, 120), (226, 160, 36), (128, 84, 12)
NAME_SHADOW = (38, 98, 156)

# Clouds: clusters of discs, one cluster in the strip and a scalloped band along its lower edge.
CLOUD_DISCS = [(148, 22, 6.5), (158, 17, 8.5), (170, 21, 7.0), (160, 26, 6.0), (178, 25, 5.0),
               (196, 12, 4.5), (204, 10, 5.5), (212, 13, 4.0)]
BAND_DISCS = [(x, 43 + (3 if (x // 22) % 2 else 0), 10.5) for x in range(0, NOTICE_W + 22, 22)]


def _pixel_text(r, text, x0, y0, scale, colour):
    for cx, cy in glyph_cells(text, LATIN, LATIN_W + 1):
        r.fill(x0 + cx * scale, y0 + cy * scale, x0 + (cx + 1) * scale, y0 + (cy + 1) * scale, colour)


def notice_background(h):
    w = NOTICE_W
    r = Raster(w, h)
    r.fill(0, 0, w, STRIP_BOTTOM + 1, lambda x, y: ramp(STRIP_TOP, STRIP_LOW, y, STRIP_BOTTOM + 1))
    # The body stays white under the cloud band, then fades to pale blue.
    r.fill(0, STRIP_BOTTOM + 1, w, h, lambda x, y: ramp(BODY_TOP, BODY_LOW, max(y - FADE_START, 0), h - FADE_START))
    for cx, cy, rad in CLOUD_DISCS:
        r.blend(circle(cx, cy, rad), (255, 255, 255), 0.85)
    for cx, cy, rad in BAND_DISCS:
        r.blend(circle(cx, cy, rad), BODY_TOP)
    # Operator's emblem and name.
    r.blend(circle(22, 18.5, 11.5), GOLD_EDGE)
    r.blend(circle(22, 18.5, 10.2), lambda x, y: ramp(GOLD_LIGHT, GOLD_DARK, y - 8, 22))
    _pixel_text(r, "M", 17, 12, 2, (255, 255, 255))
    _pixel_text(r, "MORVANE", 42, 13, 2, NAME_SHADOW)
    _pixel_text(r, "MORVANE", 41, 12, 2, (255, 255, 255))
    # Outline, then the four cut corners with the outline following each cut.
    r.fill(0, 0, w, 1, NOTICE_OUTLINE)
    r.fill(0, h - 1, w, h, NOTICE_OUTLINE)
    r.fill(0, 0, 1, h, NOTICE_OUTLINE)
    r.fill(w - 1, 0, w, h, NOTICE_OUTLINE)
    cut_corners(r, CUT_STEPS)
    for k in (1, 2):
        for x in (CUT_STEPS[k], w - 1 - CUT_STEPS[k]):
            r.put(x, k, NOTICE_OUTLINE)
            r.put(x, h - 1 - k, NOTICE_OUTLINE)
    return r


def notice_with_picture():
    return notice_background(191)


def notice_text_only():
    return notice_background(167)


# Framed variant 146: the tab at the top right carries the 54 x 22 close button at (106, 1).
FRAMED_W, FRAMED_H = 160, 212
TAB_LEFT = 100
BODY_TOP_ROW = 22
FRAMED_EDGE = (168, 176, 186)
TAB_TOP, TAB_LOW = (244, 246, 248), (226, 230, 236)


def framed_notice():
    w, h = FRAMED_W, FRAMED_H
    r = Raster(w, h)
    r.fill(TAB_LEFT, 0, w, BODY_TOP_ROW, lambda x, y: ramp(TAB_TOP, TAB_LOW, y, BODY_TOP_ROW))
    r.fill(0, BODY_TOP_ROW, w, h, (255, 255, 255))
    edge = FRAMED_EDGE
    r.fill(TAB_LEFT, 0, w, 1, edge)
    r.fill(TAB_LEFT, 0, TAB_LEFT + 1, BODY_TOP_ROW, edge)
    r.fill(0, BODY_TOP_ROW, TAB_LEFT + 1, BODY_TOP_ROW + 1, edge)
    r.fill(0, BODY_TOP_ROW, 1, h, edge)
    r.fill(w - 1, 0, w, h, edge)
    r.fill(0, h - 1, w, h, edge)
    # Cut top-left corner of the tab, outline following the cut.
    for k, n in enumerate(CUT_STEPS):
        for i in range(n):
            r.clear(TAB_LEFT + i, k)
    for k in (1, 2):
        r.put(TAB_LEFT + CUT_STEPS[k], k, edge)
    r.fill(TAB_LEFT + 1, BODY_TOP_ROW, w - 1, BODY_TOP_ROW + 1, (255, 255, 255))
    return r

