"""Dial value pictures, the moving lock pieces, the item icons and the small animation frames."""
from lib import *
import items as it
from reg import save, ITEMS
from views01 import SUGAR_VALUES, WINDOW_VALUES, BOOK_VALUES, VINE_TILES
from views02 import emblem
from views34 import HOLE_VALUES, VASE_VALUES


def tile(size, fill=None):
    return [rect(3, 3, size - 6, size - 6, fill or P["cream"], rx=size * 0.1, sw=4)]


def build():
    for kind in SUGAR_VALUES:
        save("dials/sugar_%s.svg" % kind, tile(110) + [sugar_piece(kind, 55, 55, 34, sw=4)], 110, 110)
    for kind in WINDOW_VALUES:
        save("dials/window_%s.svg" % kind, tile(130, P["wall1"]) + window(65, 65 if kind != "arch" else 70, kind, w=70 if kind != "diamond" else 46, h=84), 130, 130)
    for color in ("red", "blue", "yellow", "green"):
        save("dials/pin_%s.svg" % color, tile(130) + [line(65, 62, 75, 110, sw=6), pin_head(color, 65, 58, 36, sw=4)], 130, 130)
    for motif, _ in VINE_TILES:
        save("dials/vine_%s.svg" % motif, vine_tile(70, 70, 64, motif), 140, 140)
    save("dials/cloak_button.svg", [circle(60, 60, 54, P["white"], sw=6)] +
         [circle(60 + dx, 60 + dy, 7, "#9a9aa8", stroke=None) for dx in (-15, 15) for dy in (-15, 15)], 120, 120)
    for kind in BOOK_VALUES:
        save("dials/emblem_%s.svg" % kind, tile(130, P["navyl"]) + emblem(kind, 65, 65, 38), 130, 130)
    save("dials/knob.svg", [circle(30, 30, 26, P["red"], sw=4), circle(30, 30, 10, P["redl"], sw=3)], 60, 60)
    for kind in ("stripes", "dots", "star"):
        save("dials/eraser_%s.svg" % kind, eraser(kind, 70, 35, 134, 64), 140, 70)
    for kind in ("ball", "star", "flag"):
        save("dials/pole_%s.svg" % kind, pole(kind, 70, 70, 80, 0, sw=6), 140, 140)
    for kind in HOLE_VALUES:
        save("dials/hole_%s.svg" % kind, tile(130, P["metal"]) + [shape(kind, 65, 65, 40, P["night"], sw=4)], 130, 130)
    for kind in VASE_VALUES:
        save("dials/vase_%s.svg" % kind, tile(110) + [vase(kind, 55, 100, 0.44 if kind == "slim" else 0.52)], 110, 110)

    for n, item in enumerate(ITEMS, 1):   # the icons where items.json names them
        save(item["icon"], it.draw_item(n, 100, 100, 1.0), 200, 200)

    # the match being lit, shown on the item dialog's picture
    save("anim/match_1.svg", it.match(100, 100, 1.0) + [star(152, 48, 22, P["fire2"], n=6, inner=0.4, sw=3)], 200, 200)
    save("anim/match_2.svg", it.match(100, 100, 1.0) + it.flame(146, 54, 0.5), 200, 200)
    save("anim/match_3.svg", it.draw_item(18, 100, 100, 1.0), 200, 200)

    # a lock opening: played when a code puzzle is solved
    for i in (1, 2):
        o = [rect(0, 0, 720, 960, P["woodd"], stroke=None), rect(30, 30, 660, 900, P["woodl"], rx=26, sw=6)]
        shackle = "M 270 430 L 270 %d A 90 90 0 0 1 450 %d L 450 %d" % ((330, 330, 430) if i == 1 else (250, 250, 330))
        if i == 2:
            shackle = "M 270 430 L 270 250 A 90 90 0 0 1 450 250 L 450 330"
        o += [path(shackle, None, stroke=INK, sw=40), path(shackle, None, stroke=P["metal"], sw=28),
              rect(210, 420, 300, 260, P["gold"], rx=30, sw=6), circle(360, 520, 24, INK, stroke=None),
              poly([(348, 530), (372, 530), (380, 600), (340, 600)], INK, stroke=None)]
        if i == 2:
            o += [star(560, 300, 40, P["yellowl"], n=4, inner=0.35), star(160, 360, 28, P["yellowl"], n=4, inner=0.35)]
        save("anim/unlock_%d.svg" % i, o)
