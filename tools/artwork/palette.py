"""Colours shared by the skin, so that every window and button agrees on its caption band."""
from raster import ramp

OUTLINE = (0, 75, 114)
CAPTION_TOP = (135, 201, 238)
CAPTION_BOTTOM = (3, 123, 186)
SEPARATOR_DARK = (0, 92, 140)
SEPARATOR_LIGHT = (124, 208, 255)
FRAME = (3, 123, 186)
INNER_FRAME = (124, 208, 255)
BODY_LIGHT = (231, 241, 247)
BODY_BLACK = (0, 0, 0)
WHITE = (255, 255, 255)

CAPTION_ROWS = 30       # band rows 0..27, separators 28 and 29
CUT_STEPS = (3, 2, 1)   # transparent pixels on the first three rows of a cut corner


def caption_colour(y):
    """Caption band colour of row y (rows 1..27 shade from light blue to blue)."""
    return ramp(CAPTION_TOP, CAPTION_BOTTOM, min(max(y, 1), 27) - 1, 27)
