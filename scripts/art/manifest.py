"""The art manifest, content/art/manifest.json: what the pictures draw, for the content check.

For every view picture (views/**) the box of each drawn shape, for every picture with clue marks
(lib.clue) the marks: dial position and the value drawn for it, and for every picture with thing marks
(lib.thing) the things: name, the state drawn and the box around its shapes, and for every picture
with dial windows (lib.dial_slot) the dials: the puzzle's view, the dial's position and the window's box. `moonbay --check` holds
the scenes' spots to the shapes, the puzzles' answers to the marks and a view's things to its
close-ups' things, without reading SVG.

A shape's box is in the picture's own coordinates: rect, circle, ellipse, line, polyline, polygon and
path (by its end and control points; an arc by its end points), moved and scaled by the groups around
it. Rotations are small in these pictures and left out. A translucent fill without an outline is a
shade or a glow, not a thing, and is left out too.
"""
import json
import re
import xml.etree.ElementTree as ET

NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
CLUE = re.compile(r"clue-([0-9]+)-(.+)")
THING = re.compile(r"thing-([a-z0-9_]+)-(.+)")
DIAL = re.compile(r"dial-([0-9_]+)-([0-9]+)")
SHAPES = ("rect", "circle", "ellipse", "line", "polyline", "polygon", "path")


def numbers(text):
    return [float(n) for n in NUMBER.findall(text or "")]


def num(element, key):
    v = numbers(element.get(key))
    return v[0] if v else 0.0


def group_move(transform):
    """(dx, dy, sx, sy) of a group's translate and scale."""
    dx = dy = 0.0
    sx = sy = 1.0
    t = re.search(r"translate\(([^)]*)\)", transform or "")
    if t:
        n = numbers(t.group(1))
        dx, dy = (n + [0, 0])[:2]
    s = re.search(r"scale\(([^)]*)\)", transform or "")
    if s:
        n = numbers(s.group(1))
        sx = n[0] if n else 1.0
        sy = n[1] if len(n) > 1 else sx
    return dx, dy, sx, sy


def then(outer, inner):
    dx, dy, sx, sy = outer
    return dx + sx * inner[0], dy + sy * inner[1], sx * inner[2], sy * inner[3]


def path_points(d):
    """The end and control points of a path, made absolute."""
    out, cx, cy = [], 0.0, 0.0
    for cmd, args in re.findall(r"([A-Za-z])([^A-Za-z]*)", d or ""):
        n, rel, up = numbers(args), cmd.islower(), cmd.upper()
        step = 7 if up == "A" else 1 if up in "HV" else 0 if up == "Z" else 2
        k = 0
        while step and k + step <= len(n):
            if up == "H":
                cx = cx + n[k] if rel else n[k]
                out += [cx, cy]
            elif up == "V":
                cy = cy + n[k] if rel else n[k]
                out += [cx, cy]
            else:
                x, y = (n[k + 5], n[k + 6]) if up == "A" else (n[k], n[k + 1])
                out += [cx + x if rel else x, cy + y if rel else y]
                pair = k // 2
                # The last pair of a segment is where the pen goes on from.
                if up in "AMLT" or (up in "QS" and pair % 2 == 1) or (up == "C" and pair % 3 == 2):
                    cx, cy = out[-2], out[-1]
            k += step
    return out


def bounds(tag, e):
    if tag == "rect":
        return [num(e, "x"), num(e, "y"), num(e, "x") + num(e, "width"), num(e, "y") + num(e, "height")]
    if tag == "circle":
        r = num(e, "r")
        return [num(e, "cx") - r, num(e, "cy") - r, num(e, "cx") + r, num(e, "cy") + r]
    if tag == "ellipse":
        rx, ry = num(e, "rx"), num(e, "ry")
        return [num(e, "cx") - rx, num(e, "cy") - ry, num(e, "cx") + rx, num(e, "cy") + ry]
    if tag == "line":
        points = [num(e, "x1"), num(e, "y1"), num(e, "x2"), num(e, "y2")]
    elif tag in ("polyline", "polygon"):
        points = numbers(e.get("points"))
    else:
        points = path_points(e.get("d"))
    if len(points) < 2:
        return None
    xs, ys = points[0:len(points) - len(points) % 2:2], points[1::2]
    return [min(xs), min(ys), max(xs), max(ys)]


def visible(e):
    stroked = e.get("stroke") not in (None, "", "none")
    opacity = e.get("fill-opacity")
    return stroked or not opacity or float(opacity) >= 0.5


def short(v):
    v = round(v, 1)
    return int(v) if v == int(v) else v


def read(text):
    """The manifest entry of one picture: its view box, its shapes' boxes and its clue marks."""
    root = ET.fromstring(text)
    shapes, clues, things, dials = [], [], [], []

    def walk(element, move):
        for child in element:
            tag = child.tag.split("}")[-1]
            if tag == "g":
                mark = CLUE.fullmatch(child.get("id") or "")
                if mark:
                    clues.append([int(mark.group(1)), mark.group(2)])
                named = THING.fullmatch(child.get("id") or "")
                slot = DIAL.fullmatch(child.get("id") or "")
                first = len(shapes)
                walk(child, then(move, group_move(child.get("transform"))))
                inner = shapes[first:]
                around = inner and [min(b[0] for b in inner), min(b[1] for b in inner),
                                    max(b[2] for b in inner), max(b[3] for b in inner)]
                if named and inner:
                    things.append([named.group(1), named.group(2), around])
                if slot and inner:
                    dials.append([slot.group(1), int(slot.group(2)), around])
            elif tag in SHAPES and visible(child):
                b = bounds(tag, child)
                if b:
                    dx, dy, sx, sy = move
                    xs, ys = (dx + sx * b[0], dx + sx * b[2]), (dy + sy * b[1], dy + sy * b[3])
                    shapes.append([short(min(xs)), short(min(ys)), short(max(xs)), short(max(ys))])
    walk(root, (0.0, 0.0, 1.0, 1.0))
    return [short(v) for v in numbers(root.get("viewBox"))], shapes, clues, things, dials


def write(files, mark):
    """The manifest's text for the pictures `files` (path under content/art -> SVG text): one line a picture."""
    lines = []
    for rel, text in sorted(files.items()):
        box, shapes, clues, things, dials = read(text)
        entry = {}
        if rel.startswith("views/"):
            entry.update(viewBox=box, shapes=shapes)
        if clues:
            entry["clues"] = clues
        if things:
            entry["things"] = things
        if dials:
            entry["dials"] = dials
        if entry:
            lines.append("  %s: %s" % (json.dumps(rel), json.dumps(entry, separators=(",", ":"))))
    return '{"generated": %s,\n "pictures": {\n%s\n }}\n' % (json.dumps(mark), ",\n".join(lines))
