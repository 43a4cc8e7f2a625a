"""Application icon: a blue tile in the caption colours with a gold ring and a white K.

Each size is drawn on its own pixel grid (not scaled from the largest), so the small sizes
stay sharp.
"""
from palette import CAPTION_BOTTOM, CAPTION_TOP, OUTLINE
from raster import Raster, circle, ramp, rect, round_rect, segment

SIZES = (16, 32, 48, 256)
GOLD = (250, 204, 80)


def icon_image(s):
    r = Raster(s, s, clear=(0, 0, 0, 0))
    # Edges on whole pixels keep the small sizes crisp.
    m = round(s * 0.03)
    b = m + max(round(s * 0.045), 1)
    radius = max(s * 0.2, 3.0)
    r.paint_over(round_rect(m, m, s - m, s - m, radius), OUTLINE)
    r.paint_over(round_rect(b, b, s - b, s - b, radius - (b - m)), lambda x, y: ramp(CAPTION_TOP, CAPTION_BOTTOM, y, s))
    if s >= 32:
        ring_r, ring_w, c = s * 0.34, s * 0.07, s / 2
        r.paint_over(circle(c, c, ring_r + ring_w / 2) - circle(c, c, ring_r - ring_w / 2), GOLD)
    stroke = max(round(s * 0.1), 2)
    stem = round(s * 0.40 - stroke / 2)
    top, bottom = round(s * 0.31 - stroke / 2), round(s * 0.69 + stroke / 2)
    r.paint_over(rect(stem, top, stem + stroke, bottom), (255, 255, 255))
    for p, q in (((0.42, 0.53), (0.62, 0.31)), ((0.47, 0.47), (0.63, 0.69))):
        r.paint_over(segment((p[0] * s, p[1] * s), (q[0] * s, q[1] * s), stroke), (255, 255, 255))
    return r.image()


def icon_images():
    return [icon_image(s) for s in SIZES]
