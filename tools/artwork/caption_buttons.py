"""Buttons that sit on the caption band at y = 0 (132, 135-139, 148, 149).

At rest a button repeats the caption band row for row (its top row is the window outline), so
only the white glyph shows; hover lightens it, pressed darkens it, disabled turns it grey. The
close button is blue at rest and red under the pointer, and its top-right corner follows the
window's cut corner.
"""
from palette import CUT_STEPS, OUTLINE, WHITE, caption_colour
from raster import Raster, arc, cut_corners, mix, polygon, ramp, rect, segment

# Disabled faces, the push button's too: the button draws its label in the system's grey text
# colour, which reads at 4.5:1 or more only on a dark face (166, 166, 166 under Wine: about 6:1
# here). Windows' own grey (109) reaches 4.5:1 on no face at all; darker faces serve it best.
DISABLED_TOP, DISABLED_LOW = (42, 44, 47), (26, 27, 29)

STATES = ("normal", "hover", "pressed", "disabled")
GLYPH_DISABLED = (150, 152, 156)


def _face(state, y, close):
    if y == 0:
        return OUTLINE
    base = caption_colour(y)
    if state == "normal":
        return base
    if state == "disabled":
        return ramp(DISABLED_TOP, DISABLED_LOW, y - 1, 27)
    if close:
        top, bottom = ((240, 104, 88), (198, 40, 28)) if state == "hover" else ((168, 34, 24), (118, 14, 8))
        return mix(top, bottom, (y - 1) / 26)
    return mix(base, WHITE, 0.32) if state == "hover" else mix(base, (0, 40, 80), 0.35)


def caption_frame(w, h, state, glyph, close=False):
    r = Raster(w, h)

    def face(x, y):
        return _face(state, y, close)

    def edge(x, y):
        return mix(_face(state, y, close), OUTLINE, 0.45)

    r.fill(0, 0, w, h, face)
    if state in ("hover", "pressed"):
        # A darker line at the sides marks the button while it is lit.
        r.fill(0, 1, 1, h, edge)
        if not close:
            r.fill(w - 1, 1, w, h, edge)
    if close:
        r.fill(w - 1, 0, w, h, OUTLINE)
        cut_corners(r, CUT_STEPS, ("tr",))
        r.put(w - 1 - CUT_STEPS[1], 1, OUTLINE)
        r.put(w - 1 - CUT_STEPS[2], 2, OUTLINE)
    glyph(r, GLYPH_DISABLED if state == "disabled" else WHITE, face)
    return r


def strip(frames):
    w, h = frames[0].w, frames[0].h
    out = Raster(w * len(frames), h)
    for i, f in enumerate(frames):
        out.paste(f, i * w, 0)
    return out


def _button(w, h, glyph, close=False):
    return strip([caption_frame(w, h, s, glyph, close) for s in STATES])


# Glyphs: each paints into a frame with the glyph colour; face repaints the face where needed.

def _cross(r, colour, face):
    r.blend(segment((12, 9.5), (21, 18.5), 2.2), colour)
    r.blend(segment((21, 9.5), (12, 18.5), 2.2), colour)


def _square(r, colour, face):
    r.blend(rect(8, 9, 19, 19) - rect(9, 11, 18, 18), colour)


def _bar(r, colour, face):
    r.blend(rect(8, 17, 19, 19), colour)


def _two_squares(r, colour, face):
    r.blend(rect(11, 7, 20, 15) - rect(12, 9, 19, 14), colour)
    r.blend(rect(8, 13, 15, 18), face)
    r.blend(rect(7, 11, 16, 19) - rect(8, 13, 15, 18), colour)


def _arrow_to_bar(r, colour, face):
    r.blend(segment((8, 8), (15, 15), 2.0), colour)
    r.blend(segment((16, 10), (16, 16), 2.0), colour)
    r.blend(segment((10, 16), (16, 16), 2.0), colour)
    r.blend(rect(7, 19, 21, 21), colour)


def _speaker(r, colour):
    r.blend(rect(5, 11, 9, 17), colour)
    r.blend(polygon([(9, 11), (14, 7), (14, 21), (9, 17)]), colour)


def _speaker_crossed(r, colour, face):
    _speaker(r, colour)
    r.blend(segment((17, 11), (22, 16), 1.8), colour)
    r.blend(segment((22, 11), (17, 16), 1.8), colour)


def _speaker_waves(r, colour, face):
    _speaker(r, colour)
    r.blend(arc(14, 14, 3.5, 1.6, -50, 50), colour)
    r.blend(arc(14, 14, 7.0, 1.6, -55, 55), colour)


def _blank(r, colour, face):
    pass


def close_button():
    return _button(33, 28, _cross, close=True)


def maximise_button():
    return _button(27, 28, _square)


def minimise_button():
    return _button(27, 28, _bar)


def restore_button():
    return _button(27, 28, _two_squares)


def hide_button():
    return _button(27, 27, _arrow_to_bar)


def system_button():
    return _button(44, 28, _blank)


def muted_button():
    return _button(27, 27, _speaker_crossed)


def sound_button():
    return _button(27, 27, _speaker_waves)
