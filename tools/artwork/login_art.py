"""Login-window artwork 129: a gold-framed plate with the title banner around the dark panel
that the login page covers (panel at (106, 238), 609 x 301). Drawn at four times the size and
reduced, so edges carry soft alpha; outside the artwork every pixel is fully transparent.
"""
from PIL import Image, ImageChops, ImageDraw, ImageFilter

import type_art

W, H = 818, 600
SS = 4
PANEL = (106, 238, 715, 539)  # left, top, right, bottom (exclusive)
CX = W // 2

GOLD_TOP, GOLD_LOW = (255, 232, 150), (200, 142, 40)
GOLD_DARK = (92, 58, 12)
PLATE_TOP, PLATE_LOW = (38, 52, 80), (16, 22, 36)
PANEL_TOP, PANEL_LOW = (10, 16, 28), (20, 28, 44)
BANNER_TOP, BANNER_LOW = (132, 28, 34), (68, 10, 18)


def _s(v):
    return int(round(v * SS))


def _box(x0, y0, x1, y1):
    return [_s(x0), _s(y0), _s(x1) - 1, _s(y1) - 1]


def _pts(points):
    return [(_s(x), _s(y)) for x, y in points]


def _gradient(top, low, y0, y1):
    """Full-size (supersampled) RGB image shading from top at y0 to low at y1."""
    col = Image.new("RGB", (1, _s(H)))
    a, b = _s(y0), max(_s(y1) - 1, _s(y0) + 1)
    for y in range(_s(H)):
        t = min(max((y - a) / (b - a), 0.0), 1.0)
        col.putpixel((0, y), tuple(int(round(p + (q - p) * t)) for p, q in zip(top, low)))
    return col.resize((_s(W), _s(H)), Image.NEAREST)


def _layer(canvas, paint, mask):
    canvas.paste(paint, (0, 0), mask)


def _mask(draw_fn):
    m = Image.new("L", (_s(W), _s(H)), 0)
    draw_fn(ImageDraw.Draw(m))
    return m


def _plate_shapes():
    banner = [(184, 122), (220, 80), (598, 80), (634, 122), (598, 198), (220, 198)]
    crest = [(CX, 14), (CX + 40, 52), (CX, 90), (CX - 40, 52)]
    return banner, crest


def _inset(points, d):
    """Convex polygon (listed clockwise on screen) with every edge moved d pixels inwards."""
    n = len(points)
    lines = []
    for i in range(n):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        ln = (ex * ex + ey * ey) ** 0.5
        nx, ny = -ey / ln, ex / ln  # inward normal for clockwise order with y pointing down
        lines.append(((ax + nx * d, ay + ny * d), (ex, ey)))
    out = []
    for i in range(n):
        (p, r), (q, s) = lines[i - 1], lines[i]
        cross = r[0] * s[1] - r[1] * s[0]
        t = ((q[0] - p[0]) * s[1] - (q[1] - p[1]) * s[0]) / cross
        out.append((p[0] + r[0] * t, p[1] + r[1] * t))
    return out


def _title(canvas, text, name, size, baseline, tracking, fill, edge=None, stroke=0.0, shadow=None):
    """Antialiased wordmark centred on the banner: an optional soft shadow and outline under the fill."""
    x = type_art.centred_x(text, name, size, tracking, CX)

    def letters(dx=0.0, dy=0.0, grow=0.0):
        m = Image.new("L", canvas.size, 0)
        type_art.draw_text(m, text, name, size, x + dx, baseline + dy, tracking, grow, SS)
        return m
    if shadow is not None:
        soft = letters(0, 3, stroke).filter(ImageFilter.GaussianBlur(_s(2)))
        _layer(canvas, Image.new("RGB", canvas.size, shadow), soft)
    if edge is not None:
        _layer(canvas, Image.new("RGB", canvas.size, edge), letters(grow=stroke))
    paint = fill if isinstance(fill, Image.Image) else Image.new("RGB", canvas.size, fill)
    _layer(canvas, paint, letters())


def _sparkle(d, x, y, r):
    d.polygon(_pts([(x, y - r), (x + r * 0.25, y - r * 0.25), (x + r, y), (x + r * 0.25, y + r * 0.25),
                    (x, y + r), (x - r * 0.25, y + r * 0.25), (x - r, y), (x - r * 0.25, y - r * 0.25)]), fill=255)


def login_artwork():
    size = (_s(W), _s(H))
    rgb = Image.new("RGB", size, (0, 0, 0))
    gold = _gradient(GOLD_TOP, GOLD_LOW, 0, H)
    banner, crest = _plate_shapes()
    plate = (72, 186, 746, 578)

    # Silhouette: everything the artwork covers.
    silhouette = _mask(lambda d: (d.rounded_rectangle(_box(*plate), _s(26), fill=255),
                                  d.polygon(_pts(banner), fill=255), d.polygon(_pts(crest), fill=255)))

    # Plate: dark outer line, gold band, dark inner line, deep-blue field.
    _layer(rgb, Image.new("RGB", size, GOLD_DARK), silhouette)
    _layer(rgb, gold, _mask(lambda d: d.rounded_rectangle(_box(74, 188, 744, 576), _s(24), fill=255)))
    _layer(rgb, Image.new("RGB", size, GOLD_DARK),
           _mask(lambda d: d.rounded_rectangle(_box(81, 195, 737, 569), _s(18), fill=255)))
    _layer(rgb, _gradient(PLATE_TOP, PLATE_LOW, 196, 568),
           _mask(lambda d: d.rounded_rectangle(_box(83, 197, 735, 567), _s(16), fill=255)))

    # Frame around the panel with diamond ornaments at its corners, then the panel itself.
    left, top, right, bottom = PANEL
    _layer(rgb, gold, _mask(lambda d: d.rectangle(_box(left - 8, top - 8, right + 8, bottom + 8), fill=255)))
    _layer(rgb, Image.new("RGB", size, GOLD_DARK),
           _mask(lambda d: d.rectangle(_box(left - 5, top - 5, right + 5, bottom + 5), fill=255)))
    corners = [(left - 6, top - 6), (right + 6, top - 6), (left - 6, bottom + 6), (right + 6, bottom + 6)]
    _layer(rgb, gold, _mask(lambda d: [d.polygon(_pts([(x, y - 11), (x + 11, y), (x, y + 11), (x - 11, y)]), fill=255)
                                       for x, y in corners]))
    _layer(rgb, Image.new("RGB", size, (170, 30, 36)),
           _mask(lambda d: [d.ellipse(_box(x - 4, y - 4, x + 4, y + 4), fill=255) for x, y in corners]))
    _layer(rgb, _gradient(PANEL_TOP, PANEL_LOW, top, bottom), _mask(lambda d: d.rectangle(_box(*PANEL), fill=255)))

    # Title banner and crest.
    _layer(rgb, gold, _mask(lambda d: d.polygon(_pts(banner), fill=255)))
    _layer(rgb, Image.new("RGB", size, GOLD_DARK), _mask(lambda d: d.polygon(_pts(_inset(banner, 5)), fill=255)))
    _layer(rgb, _gradient(BANNER_TOP, BANNER_LOW, 86, 192),
           _mask(lambda d: d.polygon(_pts(_inset(banner, 7)), fill=255)))
    _layer(rgb, gold, _mask(lambda d: d.polygon(_pts(crest), fill=255)))
    _layer(rgb, Image.new("RGB", size, GOLD_DARK), _mask(lambda d: d.polygon(_pts(_inset(crest, 7)), fill=255)))
    _layer(rgb, _gradient((226, 60, 64), (120, 14, 22), 36, 68),
           _mask(lambda d: d.ellipse(_box(CX - 16, 36, CX + 16, 68), fill=255)))
    _layer(rgb, Image.new("RGB", size, (255, 196, 190)),
           _mask(lambda d: d.ellipse(_box(CX - 9, 41, CX - 2, 48), fill=255)))

    _title(rgb, "TESSALY", type_art.SERIF_BOLD, 60, 152, 5, _gradient((255, 246, 196), GOLD_LOW, 108, 152),
           edge=(40, 8, 10), stroke=2.5, shadow=(20, 2, 4))
    _title(rgb, "MORVANE", type_art.SANS_BOLD, 14, 181, 5, (238, 216, 162))

    sparkles = _mask(lambda d: [_sparkle(d, x, y, r) for x, y, r in
                                ((150, 212, 9), (668, 212, 9), (120, 558, 7), (698, 558, 7), (250, 96, 6),
                                 (568, 96, 6), (CX, 214, 7))])
    _layer(rgb, Image.new("RGB", size, (255, 246, 214)), sparkles)
    silhouette = ImageChops.lighter(silhouette, sparkles)

    # Un-premultiply the reduced colours so that soft edges keep their own colour.
    alpha = silhouette.resize((W, H), Image.BOX)
    art = Image.merge("RGBa", (*rgb.resize((W, H), Image.BOX).split(), alpha)).convert("RGBA").convert("RGB")

    # Soft shadow below the artwork, kept inside a margin so the image's border stays clear.
    shadow = alpha.filter(ImageFilter.GaussianBlur(7)).point(lambda v: v * 150 // 255)
    shadow = ImageChops.offset(shadow, 0, 5)
    alpha_total = ImageChops.lighter(alpha, shadow).point(lambda v: 0 if v < 4 else v)
    out = Image.composite(art, Image.new("RGB", (W, H), (0, 0, 0)), alpha).convert("RGBA")
    out.putalpha(alpha_total)
    # Fully transparent pixels carry no colour.
    clear = alpha_total.point(lambda v: 255 if v == 0 else 0)
    out.paste((0, 0, 0, 0), (0, 0), clear)
    return out
