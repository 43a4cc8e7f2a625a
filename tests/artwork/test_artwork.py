"""Checks the committed skin pictures against the image table: sizes, frame strips, and the
transparent pixels that shape the windows. Run from the repository root:

    /usr/bin/python3 -m unittest discover -s tests/artwork -v
"""
import functools
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PNG_DIR = os.path.join(ROOT, "res", "png")
ICON_PATH = os.path.join(ROOT, "res", "icon", "kavrin.ico")
SCRIPT = os.path.join(ROOT, "tools", "artwork", "draw_artwork.py")

KEY = (255, 0, 255)

# id: (width, height, frames, frame width)
TABLE = {
    129: (818, 600, 1, 818),
    131: (30, 51, 1, 30),
    132: (132, 28, 4, 33),
    133: (228, 23, 4, 57),
    134: (30, 51, 1, 30),
    135: (108, 28, 4, 27),
    136: (108, 28, 4, 27),
    137: (108, 28, 4, 27),
    138: (108, 27, 4, 27),
    139: (176, 28, 4, 44),
    140: (567, 22, 3, 189),
    141: (39, 13, 3, 13),
    142: (14, 16, 1, 14),
    143: (250, 191, 1, 250),
    144: (144, 14, 4, 36),
    145: (216, 22, 4, 54),
    146: (160, 212, 1, 160),
    147: (250, 167, 1, 250),
    148: (108, 27, 4, 27),
    149: (108, 27, 4, 27),
    152: (390, 21, 1, 390),
    153: (390, 21, 1, 390),
    162: (284, 150, 1, 284),
}
SOFT_EDGED = {129, 152, 153}          # carry partial alpha on purpose
CAPTION_BAND_BUTTONS = (135, 136, 137, 138, 139, 148, 149)
GLYPH_BUTTONS = (135, 136, 137, 138, 148, 149)

# Staircase cut of a window's top-left corner: rows 0, 1, 2 lose 3, 2, 1 pixels.
CUT_TOP_LEFT = {(0, 0), (1, 0), (2, 0), (0, 1), (1, 1), (0, 2)}


@functools.lru_cache(maxsize=None)
def picture(image_id):
    with Image.open(os.path.join(PNG_DIR, "%d.png" % image_id)) as im:
        im.load()
        return im


def pixels(image_id):
    im = picture(image_id)
    px = im.load()
    return lambda x, y: px[x, y]


def transparent_in(image_id, x0, y0, x1, y1):
    p = pixels(image_id)
    return {(x, y) for y in range(y0, y1) for x in range(x0, x1) if p(x, y)[3] == 0}


def mirror_x(cells, w, dx=0):
    return {(dx + w - 1 - (x - dx), y) for x, y in cells}


def mirror_y(cells, h):
    return {(x, h - 1 - y) for x, y in cells}


def shifted(cells, dx):
    return {(x + dx, y) for x, y in cells}


def spread(rgb):
    return max(rgb[:3]) - min(rgb[:3])


def bright_box(image_id, frame, threshold=235):
    """Bounding box (x0, y0, x1, y1, frame-relative) of near-white pixels of one frame."""
    w, h, _, fw = TABLE[image_id]
    p = pixels(image_id)
    pts = [(x, y) for y in range(h) for x in range(fw) if min(p(frame * fw + x, y)[:3]) >= threshold]
    if not pts:
        return None
    xs, ys = [q[0] for q in pts], [q[1] for q in pts]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


class FilesTest(unittest.TestCase):
    def test_every_image_has_its_size_and_frame_strip(self):
        for image_id, (w, h, frames, fw) in TABLE.items():
            with self.subTest(id=image_id):
                im = picture(image_id)
                self.assertEqual(im.format, "PNG")
                self.assertEqual(im.mode, "RGBA", "8-bit RGBA expected")
                self.assertEqual(im.size, (w, h))
                self.assertEqual(fw * frames, w, "frames must divide the strip exactly")

    def test_no_stray_pictures(self):
        names = {n for n in os.listdir(PNG_DIR) if n.endswith(".png")}
        self.assertEqual(names, {"%d.png" % i for i in TABLE})

    def test_keyed_pictures_have_hard_alpha_and_magenta_holes(self):
        for image_id in TABLE:
            with self.subTest(id=image_id):
                data = list(picture(image_id).getdata())
                self.assertNotIn(KEY + (255,), data, "an opaque magenta pixel would be keyed out")
                if image_id in SOFT_EDGED:
                    continue
                self.assertEqual({a for *_, a in data} - {0, 255}, set(), "partial alpha turns into a white fringe")
                self.assertEqual({tuple(p[:3]) for p in data if p[3] == 0} - {KEY}, set())

    def test_resource_lines_use_the_names_of_the_ids_header(self):
        with open(os.path.join(ROOT, "src", "ui", "ImageIds.h"), encoding="utf-8") as f:
            names = {int(m.group(2)): m.group(1) for m in re.finditer(r"^#define (IDB_\w+) (\d+)\b", f.read(), re.M)}
        self.assertEqual(set(names), set(TABLE), "every picture named once, no name without a picture")
        self.assertEqual(len(set(names.values())), len(names))
        with open(os.path.join(PNG_DIR, "images.rc.inc"), encoding="ascii") as f:
            lines = f.read().splitlines()
        expected = ['#include "ui/ImageIds.h"'] + ['%s PNG "png/%d.png"' % (names[i], i) for i in sorted(TABLE)]
        self.assertEqual(lines, expected)

    def test_committed_files_match_the_script(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, SCRIPT, "--root", out], check=True)
            for image_id in TABLE:
                fresh_path = os.path.join(out, "res", "png", "%d.png" % image_id)
                with self.subTest(id=image_id), Image.open(fresh_path) as fresh:
                    self.assertTrue(fresh.tobytes() == picture(image_id).tobytes(),
                                    "re-run tools/artwork/draw_artwork.py and commit res/png")
            for name in ("png/images.rc.inc", "icon/icon.rc.inc", "icon/kavrin.ico"):
                with open(os.path.join(out, "res", name), "rb") as a, open(os.path.join(ROOT, "res", name), "rb") as b:
                    self.assertTrue(a.read() == b.read(), name)


def luminance(rgb):
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    return 0.2126 * channel(rgb[0]) + 0.7152 * channel(rgb[1]) + 0.0722 * channel(rgb[2])


def contrast(a, b):
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


def mean_difference(image_id, frame_a, frame_b):
    """Mean absolute channel difference of two frames over the pixels opaque in both."""
    w, h, _, fw = TABLE[image_id]
    p = pixels(image_id)
    total, count = 0.0, 0
    for y in range(h):
        for x in range(fw):
            a, b = p(frame_a * fw + x, y), p(frame_b * fw + x, y)
            if a[3] and b[3]:
                total += sum(abs(a[k] - b[k]) for k in range(3)) / 3
                count += 1
    return total / count


class FinishTest(unittest.TestCase):
    # The system's grey text colour on the machines the launcher is tested on (Wine's GrayText).
    GRAY_TEXT = (166, 166, 166)

    def test_disabled_faces_keep_grey_labels_readable(self):
        # The label area of the push button (57 x 23) and of the "系统" caption button (44 x 28).
        for image_id, (x0, y0, x1, y1) in ((133, (6, 4, 51, 19)), (139, (6, 5, 38, 23))):
            with self.subTest(id=image_id):
                fw = TABLE[image_id][3]
                p = pixels(image_id)
                worst = min(contrast(self.GRAY_TEXT, p(3 * fw + x, y)) for x in range(x0, x1) for y in range(y0, y1))
                self.assertGreaterEqual(worst, 4.5)

    def test_hover_frames_differ_clearly_from_normal(self):
        for image_id in (133, 144):
            with self.subTest(id=image_id):
                self.assertGreater(mean_difference(image_id, 0, 1), 18)
        self.assertGreater(sum(pixels(133)(57 + 28, 11)[:3]), sum(pixels(133)(28, 11)[:3]), "hover lights up")

    def test_wordmarks_are_antialiased_type(self):
        # Glyph edges blend into the ground: hundreds of shades where a pixel font has a handful.
        for image_id, box, least in ((143, (40, 8, 136, 30), 200), (147, (40, 8, 136, 30), 200),
                                     (129, (230, 95, 590, 160), 800)):
            with self.subTest(id=image_id):
                self.assertGreater(len(set(picture(image_id).crop(box).getdata())), least)
        white = [q for q in picture(143).crop((40, 8, 136, 30)).getdata() if min(q[:3]) >= 245]
        self.assertGreater(len(white), 80, "the operator's name in white")

    def test_framed_notice_has_a_border(self):
        p = pixels(146)
        body = p(80, 120)[:3]
        for x, y in [(d, 120) for d in range(3)] + [(159 - d, 120) for d in range(3)] + \
                    [(80, 22 + d) for d in range(3)] + [(80, 211 - d) for d in range(3)] + [(130, 0)]:
            with self.subTest(x=x, y=y):
                edge = p(x, y)[:3]
                self.assertLess(sum(edge), sum(body) - 60, "frame darker than the body")
                self.assertGreater(edge[2], edge[0] + 30, "blue frame")


class DialogBackgroundTest(unittest.TestCase):
    def test_standard_and_main_backgrounds_cut_only_the_top_corners(self):
        w, h = 30, 51
        expected = CUT_TOP_LEFT | mirror_x(CUT_TOP_LEFT, w)
        for image_id in (131, 134):
            with self.subTest(id=image_id):
                self.assertEqual(transparent_in(image_id, 0, 0, w, h), expected)

    def test_background_bands(self):
        outline, light, blue = (0, 75, 114), (135, 201, 238), (3, 123, 186)
        for image_id, body in ((131, (231, 241, 247)), (134, (0, 0, 0))):
            with self.subTest(id=image_id):
                p = pixels(image_id)
                for x, y in ((15, 0), (0, 25), (29, 25), (15, 50), (0, 49), (29, 49)):
                    self.assertEqual(p(x, y)[:3], outline, (x, y))
                self.assertEqual(p(15, 1)[:3], light)
                self.assertEqual(p(15, 27)[:3], blue)
                self.assertNotEqual(p(15, 28)[:3], p(15, 29)[:3], "dark and light separator lines")
                for y in range(30, 47):
                    row = [p(x, y)[:3] for x in range(30)]
                    self.assertEqual(set(row[4:26]), {body}, "body row %d" % y)
                    self.assertIn((124, 208, 255), row[1:4], "inner frame left, row %d" % y)
                    self.assertIn((124, 208, 255), row[26:29], "inner frame right, row %d" % y)
                self.assertNotIn(body, [p(15, y)[:3] for y in range(47, 51)], "bottom frame rows 47-50")

    def test_backgrounds_stretch_without_seams(self):
        # Caption rows are widened from columns 4..25, body columns heightened from rows 30..46.
        for image_id in (131, 134):
            with self.subTest(id=image_id):
                p = pixels(image_id)
                for y in range(30):
                    self.assertEqual(len({p(x, y) for x in range(4, 26)}), 1, "caption row %d" % y)
                for x in range(30):
                    self.assertEqual(len({p(x, y) for y in range(30, 47)}), 1, "body column %d" % x)

    def test_add_account_background_is_square_with_caption_band(self):
        p = pixels(162)
        self.assertEqual(transparent_in(162, 0, 0, 284, 150), set())
        self.assertEqual(p(142, 1)[:3], (135, 201, 238))
        self.assertEqual(p(142, 27)[:3], (3, 123, 186))
        self.assertEqual(p(142, 30)[:3], (231, 241, 247))
        self.assertEqual(p(142, 140)[:3], (231, 241, 247))
        self.assertNotEqual(p(142, 29)[:3], (231, 241, 247), "the caption band spans 30 rows")


class ButtonStripTest(unittest.TestCase):
    def test_close_button_follows_the_cut_corner_in_every_frame(self):
        for k in range(4):
            with self.subTest(frame=k):
                x0 = 33 * k
                self.assertEqual(transparent_in(132, x0, 0, x0 + 33, 28), mirror_x(shifted(CUT_TOP_LEFT, x0), 33, x0))

    def test_close_button_states(self):
        p = pixels(132)
        face = [p(33 * k + 4, 20) for k in range(4)]
        self.assertGreater(face[0][2], face[0][0] + 60, "normal: blue")
        self.assertGreater(face[1][0], face[1][1] + 80, "hover: red")
        self.assertGreater(face[2][0], face[2][1] + 60, "pressed: dark red")
        self.assertLess(sum(face[2][:3]), sum(face[1][:3]))
        self.assertLess(spread(face[3]), 16, "disabled: grey")
        for k in range(3):
            self.assertGreaterEqual(min(p(33 * k + 16, 14)[:3]), 230, "white cross, frame %d" % k)

    def test_push_button_corners_and_states(self):
        corners = {(0, 0), (56, 0), (0, 22), (56, 22)}
        for k in range(4):
            with self.subTest(frame=k):
                self.assertEqual(transparent_in(133, 57 * k, 0, 57 * k + 57, 23), shifted(corners, 57 * k))
        p = pixels(133)
        centre = [p(57 * k + 28, 11) for k in range(4)]
        edge = [p(57 * k + 28, 0) for k in range(4)]
        self.assertGreater(centre[0][2], centre[0][0])
        self.assertGreater(edge[0][2], edge[0][0] + 60, "blue edge")
        self.assertGreater(sum(centre[1][:3]), sum(centre[0][:3]), "hover is lighter")
        self.assertLess(sum(centre[2][:3]), sum(centre[0][:3]), "pressed is deeper")
        self.assertLess(spread(centre[3]), 8, "disabled is grey")

    def test_caption_band_buttons_are_four_distinct_opaque_states(self):
        for image_id in CAPTION_BAND_BUTTONS:
            with self.subTest(id=image_id):
                w, h, _, fw = TABLE[image_id]
                self.assertEqual(transparent_in(image_id, 0, 0, w, h), set())
                im = picture(image_id)
                frames = [im.crop((k * fw, 0, (k + 1) * fw, h)).tobytes() for k in range(4)]
                self.assertEqual(len(set(frames)), 4)
                p = pixels(image_id)
                self.assertLess(max(spread(p(3 * fw + x, y)) for x in range(fw) for y in range(1, h)), 24,
                                "disabled frame is grey")

    def test_glyphs_centred_in_each_frame(self):
        for image_id in GLYPH_BUTTONS:
            fw = TABLE[image_id][3]
            for k in range(3):
                with self.subTest(id=image_id, frame=k):
                    box = bright_box(image_id, k)
                    self.assertIsNotNone(box)
                    self.assertLessEqual(abs((box[0] + box[2]) / 2 - fw / 2), 2.0, box)
        self.assertIsNone(bright_box(139, 0), "the system button face stays blank for its label")

    def test_maximise_square_and_minimise_bar(self):
        x0, y0, x1, y1 = bright_box(135, 0)
        p = pixels(135)
        self.assertGreaterEqual(min(x1 - x0, y1 - y0), 8)
        self.assertLess(min(p((x0 + x1) // 2, (y0 + y1) // 2)[:3]), 235, "the square is hollow")
        x0, y0, x1, y1 = bright_box(136, 0)
        self.assertLessEqual(y1 - y0, 3)
        self.assertGreaterEqual(x1 - x0, 8)

    def test_small_buttons_of_the_notice(self):
        p = pixels(144)
        face = p(5, 7)
        self.assertGreater(face[2], face[0] + 20, "light blue")
        self.assertGreater(sum(face[:3]), 550)
        self.assertLess(spread(p(3 * 36 + 5, 7)), 8, "disabled grey")
        p = pixels(145)
        for k in range(4):
            self.assertLess(spread(p(54 * k + 50, 11)), 8, "grey face, frame %d" % k)
        dark = [x for x in range(54) for y in range(22) if max(p(x, y)[:3]) < 100]
        self.assertGreater(len(dark), 60, "cross and label")


class TabStripTest(unittest.TestCase):
    def test_tab_frames(self):
        p = pixels(140)
        for k in range(3):
            with self.subTest(frame=k):
                x0 = 189 * k
                top = shifted(CUT_TOP_LEFT, x0) | mirror_x(shifted(CUT_TOP_LEFT, x0), 189, x0)
                self.assertEqual(transparent_in(140, x0, 0, x0 + 189, 22), top)
                icon = [x for x in range(x0 + 2, x0 + 15) for y in range(3, 20) if sum(p(x, y)[:3]) < 400]
                self.assertTrue(icon, "person icon at the left end")
                for y in range(5, 19):
                    self.assertEqual(len({p(x, y) for x in range(x0 + 16, x0 + 176)}), 1, "title area row %d" % y)
        light, cyan, gold = (p(189 * k + 100, 12) for k in range(3))
        self.assertLess(spread(light), 40)
        self.assertGreater(min(light[:3]), 200)
        self.assertGreater(cyan[2], cyan[0] + 20)
        self.assertGreater(gold[0], gold[2] + 80)

    def test_tab_close_box(self):
        p = pixels(141)
        for k in range(3):
            with self.subTest(frame=k):
                self.assertEqual(p(13 * k, 0)[3], 0)
                self.assertEqual(p(13 * k + 12, 12)[3], 0)
                self.assertGreaterEqual(min(p(13 * k + 6, 6)[:3]), 230, "white cross")
        self.assertLess(spread(p(2, 6)), 12, "grey at rest")
        for k in (1, 2):
            disc = p(13 * k + 2, 6)
            self.assertGreater(disc[0], disc[1] + 80, "red, frame %d" % k)

    def test_padlock_is_an_icon_on_a_transparent_ground(self):
        p = pixels(142)
        for corner in ((0, 0), (13, 0), (0, 15), (13, 15)):
            self.assertEqual(p(*corner)[3], 0)
        self.assertGreater(len(list(filter(lambda a: a == 255, picture(142).getchannel("A").getdata()))), 80)


class NoticeTest(unittest.TestCase):
    def test_picture_notices_cut_all_four_corners(self):
        for image_id, h in ((143, 191), (147, 167)):
            with self.subTest(id=image_id):
                tl = CUT_TOP_LEFT
                expected = tl | mirror_x(tl, 250) | mirror_y(tl, h) | mirror_y(mirror_x(tl, 250), h)
                self.assertEqual(transparent_in(image_id, 0, 0, 250, h), expected)
                p = pixels(image_id)
                strip = p(125, 6)
                self.assertGreater(strip[2], strip[0] + 40, "light-blue caption strip")
                self.assertGreater(min(p(125, 100)[:3]), 200, "light body")

    def test_framed_notice_strip_left_of_the_tab(self):
        p = pixels(146)
        tab_left = next(x for x in range(160) if p(x, 10)[3] == 255)
        self.assertTrue(90 <= tab_left <= 106, "the tab holds the 54-pixel close button at x 106: %d" % tab_left)
        strip = {(x, y) for x in range(tab_left) for y in range(22)}
        self.assertEqual(transparent_in(146, 0, 0, tab_left, 22), strip)
        self.assertEqual(transparent_in(146, 0, 0, 9, 9), {(x, y) for x in range(9) for y in range(9)})
        self.assertEqual(transparent_in(146, 106, 1, 160, 22), set(), "tab under the close button")
        self.assertEqual(transparent_in(146, 0, 22, 160, 212), set(), "body below the tab")
        self.assertEqual(p(80, 120)[:3], (255, 255, 255))


class ProgressBarTest(unittest.TestCase):
    def test_track_and_fill_share_a_capsule_with_soft_ends(self):
        alphas = {}
        for image_id in (152, 153):
            with self.subTest(id=image_id):
                a = pixels(image_id)
                alpha = [[a(x, y)[3] for x in range(390)] for y in range(21)]
                for x, y in ((0, 0), (389, 0), (0, 20), (389, 20), (0, 3), (389, 17)):
                    self.assertEqual(alpha[y][x], 0, (x, y))
                self.assertGreater(alpha[10][0], 0, "round end reaches the edge at mid height")
                self.assertEqual(min(alpha[y][195] for y in range(1, 20)), 255)
                self.assertEqual(min(alpha[10][x] for x in range(11, 379)), 255)
                soft = [v for row in alpha for v in row[:11] if 0 < v < 255]
                self.assertGreater(len(soft), 10, "partly transparent edge pixels")
                for y in range(21):
                    for x in range(390):
                        self.assertEqual(alpha[y][x], alpha[y][389 - x])
                        self.assertEqual(alpha[y][x], alpha[20 - y][x])
                alphas[image_id] = alpha
        self.assertEqual(alphas[152], alphas[153], "same shape")
        self.assertLess(spread(pixels(152)(195, 10)), 20, "grey track")
        fill = pixels(153)(195, 10)
        self.assertGreater(fill[2], fill[0] + 80, "blue fill")


class LoginArtworkTest(unittest.TestCase):
    def test_alpha_artwork_around_the_dark_panel(self):
        p = pixels(129)
        w, h = 818, 600
        border = [(x, 0) for x in range(w)] + [(x, h - 1) for x in range(w)] + \
                 [(0, y) for y in range(h)] + [(w - 1, y) for y in range(h)]
        self.assertEqual([q for q in border if p(*q)[3] != 0], [], "outside the artwork is transparent")
        for y in range(238, 539):
            for x in range(106, 715):
                px = p(x, y)
                self.assertEqual(px[3], 255)
                self.assertLess(max(px[:3]), 90, "dark panel at %d, %d" % (x, y))
        alpha = list(picture(129).getchannel("A").getdata())
        self.assertGreater(sum(1 for v in alpha if 0 < v < 255), 500, "per-pixel alpha edges")
        self.assertTrue(any(p(x, y)[3] == 255 for y in range(0, 230) for x in range(300, 520)), "title logo")


class AppIconTest(unittest.TestCase):
    def test_icon_holds_four_sizes(self):
        with open(ICON_PATH, "rb") as f:
            data = f.read()
        reserved, kind, count = struct.unpack_from("<HHH", data, 0)
        self.assertEqual((reserved, kind, count), (0, 1, 4))
        sizes, end = [], 6 + 16 * count
        for i in range(count):
            w, h, _, _, planes, bits, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
            sizes.append(w or 256)
            self.assertEqual((w, planes, bits), (h, 1, 32))
            self.assertEqual(offset, end, "entries follow each other")
            end = offset + length
        self.assertEqual(end, len(data))
        self.assertEqual(sorted(sizes), [16, 32, 48, 256])
        with Image.open(ICON_PATH) as ico:
            for s in (16, 32, 48, 256):
                with self.subTest(size=s):
                    im = ico.ico.getimage((s, s)).convert("RGBA")
                    self.assertEqual(im.size, (s, s))
                    self.assertEqual(im.getpixel((0, 0))[3], 0, "rounded corner")
                    self.assertEqual(im.getpixel((s // 2, s // 2))[3], 255)


if __name__ == "__main__":
    unittest.main()
