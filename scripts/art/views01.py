"""Area 01: the first room with the entrance."""
from lib import *
from items import draw_item
import items as it
from reg import save, spot, gives, gives_in, state_picture, dial_values, panel_bg, dial_window, check_socket, dots_label, night

# ------------------------------------------------------------------ the clues' values (content/stage/puzzles.json)
from answers import (CAKE_HEIGHT, SUGAR_VALUES, SUGAR_ORDER, VINE_TILES, FLAG_ORDER, FLAG_BUTTONS,  # noqa: F401
                     WINDOW_VALUES, WINDOW_AT, BOOK_VALUES, BOOK_COVER, PHOTO_ORDER, FOAM, POLES, CLOAK_BUTTONS,
                     PIN_MARKS)
FLAG_X = {"red": 120, "blue": 220, "yellow": 460, "green": 560}
# where each window's bee sits, wall by wall; the frame there is the window lock's answer for that side
WINDOW_BEES = {"01_02": "left", "01_04": "top", "02_01": "bottom", "02_04": "right"}
WINDOWS = {wall: (WINDOW_AT[side], side) for wall, side in WINDOW_BEES.items()}
PHOTO_GRID = ["moon", "shell", "boat", "fish", "lighthouse", "crab"]   # the wall photos, row by row (2 rows of 3)
HAT_TAGS = [PHOTO_GRID[n - 1] for n in PHOTO_ORDER]                    # tags 1..4 of the sofa mouse's hat

TABLE_MOUSE = "#dcc7ae"
WINDOW_DIALS = list(WINDOW_AT)   # the window lock's dials, in order


def window_clue(kind, where, shapes):
    """A room's window with its bee: the clue for the window lock's dial on the bee's side."""
    return clue(WINDOW_DIALS.index(where) + 1, kind, shapes)
SOFA_MOUSE = P["mouse"]


def room1_wall():
    return wall_view(P["wall1"], P["wall1d"], P["trim1"], P["floor1"], P["floor1d"])


def closeup1():
    return closeup_bg(P["wall1"], P["wall1d"])


def unlock_frame_cover():
    return []


# ================================================================== 01_01: the model and the first room's chest

GEAR_AXLES = [(270, 460, 100), (470, 500, 78)]   # the gear panel's axles seen close: centre, ring radius
GEAR_PANEL = (130, 240, 460, 480)                  # the panel behind them


def gear_hatch(x, y, w, h):
    """The gear panel of 01_01_01_02 fitted into the hatch (x, y, w, h): the axles' rings, empty.
    Returns the shapes and, per gear, its centre and scale there."""
    px, py, pw, ph = GEAR_PANEL
    s = min(w / float(pw), h / float(ph))
    ox, oy = x + (w - pw * s) / 2.0 - px * s, y + (h - ph * s) / 2.0 - py * s
    o = [rect(x, y, w, h, P["metald"], rx=max(4, 16 * s), sw=3)]
    places = []
    for cx, cy, r in GEAR_AXLES:
        o.append(dashed_circle(ox + cx * s, oy + cy * s, r * s, 14 * s + 2, 10 * s + 2, sw=2))
        o.append(circle(ox + cx * s, oy + cy * s, max(2.5, 15 * s), P["metal"], sw=2))
        places.append((ox + cx * s, oy + cy * s, 1.25 * s))
    return o, places


def gear_states(view, hatch):
    """The gears as the slots of 01_01_01_02 hold them, drawn over `view` once each is placed."""
    x, y, w, h = hatch
    _, places = gear_hatch(x, y, w, h)
    for n, draw in enumerate((it.gear_big, it.gear_small)):
        cx, cy, s = places[n]
        r = (120 if n == 0 else 90) * s
        state_picture(view, "gear%d" % (n + 1), (cx - r - 4, cy - r - 4, 2 * r + 8, 2 * r + 8),
                      draw(cx, cy, s) + [circle(cx, cy, max(2.5, 15 * s), P["metal"], sw=2)])


def model_pedestal(x, y, w, h, s=1.0):
    """The mechanical chick model: a pedestal cabinet with its gear hatch (the empty slots) and the chick on top."""
    o = [rect(x, y, w, h, P["navyl"], rx=10),
         rect(x - 12, y - 18, w + 24, 22, P["woodd"], rx=6)]
    o += gear_hatch(*model_hatch(x, y, w, h))[0]
    return o


def model_hatch(x, y, w, h):
    return (x + w * 0.12, y + h * 0.3, w * 0.76, h * 0.5)


def room1():
    """The first room's picture, before the night's shade: the opening's last frame dims the same."""
    o = room1_wall()
    # a framed picture of the bay above the chest
    o += frame_pic(430, 150, 190, 130, [rect(430, 215, 190, 65, P["sea"], stroke=None), circle(570, 185, 18, P["moon"], sw=3),
                                          rect(430, 150, 190, 130, None, sw=3)])
    o.append(lamp(260, 26, 0.9))
    # the model near the entrance (left)
    o += model_pedestal(130, 470, 170, 230)
    o.append(chick(215, 452, 0.75))
    o.append(model_flags([(x, 452, kind, 0.3, False) for x, kind in ((126, "red"), (150, "blue"), (236, "yellow"), (260, "green"))]))
    o.append(circle(304, 440, 11, P["red"], sw=3))
    # the first room's chest (right): two drawers with the locks seen close
    o += chest(400, 500, 230, 200, 2, lock={0: (mark_sugar, 320), 1: (mark_window, 320)})
    return o


def v01_01():
    save("views/v01_01.svg", room1() + [night(0.12)])
    gear_states("01_01", model_hatch(130, 470, 170, 230))
    drawer_states("01_01", [chest_drawer(400, 500, 230, 200, 2, i) for i in range(2)], FIRST_CHEST)
    spot("01_01", "model")
    spot("01_01", "chest")


def opening_frames():
    # 1: the bay at night, the house on the shore
    o = [rect(0, 0, 720, 960, P["night"], stroke=None)]
    for x, y, r in ((90, 120, 4), (200, 70, 3), (320, 160, 3), (610, 90, 4), (660, 240, 3), (120, 300, 3), (450, 60, 3)):
        o.append(star(x, y, r * 2.2, P["star"], sw=1.5))
    o += [circle(520, 220, 80, P["moon"], sw=5), rect(0, 520, 720, 440, P["sea"], stroke=None),
          path("M 0 560 Q 180 530 360 560 T 720 560", None, stroke=P["sea2"], sw=6),
          path("M 0 640 Q 180 610 360 640 T 720 640", None, stroke=P["sea2"], sw=6),
          poly([(0, 700), (0, 960), (720, 960), (720, 760), (420, 700)], P["greend"]),
          rect(160, 560, 220, 170, P["cream"]), poly([(140, 570), (270, 470), (400, 570)], P["red"]),
          rect(200, 610, 50, 50, P["lamp"], sw=4), rect(290, 610, 50, 50, P["lamp"], sw=4), rect(245, 670, 50, 60, P["woodd"], sw=4),
          path("M 440 520 L 520 520 L 560 560 L 400 560 Z", P["woodl"])]
    save("anim/opening_1.svg", o)
    # 2: closer: the lit window of the house
    o = [rect(0, 0, 720, 960, P["cream"], stroke=None), rect(110, 160, 500, 560, P["woodd"], rx=20),
         rect(140, 190, 440, 500, P["lamp"], sw=5), line(360, 190, 360, 690, sw=10, stroke=P["woodd"]),
         line(140, 440, 580, 440, sw=10, stroke=P["woodd"]),
         mouse(250, 690, 0.9, eyes="open", body=TABLE_MOUSE), mouse(470, 690, 0.9, eyes="happy", hat=[]),
         rect(90, 720, 540, 40, P["woodd"], rx=8)]
    save("anim/opening_2.svg", o)


def build_late():
    # the opening's 3: the room itself, dim, as the lamp comes on, its chest's dials as the room then shows them
    o = room1() + dial_values("01_01")
    o.append(night(0.6))
    o += [ellipse(260, 161, 63, 20, P["lamp"], stroke=None, extra='fill-opacity="0.45"'), lamp(260, 26, 0.9)]
    save("anim/opening_3.svg", o)


MODEL_CLOSE_HATCH = (230, 540, 260, 210)


def model_flags(flags, sockets=()):
    """The chick's flags (x, y, kind, s, up), each over its socket, as the thing the model's views share:
    their colours left to right, a raised one named so."""
    drawn = sorted(flags)
    state = "_".join(kind + ("_up" if up else "") for _, _, kind, _, up in drawn)
    shapes = []
    for i, (x, y, kind, s, up) in enumerate(flags):
        shapes += list(sockets[i:i + 1]) + [flag(x, y, kind, s, up=up)]
    return thing("model_flags", state, shapes)


def v01_01_01():
    o = closeup1()
    o += [rect(150, 380, 420, 470, P["navyl"], rx=16), rect(120, 350, 480, 40, P["woodd"], rx=10),
          rect(210, 520, 300, 250, P["metal"], rx=14)]
    o += gear_hatch(*MODEL_CLOSE_HATCH)[0]
    o += [rect(210, 520, 300, 250, None, rx=14, sw=6)]
    o.append(chick(340, 350, 1.0))
    # the lowered flags point right: their tags stay clear of the chick and of the red button
    o.append(model_flags([(x, 350, kind, 0.6, False) for x, kind in ((150, "red"), (210, "blue"), (400, "yellow"), (460, "green"))]))
    o += [rect(540, 300, 60, 50, P["metald"], rx=8), circle(570, 300, 22, P["red"], sw=4)]
    save("views/v01_01_01.svg", o)
    gear_states("01_01_01", MODEL_CLOSE_HATCH)
    spot("01_01_01", "top")
    spot("01_01_01", "gears")


def switch_view(raised=None, pressed=False, lamp_on=False, ng=False):
    o = closeup1()
    o += [rect(60, 600, 600, 110, P["navyl"], rx=14), rect(40, 580, 640, 36, P["woodd"], rx=10)]
    o.append(model_flags([(FLAG_X[kind], 574, kind, 1.0, kind == raised) for kind in FLAG_BUTTONS],
                         [rect(FLAG_X[kind] - 16, 568, 32, 16, P["metald"], rx=4) for kind in FLAG_BUTTONS]))
    if ng:
        o.append(g([chick(340, 580, 1.4, eyes="x")], transform="rotate(-12 340 580)"))
        o += [circle(420, 330, 24, P["white"], stroke=None, extra='fill-opacity="0.8"'), circle(460, 300, 34, P["white"], stroke=None, extra='fill-opacity="0.8"')]
    else:
        o.append(chick(340, 580, 1.4))
    # the switch
    o += [rect(240, 760, 240, 90, P["metald"], rx=20), ellipse(360, 770 if pressed else 752, 78, 30, P["red"]),
          rect(282, 752 if not pressed else 770, 156, 18, P["red"], stroke=None),
          ellipse(360, 752 if not pressed else 770, 78, 30, P["redl"])]
    o.append(circle(600, 780, 20, P["greenp"] if lamp_on else P["metald"], sw=4))
    if lamp_on:
        o.append(circle(600, 780, 34, P["lamp"], stroke=None, extra='fill-opacity="0.35"'))
    return o


def v01_01_01_01():
    save("views/v01_01_01_01.svg", switch_view())
    spot("01_01_01_01", "switch")
    save("anim/switch_ok_1.svg", switch_view(pressed=True, lamp_on=True))
    for i, kind in enumerate(FLAG_ORDER):
        save("anim/switch_ok_%d.svg" % (i + 2), switch_view(raised=kind, lamp_on=True))
    save("anim/switch_ng_1.svg", switch_view(pressed=True))
    save("anim/switch_ng_2.svg", switch_view(pressed=True, ng=True))


def gear_panel(g1, g2):
    o = closeup1()
    o += [rect(90, 200, 540, 560, P["navyl"], rx=20), rect(130, 240, 460, 480, P["metald"], rx=16)]
    # axles: the big one takes the copper gear, the small one the silver gear
    o += [dashed_circle(270, 460, 100, 14, 10, sw=4), dashed_circle(470, 500, 78, 12, 10, sw=4)]
    if g1:
        o += it.gear_big(270, 460, 1.25)
    if g2:
        o += it.gear_small(470, 500, 1.25)
    o += [circle(270, 460, 16, P["metal"], sw=4), circle(470, 500, 14, P["metal"], sw=4)]
    o += [circle(360, 660, 18, P["greenp"] if (g1 and g2) else P["metal"], sw=4)]
    # engraved size marks under each axle: a big ring and a small ring
    o += [circle(270, 620, 22, None, sw=4), circle(470, 640, 13, None, sw=4)]
    return o


def v01_01_01_02():
    save("views/v01_01_01_02_off.svg", gear_panel(False, False))
    save("views/v01_01_01_02_g1.svg", gear_panel(True, False))
    save("views/v01_01_01_02_g2.svg", gear_panel(False, True))
    save("views/v01_01_01_02_on.svg", gear_panel(True, True))
    spot("01_01_01_02", "slot1")
    spot("01_01_01_02", "slot2")


# The chests' drawers, top to bottom: the item inside, the one the opened drawer's view gives.
FIRST_CHEST = [gives_in("01_01_02_02"), gives_in("01_01_02_04")]
ENTRANCE_CHEST = [gives_in("01_03_03_02"), gives_in("01_03_03_04"), gives_in("01_03_03_06")]


def drawer_states(view, fronts, items, face=None, dark=None, extras=None, names="drawer"):
    """The drawers of a chest drawn over `view` as they open: pulled out with their item (`items[i]`)
    once opened, and empty once the item is taken (states.json says when). `extras[i]` draws what stays
    in drawer i."""
    face = face or P["woodl"]
    for i, (front, item_n) in enumerate(zip(fronts, items)):
        s = front[3] / 270.0
        for state in ("open", "empty"):
            def inside(cx, cy):
                o = list(extras[i](cx, cy, s)) if extras and extras.get(i) else []
                return o + (draw_item(item_n, cx, cy, s) if state == "open" else [])
            _, (cx, cy), _ = drawer_pulled(front, face)
            centre = (cx, cy - front[3] * 0.06)
            shapes, _, box = drawer_pulled(front, face, inside(*centre), dark)
            state_picture(view, "%s%d_%s" % (names, i + 1, state), box, shapes)


def chest_closeup(drawers, marks, color=None, dark=None, top=None):
    """A chest seen close: `marks[i]` draws the lock of drawer i."""
    o = closeup1()
    color = color or P["wood"]
    dark = dark or P["woodd"]
    x, y, w, h = 90, 170, 540, 660
    o += [rect(x, y, w, h, color, rx=12), rect(x - 16, y - 26, w + 32, 32, dark, rx=8),
          rect(x + 20, y + h - 6, 40, 40, dark), rect(x + w - 60, y + h - 6, 40, 40, dark)]
    dh = (h - 20) / float(drawers)
    for i in range(drawers):
        dy = y + 10 + i * dh
        o.append(rect(x + 18, dy + 6, w - 36, dh - 12, P["woodl"] if color == P["wood"] else color, rx=10))
        o += marks[i](360, dy + dh / 2.0, dh)
    if top:
        o += top
    return o, [(x + 18, y + 10 + i * dh + 6, w - 36, dh - 12) for i in range(drawers)]


def mark_sugar(cx, cy, dh):
    o = [rect(cx - 170, cy - 50, 340, 84, P["cream"], rx=10, sw=3)]
    for i in range(4):
        o.append(dial_slot("01_01_02_01", i + 1, [rect(cx - 150 + i * 80, cy - 38, 60, 60, P["white"], rx=6, sw=3)]))
    o += [circle(cx, cy + 62, 12, P["gold"], sw=3)]
    return o


def mark_window(cx, cy, dh):
    o = [rect(cx - 60, cy - 80, 120, 150, P["cream"], rx=10, sw=3)]
    for i, (dx, dy) in enumerate(((0, -48), (36, -8), (0, 32), (-36, -8))):   # top, right, bottom, left
        o.append(dial_slot("01_01_02_03", i + 1, [rect(cx + dx - 14, cy + dy - 14, 28, 28, P["white"], rx=4, sw=3)]))
    o.append(bee(cx, cy - 8, 0.6))
    o += [circle(cx + 130, cy, 12, P["gold"], sw=3)]
    return o


def v01_01_02():
    o, rects = chest_closeup(2, [mark_sugar, mark_window])
    o.append(teacup(200, 230, 0.55, tea=P["tea"]))
    save("views/v01_01_02.svg", o)
    drawer_states("01_01_02", rects, FIRST_CHEST)
    spot("01_01_02", "top_drawer")
    spot("01_01_02", "bottom_drawer")


SUGAR_DIAL_X = [141, 287, 433, 579]   # dial centres


def v01_01_02_01():
    o = panel_bg()
    o.append(teacup(360, 170, 1.0, tea=P["tea"], steam=True))
    for i, x in enumerate(SUGAR_DIAL_X):
        o += dial_window(x, 380, 110)
        o += dots_label(x, 470, i + 1)
    o += check_socket(360, 720)
    save("views/v01_01_02_01.svg", o)
    for i, x in enumerate(SUGAR_DIAL_X):
        spot("01_01_02_01", "dial%d" % (i + 1))
    spot("01_01_02_01", "check")


def drawer_open(items_draw, tint=None, bg=None):
    """An opened drawer seen from above; `items_draw` are the shapes of what lies inside."""
    o = bg() if bg else closeup1()
    o += [poly([(60, 860), (660, 860), (600, 260), (120, 260)], P["woodd"]),
          poly([(100, 820), (620, 820), (570, 300), (150, 300)], tint or P["woodl"]),
          rect(40, 820, 640, 70, P["wood"], rx=10), circle(360, 855, 14, P["gold"], sw=3)]
    o += items_draw
    return o


def get_view(code, name, cx, cy, s, extra=None, tint=None, bg=None):
    """A drawer or box whose item (the one its spot gives) is picked up: before and after pictures."""
    item_n = gives(code, name)
    before = drawer_open((extra or []) + draw_item(item_n, cx, cy, s), tint, bg)
    after = drawer_open(extra or [], tint, bg)
    save("views/v%s_before.svg" % code, before)
    save("views/v%s_after.svg" % code, after)
    spot(code, name)


WIN_DIALS = {"top": (360, 250), "right": (530, 420), "bottom": (360, 590), "left": (190, 420)}


def v01_01_02_03():
    o = panel_bg()
    o += [rect(130, 130, 460, 590, P["cream"], rx=30, sw=4, extra='fill-opacity="0.5"')]
    for where, (x, y) in WIN_DIALS.items():
        o += dial_window(x, y, 130)
    o.append(bee(360, 420, 2.0))
    o += check_socket(360, 780)
    save("views/v01_01_02_03.svg", o)
    for where in ("top", "right", "bottom", "left"):
        x, y = WIN_DIALS[where]
        spot("01_01_02_03", "dial_" + where)
    spot("01_01_02_03", "check")


def v01_01_02_opened():
    get_view("01_01_02_02", "gear", 360, 560, 1.5)
    get_view("01_01_02_04", "scissors", 360, 560, 1.5)


# ================================================================== 01_02: the table, the cake stand and the shelf

def cake(cx, base_y, w, h):
    o = [rect(cx - w / 2.0, base_y - h, w, h, P["cream"], rx=10),
         rect(cx - w / 2.0, base_y - h * 0.55, w, h * 0.14, P["pink"], sw=3),
         rect(cx - w / 2.0, base_y - h, w, h * 0.18, P["white"], rx=10, sw=3)]
    for i in range(5):
        o.append(circle(cx - w * 0.36 + i * w * 0.18, base_y - h * 0.25, w * 0.05, P["red"], sw=2.5))
    return o


def cake_stand(cx, plate_y, w, cake_h, s=1.0):
    o = [rect(cx - 12 * s, plate_y + 10 * s, 24 * s, 60 * s, P["metal"]), ellipse(cx, plate_y + 76 * s, 50 * s, 12 * s, P["metal"]),
         ellipse(cx, plate_y + 8 * s, w / 2.0 + 24 * s, 12 * s, P["metal"])]
    o += cake(cx, plate_y + 4 * s, w, cake_h)
    return o


def teapot(cx, cy, s=1.0):
    k = lambda v: v * s
    return [ellipse(cx, cy, k(78), k(62), P["bluel"], sw=k(4)),
            path("M %s %s Q %s %s %s %s" % (f(cx - k(75)), f(cy - k(10)), f(cx - k(125)), f(cy - k(30)), f(cx - k(115)), f(cy - k(70))),
                 None, sw=k(10)),
            path("M %s %s Q %s %s %s %s" % (f(cx + k(73)), f(cy - k(20)), f(cx + k(115)), f(cy - k(30)), f(cx + k(105)), f(cy + k(20))),
                 None, sw=k(10)),
            rect(cx - k(25), cy - k(70), k(50), k(18), P["bluel"], rx=k(6), sw=k(4)), circle(cx, cy - k(76), k(9), P["bluel"], sw=k(3)),
            ellipse(cx, cy + k(62), k(70), k(10), P["bluel"], sw=k(3))]


def table(x, y, w, h, color=None):
    color = color or P["woodl"]
    return [rect(x + 20, y + 20, 26, h, P["woodd"]), rect(x + w - 46, y + 20, 26, h, P["woodd"]),
            rect(x, y, w, 30, color, rx=6), rect(x + 6, y + 30, w - 12, 20, P["cream"], sw=3)]


def shelf_unit(x, y, w, h, tiles=True, box=True, scale=1.0):
    o = [rect(x, y, w, h, P["woodd"], rx=6)]
    rows = [y + h * 0.34, y + h * 0.66]
    o += [rect(x + 10, y + 10, w - 20, h - 20, P["wood"], rx=4)]
    for ry in rows:
        o.append(rect(x + 4, ry - 6, w - 8, 12, P["woodd"], sw=3))
    if tiles:
        o.append(rect(x + 14, y + 24, w - 28, rows[0] - y - 40, P["cream"], rx=6, sw=3))
        r = min((w - 40) / 6.5, (rows[0] - y - 50) / 2.3)
        for i, (motif, ang) in enumerate(VINE_TILES):
            cx = x + w / 2.0 + (i - 1) * (r * 2.2)
            cy = y + 24 + (rows[0] - y - 40) / 2.0
            o += vine_tile(cx, cy, r, motif, ang)
    # books
    bx = x + 20
    for i, (bw, c) in enumerate(((0.1, P["red"]), (0.08, P["blue"]), (0.12, P["greenp"]), (0.09, P["yellow"]), (0.1, P["purple"]))):
        bh = (rows[1] - rows[0]) * (0.7 + 0.05 * (i % 3))
        o.append(rect(bx, rows[1] - 6 - bh, w * bw, bh, c, rx=3, sw=3))
        bx += w * bw + 4
    if box:
        bw, bh = w * 0.6, (y + h - rows[1]) * 0.55
        o += [rect(x + w * 0.2, y + h - 14 - bh, bw, bh, P["greenl"], rx=6, sw=3),
              rect(x + w * 0.2 + bw * 0.3, y + h - 14 - bh * 0.75, bw * 0.4, bh * 0.4, P["cream"], rx=4, sw=2.5)]
    return o


def v01_02():
    o = room1_wall()
    kind, where = WINDOWS["01_02"]
    bx, by = window_bee_pos(190, 210, kind, where, w=150)
    o.append(window_clue(kind, where, window(190, 210, kind, w=150) + [bee(bx, by, 0.9, facing=1)]))
    # table with the cake stand and the table mouse
    o.append(mouse(330, 600, 0.75, eyes="open", mouth="flat", body=TABLE_MOUSE, arms="front"))
    o.append(thing("table", "cake_stand_teacup_teapot", table(90, 560, 340, 140) + cake_stand(160, 500, 70, 50, 0.6) +
                   [teacup(330, 540, 0.35, tea=P["tea"])] + teapot(398, 540, 0.26)))
    # the shelf
    o += shelf_unit(470, 200, 160, 490)
    o.append(night(0.12))
    save("views/v01_02.svg", o)
    state_picture("01_02", "mouse_happy", (255, 420, 150, 150),
                  [mouse(330, 600, 0.75, eyes="happy", mouth="smile", body=TABLE_MOUSE, arms="front"), table(90, 560, 340, 140),
                   teacup(330, 540, 0.35, tea=P["tea"])] + teapot(398, 540, 0.26))
    shelf_box_states("01_02", 470, 200, 160, 490)
    spot("01_02", "cake_stand")
    spot("01_02", "table_mouse")
    spot("01_02", "shelf")


RULER_X = 480
PLATE_Y = 700
CM = 20


def v01_02_01():
    o = closeup1()
    o += [rect(60, 780, 600, 150, P["woodl"], stroke=None), line(60, 780, 660, 780, sw=4)]
    o += cake_stand(300, PLATE_Y - 8, 240, CAKE_HEIGHT * CM - 4, 1.4)
    # the ruler: 0 at the plate, one tick per cm, numbers every 5
    top = PLATE_Y - 22 * CM
    o += [rect(RULER_X, top - 10, 64, 22 * CM + 30, P["yellowl"], rx=6)]
    o.append(segs([((RULER_X, PLATE_Y - cm * CM), (RULER_X + (34 if cm % 5 == 0 else 16), PLATE_Y - cm * CM)) for cm in range(23)], sw=3))
    for cm in range(0, 23):
        y = PLATE_Y - cm * CM
        if cm % 5 == 0:
            txt = str(cm)
            o += digits(txt, RULER_X + 78, y - 11, 22, sw=3.5)
    # a guide from the top of the cake to the ruler
    ty = PLATE_Y - CAKE_HEIGHT * CM
    o.append(dashed([(420, ty), (RULER_X - 4, ty)], 10, 8, sw=3))
    o.append(dashed([(160, PLATE_Y), (RULER_X - 4, PLATE_Y)], 10, 8, sw=3, extra='stroke-opacity="0.6"'))
    save("views/v01_02_01.svg", o)


def table_mouse_view(happy=False, sugar=None, splash=False):
    o = closeup1()
    o.append(rect(24, 24, 672, 420, P["wall1"], stroke=None))
    o += frame_pic(470, 90, 150, 110, [circle(545, 145, 24, P["moon"], sw=3)])
    o.append(mouse(360, 640, 1.45, eyes="happy" if happy else "open", mouth="smile" if happy else "sad",
                   body=TABLE_MOUSE, arms="front"))
    # the table with the cake stand (its far end, left), the mouse's cup and the teapot (right)
    o.append(thing("table", "cake_stand_teacup_teapot", [
        rect(40, 620, 640, 60, P["woodl"], rx=8), rect(50, 680, 620, 40, P["cream"], sw=3),
        rect(80, 720, 40, 190, P["woodd"]), rect(600, 720, 40, 190, P["woodd"])] + cake_stand(110, 546, 90, 70, 0.95) +
        [teacup(245, 612, 0.9, tea=P["tea"], steam=happy)] + teapot(545, 590)))
    if sugar:
        o += [clue(SUGAR_ORDER.index(sugar) + 1, sugar, [sugar_piece(sugar, 245, 470, 40, sw=5)]),
              dashed([(245, 520), (245, 570)], 8, 8, sw=4)]
    if splash:
        o += [circle(225, 585, 8, P["tea"], sw=3), circle(268, 580, 6, P["tea"], sw=3), circle(246, 570, 7, P["tea"], sw=3)]
    return o


def v01_02_02():
    save("views/v01_02_02_before.svg", table_mouse_view())
    save("views/v01_02_02_after.svg", table_mouse_view(happy=True))
    for i, kind in enumerate(SUGAR_ORDER):
        save("anim/sugar_%d.svg" % (i + 1), table_mouse_view(sugar=kind))
    save("anim/sugar_5.svg", table_mouse_view(happy=True, splash=True))
    spot("01_02_02", "mouse")
    spot("01_02_02", "cup")
    spot("01_02_02", "teapot")


def v01_02_03():
    o = closeup1()
    o += shelf_unit(90, 60, 540, 860)
    save("views/v01_02_03.svg", o)
    shelf_box_states("01_02_03", 90, 60, 540, 860)
    spot("01_02_03", "box")


def shelf_box_states(view, x, y, w, h):
    """The box on shelf_unit(x, y, w, h) as its close-up shows it once opened, and once emptied: over
    the shelf's wood where the closed box stood, so none of the closed box shows beside it."""
    rows1 = y + h * 0.66
    bh = (y + h - rows1) * 0.55
    closed = (x + w * 0.2 - 3, y + h - 14 - bh - 3, w * 0.6 + 6, bh + 4)
    for state in ("open", "empty"):
        shapes, box = fitted_box(shelf_box(state)[4:], (110, 290, 500, 370), x + w * 0.2, y + h - 14, w * 0.6)
        x0, y0 = min(box[0], closed[0]), min(box[1], closed[1])
        x1, y1 = max(box[0] + box[2], closed[0] + closed[2]), max(box[1] + box[3], closed[1] + closed[3])
        state_picture(view, "box_" + state, (x0, y0, x1 - x0, y1 - y0), [rect(*closed, P["wood"], stroke=None), shapes])


def shelf_box(state):
    """The green box on the shelf: closed with its pin lock, open with the glass, open and empty."""
    o = closeup1()
    o += [rect(24, 640, 672, 296, P["wood"], stroke=None), line(24, 640, 696, 640, sw=4)]
    if state == "closed":
        o += [rect(130, 330, 460, 330, P["greenl"], rx=14), rect(110, 290, 500, 70, P["green"], rx=12),
              rect(220, 420, 280, 150, P["cream"], rx=12, sw=4)]
        for i, m in enumerate(("wave", "shell", "leaf")):
            o += [circle(270 + i * 90, 470, 26, P["white"], sw=3)] + floor_mark(m, 270 + i * 90, 470, 16, INK)
            o.append(dial_slot("01_02_03_01_01", i + 1, [circle(270 + i * 90, 532, 12, P["metald"], sw=2.5)]))
    else:
        # the lid stands open behind the box, low enough to leave what is above the box in sight
        o += [rect(130, 380, 460, 280, P["greenl"], rx=14), poly([(110, 380), (610, 380), (580, 290), (140, 290)], P["green"]),
              rect(160, 400, 400, 230, P["greend"], rx=10)]
        if state == "open":
            o += it.magnifier(360, 500, 0.9)
    return o


def v01_02_03_01():
    save("views/v01_02_03_01_closed.svg", shelf_box("closed"))
    save("views/v01_02_03_01_open.svg", shelf_box("open"))
    save("views/v01_02_03_01_empty.svg", shelf_box("empty"))
    spot("01_02_03_01", "lock")
    spot("01_02_03_01", "glass")


PIN_DIAL_X = [190, 360, 530]


def v01_02_03_01_01():
    o = panel_bg(P["greenl"], P["greend"])
    for i, x in enumerate(PIN_DIAL_X):
        o += [circle(x, 250, 56, P["cream"], sw=4)] + floor_mark(PIN_MARKS[i], x, 250, 34, INK)
        o.append(line(x, 306, x, 340, sw=4))
        o += dial_window(x, 440, 130)
    o += check_socket(360, 720)
    save("views/v01_02_03_01_01.svg", o)
    for i, x in enumerate(PIN_DIAL_X):
        spot("01_02_03_01_01", "dial_" + PIN_MARKS[i])
    spot("01_02_03_01_01", "check")


# ================================================================== 01_03: the entrance

def door(x, y, w, h, color, open_=False, beyond=None, keyhole=True, lock_panel=None):
    o = [rect(x - 16, y - 16, w + 32, h + 16, P["cream"], rx=6)]
    if open_:
        o += [rect(x, y, w, h, beyond or P["wall2"]), rect(x, y + h * 0.75, w, h * 0.25, P["floor2"], stroke=None),
              rect(x, y, w, h, None, sw=4),
              poly([(x, y), (x + w * 0.28, y + h * 0.05), (x + w * 0.28, y + h * 0.97), (x, y + h)], color)]
    else:
        o += [rect(x, y, w, h, color)]
        o += [rect(x + w * 0.12, y + h * 0.08, w * 0.76, h * 0.36, None, rx=6, sw=3),
              rect(x + w * 0.12, y + h * 0.52, w * 0.76, h * 0.4, None, rx=6, sw=3)]
        o.append(circle(x + w * 0.84, y + h * 0.5, w * 0.05, P["gold"], sw=3))
        if keyhole:
            o += [rect(x + w * 0.78, y + h * 0.53, w * 0.12, h * 0.09, P["metal"], rx=4, sw=3),
                  circle(x + w * 0.84, y + h * 0.565, w * 0.02, INK, stroke=None)]
        if lock_panel:
            o += lock_panel
    return o


ENTRANCE_CHEST_AT = (430, 420, 200, 280)


def small_box_inside(cx, cy, s):
    """The small box of 01_03_03_04 that stays in the middle drawer, right of the sugar."""
    return [scaled([g(small_box_drawn(windows=False), transform="translate(-500 -495)")], cx + 190 * s, cy, s * 0.9)]


def v01_03():
    o = room1_wall()
    o += door(130, 200, 210, 500, P["woodd"])
    o += [rect(110, 700, 250, 30, P["red"], rx=8, sw=3)]
    # coat hooks and a little umbrella stand: the entrance
    o += [rect(370, 180, 40, 12, P["woodd"], sw=3), circle(380, 200, 6, P["metal"], sw=2.5), circle(400, 200, 6, P["metal"], sw=2.5)]
    o += chest(*ENTRANCE_CHEST_AT, 3, lock={0: (mark_digits, 213), 1: (mark_keyhole, 213), 2: (mark_vine, 213)})
    o.append(night(0.12))
    save("views/v01_03.svg", o)
    state_picture("01_03", "door_open", (114, 184, 242, 516),
                  door(130, 200, 210, 500, P["woodd"], open_=True, beyond=P["wall2"]))
    drawer_states("01_03", [chest_drawer(*ENTRANCE_CHEST_AT, 3, i) for i in range(3)], ENTRANCE_CHEST,
                  extras={1: small_box_inside})
    spot("01_03", "door")
    spot("01_03", "chest")


def v01_03_01():
    o = closeup1()
    o += door(170, 90, 380, 780, P["woodd"], keyhole=False)
    # the keyhole plate sits below the knob
    o += [rect(440, 510, 80, 130, P["metal"], rx=10), circle(480, 550, 14, INK, stroke=None),
          poly([(472, 555), (488, 555), (494, 600), (466, 600)], INK, stroke=None)]
    save("views/v01_03_01_before.svg", o)
    # beyond the door only the next room's bare wall and floor, as the room view's open door shows them
    o2 = closeup1() + door(170, 90, 380, 780, P["woodd"], open_=True, beyond=P["wall2"])
    save("views/v01_03_01_after.svg", o2)
    # the door opening: ajar, then wide
    o3 = closeup1() + [rect(154, 74, 412, 796, P["cream"], rx=6), rect(170, 90, 380, 780, P["lamp"]),
                       poly([(170, 90), (470, 70), (470, 890), (170, 870)], P["woodd"])]
    save("anim/door1_1.svg", o3)
    save("anim/door1_2.svg", o2 + [shade(0, 0, 720, 960, 0.15, P["lamp"])])
    spot("01_03_01", "keyhole")
    spot("01_03_01", "open_door")


CHEST3 = [(108, 186, 504, 205), (108, 401, 504, 205), (108, 616, 504, 205)]


def mark_digits(cx, cy, dh):
    return [rect(cx - 90, cy - 50, 180, 90, P["cream"], rx=10, sw=3),
            dial_slot("01_03_03_01", 1, [rect(cx - 70, cy - 38, 60, 66, P["white"], rx=6, sw=3)]),
            dial_slot("01_03_03_01", 2, [rect(cx + 10, cy - 38, 60, 66, P["white"], rx=6, sw=3)]),
            circle(cx + 150, cy, 12, P["gold"], sw=3)]


def mark_keyhole(cx, cy, dh):
    return [thing("keyhole", "plain", [rect(cx - 40, cy - 50, 80, 100, P["gold"], rx=10), circle(cx, cy - 12, 12, INK, stroke=None),
                                       poly([(cx - 8, cy - 6), (cx + 8, cy - 6), (cx + 12, cy + 28), (cx - 12, cy + 28)], INK, stroke=None)])]


def mark_vine(cx, cy, dh):
    o = [rect(cx - 150, cy - 50, 300, 100, P["cream"], rx=10, sw=3)]
    for i in range(3):
        o.append(dial_slot("01_03_03_05", i + 1, [circle(cx - 96 + i * 96, cy, 34, P["white"], sw=3)]))
    return o


def v01_03_03():
    o, rects = chest_closeup(3, [mark_digits, mark_keyhole, mark_vine])
    save("views/v01_03_03.svg", o)
    drawer_states("01_03_03", rects, ENTRANCE_CHEST, extras={1: small_box_inside})
    spot("01_03_03", "top_drawer")
    spot("01_03_03", "middle_drawer")
    spot("01_03_03", "bottom_drawer")


def v01_03_03_01():
    o = panel_bg()
    # a small cake and a ruler: what the lock asks for
    o += cake(300, 250, 150, 110)
    o += [rect(410, 110, 36, 150, P["yellowl"], rx=4, sw=3)] + [line(410, 250 - i * 14, 424 if i % 5 else 432, 250 - i * 14, sw=2.5) for i in range(11)]
    for x in (270, 450):
        o += [rect(x - 87, 337, 174, 206, P["woodd"], rx=16, sw=4), rect(x - 75, 350, 150, 180, P["white"], rx=12, sw=3)]
    o += check_socket(360, 720)
    save("views/v01_03_03_01.svg", o)
    spot("01_03_03_01", "dial_tens")
    spot("01_03_03_01", "dial_units")
    spot("01_03_03_01", "check")


def keyhole_view(color, key_n=None, bg=None, plate="plain"):
    """A drawer's keyhole seen close on its plate, "plain" (a rounded rect) or "heart" as the drawer draws it."""
    o = bg() if bg else closeup1()
    o += [rect(60, 160, 600, 640, P["woodl"], rx=16)]
    face = heart(360, 440, 210, color) if plate == "heart" else rect(210, 250, 300, 420, color, rx=30)
    o.append(thing("keyhole", plate, [face, circle(360, 400, 44, INK, stroke=None),
                                      poly([(330, 420), (390, 420), (410, 560), (310, 560)], INK, stroke=None)]))
    if key_n:
        o += [g(draw_item(key_n, 360, 470, 1.2), transform="rotate(90 360 470)")]
    return o


def v01_03_03_03():
    save("views/v01_03_03_03.svg", keyhole_view(P["gold"]))
    save("anim/key1.svg", keyhole_view(P["gold"], 2))
    spot("01_03_03_03", "keyhole")


def small_box_drawn(windows=True):
    """The small box with its button-pattern lock, as the opened middle drawer shows it; `windows`: its
    buttons are the lock's dial windows (the scene draws them as set), else drawn plain, as a drawer
    seen from further away shows them."""
    o = [rect(400, 420, 200, 170, P["navyl"], rx=10), rect(390, 400, 220, 40, P["navy"], rx=8),
         rect(440, 470, 120, 80, P["cream"], rx=6, sw=3)]
    for i in range(6):
        button = circle(465 + (i % 2) * 50, 485 + (i // 2) * 25, 8, P["white"], sw=2.5)
        o.append(dial_slot("01_03_03_04_01_01", i + 1, [button]) if windows else button)
    return o


def v01_03_03_04():
    small_box = small_box_drawn()
    save("views/v01_03_03_04_before.svg", drawer_open(small_box + it.sugar_jar(240, 520, 1.0)))
    save("views/v01_03_03_04_after.svg", drawer_open(small_box))
    for state in ("open", "empty"):
        shapes, box = fitted_box(small_box_view(state)[4:], (110, 200, 500, 510), 390, 590, 220)
        state_picture("01_03_03_04", "small_box_" + state, box, [shapes])
    spot("01_03_03_04", "sugar")
    spot("01_03_03_04", "small_box")


def small_box_view(state):
    o = closeup1()
    o += [rect(24, 700, 672, 236, P["woodl"], stroke=None), line(24, 700, 696, 700, sw=4)]
    if state == "closed":
        o += [rect(130, 330, 460, 380, P["navyl"], rx=16), rect(110, 290, 500, 80, P["navy"], rx=14),
              rect(230, 420, 260, 250, P["cream"], rx=12, sw=4)]
        for i in range(6):
            o.append(dial_slot("01_03_03_04_01_01", i + 1, [circle(310 + (i % 2) * 100, 475 + (i // 2) * 70, 24, P["white"], sw=3)]))
    else:
        o += [rect(130, 400, 460, 310, P["navyl"], rx=16), poly([(110, 400), (610, 400), (560, 200), (160, 200)], P["navy"]),
              rect(160, 420, 400, 260, P["navyd"], rx=10)]
        if state == "open":
            o += it.match(360, 550, 1.1)
    return o


def v01_03_03_04_01():
    save("views/v01_03_03_04_01_closed.svg", small_box_view("closed"))
    save("views/v01_03_03_04_01_open.svg", small_box_view("open"))
    save("views/v01_03_03_04_01_empty.svg", small_box_view("empty"))
    spot("01_03_03_04_01", "lock")
    spot("01_03_03_04_01", "match")


BUTTON_GRID = [(270, 250), (450, 250), (270, 420), (450, 420), (270, 590), (450, 590)]


def v01_03_03_04_01_01():
    o = panel_bg(P["navyl"], P["navyd"])
    o += [rect(150, 140, 420, 570, P["purple"], rx=30), line(360, 150, 360, 700, sw=4)]
    for x, y in BUTTON_GRID:
        o += [circle(x, y, 70, P["woodd"], sw=4)]
    o += check_socket(360, 800, 56)
    save("views/v01_03_03_04_01_01.svg", o)
    for i, (x, y) in enumerate(BUTTON_GRID):
        spot("01_03_03_04_01_01", "button%d" % (i + 1))
    spot("01_03_03_04_01_01", "check")


VINE_DIAL_X = [185, 360, 535]


def v01_03_03_05():
    o = panel_bg()
    o += [rect(100, 250, 520, 300, P["cream"], rx=30, sw=4, extra='fill-opacity="0.5"')]
    for x in VINE_DIAL_X:
        o += [circle(x, 400, 80, P["woodd"], sw=4), circle(x, 400, 70, P["cream"], sw=3)]
        o.append(poly([(x - 10, 306), (x + 10, 306), (x, 320)], INK, stroke=None))
    o += check_socket(360, 720)
    save("views/v01_03_03_05.svg", o)
    for i, x in enumerate(VINE_DIAL_X):
        spot("01_03_03_05", "disc%d" % (i + 1))
    spot("01_03_03_05", "check")


def v01_03_03_opened():
    get_view("01_03_03_02", "key", 360, 560, 1.5)
    get_view("01_03_03_06", "gear", 360, 560, 1.6)


# ================================================================== 01_04: the sofa wall

def sofa(x, y, w, h, color=None):
    color = color or P["red"]
    return [rect(x, y, w, h * 0.55, color, rx=30), rect(x - 20, y + h * 0.3, 60, h * 0.6, color, rx=24),
            rect(x + w - 40, y + h * 0.3, 60, h * 0.6, color, rx=24), rect(x + 30, y + h * 0.5, w - 60, h * 0.35, P["redl"], rx=16),
            rect(x + 10, y + h * 0.85, 30, h * 0.15, P["woodd"]), rect(x + w - 40, y + h * 0.85, 30, h * 0.15, P["woodd"])]


SOFA_LEFT_CHEST = (95, 520, 110, 180)
SOFA_RIGHT_CHEST = (515, 520, 110, 180)


def fitted(mark, cx0, cy0):
    """A lock mark drawn at fixed canvas coordinates about (cx0, cy0), as a lock_face mark."""
    return lambda cx, cy, dh: [g(mark(), transform="translate(%s %s)" % (f(cx - cx0), f(cy - cy0)))]


def sofa_from_closeup(state):
    """The sofa, its mouse and the box in front of it as the mouse's close-up draws them in `state`,
    put where the room has its sofa. Returns (shapes, box)."""
    return fitted_box(sofa_mouse_view(state)[4:], (20, 80, 680, 790), 230 - 50 * SOFA_SCALE, 700 + 70 * SOFA_SCALE,
                      680 * SOFA_SCALE)


SOFA_SCALE = 260 / 580.0   # the room's sofa against the close-up's


def v01_04():
    o = room1_wall()
    kind, where = WINDOWS["01_04"]
    bx, by = window_bee_pos(360, 210, kind, where, w=150, h=180)
    o.append(window_clue(kind, where, window(360, 210, kind, w=150, h=180) + [bee(bx, by, 0.9)]))
    o.append(sofa_from_closeup("no1")[0])
    o += chest(*SOFA_LEFT_CHEST, 2, lock={0: (fitted(flag_lock_mark, 360, 480), 230, 350)}, color=P["wood"])
    o += chest(*SOFA_RIGHT_CHEST, 2, lock={0: (fitted(book_lock_mark, 360, 490), 340, 260)}, color=P["greenl"], dark=P["greend"])
    o.append(night(0.12))
    save("views/v01_04.svg", o)
    # the sofa as its close-up shows it, state by state. The close-up picks "no4" only with the glass
    # given, and the nippers are had only after the paper the glass brings, so "no4" follows the nippers.
    for state in ("no2", "no3", "no5", "no4"):
        shapes, box = sofa_from_closeup(state)
        state_picture("01_04", "sofa_" + state, box, [shapes])
    drawer_states("01_04", [chest_drawer(*SOFA_LEFT_CHEST, 2, 0)], [gives_in("01_04_01")])
    drawer_states("01_04", [chest_drawer(*SOFA_RIGHT_CHEST, 2, 0)], [gives_in("01_04_04")], face=P["greenl"],
                  dark=P["greend"], names="right_drawer")
    spot("01_04", "left_chest")
    spot("01_04", "sofa_mouse")
    spot("01_04", "right_chest")


def locked_chest(state, lock_draw, item_n=None, color=None, dark=None, item_pos=(360, 560), item_s=1.4):
    """A small chest: closed with its lock panel, open with the item, open and empty."""
    color = color or P["wood"]
    dark = dark or P["woodd"]
    o = closeup1()
    o += [rect(24, 760, 672, 176, P["floor1"], stroke=None), line(24, 760, 696, 760, sw=4)]
    o += [rect(110, 250, 500, 520, color, rx=16), rect(90, 220, 540, 40, dark, rx=10),
          rect(130, 760, 40, 40, dark), rect(550, 760, 40, 40, dark)]
    if state == "closed":
        o += [rect(140, 290, 440, 440, P["woodl"] if color == P["wood"] else P["greenl"], rx=12)]
        o += lock_draw
    else:
        o += [rect(140, 290, 440, 440, dark, rx=12), rect(150, 300, 420, 420, P["night"], rx=10, extra='fill-opacity="0.5"'),
              poly([(140, 730), (580, 730), (640, 900), (80, 900)], P["woodl"] if color == P["wood"] else P["greenl"])]
        if state == "open" and item_n:
            o += draw_item(item_n, item_pos[0], item_pos[1], item_s)
    return o


def flag_lock_mark():
    o = [rect(200, 380, 320, 200, P["cream"], rx=12, sw=4)]
    for i, kind in enumerate(FLAG_BUTTONS):
        x = 240 + i * 80
        c = {"red": P["red"], "blue": P["blue"], "yellow": P["yellow"], "green": P["greenp"]}[kind]
        m = {"red": "circle", "blue": "square", "yellow": "triangle", "green": "cross"}[kind]
        o += [rect(x - 26, 430, 52, 40, c, rx=4, sw=3), shape(m, x, 450, 10, P["white"], sw=2.5), line(x - 26, 430, x - 26, 510, sw=4)]
    o += [circle(280 + i * 53, 540, 9, P["metal"], sw=2.5) for i in range(4)]
    return o


def v01_04_01():
    save("views/v01_04_01_closed.svg", locked_chest("closed", flag_lock_mark()))
    save("views/v01_04_01_open.svg", locked_chest("open", [], 5))
    save("views/v01_04_01_empty.svg", locked_chest("empty", []))
    spot("01_04_01", "lock")
    spot("01_04_01", "key")


ORDER_CIRCLES_X = [210, 310, 410, 510]
FLAG_BTN_X = [150, 290, 430, 570]


def v01_04_01_01():
    o = panel_bg()
    for x in ORDER_CIRCLES_X:
        o.append(circle(x, 180, 30, P["woodd"], sw=4))
    for i, kind in enumerate(FLAG_BUTTONS):
        x = FLAG_BTN_X[i]
        o += [rect(x - 62, 330, 124, 230, P["cream"], rx=16, sw=4)]
        o.append(flag(x - 36, 530, kind, 0.95, up=True))
    o += check_socket(360, 740)
    save("views/v01_04_01_01.svg", o)
    for i, x in enumerate(ORDER_CIRCLES_X):
        spot("01_04_01_01", "circle%d" % (i + 1))
    for i, kind in enumerate(FLAG_BUTTONS):
        spot("01_04_01_01", "flag_" + kind)
    spot("01_04_01_01", "answer")


def sofa_mouse_view(state):
    """The five states of the sofa mouse: no1 .. no5."""
    o = closeup1()
    o.append(rect(24, 24, 672, 500, P["wall1"], stroke=None))
    o += [rect(24, 760, 672, 176, P["floor1"], stroke=None)]
    o += sofa(70, 330, 580, 470)
    cl = {"color": P["purple"], "buttons": CLOAK_BUTTONS} if state in ("no3", "no4", "no5") else None
    eyes = {"no1": "open", "no2": "happy", "no3": "happy", "no4": "open", "no5": "open"}[state]
    mouth = {"no1": "sad", "no2": "smile", "no3": "smile", "no4": "o", "no5": "smile"}[state]
    # the tags turn to the player once the mouse has its scissors: then the hat can be looked at
    o.append(mouse(360, 700, 1.45, eyes=eyes, mouth=mouth, hat=hat_tags(turned=state == "no1"), cloak=cl,
                   arms="front" if state in ("no4", "no5") else "down"))
    # the box in front of the sofa
    if state == "no1":
        o += [rect(250, 740, 220, 120, P["paperd"], rx=8), rect(240, 726, 240, 30, P["paper"], rx=6),
              line(360, 726, 360, 860, stroke=P["red"], sw=8), line(250, 800, 470, 800, stroke=P["red"], sw=8),
              ellipse(340, 722, 20, 10, P["red"], sw=3), ellipse(380, 722, 20, 10, P["red"], sw=3)]
    else:
        o += [rect(250, 740, 220, 120, P["paperd"], rx=8), rect(262, 750, 196, 30, P["cream"], rx=4, sw=3),
              poly([(470, 740), (540, 700), (560, 720), (480, 760)], P["paper"])]
    # he keeps the glass and the paper once the nippers are found; the candy he
    # wants next is the view's own balloon, not a part of his picture
    if state in ("no4", "no5"):
        o.append(scaled([g(paper_drawing(), transform="translate(-360 -480)")], 545, 510, 0.27))
        o += it.magnifier(300, 560, 0.6)
    return o


def v01_04_03():
    for st in ("no1", "no2", "no3", "no4", "no5"):
        save("views/v01_04_03_%s.svg" % st, sofa_mouse_view(st))
    spot("01_04_03", "mouse")
    spot("01_04_03", "hat")
    spot("01_04_03", "box")
    spot("01_04_03", "buttons")
    spot("01_04_03", "paper")


BOX_X0, BOX_Y0, UNIT = 180, 720, 50


def v01_04_03_01():
    o = closeup1()
    o += [rect(70, 120, 580, 740, P["paperd"], rx=14), rect(100, 150, 520, 680, P["cream"], rx=8, sw=3)]
    # the rulers along the bottom and the left of the box, 0 at the corner
    o += [rect(BOX_X0, BOX_Y0, 8 * UNIT + 30, 60, P["yellowl"], rx=4, sw=3), rect(BOX_X0 - 60, BOX_Y0 - 8 * UNIT - 30, 60, 8 * UNIT + 30, P["yellowl"], rx=4, sw=3)]
    ticks = []
    for i in range(9):
        x = BOX_X0 + i * UNIT
        ticks.append(((x, BOX_Y0), (x, BOX_Y0 + 22)))
        o += digits(str(i), x - 6, BOX_Y0 + 28, 24, sw=3.5)
        y = BOX_Y0 - i * UNIT
        ticks.append(((BOX_X0, y), (BOX_X0 - 22, y)))
        o += digits(str(i), BOX_X0 - 50, y - 12, 24, sw=3.5)
    o.append(segs(ticks, sw=3))
    # the foam piece in the corner
    L, Wd = FOAM
    o += [rect(BOX_X0, BOX_Y0 - Wd * UNIT, L * UNIT, Wd * UNIT, P["white"], sw=4)]
    for i in range(6):
        o.append(circle(BOX_X0 + 20 + (i * 37) % (L * UNIT - 30), BOX_Y0 - 20 - (i * 23) % (Wd * UNIT - 30), 4, P["paperd"], stroke=None))
    save("views/v01_04_03_01.svg", o)


def hat_front(turned=False):
    """The four tags tucked into the hat band, numbered by punched dots, as the hat's close-up shows
    them (its canvas coordinates); `turned` shows their plain backs."""
    o = []
    for i, icon in enumerate(HAT_TAGS):
        x = 192 + i * 112
        o += [rect(x - 50, 330, 100, 300, P["paper"], rx=10, sw=4)]
        if not turned:
            o += dots_label(x, 360, i + 1, r=7, gap=20)
            o += [rect(x - 40, 390, 80, 120, P["sky"], sw=3)] + photo_icon(icon, x, 450, 32)
    o.append(rect(160, 560, 400, 90, P["cream"], sw=5))
    return o


def hat_tags(turned=False):
    """The hat's front about (0, 0), 400 wide: what a small hat carries (lib.hat_tagged)."""
    return lambda: [g(hat_front(turned), transform="translate(-360 -490)")]


def v01_04_03_02():
    o = closeup1()
    o.append(ellipse(360, 700, 330, 70, P["red"], sw=6))
    o.append(path("M 150 690 L 185 230 Q 360 160 535 230 L 570 690 Z", P["red"], sw=6))
    o += hat_front()
    save("views/v01_04_03_02.svg", o)


def v01_04_03_03():
    o = closeup1()
    o += [path("M 230 80 L 90 920 L 630 920 L 490 80 Z", P["purple"], sw=6), line(360, 80, 360, 920, sw=5),
          ellipse(360, 90, 150, 40, P["redl"], sw=5)]
    for i, v in enumerate(CLOAK_BUTTONS):
        col, row = i % 2, i // 2
        x = 270 if col == 0 else 450
        y = 290 + row * 200
        o += [circle(x, y, 60, P["cream"] if v == 0 else P["navyd"], sw=6),
              circle(x - 16, y - 14, 7, INK if v == 0 else P["navyl"], stroke=None), circle(x + 16, y - 14, 7, INK if v == 0 else P["navyl"], stroke=None),
              circle(x - 16, y + 14, 7, INK if v == 0 else P["navyl"], stroke=None), circle(x + 16, y + 14, 7, INK if v == 0 else P["navyl"], stroke=None)]
    save("views/v01_04_03_03.svg", o)


POLE_DIAL_X = [190, 360, 530]


def paper_drawing():
    """The paper with its three poles, as its close-up shows it (canvas coordinates, 540 x 760 at (90, 100))."""
    o = [rect(90, 100, 540, 760, P["paper"], rx=10, sw=5), dashed_rect(110, 120, 500, 720, 12, 8, sw=2)]
    # an arrow pointing up: which way is up on the paper
    o += [line(360, 230, 360, 160, sw=5), poly([(344, 176), (376, 176), (360, 150)], INK)]
    for i, (kind, ang) in enumerate(POLES):
        x, y = (200, 440) if i == 0 else ((360, 640) if i == 1 else (520, 440))
        o += [dashed_circle(x, y, 90, 6, 8, sw=3)]
        o += pole(kind, x, y, 130, ang, sw=7)
    return o


def v01_04_03_04():
    o = closeup1() + paper_drawing()
    save("views/v01_04_03_04.svg", o)


def book_lock_mark():
    o = [rect(240, 330, 240, 320, P["navy"], rx=10, sw=4), rect(250, 340, 30, 300, P["navyd"], stroke=None)]
    for i in range(3):
        o.append(dial_slot("01_04_04_01", i + 1, [rect(345, 370 + i * 90, 70, 70, P["cream"], rx=6, sw=3)]))
    return o


def v01_04_04():
    g_ = P["greenl"]
    save("views/v01_04_04_closed.svg", locked_chest("closed", book_lock_mark(), color=P["green"], dark=P["greend"]))
    save("views/v01_04_04_open.svg", locked_chest("open", [], 9, color=P["green"], dark=P["greend"]))
    save("views/v01_04_04_empty.svg", locked_chest("empty", [], color=P["green"], dark=P["greend"]))
    spot("01_04_04", "lock")
    spot("01_04_04", "dart")


BOOK_DIAL_Y = [210, 390, 570]


def v01_04_04_01():
    o = panel_bg(P["greenl"], P["greend"])
    o += [rect(170, 80, 380, 600, P["navy"], rx=14, sw=6), rect(180, 90, 40, 580, P["navyd"], stroke=None),
          rect(240, 110, 290, 540, None, rx=8, sw=3, stroke=P["gold"])]
    for y in BOOK_DIAL_Y:
        o += dial_window(385, y, 130)
    o += check_socket(360, 790)
    save("views/v01_04_04_01.svg", o)
    for i, y in enumerate(BOOK_DIAL_Y):
        spot("01_04_04_01", "emblem%d" % (i + 1))
    spot("01_04_04_01", "check")


def build():
    v01_01(); opening_frames(); v01_01_01(); v01_01_01_01(); v01_01_01_02()
    v01_01_02(); v01_01_02_01(); v01_01_02_03(); v01_01_02_opened()
    v01_02(); v01_02_01(); v01_02_02(); v01_02_03(); v01_02_03_01(); v01_02_03_01_01()
    v01_03(); v01_03_01(); v01_03_03(); v01_03_03_01(); v01_03_03_03(); v01_03_03_04(); v01_03_03_04_01()
    v01_03_03_04_01_01(); v01_03_03_05(); v01_03_03_opened()
    v01_04(); v01_04_01(); v01_04_01_01(); v01_04_03(); v01_04_03_01(); v01_04_03_02(); v01_04_03_03(); v01_04_03_04()
    v01_04_04(); v01_04_04_01()
