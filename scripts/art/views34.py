"""Area 03 (the small room behind the navy blue door) and area 04 (the ceiling)."""
from lib import *
from items import draw_item, CLOAK_BUTTONS
import items as it
from reg import save, spot, state_picture, panel_bg, dial_window, check_socket, dots_label, night
from views02 import VASE_ROOM

# the armours, left to right: helmet pattern and the shape of the hole in the breastplate
from answers import ARMOUR_LOCK, HOLE_VALUES, HOLE_OF, VASE_VALUES  # noqa: E402,F401
ARMOURS = [(pattern, HOLE_OF[pattern]) for pattern in ("zigzag", "dots", "stripes")]


def room3_wall():
    return wall_view(P["wall3"], P["wall3d"], P["trim3"], P["floor3"], P["floor3d"])


def closeup3():
    return closeup_bg(P["wall3"], P["wall3d"])


def armour(cx, base_y, s, pattern, hole):
    k = lambda v: v * s
    o = [rect(cx - k(14), base_y - k(120), k(12), k(120), P["metald"]), rect(cx + k(2), base_y - k(120), k(12), k(120), P["metald"]),
         path("M %s %s L %s %s L %s %s L %s %s Z" % (f(cx - k(50)), f(base_y - k(260)), f(cx + k(50)), f(base_y - k(260)),
                                                     f(cx + k(36)), f(base_y - k(120)), f(cx - k(36)), f(base_y - k(120))), P["metal"]),
         ellipse(cx - k(58), base_y - k(250), k(22), k(16), P["metal"]), ellipse(cx + k(58), base_y - k(250), k(22), k(16), P["metal"]),
         rect(cx - k(36), base_y - k(340), k(72), k(84), P["metal"], rx=k(30)),
         rect(cx - k(24), base_y - k(318), k(48), k(10), INK, rx=k(4), stroke=None),
         rect(cx - k(40), base_y - k(8), k(80), k(16), P["metald"], rx=k(4))]
    o += head_pattern(pattern, cx, base_y - k(290), k(26))
    o.append(shape(hole, cx, base_y - k(200), k(26), P["night"], sw=max(2, k(4))))
    return o


def statues(cx, base_y, s, bag_state):
    """Two small statues of mice on a plinth; the bag is tied under them with wire."""
    k = lambda v: v * s
    o = [rect(cx - k(110), base_y - k(120), k(220), k(120), P["metald"], rx=k(6)), rect(cx - k(120), base_y - k(134), k(240), k(20), P["metal"], rx=k(4))]
    for dx in (-55, 55):
        o.append(mouse(cx + k(dx), base_y - k(134), 0.42 * s, eyes="closed", body=P["metal"], blush=False))
    if bag_state in ("tied", "cut"):
        o += draw_item(25, cx, base_y - k(60), 0.45 * s)
        if bag_state == "tied":
            o += [line(cx - k(100), base_y - k(100), cx + k(100), base_y - k(30), stroke=P["metald"], sw=k(4)),
                  line(cx - k(100), base_y - k(30), cx + k(100), base_y - k(100), stroke=P["metald"], sw=k(4))]
        else:
            o += [line(cx - k(100), base_y - k(100), cx - k(50), base_y - k(80), stroke=P["metald"], sw=k(4)),
                  line(cx + k(60), base_y - k(60), cx + k(100), base_y - k(30), stroke=P["metald"], sw=k(4))]
    return o


def wooden_box(x, y, w, h, lemon=False, nailed=False):
    o = [rect(x, y, w, h, P["wood"], rx=6), rect(x - 6, y - 10, w + 12, h * 0.22, P["woodl"], rx=5)]
    for i in range(1, 3):
        o.append(line(x + 4, y + h * i / 3.0 + 6, x + w - 4, y + h * i / 3.0 + 6, stroke=P["woodd"], sw=3))
    if nailed:
        for dx in (0.1, 0.5, 0.9):
            o.append(circle(x + w * dx, y, max(3, w * 0.03), P["metald"], sw=2))
    else:
        o.append(rect(x + w * 0.4, y + h * 0.35, w * 0.2, h * 0.22, P["cream"], rx=3, sw=2.5))
    if lemon:
        o += it.lemon(x + w / 2.0, y - 10 - w * 0.16, w / 220.0)
    return o


def wooden_box_open(x, y, w, h, inside):
    """wooden_box(x, y, w, h) with its lid swung up: the dark inside, `inside` drawn in it."""
    return [rect(x, y, w, h, P["wood"], rx=6),
            poly([(x - 6, y + 2), (x + w + 6, y + 2), (x + w * 0.88, y - h * 0.55), (x + w * 0.12, y - h * 0.55)], P["woodl"], sw=3),
            rect(x + w * 0.08, y + h * 0.08, w * 0.84, h * 0.62, P["woodd"], rx=4, sw=3)] + list(inside)


def nailed_box_prised(x, y, w, h, inside):
    """The nailed box once prised: no hinge, its lid plank lies askew across the right edge, as in
    its close-up (nailed_box)."""
    s = w / 480.0
    k = lambda v: v * s
    # the body reaches over where the nailed lid was, so none of it shows; the plank stays inside the picture
    return [rect(x - 6, y - 10, w + 12, h + 10, P["wood"], rx=6),
            rect(x + k(30), y + k(20), k(420), h * 0.8, P["woodd"], rx=4, sw=3)] + list(inside) + [
        g([rect(x + k(250), y - k(135), k(240), k(70), P["woodl"], rx=5, sw=3)],
          transform="rotate(25 %s %s)" % (f(x + k(370)), f(y - k(100))))]


WOODEN_BOX_AT = (335, 590, 125, 110)
NAILED_BOX_AT = (430, 765, 150, 100)


def box_states():
    """The two boxes of the small room drawn open, as their close-ups show them, with what lies inside."""
    for name, (x, y, w, h), draw in (
            ("wooden_box", WOODEN_BOX_AT, lambda cx, cy, s: it.teacup_icon(cx, cy, s * 1.7)),
            ("nailed_box", NAILED_BOX_AT, lambda cx, cy, s: it.firewood(cx, cy, s * 1.3))):
        box = (x - 8, y - h * 0.55 - 4, w + 16, h * 1.55 + 8)
        s = w / 480.0
        opened = wooden_box_open if name == "wooden_box" else nailed_box_prised
        state_picture("03", name + "_open", box, opened(x, y, w, h, draw(x + w / 2.0, y + h * 0.4, s)))
        state_picture("03", name + "_empty", box, opened(x, y, w, h, []))


def room3(lemon, bag):
    o = room3_wall()
    o += frame_pic(300, 120, 150, 110, [crescent(375, 175, 30, P["moon"], sw=3)])
    for i, (pat, hole) in enumerate(ARMOURS):
        o += armour(125 + i * 80, 705, 0.62, pat, hole)
    o += wooden_box(*WOODEN_BOX_AT, lemon=lemon)
    o.append(thing("nailed_box", "nailed", wooden_box(*NAILED_BOX_AT, nailed=True)))
    o += statues(560, 705, 0.78, bag)
    o.append(lamp(560, 26, 0.9))
    o.append(night(0.14))
    return o


def v03():
    save("views/v03_lemon.svg", room3(True, "tied"))
    save("views/v03_nolemon.svg", room3(False, "tied"))
    # the nippers cut the wire: the bag lies loose under the statues until it is taken
    save("views/v03_nobag.svg", room3(False, "cut"))
    state_picture("03", "bag_taken", (470, 560, 190, 150), room3(False, "gone")[:-1])
    box_states()
    spot("03", "armours")
    spot("03", "wooden_box")
    spot("03", "second_box")
    spot("03", "statues")


def box_view(state):
    """The wooden box: lemon, closed, open (teacup), empty."""
    o = closeup3()
    o += [rect(24, 700, 672, 236, P["floor3"], stroke=None), line(24, 700, 696, 700, sw=4)]
    if state in ("lemon", "closed"):
        o += [rect(120, 380, 480, 330, P["wood"], rx=12), rect(100, 340, 520, 70, P["woodl"], rx=10),
              line(124, 500, 596, 500, stroke=P["woodd"], sw=4), line(124, 600, 596, 600, stroke=P["woodd"], sw=4),
              rect(270, 480, 180, 120, P["cream"], rx=10, sw=4)]
        for i, pat in enumerate(ARMOUR_LOCK):
            o += [circle(310 + i * 50, 520, 16, P["metal"], sw=3)] + head_pattern(pat, 310 + i * 50, 520, 11)
            o.append(dial_slot("03_01_01", i + 1, [rect(296 + i * 50, 550, 28, 28, P["night"], rx=4, sw=2)]))
        if state == "lemon":
            o += it.lemon(360, 290, 1.2)
    else:
        o += [rect(120, 430, 480, 280, P["wood"], rx=12), poly([(100, 430), (620, 430), (570, 200), (150, 200)], P["woodl"]),
              rect(150, 450, 420, 230, P["woodd"], rx=10)]
        if state == "open":
            o += it.teacup_icon(360, 580, 1.7)
    return o


def v03_01():
    save("views/v03_01_lemon.svg", box_view("lemon"))
    save("views/v03_01_closed.svg", box_view("closed"))
    save("views/v03_01_open.svg", box_view("open"))
    save("views/v03_01_empty.svg", box_view("empty"))
    spot("03_01", "lemon")
    spot("03_01", "lock")
    spot("03_01", "teacup")


ARMOUR_DIAL_X = [190, 360, 530]


def v03_01_01():
    o = panel_bg()
    for i, x in enumerate(ARMOUR_DIAL_X):
        o += [rect(x - 50, 170, 100, 110, P["metal"], rx=40, sw=4), rect(x - 32, 196, 64, 10, INK, rx=4, stroke=None)]
        o += head_pattern(ARMOUR_LOCK[i], x, 240, 28)
        o.append(line(x, 282, x, 330, sw=4))
        o += dial_window(x, 420, 130)
    o += check_socket(360, 700)
    save("views/v03_01_01.svg", o)
    for i, x in enumerate(ARMOUR_DIAL_X):
        spot("03_01_01", "dial_" + ARMOUR_LOCK[i])
    spot("03_01_01", "check")


def v03_02():
    o = closeup3()
    o += [rect(24, 800, 672, 136, P["floor3"], stroke=None), line(24, 800, 696, 800, sw=4)]
    for i, (pat, hole) in enumerate(ARMOURS):
        # the armour whose helmet the lock prints over its n-th dial has the n-th dial's hole
        o.append(clue(ARMOUR_LOCK.index(pat) + 1, hole, armour(160 + i * 200, 800, 1.6, pat, hole)))
    save("views/v03_02.svg", o)


def nailed_box(state):
    o = closeup3()
    o += [rect(24, 720, 672, 216, P["floor3"], stroke=None), line(24, 720, 696, 720, sw=4)]
    box = [rect(120, 400, 480, 330, P["wood"], rx=12)]
    if state == "nailed":
        box += [rect(100, 330, 520, 90, P["woodl"], rx=8)]
        for x in (140, 360, 580):
            box += [circle(x, 375, 12, P["metald"], sw=3)]
        box += [line(124, 520, 596, 520, stroke=P["woodd"], sw=4), line(124, 620, 596, 620, stroke=P["woodd"], sw=4)]
    else:
        box += [rect(150, 420, 420, 280, P["woodd"], rx=8), g([rect(420, 250, 300, 70, P["woodl"], rx=8)], transform="rotate(25 570 285)")]
        if state == "open":
            box += it.firewood(360, 540, 1.3)
    o.append(thing("nailed_box", "nailed" if state == "nailed" else "prised", box))
    return o


def v03_03():
    save("views/v03_03_nailed.svg", nailed_box("nailed"))
    save("views/v03_03_open.svg", nailed_box("open"))
    save("views/v03_03_empty.svg", nailed_box("empty"))
    spot("03_03", "lid")
    spot("03_03", "firewood")


def statues_view(state):
    o = closeup3()
    o += [rect(24, 820, 672, 116, P["floor3"], stroke=None), line(24, 820, 696, 820, sw=4)]
    o += statues(360, 820, 2.2, state)
    return o


def v03_04():
    save("views/v03_04_tied.svg", statues_view("tied"))
    save("views/v03_04_cut.svg", statues_view("cut"))
    save("views/v03_04_gone.svg", statues_view("gone"))
    spot("03_04", "wire")
    spot("03_04", "bag")


# ================================================================== 04_01: the ceiling fence

VASE_DIAL_X = [141, 287, 433, 579]


def ceiling(open_=0):
    o = [rect(0, 0, 720, 960, P["attic"], stroke=None)]
    for x in (0, 240, 480):
        o.append(poly([(x, 0), (x + 240, 0), (x + 120, 120)], P["beamd"], sw=3))
    o += [rect(0, 120, 720, 30, P["beam"], sw=4), rect(0, 840, 720, 120, P["beamd"], stroke=None), line(0, 840, 720, 840, sw=4)]
    o += [rect(60, 200, 600, 600, P["beam"], rx=10)]
    if open_ == 0:
        o += [rect(90, 230, 540, 540, P["night"], rx=6)]
        for x in range(120, 620, 60):
            o.append(line(x, 230, x, 770, stroke=P["metald"], sw=10))
        o += [rect(80, 420, 560, 200, P["metal"], rx=14, sw=5)]
    else:
        o += [rect(90, 230, 540, 540, P["sky"], rx=6)]
        for x, y, r in ((160, 300, 4), (560, 280, 3), (480, 360, 3), (200, 420, 3), (600, 460, 4)):
            o.append(star(x, y, r * 2.4, P["star"], sw=1.5))
        o.append(circle(360, 400 if open_ == 1 else 360, 110, P["moon"], sw=5))
        o += [rect(90, 600, 540, 170, P["sea"], stroke=None), path("M 90 650 Q 250 620 360 650 T 630 650", None, stroke=P["sea2"], sw=6)]
        if open_ == 1:
            o.append(g([rect(90, 230, 270, 540, P["metald"], rx=6, extra='fill-opacity="0.85"')], transform="rotate(-8 90 230)"))
        if open_ == 3:
            o.append(mouse(220, 800, 0.75, eyes="happy", body="#dcc7ae"))
            o.append(mouse(360, 800, 0.75, eyes="happy", hat=[(1, None)] * 4, cloak={"color": P["purple"], "buttons": CLOAK_BUTTONS}))
            o.append(mouse(500, 800, 0.75, eyes="happy", body="#ebe7f0"))
        o += [rect(90, 230, 540, 540, None, rx=6, sw=5)]
    return o


def v04_01():
    o = ceiling(0)
    for x in VASE_DIAL_X:
        o += dial_window(x, 500, 110)
    o += check_socket(360, 700, 56)
    save("views/v04_01.svg", o)
    for i, x in enumerate(VASE_DIAL_X):
        spot("04_01", "vase%d" % (i + 1))
    spot("04_01", "check")
    save("anim/clear_1.svg", ceiling(1))
    save("anim/clear_2.svg", ceiling(2))
    save("anim/clear_3.svg", ceiling(3))


def build():
    v03(); v03_01(); v03_01_01(); v03_02(); v03_03(); v03_04(); v04_01()
