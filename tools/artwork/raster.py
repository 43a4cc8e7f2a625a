"""A small RGBA raster with signed-distance shapes, for pixel-exact skin artwork.

Shapes return a signed distance (negative inside). Coverage is taken at the pixel centre when
the shape is clearly in or out, and by a symmetric grid of samples near the edge, so mirrored
shapes rasterise to mirrored pixels and every run gives the same result.
"""
import math

from PIL import Image

KEY = (255, 0, 255)
SAMPLES = 4


def mix(c0, c1, t):
    """Colour c0 moved towards c1 by t (0..1), rounded."""
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c0, c1))


def ramp(c0, c1, i, n):
    """Step i of n steps from c0 (step 0) to c1 (step n - 1)."""
    return c0 if n <= 1 else mix(c0, c1, i / (n - 1))


def grey(c):
    v = int(round(0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]))
    return (v, v, v)


class Shape:
    def __init__(self, sdf, box):
        self.sdf = sdf
        self.box = box  # x0, y0, x1, y1 in pixel coordinates, inclusive-exclusive

    def __or__(self, other):
        return Shape(lambda x, y: min(self.sdf(x, y), other.sdf(x, y)), _union_box(self.box, other.box))

    def __and__(self, other):
        return Shape(lambda x, y: max(self.sdf(x, y), other.sdf(x, y)), _meet_box(self.box, other.box))

    def __sub__(self, other):
        return Shape(lambda x, y: max(self.sdf(x, y), -other.sdf(x, y)), self.box)


def _union_box(a, b):
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


def _meet_box(a, b):
    return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


def _grow(x0, y0, x1, y1, m=1.0):
    return (int(math.floor(x0 - m)), int(math.floor(y0 - m)), int(math.ceil(x1 + m)), int(math.ceil(y1 + m)))


def rect(x0, y0, x1, y1):
    """Axis-aligned box covering pixels x0..x1-1, y0..y1-1."""
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2

    def sdf(x, y):
        dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0)
    return Shape(sdf, _grow(x0, y0, x1, y1))


def round_rect(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def sdf(x, y):
        dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - r
    return Shape(sdf, _grow(x0, y0, x1, y1))


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, _grow(cx - r, cy - r, cx + r, cy + r))


def segment(p, q, width):
    """Stroke of the given width from p to q with round caps."""
    (ax, ay), (bx, by) = p, q
    vx, vy = bx - ax, by - ay
    ll = vx * vx + vy * vy or 1.0
    h = width / 2

    def sdf(x, y):
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / ll))
        return math.hypot(x - ax - vx * t, y - ay - vy * t) - h
    return Shape(sdf, _grow(min(ax, bx) - h, min(ay, by) - h, max(ax, bx) + h, max(ay, by) + h))


def polygon(points):
    """Filled simple polygon (even-odd inside test, exact edge distance)."""
    pts = list(points)
    edges = list(zip(pts, pts[1:] + pts[:1]))

    def sdf(x, y):
        best = float("inf")
        inside = False
        for (ax, ay), (bx, by) in edges:
            vx, vy = bx - ax, by - ay
            ll = vx * vx + vy * vy or 1.0
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / ll))
            best = min(best, math.hypot(x - ax - vx * t, y - ay - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / (by - ay):
                inside = not inside
        return -best if inside else best
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return Shape(sdf, _grow(min(xs), min(ys), max(xs), max(ys)))


def arc(cx, cy, r, width, a0, a1):
    """Ring stroke of radius r between angles a0..a1 (degrees, clockwise from +x, y down)."""
    h = width / 2
    r0, r1 = math.radians(a0), math.radians(a1)
    ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (r0, r1)]

    def sdf(x, y):
        a = math.atan2(y - cy, x - cx)
        if r0 <= a <= r1:
            return abs(math.hypot(x - cx, y - cy) - r) - h
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - h
    return Shape(sdf, _grow(cx - r - h, cy - r - h, cx + r + h, cy + r + h))


class Raster:
    """RGBA pixels; fully transparent pixels hold the key colour so keyed loaders see magenta."""

    def __init__(self, w, h, clear=KEY + (0,)):
        self.w, self.h = w, h
        self.px = [list(clear) for _ in range(w * h)]

    def get(self, x, y):
        return tuple(self.px[y * self.w + x])

    def put(self, x, y, rgb, a=255):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = [rgb[0], rgb[1], rgb[2], a]

    def clear(self, x, y):
        self.put(x, y, KEY, 0)

    def fill(self, x0, y0, x1, y1, paint):
        """Opaque fill of pixels x0..x1-1, y0..y1-1; paint is a colour or a function (x, y) -> colour."""
        for y in range(max(y0, 0), min(y1, self.h)):
            for x in range(max(x0, 0), min(x1, self.w)):
                self.put(x, y, paint(x, y) if callable(paint) else paint)

    def coverage(self, shape):
        """Yields (x, y, c) for every pixel of the shape's box that the shape touches."""
        x0, y0, x1, y1 = shape.box
        step = 1.0 / SAMPLES
        offsets = [(i + 0.5) * step for i in range(SAMPLES)]
        for y in range(max(y0, 0), min(y1, self.h)):
            for x in range(max(x0, 0), min(x1, self.w)):
                d = shape.sdf(x + 0.5, y + 0.5)
                if d <= -0.75:
                    yield x, y, 1.0
                elif d < 0.75:
                    hits = sum(1 for oy in offsets for ox in offsets if shape.sdf(x + ox, y + oy) <= 0)
                    if hits:
                        yield x, y, hits / (SAMPLES * SAMPLES)

    def stamp(self, shape, paint):
        """Makes the shape opaque with hard edges (pixels at least half covered)."""
        for x, y, c in list(self.coverage(shape)):
            if c >= 0.5:
                self.put(x, y, paint(x, y) if callable(paint) else paint)

    def blend(self, shape, paint, opacity=1.0):
        """Paints the shape anti-aliased over opaque pixels; over transparent ones it stamps."""
        for x, y, c in list(self.coverage(shape)):
            colour = paint(x, y) if callable(paint) else paint
            old = self.get(x, y)
            if old[3] == 0:
                if c >= 0.5:
                    self.put(x, y, colour)
            else:
                self.put(x, y, mix(old[:3], colour, c * opacity))

    def blend_coverage(self, cov, paint, opacity=1.0, x0=0, y0=0):
        """Paints with the coverage of an L image placed at (x0, y0), over opaque pixels only: the
        picture's transparent pixels, which shape its window, never change."""
        px = cov.load()
        for y in range(cov.size[1]):
            for x in range(cov.size[0]):
                c = px[x, y]
                if not c:
                    continue
                old = self.get(x0 + x, y0 + y)
                if old[3] == 0:
                    continue
                colour = paint(x0 + x, y0 + y) if callable(paint) else paint
                self.put(x0 + x, y0 + y, mix(old[:3], colour, c / 255 * opacity))

    def coverage_map(self, shape):
        return {(x, y): c for x, y, c in self.coverage(shape)}

    def paint_over(self, shape, paint, opacity=1.0):
        """Anti-aliased source-over compositing with partial alpha (for the application icon)."""
        for x, y, c in list(self.coverage(shape)):
            colour = paint(x, y) if callable(paint) else paint
            sa = c * opacity
            old = self.get(x, y)
            da = old[3] / 255.0
            oa = sa + da * (1 - sa)
            if oa <= 0:
                continue
            rgb = tuple(int(round((s * sa + d * da * (1 - sa)) / oa)) for s, d in zip(colour, old[:3]))
            self.put(x, y, rgb, int(round(oa * 255)))

    def paste(self, other, dx, dy):
        for y in range(other.h):
            for x in range(other.w):
                self.px[(y + dy) * self.w + x + dx] = list(other.get(x, y))

    def image(self):
        data = bytearray()
        for p in self.px:
            data.extend(p)
        return Image.frombytes("RGBA", (self.w, self.h), bytes(data))


def cut_corners(r, steps, corners=("tl", "tr", "bl", "br"), left=0, right=None):
    """Clears the stepped corner cut: row k loses steps[k] pixels at each listed corner.

    left/right bound the horizontal span (a frame inside a strip).
    """
    right = r.w if right is None else right
    for k, n in enumerate(steps):
        for i in range(n):
            if "tl" in corners:
                r.clear(left + i, k)
            if "tr" in corners:
                r.clear(right - 1 - i, k)
            if "bl" in corners:
                r.clear(left + i, r.h - 1 - k)
            if "br" in corners:
                r.clear(right - 1 - i, r.h - 1 - k)
