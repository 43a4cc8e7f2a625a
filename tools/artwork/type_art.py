"""Antialiased lettering for the wordmarks, from the DejaVu TrueType fonts (Debian's
fonts-dejavu-core, installed by tools/install-deps.sh). Letters are drawn at four times the size
and reduced, so their edges carry coverage; the result is the same on every run of one machine.
"""
import os

from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
SERIF_BOLD = "DejaVuSerif-Bold.ttf"
SANS_BOLD = "DejaVuSans-Bold.ttf"
SS = 4


def font(name, size):
    path = os.path.join(FONT_DIR, name)
    if not os.path.exists(path):
        raise SystemExit("missing %s: run tools/install-deps.sh (package fonts-dejavu-core)" % path)
    return ImageFont.truetype(path, size, layout_engine=ImageFont.Layout.BASIC)


def text_width(text, name, size, tracking):
    """Advance width in pixels of text at size, with tracking pixels added between letters."""
    f = font(name, size * SS)
    return (sum(f.getlength(ch) for ch in text) + tracking * SS * (len(text) - 1)) / SS


def draw_text(mask, text, name, size, x, baseline, tracking=0.0, stroke=0.0, scale=SS):
    """Draws text into an L mask that is scale times the picture's size: left edge x and baseline
    in picture pixels, stroke widening every letter by that many pixels on each side."""
    f = font(name, size * scale)
    d = ImageDraw.Draw(mask)
    pen = x * scale
    for ch in text:
        d.text((pen, baseline * scale), ch, font=f, fill=255, anchor="ls",
               stroke_width=int(round(stroke * scale)), stroke_fill=255)
        pen += f.getlength(ch) + tracking * scale


def centred_x(text, name, size, tracking, cx):
    return cx - text_width(text, name, size, tracking) / 2


def coverage(w, h, draw_fn, dx=0.0, dy=0.0):
    """Coverage (L image of w x h) of what draw_fn(mask) draws into a supersampled mask, shifted by
    (dx, dy) picture pixels."""
    big = Image.new("L", (w * SS, h * SS), 0)
    draw_fn(big)
    if dx or dy:
        big = big.transform(big.size, Image.AFFINE, (1, 0, -dx * SS, 0, 1, -dy * SS))
    return big.resize((w, h), Image.BOX)
