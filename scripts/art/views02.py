"""Area 02: the fireplace room (behind the first room's door; it has the navy blue door)."""
import math
from lib import *
from items import draw_item
import items as it
from reg import save, spot, spot_rect, gives_in, state_picture, panel_bg, dial_window, check_socket, dots_label, night
from answers import PIN_AT_MARK, ERASER_LOCK, ERASER_SCALES, ERASER_SIZE, VASE_ORDER
from views01 import PHOTO_GRID, WINDOWS, PIN_MARKS, window_clue, drawer_open, get_view, chest_closeup, CHEST3, keyhole_view, BOOK_COVER, door, drawer_states

NAVY_CHEST = [gives_in("02_02_02_02_02"), gives_in("02_02_02_02_04"), gives_in("02_02_02_02_06")]   # the drawers' items

PIN_GRID = [["red", "blue", "yellow", "green"],                       # the map's pins, 3 rows of 4
            ["green", "yellow", "red", "blue"],
            ["blue", "red", "green", "yellow"]]
# mark -> (row, column) on the fireplace floor: mark i lies in row i, over the pin of its answer's colour
FLOOR_MARKS = {m: (i, PIN_GRID[i].index(c)) for i, (m, c) in enumerate(zip(PIN_MARKS, PIN_AT_MARK))}
ERASER_DESK = sorted(ERASER_SIZE.items(), key=lambda e: e[1])          # the erasers on the desk, smallest first
VASE_ROOM = [("round", "sunflower"), ("jug", "bell"), ("slim", "tulip"), ("square", "rose")]  # the room's vases, left to right
DRAWING = [dict(VASE_ROOM)[v] for v in VASE_ORDER]                     # the desk mouse's drawing, left to right
DESK_MOUSE = "#ebe7f0"
PIN_COLOURS = {"red": P["red"], "blue": P["blue"], "yellow": P["yellow"], "green": P["greenp"]}

GRID_X0, GRID_Y0, CELL = 140, 260, 110


def room2_wall():
    return wall_view(P["wall2"], P["wall2d"], P["trim2"], P["floor2"], P["floor2d"])


def closeup2():
    return closeup_bg(P["wall2"], P["wall2d"])


def knob_tracks(x0, y0, length, width):
    """The green chest's lock as its wider views draw it: the length track to the right of the corner
    (x0, y0), the width track up from it, each where the scene draws its knob (the lock's dials): the
    windows have the close-up tracks' shape."""
    hx, hy, hw, hh = H_TRACK
    vx, vy, vw, vh = V_TRACK
    tk = max(2, length * 0.025)
    th, tw = length * hh / float(hw), width * vw / float(vh)
    return [dial_slot("02_01_01_02", 1, [rect(x0, y0 - th / 2.0, length, th, P["cream"], stroke=None),
                                         rect(x0, y0 - tk / 2.0, length, tk, INK, rx=tk / 2.0, stroke=None)]),
            dial_slot("02_01_01_02", 2, [rect(x0 - tw / 2.0, y0 - width, tw, width, P["cream"], stroke=None),
                                         rect(x0 - tk / 2.0, y0 - width, tk, width, INK, rx=tk / 2.0, stroke=None)])]


def green_chest(x, y, w, h, tray=True):
    o = [rect(x + 12, y + h - 4, 26, 26, P["greend"]), rect(x + w - 38, y + h - 4, 26, 26, P["greend"]),
         rect(x, y, w, h, P["green"], rx=10), rect(x - 10, y - 14, w + 20, 18, P["greend"], rx=6),
         rect(x + 14, y + h * 0.3, w - 28, h * 0.6, P["greenl"], rx=8),
         rect(x + w * 0.28, y + h * 0.42, w * 0.44, h * 0.22, P["cream"], rx=6, sw=3)]
    o += knob_tracks(x + w * 0.33, y + h * 0.57, w * 0.34, h * 0.12)
    if tray:
        o += [rect(x + w * 0.2, y - 14 - h * 0.14, w * 0.6, h * 0.14, P["woodl"], rx=6),
              rect(x + w * 0.2 - 6, y - 14 - h * 0.17, w * 0.6 + 12, h * 0.05, P["wood"], rx=4),
              circle(x + w / 2.0, y - 14 - h * 0.17, 6, P["gold"], sw=2.5)]
    return o


# ================================================================== 02_01: the green chest and the way back

GREEN_CHEST_AT = (410, 440, 210, 260)


def v02_01():
    o = room2_wall()
    o += door(120, 200, 200, 500, P["woodd"], open_=True, beyond=P["wall1"])
    kind, where = WINDOWS["02_01"]
    bx, by = window_bee_pos(500, 200, kind, where, w=140)
    o.append(window_clue(kind, where, window(500, 200, kind, w=140) + [bee(bx, by, 0.9)]))
    o += green_chest(*GREEN_CHEST_AT)
    o.append(night(0.12))
    save("views/v02_01.svg", o)
    x, y, w, h = GREEN_CHEST_AT
    drawer_states("02_01", [(x + 14, y + h * 0.3, w - 28, h * 0.6)], [gives_in("02_01_01")], face=P["greenl"],
                  dark=P["greend"])
    spot("02_01", "doorway")
    spot("02_01", "green_chest")


def green_chest_view(state):
    o = closeup2()
    o += [rect(24, 800, 672, 136, P["floor2"], stroke=None), line(24, 800, 696, 800, sw=4)]
    o += [rect(100, 360, 520, 450, P["green"], rx=14), rect(80, 330, 560, 40, P["greend"], rx=10),
          rect(130, 800, 40, 40, P["greend"]), rect(550, 800, 40, 40, P["greend"])]
    # the lidded tray on top
    o += [rect(230, 220, 260, 110, P["woodl"], rx=10), rect(220, 200, 280, 34, P["wood"], rx=8), circle(360, 198, 10, P["gold"], sw=3)]
    if state == "closed":
        o += [rect(130, 440, 460, 330, P["greenl"], rx=12), rect(210, 470, 300, 170, P["cream"], rx=12, sw=4)]
        o += knob_tracks(250, 610, 230, 120)
        o += [circle(360, 720, 14, P["gold"], sw=3)]
    else:
        o += [rect(130, 440, 460, 330, P["greend"], rx=12),
              poly([(130, 700), (590, 700), (650, 880), (70, 880)], P["greenl"]), rect(70, 860, 580, 40, P["green"], rx=8)]
        if state == "open":
            o += it.nail_puller(360, 780, 0.8)
    return o


def v02_01_01():
    save("views/v02_01_01_closed.svg", green_chest_view("closed"))
    save("views/v02_01_01_open.svg", green_chest_view("open"))
    save("views/v02_01_01_empty.svg", green_chest_view("empty"))
    # the knife's handle shows under the tray's lid until the knife is taken
    state_picture("02_01_01", "knife_handle", (470, 250, 80, 40),
                  [rect(486, 262, 54, 16, P["woodd"], rx=6, sw=3), circle(530, 270, 3, P["metal"], stroke=None)])
    spot("02_01_01", "tray")
    spot("02_01_01", "lock")
    spot("02_01_01", "nail_puller")


def tray_view(state):
    o = closeup2()
    o += [rect(24, 640, 672, 296, P["green"], stroke=None), line(24, 640, 696, 640, sw=4)]
    if state == "closed":
        o += [rect(130, 400, 460, 250, P["woodl"], rx=12), rect(110, 350, 500, 70, P["wood"], rx=12), circle(360, 346, 18, P["gold"], sw=4)]
    else:
        o += [poly([(120, 400), (600, 400), (560, 170), (160, 170)], P["wood"]),
              rect(130, 400, 460, 250, P["woodl"], rx=12), rect(160, 420, 400, 200, P["woodd"], rx=8)]
        if state == "open":
            o += it.knife(360, 520, 1.4)
    return o


def v02_01_01_01():
    save("views/v02_01_01_01_closed.svg", tray_view("closed"))
    save("views/v02_01_01_01_open.svg", tray_view("open"))
    save("views/v02_01_01_01_empty.svg", tray_view("empty"))
    spot("02_01_01_01", "lid")
    spot("02_01_01_01", "knife")


H_TRACK = spot_rect("02_01_01_02", "length_knob")   # the tracks are their knobs' spots
V_TRACK = spot_rect("02_01_01_02", "width_knob")


def v02_01_01_02():
    o = panel_bg(P["greenl"], P["greend"])
    hx, hy, hw, hh = H_TRACK
    vx, vy, vw, vh = V_TRACK
    o += [rect(hx, hy + 18, hw, 24, P["woodd"], rx=12), rect(vx + 18, vy, 24, vh, P["woodd"], rx=12)]
    # the ticks hang on the track, well apart from their digits: a tick by a digit reads as a minus sign
    ticks = []
    for i in range(9):
        x = hx + 20 + i * 50
        ticks.append(((x, hy + 42), (x, hy + 54)))
        o += digits(str(i), x - 6, hy + 74, 24, sw=3.5)
        y = vy + vh - 20 - i * 50
        ticks.append(((vx + 42, y), (vx + 54, y)))
        o += digits(str(i), vx + 80, y - 12, 24, sw=3.5)
    o.append(segs(ticks, sw=3))
    # the corner where both rulers start
    o += [rect(vx + 4, hy + 4, 56, 56, P["cream"], rx=8, sw=3)]
    o += check_socket(450, 460)
    save("views/v02_01_01_02.svg", o)
    spot("02_01_01_02", "length_knob")
    spot("02_01_01_02", "width_knob")
    spot("02_01_01_02", "check")


# ================================================================== 02_02: the navy blue door, the photos, the chest

def photo_grid(x, y, w, h, gap):
    cw, ch = (w - 2 * gap) / 3.0, (h - gap) / 2.0
    o = []
    for i, icon in enumerate(PHOTO_GRID):
        cx, cy = x + (i % 3) * (cw + gap), y + (i // 3) * (ch + gap)
        o += [rect(cx - 6, cy - 6, cw + 12, ch + 12, P["woodd"], rx=3, sw=3)] + photo(icon, cx, cy, cw, ch)
    return o


def navy_lock_panel(x, y, w, h):
    o = [rect(x, y, w, h, P["metal"], rx=6, sw=3)]
    cw, ch = (w - 16) / 3.0, (h - 12) / 2.0
    for i in range(6):
        o.append(rect(x + 4 + (i % 3) * (cw + 4), y + 4 + (i // 3) * (ch + 4), cw, ch, P["cream"], rx=2, sw=2))
    return o


NAVY_CHEST_AT = (425, 440, 190, 260)


def door_solved(view, x, y, w, h, panel):
    """The navy door once its photo lock is solved: the panel lit green and a gap of light along the
    door's edge, where it now gives."""
    px, py, pw, ph = panel
    o = navy_lock_panel(px, py, pw, ph)
    o += [rect(px + 3, py + 3, pw - 6, ph - 6, P["greenp"], rx=3, stroke=None, extra='fill-opacity="0.55"')]
    o += [rect(x + w - max(5, w * 0.03), y + 4, max(5, w * 0.03), h - 8, P["lamp"], sw=2)]
    state_picture(view, "door_solved", (min(x + w - 12, px) - 4, y - 4, max(x + w, px + pw) - min(x + w - 12, px) + 8, h + 8), o)


def v02_02():
    o = room2_wall()
    o += door(120, 190, 200, 510, P["navy"], keyhole=False, lock_panel=navy_lock_panel(250, 420, 54, 40))
    o += photo_grid(420, 150, 200, 170, 10)
    o += chest(*NAVY_CHEST_AT, 3, lock=NAVY_LOCKS, color=P["wood"])
    o.append(lamp(230, 26, 0.8))
    o.append(night(0.12))
    save("views/v02_02.svg", o)
    drawer_states("02_02", [chest_drawer(*NAVY_CHEST_AT, 3, i) for i in range(3)], NAVY_CHEST)
    door_solved("02_02", 120, 190, 200, 510, (250, 420, 54, 40))
    spot("02_02", "navy_door")
    spot("02_02", "photos_and_chest")


def mark_erasers(cx, cy, dh):
    # each eraser lies in its tray, shaped as the close-up's (148 x 84), at the size its dial gives it
    o = [rect(cx - 160, cy - 46, 320, 92, P["cream"], rx=10, sw=3)]
    for i in range(len(ERASER_LOCK)):
        o.append(dial_slot("02_02_02_02_01", i + 1, [rect(cx - 100 + i * 100 - 37, cy - 21, 74, 42, P["white"], rx=5, sw=2.5)]))
    return o


def mark_keyhole_heart(cx, cy, dh):
    return [thing("keyhole", "heart", [heart(cx, cy + 4, 52, P["metal"]), circle(cx, cy - 10, 11, INK, stroke=None),
                                       poly([(cx - 7, cy - 4), (cx + 7, cy - 4), (cx + 10, cy + 26), (cx - 10, cy + 26)], INK, stroke=None)])]


def mark_poles(cx, cy, dh):
    o = [rect(cx - 160, cy - 50, 320, 100, P["cream"], rx=10, sw=3)]
    for i in range(3):
        o.append(dial_slot("02_02_02_02_05", i + 1, [circle(cx - 100 + i * 100, cy, 38, P["white"], sw=3)]))
    return o


NAVY_CHEST_CLOSE = (150, 450, 420, 400)


def v02_02_02():
    o = closeup2()
    o += photo_grid(150, 80, 420, 270, 20)
    o += chest(*NAVY_CHEST_CLOSE, 3, lock=NAVY_LOCKS, legs=False)
    save("views/v02_02_02.svg", o)
    drawer_states("02_02_02", [chest_drawer(*NAVY_CHEST_CLOSE, 3, i) for i in range(3)], NAVY_CHEST)
    spot("02_02_02", "photos")
    spot("02_02_02", "chest")


def v02_02_02_01():
    o = closeup2()
    o += photo_grid(80, 170, 560, 560, 40)
    save("views/v02_02_02_01.svg", o)


def v02_02_02_02():
    o, rects = chest_closeup(3, [mark_erasers, mark_keyhole_heart, mark_poles])
    o[0:2] = closeup2()
    save("views/v02_02_02_02.svg", o)
    drawer_states("02_02_02_02", rects, NAVY_CHEST)
    spot("02_02_02_02", "top_drawer")
    spot("02_02_02_02", "middle_drawer")
    spot("02_02_02_02", "bottom_drawer")


NAVY_LOCKS = {0: (mark_erasers, 213), 1: (mark_keyhole_heart, 213), 2: (mark_poles, 213)}
LOCK3_X = [185, 360, 535]


def v02_02_02_02_01():
    o = panel_bg()
    for x in LOCK3_X:
        o += [rect(x - 82, 370, 164, 100, P["woodd"], rx=14, sw=4), rect(x - 74, 378, 148, 84, P["cream"], rx=10, sw=3)]
    # the three sizes an eraser can take: small, middle, large
    for i, sc in enumerate(ERASER_SCALES):
        o.append(dashed_rect(250 + i * 110 - 50 * sc, 600 - 25 * sc, 100 * sc, 50 * sc, 6, 5, sw=3))
    o += check_socket(360, 760)
    save("views/v02_02_02_02_01.svg", o)
    for i, x in enumerate(LOCK3_X):
        spot("02_02_02_02_01", "eraser_" + ERASER_LOCK[i])
    spot("02_02_02_02_01", "check")


def v02_02_02_02_05():
    o = panel_bg()
    for x in LOCK3_X:
        o += [circle(x, 420, 80, P["woodd"], sw=4), circle(x, 420, 70, P["cream"], sw=3)]
        for a in range(0, 360, 45):
            o.append(circle(x + 76 * math.sin(math.radians(a)), 420 - 76 * math.cos(math.radians(a)), 3, P["cream"], stroke=None))
    o += [line(360, 250, 360, 200, sw=5), poly([(344, 214), (376, 214), (360, 188)], INK)]
    o += check_socket(360, 720)
    save("views/v02_02_02_02_05.svg", o)
    for i, x in enumerate(LOCK3_X):
        kind = ("ball", "star", "flag")[i]
        spot("02_02_02_02_05", "pole_" + kind)
    spot("02_02_02_02_05", "check")


def v02_02_02_02_keys():
    save("views/v02_02_02_02_03.svg", keyhole_view(P["metal"], bg=closeup2, plate="heart"))
    save("anim/key2.svg", keyhole_view(P["metal"], 22, bg=closeup2, plate="heart"))
    spot("02_02_02_02_03", "keyhole")


def v02_02_02_02_opened():
    get_view("02_02_02_02_02", "cloak", 360, 560, 1.5, bg=closeup2)
    get_view("02_02_02_02_04", "screwdriver", 360, 560, 1.5, bg=closeup2)
    get_view("02_02_02_02_06", "nippers", 360, 560, 1.5, bg=closeup2)


def navy_door_view(opening=0):
    o = closeup2()
    if opening == 0:
        o += door(170, 90, 380, 780, P["navy"], keyhole=False, lock_panel=navy_lock_panel(420, 430, 110, 90))
    else:
        o += [rect(154, 74, 412, 796, P["cream"], rx=6), rect(170, 90, 380, 780, P["wall3"]),
              rect(170, 680, 380, 190, P["floor3"], stroke=None), rect(170, 90, 380, 780, None, sw=4)]
        if opening == 1:
            o.append(poly([(170, 90), (460, 70), (460, 890), (170, 870)], P["navy"]))
        else:
            o += [rect(330, 460, 60, 200, P["metald"], rx=20), circle(360, 440, 30, P["metald"])]
            o.append(poly([(170, 90), (260, 100), (260, 860), (170, 870)], P["navy"]))
    return o


def v02_02_01():
    save("views/v02_02_01.svg", navy_door_view(0))
    door_solved("02_02_01", 170, 90, 380, 780, (420, 430, 110, 90))
    save("anim/door2_1.svg", navy_door_view(1))
    save("anim/door2_2.svg", navy_door_view(2))
    spot("02_02_01", "lock")
    spot("02_02_01", "door")


ORDER_GRID = [(185, 380), (360, 380), (535, 380), (185, 560), (360, 560), (535, 560)]
ORDER_CIRCLES = [210, 310, 410, 510]


def v02_02_01_01():
    o = panel_bg(P["navyl"], P["navyd"])
    for x in ORDER_CIRCLES:
        o.append(circle(x, 180, 30, P["navyd"], sw=4))
    o += [rect(80, 280, 560, 380, P["metal"], rx=20, sw=5)]
    for x, y in ORDER_GRID:
        o += [rect(x - 78, y - 70, 156, 140, P["woodd"], rx=6, sw=4), rect(x - 64, y - 56, 128, 112, P["cream"], rx=4, sw=3)]
    o += check_socket(360, 790)
    save("views/v02_02_01_01.svg", o)
    for i, x in enumerate(ORDER_CIRCLES):
        spot("02_02_01_01", "circle%d" % (i + 1))
    for i, (x, y) in enumerate(ORDER_GRID):
        spot("02_02_01_01", "frame%d" % (i + 1))
    spot("02_02_01_01", "answer")


# ================================================================== 02_03: the fireplace and the map

def fireplace(x, y, w, h, state="empty", s=1.0):
    """A brick fireplace; state: empty, wood or lit."""
    o = [rect(x, y, w, h, P["red"], rx=6), rect(x - 16 * s, y - 24 * s, w + 32 * s, 30 * s, P["woodd"], rx=6)]
    o.append(segs([((x + 2, y + i * h / 8.0), (x + w - 2, y + i * h / 8.0)) for i in range(1, 8)], stroke=P["fire3"], sw=2))
    ox, oy, ow, oh = x + w * 0.16, y + h * 0.22, w * 0.68, h * 0.78
    o += [path("M %s %s L %s %s A %s %s 0 0 1 %s %s L %s %s Z" % (f(ox), f(oy + oh), f(ox), f(oy + ow * 0.3), f(ow / 2.0), f(ow * 0.3),
                                                                 f(ox + ow), f(oy + ow * 0.3), f(ox + ow), f(oy + oh)), P["ash"])]
    if state in ("wood", "lit"):
        for dx, dy in ((-0.18, 0), (0.18, 0), (0, -0.07)):
            lx, ly = ox + ow * (0.5 + dx), oy + oh * (0.9 + dy)
            o += [rect(lx - ow * 0.2, ly - oh * 0.04, ow * 0.4, oh * 0.08, P["woodd"], rx=oh * 0.04)]
    if state == "lit":
        o += [ellipse(ox + ow / 2.0, oy + oh * 0.7, ow * 0.45, oh * 0.35, P["fire"], stroke=None, extra='fill-opacity="0.35"')]
        for dx, sz in ((-0.2, 0.8), (0.0, 1.2), (0.2, 0.9)):
            o += it.flame(ox + ow * (0.5 + dx), oy + oh * 0.86, s * oh / 220.0, sz)
    return o


FIREPLACE_AT = (210, 360, 300, 340)


def fire_states(view, at, s):
    """The firewood laid in and the fire lit, drawn over `view` as the fireplace's close-up shows them."""
    x, y, w, h = at
    box = (x + w * 0.16 - 2, y + h * 0.22 - 2, w * 0.68 + 4, h * 0.78 + 4)
    inner = lambda state: [g(fireplace(x, y, w, h, state, s)[2:])]
    state_picture(view, "wood", box, inner("wood"))
    state_picture(view, "fire", box, inner("lit"))


def v02_03():
    o = room2_wall()
    o += [rect(95, 135, 210, 170, P["woodd"], rx=4), rect(105, 145, 190, 150, P["paper"], sw=3)]
    o += [path("M 105 220 Q 160 190 200 230 T 295 210 L 295 295 L 105 295 Z", P["bluel"], sw=3)]
    for r in range(3):
        for c in range(4):
            o.append(pin_head(PIN_GRID[r][c], 135 + c * 43, 175 + r * 42, 9, sw=2))
    o += fireplace(*FIREPLACE_AT, "empty", 0.8)
    o += [rect(560, 140, 70, 90, P["woodl"], rx=30), circle(595, 180, 24, P["cream"], sw=3), line(595, 180, 595, 164, sw=3), line(595, 180, 606, 186, sw=3)]
    o.append(night(0.12))
    save("views/v02_03.svg", o)
    fire_states("02_03", FIREPLACE_AT, 0.8)
    spot("02_03", "map")
    spot("02_03", "fireplace")


def v02_03_01():
    o = closeup2()
    o += [rect(70, 110, 580, 640, P["woodd"], rx=8), rect(90, 130, 540, 600, P["paper"], sw=4)]
    o += [path("M 90 420 Q 200 360 300 430 T 520 400 T 630 440 L 630 730 L 90 730 Z", P["bluel"], sw=3),
          path("M 90 560 Q 260 520 380 600 T 630 580", None, stroke=P["blue"], sw=3)]
    # the grid and the crescent in its top-left corner
    o.append(crescent(GRID_X0 - 10, GRID_Y0 - 60, 24, P["moon"], sw=3))
    o += [dashed([a, b], 8, 6, sw=2) for a, b in
          [((GRID_X0 + i * CELL, GRID_Y0), (GRID_X0 + i * CELL, GRID_Y0 + 3 * CELL)) for i in range(5)] +
          [((GRID_X0, GRID_Y0 + i * CELL), (GRID_X0 + 4 * CELL, GRID_Y0 + i * CELL)) for i in range(4)]]
    for r in range(3):
        for c in range(4):
            cx, cy = GRID_X0 + c * CELL + CELL / 2.0, GRID_Y0 + r * CELL + CELL / 2.0
            pin = [line(cx, cy, cx + 10, cy + 34, sw=5), pin_head(PIN_GRID[r][c], cx, cy, 26)]
            marked = [m for m, at in FLOOR_MARKS.items() if at == (r, c)]
            # the pin in the cell of a floor mark is the shelf lock's answer for that mark
            o += [clue(PIN_MARKS.index(marked[0]) + 1, PIN_GRID[r][c], pin)] if marked else pin
    save("views/v02_03_01.svg", o)


def fence_in_fireplace():
    o = [rect(240, 300, 240, 110, P["metald"], rx=8)]
    for i in range(7):
        o.append(line(260 + i * 33, 305, 260 + i * 33, 405, stroke=P["metal"], sw=6))
    for sx, sy in ((252, 312), (468, 312), (252, 398), (468, 398)):
        o.append(circle(sx, sy, 7, P["metal"], sw=2.5))
    return o


def fence_open_in_fireplace(pencil):
    """The fence above the fire once the screwdriver has opened it: it hangs aside from its top
    screws, and the ladder's foot shows in the chimney, with the pencil on it until it is taken."""
    o = [rect(240, 300, 240, 110, P["night"], rx=8)]
    o += [line(290, 300, 290, 410, stroke=P["woodd"], sw=9), line(430, 300, 430, 410, stroke=P["woodd"], sw=9)]
    o += [rect(290, y, 140, 8, P["wood"], rx=2, sw=2) for y in (322, 362, 398)]
    if pencil:
        o += it.pencil(360, 350, 0.3)
    o.append(g([rect(440, 296, 60, 118, P["metald"], rx=6)] + [line(452 + i * 12, 302, 452 + i * 12, 408, stroke=P["metal"], sw=4)
                                                            for i in range(4)], transform="rotate(12 470 300)"))
    return o


def fireplace_view(state):
    o = closeup2()
    o += [rect(24, 720, 672, 216, P["floor2"], stroke=None)]
    # the hearth: a raised stone slab, its tiles carrying the floor's marks; the fire lights them up
    o += [rect(70, 722, 580, 170, P["floor3d"], rx=8), rect(70, 878, 580, 18, P["floor3"], rx=4, sw=3)]
    for r in range(2):
        for c in range(6):
            o.append(rect(90 + c * 90, 730 + r * 70, 90, 70, P["floor2d"] if (r + c) % 2 else P["floor2"], sw=2))
    # the tiled square of the floor's close-up set into it, its marks dark until the fire is lit
    gx, gy, gw, gh = FLOOR_GRID
    o.append(scaled([g(floor_grid(state == "lit"), transform="translate(%s %s)" % (f(-gx - gw / 2.0), f(-gy - gh / 2.0)))],
                    360, 805, 0.38))
    o += fireplace(80, 150, 560, 580, state, 1.3)
    o += fence_in_fireplace()
    if state == "lit":
        o.append(shade(24, 720, 672, 216, 0.18, P["fire2"]))
    return o


def v02_03_03():
    save("views/v02_03_03_empty.svg", fireplace_view("empty"))
    save("views/v02_03_03_wood.svg", fireplace_view("wood"))
    save("views/v02_03_03_lit.svg", fireplace_view("lit"))
    state_picture("02_03_03", "fence_open", (230, 286, 280, 134), fence_open_in_fireplace(True))
    state_picture("02_03_03", "fence_empty", (230, 286, 280, 134), fence_open_in_fireplace(False))
    spot("02_03_03", "hearth")
    spot("02_03_03", "fence")
    spot("02_03_03", "floor")


def fire_frames():
    save("anim/fire_1.svg", fireplace_view("wood") + it.flame(360, 690, 0.6, 0.8))
    save("anim/fire_2.svg", fireplace_view("wood") + it.flame(330, 700, 1.0, 0.9) + it.flame(400, 700, 0.9, 0.8))
    save("anim/fire_3.svg", fireplace_view("lit") + [shade(0, 0, 720, 960, 0.12, P["fire2"])])


FLOOR_GRID = (GRID_X0 - 30, GRID_Y0 - 30, 4 * CELL + 60, 3 * CELL + 60)


def floor_grid(lit):
    """The fireplace floor's tiles and marks as its close-up shows them; unlit, the marks stay dark."""
    o = [rect(*FLOOR_GRID, P["floor2d"], rx=6)]
    for r in range(3):
        for c in range(4):
            o.append(rect(GRID_X0 + c * CELL, GRID_Y0 + r * CELL, CELL, CELL, P["floor2"] if (r + c) % 2 == 0 else "#7d6353", sw=3))
    for mark, (r, c) in FLOOR_MARKS.items():
        o += floor_mark(mark, GRID_X0 + c * CELL + CELL / 2.0, GRID_Y0 + r * CELL + CELL / 2.0, 36,
                        None if lit else "#6a5245")
    return o


def v02_03_03_01():
    o = closeup2()
    o += [rect(24, 24, 672, 130, P["red"], stroke=None), rect(200, 24, 320, 130, P["ash"], stroke=None),
          ellipse(360, 150, 200, 60, P["fire"], stroke=None, extra='fill-opacity="0.5"')]
    o += it.flame(320, 150, 0.7) + it.flame(400, 150, 0.6)
    o += floor_grid(True)
    o.append(crescent(GRID_X0 - 10, GRID_Y0 - 60, 24, P["moon"], sw=3))
    o.append(shade(24, 154, 672, 782, 0.12, P["fire2"]))
    save("views/v02_03_03_01.svg", o)


def chimney(state):
    o = [rect(0, 0, 720, 960, P["ash"], stroke=None)]
    # the bricks: one path of mortar lines
    sg = [((0, r * 80), (720, r * 80)) for r in range(1, 12)]
    sg += [((c * 160 - (80 if r % 2 else 0), r * 80), (c * 160 - (80 if r % 2 else 0), r * 80 + 80)) for r in range(12) for c in range(1, 6)]
    o.append(segs(sg, stroke=INK, sw=3))
    if state == "closed":
        o += [rect(130, 160, 460, 560, P["metald"], rx=12)]
        o.append(segs([((165 + i * 49, 175), (165 + i * 49, 705)) for i in range(9)] + [((140, y), (580, y)) for y in (300, 560)],
                      stroke=P["metal"], sw=10))
        for sx, sy in ((160, 190), (560, 190), (160, 690), (560, 690)):
            o += [circle(sx, sy, 16, P["metal"], sw=3), line(sx - 10, sy, sx + 10, sy, sw=3)]
    else:
        # the ladder up the chimney; the fence leans aside
        o += [rect(240, 26, 240, 130, P["beamd"], rx=6), rect(256, 40, 208, 102, P["moonglow"], rx=4, sw=3),
              circle(400, 78, 18, P["moon"], sw=3)]
        o += [line(270, 40, 270, 900, stroke=P["woodd"], sw=22), line(450, 40, 450, 900, stroke=P["woodd"], sw=22)]
        # the hatch's lid, swung up against the chimney wall, with its ring handle
        o += [poly([(480, 30), (600, 10), (600, 150), (480, 150)], P["beam"]), circle(560, 84, 12, None, stroke=P["gold"], sw=5)]
        for y in range(80, 900, 110):
            o.append(rect(270, y, 180, 16, P["wood"], rx=4, sw=3))
        o += [g([rect(560, 300, 130, 520, P["metald"], rx=10)] + [line(580 + i * 22, 310, 580 + i * 22, 810, stroke=P["metal"], sw=6) for i in range(5)],
                transform="rotate(6 620 560)")]
        if state == "open":
            o += [line(360, 410, 360, 440, sw=3)] + it.pencil(360, 510, 0.8)
    return o


def v02_03_03_02():
    save("views/v02_03_03_02_closed.svg", chimney("closed"))
    save("views/v02_03_03_02_open.svg", chimney("open"))
    save("views/v02_03_03_02_empty.svg", chimney("empty"))
    # the fire under the fence, once lit, whichever way the fence stands; the middle stays clear
    # for the back button
    state_picture("02_03_03_02", "fire", (0, 820, 720, 140),
                  [rect(0, 840, 720, 120, P["fire3"], stroke=None, extra='fill-opacity="0.45"')] +
                  [s for i, x in enumerate((100, 220, 500, 620)) for s in it.flame(x, 962, 1.6, 0.8 if i % 3 == 0 else 1.0)])
    spot("02_03_03_02", "fence")
    spot("02_03_03_02", "pencil")
    spot("02_03_03_02", "up")


# ================================================================== 02_04: the desk mouse and the vases

def v02_04():
    o = room2_wall()
    kind, where = WINDOWS["02_04"]
    bx, by = window_bee_pos(190, 210, kind, where, w=120)
    o.append(window_clue(kind, where, window(190, 210, kind, w=120) + [bee(bx, by, 0.9)]))
    # the cabinet with the vases
    o += [rect(90, 560, 190, 140, P["woodl"], rx=6), rect(82, 548, 206, 16, P["woodd"], rx=4), line(185, 570, 185, 690, sw=3)]
    for i, (vk, fl) in enumerate(VASE_ROOM):
        x = 112 + i * 49
        o.append(flower(fl, x, 520, 0.45))
        o.append(vase(vk, x, 548, 0.34))
    # the desk, the chair and the desk mouse seen from behind
    o += [line(600, 470, 600, 350, sw=2), circle(600, 320, 34, P["red"], sw=3)]
    o.append(thing("desk", "green_box", [rect(330, 520, 290, 28, P["woodd"], rx=6), rect(345, 548, 24, 152, P["woodd"]),
                                         rect(580, 548, 24, 152, P["woodd"]), rect(560, 470, 40, 50, P["green"], rx=4)]))
    o.append(mouse(470, 610, 0.62, back=True, body=DESK_MOUSE, tail_side=-1))
    o += [rect(410, 600, 120, 20, P["wood"], rx=4), rect(420, 620, 14, 80, P["wood"]), rect(506, 620, 14, 80, P["wood"])]
    o.append(night(0.12))
    save("views/v02_04.svg", o)
    # the desk mouse's close-up, seen from the room: the balloon popped, the tea on the desk, the drawing
    state_picture("02_04", "balloon_popped", (560, 270, 80, 250),
                  [rect(560, 270, 80, 250, P["wall2"], stroke=None), path("M 600 470 Q 612 440 596 420", None, sw=2),
                   poly([(590, 420), (604, 412), (602, 428)], P["red"], sw=2)])
    state_picture("02_04", "tea", (440, 470, 60, 52), [teacup(470, 500, 0.3, tea=P["teal"], lemon=True, steam=True)])
    state_picture("02_04", "drawing", (366, 500, 84, 22),
                  [rect(370, 504, 76, 14, P["paper"], sw=2)] + [circle(380 + i * 19, 511, 4, c, sw=1.5)
                                                              for i, c in enumerate((P["yellow"], P["pink"], P["red"], P["purple"]))])
    spot("02_04", "vases")
    spot("02_04", "desk_mouse")


def v02_04_01():
    o = closeup2()
    o += [rect(24, 700, 672, 236, P["woodl"], stroke=None), rect(24, 690, 672, 24, P["woodd"], stroke=None), line(24, 690, 696, 690, sw=4)]
    for i, (vk, fl) in enumerate(VASE_ROOM):
        x = 135 + i * 150
        # the vase holding the drawing's n-th flower is the ceiling lock's n-th vase
        o.append(clue(DRAWING.index(fl) + 1, vk, [flower(fl, x, 560, 1.3), vase(vk, x, 690, 1.0)]))
    save("views/v02_04_01.svg", o)


def emblem(kind, cx, cy, r):
    """The book emblems: star, moon, fish, shell (gold on the navy cover)."""
    if kind == "star":
        return [star(cx, cy, r * 1.1, P["gold"], sw=3)]
    if kind == "moon":
        return [crescent(cx, cy, r, P["gold"], sw=3)]
    if kind == "fish":
        return [ellipse(cx - r * 0.15, cy, r * 0.8, r * 0.48, P["gold"], sw=3),
                poly([(cx + r * 0.55, cy), (cx + r * 1.1, cy - r * 0.45), (cx + r * 1.1, cy + r * 0.45)], P["gold"], sw=3),
                circle(cx - r * 0.55, cy - r * 0.08, r * 0.1, INK, stroke=None)]
    if kind == "shell":
        return [path("M %s %s Q %s %s %s %s Q %s %s %s %s Z" % (f(cx - r), f(cy + r * 0.6), f(cx - r), f(cy - r), f(cx), f(cy - r),
                                                               f(cx + r), f(cy - r), f(cx + r), f(cy + r * 0.6)), P["gold"], sw=3),
                line(cx, cy + r * 0.6, cx, cy - r * 0.8, sw=2.5), line(cx, cy + r * 0.6, cx - r * 0.6, cy - r * 0.6, sw=2.5),
                line(cx, cy + r * 0.6, cx + r * 0.6, cy - r * 0.6, sw=2.5)]
    raise KeyError(kind)


def dream_cover(cx, cy, w, h):
    o = [rect(cx - w / 2.0, cy - h / 2.0, w, h, P["navy"], rx=10, sw=5),
         rect(cx - w / 2.0 + 6, cy - h / 2.0 + 6, w * 0.12, h - 12, P["navyd"], stroke=None),
         rect(cx - w * 0.3, cy - h * 0.44, w * 0.7, h * 0.88, None, rx=6, stroke=P["gold"], sw=3)]
    for i, em in enumerate(BOOK_COVER):
        o.append(clue(i + 1, em, emblem(em, cx + w * 0.05, cy - h * 0.3 + i * h * 0.3, h * 0.1)))
    return o


def desk_view(state, dream=0):
    o = closeup2()
    o.append(rect(24, 24, 672, 560, P["wall2"], stroke=None))
    eyes = {"no1": "closed", "no2": "wide", "no4": "happy", "no5": "open"}[state]
    mouth = {"no1": "flat", "no2": "o", "no4": "smile", "no5": "smile"}[state]
    if state == "no1":
        o += [line(570, 620, 560, 310, sw=3), circle(560, 230, 80, P["red"]), poly([(550, 306), (570, 306), (560, 322)], P["red"], sw=3),
              ellipse(530, 200, 18, 30, P["redl"], stroke=None)]
    elif state == "no2":
        o += [path("M 570 620 Q 590 560 560 520", None, sw=3), poly([(550, 520), (575, 505), (570, 530)], P["red"], sw=3)]
    o.append(mouse(340, 640, 1.4, eyes=eyes, mouth=mouth, body=DESK_MOUSE, arms="front" if state == "no5" else "down"))
    if state == "no1" and dream == 0:
        for (x, y, sz) in ((440, 250, 22), (470, 196, 30), (505, 130, 38)):
            o.append(pline([(x, y), (x + sz, y), (x, y + sz), (x + sz, y + sz)], sw=4))
    # the green box stands by the balloon's string, as the room shows it
    o.append(thing("desk", "green_box", [rect(40, 620, 640, 46, P["woodl"], rx=8), rect(56, 666, 608, 230, P["wood"], rx=6),
                                         rect(90, 700, 250, 150, P["woodl"], rx=6, sw=3), circle(215, 775, 10, P["gold"], sw=3),
                                         rect(478, 512, 88, 110, P["green"], rx=8)]))
    if state in ("no4", "no5"):
        o += eraser("dots", 110, 640, 60, 28) + eraser("star", 180, 640, 80, 36) + eraser("stripes", 265, 638, 100, 44)
        o.append(teacup(590, 600, 0.6, tea=P["teal"], lemon=True, steam=True))
    if state == "no5":
        o += [rect(390, 626, 170, 34, P["paper"], sw=3), circle(420, 642, 8, P["yellow"], sw=2), circle(460, 642, 8, P["pink"], sw=2),
              circle(500, 642, 8, P["red"], sw=2), circle(540, 642, 8, P["purple"], sw=2)]
        o += it.pencil(440, 590, 0.45)
    if dream:
        o += [circle(430, 330, 12, P["white"]), circle(465, 280, 20, P["white"])]
        if dream == 2:
            o += [ellipse(540, 170, 150, 120, P["white"]), rect(490, 110, 100, 120, P["navy"], rx=8), rect(492, 112, 16, 116, P["navyd"], stroke=None)]
    return o


def v02_04_02():
    for st in ("no1", "no2", "no4", "no5"):
        save("views/v02_04_02_%s.svg" % st, desk_view(st))
    save("anim/dream_1.svg", desk_view("no1", 1))
    save("anim/dream_2.svg", desk_view("no1", 2))
    # the dream's balloon stays inside the close-up's frame (24..696), cover and all
    save("anim/dream_3.svg", desk_view("no1", 1) + [ellipse(445, 320, 235, 285, P["white"])] + dream_cover(445, 320, 260, 420))
    spot("02_04_02", "balloon")
    spot("02_04_02", "mouse")
    spot("02_04_02", "erasers")
    spot("02_04_02", "drawing")


def balloon_view(state):
    o = closeup2()
    o += [rect(24, 760, 672, 176, P["woodl"], stroke=None), line(24, 760, 696, 760, sw=4),
          rect(300, 740, 120, 30, P["woodd"], rx=6)]
    if state in ("whole", "dart"):
        o += [path("M 360 740 Q 330 660 360 580", None, sw=4), circle(360, 360, 190, P["red"], sw=6),
              poly([(344, 548), (376, 548), (360, 574)], P["red"]), ellipse(290, 280, 36, 60, P["redl"], stroke=None)]
        if state == "dart":
            o += [g(it.dart(580, 170, 1.0), transform="rotate(180 580 170)")]
    elif state == "pop":
        o += [star(360, 360, 230, P["yellowl"], n=10, inner=0.55), star(360, 360, 140, P["white"], n=10, inner=0.5),
              path("M 360 740 Q 330 660 360 580", None, sw=4)]
    else:
        o += [path("M 360 740 Q 330 660 350 600 Q 370 560 340 540", None, sw=4)]
        for (x, y, rot) in ((300, 520, 20), (420, 500, -30), (380, 560, 60)):
            o.append(poly([(x, y), (x + 40, y + 10), (x + 20, y + 36)], P["red"], extra='transform="rotate(%d %d %d)"' % (rot, x, y)))
    return o


def v02_04_02_01():
    save("views/v02_04_02_01_before.svg", balloon_view("whole"))
    save("views/v02_04_02_01_after.svg", balloon_view("burst"))
    save("anim/balloon_1.svg", balloon_view("dart"))
    save("anim/balloon_2.svg", balloon_view("pop"))
    spot("02_04_02_01", "balloon")


def v02_04_02_02():
    o = closeup2()
    o += [rect(24, 24, 672, 912, P["woodl"], rx=30, sw=5)]
    for i in range(6):
        o.append(line(24, 150 + i * 140, 696, 150 + i * 140, stroke=P["wood"], sw=3))
    for (kind, sc), x in zip(ERASER_DESK, (132, 316, 544)):
        o += eraser(kind, x, 360, 220 * sc, 110 * sc)
    o.append(rect(180, 620, 360, 180, P["paper"], rx=6, sw=4))
    save("views/v02_04_02_02.svg", o)


def v02_04_02_03():
    o = closeup2()
    o += [rect(60, 110, 600, 740, P["paper"], rx=8, sw=5), line(90, 700, 630, 700, stroke=P["greenp"], sw=8)]
    o.append(circle(560, 200, 40, P["yellow"], sw=4))
    for i, fl in enumerate(DRAWING):
        o.append(flower(fl, 150 + i * 140, 700, 1.5))
    o.append(mouse(600, 830, 0.25, eyes="happy", body=DESK_MOUSE))
    save("views/v02_04_02_03.svg", o)


def build():
    v02_01(); v02_01_01(); v02_01_01_01(); v02_01_01_02()
    v02_02(); v02_02_02(); v02_02_02_01(); v02_02_02_02(); v02_02_02_02_01(); v02_02_02_02_05(); v02_02_02_02_keys()
    v02_02_02_02_opened(); v02_02_01(); v02_02_01_01()
    v02_03(); v02_03_01(); v02_03_03(); fire_frames(); v02_03_03_01(); v02_03_03_02()
    v02_04(); v02_04_01(); v02_04_02(); v02_04_02_01(); v02_04_02_02(); v02_04_02_03()
