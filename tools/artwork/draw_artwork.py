#!/usr/bin/python3
"""Draws every skin picture of the launcher into res/png/<id>.png, the resource lines that ship
them (res/png/images.rc.inc) and the application icon res/icon/kavrin.ico.

Run with Debian's Python (python3-pil):  /usr/bin/python3 tools/artwork/draw_artwork.py [--root DIR]
The output is the same, byte for byte, on every run.
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import caption_buttons  # noqa: E402
import controls  # noqa: E402
import dialog_skins  # noqa: E402
import notice_art  # noqa: E402
from app_icon import icon_images  # noqa: E402
from ico_file import ico_bytes  # noqa: E402
from login_art import login_artwork  # noqa: E402

# id -> drawing function; each returns a Raster (keyed skin picture) or a PIL image (129).
IMAGES = {
    129: login_artwork,
    131: dialog_skins.standard_background,
    132: caption_buttons.close_button,
    133: controls.push_button,
    134: dialog_skins.main_background,
    135: caption_buttons.maximise_button,
    136: caption_buttons.minimise_button,
    137: caption_buttons.restore_button,
    138: caption_buttons.hide_button,
    139: caption_buttons.system_button,
    140: controls.tab_background,
    141: controls.tab_close_box,
    142: controls.padlock,
    143: notice_art.notice_with_picture,
    144: controls.small_close_button,
    145: controls.grey_close_button,
    146: notice_art.framed_notice,
    147: notice_art.notice_text_only,
    148: caption_buttons.muted_button,
    149: caption_buttons.sound_button,
    152: controls.progress_track,
    153: controls.progress_fill,
    162: dialog_skins.add_account_background,
}

APP_ICON_ID = 128

# The ids are named once, in the header the code includes; the resource lines use those names.
IDS_HEADER = os.path.join("src", "ui", "ImageIds.h")


def image_names(root):
    """id -> IDB_ name, read from the ids header of the source tree at root."""
    with open(os.path.join(root, IDS_HEADER), encoding="utf-8") as f:
        names = {int(m.group(2)): m.group(1) for m in re.finditer(r"^#define (IDB_\w+) (\d+)\b", f.read(), re.M)}
    missing = sorted(set(IMAGES) - set(names))
    if missing:
        raise SystemExit("%s names no id for %s" % (IDS_HEADER, missing))
    return names


def resource_lines(names):
    return '#include "ui/ImageIds.h"\n' + "".join('%s PNG "png/%d.png"\n' % (names[i], i) for i in IMAGES)


def _save_png(img, path):
    img.save(path, "PNG", optimize=False, compress_level=9)


def _write_text(path, text):
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(text)


def draw_all(root, only=None, source_root=None):
    names = image_names(source_root or root)
    png_dir = os.path.join(root, "res", "png")
    icon_dir = os.path.join(root, "res", "icon")
    os.makedirs(png_dir, exist_ok=True)
    os.makedirs(icon_dir, exist_ok=True)
    for image_id, draw in IMAGES.items():
        if only and image_id not in only:
            continue
        picture = draw()
        _save_png(picture if hasattr(picture, "save") else picture.image(),
                  os.path.join(png_dir, "%d.png" % image_id))
    _write_text(os.path.join(png_dir, "images.rc.inc"), resource_lines(names))
    if not only or APP_ICON_ID in only:
        with open(os.path.join(icon_dir, "kavrin.ico"), "wb") as f:
            f.write(ico_bytes(icon_images()))
    _write_text(os.path.join(icon_dir, "icon.rc.inc"), '%d ICON "icon/kavrin.ico"\n' % APP_ICON_ID)


def main():
    default_root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser = argparse.ArgumentParser(description="Draw the launcher's skin pictures and icon.")
    parser.add_argument("--root", default=default_root, help="repository root to write res/ into")
    parser.add_argument("ids", nargs="*", type=int, help="draw only these ids (128 = the icon)")
    args = parser.parse_args()
    draw_all(args.root, set(args.ids), default_root)


if __name__ == "__main__":
    main()
