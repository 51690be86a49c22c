"""Drawing helpers for Moonbay's pictures.

Everything is plain SVG 1.1 that nanosvg renders: rect, circle, ellipse,
line, polyline, polygon, path and g with transforms, flat fills and strokes.
No text, no gradients, no filters. Lettering and numerals are drawn as
strokes (see `digits` and `word`).
"""
import math

INK = "#2a2238"      # the outline colour of every shape
SW = 4               # the default outline width

# The soft night palette.
P = {
    "ink": INK,
    "night": "#1d2350", "sky": "#27306a", "sea": "#22406e", "sea2": "#2e5284",
    "moon": "#f6e7a6", "moonglow": "#fbf3cf", "star": "#fff4c4",
    "wall1": "#6d80b3", "wall1d": "#56669a", "trim1": "#a9b5d8",
    "wall2": "#7b6b9f", "wall2d": "#655689", "trim2": "#b7a9d4",
    "wall3": "#5f8283", "wall3d": "#4b6a6b", "trim3": "#a6c3bf",
    "attic": "#4d4766", "beam": "#7a5a48", "beamd": "#5e4536",
    "floor1": "#8d6c57", "floor1d": "#765846",
    "floor2": "#70584a", "floor2d": "#5b463b",
    "floor3": "#6e6a5c", "floor3d": "#58554a",
    "wood": "#b9855a", "woodl": "#d3a277", "woodd": "#8e5f3e",
    "green": "#73b07f", "greenl": "#95c9a0", "greend": "#4f8a5d",
    "navy": "#27386f", "navyl": "#3a4f91", "navyd": "#1b2652",
    "cream": "#fbf1dc", "white": "#ffffff", "paper": "#f4ead2", "paperd": "#ddd0b0",
    "red": "#e0605a", "redl": "#f0948c", "blue": "#5a8ee0", "bluel": "#9dc0f2",
    "yellow": "#f2cd4f", "yellowl": "#f8e394", "greenp": "#5fbf6a", "pink": "#f2a7bd",
    "orange": "#f09a4a", "purple": "#9a7bd0", "brown": "#8a5a3a",
    "mouse": "#cfc8d6", "moused": "#aaa2b5", "ear": "#f3b7c3", "nose": "#e7839a",
    "metal": "#b9c0cc", "metald": "#8a93a3", "gold": "#e9bd4c", "goldd": "#c39431",
    "copper": "#d28a57", "copperd": "#a9663a", "glass": "#cfe6f2",
    "tea": "#a8643a", "teal": "#c98a55", "lemon": "#f5dc4a", "lemond": "#e0bc2a",
    "fire": "#f6a03c", "fire2": "#fbd35a", "fire3": "#e8553a", "ash": "#4a4040",
    "lamp": "#ffe7a0", "shadow": "#000000",
}


def f(v):
    """Formats a number compactly."""
    if isinstance(v, float):
        s = ("%.1f" % v).rstrip("0").rstrip(".")
        return s if s != "-0" else "0"
    return str(v)


def attrs(fill=None, stroke=INK, sw=SW, extra=""):
    a = []
    a.append('fill="%s"' % (fill if fill else "none"))
    if stroke:
        a.append('stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, f(sw)))
    if extra:
        a.append(extra)
    return " ".join(a)


def rect(x, y, w, h, fill, rx=0, stroke=INK, sw=SW, extra=""):
    r = ' rx="%s"' % f(rx) if rx else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s %s/>' % (f(x), f(y), f(w), f(h), r, attrs(fill, stroke, sw, extra))


def circle(cx, cy, r, fill, stroke=INK, sw=SW, extra=""):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), attrs(fill, stroke, sw, extra))


def ellipse(cx, cy, rx, ry, fill, stroke=INK, sw=SW, extra=""):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(cx), f(cy), f(rx), f(ry), attrs(fill, stroke, sw, extra))


def line(x1, y1, x2, y2, stroke=INK, sw=SW, extra=""):
    return '<line x1="%s" y1="%s" x2="%s" y2="%s" %s/>' % (f(x1), f(y1), f(x2), f(y2), attrs(None, stroke, sw, extra))


def segs(segments, stroke=INK, sw=SW, extra=""):
    """Many straight segments ((x1, y1), (x2, y2)) as one path element."""
    d = " ".join("M%s %sL%s %s" % (f(a[0]), f(a[1]), f(b[0]), f(b[1])) for a, b in segments)
    return path(d, None, stroke=stroke, sw=sw, extra=extra) if segments else ""


def dashed(points, dash, gap, closed=False, stroke=INK, sw=SW, extra=""):
    """A dashed stroke along the polyline `points` (closed: back to the first), each dash its own
    subpath. Not stroke-dasharray: nanosvg's rasterizer reads memory it never wrote for dashed strokes,
    and at some sizes (a phone's 1170 pixels wide) draws stray lines across the picture from them."""
    points = list(points) + ([points[0]] if closed else [])
    runs, current, on, left = [], [points[0]], True, float(dash)
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        length, at = math.hypot(x1 - x0, y1 - y0), 0.0
        while length - at > left:
            at += left
            p = (x0 + (x1 - x0) * at / length, y0 + (y1 - y0) * at / length)
            if on:
                runs.append(current + [p])
            current, on = [p], not on
            left = float(dash if on else gap)
        left -= length - at
        current.append((x1, y1))
    if on and len(current) > 1:
        runs.append(current)
    d = " ".join("M" + " L".join("%s %s" % (f(float(x)), f(float(y))) for x, y in run) for run in runs)
    return path(d, None, stroke=stroke, sw=sw, extra=extra)


def dashed_circle(cx, cy, r, dash, gap, stroke=INK, sw=SW, extra=""):
    n = max(24, int(r * 0.8))
    return dashed([(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n)) for i in range(n)],
                  dash, gap, closed=True, stroke=stroke, sw=sw, extra=extra)


def dashed_rect(x, y, w, h, dash, gap, stroke=INK, sw=SW, extra=""):
    return dashed([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], dash, gap, closed=True, stroke=stroke, sw=sw, extra=extra)


def pts(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


def _short_edges(points, closed, longest=120.0):
    """The points with slanted edges longer than `longest` cut into equal pieces: nanosvg's rasterizer
    shifts a long slanted edge by a pixel partway down (a visible seam), and short edges keep it true."""
    out = []
    n = len(points)
    for i in range(n if closed else n - 1):
        (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
        out.append((x0, y0))
        length = math.hypot(x1 - x0, y1 - y0)
        if x0 != x1 and y0 != y1 and length > longest:
            pieces = int(math.ceil(length / longest))
            out += [(x0 + (x1 - x0) * k / pieces, y0 + (y1 - y0) * k / pieces) for k in range(1, pieces)]
    if not closed:
        out.append(points[-1])
    return out


def poly(points, fill, stroke=INK, sw=SW, extra=""):
    return '<polygon points="%s" %s/>' % (pts(_short_edges(list(points), True)), attrs(fill, stroke, sw, extra))


def pline(points, stroke=INK, sw=SW, extra=""):
    return '<polyline points="%s" %s/>' % (pts(_short_edges(list(points), False)), attrs(None, stroke, sw, extra))


def path(d, fill=None, stroke=INK, sw=SW, extra=""):
    return '<path d="%s" %s/>' % (d, attrs(fill, stroke, sw, extra))


def g(content, transform=None, opacity=None, ident=None):
    a = ' id="%s"' % ident if ident else ""
    if transform:
        a += ' transform="%s"' % transform
    if opacity is not None:
        a += ' opacity="%s"' % f(opacity)
    if isinstance(content, (list, tuple)):
        content = "".join(content)
    return "<g%s>%s</g>" % (a, content)


def rect_round_bottom(x, y, w, h, r, fill, stroke=None, sw=SW):
    """A rect whose two lower corners are rounded by r: a band that fills the bottom of a rounded frame."""
    d = "M %s %s L %s %s L %s %s A %s %s 0 0 1 %s %s L %s %s A %s %s 0 0 1 %s %s Z" % (
        f(x), f(y), f(x + w), f(y), f(x + w), f(y + h - r), f(r), f(r), f(x + w - r), f(y + h), f(x + r), f(y + h),
        f(r), f(r), f(x), f(y + h - r))
    return path(d, fill, stroke=stroke, sw=sw)


def clue(position, symbol, shapes):
    """The shapes of a puzzle's clue that stand for the answer's `symbol` at dial `position` (1-based),
    marked so the content check can hold the picture to the answer."""
    return g(list(flatten(shapes)), ident="clue-%d-%s" % (position, symbol))


def thing(name, state, shapes):
    """The shapes of a thing that a view and its close-up both draw, marked with the state drawn (what
    it holds, how many, its shape) so the content check can hold the two pictures to each other."""
    return g(list(flatten(shapes)), ident="thing-%s-%s" % (name, state))


def dial_slot(puzzle, position, shapes):
    """The empty window where a wider view shows dial `position` (from 1) of the code puzzle in view
    `puzzle`: the scene draws the dial's value over it, small (content/stage/dials.json places it), so
    the window itself draws no value."""
    return g(list(flatten(shapes)), ident="dial-%s-%d" % (puzzle, position))


def shade(x, y, w, h, alpha=0.35, color="#000000", rx=0):
    """A flat translucent overlay (night shading, shadows)."""
    return rect(x, y, w, h, color, rx=rx, stroke=None, extra='fill-opacity="%s"' % f(alpha))


def svg(w, h, content, x=0, y=0):
    """A picture of w x h; (x, y) is the canvas point at its top-left corner (a cut-out of a bigger drawing)."""
    if isinstance(content, (list, tuple)):
        content = "".join(flatten(content))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%d %d %d %d">%s</svg>\n'
            % (w, h, x, y, w, h, content))


def scaled(shapes, cx, cy, s):
    """Shapes drawn about (0, 0), moved to (cx, cy) and scaled by s: a close-up's drawing seen small."""
    return g(list(flatten(shapes)), transform="translate(%s %s) scale(%s)" % (f(cx), f(cy), ("%.3f" % s).rstrip("0")))


def flatten(items):
    for it in items:
        if isinstance(it, (list, tuple)):
            yield from flatten(it)
        elif it:
            yield it


# ---------------------------------------------------------------- shapes

def star_points(cx, cy, r, n=5, inner=0.45, rot=-90):
    out = []
    for i in range(n * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot + i * 180.0 / n)
        out.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return out


def star(cx, cy, r, fill, n=5, inner=0.45, sw=SW, stroke=INK):
    return poly(star_points(cx, cy, r, n, inner), fill, stroke=stroke, sw=sw)


def heart(cx, cy, r, fill, sw=SW, stroke=INK):
    d = ("M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z" % (
        f(cx), f(cy + r * 0.9),
        f(cx - r * 1.5), f(cy), f(cx - r * 0.9), f(cy - r * 1.2), f(cx), f(cy - r * 0.45),
        f(cx + r * 0.9), f(cy - r * 1.2), f(cx + r * 1.5), f(cy), f(cx), f(cy + r * 0.9)))
    return path(d, fill, stroke=stroke, sw=sw)


def crescent(cx, cy, r, fill, sw=SW, stroke=INK, facing=1):
    """A crescent moon opening to the right (facing=1) or left (-1)."""
    x0 = cx - facing * r * 0.15
    d = "M %s %s A %s %s 0 1 %d %s %s A %s %s 0 1 %d %s %s Z" % (
        f(x0 + facing * r * 0.35), f(cy - r * 0.95), f(r), f(r), 0 if facing == 1 else 1,
        f(x0 + facing * r * 0.35), f(cy + r * 0.95), f(r * 0.78), f(r * 0.78), 1 if facing == 1 else 0,
        f(x0 + facing * r * 0.35), f(cy - r * 0.95))
    return path(d, fill, stroke=stroke, sw=sw)


def diamond(cx, cy, r, fill, sw=SW, stroke=INK):
    return poly([(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)], fill, stroke=stroke, sw=sw)


def triangle(cx, cy, r, fill, sw=SW, stroke=INK):
    return poly([(cx, cy - r), (cx + r * 0.95, cy + r * 0.75), (cx - r * 0.95, cy + r * 0.75)], fill, stroke=stroke, sw=sw)


def square(cx, cy, r, fill, sw=SW, stroke=INK):
    return rect(cx - r * 0.8, cy - r * 0.8, r * 1.6, r * 1.6, fill, rx=r * 0.15, stroke=stroke, sw=sw)


def cross(cx, cy, r, fill, sw=SW, stroke=INK):
    t = r * 0.36
    return poly([(cx - t, cy - r), (cx + t, cy - r), (cx + t, cy - t), (cx + r, cy - t), (cx + r, cy + t),
                 (cx + t, cy + t), (cx + t, cy + r), (cx - t, cy + r), (cx - t, cy + t), (cx - r, cy + t),
                 (cx - r, cy - t), (cx - t, cy - t)], fill, stroke=stroke, sw=sw)


def shape(kind, cx, cy, r, fill, sw=SW):
    return {"circle": lambda: circle(cx, cy, r * 0.85, fill, sw=sw),
            "square": lambda: square(cx, cy, r, fill, sw=sw),
            "triangle": lambda: triangle(cx, cy, r, fill, sw=sw),
            "diamond": lambda: diamond(cx, cy, r, fill, sw=sw),
            "star": lambda: star(cx, cy, r * 1.05, fill, sw=sw),
            "heart": lambda: heart(cx, cy, r * 0.75, fill, sw=sw),
            "cross": lambda: cross(cx, cy, r * 0.9, fill, sw=sw),
            "moon": lambda: crescent(cx, cy, r * 0.9, fill, sw=sw)}[kind]()


def gear(cx, cy, r, teeth, fill, hole="circle", sw=SW, hole_fill=None):
    out = []
    n = teeth * 2
    for i in range(n * 2):
        rr = r if (i // 2) % 2 == 0 else r * 0.8
        a = math.radians(i * 360.0 / (n * 2) + 360.0 / (n * 4))
        out.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    s = [poly(out, fill, sw=sw), circle(cx, cy, r * 0.55, None, sw=sw * 0.6)]
    hf = hole_fill or P["night"]
    if hole == "circle":
        s.append(circle(cx, cy, r * 0.22, hf, sw=sw))
    elif hole == "star":
        s.append(star(cx, cy, r * 0.3, hf, sw=sw * 0.8))
    elif hole == "square":
        s.append(square(cx, cy, r * 0.22, hf, sw=sw * 0.8))
    return s


# ---------------------------------------------------------------- numerals and letters

# Seven segments on a 0..1 x 0..2 grid.
_SEG = {"a": ((0, 0), (1, 0)), "b": ((1, 0), (1, 1)), "c": ((1, 1), (1, 2)), "d": ((0, 2), (1, 2)),
        "e": ((0, 1), (0, 2)), "f": ((0, 0), (0, 1)), "g": ((0, 1), (1, 1))}
_DIG = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd",
        "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcdfg"}


def digits(text, x, y, h, color=INK, sw=None):
    """Numerals as strokes (one path); (x, y) is the top-left corner, h the height."""
    w = h * 0.5
    sw = sw or max(2, h * 0.14)
    sg = []
    for i, ch in enumerate(text):
        ox = x + i * (w + h * 0.3)
        for sname in _DIG[ch]:
            (x1, y1), (x2, y2) = _SEG[sname]
            sg.append(((ox + x1 * w, y + y1 * h / 2), (ox + x2 * w, y + y2 * h / 2)))
    return [segs(sg, stroke=color, sw=sw)]


def digits_width(text, h):
    return len(text) * (h * 0.5 + h * 0.3) - h * 0.3


# Capital letters as polylines on a 0..4 x 0..6 grid; "O" and friends use arcs.
_LET = {
    "A": [[(0, 6), (2, 0), (4, 6)], [(0.8, 4), (3.2, 4)]],
    "B": ["M0 0 L0 6 L2.6 6 A1.6 1.5 0 0 0 2.6 3 L0 3 M0 0 L2.4 0 A1.4 1.5 0 0 1 2.4 3"],
    "C": ["M4 1 A2.2 3 0 1 0 4 5"],
    "D": ["M0 0 L0 6 L1.6 6 A2.4 3 0 0 0 1.6 0 Z"],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "I": [[(2, 0), (2, 6)], [(1, 0), (3, 0)], [(1, 6), (3, 6)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "M": [[(0, 6), (0, 0), (2, 3.5), (4, 0), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": ["M2 0 A2 3 0 1 0 2 6 A2 3 0 1 0 2 0 Z"],
    "P": ["M0 6 L0 0 L2.4 0 A1.6 1.6 0 0 1 2.4 3.2 L0 3.2"],
    "R": ["M0 6 L0 0 L2.4 0 A1.6 1.6 0 0 1 2.4 3.2 L0 3.2 M1.8 3.2 L4 6"],
    "S": ["M3.8 0.9 A2 1.5 0 1 0 2 3 A2 1.5 0 1 1 0.2 5.1"],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "U": ["M0 0 L0 4 A2 2 0 0 0 4 4 L4 0"],
    "Y": [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]],
    "!": [[(2, 0), (2, 4)], [(2, 5.8), (2, 6)]],
}


def _scale_path(d, x, y, s):
    out, num, toks = [], "", []
    for ch in d + " ":
        if ch.isalpha():
            if num:
                toks.append(num)
                num = ""
            toks.append(ch)
        elif ch in " ,":
            if num:
                toks.append(num)
                num = ""
        else:
            num += ch
    i, cmd = 0, None
    while i < len(toks):
        t = toks[i]
        if t.isalpha():
            cmd = t
            out.append(t)
            i += 1
            continue
        if cmd in ("M", "L"):
            out += [f(x + float(toks[i]) * s), f(y + float(toks[i + 1]) * s)]
            i += 2
        elif cmd == "A":
            rx, ry, rot, la, sw_, ex, ey = toks[i:i + 7]
            out += [f(float(rx) * s), f(float(ry) * s), rot, la, sw_, f(x + float(ex) * s), f(y + float(ey) * s)]
            i += 7
        else:
            i += 1
    return " ".join(out)


def word(text, x, y, h, color=INK, sw=None, spacing=1.6):
    """Block capitals as strokes; (x, y) is the top-left corner, h the letter height."""
    s = h / 6.0
    sw = sw or max(2, h * 0.13)
    out = []
    cx = x
    for ch in text:
        if ch == " ":
            cx += 3 * s
            continue
        for part in _LET[ch]:
            if isinstance(part, str):
                out.append(path(_scale_path(part, cx, y, s), None, stroke=color, sw=sw))
            else:
                out.append(pline([(cx + px * s, y + py * s) for px, py in part], stroke=color, sw=sw))
        cx += (4 + spacing) * s
    return out


def word_width(text, h, spacing=1.6):
    s = h / 6.0
    n = sum(3 if c == " " else 4 + spacing for c in text)
    return n * s - spacing * s


# ---------------------------------------------------------------- the mice

def mouse(cx, cy, s=1.0, eyes="open", mouth="smile", back=False, hat=None, cloak=None, arms="down",
          body=None, blush=True, tail_side=1):
    """A sitting mouse; (cx, cy) is the bottom centre of its body, s its scale (1 = 230 px tall)."""
    c = body or P["mouse"]
    o = []
    k = lambda v: v * s
    # tail
    o.append(path("M %s %s C %s %s %s %s %s %s" % (
        f(cx + tail_side * k(55)), f(cy - k(15)), f(cx + tail_side * k(130)), f(cy - k(10)),
        f(cx + tail_side * k(120)), f(cy - k(90)), f(cx + tail_side * k(150)), f(cy - k(110))),
        None, stroke=INK, sw=k(5) + 1))
    o.append(path("M %s %s C %s %s %s %s %s %s" % (
        f(cx + tail_side * k(55)), f(cy - k(15)), f(cx + tail_side * k(130)), f(cy - k(10)),
        f(cx + tail_side * k(120)), f(cy - k(90)), f(cx + tail_side * k(150)), f(cy - k(110))),
        None, stroke=P["ear"], sw=k(2.5)))
    # body
    o.append(ellipse(cx, cy - k(60), k(62), k(68), c))
    if cloak:
        o.append(path("M %s %s L %s %s Q %s %s %s %s L %s %s Z" % (
            f(cx - k(44)), f(cy - k(112)), f(cx - k(72)), f(cy - k(6)), f(cx), f(cy + k(12)),
            f(cx + k(72)), f(cy - k(6)), f(cx + k(44)), f(cy - k(112))), cloak["color"]))
        # the buttons: two columns of three, light or dark
        for i, v in enumerate(cloak.get("buttons", [])):
            col, row = i % 2, i // 2
            bx = cx + (-k(16) if col == 0 else k(16))
            by = cy - k(88) + row * k(26)
            o.append(circle(bx, by, k(8), P["cream"] if v == 0 else P["navyd"], sw=k(3)))
    elif not back:
        o.append(ellipse(cx, cy - k(50), k(38), k(44), P["cream"], stroke=None))
    # feet
    o.append(ellipse(cx - k(30), cy, k(20), k(9), P["moused"]))
    o.append(ellipse(cx + k(30), cy, k(20), k(9), P["moused"]))
    # arms
    if not back:
        if arms == "down":
            o.append(ellipse(cx - k(50), cy - k(62), k(12), k(26), c, extra='transform="rotate(15 %s %s)"' % (f(cx - k(50)), f(cy - k(62)))))
            o.append(ellipse(cx + k(50), cy - k(62), k(12), k(26), c, extra='transform="rotate(-15 %s %s)"' % (f(cx + k(50)), f(cy - k(62)))))
        elif arms == "front":
            o.append(ellipse(cx - k(22), cy - k(78), k(22), k(11), c))
            o.append(ellipse(cx + k(22), cy - k(78), k(22), k(11), c))
        elif arms == "up":
            o.append(ellipse(cx - k(58), cy - k(118), k(11), k(28), c, extra='transform="rotate(-25 %s %s)"' % (f(cx - k(58)), f(cy - k(118)))))
            o.append(ellipse(cx + k(58), cy - k(118), k(11), k(28), c, extra='transform="rotate(25 %s %s)"' % (f(cx + k(58)), f(cy - k(118)))))
        elif arms == "right_up":
            o.append(ellipse(cx - k(50), cy - k(62), k(12), k(26), c, extra='transform="rotate(15 %s %s)"' % (f(cx - k(50)), f(cy - k(62)))))
            o.append(ellipse(cx + k(62), cy - k(112), k(11), k(28), c, extra='transform="rotate(30 %s %s)"' % (f(cx + k(62)), f(cy - k(112)))))
    # head
    hy = cy - k(158)
    for sx in (-1, 1):
        o.append(circle(cx + sx * k(46), hy - k(40), k(30), c))
        o.append(circle(cx + sx * k(46), hy - k(40), k(18), P["ear"], stroke=None))
    o.append(ellipse(cx, hy, k(56), k(50), c))
    if not back:
        for sx in (-1, 1):
            ex = cx + sx * k(20)
            if eyes == "open":
                o.append(circle(ex, hy - k(6), k(7), INK, stroke=None))
                o.append(circle(ex + k(2), hy - k(9), k(2.4), P["white"], stroke=None))
            elif eyes == "closed":
                o.append(path("M %s %s Q %s %s %s %s" % (f(ex - k(9)), f(hy - k(6)), f(ex), f(hy + k(2)), f(ex + k(9)), f(hy - k(6))), None, sw=k(3) + 0.5))
            elif eyes == "happy":
                o.append(path("M %s %s Q %s %s %s %s" % (f(ex - k(9)), f(hy - k(3)), f(ex), f(hy - k(14)), f(ex + k(9)), f(hy - k(3))), None, sw=k(3) + 0.5))
            elif eyes == "wide":
                o.append(circle(ex, hy - k(6), k(9), P["white"], sw=k(2.5)))
                o.append(circle(ex, hy - k(6), k(4.5), INK, stroke=None))
        o.append(circle(cx, hy + k(12), k(8), P["nose"], sw=k(2.5)))
        if blush and s >= 0.5:
            o.append(ellipse(cx - k(36), hy + k(12), k(9), k(5), P["pink"], stroke=None, extra='fill-opacity="0.7"'))
            o.append(ellipse(cx + k(36), hy + k(12), k(9), k(5), P["pink"], stroke=None, extra='fill-opacity="0.7"'))
        if s >= 0.5:
            o.append(segs([((cx + sx * k(14), hy + k(14)), (cx + sx * k(52), hy + k(6))) for sx in (-1, 1)] +
                          [((cx + sx * k(14), hy + k(18)), (cx + sx * k(52), hy + k(22))) for sx in (-1, 1)], sw=k(2)))
        if mouth == "smile":
            o.append(path("M %s %s Q %s %s %s %s" % (f(cx - k(8)), f(hy + k(24)), f(cx), f(hy + k(31)), f(cx + k(8)), f(hy + k(24))), None, sw=k(2.5)))
        elif mouth == "o":
            o.append(ellipse(cx, hy + k(28), k(5), k(6), P["nose"], sw=k(2.5)))
        elif mouth == "flat":
            o.append(line(cx - k(7), hy + k(27), cx + k(7), hy + k(27), sw=k(2.5)))
        elif mouth == "sad":
            o.append(path("M %s %s Q %s %s %s %s" % (f(cx - k(8)), f(hy + k(30)), f(cx), f(hy + k(23)), f(cx + k(8)), f(hy + k(30))), None, sw=k(2.5)))
    if hat:
        o.append(hat_tagged(cx, hy - k(38), s, hat))
    return g(o)


def hat_tagged(cx, y, s, tags):
    """The sofa mouse's hat: a round-brimmed hat with paper tags tucked into its band.

    `tags` is empty for a hat without tags, a list (one entry a tag) for plain tags too small to read,
    or a callable giving the tags and band as the hat's close-up draws them, about (0, 0), 400 wide,
    drawn fitted to the band.
    """
    k = lambda v: v * s
    o = [ellipse(cx, y + k(8), k(78), k(14), P["red"]),
         path("M %s %s L %s %s Q %s %s %s %s L %s %s Z" % (
             f(cx - k(44)), f(y + k(6)), f(cx - k(38)), f(y - k(44)), f(cx), f(y - k(58)),
             f(cx + k(38)), f(y - k(44)), f(cx + k(44)), f(y + k(6))), P["red"])]
    if callable(tags):
        o.append(scaled(tags(), cx, y - k(22), k(88) / 400.0))
    elif tags:
        for i in range(len(tags)):
            tx = cx - k(33) + i * k(66) / max(1, len(tags) - 1)
            o.append(rect(tx - k(8), y - k(30), k(16), k(26), P["paper"], rx=k(2), sw=k(2) + 0.5))
        o.append(rect(cx - k(44), y - k(8), k(88), k(12), P["cream"], sw=k(3)))
    else:
        o.append(rect(cx - k(44), y - k(8), k(88), k(12), P["cream"], sw=k(3)))
    return g(o)


def bubble(x, y, w, h, tail_x=None, tail_dir="down", fill=None):
    """A speech balloon with a tail; returns the shapes."""
    fill = fill or P["white"]
    tx = tail_x if tail_x is not None else x + w * 0.3
    o = [rect(x, y, w, h, fill, rx=min(w, h) * 0.3)]
    if tail_dir == "down":
        o.append(poly([(tx - 14, y + h - 3), (tx + 14, y + h - 3), (tx - 6, y + h + 30)], fill))
        o.append(line(tx - 11, y + h - 3, tx + 11, y + h - 3, stroke=fill, sw=6))
    else:
        o.append(poly([(tx - 14, y + 3), (tx + 14, y + 3), (tx - 6, y - 30)], fill))
        o.append(line(tx - 11, y + 3, tx + 11, y + 3, stroke=fill, sw=6))
    return o


def bee(cx, cy, s=1.0, facing=1):
    k = lambda v: v * s
    return g([
        ellipse(cx - facing * k(4), cy - k(14), k(10), k(8), P["glass"], sw=k(2.5)),
        ellipse(cx + facing * k(6), cy - k(15), k(10), k(8), P["glass"], sw=k(2.5)),
        ellipse(cx, cy, k(18), k(12), P["yellow"], sw=k(3)),
        line(cx - k(4), cy - k(11), cx - k(4), cy + k(11), sw=k(4)),
        line(cx + k(6), cy - k(10), cx + k(6), cy + k(10), sw=k(4)),
        circle(cx + facing * k(18), cy - k(2), k(7), INK, stroke=None),
        line(cx - facing * k(18), cy, cx - facing * k(25), cy + k(2), sw=k(3)),
    ])


def chick(cx, cy, s=1.0, eyes="open"):
    """The little chick of the model; (cx, cy) is its bottom centre."""
    k = lambda v: v * s
    o = [ellipse(cx, cy - k(45), k(48), k(45), P["yellow"]),
         circle(cx, cy - k(112), k(36), P["yellow"]),
         poly([(cx - k(6), cy - k(148)), (cx, cy - k(164)), (cx + k(6), cy - k(146))], P["yellow"], sw=k(3)),
         poly([(cx + k(24), cy - k(112)), (cx + k(48), cy - k(104)), (cx + k(24), cy - k(96))], P["orange"], sw=k(3)),
         line(cx - k(14), cy, cx - k(14), cy + k(12), stroke=P["orange"], sw=k(5)),
         line(cx + k(14), cy, cx + k(14), cy + k(12), stroke=P["orange"], sw=k(5))]
    if eyes == "open":
        o.append(circle(cx + k(10), cy - k(118), k(5), INK, stroke=None))
    elif eyes == "x":
        o += [line(cx + k(4), cy - k(124), cx + k(16), cy - k(112), sw=k(3)),
              line(cx + k(16), cy - k(124), cx + k(4), cy - k(112), sw=k(3))]
    return g(o)


def flag(x, y, kind, s=1.0, up=True):
    """One of the chick's four flags on a short pole; (x, y) is the bottom of the pole."""
    colors = {"red": P["red"], "blue": P["blue"], "yellow": P["yellow"], "green": P["greenp"]}
    marks = {"red": "circle", "blue": "square", "yellow": "triangle", "green": "cross"}
    k = lambda v: v * s
    o = []
    if up:
        o.append(line(x, y, x, y - k(150), sw=k(6)))
        o.append(rect(x, y - k(150), k(80), k(56), colors[kind], rx=k(4)))
        o.append(shape(marks[kind], x + k(40), y - k(122), k(17), P["white"], sw=k(3)))
    else:
        o.append(line(x, y, x + k(40), y - k(40), sw=k(6)))
        o.append(g([rect(x + k(40), y - k(68), k(60), k(42), colors[kind], rx=k(4)),
                    shape(marks[kind], x + k(70), y - k(47), k(12), P["white"], sw=k(2.5))]))
    return g(o)


# ---------------------------------------------------------------- furniture

def wall_view(wall, wall_d, trim, floor, floor_d, wall_top=0, base_y=700):
    """A wall seen head-on: wall, wainscot, skirting and floor boards (720 x 960)."""
    o = [rect(0, 0, 720, 960, wall, stroke=None),
         rect(0, 0, 720, 26, trim, stroke=INK, sw=4),
         rect(0, base_y - 180, 720, 180, wall_d, stroke=None),
         line(0, base_y - 180, 720, base_y - 180, sw=4),
         rect(0, base_y - 14, 720, 16, trim, sw=4),
         rect(0, base_y + 2, 720, 960 - base_y, floor, stroke=None)]
    o.append(segs([((0, base_y + 2 + i * (960 - base_y) / 5.0), (720, base_y + 2 + i * (960 - base_y) / 5.0)) for i in range(1, 5)],
                  stroke=floor_d, sw=3))
    o.append(segs([((x, base_y - 170), (x, base_y - 24)) for x in range(60, 720, 160)], stroke=trim, sw=3, extra='stroke-opacity="0.45"'))
    return o


def closeup_bg(fill, fill_d, trim=None):
    """A close-up's background: a soft panel with a darker frame (closeup_frame draws the frame again on top)."""
    return [rect(0, 0, 720, 960, fill_d, stroke=None), rect(24, 24, 672, 912, fill, rx=30, sw=5)]


def closeup_frame(shapes):
    """The frame of a close-up drawn over what its picture drew up to the panel's edge (a floor, a wall):
    the dark band with the panel's rounded corners cut out, and the panel's outline. Empty for a picture
    that does not start with closeup_bg."""
    items = list(flatten(shapes))
    if len(items) < 2 or not items[1].startswith('<rect x="24" y="24" width="672" height="912" rx="30"'):
        return []
    fill_d = items[0].split('fill="')[1].split('"')[0]
    band = ("M 0 0 H 720 V 960 H 0 Z M 54 24 H 666 A 30 30 0 0 1 696 54 V 906 A 30 30 0 0 1 666 936 H 54 "
            "A 30 30 0 0 1 24 906 V 54 A 30 30 0 0 1 54 24 Z")
    return [path(band, fill_d, stroke=None, extra='fill-rule="evenodd"'), rect(24, 24, 672, 912, None, rx=30, sw=5)]


CLOSEUP_DRAWER_W = 504   # the drawer fronts of a chest seen close (views01.chest_closeup)


def chest_drawer(x, y, w, h, drawers, i):
    """The front of drawer i of chest(x, y, w, h, drawers)."""
    dh = (h - 16) / float(drawers)
    return (x + 12, y + 8 + i * dh + 4, w - 24, dh - 8)


def fitted_box(shapes, src, dst_x, dst_bottom, dst_w):
    """Shapes drawn in the box src = (x, y, w, h) of a close-up, scaled to dst_w wide with their bottom
    edge at dst_bottom and left edge at dst_x: a close-up's thing put back where the wider view has it.
    Returns (shapes, the box they fill)."""
    sx, sy, sw_, sh = src
    k = dst_w / float(sw_)
    shapes = g(list(flatten(shapes)), transform="translate(%s %s) scale(%s)" % (
        f(dst_x - sx * k), f(dst_bottom - (sy + sh) * k), ("%.4f" % k).rstrip("0")))
    return shapes, (dst_x - 2, dst_bottom - sh * k - 2, dst_w + 4, sh * k + 4)


def lock_face(mark, ref_dh, front, ref_w=CLOSEUP_DRAWER_W):
    """A close-up's lock mark, mark(cx, cy, dh) drawn for a drawer ref_w x ref_dh, fitted to a small drawer front."""
    fx, fy, fw, fh = front
    s = min(fw / float(ref_w), fh / float(ref_dh - 12)) * 0.95
    return scaled(mark(0, 0, ref_dh), fx + fw / 2.0, fy + fh / 2.0, s)


def drawer_pulled(front, face, inside=(), dark=None):
    """A drawer seen head-on, pulled out: the dark gap of its slot, its floor with `inside` on it, and
    its front lower down, seen from above and so shorter: it ends where the closed front did, leaving
    the drawer below and its lock in sight. `inside` is drawn about the returned centre; returns
    (shapes, centre, box)."""
    x, y, w, h = front
    dark = dark or P["woodd"]
    d = h * 0.42
    fh = h * 0.6
    o = [rect(x, y, w, h, P["night"], rx=5, sw=3),
         poly([(x + w * 0.06, y + h * 0.18), (x + w * 0.94, y + h * 0.18), (x + w * 1.02, y + d + 2), (x - w * 0.02, y + d + 2)],
              dark, sw=3)]
    centre = (x + w / 2.0, y + h * 0.18 + (d - h * 0.18) * 0.55)
    o += list(inside)
    o += [rect(x - w * 0.03, y + d, w * 1.06, fh, face, rx=5, sw=3),
          circle(x + w / 2.0, y + d + fh / 2.0, max(3, min(10, h * 0.11)), P["gold"], sw=2.5)]
    box = (x - w * 0.03 - 3, y - 3, w * 1.06 + 6, d + fh + 6)
    return o, centre, box


def chest(x, y, w, h, drawers, color=None, dark=None, knobs=True, legs=True, lock=None, plates=None):
    """A chest of drawers; returns shapes. `drawers` is the number of equal drawers.

    `lock` maps a drawer index to a small mark drawn on it: "keyhole", "dial", "panel", or a close-up's
    lock as (mark, ref_dh) (see lock_face), which brings its own knob.
    """
    color = color or P["wood"]
    dark = dark or P["woodd"]
    o = []
    if legs:
        o += [rect(x + 12, y + h - 4, 24, 26, dark), rect(x + w - 36, y + h - 4, 24, 26, dark)]
    o.append(rect(x, y, w, h, color, rx=8))
    o.append(rect(x - 10, y - 16, w + 20, 20, dark, rx=6))
    dh = (h - 16) / float(drawers)
    for i in range(drawers):
        dy = y + 8 + i * dh
        o.append(rect(x + 12, dy + 4, w - 24, dh - 8, P["woodl"] if color == P["wood"] else color, rx=6))
        if lock and isinstance(lock.get(i), tuple):
            o.append(lock_face(*lock[i][:2], chest_drawer(x, y, w, h, drawers, i), *lock[i][2:]))
            continue
        if knobs:
            o.append(circle(x + w / 2.0, dy + dh / 2.0 + (dh * 0.18 if lock and i in lock else 0), min(12, dh * 0.12), P["gold"], sw=3))
        if lock and i in lock:
            lx, ly = x + w / 2.0, dy + dh * 0.32
            kind = lock[i]
            if kind == "keyhole":
                o += [circle(lx, ly, 12, P["gold"], sw=3), circle(lx, ly - 2, 3.5, INK, stroke=None),
                      poly([(lx - 3, ly), (lx + 3, ly), (lx + 4, ly + 7), (lx - 4, ly + 7)], INK, stroke=None)]
            elif kind == "panel":
                o += [rect(lx - 34, ly - 12, 68, 24, P["cream"], rx=5, sw=3)]
                o += [circle(lx - 18 + j * 18, ly, 4, INK, stroke=None) for j in range(3)]
    return o


def window(cx, cy, kind, w=160, h=190, sky=None, frame=None, moon=True):
    """A night window of one of four shapes: round, arch, square, diamond."""
    sky = sky or P["sky"]
    frame = frame or P["cream"]
    o = []
    if kind == "round":
        r = w / 2.0
        o += [circle(cx, cy, r + 14, frame, sw=5), circle(cx, cy, r, sky, sw=4)]
        if moon:
            o += [circle(cx + r * 0.35, cy - r * 0.3, r * 0.22, P["moon"], sw=3)]
        o += [line(cx - r, cy, cx + r, cy, sw=6, stroke=frame), line(cx, cy - r, cx, cy + r, sw=6, stroke=frame)]
        o += [circle(cx, cy, r, None, sw=4)]
    elif kind == "arch":
        x0, y0 = cx - w / 2.0, cy - h / 2.0
        d = "M %s %s L %s %s A %s %s 0 0 1 %s %s L %s %s Z" % (
            f(x0), f(y0 + h), f(x0), f(y0 + w / 2.0), f(w / 2.0), f(w / 2.0), f(x0 + w), f(y0 + w / 2.0), f(x0 + w), f(y0 + h))
        d2 = "M %s %s L %s %s A %s %s 0 0 1 %s %s L %s %s Z" % (
            f(x0 - 14), f(y0 + h + 14), f(x0 - 14), f(y0 + w / 2.0), f(w / 2.0 + 14), f(w / 2.0 + 14), f(x0 + w + 14), f(y0 + w / 2.0), f(x0 + w + 14), f(y0 + h + 14))
        o += [path(d2, frame, sw=5), path(d, sky, sw=4)]
        if moon:
            o += [circle(cx + w * 0.2, cy - h * 0.15, w * 0.12, P["moon"], sw=3)]
        o += [line(cx, y0, cx, y0 + h, stroke=frame, sw=6), line(x0, cy + h * 0.1, x0 + w, cy + h * 0.1, stroke=frame, sw=6),
              path(d, None, sw=4)]
    elif kind == "square":
        x0, y0 = cx - w / 2.0, cy - w / 2.0
        o += [rect(x0 - 14, y0 - 14, w + 28, w + 28, frame, sw=5), rect(x0, y0, w, w, sky, sw=4)]
        if moon:
            o += [circle(x0 + w * 0.72, y0 + w * 0.28, w * 0.11, P["moon"], sw=3)]
        o += [line(cx, y0, cx, y0 + w, stroke=frame, sw=6), line(x0, cy, x0 + w, cy, stroke=frame, sw=6),
              rect(x0, y0, w, w, None, sw=4)]
    elif kind == "diamond":
        r = w / 2.0 + 10
        o += [diamond(cx, cy, r + 18, frame, sw=5), diamond(cx, cy, r, sky, sw=4)]
        if moon:
            o += [circle(cx + r * 0.25, cy - r * 0.3, r * 0.16, P["moon"], sw=3)]
        o += [line(cx - r / 2.0, cy - r / 2.0, cx + r / 2.0, cy + r / 2.0, stroke=frame, sw=6),
              line(cx + r / 2.0, cy - r / 2.0, cx - r / 2.0, cy + r / 2.0, stroke=frame, sw=6), diamond(cx, cy, r, None, sw=4)]
    return o


def window_bee_pos(cx, cy, kind, where, w=160, h=190):
    """Where a bee sits on a window frame: top, right, bottom or left of the frame."""
    if kind == "round":
        r = w / 2.0 + 14
        return {"top": (cx, cy - r - 4), "right": (cx + r + 6, cy), "bottom": (cx, cy + r + 6), "left": (cx - r - 6, cy)}[where]
    if kind == "arch":
        return {"top": (cx, cy - h / 2.0 - 18), "right": (cx + w / 2.0 + 20, cy + 10),
                "bottom": (cx, cy + h / 2.0 + 20), "left": (cx - w / 2.0 - 20, cy + 10)}[where]
    if kind == "square":
        return {"top": (cx, cy - w / 2.0 - 18), "right": (cx + w / 2.0 + 20, cy),
                "bottom": (cx, cy + w / 2.0 + 20), "left": (cx - w / 2.0 - 20, cy)}[where]
    r = w / 2.0 + 28
    return {"top": (cx, cy - r - 6), "right": (cx + r + 8, cy), "bottom": (cx, cy + r + 8), "left": (cx - r - 8, cy)}[where]


def lamp(cx, y, s=1.0):
    k = lambda v: v * s
    return g([ellipse(cx, y + k(150), k(70), k(22), P["lamp"], stroke=None, extra='fill-opacity="0.25"'),
              line(cx, y, cx, y + k(60), sw=k(4)),
              path("M %s %s L %s %s L %s %s L %s %s Z" % (f(cx - k(22)), f(y + k(60)), f(cx + k(22)), f(y + k(60)),
                                                         f(cx + k(44)), f(y + k(105)), f(cx - k(44)), f(y + k(105))), P["cream"]),
              circle(cx, y + k(112), k(10), P["lamp"], sw=k(3))])


def frame_pic(x, y, w, h, inner, frame=None):
    """A framed picture; `inner` is drawn inside (list of shapes)."""
    frame = frame or P["woodd"]
    return [rect(x - 10, y - 10, w + 20, h + 20, frame, rx=4), rect(x, y, w, h, P["paper"], sw=3)] + list(inner)


# ---------------------------------------------------------------- small things used across pictures

def sugar_piece(kind, cx, cy, r, sw=SW):
    """A sugar lump of a shape; white with a pale tint per shape."""
    fill = {"cube": P["white"], "heart": "#ffe4ec", "star": "#fff4cc", "moon": "#e6eeff"}[kind]
    if kind == "cube":
        return g([rect(cx - r * 0.75, cy - r * 0.75, r * 1.5, r * 1.5, fill, rx=r * 0.15, sw=sw),
                  line(cx - r * 0.75, cy - r * 0.25, cx + r * 0.75, cy - r * 0.25, sw=sw * 0.5, extra='stroke-opacity="0.4"')])
    if kind == "heart":
        return heart(cx, cy, r * 0.72, fill, sw=sw)
    if kind == "star":
        return star(cx, cy, r, fill, sw=sw)
    return crescent(cx, cy, r * 0.9, fill, sw=sw)


def teacup(cx, cy, s=1.0, tea=None, lemon=False, steam=False):
    """A teacup; (cx, cy) is the centre of its rim."""
    k = lambda v: v * s
    o = [ellipse(cx, cy + k(52), k(62), k(12), P["cream"]),
         path("M %s %s Q %s %s %s %s" % (f(cx + k(40)), f(cy + k(8)), f(cx + k(74)), f(cy + k(16)), f(cx + k(36)), f(cy + k(36))), None, sw=k(7)),
         path("M %s %s L %s %s Q %s %s %s %s Q %s %s %s %s Z" % (f(cx - k(48)), f(cy), f(cx + k(48)), f(cy), f(cx + k(44)), f(cy + k(50)),
                                                               f(cx), f(cy + k(50)), f(cx - k(44)), f(cy + k(50)), f(cx - k(48)), f(cy)), P["white"]),
         ellipse(cx, cy, k(48), k(11), tea or P["cream"], sw=k(3.5)),
         path("M %s %s Q %s %s %s %s" % (f(cx - k(30)), f(cy + k(22)), f(cx), f(cy + k(30)), f(cx + k(30)), f(cy + k(22))), None, stroke=P["blue"], sw=k(4))]
    if lemon:
        o += [ellipse(cx + k(8), cy - k(1), k(16), k(6), P["lemon"], sw=k(2.5))]
    if steam:
        # grey-blue wisps, short enough to stay inside an item's picture, and seen on light paper too
        for dx in (-16, 6, 26):
            o.append(path("M %s %s q %s %s %s %s q %s %s %s %s" % (f(cx + k(dx)), f(cy - k(14)), f(k(-7)), f(k(-9)), 0, f(k(-18)),
                                                                  f(k(7)), f(k(-9)), 0, f(k(-18))), None, stroke=P["metald"], sw=k(4), extra='stroke-opacity="0.85"'))
    return g(o)


def vase(kind, cx, base_y, s=1.0, fill=None):
    """A vase of one of four shapes; (cx, base_y) is the middle of its foot."""
    k = lambda v: v * s
    c = fill or {"slim": P["bluel"], "round": P["pink"], "square": P["greenl"], "jug": P["yellowl"]}[kind]
    if kind == "slim":
        d = "M %s %s L %s %s Q %s %s %s %s L %s %s L %s %s L %s %s Q %s %s %s %s L %s %s Z" % (
            f(cx - k(22)), f(base_y), f(cx - k(26)), f(base_y - k(80)), f(cx - k(26)), f(base_y - k(120)), f(cx - k(10)), f(base_y - k(140)),
            f(cx - k(10)), f(base_y - k(180)), f(cx + k(10)), f(base_y - k(180)), f(cx + k(10)), f(base_y - k(140)),
            f(cx + k(26)), f(base_y - k(120)), f(cx + k(26)), f(base_y - k(80)), f(cx + k(22)), f(base_y))
        return g([path(d, c), line(cx - k(24), base_y - k(60), cx + k(24), base_y - k(60), sw=k(3))])
    if kind == "round":
        return g([circle(cx, base_y - k(58), k(58), c), rect(cx - k(18), base_y - k(136), k(36), k(26), c, rx=k(4)),
                  rect(cx - k(30), base_y - k(6), k(60), k(10), c, rx=k(3))])
    if kind == "square":
        return g([rect(cx - k(48), base_y - k(112), k(96), k(112), c, rx=k(6)),
                  rect(cx - k(56), base_y - k(124), k(112), k(16), c, rx=k(4)),
                  diamond(cx, base_y - k(56), k(16), P["white"], sw=k(3))])
    # jug: a pear-shaped body with a handle
    d = "M %s %s Q %s %s %s %s L %s %s L %s %s Q %s %s %s %s Z" % (
        f(cx - k(34)), f(base_y), f(cx - k(70)), f(base_y - k(70)), f(cx - k(16)), f(base_y - k(120)),
        f(cx - k(24)), f(base_y - k(146)), f(cx + k(24)), f(base_y - k(146)),
        f(cx + k(70)), f(base_y - k(70)), f(cx + k(34)), f(base_y))
    return g([path("M %s %s Q %s %s %s %s" % (f(cx + k(18)), f(base_y - k(128)), f(cx + k(86)), f(base_y - k(120)), f(cx + k(44)), f(base_y - k(50))), None, sw=k(9)),
              path(d, c), line(cx - k(40), base_y - k(40), cx + k(40), base_y - k(40), sw=k(3))])


def flower(kind, x, y, s=1.0):
    """A flower head on a stem; (x, y) is the bottom of the stem, stem 120 px at s=1."""
    k = lambda v: v * s
    top = y - k(120)
    o = [line(x, y, x, top + k(10), stroke=P["greend"], sw=k(6)),
         ellipse(x + k(14), y - k(50), k(14), k(6), P["greenp"], sw=k(2.5))]
    if kind == "tulip":
        o.append(path("M %s %s L %s %s L %s %s L %s %s L %s %s Q %s %s %s %s Z" % (
            f(x - k(20)), f(top - k(24)), f(x - k(10)), f(top - k(12)), f(x), f(top - k(28)), f(x + k(10)), f(top - k(12)),
            f(x + k(20)), f(top - k(24)), f(x + k(22)), f(top + k(12)), f(x), f(top + k(12))), P["red"], sw=k(3)))
        o[-1] = o[-1].replace(" Z", " Q %s %s %s %s Z" % (f(x - k(22)), f(top + k(12)), f(x - k(20)), f(top - k(24))))
    elif kind == "sunflower":
        o.append(star(x, top - k(8), k(34), P["yellow"], n=12, inner=0.7, sw=k(3)))
        o.append(circle(x, top - k(8), k(14), P["brown"], sw=k(3)))
    elif kind == "rose":
        o.append(circle(x, top - k(6), k(22), P["pink"], sw=k(3)))
        o.append(path("M %s %s a %s %s 0 1 1 %s %s a %s %s 0 1 1 %s %s" % (
            f(x - k(4)), f(top - k(6)), f(k(6)), f(k(6)), f(k(10)), 0, f(k(11)), f(k(11)), f(k(-20)), f(k(2))), None, sw=k(3)))
    elif kind == "bell":
        o.append(path("M %s %s Q %s %s %s %s Q %s %s %s %s L %s %s L %s %s L %s %s L %s %s Z" % (
            f(x - k(20)), f(top + k(10)), f(x - k(20)), f(top - k(30)), f(x), f(top - k(30)), f(x + k(20)), f(top - k(30)),
            f(x + k(20)), f(top + k(10)), f(x + k(12)), f(top + k(2)), f(x + k(4)), f(top + k(12)), f(x - k(4)), f(top + k(2)),
            f(x - k(12)), f(top + k(12))), P["purple"], sw=k(3)))
    return g(o)


def pin_head(color, cx, cy, r, sw=SW):
    """A map pin: each colour has its own head shape (red circle, blue square, yellow triangle, green diamond)."""
    kinds = {"red": ("circle", P["red"]), "blue": ("square", P["blue"]), "yellow": ("triangle", P["yellow"]),
             "green": ("diamond", P["greenp"])}
    k, c = kinds[color]
    return shape(k, cx, cy, r, c, sw=sw)


def photo(icon, x, y, w, h):
    """A small framed photo of one of the house's photo subjects."""
    cx, cy = x + w / 2.0, y + h / 2.0
    o = [rect(x, y, w, h, P["sky"], sw=3)]
    o += photo_icon(icon, cx, cy, min(w, h) * 0.36)
    return o


def photo_icon(icon, cx, cy, r):
    if icon == "moon":
        return [crescent(cx, cy, r, P["moon"], sw=3)]
    if icon == "boat":
        return [poly([(cx - r, cy + r * 0.2), (cx + r, cy + r * 0.2), (cx + r * 0.6, cy + r * 0.7), (cx - r * 0.6, cy + r * 0.7)], P["woodl"], sw=3),
                line(cx, cy + r * 0.2, cx, cy - r * 0.9, sw=3),
                poly([(cx, cy - r * 0.85), (cx + r * 0.7, cy + r * 0.05), (cx, cy + r * 0.05)], P["white"], sw=3)]
    if icon == "fish":
        return [ellipse(cx - r * 0.1, cy, r * 0.7, r * 0.42, P["orange"], sw=3),
                poly([(cx + r * 0.5, cy), (cx + r, cy - r * 0.4), (cx + r, cy + r * 0.4)], P["orange"], sw=3),
                circle(cx - r * 0.45, cy - r * 0.08, r * 0.09, INK, stroke=None)]
    if icon == "lighthouse":
        return [poly([(cx - r * 0.35, cy + r * 0.9), (cx + r * 0.35, cy + r * 0.9), (cx + r * 0.22, cy - r * 0.45), (cx - r * 0.22, cy - r * 0.45)], P["white"], sw=3),
                rect(cx - r * 0.3, cy + r * 0.15, r * 0.6, r * 0.2, P["red"], stroke=None),
                rect(cx - r * 0.26, cy - r * 0.85, r * 0.52, r * 0.4, P["lamp"], sw=3),
                poly([(cx - r * 0.34, cy - r * 0.85), (cx + r * 0.34, cy - r * 0.85), (cx, cy - r * 1.1)], P["red"], sw=3)]
    if icon == "shell":
        return [path("M %s %s Q %s %s %s %s Q %s %s %s %s Z" % (f(cx - r * 0.8), f(cy + r * 0.5), f(cx - r * 0.8), f(cy - r * 0.8), f(cx), f(cy - r * 0.8),
                                                               f(cx + r * 0.8), f(cy - r * 0.8), f(cx + r * 0.8), f(cy + r * 0.5)), P["pink"], sw=3),
                line(cx, cy + r * 0.5, cx, cy - r * 0.7, sw=2.5), line(cx, cy + r * 0.5, cx - r * 0.5, cy - r * 0.5, sw=2.5),
                line(cx, cy + r * 0.5, cx + r * 0.5, cy - r * 0.5, sw=2.5)]
    if icon == "crab":
        return [ellipse(cx, cy + r * 0.15, r * 0.65, r * 0.42, P["red"], sw=3),
                circle(cx - r * 0.75, cy - r * 0.45, r * 0.22, P["red"], sw=3), circle(cx + r * 0.75, cy - r * 0.45, r * 0.22, P["red"], sw=3),
                line(cx - r * 0.5, cy + r * 0.5, cx - r * 0.8, cy + r * 0.8, sw=3), line(cx + r * 0.5, cy + r * 0.5, cx + r * 0.8, cy + r * 0.8, sw=3),
                circle(cx - r * 0.2, cy, r * 0.08, INK, stroke=None), circle(cx + r * 0.2, cy, r * 0.08, INK, stroke=None)]
    raise KeyError(icon)


def floor_mark(kind, cx, cy, r, color=None):
    """The three marks carved into the fireplace floor (and printed beside the pin lock's dials)."""
    color = color or P["fire2"]
    if kind == "wave":
        return [path("M %s %s q %s %s %s %s q %s %s %s %s q %s %s %s %s" % (
            f(cx - r), f(cy), f(r / 3.0), f(-r * 0.7), f(r * 2 / 3.0), 0, f(r / 3.0), f(r * 0.7), f(r * 2 / 3.0), 0,
            f(r / 3.0), f(-r * 0.7), f(r * 2 / 3.0), 0), None, stroke=color, sw=max(3, r * 0.22))]
    if kind == "shell":
        return [path("M %s %s Q %s %s %s %s Q %s %s %s %s Z" % (f(cx - r * 0.8), f(cy + r * 0.5), f(cx - r * 0.8), f(cy - r * 0.8), f(cx), f(cy - r * 0.8),
                                                               f(cx + r * 0.8), f(cy - r * 0.8), f(cx + r * 0.8), f(cy + r * 0.5)), None, stroke=color, sw=max(3, r * 0.2)),
                line(cx, cy + r * 0.5, cx, cy - r * 0.6, stroke=color, sw=max(2, r * 0.15))]
    if kind == "leaf":
        return [path("M %s %s Q %s %s %s %s Q %s %s %s %s Z" % (f(cx - r * 0.9), f(cy + r * 0.6), f(cx - r * 0.6), f(cy - r * 0.9), f(cx + r * 0.9), f(cy - r * 0.6),
                                                               f(cx + r * 0.6), f(cy + r * 0.9), f(cx - r * 0.9), f(cy + r * 0.6)), None, stroke=color, sw=max(3, r * 0.2)),
                line(cx - r * 0.9, cy + r * 0.6, cx + r * 0.3, cy - r * 0.3, stroke=color, sw=max(2, r * 0.15))]
    raise KeyError(kind)


def head_pattern(kind, cx, cy, r):
    """The patterns painted on the armours' helmets: dots, stripes or zigzag."""
    if kind == "dots":
        return [circle(cx + dx * r * 0.45, cy + dy * r * 0.4, r * 0.13, INK, stroke=None) for dx, dy in ((-1, -0.5), (0, -0.5), (1, -0.5), (-0.5, 0.5), (0.5, 0.5))]
    if kind == "stripes":
        return [line(cx - r * 0.8, cy + dy * r * 0.35, cx + r * 0.8, cy + dy * r * 0.35, sw=max(3, r * 0.14)) for dy in (-1, 0, 1)]
    if kind == "zigzag":
        return [pline([(cx - r * 0.85, cy + r * 0.2), (cx - r * 0.5, cy - r * 0.35), (cx - r * 0.15, cy + r * 0.2), (cx + r * 0.15, cy - r * 0.35),
                       (cx + r * 0.5, cy + r * 0.2), (cx + r * 0.85, cy - r * 0.35)], sw=max(3, r * 0.14))]
    raise KeyError(kind)


def eraser(kind, cx, cy, w, h):
    """An eraser with a sleeve pattern: stripes, dots or star."""
    colors = {"stripes": P["bluel"], "dots": P["pink"], "star": P["yellowl"]}
    o = [rect(cx - w / 2.0, cy - h / 2.0, w, h, P["white"], rx=h * 0.18),
         rect(cx - w * 0.22, cy - h / 2.0, w * 0.72, h, colors[kind], sw=3)]
    sx = cx + w * 0.14
    if kind == "stripes":
        o += [line(sx - w * 0.2 + i * w * 0.13, cy - h / 2.0 + 3, sx - w * 0.2 + i * w * 0.13, cy + h / 2.0 - 3, sw=max(2, h * 0.08)) for i in range(4)]
    elif kind == "dots":
        o += [circle(sx + dx * w * 0.12, cy + dy * h * 0.22, max(2.5, h * 0.08), INK, stroke=None) for dx in (-1.4, 0, 1.4) for dy in (-1, 1)]
    else:
        o += [star(sx, cy, h * 0.32, P["white"], sw=max(2, h * 0.05))]
    return o


def pole(kind, cx, cy, length, angle, sw=6):
    """A pole centred on (cx, cy) whose top ornament points `angle` degrees clockwise from straight up."""
    a = math.radians(angle)
    dx, dy = math.sin(a), -math.cos(a)
    x1, y1 = cx - dx * length / 2.0, cy - dy * length / 2.0
    x2, y2 = cx + dx * length / 2.0, cy + dy * length / 2.0
    o = [line(x1, y1, x2, y2, sw=sw + 6), line(x1, y1, x2, y2, stroke=P["woodl"], sw=sw),
         circle(x1, y1, sw * 0.9, P["woodd"], sw=3)]
    tx, ty = x2 + dx * sw * 1.8, y2 + dy * sw * 1.8
    r = sw * 2.6
    if kind == "ball":
        o.append(circle(tx, ty, r, P["red"], sw=3))
    elif kind == "star":
        o.append(star(tx, ty, r * 1.25, P["yellow"], sw=3))
    elif kind == "flag":
        # a triangular pennant on the right-hand side of the pole's top
        px, py = -dy, dx
        o.append(poly([(x2, y2), (x2 - dx * r * 1.8, y2 - dy * r * 1.8), (x2 - dx * r * 0.9 + px * r * 1.9, y2 - dy * r * 0.9 + py * r * 1.9)], P["blue"], sw=3))
        o.append(circle(x2, y2, sw * 0.8, P["blue"], sw=3))
    return o


def vine_tile(cx, cy, r, motif, angle=0, bg=None):
    """A round decoration tile: a motif in the middle and a thick vine that grows in from the rim at the top.

    The whole tile is turned by `angle` degrees clockwise (the vine then grows in from that side).
    """
    bg = bg or P["cream"]
    o = [circle(cx, cy, r, bg, sw=max(3, r * 0.06)), circle(cx, cy, r * 0.86, None, sw=max(2, r * 0.03), extra='stroke-opacity="0.4"')]
    vw = max(4, r * 0.11)
    o.append(path("M %s %s C %s %s %s %s %s %s" % (f(cx), f(cy - r * 0.98), f(cx - r * 0.3), f(cy - r * 0.7),
                                                    f(cx + r * 0.45), f(cy - r * 0.62), f(cx + r * 0.1), f(cy - r * 0.42)), None, stroke=INK, sw=vw + 4))
    o.append(path("M %s %s C %s %s %s %s %s %s" % (f(cx), f(cy - r * 0.98), f(cx - r * 0.3), f(cy - r * 0.7),
                                                    f(cx + r * 0.45), f(cy - r * 0.62), f(cx + r * 0.1), f(cy - r * 0.42)), None, stroke=P["greenp"], sw=vw))
    for lx, ly, rot in ((cx - r * 0.3, cy - r * 0.72, -35), (cx + r * 0.36, cy - r * 0.66, 35)):
        o.append(ellipse(lx, ly, r * 0.2, r * 0.1, P["greenp"], sw=max(2, r * 0.04), extra='transform="rotate(%s %s %s)"' % (rot, f(lx), f(ly))))
    mr = r * 0.3
    if motif == "shell":
        o += photo_icon("shell", cx, cy + r * 0.15, mr)
    else:
        o.append(shape(motif, cx, cy + r * 0.15, mr, {"star": P["yellow"], "moon": P["moon"]}[motif], sw=max(2, r * 0.05)))
    if angle:
        return [g(o, transform="rotate(%s %s %s)" % (f(angle), f(cx), f(cy)))]
    return o
