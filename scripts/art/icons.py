#!/usr/bin/env python3
"""Draws the page's icons from the title screen's art: the bay at night, its moon, the house and the
cloaked mouse of the clear dialog.

    python3 scripts/art/icons.py OUT     # writes OUT/icon.svg, OUT/icon-maskable.svg, OUT/favicon.svg
    python3 scripts/art/icons.py --ico FILE PNG...   # packs the PNG pictures into one .ico

icon.svg is a rounded square for launchers that show an icon as it is; icon-maskable.svg fills its
square and keeps the drawing inside the central circle of 80 % of its width, the part every
launcher's mask keeps; favicon.svg is the moon alone, which still reads at 16 pixels. web/build.sh
runs this, rasterises the pictures and packs the favicon's; nothing of it is committed. Standard
library only.
"""
import os
import struct
import sys

sys.dont_write_bytecode = True  # keep scripts/art free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from lib import P, svg, rect, circle, crescent, star, mouse  # noqa: E402
from items import CLOAK_BUTTONS  # noqa: E402
from ui import bay, house  # noqa: E402

SIZE = 512


def scene():
    """The drawing on a 512 x 512 square, all of it within 205 pixels of the centre."""
    o = [rect(0, 0, SIZE, SIZE, P["night"], stroke=None)]
    for x, y, r in ((110, 130, 7), (190, 92, 5), (420, 300, 5), (90, 240, 5), (250, 170, 4)):
        o.append(star(x, y, r * 2, P["star"], sw=2))
    o.append(circle(340, 170, 78, P["moon"], sw=7))
    o += bay(SIZE, SIZE, 340)
    o += house(92, 262, 0.62)
    o.append(mouse(330, 436, 0.62, eyes="happy", hat=[(1, None)] * 4,
                   cloak={"color": P["purple"], "buttons": CLOAK_BUTTONS}))
    return o


def icon():
    clip = ('<defs><clipPath id="square"><rect width="%d" height="%d" rx="%d"/></clipPath></defs>'
            % (SIZE, SIZE, SIZE * 0.22))
    return svg(SIZE, SIZE, [clip, '<g clip-path="url(#square)">', scene(), "</g>"])


def maskable():
    # The sky and the bay run to the edges; the moon, the house and the mouse are inside the circle.
    return svg(SIZE, SIZE, scene())


def favicon():
    return svg(64, 64, [rect(0, 0, 64, 64, P["night"], rx=14, stroke=None),
                        crescent(28, 32, 27, P["moon"], sw=3)])


def ico(target, pngs):
    """An icon file holding the PNG pictures as they are (every browser reads PNG entries)."""
    pictures = []
    for name in pngs:
        with open(name, "rb") as fh:
            data = fh.read()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise SystemExit("%s is not a PNG picture" % name)
        width, height = struct.unpack(">II", data[16:24])
        pictures.append((width, height, data))
    out = struct.pack("<HHH", 0, 1, len(pictures))
    offset = 6 + 16 * len(pictures)
    for width, height, data in pictures:
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(target, "wb") as fh:
        fh.write(out + b"".join(data for _, _, data in pictures))


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "--ico":
        ico(sys.argv[2], sys.argv[3:])
        return
    if len(sys.argv) != 2:
        raise SystemExit(__doc__.split("\n\n")[1])
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, text in (("icon.svg", icon()), ("icon-maskable.svg", maskable()), ("favicon.svg", favicon())):
        with open(os.path.join(out, name), "w", encoding="utf-8") as fh:
            fh.write(text)


if __name__ == "__main__":
    main()
