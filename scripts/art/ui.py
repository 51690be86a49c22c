"""Interface pictures: bars, slots, buttons, dialogs, title, stage select, loading, speech balloons."""
from lib import *
import items as it
from items import CLOAK_BUTTONS
from reg import save


def plate(w, h, fill, rx=None, sw=5):
    return [rect(sw / 2.0 + 1, sw / 2.0 + 1, w - sw - 2, h - sw - 2, fill, rx=rx if rx is not None else min(w, h) / 2.0 - 2, sw=sw)]


def check_mark(cx, cy, r, color=None):
    return [pline([(cx - r, cy), (cx - r * 0.3, cy + r * 0.7), (cx + r, cy - r * 0.7)], stroke=color or P["white"], sw=r * 0.36)]


def x_mark(cx, cy, r, color=None):
    c = color or P["white"]
    return [line(cx - r, cy - r, cx + r, cy + r, stroke=c, sw=r * 0.4), line(cx + r, cy - r, cx - r, cy + r, stroke=c, sw=r * 0.4)]


def bulb(cx, cy, r):
    return [circle(cx, cy - r * 0.2, r * 0.75, P["yellow"], sw=4), rect(cx - r * 0.35, cy + r * 0.45, r * 0.7, r * 0.5, P["metal"], rx=4, sw=3),
            line(cx - r * 0.3, cy + r * 0.7, cx + r * 0.3, cy + r * 0.7, sw=2.5)]


def night_sky(w, h, moon=(540, 260, 110)):
    o = [rect(0, 0, w, h, P["night"], stroke=None)]
    for x, y, r in ((80, 120, 4), (200, 60, 3), (330, 180, 3), (640, 110, 4), (680, 300, 3), (120, 340, 3), (420, 80, 3), (260, 420, 2), (600, 520, 3)):
        o.append(star(x, y, r * 2.2, P["star"], sw=1.5))
    o.append(circle(moon[0], moon[1], moon[2], P["moon"], sw=5))
    return o


def bay(w, h, y0):
    return [rect(0, y0, w, h - y0, P["sea"], stroke=None),
            path("M 0 %d Q %d %d %d %d T %d %d" % (y0 + 40, w / 4, y0 + 10, w / 2, y0 + 40, w, y0 + 40), None, stroke=P["sea2"], sw=6),
            path("M 0 %d Q %d %d %d %d T %d %d" % (y0 + 120, w / 4, y0 + 90, w / 2, y0 + 120, w, y0 + 120), None, stroke=P["sea2"], sw=6),
            rect(0, y0, w, 2, P["moonglow"], stroke=None, extra='fill-opacity="0.4"')]


def house(x, y, s=1.0):
    k = lambda v: v * s
    return [rect(x, y, k(220), k(170), P["cream"]), poly([(x - k(20), y + k(10)), (x + k(110), y - k(90)), (x + k(240), y + k(10))], P["red"]),
            rect(x + k(40), y + k(50), k(50), k(50), P["lamp"], sw=4), rect(x + k(130), y + k(50), k(50), k(50), P["lamp"], sw=4),
            rect(x + k(85), y + k(110), k(50), k(60), P["woodd"], sw=4), rect(x + k(160), y - k(70), k(30), k(50), P["red"], sw=4)]


def build():
    # arrows
    for name, pts_ in (("left", [(52, 18), (24, 40), (52, 62)]), ("right", [(28, 18), (56, 40), (28, 62)])):
        save("ui/arrow_%s.svg" % name, [circle(40, 40, 36, P["navyd"], sw=4, extra='fill-opacity="0.75"'), poly(pts_, P["white"], sw=4)], 80, 80)
    save("ui/arrow_down.svg", [rect(3, 3, 94, 74, P["navyd"], rx=34, sw=4, extra='fill-opacity="0.75"'), poly([(28, 26), (72, 26), (50, 58)], P["white"], sw=4)], 100, 80)

    # bars
    o = [rect(0, 0, 720, 100, P["navyd"], stroke=None), line(0, 98, 720, 98, stroke=P["gold"], sw=4)]
    for x, y in ((150, 30), (260, 64), (390, 26), (480, 70), (560, 36)):
        o.append(star(x, y, 6, P["star"], sw=1.5))
    save("ui/topbar.svg", o, 720, 100)
    save("ui/invbar.svg", [rect(0, 0, 720, 120, P["woodd"], stroke=None), rect(0, 0, 720, 8, P["wood"], stroke=None), line(0, 8, 720, 8, sw=3)], 720, 120)
    save("ui/adstrip.svg", [rect(0, 0, 720, 80, P["ink"], stroke=None)], 720, 80)

    # inventory slots
    save("ui/slot.svg", [rect(4, 4, 102, 102, P["cream"], rx=14, sw=5), rect(12, 12, 86, 86, None, rx=10, sw=2, extra='stroke-opacity="0.3"')], 110, 110)
    save("ui/slot_selected.svg", [rect(4, 4, 102, 102, P["yellowl"], rx=14, sw=5, stroke=P["red"]),
                                  rect(12, 12, 86, 86, None, rx=10, sw=4, stroke=P["orange"])], 110, 110)

    # top bar buttons
    save("ui/btn_home.svg", plate(100, 100, P["cream"]) + [poly([(26, 52), (50, 28), (74, 52)], P["red"], sw=4),
                                                            rect(34, 50, 32, 26, P["woodl"], sw=4), rect(45, 60, 10, 16, P["woodd"], sw=3)], 100, 100)
    save("ui/btn_hint.svg", plate(100, 100, P["cream"]) + bulb(50, 50, 30), 100, 100)
    save("ui/sound_on.svg", plate(100, 100, P["cream"]) + [poly([(26, 42), (40, 42), (56, 28), (56, 72), (40, 58), (26, 58)], P["navyl"], sw=4),
                                                            path("M 64 38 Q 74 50 64 62", None, sw=5), path("M 70 30 Q 86 50 70 70", None, sw=5)], 100, 100)
    save("ui/sound_off.svg", plate(100, 100, P["cream"]) + [poly([(26, 42), (40, 42), (56, 28), (56, 72), (40, 58), (26, 58)], P["metald"], sw=4),
                                                             line(64, 40, 82, 60, stroke=P["red"], sw=6), line(82, 40, 64, 60, stroke=P["red"], sw=6)], 100, 100)

    # dialog panels (texts are Text objects placed on them)
    save("ui/panel.svg", [rect(6, 6, 588, 388, P["cream"], rx=30, sw=8), rect(22, 22, 556, 356, None, rx=22, sw=3, stroke=P["woodl"])], 600, 400)
    save("ui/panel_tall.svg", [rect(6, 6, 628, 888, P["cream"], rx=34, sw=8), rect(24, 24, 592, 852, None, rx=26, sw=3, stroke=P["woodl"]),
                               crescent(80, 80, 30, P["moon"], sw=3)], 640, 900)
    save("ui/panel_item.svg", [rect(6, 6, 548, 748, P["cream"], rx=34, sw=8), rect(40, 40, 480, 480, P["white"], rx=20, sw=3, stroke=P["woodl"])], 560, 760)
    save("ui/dim.svg", [rect(0, 0, 720, 1280, P["ink"], stroke=None, extra='fill-opacity="0.6"')], 720, 1280)

    # buttons: a plain pill for a Text label, and icon pills
    save("ui/btn_plain.svg", plate(260, 90, P["navyl"]), 260, 90)
    save("ui/btn_plain_light.svg", plate(260, 90, P["woodl"]), 260, 90)
    save("ui/btn_yes.svg", plate(200, 90, P["greenp"]) + check_mark(100, 45, 22), 200, 90)
    save("ui/btn_no.svg", plate(200, 90, P["red"]) + x_mark(100, 45, 18), 200, 90)
    save("ui/btn_close.svg", plate(90, 90, P["metald"]) + x_mark(45, 45, 16), 90, 90)
    save("ui/btn_answer.svg", plate(200, 90, P["yellow"]) + bulb(100, 48, 26), 200, 90)
    save("ui/btn_check.svg", [circle(64, 64, 58, P["greenp"], sw=6), circle(64, 64, 46, None, sw=3, stroke=P["greenl"])] + check_mark(64, 64, 26), 128, 128)
    save("ui/circle.svg", [circle(24, 24, 20, P["white"], sw=4)], 48, 48)
    # a combine button shows the two items it puts together
    plus = lambda x: [line(x - 9, 45, x + 9, 45, sw=5), line(x, 36, x, 54, sw=5)]
    save("ui/btn_cut.svg", plate(180, 90, P["woodl"]) + [g(it.knife(44, 45, 0.34))] + plus(96) + it.lemon(136, 45, 0.3),
         180, 90)
    save("ui/btn_pour.svg", plate(180, 90, P["woodl"]) + it.cut_lemon(46, 45, 0.28) + plus(90)
         + it.teacup_icon(136, 50, 0.32, tea=P["tea"]), 180, 90)
    save("ui/btn_light.svg", plate(180, 90, P["woodl"]) + it.flame(90, 70, 0.55), 180, 90)
    save("ui/btn_open.svg", plate(180, 90, P["woodl"]) + it.bag(76, 48, 0.36) + [poly([(112, 36), (132, 45), (112, 54)], INK, stroke=None)]
         + it.candy(156, 45, 0.22), 180, 90)

    # speech balloons of the mice (tail at the bottom left)
    for name, art in (("sugar", it.sugar_jar(120, 92, 0.6)), ("scissors", it.scissors(120, 88, 0.6)),
                      ("tea", it.teacup_icon(122, 100, 0.6, tea=P["teal"], lemon_slice=True)), ("pencil", it.pencil(120, 88, 0.55)),
                      ("cloak", it.cloak(120, 84, 0.5, CLOAK_BUTTONS)), ("glass", it.magnifier(120, 84, 0.6)),
                      ("candy", it.candy(120, 84, 0.7)), ("teacup", it.teacup_icon(122, 100, 0.6))):
        save("ui/bubble_%s.svg" % name, bubble(6, 6, 228, 150, tail_x=60) + art, 240, 190)

    # title screen
    o = night_sky(720, 1280, (520, 300, 120)) + bay(720, 1280, 760)
    o += [poly([(0, 900), (0, 1280), (720, 1280), (720, 1000), (380, 880)], P["greend"])]
    o += house(120, 820, 1.0)
    o += [path("M 430 780 L 520 780 L 560 820 L 390 820 Z", P["woodl"]), line(475, 780, 475, 720, sw=4), poly([(475, 722), (520, 760), (475, 760)], P["white"], sw=3)]
    save("ui/title_bg.svg", o, 720, 1280)
    lw = word_width("MOONBAY", 76)
    o = [rect(6, 6, 588, 208, P["navyd"], rx=40, sw=6, extra='fill-opacity="0.85"')]
    o += word("MOONBAY", 300 - lw / 2.0, 72, 76, color=INK, sw=20)
    o += word("MOONBAY", 300 - lw / 2.0, 72, 76, color=P["moon"], sw=11)
    o.append(crescent(560, 40, 24, P["moon"], sw=3))
    save("ui/title_logo.svg", o, 600, 220)

    # stage select and loading
    o = night_sky(720, 1280, (600, 180, 70)) + bay(720, 1280, 1000)
    save("ui/select_bg.svg", o, 720, 1280)
    o = [rect(5, 5, 590, 210, P["cream"], rx=30, sw=6), rect(24, 24, 200, 172, P["sky"], rx=16, sw=4)]
    o += [circle(170, 70, 26, P["moon"], sw=3), rect_round_bottom(24, 140, 200, 56, 16, P["sea"]), rect(24, 24, 200, 172, None, rx=16, sw=4)]
    o += [rect(60, 110, 70, 50, P["cream"], sw=3), poly([(52, 114), (95, 84), (138, 114)], P["red"], sw=3)]
    save("ui/stage_entry.svg", o, 600, 220)
    save("ui/mark_cleared.svg", [circle(45, 45, 40, P["gold"], sw=5), star(45, 47, 24, P["yellowl"], sw=3)], 90, 90)
    save("ui/mark_uncleared.svg", [circle(45, 45, 40, P["metal"], stroke=None), dashed_circle(45, 45, 40, 10, 8, sw=5), circle(45, 45, 10, P["metald"], sw=3)], 90, 90)
    o = night_sky(720, 1280, (360, 560, 140))
    for i in range(3):
        o.append(circle(300 + i * 60, 820, 14, P["moonglow"], sw=3))
    save("ui/loading_bg.svg", o, 720, 1280)

    # the clear dialog's art (the clear text itself is a Text object with its effect)
    o = [rect(6, 6, 588, 748, P["cream"], rx=36, sw=8), rect(40, 180, 520, 360, P["sky"], rx=24, sw=5)]
    o += [circle(300, 300, 80, P["moon"], sw=5), rect_round_bottom(40, 440, 520, 100, 24, P["sea"]), rect(40, 180, 520, 360, None, rx=24, sw=5)]
    for x, y in ((100, 220), (500, 240), (420, 200), (160, 320)):
        o.append(star(x, y, 8, P["star"], sw=1.5))
    o.append(mouse(190, 520, 0.55, eyes="happy", body="#dcc7ae"))
    o.append(mouse(300, 520, 0.55, eyes="happy", hat=[(1, None)] * 4, cloak={"color": P["purple"], "buttons": CLOAK_BUTTONS}))
    o.append(mouse(410, 520, 0.55, eyes="happy", body="#ebe7f0"))
    save("ui/clear_panel.svg", o, 600, 760)
