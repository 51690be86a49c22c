"""The registry of pictures and tap spots that the art scripts fill in."""
import json
import os
import re

from lib import svg, P, rect, circle, INK, shade, line, closeup_frame, flatten, f

FILES = {}     # path relative to content/art -> svg text
STAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "stage")
SPOTS = {}     # view code -> the names of the spots its drawing shows
FINISH = {}    # picture name (views/vNAME.svg) -> what it ends with over everything (a close-up's frame, a wall's night shade)
STATES = {}    # view code -> pictures drawn over the view, name and rect (content/stage/states.json says when each shows)
VIEW_Y = 100   # the view's picture starts at this canvas y


def save(rel, shapes, w=720, h=960):
    if rel in FILES:
        raise ValueError("picture drawn twice: " + rel)
    frame = closeup_frame(shapes)
    if rel.startswith("views/v"):
        last = list(flatten(shapes))[-1:]
        shaded = last and last[0].startswith(night(0).split(" fill-opacity")[0])
        FINISH[rel[len("views/v"):-len(".svg")]] = frame or (last if shaded else [])
    FILES[rel] = svg(w, h, [shapes, frame])
    return rel


def shaded_colours(text, alpha):
    """Every #rrggbb colour of an SVG text mixed with the night colour by alpha, as a shade over it would."""
    night_rgb = [int(P["night"][i:i + 2], 16) for i in (1, 3, 5)]

    def mix(m):
        c = [int(m.group(0)[i:i + 2], 16) for i in (1, 3, 5)]
        return "#%02x%02x%02x" % tuple(int(round(v * (1 - alpha) + n * alpha)) for v, n in zip(c, night_rgb))
    return re.sub(r"#[0-9a-fA-F]{6}\b", mix, text)


def finish_of(view):
    """What a view's pictures (v01_03_03.svg, v02_03_03_lit.svg, ...) end with, for its state pictures to end with too."""
    for stem, finish in FINISH.items():
        if stem == view or (stem.startswith(view + "_") and not stem[len(view) + 1:len(view) + 3].isdigit()):
            return finish
    return []


def state_picture(view, name, box, shapes):
    """A cut-out of the view's picture, drawn over it while the state that states.json gives it holds.
    `box` is the cut-out's rect in view coordinates; `shapes` are drawn in view coordinates."""
    x0, y0 = max(0, int(box[0])), max(0, int(box[1]))   # cut to the view
    x1, y1 = min(720, int(box[0] + box[2] + 0.999)), min(960, int(box[1] + box[3] + 0.999))
    x, y, w, h = x0, y0, x1 - x0, y1 - y0
    rel = "views/v%s_%s.svg" % (view, name)
    if rel in FILES:
        raise ValueError("picture drawn twice: " + rel)
    finish = finish_of(view)
    text = svg(w, h, [shapes, finish if finish and 'fill-opacity' not in finish[0] else []], x, y)
    if finish and 'fill-opacity' in finish[0]:
        # A wall's night shade, laid over a cut-out with gaps, would darken the wall twice there:
        # the cut-out's own colours are shaded instead.
        text = shaded_colours(text, float(finish[0].split('fill-opacity="')[1].split('"')[0]))
    FILES[rel] = text
    STATES.setdefault(view, []).append({"name": name, "rect": [x, y + VIEW_Y, w, h]})   # canvas coordinates


def _load(name):
    with open(os.path.join(STAGE, name), encoding="utf-8") as f:
        return json.load(f)


# The stage's data, which the drawings follow: a spot's rect, the item a spot gives, an item's icon,
# a puzzle's dials and answers are written there only.
LISTED = _load("spots.json")
ITEMS = _load("items.json")["items"]
PUZZLES = {p["view"]: p for p in _load("puzzles.json")["puzzles"]}
DIALS = _load("dials.json")


def dial_values(view):
    """The dial pictures that the scene draws over the view's dial windows (dials.json) before any tap:
    each dial's first value picture, as drawn, fitted into its window. For a frame of an animation that
    shows the view as it first looks; call it once the dial pictures are drawn (a module's build_late)."""
    out = []
    for e in DIALS.get(view, []):
        dial = PUZZLES[e["puzzle"]]["dials"][e["dial"] - 1]
        if "sprites" not in dial:
            raise SystemExit("%s: dial %d of %s is no picture dial: draw its first value by hand"
                             % (view, e["dial"], e["puzzle"]))
        drawn = re.match(r'<svg [^>]*viewBox="0 0 ([0-9.]+) ([0-9.]+)">(.*)</svg>\s*$', FILES[dial["sprites"][0][len("art/"):]], re.S)
        w, h, inner = float(drawn.group(1)), float(drawn.group(2)), drawn.group(3)
        x, y, rw, rh = e["rect"]
        k = min(rw / w, rh / h)
        out.append('<g transform="translate(%s %s) scale(%s)">%s</g>' % (
            f(x + (rw - w * k) / 2.0), f(y - VIEW_Y + (rh - h * k) / 2.0), ("%.4f" % k).rstrip("0"), inner))
    return out


def gives_in(view):
    """The number of the item that the view's one pick-up spot gives (getParam), from spots.json."""
    items = [s["gives"]["getParam"] for s in LISTED.get(view, []) if "getParam" in s.get("gives", {})]
    if len(items) != 1:
        raise SystemExit("content/stage/spots.json: %s gives %d items as getParam; its drawer draws one" % (view, len(items)))
    return int(items[0][len("Item"):])


def gives(view, name, param="getParam"):
    """The number of the item (Item003: 3) that spot `name` of the view gives, from spots.json."""
    for s in LISTED.get(view, []):
        if s["name"] == name and param in s.get("gives", {}):
            return int(s["gives"][param][len("Item"):])
    raise SystemExit("content/stage/spots.json: %s/%s gives nothing as %s, and its drawing shows an item there"
                     % (view, name, param))


def spot_rect(view, name):
    """Spot `name`'s rect from spots.json in view coordinates (x, y, w, h)."""
    rects = [s["rect"] for s in LISTED.get(view, []) if s["name"] == name]
    if not rects:
        raise SystemExit("content/stage/spots.json: %s has no spot %s, which the drawing shows" % (view, name))
    x, y, w, h = rects[0]
    return x, y - VIEW_Y, w, h


def spot(view, name):
    """Declares that the view's drawing shows the thing of spot `name`, and returns its rect (spot_rect)."""
    x, y, w, h = spot_rect(view, name)
    # keep spots out of the arrow zones
    def overlaps(ax, ay, aw, ah):
        return x < ax + aw and ax < x + w and y < ay + ah and ay < y + h
    for zx, zy, zw, zh, zname in ((0, 440, 80, 80, "left arrow"), (640, 440, 80, 80, "right arrow"),
                                  (310, 880, 100, 80, "down arrow")):
        if overlaps(zx, zy, zw, zh):
            raise SystemExit("content/stage/spots.json: %s/%s overlaps the %s" % (view, name, zname))
    if x < 0 or y < 0 or x + w > 720 or y + h > 960:
        raise SystemExit("content/stage/spots.json: %s/%s leaves the view" % (view, name))
    SPOTS.setdefault(view, []).append(name)
    return x, y, w, h


# ---------------------------------------------------------------- shared puzzle furniture

def panel_bg(fill=None, frame=None):
    """Background of a lock close-up: a wooden panel in a dark frame."""
    fill = fill or P["woodl"]
    frame = frame or P["woodd"]
    o = [rect(0, 0, 720, 960, frame, stroke=None),
         rect(30, 30, 660, 900, fill, rx=26, sw=6)]
    for y in (150, 330, 510, 690, 870):
        o.append(line(60, y, 660, y, stroke=frame, sw=2, extra='stroke-opacity="0.25"'))
    for x, y in ((70, 70), (650, 70), (70, 890), (650, 890)):
        o.append(circle(x, y, 10, P["metal"], sw=3))
    return o


def dial_window(cx, cy, size=130):
    """The recessed frame that a dial's value picture sits in."""
    h = size / 2.0
    return [rect(cx - h - 12, cy - h - 12, size + 24, size + 24, P["woodd"], rx=16, sw=4),
            rect(cx - h, cy - h, size, size, P["cream"], rx=12, sw=3)]


def check_socket(cx, cy, r=64):
    """The ring that the answer-check button sits in."""
    return [circle(cx, cy, r + 12, P["woodd"], sw=4), circle(cx, cy, r, P["metald"], sw=3)]


def dots_label(cx, cy, n, r=6, gap=18, color=INK):
    """n dots in a row: how the house numbers things (1 to 6)."""
    x0 = cx - (n - 1) * gap / 2.0
    return [circle(x0 + i * gap, cy, r, color, stroke=None) for i in range(n)]


def night(alpha=0.18):
    return shade(0, 0, 720, 960, alpha, P["night"])
