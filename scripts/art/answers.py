"""What the clues draw, from the puzzles of content/stage/puzzles.json.

A puzzle's answer is written there only; the drawings read it here, so a changed answer redraws its
clue. What is left to the drawings is the layout around it: which wall holds which window, where the
photos hang, which vase stands where. The content check holds the clue marks the drawings leave
(lib.clue) to the answers.
"""
import os

from reg import PUZZLES


def _puzzle(view):
    if view not in PUZZLES:
        raise SystemExit("content/stage/puzzles.json: no puzzle in %s, whose clue the drawings show" % view)
    return PUZZLES[view]


def _stem(picture):
    """art/dials/sugar_star.svg -> star: the value a picture shows."""
    return os.path.splitext(os.path.basename(picture))[0].split("_", 1)[-1]


def _answered(view):
    """Each dial of the puzzle with the index of its answer."""
    p = _puzzle(view)
    return list(zip(p["dials"], p["answers"]))


def _names(view, prefix):
    return [d["name"][len(prefix):] for d in _puzzle(view)["dials"]]


def _order(view, key):
    """An order puzzle's answer as the buttons' `key` (the flag colour, ...), in order."""
    p = _puzzle(view)
    by_type = {b["type"]: b for b in p["buttons"]}
    return [by_type[a][key] for a in p["answers"]], [b[key] for b in p["buttons"]]


def _order_numbers(view):
    """An order puzzle's answer as the buttons' numbers (OrderButton5: 5)."""
    return [int(a[len("OrderButton"):]) for a in _puzzle(view)["answers"]]


CAKE_HEIGHT = int("".join(d["letters"][a] for d, a in _answered("01_03_03_01")))   # cm on the cake stand's ruler
SUGAR_VALUES = [_stem(s) for s in _puzzle("01_01_02_01")["dials"][0]["sprites"]]
SUGAR_ORDER = [_stem(d["sprites"][a]) for d, a in _answered("01_01_02_01")]       # the lumps the table mouse drops
VINE_TILES = [(_stem(d["target"]), d["degrees"][a][2]) for d, a in _answered("01_03_03_05")]  # motif, vine angle
FLAG_ORDER, FLAG_BUTTONS = _order("01_04_01_01", "flag")     # the chick's flags in order; order buttons 1..4
WINDOW_VALUES = [_stem(s) for s in _puzzle("01_01_02_03")["dials"][0]["sprites"]]
WINDOW_AT = {d["name"][len("dial_"):]: _stem(d["sprites"][a]) for d, a in _answered("01_01_02_03")}  # bee side -> frame
BOOK_VALUES = [_stem(s) for s in _puzzle("01_04_04_01")["dials"][0]["sprites"]]
BOOK_COVER = [_stem(d["sprites"][a]) for d, a in _answered("01_04_04_01")]      # the dreamt book, top to bottom
PHOTO_ORDER = _order_numbers("02_02_01_01")    # the photo places (1..6, row by row) the hat's tags 1..4 name
FOAM = tuple(a for _, a in _answered("02_01_01_02"))   # the foam's length and width in ruler units
POLES = [(_stem(d["target"]), d["degrees"][a][2]) for d, a in _answered("02_02_02_02_05")]  # ornament, angle
CLOAK_BUTTONS = [a for _, a in _answered("01_03_03_04_01_01")]   # row by row: 0 light (cream), 1 dark (navy)
PIN_MARKS = _names("01_02_03_01_01", "dial_")                     # the floor marks over the pin dials
PIN_AT_MARK = [_stem(d["sprites"][a]) for d, a in _answered("01_02_03_01_01")]   # the pin colour under each mark
ERASER_LOCK = _names("02_02_02_02_01", "eraser_")
ERASER_SCALES = [s[0] for s in _puzzle("02_02_02_02_01")["dials"][0]["scales"]]
ERASER_SIZE = {d["name"][len("eraser_"):]: d["scales"][a][0] for d, a in _answered("02_02_02_02_01")}
ARMOUR_LOCK = _names("03_01_01", "dial_")                          # helmet patterns over the lock's dials
HOLE_VALUES = [_stem(s) for s in _puzzle("03_01_01")["dials"][0]["sprites"]]
HOLE_OF = {d["name"][len("dial_"):]: _stem(d["sprites"][a]) for d, a in _answered("03_01_01")}
VASE_VALUES = [_stem(s) for s in _puzzle("04_01")["dials"][0]["sprites"]]
VASE_ORDER = [_stem(d["sprites"][a]) for d, a in _answered("04_01")]   # the vases of the drawing's flowers, in order
