"""Window backgrounds: caption band, separators, framed body (131, 134, 162).

Every row of the caption band and every column of the body is uniform, so the nine-slice
stretching of the dialog base can widen and heighten the 30 x 51 pictures without seams.
"""
from palette import (BODY_BLACK, BODY_LIGHT, CUT_STEPS, FRAME, INNER_FRAME, OUTLINE, SEPARATOR_DARK,
                     SEPARATOR_LIGHT, caption_colour)
from raster import Raster, cut_corners


def _skin_pixel(x, y, w, h, body):
    if x in (0, w - 1) or y in (0, h - 1):
        return OUTLINE
    if y <= 27:
        return caption_colour(y)
    if y == 28:
        return SEPARATOR_DARK
    if y == 29:
        return SEPARATOR_LIGHT
    side = x in (1, 2, w - 3, w - 2)
    if y >= h - 3 or side:
        return FRAME
    if y == h - 4 or x in (3, w - 4):
        return INNER_FRAME
    return body


def dialog_skin(w, h, body, cut_top):
    r = Raster(w, h)
    r.fill(0, 0, w, h, lambda x, y: _skin_pixel(x, y, w, h, body))
    if cut_top:
        cut_corners(r, CUT_STEPS, ("tl", "tr"))
        # The outline follows the cut, one step per row.
        for k in (1, 2):
            r.put(CUT_STEPS[k], k, OUTLINE)
            r.put(w - 1 - CUT_STEPS[k], k, OUTLINE)
    return r


def standard_background():
    return dialog_skin(30, 51, BODY_LIGHT, cut_top=True)


def main_background():
    return dialog_skin(30, 51, BODY_BLACK, cut_top=True)


def add_account_background():
    return dialog_skin(284, 150, BODY_LIGHT, cut_top=False)
