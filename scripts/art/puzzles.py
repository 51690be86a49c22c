"""The answers of the stage's code and order puzzles as the drawn clues give them.

content/stage/puzzles.json holds the puzzles (dials, values, answers); make_art.py checks that
each answer there is the one its clue shows, so a changed answer needs its clue redrawn.
"""

import views01 as a1
import views02 as a2
import views34 as a34

DIGITS = [str(d) for d in range(10)]
ROUND4 = [[0, 0, 90 * i] for i in range(4)]      # +z turns clockwise on screen (canvas y points down)
ROUND8 = [[0, 0, 45 * i] for i in range(8)]
LIGHT, DARK = [0.98, 0.95, 0.86, 1.0], [0.16, 0.2, 0.38, 1.0]


def _pics(prefix, names):
    return ["art/dials/%s_%s.svg" % (prefix, n) for n in names]


def _pin_at(mark):
    r, c = a2.FLOOR_MARKS[mark]
    return a2.PIN_GRID[r][c]


def _vase_of(flower):
    return [v for v, fl in a2.VASE_ROOM if fl == flower][0]


def _h_positions():
    hx, hy, hw, hh = a2.H_TRACK
    cx = hx + hw / 2.0
    return [[hx + 20 + i * 50 - cx, 0, 0] for i in range(9)]


def _v_positions():
    vx, vy, vw, vh = a2.V_TRACK
    cy = vy + vh / 2.0
    return [[0, vy + vh - 20 - i * 50 - cy, 0] for i in range(9)]


def table():
    tens, units = divmod(a1.CAKE_HEIGHT, 10)
    armour_hole = {pat: hole for pat, hole in a34.ARMOURS}
    desk_size = dict(a2.ERASER_DESK)
    return [
        {"step": 1, "view": "01_03_03_01", "flag": "LogicFlag001", "kind": "LetterLogicButton",
         "dials": [{"name": "tens", "letters": DIGITS}, {"name": "units", "letters": DIGITS}],
         "answers": [tens, units], "clue": "01_02_01: the cake's top against the ruler (0 at the plate)"},
        {"step": 4, "view": "01_01_02_01", "flag": "LogicFlag003", "kind": "ImageLogicButton",
         "dials": [{"name": "dial%d" % (i + 1), "sprites": _pics("sugar", a1.SUGAR_VALUES)} for i in range(4)],
         "answers": [a1.SUGAR_VALUES.index(k) for k in a1.SUGAR_ORDER], "clue": "01_02_02: the sugar animation, one lump per frame"},
        {"step": 5, "view": "01_03_03_05", "flag": "LogicFlag002", "kind": "RoundLogicButton",
         "dials": [{"name": "disc%d" % (i + 1), "target": "art/dials/vine_%s.svg" % m, "degrees": ROUND4} for i, (m, _) in enumerate(a1.VINE_TILES)],
         "answers": [ang // 90 for _, ang in a1.VINE_TILES], "clue": "01_02_03: the three tiles of the shelf decoration"},
        {"step": 7, "view": "01_04_01_01", "flag": "LogicFlag005", "kind": "OrderLogicButton",
         "buttons": [{"type": "OrderButton%d" % (i + 1), "flag": c} for i, c in enumerate(a1.FLAG_BUTTONS)],
         "answers": ["OrderButton%d" % (a1.FLAG_BUTTONS.index(c) + 1) for c in a1.FLAG_ORDER],
         "clue": "01_01_01_01: the switch's success animation (the chick raises one flag per frame)"},
        {"step": 9, "view": "01_01_02_03", "flag": "LogicFlag004", "kind": "ImageLogicButton",
         "dials": [{"name": "dial_" + w, "sprites": _pics("window", a1.WINDOW_VALUES)} for w in ("top", "right", "bottom", "left")],
         "answers": [a1.WINDOW_VALUES.index([k for k, where in a1.WINDOWS.values() if where == w][0]) for w in ("top", "right", "bottom", "left")],
         "clue": "the windows of 01_02, 01_04, 02_01, 02_04 and where each one's bee sits"},
        {"step": 11, "view": "02_01_01_02", "flag": "LogicFlag008", "kind": "MoveLogicButton",
         "dials": [{"name": "length_knob", "target": "art/dials/knob.svg", "movePositions": _h_positions()},
                   {"name": "width_knob", "target": "art/dials/knob.svg", "movePositions": _v_positions()}],
         "answers": list(a1.FOAM), "clue": "01_04_03_01: the foam piece against the box's two rulers"},
        {"step": 12, "view": "01_04_04_01", "flag": "LogicFlag006", "kind": "ImageLogicButton",
         "dials": [{"name": "emblem%d" % (i + 1), "sprites": _pics("emblem", a1.BOOK_VALUES)} for i in range(3)],
         "answers": [a1.BOOK_VALUES.index(e) for e in a1.BOOK_COVER], "clue": "02_04_02: the dream animation's last frame (the book cover)"},
        {"step": 14, "view": "02_02_01_01", "flag": "LogicFlag011", "kind": "OrderLogicButton",
         "buttons": [{"type": "OrderButton%d" % (i + 1), "photo_position": "row %d, column %d" % (i // 3 + 1, i % 3 + 1)} for i in range(6)],
         "answers": ["OrderButton%d" % (a2.PHOTO_GRID.index(t) + 1) for t in a1.HAT_TAGS],
         "clue": "01_04_03_02: the hat's tags 1..4; 02_02_02_01: the photos"},
        {"step": 18, "view": "03_01_01", "flag": "LogicFlag012", "kind": "ImageLogicButton",
         "dials": [{"name": "dial_" + pat, "sprites": _pics("hole", a34.HOLE_VALUES)} for pat in a34.ARMOUR_LOCK],
         "answers": [a34.HOLE_VALUES.index(armour_hole[pat]) for pat in a34.ARMOUR_LOCK], "clue": "03_02: the armours' helmets and holes"},
        {"step": 22, "view": "02_02_02_02_01", "flag": "LogicFlag013", "kind": "ScaleLogicButton",
         "dials": [{"name": "eraser_" + k, "target": "art/dials/eraser_%s.svg" % k, "scales": [[s, s, 1] for s in a2.ERASER_SCALES]} for k in a2.ERASER_LOCK],
         "answers": [a2.ERASER_SCALES.index(desk_size[k]) for k in a2.ERASER_LOCK], "clue": "02_04_02_02: the three erasers on the desk"},
        {"step": 24, "view": "01_03_03_04_01_01", "flag": "LogicFlag010", "kind": "ColorLogicButton",
         "dials": [{"name": "button%d" % (i + 1), "target": "art/dials/cloak_button.svg", "colors": [LIGHT, DARK]} for i in range(6)],
         "answers": list(a1.CLOAK_BUTTONS), "clue": "01_04_03_03: the cloak's two columns of three buttons, light or dark"},
        {"step": 28, "view": "01_02_03_01_01", "flag": "LogicFlag015", "kind": "ImageLogicButton",
         "dials": [{"name": "dial_" + m, "sprites": _pics("pin", ["red", "blue", "yellow", "green"])} for m in a1.PIN_MARKS],
         "answers": [["red", "blue", "yellow", "green"].index(_pin_at(m)) for m in a1.PIN_MARKS],
         "clue": "02_03_03_01: the floor marks; 02_03_01: the pins in the same cells"},
        {"step": 30, "view": "02_02_02_02_05", "flag": "LogicFlag014", "kind": "RoundLogicButton",
         "dials": [{"name": "pole_" + k, "target": "art/dials/pole_%s.svg" % k, "degrees": ROUND8} for k, _ in a1.POLES],
         "answers": [ang // 45 for _, ang in a1.POLES], "clue": "01_04_03_04: the paper with three poles"},
        {"step": 38, "view": "04_01", "flag": "LogicFlag016", "kind": "ImageLogicButton",
         "dials": [{"name": "vase%d" % (i + 1), "sprites": _pics("vase", a34.VASE_VALUES)} for i in range(4)],
         "answers": [a34.VASE_VALUES.index(_vase_of(fl)) for fl in a2.DRAWING],
         "clue": "02_04_02_03: the drawing's flowers; 02_04_01: which vase holds which flower"},
    ]


def check(data):
    by_view = {p["view"]: p for p in data}
    problems = []
    for drawn in table():
        listed = by_view.get(drawn["view"])
        if listed is None:
            problems.append("step %d (%s): the drawings hold its clue, and puzzles.json has no puzzle there" % (drawn["step"], drawn["view"]))
        elif listed["answers"] != drawn["answers"]:
            problems.append("step %d (%s): the clue as drawn gives %s, puzzles.json says %s" % (
                drawn["step"], drawn["view"], drawn["answers"], listed["answers"]))
    if problems:
        raise SystemExit("content/stage/puzzles.json:\n  " + "\n  ".join(problems))
