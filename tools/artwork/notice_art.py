"""Notice pop-up backgrounds (143, 147: caption strip with logo and clouds; 146: framed picture)."""
import type_art
from palette import CUT_STEPS
from raster import Raster, arc, circle, cut_corners, mix, ramp, rect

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


MARK_CX, MARK_CY = 22, 18.5
MONOGRAM_INK, MONOGRAM_LIGHT = (104, 56, 6), (255, 244, 196)
NAME, NAME_SIZE, NAME_TRACKING, NAME_LEFT, NAME_BASELINE = "MORVANE", 14, 1.2, 40, 24


def _letters(r, text, name, size, x, baseline, tracking, colour, opacity=1.0, dx=0.0, dy=0.0):
    cov = type_art.coverage(r.w, r.h, lambda m: type_art.draw_text(m, text, name, size, x + dx, baseline + dy,
                                                                   tracking))
    r.blend_coverage(cov, colour, opacity)


def _operator_mark(r):
    """Gold medallion: dark rim, shaded face, a fine inner ring and an engraved serif monogram."""
    r.blend(circle(MARK_CX, MARK_CY, 11.5), GOLD_EDGE)
    r.blend(circle(MARK_CX, MARK_CY, 10.3), lambda x, y: ramp(GOLD_LIGHT, GOLD_DARK, y - 8, 22))
    r.blend(arc(MARK_CX, MARK_CY, 8.4, 0.9, -180, 180), mix(GOLD_DARK, GOLD_EDGE, 0.35), 0.8)
    r.blend(circle(MARK_CX - 3.5, MARK_CY - 4.5, 3.2) & rect(14, 8, 26, 16), (255, 250, 220), 0.35)
    x = type_art.centred_x("M", type_art.SERIF_BOLD, 12, 0, MARK_CX)
    _letters(r, "M", type_art.SERIF_BOLD, 12, x, MARK_CY + 4.5, 0, MONOGRAM_LIGHT, 0.9, dy=0.75)
    _letters(r, "M", type_art.SERIF_BOLD, 12, x, MARK_CY + 4.5, 0, MONOGRAM_INK)


def _operator_name(r):
    _letters(r, NAME, type_art.SERIF_BOLD, NAME_SIZE, NAME_LEFT, NAME_BASELINE, NAME_TRACKING, NAME_SHADOW, 0.7,
             dx=0.8, dy=1.0)
    _letters(r, NAME, type_art.SERIF_BOLD, NAME_SIZE, NAME_LEFT, NAME_BASELINE, NAME_TRACKING, (255, 255, 255))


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
    _operator_mark(r)
    _operator_name(r)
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


# Framed variant 146: the tab at the top right carries the 54 x 22 close button at (106, 1). A
# framed border (outline, a blue band lit from above, a light inner line and a faint inset shade)
# follows the outline of tab and body alike, cut corner included.
FRAMED_W, FRAMED_H = 160, 212
TAB_LEFT = 100
BODY_TOP_ROW = 22
FRAME_OUTLINE = (58, 110, 160)
FRAME_TOP, FRAME_LOW = (150, 198, 238), (86, 142, 196)
FRAME_INNER = (226, 240, 252)
INSET_SHADES = ((232, 241, 250), (245, 249, 253))
TAB_TOP, TAB_LOW = (236, 245, 252), (206, 228, 246)


def _framed_shape(w, h):
    """Opaque pixels of the framed notice: everything but the strip left of the tab and the tab's cut corner."""
    inside = [[not (x < TAB_LEFT and y < BODY_TOP_ROW) for x in range(w)] for y in range(h)]
    for k, n in enumerate(CUT_STEPS):
        for i in range(n):
            inside[k][TAB_LEFT + i] = False
    return inside


def _edge_distance(inside, w, h, limit):
    """Chebyshev distance of every inside pixel to the nearest pixel outside the shape or the picture."""
    dist = [[0 if not inside[y][x] else limit for x in range(w)] for y in range(h)]
    for y in range(h):
        for x in range(w):
            if not inside[y][x]:
                continue
            best = limit
            for dy in range(-limit, limit + 1):
                for dx in range(-limit, limit + 1):
                    nx, ny = x + dx, y + dy
                    d = max(abs(dx), abs(dy)) - 1
                    if d >= best:
                        continue
                    if not (0 <= nx < w and 0 <= ny < h) or not inside[ny][nx]:
                        best = d
            dist[y][x] = best
    return dist


def framed_notice():
    w, h = FRAMED_W, FRAMED_H
    r = Raster(w, h)
    inside = _framed_shape(w, h)
    dist = _edge_distance(inside, w, h, 6)
    for y in range(h):
        for x in range(w):
            if not inside[y][x]:
                continue
            d = dist[y][x]
            if d == 0:
                colour = FRAME_OUTLINE
            elif d <= 2:
                colour = ramp(FRAME_TOP, FRAME_LOW, y, h)
            elif d == 3:
                colour = FRAME_INNER
            elif y < BODY_TOP_ROW and x >= TAB_LEFT:
                colour = ramp(TAB_TOP, TAB_LOW, y, BODY_TOP_ROW)
            elif d - 4 < len(INSET_SHADES):
                colour = INSET_SHADES[d - 4]
            else:
                colour = (255, 255, 255)
            r.put(x, y, colour)
    return r
