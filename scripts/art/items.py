"""The 25 items of the stage, drawn around (cx, cy) to fit a 200 x 200 box at s = 1.

The same functions draw the items where they lie in the house, so an item
looks the same in a drawer, in the inventory slot and in the item dialog.
"""
import math
from lib import *


def _k(s):
    return lambda v: v * s


def sugar_jar(cx, cy, s=1.0):
    k = _k(s)
    return [rect(cx - k(52), cy - k(40), k(104), k(110), P["glass"], rx=k(16)),
            rect(cx - k(58), cy - k(62), k(116), k(28), P["pink"], rx=k(8)),
            circle(cx, cy - k(70), k(10), P["pink"], sw=k(3) + 1),
            sugar_piece("cube", cx - k(22), cy + k(38), k(17), sw=k(3) + 1),
            sugar_piece("heart", cx + k(22), cy + k(38), k(19), sw=k(3) + 1),
            sugar_piece("star", cx - k(20), cy + k(2), k(19), sw=k(3) + 1),
            sugar_piece("moon", cx + k(22), cy + k(2), k(17), sw=k(3) + 1)]


def key(cx, cy, s=1.0, color=None, dark=None, bow="round"):
    k = _k(s)
    color = color or P["gold"]
    dark = dark or P["goldd"]
    o = [rect(cx - k(20), cy - k(9), k(100), k(18), color, rx=k(6)),
         rect(cx + k(50), cy + k(5), k(14), k(26), color, rx=k(3)),
         rect(cx + k(68), cy + k(5), k(12), k(20), color, rx=k(3))]
    if bow == "round":
        o += [circle(cx - k(44), cy, k(36), color), circle(cx - k(44), cy, k(14), P["night"])]
    elif bow == "square":
        o += [rect(cx - k(82), cy - k(34), k(68), k(68), color, rx=k(10)), rect(cx - k(62), cy - k(14), k(28), k(28), P["night"], rx=k(4))]
    elif bow == "heart":
        o += [heart(cx - k(46), cy + k(2), k(36), color), heart(cx - k(46), cy + k(2), k(13), P["night"], sw=k(3) + 1)]
    o.append(line(cx - k(10), cy - k(2), cx + k(40), cy - k(2), stroke=dark, sw=k(4), extra='stroke-opacity="0.6"'))
    return o


def gear_big(cx, cy, s=1.0):
    return gear(cx, cy, 80 * s, 8, P["copper"], hole="circle", sw=4 * s + 1)


def gear_small(cx, cy, s=1.0):
    return gear(cx, cy, 62 * s, 6, P["metal"], hole="star", sw=4 * s + 1)


def scissors(cx, cy, s=1.0):
    k = _k(s)
    return [poly([(cx - k(8), cy), (cx + k(74), cy - k(52)), (cx + k(82), cy - k(42)), (cx + k(8), cy + k(8))], P["metal"]),
            poly([(cx - k(8), cy), (cx + k(74), cy + k(52)), (cx + k(82), cy + k(42)), (cx + k(8), cy - k(8))], P["metal"]),
            circle(cx - k(46), cy - k(32), k(28), P["red"]), circle(cx - k(46), cy - k(32), k(13), P["night"]),
            circle(cx - k(46), cy + k(32), k(28), P["red"]), circle(cx - k(46), cy + k(32), k(13), P["night"]),
            circle(cx + k(2), cy, k(7), P["metald"], sw=k(3) + 1)]


def nail_puller(cx, cy, s=1.0):
    k = _k(s)
    return [path("M %s %s L %s %s Q %s %s %s %s" % (f(cx - k(70)), f(cy + k(70)), f(cx + k(40)), f(cy - k(40)),
                                                   f(cx + k(64)), f(cy - k(70)), f(cx + k(88)), f(cy - k(52))), None, sw=k(26)),
            path("M %s %s L %s %s Q %s %s %s %s" % (f(cx - k(70)), f(cy + k(70)), f(cx + k(40)), f(cy - k(40)),
                                                   f(cx + k(64)), f(cy - k(70)), f(cx + k(88)), f(cy - k(52))), None, stroke=P["red"], sw=k(17)),
            poly([(cx + k(80), cy - k(62)), (cx + k(98), cy - k(52)), (cx + k(92), cy - k(40))], P["metal"], sw=k(3) + 1),
            rect(cx - k(96), cy + k(50), k(46), k(40), P["metal"], rx=k(8), extra='transform="rotate(-45 %s %s)"' % (f(cx - k(73)), f(cy + k(70))))]


def knife(cx, cy, s=1.0):
    k = _k(s)
    return [path("M %s %s L %s %s Q %s %s %s %s Z" % (f(cx - k(20)), f(cy - k(14)), f(cx + k(80)), f(cy - k(14)),
                                                     f(cx + k(86)), f(cy + k(10)), f(cx - k(20)), f(cy + k(22))), P["metal"]),
            line(cx - k(14), cy - k(4), cx + k(60), cy - k(4), stroke=P["white"], sw=k(4)),
            rect(cx - k(92), cy - k(16), k(76), k(32), P["woodd"], rx=k(12)),
            circle(cx - k(70), cy, k(5), P["gold"], sw=k(2) + 1), circle(cx - k(40), cy, k(5), P["gold"], sw=k(2) + 1)]


def dart(cx, cy, s=1.0):
    k = _k(s)
    return [line(cx - k(60), cy + k(60), cx + k(50), cy - k(50), sw=k(12)),
            line(cx - k(60), cy + k(60), cx + k(50), cy - k(50), stroke=P["metal"], sw=k(6)),
            poly([(cx + k(50), cy - k(50)), (cx + k(80), cy - k(80)), (cx + k(62), cy - k(40))], P["metald"], sw=k(3) + 1),
            poly([(cx - k(50), cy + k(50)), (cx - k(92), cy + k(44)), (cx - k(78), cy + k(70)), (cx - k(66), cy + k(68))], P["red"], sw=k(3) + 1),
            poly([(cx - k(50), cy + k(50)), (cx - k(44), cy + k(92)), (cx - k(70), cy + k(78)), (cx - k(68), cy + k(66))], P["red"], sw=k(3) + 1)]


def lemon(cx, cy, s=1.0):
    k = _k(s)
    return [ellipse(cx, cy, k(72), k(52), P["lemon"]),
            ellipse(cx - k(74), cy, k(10), k(8), P["lemond"], sw=k(3) + 1),
            ellipse(cx + k(74), cy, k(10), k(8), P["lemond"], sw=k(3) + 1),
            ellipse(cx - k(22), cy - k(20), k(20), k(9), P["white"], stroke=None, extra='fill-opacity="0.6"'),
            ellipse(cx + k(6), cy - k(58), k(26), k(11), P["greenp"], sw=k(3) + 1, extra='transform="rotate(-20 %s %s)"' % (f(cx + k(6)), f(cy - k(58))))]


def teacup_icon(cx, cy, s=1.0, tea=None, lemon_slice=False, steam=False):
    return [teacup(cx - 10 * s, cy - (8 if steam else 20) * s, s * 1.25, tea=tea, lemon=lemon_slice, steam=steam)]


def cut_lemon(cx, cy, s=1.0):
    k = _k(s)
    o = []
    for dx, dy in ((-34, 10), (34, -6)):
        x, y = cx + k(dx), cy + k(dy)
        o += [circle(x, y, k(46), P["lemon"]), circle(x, y, k(36), P["yellowl"], sw=k(3) + 1)]
        for i in range(6):
            a = math.radians(i * 60)
            o.append(line(x, y, x + k(34) * math.cos(a), y + k(34) * math.sin(a), stroke=P["lemond"], sw=k(3) + 1))
    return o


def firewood(cx, cy, s=1.0):
    k = _k(s)
    o = []
    for dx, dy in ((-38, 30), (38, 30), (0, -28)):
        x, y = cx + k(dx), cy + k(dy)
        o += [rect(x - k(70), y - k(24), k(140), k(48), P["woodd"], rx=k(22)),
              ellipse(x + k(64), y, k(18), k(24), P["woodl"], sw=k(3) + 1),
              ellipse(x + k(64), y, k(8), k(11), None, sw=k(2) + 1)]
    o.append(line(cx - k(60), cy + k(2), cx - k(60), cy + k(58), stroke=P["red"], sw=k(6)))
    return o


def cloak(cx, cy, s=1.0, buttons=None):
    k = _k(s)
    o = [path("M %s %s L %s %s Q %s %s %s %s L %s %s Z" % (f(cx - k(34)), f(cy - k(70)), f(cx - k(80)), f(cy + k(80)),
                                                          f(cx), f(cy + k(96)), f(cx + k(80)), f(cy + k(80)), f(cx + k(34)), f(cy - k(70))), P["purple"]),
         ellipse(cx, cy - k(70), k(46), k(14), P["redl"]),
         line(cx, cy - k(56), cx, cy + k(90), sw=k(3) + 1)]
    for i, v in enumerate(buttons or []):
        col, row = i % 2, i // 2
        o.append(circle(cx + (-k(18) if col == 0 else k(18)), cy - k(30) + row * k(34), k(9), P["cream"] if v == 0 else P["navyd"], sw=k(3) + 1))
    return o


def match(cx, cy, s=1.0, lit=False):
    k = _k(s)
    if lit:
        cx, cy = cx - k(18), cy + k(26)
    o = [line(cx - k(60), cy + k(60), cx + k(40), cy - k(40), sw=k(16)),
         line(cx - k(60), cy + k(60), cx + k(40), cy - k(40), stroke=P["woodl"], sw=k(9)),
         ellipse(cx + k(46), cy - k(46), k(16), k(13), P["red"], extra='transform="rotate(-45 %s %s)"' % (f(cx + k(46)), f(cy - k(46))))]
    if lit:
        o += flame(cx + k(52), cy - k(52), s, 0.85)
    return o


def flame(cx, base_y, s=1.0, size=1.0):
    k = lambda v: v * s * size
    return [path("M %s %s Q %s %s %s %s Q %s %s %s %s Q %s %s %s %s Z" % (
        f(cx), f(base_y), f(cx - k(34)), f(base_y - k(10)), f(cx - k(8)), f(base_y - k(80)),
        f(cx + k(4)), f(base_y - k(40)), f(cx + k(16)), f(base_y - k(62)), f(cx + k(34)), f(base_y - k(10)), f(cx), f(base_y)), P["fire"]),
        path("M %s %s Q %s %s %s %s Q %s %s %s %s Z" % (f(cx), f(base_y - k(4)), f(cx - k(14)), f(base_y - k(14)),
                                                       f(cx - k(2)), f(base_y - k(44)), f(cx + k(16)), f(base_y - k(14)), f(cx), f(base_y - k(4))),
             P["fire2"], stroke=None)]


def magnifier(cx, cy, s=1.0):
    k = _k(s)
    return [line(cx + k(24), cy + k(24), cx + k(80), cy + k(80), sw=k(26)),
            line(cx + k(24), cy + k(24), cx + k(80), cy + k(80), stroke=P["woodd"], sw=k(16)),
            circle(cx - k(20), cy - k(20), k(62), P["gold"]),
            circle(cx - k(20), cy - k(20), k(48), P["glass"]),
            path("M %s %s A %s %s 0 0 1 %s %s" % (f(cx - k(50)), f(cy - k(30)), f(k(32)), f(k(32)), f(cx - k(28)), f(cy - k(52))), None, stroke=P["white"], sw=k(6))]


def nippers(cx, cy, s=1.0):
    k = _k(s)
    return [path("M %s %s Q %s %s %s %s" % (f(cx - k(10)), f(cy - k(6)), f(cx - k(60)), f(cy + k(20)), f(cx - k(86)), f(cy + k(80))), None, sw=k(24)),
            path("M %s %s Q %s %s %s %s" % (f(cx - k(10)), f(cy - k(6)), f(cx - k(60)), f(cy + k(20)), f(cx - k(86)), f(cy + k(80))), None, stroke=P["blue"], sw=k(15)),
            path("M %s %s Q %s %s %s %s" % (f(cx + k(6)), f(cy + k(10)), f(cx - k(20)), f(cy + k(60)), f(cx - k(80)), f(cy + k(90))), None, sw=k(24)),
            path("M %s %s Q %s %s %s %s" % (f(cx + k(6)), f(cy + k(10)), f(cx - k(20)), f(cy + k(60)), f(cx - k(80)), f(cy + k(90))), None, stroke=P["blue"], sw=k(15)),
            poly([(cx - k(12), cy - k(4)), (cx + k(56), cy - k(74)), (cx + k(70), cy - k(56)), (cx + k(8), cy + k(8))], P["metal"]),
            poly([(cx + k(8), cy + k(8)), (cx + k(74), cy - k(52)), (cx + k(80), cy - k(34)), (cx + k(14), cy + k(22))], P["metal"]),
            circle(cx + k(2), cy + k(4), k(9), P["metald"], sw=k(3) + 1)]


def candy(cx, cy, s=1.0):
    k = _k(s)
    return [poly([(cx - k(40), cy), (cx - k(88), cy - k(36)), (cx - k(80), cy + k(40))], P["pink"]),
            poly([(cx + k(40), cy), (cx + k(88), cy - k(36)), (cx + k(80), cy + k(40))], P["pink"]),
            circle(cx, cy, k(46), P["red"]),
            path("M %s %s Q %s %s %s %s" % (f(cx - k(30)), f(cy - k(30)), f(cx), f(cy), f(cx + k(20)), f(cy + k(38))), None, stroke=P["white"], sw=k(9)),
            path("M %s %s Q %s %s %s %s" % (f(cx - k(6)), f(cy - k(44)), f(cx + k(26)), f(cy - k(10)), f(cx + k(42)), f(cy + k(14))), None, stroke=P["white"], sw=k(9))]


def screwdriver(cx, cy, s=1.0):
    k = _k(s)
    return [line(cx - k(16), cy + k(16), cx + k(62), cy - k(62), sw=k(14)),
            line(cx - k(16), cy + k(16), cx + k(62), cy - k(62), stroke=P["metal"], sw=k(7)),
            line(cx + k(58), cy - k(58), cx + k(70), cy - k(70), sw=k(10)),
            line(cx - k(62), cy + k(62), cx - k(18), cy + k(18), sw=k(44)),
            line(cx - k(62), cy + k(62), cx - k(18), cy + k(18), stroke=P["yellow"], sw=k(36)),
            line(cx - k(52), cy + k(52), cx - k(30), cy + k(30), stroke=P["orange"], sw=k(6))]


def pencil(cx, cy, s=1.0):
    k = _k(s)
    return [poly([(cx - k(70), cy + k(50)), (cx + k(40), cy - k(60)), (cx + k(64), cy - k(36)), (cx - k(46), cy + k(74))], P["yellow"]),
            poly([(cx - k(70), cy + k(50)), (cx - k(46), cy + k(74)), (cx - k(88), cy + k(92))], P["woodl"]),
            poly([(cx - k(80), cy + k(76)), (cx - k(76), cy + k(84)), (cx - k(88), cy + k(92))], INK, sw=k(2) + 1),
            poly([(cx + k(40), cy - k(60)), (cx + k(52), cy - k(72)), (cx + k(76), cy - k(48)), (cx + k(64), cy - k(36))], P["pink"]),
            line(cx - k(58), cy + k(62), cx + k(52), cy - k(48), sw=k(2) + 1, extra='stroke-opacity="0.5"')]


def bag(cx, cy, s=1.0):
    k = _k(s)
    return [path("M %s %s Q %s %s %s %s Q %s %s %s %s Q %s %s %s %s Z" % (
        f(cx - k(30)), f(cy - k(46)), f(cx - k(86)), f(cy + k(10)), f(cx - k(60)), f(cy + k(74)),
        f(cx), f(cy + k(92)), f(cx + k(60)), f(cy + k(74)), f(cx + k(86)), f(cy + k(10)), f(cx + k(30)), f(cy - k(46))), P["paperd"]),
        poly([(cx - k(30), cy - k(46)), (cx - k(50), cy - k(84)), (cx, cy - k(62)), (cx + k(50), cy - k(84)), (cx + k(30), cy - k(46))], P["paperd"]),
        rect(cx - k(36), cy - k(54), k(72), k(14), P["red"], rx=k(6)),
        star(cx, cy + k(24), k(24), P["pink"], sw=k(3) + 1)]


from answers import CLOAK_BUTTONS  # noqa: E402  (the cloak draws the button lock's answer)


def draw_item(n, cx=100, cy=100, s=1.0):
    """Draws item number n (1..25) centred at (cx, cy)."""
    table = {
        1: lambda: sugar_jar(cx, cy + 4 * s, s),
        2: lambda: key(cx, cy, s * 0.95, P["gold"], P["goldd"], "round"),
        3: lambda: gear_big(cx, cy, s),
        4: lambda: gear_small(cx, cy, s),
        5: lambda: key(cx, cy, s * 0.95, P["metald"], INK, "square"),
        6: lambda: scissors(cx, cy, s),
        7: lambda: nail_puller(cx, cy, s * 0.9),
        8: lambda: knife(cx, cy, s),
        9: lambda: dart(cx, cy, s),
        10: lambda: lemon(cx, cy, s),
        11: lambda: teacup_icon(cx, cy, s),
        12: lambda: cut_lemon(cx, cy, s),
        13: lambda: teacup_icon(cx, cy, s, tea=P["tea"], steam=True),
        14: lambda: teacup_icon(cx, cy, s, tea=P["teal"], lemon_slice=True, steam=True),
        15: lambda: firewood(cx, cy, s * 0.8),
        16: lambda: cloak(cx, cy, s, CLOAK_BUTTONS),
        17: lambda: match(cx, cy, s),
        18: lambda: match(cx, cy, s, lit=True),
        19: lambda: magnifier(cx, cy, s),
        20: lambda: nippers(cx, cy, s),
        21: lambda: candy(cx, cy, s),
        22: lambda: key(cx, cy, s * 0.95, P["metal"], P["metald"], "heart"),
        23: lambda: screwdriver(cx, cy, s),
        24: lambda: pencil(cx, cy, s),
        25: lambda: bag(cx, cy, s),
    }
    return table[n]()
