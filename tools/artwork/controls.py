"""Push-button faces, game tabs, the padlock and the progress bar (133, 140-142, 144, 145, 152, 153)."""
from caption_buttons import DISABLED_LOW, DISABLED_TOP, strip
from palette import CUT_STEPS
from pixel_font import CJK, glyph_cells
from raster import KEY, Raster, circle, cut_corners, mix, ramp, rect, round_rect, segment

WHITE = (255, 255, 255)


def _rounded_face(w, h, edge, top, bottom, glint=0.55):
    """Bordered face with a vertical gradient; its four corner pixels are transparent."""
    r = Raster(w, h)
    r.fill(0, 0, w, h, edge)
    r.fill(1, 1, w - 1, h - 1, lambda x, y: ramp(top, bottom, y - 1, h - 2))
    if glint:
        r.fill(1, 1, w - 1, 2, mix(top, WHITE, glint))
    for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        r.clear(x, y)
    for x, y in ((1, 1), (w - 2, 1), (1, h - 2), (w - 2, h - 2)):
        r.put(x, y, mix(r.get(x, y)[:3], edge, 0.5))
    return r


# Push button 133: normal, hover (white face, bright edge and glow), pressed (deeper blue),
# disabled (dark slate, so the system's grey label text keeps its contrast).
PUSH_STATES = (
    ((48, 138, 200), (236, 246, 254), (174, 210, 240)),
    ((16, 150, 240), (255, 255, 255), (222, 244, 255)),
    ((20, 98, 160), (170, 210, 240), (118, 178, 226)),
    ((16, 17, 18), DISABLED_TOP, DISABLED_LOW),
)
HOVER_GLOW = (120, 204, 255)


def _push_frame(k, edge, top, bottom):
    r = _rounded_face(57, 23, edge, top, bottom, glint=0.55 if k != 3 else 0.12)
    if k == 1:
        # A glow line inside the edge marks the button under the pointer.
        for x in range(2, 55):
            r.put(x, 21, HOVER_GLOW)
        for y in range(2, 21):
            r.put(1, y, HOVER_GLOW)
            r.put(55, y, HOVER_GLOW)
    return r


def push_button():
    return strip([_push_frame(k, *s) for k, s in enumerate(PUSH_STATES)])


# Small close button 144 of the notice pictures: light blue with a dark-blue cross; red with a white
# cross under the pointer and pressed, as every close button of the skin.
SMALL_CLOSE_STATES = (
    ((96, 160, 206), (226, 242, 252), (176, 213, 240), (36, 92, 148)),
    ((176, 40, 28), (250, 128, 112), (214, 58, 42), (255, 255, 255)),
    ((124, 20, 12), (204, 70, 56), (160, 32, 22), (255, 236, 232)),
    ((176, 176, 176), (238, 238, 238), (216, 216, 216), (164, 164, 164)),
)


def _small_close_frame(edge, top, bottom, ink):
    r = _rounded_face(36, 14, edge, top, bottom, glint=0.4)
    r.blend(segment((15, 4), (21, 10), 1.7), ink)
    r.blend(segment((21, 4), (15, 10), 1.7), ink)
    return r


def small_close_button():
    return strip([_small_close_frame(*s) for s in SMALL_CLOSE_STATES])


# Grey close button 145 of the framed notice: bold cross and the word "关闭".
GREY_CLOSE_STATES = (
    ((150, 150, 150), (248, 248, 248), (212, 212, 212), (64, 64, 64)),
    ((120, 120, 120), (255, 255, 255), (228, 228, 228), (30, 30, 30)),
    ((108, 108, 108), (204, 204, 204), (178, 178, 178), (20, 20, 20)),
    ((192, 192, 192), (238, 238, 238), (226, 226, 226), (172, 172, 172)),
)


def _grey_close_frame(edge, top, bottom, ink):
    r = _rounded_face(54, 22, edge, top, bottom)
    r.blend(segment((10, 7), (17, 14), 2.8), ink)
    r.blend(segment((17, 7), (10, 14), 2.8), ink)
    for cx, cy in glyph_cells("关闭", CJK, 13):
        r.put(21 + cx, 5 + cy, ink)
    return r


def grey_close_button():
    return strip([_grey_close_frame(*s) for s in GREY_CLOSE_STATES])


# Game tab 140: light, pale cyan (hovered), gold (current); a person icon at the left end.
TAB_STATES = (
    ((122, 158, 188), (250, 252, 254), (214, 228, 240)),
    ((64, 168, 200), (232, 252, 255), (170, 230, 248)),
    ((186, 136, 28), (255, 242, 176), (242, 192, 66)),
)
PERSON = (46, 94, 138)


def _tab_frame(edge, top, bottom):
    w, h = 189, 22
    r = Raster(w, h)
    r.fill(0, 0, w, h, edge)
    r.fill(1, 1, w - 1, h - 1, lambda x, y: ramp(top, bottom, y - 1, h - 2))
    r.fill(3, 1, w - 3, 2, mix(top, WHITE, 0.6))
    cut_corners(r, CUT_STEPS, ("tl", "tr"))
    for k in (1, 2):
        r.put(CUT_STEPS[k], k, edge)
        r.put(w - 1 - CUT_STEPS[k], k, edge)
    r.blend(circle(8.5, 8, 3.0), PERSON)
    r.blend((circle(8.5, 19, 6.0) & rect(2, 12, 15, 18)), PERSON)
    return r


def tab_background():
    return strip([_tab_frame(*s) for s in TAB_STATES])


# Close box 141 of a tab: white cross on a disc; grey at rest, red hovered, red pressed.
DISC_STATES = (((118, 118, 118), (168, 168, 168)), ((176, 32, 24), (232, 72, 58)), ((140, 20, 14), (206, 48, 36)))


def _disc_frame(rim, face):
    r = Raster(13, 13)
    r.stamp(circle(6.5, 6.5, 6.5), rim)
    r.blend(circle(6.5, 6.5, 5.5), face)
    r.blend(segment((4.3, 4.3), (8.7, 8.7), 1.6), WHITE)
    r.blend(segment((8.7, 4.3), (4.3, 8.7), 1.6), WHITE)
    return r


def tab_close_box():
    return strip([_disc_frame(*s) for s in DISC_STATES])


PADLOCK = (
    "..............",
    "....dddddd....",
    "...dLLLLLLd...",
    "..dLLddddLLd..",
    "..dLd....dLd..",
    "..dLd....dLd..",
    "..dLd....dLd..",
    "..oooooooooo..",
    ".ohhhhhhhhhho.",
    ".oggggggggggo.",
    ".oggggkkggggo.",
    ".oggggkkggggo.",
    ".oggggkkggggo.",
    ".oggggggggggo.",
    ".oggggggggggo.",
    "..oooooooooo..",
)
PADLOCK_INKS = {"d": (84, 90, 104), "L": (226, 230, 238), "o": (112, 72, 10), "h": (255, 240, 170),
                "k": (96, 58, 6)}


def padlock():
    r = Raster(14, 16)
    for y, line in enumerate(PADLOCK):
        for x, mark in enumerate(line):
            if mark == "g":
                r.put(x, y, ramp((255, 222, 110), (222, 150, 24), y - 9, 6))
            elif mark in PADLOCK_INKS:
                r.put(x, y, PADLOCK_INKS[mark])
    return r


def _bar(border, top, middle, bottom):
    """Capsule 390 x 21 with soft (partly transparent) rounded ends."""
    w, h = 390, 21
    r = Raster(w, h)
    outer = r.coverage_map(round_rect(0, 0, w, h, h / 2))
    inner = r.coverage_map(round_rect(1, 1, w - 1, h - 1, h / 2 - 1))
    for y in range(h):
        shade = ramp(top, middle, y, 11) if y < 11 else ramp(middle, bottom, y - 10, h - 10)
        for x in range(w):
            co = outer.get((x, y), 0.0)
            alpha = int(round(co * 255))
            if alpha == 0:
                r.put(x, y, KEY, 0)
                continue
            r.put(x, y, mix(border, shade, min(1.0, inner.get((x, y), 0.0) / co)), alpha)
    return r


def progress_track():
    return _bar((150, 156, 164), (192, 197, 204), (214, 218, 222), (238, 240, 242))


def progress_fill():
    return _bar((14, 94, 168), (150, 214, 252), (58, 156, 226), (20, 118, 200))
