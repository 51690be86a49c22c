"""The copies of a code puzzle's dials that wider views draw over their dial windows.

content/stage/dials.json lists them per view: the puzzle's view, the dial's position (from 1) and the
window's canvas rect; scripts/art/make_art.py fails when the drawings' windows and the list disagree.
Each becomes a child of its view, over its state pictures and under its spots, taking no taps: the
close-up's dial object scaled down into the window, with a DialShown that shows on it the value the
dial shows and hides it once the lock is solved.
"""
import copy

VIEW_TOP = 100   # the view's top on the canvas: the list's rects are canvas rects, like spots.json's
TARGET_FIELDS = ("buttonImage", "letterText", "colorImage", "targetTransform")   # where a dial kind shows its value


def _untappable(o):
    """The dial object drawn only: no dial, no button, no tap target."""
    comps = []
    for c in o.get("components", []):
        if c["type"] == "Button" or c["type"].endswith("LogicButton"):
            continue
        if c["type"] == "Image":
            if "sprite" not in c and c.get("color", [1, 1, 1, 1])[3:] == [0]:
                continue   # the invisible tap target
            c = dict(c, tapTarget=False)
        comps.append(c)
    o["components"] = comps
    for child in o.get("children", []):
        _untappable(child)
    return o


def children(dials, code, puzzles, close_dial, view_path):
    """The dial copies of view `code`; close_dial(puzzle, dial) builds the close-up's dial object and
    returns it with its own path."""
    out = []
    for entry in dials.get(code, []):
        puzzle, n = entry["puzzle"], entry["dial"]
        if puzzle not in puzzles or not 1 <= n <= len(puzzles[puzzle].get("dials", [])):
            raise SystemExit("content/stage/dials.json: %s: %s has no dial %d in puzzles.json" % (code, puzzle, n))
        dial, dial_path = close_dial(puzzle, puzzles[puzzle]["dials"][n - 1])
        x, y, w, h = entry["rect"]
        cw, ch = dial["rect"][2:]
        name = "Dial_%s_%d" % (puzzle, n)
        face_path = "%s/%s/Face" % (view_path(code), name)
        kind = next(c for c in dial["components"] if c["type"].endswith("LogicButton"))
        target = next(kind[f] for f in TARGET_FIELDS if f in kind)
        face = _untappable(copy.deepcopy(dial))
        face["name"] = "Face"
        del face["rect"]
        k = min(w / float(cw), h / float(ch))
        face.update(position=[0, 0], size=[cw, ch], scale=[round(k, 4), round(k, 4)])
        shown = {"type": "DialShown", "check": view_path(puzzle) + "/Input/Check", "position": n, "face": face_path}
        if target != dial_path:
            shown["target"] = face_path + target[len(dial_path):]
        out.append({"name": name, "rect": [x, y - VIEW_TOP, w, h], "components": [shown], "children": [face]})
    return out
