#!/usr/bin/env python3
"""Writes the scene JSON of the game from the stage design.

    python3 scripts/content/make_scenes.py [ROOT]

Reads the stage's data folder, content/stage/ (the tap rectangles of every
view in spots.json, with what each spot gives, takes and sets, keyed by the
controller field it fills; the dials, values and answers of every code and
order puzzle in puzzles.json, whose flag is also the one its lock reads; the
items and their icons in items.json; every view's links and zoom spots in
views.json; the hint tree's rows in hints.json), and writes:

    content/scenes.json                 the scene list: 0 loading, 1 stage select, 2 the stage
    content/scenes/loading.json
    content/scenes/stage_select.json
    content/scenes/moonbay.json         managers, game screen and fader of the stage
    content/scenes/moonbay/title.json   the title screen and its dialogs
    content/scenes/moonbay/dialogs.json the item, hint, clear and review dialogs
    content/scenes/moonbay/area0N.json  the views of each area

Every file it writes opens with a "generated" key naming this script (the
scene reader skips it; an included list stands beside it as "objects"). `python3 scripts/content/make_scenes.py OUT` writes
under OUT/content instead (the generated-files test compares that with the
committed files).

Standard library only. The build does not run this script: its output is
committed beside it. scripts/content/make_playthrough.py imports HOUSE from
here to walk the same graph.
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # keep scripts/content free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dial_copies  # noqa: E402
import state_pictures  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

INK = "#2a2238"      # the pictures' outline colour, used for text on light panels
CREAM = "#fdf3dc"    # text on the dark plain buttons
HIT = {"type": "Image", "color": [1, 1, 1, 0]}   # an invisible tap target (alpha 0 still takes taps)
VIEW_RECT = [0, 100, 720, 960]                   # the view area of the game screen, canvas coordinates
VIEW_TOP = VIEW_RECT[1]

STAGE_TITLE = "Moonbay"    # also the key of the cleared mark in the save file "Collection"
STAGE_SCENE = 2
SELECT_SCENE = 1


STAGE = os.path.join(ROOT, "content", "stage")   # the data folder: read from the repository, wherever the output goes
MARK = "Written by scripts/content/make_scenes.py from content/stage/: edit those, then run it again."


def load(name):
    with open(os.path.join(STAGE, name), encoding="utf-8") as f:
        return json.load(f)


SPOTS = load("spots.json")
PUZZLES = {p["view"]: p for p in load("puzzles.json")["puzzles"]}
ITEMS = load("items.json")["items"]
FLAGS = load("flags.json")["flags"]
VIEWS = load("views.json")   # code -> its links ("left", "right", "down") and zoom spots ("zooms": {spot: view})
STATES = load("states.json")  # code -> the pictures drawn over it while a state holds (state_pictures.py)
DIALS = load("dials.json")    # code -> the code puzzles' dials it draws small (dial_copies.py)
HINTS = load("hints.json")    # the hint tree's rows: what passes each, its hint and answer in both languages
GOT, USED = {}, {}       # item -> views whose records give it / take it, as the areas build them
SPOT_ITEMS = {}          # spot path -> {"gives": item, "takes": item} as its records have it (for the playthrough)


def note_get(button_path, item):
    GOT.setdefault(item, set()).add(code_of(button_path))
    SPOT_ITEMS.setdefault(button_path, {})["gives"] = item


def note_use(button_path, item, got=None):
    USED.setdefault(item, set()).add(code_of(button_path))
    SPOT_ITEMS.setdefault(button_path, {})["takes"] = item
    if got:
        note_get(button_path, got)


# ---------------------------------------------------------------- basics

def view_path(code):
    return "/Game/Rooms/V" + code


def vpic(name):
    return "art/views/v%s.svg" % name


def spot(code, name):
    """A spot's rect relative to its view (the view starts at canvas y 100)."""
    for s in SPOTS[code]:
        if s["name"] == name:
            x, y, w, h = s["rect"]
            return [x, y - VIEW_TOP, w, h]
    raise KeyError("no spot %s in view %s" % (name, code))


def wired(code, key, param, required=True):
    """The item (or flag) a spot of the view holds under `key` ("gives", "takes", "sets") for the
    controller field `param`; a view's "follows" holds those its pictures follow without a spot."""
    found = [(s["name"], s[key][param]) for s in SPOTS.get(code, []) if param in s.get(key, {})]
    if param in VIEWS.get(code, {}).get("follows", {}):
        found.append(("(follows)", VIEWS[code]["follows"][param]))
    if len(found) > 1:
        raise SystemExit("content/stage/spots.json: %s: %s %s is on %s; one spot holds it"
                         % (code, key, param, ", ".join(n for n, _ in found)))
    if not found:
        if required:
            raise SystemExit("content/stage/spots.json: %s: no spot %s %s (nor the view's \"follows\" in views.json)"
                             % (code, key, param))
        return None
    return found[0][1]


def lock_flag(puzzle_view):
    """The flag a lock reads: the one its puzzle (the view its lock zooms to) sets."""
    if puzzle_view not in PUZZLES:
        raise SystemExit("content/stage/puzzles.json: no puzzle in %s, where a lock zooms" % puzzle_view)
    return PUZZLES[puzzle_view]["flag"]


def canvas_to_view(rect):
    x, y, w, h = rect
    return [x, y - VIEW_TOP, w, h]


def obj(name, rect=None, components=(), children=(), active=None, **placement):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if rect is not None:
        o["rect"] = rect
    o.update(placement)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def call(target, method, type_=None, arg=None):
    c = {"target": target, "method": method}
    if type_:
        c["type"] = type_
    if arg is not None:
        c["arg"] = arg
    return c


def button(*calls):
    return {"type": "Button", "onClick": list(calls)}


def image(sprite=None, tap=True, **fields):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if not tap:
        c["tapTarget"] = False
    c.update(fields)
    return c


def frames(*entries):
    """An AnimeParameterList from (picture under art/anim, seconds, sound) triples."""
    out = []
    for name, seconds, sound in entries:
        f = {"AnimeSprite": "art/anim/%s.svg" % name, "Duration": seconds}
        if sound:
            f["Sound"] = sound
        out.append(f)
    return out


def duration(anime):
    return round(sum(f["Duration"] for f in anime), 3)


# The frame lists of docs/puzzles.md, "Animations".
OPENING = frames(("opening_1", 1.6, ""), ("opening_2", 1.6, "talk"), ("opening_3", 0.8, "switch"))
SWITCH_OK = frames(("switch_ok_1", 0.5, "switch"), ("switch_ok_2", 1.0, "flag"), ("switch_ok_3", 1.0, "flag"),
                   ("switch_ok_4", 1.0, "flag"), ("switch_ok_5", 1.0, "flag"))
SWITCH_NG = frames(("switch_ng_1", 0.4, "switch"), ("switch_ng_2", 0.8, "incorrect"))
SUGAR = frames(("sugar_1", 0.9, "drop"), ("sugar_2", 0.9, "drop"), ("sugar_3", 0.9, "drop"),
               ("sugar_4", 0.9, "drop"), ("sugar_5", 0.8, "talk"))
UNLOCK = frames(("unlock_1", 0.3, "unlock"), ("unlock_2", 0.5, ""))
DOOR1 = frames(("door1_1", 0.4, "door"), ("door1_2", 0.4, ""))
DOOR2 = frames(("door2_1", 0.4, "door"), ("door2_2", 0.5, ""))
KEY1 = frames(("key1", 0.5, "key"))
KEY2 = frames(("key2", 0.5, "key"))
FIRE = frames(("fire_1", 0.4, "fire"), ("fire_2", 0.4, ""), ("fire_3", 0.6, ""))
# A clue's last frame stays long enough to be read (at least 4 s).
DREAM = frames(("dream_1", 0.6, "dream"), ("dream_2", 0.8, ""), ("dream_3", 4.5, ""))
BALLOON = frames(("balloon_1", 0.4, ""), ("balloon_2", 0.4, "pop"))
MATCH = frames(("match_1", 0.3, "fire"), ("match_2", 0.4, ""), ("match_3", 0.4, ""))
CLEAR = frames(("clear_1", 0.8, "open"), ("clear_2", 1.2, "clear"), ("clear_3", 2.0, ""))

# Order puzzle counters: a dim slate for a position not yet entered, bright
# green once entered; they differ in lightness, so red-green blindness reads them.
RED_CIRCLE = [0.36, 0.36, 0.46, 1]
GREEN_CIRCLE = [0.42, 0.92, 0.52, 1]


def localized(ja, en):
    """The LocalizeText of a label: Japanese on a Japanese device, English elsewhere."""
    return {"type": "LocalizeText", "defaultIndex": 1, "textDataList": [
        {"Language": "Japanese", "font": "japanese", "message": ja},
        {"Language": "English", "font": "default", "message": en}]}


def label(name, rect, ja, en, size=34, color=INK, fill=False):
    text = {"type": "Text", "text": en, "fontSize": size, "color": color}
    placement = {"fill": True} if fill else {}
    return obj(name, rect, [text, localized(ja, en)], **placement)


def text_button(name, rect, click, ja, en, sprite="art/ui/btn_plain.svg", color=CREAM, extra=(), size=32):
    """A plain button with a localized label; `click` is the call its tap makes."""
    comps = list(extra) + [image(sprite), button(click)]
    return obj(name, rect, comps, [label("Label", None, ja, en, size, color, fill=True)])


# ---------------------------------------------------------------- the house

class House:
    """The graph of views as the scene builds it; make_playthrough.py walks it."""

    def __init__(self):
        # code -> {"left", "right", "down", "zooms": {spot path: (dest, always)}, and for a puzzle
        # "solved": the view it moves to once solved (None: it stays)}
        self.views = {}

    def add(self, code, view):
        self.views[code] = view


HOUSE = House()


class ViewBuilder:
    """Collects one view's spots; `path(name)` names a child of the view."""

    def __init__(self, code):
        self.code = code
        self.vp = view_path(code)
        self.children = []
        self.zooms = {}

    def path(self, *names):
        return "/".join([self.vp] + list(names))

    def zoom(self, name, rect, dest, always=True, active=None):
        """A zoom spot; `always` marks spots that no controller hides (the walk may use them)."""
        p = self.path(name)
        self.zooms[p] = (dest, always)
        return obj(name, rect, [{"type": "ZoomButton", "destinationRoom": view_path(dest)}, HIT,
                                button(call(p, "OnClicked", "ZoomButton"))], active=active)

    def event(self, name, rect, sound="", sprite=None, parent=()):
        """An EventButton spot; its view registers the handler. `parent` names the spot's enclosing objects."""
        p = self.path(*parent, name)
        comp = {"type": "EventButton"}
        if sound:
            comp["clickSound"] = sound
        return obj(name, rect, [comp, image(sprite) if sprite else HIT,
                                button(call(p, "OnClicked", "EventButton"))])

    def picture(self, name, rect, sprite, **fields):
        """A picture that takes no taps (speech balloons, counters)."""
        return obj(name, rect, [image(sprite, tap=False, **fields)])


def make_view(b, controller, sprite, extra=()):
    """A view: its links are content/stage/views.json's, its zoom spots must lead where that file says."""
    if b.code not in VIEWS:
        raise SystemExit("content/stage/views.json: no entry for the view %s" % b.code)
    links = VIEWS[b.code]
    left, right, down = links.get("left"), links.get("right"), links.get("down")
    zooms = {p.split("/", 4)[4]: dest for p, (dest, _) in b.zooms.items()}
    if zooms != links.get("zooms", {}):
        raise SystemExit("content/stage/views.json: %s has zooms %s, but its builder makes %s"
                         % (b.code, links.get("zooms", {}), zooms))
    room = {"type": "Room"}
    for key, dest in (("leftRoom", left), ("downRoom", down), ("rightRoom", right)):
        if dest:
            room[key] = view_path(dest)
    comps = [room] + ([controller] if controller else []) + list(extra) + [image(sprite, tap=False)]
    HOUSE.add(b.code, {"left": left, "right": right, "down": down, "zooms": b.zooms})
    copies = dial_copies.children(DIALS, b.code, PUZZLES, close_dial, view_path)
    return obj("V" + b.code, VIEW_RECT, comps, state_pictures.children(STATES, b.code) + copies + b.children,
               active=False)


def static_view(code, zooms=()):
    """A view whose picture never changes: zoom spots only."""
    b = ViewBuilder(code)
    for name, spot_name, dest in zooms:
        b.children.append(b.zoom(name, spot(code, spot_name), dest))
    return make_view(b, None, vpic(code))


def get_view(code, spot_name, name, sound="item", before=None, after=None, extra_children=()):
    """A GetRoomManager close-up: one item to pick up."""
    item = wired(code, "gives", "getParam")
    b = ViewBuilder(code)
    b.children.append(b.event(name, spot(code, spot_name), sound))
    b.children.extend(extra_children(b) if extra_children else [])
    before = before or vpic(code + "_before")
    after = after or vpic(code + "_after")
    note_get(b.path(name), item)
    ctrl = {"type": "GetRoomManager", "getParam": {"ItemType": item, "BeforeSprite": before, "AfterSprite": after,
                                                   "GetButton": b.path(name), "AnimeParamList": []}}
    return make_view(b, ctrl, before)


def get_after_flag_view(code, lock_dest, item_spot, item_name, sound="item"):
    """A GetAfterFlagRoomManager close-up: a lock (zoom to its puzzle) until the flag, then the item."""
    flag, item = lock_flag(lock_dest), wired(code, "gives", "getParam")
    b = ViewBuilder(code)
    b.children.append(b.zoom("Lock", spot(code, "lock"), lock_dest, always=False))
    b.children.append(b.event(item_name, spot(code, item_spot), sound))
    note_get(b.path(item_name), item)
    ctrl = {"type": "GetAfterFlagRoomManager",
            "flagParam": {"LogicFlag": flag, "BeforeSprite": vpic(code + "_closed")},
            "getParam": {"ItemType": item, "BeforeSprite": vpic(code + "_open"), "AfterSprite": vpic(code + "_empty"),
                         "GetButton": b.path(item_name), "AnimeParamList": []},
            "zoomLogicArea": b.path("Lock")}
    return make_view(b, ctrl, vpic(code + "_closed"))


def dial_spot_name(code, dial):
    names = {s["name"] for s in SPOTS[code]}
    return dial["name"] if dial["name"] in names else "dial_" + dial["name"]


def camel(name):
    return "".join(part.capitalize() for part in name.split("_"))


def code_dial(b, kind, code, dial):
    """One dial of a code puzzle, showing its first value: the scene's look before any tap."""
    name = camel(dial_spot_name(code, dial))
    rect = spot(code, dial_spot_name(code, dial))
    p = b.path("Input", name)
    click = button(call(p, "OnClicked", kind))
    if kind == "ImageLogicButton":
        return obj(name, rect, [{"type": kind, "sprites": dial["sprites"], "buttonImage": p},
                                image(dial["sprites"][0]), click])
    if kind == "LetterLogicButton":
        digit = obj("Digit", None, [{"type": "Text", "text": dial["letters"][0], "fontSize": 140, "color": INK}],
                    fill=True)
        return obj(name, rect, [{"type": kind, "letterText": p + "/Digit", "letters": dial["letters"]}, HIT, click],
                   [digit])
    if kind == "ColorLogicButton":
        return obj(name, rect, [{"type": kind, "colorImage": p, "colors": dial["colors"]},
                                image(dial["target"], color=dial["colors"][0]), click])
    if kind == "RoundLogicButton":
        piece = obj("Piece", None, [image(dial["target"], tap=False)], fill=True, rotation=dial["degrees"][0])
        return obj(name, rect, [{"type": kind, "targetTransform": p + "/Piece", "degrees": dial["degrees"]}, HIT,
                                click], [piece])
    if kind == "ScaleLogicButton":
        # The eraser (140 x 70) lies centred in its tray spot and scales about its centre.
        piece = obj("Piece", None, [image(dial["target"], tap=False)], position=[0, 0], size=[140, 70],
                    scale=dial["scales"][0][:2])
        return obj(name, rect, [{"type": kind, "targetTransform": p + "/Piece", "scales": dial["scales"]}, HIT, click],
                   [piece])
    if kind == "MoveLogicButton":
        # The whole track is the tap target; the knob moves inside it.
        knob = obj("Knob", None, [image(dial["target"], tap=False)], position=dial["movePositions"][0][:2],
                   size=[60, 60])
        return obj(name, rect, [{"type": kind, "targetTransform": p + "/Knob", "movePositions": dial["movePositions"]},
                                HIT, click], [knob])
    raise ValueError(kind)


def close_dial(code, dial):
    """The dial object of the code puzzle in view `code`, and its path, as its close-up has it."""
    o = code_dial(ViewBuilder(code), PUZZLES[code]["kind"], code, dial)
    return o, view_path(code) + "/Input/" + o["name"]


def code_puzzle_view(code, dest, controller_type="MoveAfterLogicRoomManager", extra=None):
    """A code puzzle close-up: dials and a check button; solving it plays the unlock and moves to `dest`."""
    puzzle = PUZZLES[code]
    b = ViewBuilder(code)
    kind = puzzle["kind"]
    dials = [code_dial(b, kind, code, d) for d in puzzle["dials"]]
    check_path = b.path("Input", "Check")
    check = obj("Check", spot(code, "check"), [
        {"type": "LogicCheckBaseButton", "logicFlag": puzzle["flag"],
         "buttons": [b.path("Input", d["name"]) for d in dials], "answers": puzzle["answers"]},
        image("art/ui/btn_check.svg"), button(call(check_path, "OnClicked", "LogicCheckBaseButton"))])
    b.children.append(obj("Input", None, [], dials + [check], fill=True))
    ctrl = {"type": controller_type, "logicCheckButton": check_path, "logicSprite": vpic(code),
            "inputUI": b.path("Input"), "animeParam": UNLOCK}
    if dest:
        ctrl["destinationRoom"] = view_path(dest)
    ctrl.update(extra or {})
    view = make_view(b, ctrl, vpic(code))
    HOUSE.views[code]["solved"] = dest
    return view


def order_puzzle_view(code, dest, button_spots, click_sound=None):
    """An order puzzle close-up: every input starts as None, the counters as not entered."""
    puzzle = PUZZLES[code]
    b = ViewBuilder(code)
    n = len(puzzle["answers"])
    circles, buttons = [], []
    for i in range(n):
        name = "Circle%d" % (i + 1)
        circles.append(b.picture(name, spot(code, "circle%d" % (i + 1)), "art/ui/circle.svg", color=RED_CIRCLE))
    for entry, spot_name in zip(puzzle["buttons"], button_spots):
        name = camel(spot_name)
        p = b.path("Input", name)
        comp = {"type": "OrderLogicButton", "buttonType": entry["type"]}
        if click_sound:
            comp["clickSound"] = click_sound
        buttons.append(obj(name, spot(code, spot_name), [comp, HIT, button(call(p, "OnClicked", "OrderLogicButton"))]))
    answer = b.event("Answer", spot(code, "answer"), sprite="art/ui/btn_check.svg", parent=("Input",))
    b.children.append(obj("Input", None, [], circles + buttons + [answer], fill=True))
    ctrl = {"type": "MoveAfterOrderLogicRoomManager", "logicFlag": puzzle["flag"], "defaultImage": vpic(code),
            "circleImages": [b.path("Input", c["name"]) for c in circles],
            "redCircleColor": RED_CIRCLE, "greenCircleColor": GREEN_CIRCLE,
            "orderButtons": [b.path("Input", o["name"]) for o in buttons],
            "orderAnswerButton": b.path("Input", "Answer"), "answers": puzzle["answers"], "inputs": ["None"] * n,
            "correctAnimeParam": UNLOCK, "inputUI": b.path("Input"), "destinationRoom": view_path(dest)}
    view = make_view(b, ctrl, vpic(code))
    HOUSE.views[code]["solved"] = dest
    return view


def chest_with_three_drawers(code, controller_type):
    """The chest controllers of 01_03_03 and 02_02_02_02: top puzzle, keyhole, bottom puzzle."""
    top_flag, btm_flag = lock_flag(code + "_01"), lock_flag(code + "_05")
    b = ViewBuilder(code)
    top, mid, btm = spot(code, "top_drawer"), spot(code, "middle_drawer"), spot(code, "bottom_drawer")
    b.children += [b.zoom("TopLock", top, code + "_01", always=False),
                   b.zoom("TopOpen", top, code + "_02", always=False, active=False),
                   b.zoom("Keyhole", mid, code + "_03", always=False),
                   b.zoom("MiddleOpen", mid, code + "_04", always=False, active=False),
                   b.zoom("BottomLock", btm, code + "_05", always=False),
                   b.zoom("BottomOpen", btm, code + "_06", always=False, active=False)]
    ctrl = {"type": controller_type, "defaultSprite": vpic(code),
            "topLogic": top_flag, "zoomTopBeforeButton": b.path("TopLock"), "zoomTopAfterButton": b.path("TopOpen"),
            "zoomKeyButton": b.path("Keyhole"), "openButton": b.path("MiddleOpen"),
            "btmLogic": btm_flag, "zoomBtmBeforeButton": b.path("BottomLock"),
            "zoomBtmAfterButton": b.path("BottomOpen")}
    return make_view(b, ctrl, vpic(code))


def keyhole_view(code, dest, anime):
    """A keyhole close-up: the key's use plays the turn and opens the drawer's view."""
    item = wired(code, "takes", "useParam")
    b = ViewBuilder(code)
    b.children.append(b.event("Keyhole", spot(code, "keyhole"), "key"))
    note_use(b.path("Keyhole"), item)
    ctrl = {"type": "MoveAfterUseRoomManager", "destinationRoom": view_path(dest),
            "useParam": {"ItemType": item, "BeforeSprite": vpic(code), "AfterSprite": vpic(code),
                         "UseButton": b.path("Keyhole"), "RemoveItem": True, "AnimeParamList": anime}}
    return make_view(b, ctrl, vpic(code))


def code_of(button_path):
    """The view code of a spot path (/Game/Rooms/V01_02_02/Talk -> 01_02_02)."""
    return button_path.split("/")[3][1:]


def use_param(param, button_path, before=None, after=None, anime=()):
    """The controller field `param` of a use spot: the item its spot takes, and the one it gives back, if any."""
    code = code_of(button_path)
    item, got = wired(code, "takes", param), wired(code, "gives", param, required=False)
    note_use(button_path, item, got)
    p = {"ItemType": item}
    if before:
        p["BeforeSprite"] = before
    if after:
        p["AfterSprite"] = after
    p["UseButton"] = button_path
    p["RemoveItem"] = True
    if got:
        p["ItemGotAfterUsed"] = got
    p["AnimeParamList"] = list(anime)
    return p


def get_param(code, param, button_path, before=None, after=None):
    """The controller field `param` of a get spot (`button_path` None: a picture that follows the item)."""
    item = wired(code, "gives", param)
    if button_path:
        note_get(button_path, item)
    p = {"ItemType": item}
    if before:
        p["BeforeSprite"] = before
    if after:
        p["AfterSprite"] = after
    if button_path:
        p["GetButton"] = button_path
    p["AnimeParamList"] = []
    return p


# ---------------------------------------------------------------- area 01, the first room

def area01():
    views = []

    b = ViewBuilder("01_01")
    b.children += [b.zoom("Model", spot("01_01", "model"), "01_01_01"),
                   b.zoom("Chest", spot("01_01", "chest"), "01_01_02")]
    views.append(make_view(b, {"type": "Vorn_01_01_Manager", "defaultSprite": vpic("01_01"),
                               "animeOpeningParam": OPENING}, vpic("01_01")))

    views.append(static_view("01_01_01", [("Switch", "top", "01_01_01_01"), ("Gears", "gears", "01_01_01_02")]))

    b = ViewBuilder("01_01_01_01")
    b.children.append(b.event("Switch", spot("01_01_01_01", "switch"), "switch"))
    views.append(make_view(b, {"type": "Vorn_01_01_01_01_Manager", "defaultSprite": vpic("01_01_01_01"),
                               "switchButton": b.path("Switch"), "okAnimeList": SWITCH_OK, "ngAnimeList": SWITCH_NG},
                           vpic("01_01_01_01")))

    b = ViewBuilder("01_01_01_02")
    b.children += [b.event("Slot1", spot("01_01_01_02", "slot1"), "gear"),
                   b.event("Slot2", spot("01_01_01_02", "slot2"), "gear")]
    views.append(make_view(b, {"type": "Vorn_01_01_01_02_Manager",
                               "offImage": vpic("01_01_01_02_off"), "g1Image": vpic("01_01_01_02_g1"),
                               "g2Image": vpic("01_01_01_02_g2"), "onImage": vpic("01_01_01_02_on"),
                               "useGear1Param": use_param("useGear1Param", b.path("Slot1")),
                               "useGear2Param": use_param("useGear2Param", b.path("Slot2"))},
                           vpic("01_01_01_02_off")))

    b = ViewBuilder("01_01_02")
    top, btm = spot("01_01_02", "top_drawer"), spot("01_01_02", "bottom_drawer")
    b.children += [b.zoom("TopLock", top, "01_01_02_01", always=False),
                   b.zoom("TopOpen", top, "01_01_02_02", always=False, active=False),
                   b.zoom("BottomLock", btm, "01_01_02_03", always=False),
                   b.zoom("BottomOpen", btm, "01_01_02_04", always=False, active=False)]
    views.append(make_view(b, {"type": "Vorn_01_01_02_Manager",
                               "topLogic": lock_flag("01_01_02_01"), "zoomTopBeforeButton": b.path("TopLock"),
                               "zoomTopAfterButton": b.path("TopOpen"),
                               "btmLogic": lock_flag("01_01_02_03"), "zoomBtmBeforeButton": b.path("BottomLock"),
                               "zoomBtmAfterButton": b.path("BottomOpen")},
                           vpic("01_01_02")))
    views.append(code_puzzle_view("01_01_02_01", "01_01_02_02"))
    views.append(get_view("01_01_02_02", "gear", "Gear"))
    views.append(code_puzzle_view("01_01_02_03", "01_01_02_04"))
    views.append(get_view("01_01_02_04", "scissors", "Scissors"))

    b = ViewBuilder("01_02")
    b.children += [b.zoom("CakeStand", spot("01_02", "cake_stand"), "01_02_01"),
                   b.zoom("TableMouse", spot("01_02", "table_mouse"), "01_02_02"),
                   b.zoom("Shelf", spot("01_02", "shelf"), "01_02_03")]
    views.append(make_view(b, None, vpic("01_02")))
    views.append(static_view("01_02_01"))

    b = ViewBuilder("01_02_02")
    mouse = spot("01_02_02", "mouse")
    wish = canvas_to_view([436, 250, 240, 190])
    b.children += [b.event("Talk", mouse, "talk"),
                   b.event("GiveSugar", mouse, "drop"),
                   b.event("ReplayMouse", mouse, "click"),
                   b.event("Cup", spot("01_02_02", "cup"), "click"),
                   b.event("Teapot", spot("01_02_02", "teapot"), "water"),
                   b.picture("Balloon", wish, "art/ui/bubble_sugar.svg"),
                   b.picture("TeacupBalloon", wish, "art/ui/bubble_teacup.svg")]
    views.append(make_view(b, {"type": "Vorn_01_02_02_Manager",
                               "useParam": use_param("useParam", b.path("GiveSugar"), vpic("01_02_02_before"),
                                                     vpic("01_02_02_after")),
                               "talkButton": b.path("Talk"), "talkFlag": wired("01_02_02", "sets", "talkFlag"), "balloon": b.path("Balloon"),
                               "inputSugerButton": b.path("Cup"), "animeInputAnimeList": SUGAR,
                               "useTeacupParam": use_param("useTeacupParam", b.path("Teapot"), vpic("01_02_02_after"),
                                                           vpic("01_02_02_after")),
                               "replayMouseButton": b.path("ReplayMouse"), "teacupBalloon": b.path("TeacupBalloon")},
                           vpic("01_02_02_before")))

    views.append(static_view("01_02_03", [("Box", "box", "01_02_03_01")]))
    views.append(get_after_flag_view("01_02_03_01", "01_02_03_01_01", "glass", "Glass"))
    views.append(code_puzzle_view("01_02_03_01_01", "01_02_03_01"))

    b = ViewBuilder("01_03")
    b.children += [b.zoom("Door", spot("01_03", "door"), "01_03_01"),
                   b.zoom("Chest", spot("01_03", "chest"), "01_03_03")]
    views.append(make_view(b, None, vpic("01_03")))

    # The door: its open-door spot lives inside afterInputUI, so it exists only
    # once the key has been used and the door cannot be passed before.
    b = ViewBuilder("01_03_01")
    b.children.append(b.event("Keyhole", spot("01_03_01", "keyhole"), "door"))
    opened = obj("Opened", None, [], [b.event("OpenDoor", spot("01_03_01", "open_door"), "door", parent=("Opened",))],
                 active=False, fill=True)
    b.children.insert(0, opened)   # under the keyhole spot, which hides once the key is used
    open_door = b.path("Opened", "OpenDoor")
    b.zooms[open_door] = ("02_01", False)
    views.append(make_view(b, {"type": "DoorAfterUseRoomManager",
                               "useParam": use_param("useParam", b.path("Keyhole"), vpic("01_03_01_before"),
                                                     vpic("01_03_01_after"), DOOR1),
                               "afterInputUI": b.path("Opened"), "openButton": open_door,
                               "destinationRoom": view_path("02_01")},
                           vpic("01_03_01_before")))

    views.append(chest_with_three_drawers("01_03_03", "Vorn_01_03_03_Manager"))
    views.append(code_puzzle_view("01_03_03_01", "01_03_03_02"))
    views.append(get_view("01_03_03_02", "key", "Key"))
    views.append(keyhole_view("01_03_03_03", "01_03_03_04", KEY1))
    views.append(get_view("01_03_03_04", "sugar", "Sugar",
                          extra_children=lambda b: [b.zoom("SmallBox", spot("01_03_03_04", "small_box"),
                                                           "01_03_03_04_01")]))
    views.append(get_after_flag_view("01_03_03_04_01", "01_03_03_04_01_01", "match", "Match"))
    views.append(code_puzzle_view("01_03_03_04_01_01", "01_03_03_04_01"))
    views.append(code_puzzle_view("01_03_03_05", "01_03_03_06"))
    views.append(get_view("01_03_03_06", "gear", "Gear"))

    b = ViewBuilder("01_04")
    b.children += [b.zoom("LeftChest", spot("01_04", "left_chest"), "01_04_01"),
                   b.zoom("SofaMouse", spot("01_04", "sofa_mouse"), "01_04_03"),
                   b.zoom("RightChest", spot("01_04", "right_chest"), "01_04_04")]
    views.append(make_view(b, None, vpic("01_04")))
    views.append(get_after_flag_view("01_04_01", "01_04_01_01", "key", "Key"))
    views.append(order_puzzle_view("01_04_01_01", "01_04_01", ["flag_red", "flag_blue", "flag_yellow", "flag_green"],
                                   "flag"))

    # The sofa mouse: every spot on the mouse shares its rect; the controller
    # shows one at a time. The cloak's button zoom lies on the mouse, above it.
    b = ViewBuilder("01_04_03")
    mouse = spot("01_04_03", "mouse")
    wish = canvas_to_view([436, 200, 240, 190])
    b.children += [b.picture("Balloon", wish, "art/ui/bubble_scissors.svg"),
                   b.picture("CloakBalloon", wish, "art/ui/bubble_cloak.svg"),
                   b.picture("GlassBalloon", wish, "art/ui/bubble_glass.svg"),
                   b.picture("CandyBalloon", wish, "art/ui/bubble_candy.svg"),
                   b.event("Talk", mouse, "talk"),
                   b.event("GiveScissors", mouse, "sickle"),
                   b.event("GiveCloak", mouse, "item"),
                   b.event("GiveGlass", mouse, "item"),
                   b.event("GiveCandy", mouse, "item"),
                   b.zoom("Hat", spot("01_04_03", "hat"), "01_04_03_02", always=False, active=False),
                   b.zoom("Box", spot("01_04_03", "box"), "01_04_03_01", always=False, active=False),
                   b.zoom("Buttons", spot("01_04_03", "buttons"), "01_04_03_03", always=False, active=False),
                   b.zoom("Paper", spot("01_04_03", "paper"), "01_04_03_04", always=False, active=False)]
    views.append(make_view(b, {"type": "Vorn_01_04_03_Manager",
                               "no1Sprite": vpic("01_04_03_no1"), "no2Sprite": vpic("01_04_03_no2"),
                               "no3Sprite": vpic("01_04_03_no3"), "no4Sprite": vpic("01_04_03_no4"),
                               "no5Sprite": vpic("01_04_03_no5"),
                               "talkFlag": wired("01_04_03", "sets", "talkFlag"), "talkButton": b.path("Talk"), "balloon": b.path("Balloon"),
                               "useScissors": use_param("useScissors", b.path("GiveScissors")),
                               "boxZoomButton": b.path("Box"), "capZoomButton": b.path("Hat"),
                               "useCloak": use_param("useCloak", b.path("GiveCloak")),
                               "buttonZoomButton": b.path("Buttons"),
                               "useGlass": use_param("useGlass", b.path("GiveGlass")),
                               "buttonPaperButton": b.path("Paper"),
                               "useCandy": use_param("useCandy", b.path("GiveCandy")),
                               "cloakBalloon": b.path("CloakBalloon"), "glassBalloon": b.path("GlassBalloon"),
                               "candyBalloon": b.path("CandyBalloon")},
                           vpic("01_04_03_no1")))
    for code in ("01_04_03_01", "01_04_03_02", "01_04_03_03", "01_04_03_04"):
        views.append(static_view(code))
    views.append(get_after_flag_view("01_04_04", "01_04_04_01", "dart", "Dart"))
    views.append(code_puzzle_view("01_04_04_01", "01_04_04"))
    return views


# ---------------------------------------------------------------- area 02, the fireplace room

def area02():
    views = []

    b = ViewBuilder("02_01")
    b.children += [b.zoom("Doorway", spot("02_01", "doorway"), "01_03"),
                   b.zoom("GreenChest", spot("02_01", "green_chest"), "02_01_01")]
    views.append(make_view(b, None, vpic("02_01")))

    b = ViewBuilder("02_01_01")
    b.children += [b.zoom("Tray", spot("02_01_01", "tray"), "02_01_01_01"),
                   b.zoom("Lock", spot("02_01_01", "lock"), "02_01_01_02", always=False),
                   b.event("NailPuller", spot("02_01_01", "nail_puller"), "item")]
    views.append(make_view(b, {"type": "Vorn_02_01_01_Manager",
                               "getParam": get_param("02_01_01", "getParam", b.path("NailPuller"), vpic("02_01_01_open"),
                                                     vpic("02_01_01_empty")),
                               "closeSprite": vpic("02_01_01_closed"), "zoomLogicButton": b.path("Lock")},
                           vpic("02_01_01_closed")))

    b = ViewBuilder("02_01_01_01")
    b.children += [b.event("Lid", spot("02_01_01_01", "lid"), "open"),
                   b.event("Knife", spot("02_01_01_01", "knife"), "item")]
    views.append(make_view(b, {"type": "Vorn_02_01_01_01_Manager",
                               "getParam": get_param("02_01_01_01", "getParam", b.path("Knife"), vpic("02_01_01_01_open"),
                                                     vpic("02_01_01_01_empty")),
                               "closeSprite": vpic("02_01_01_01_closed"), "openButton": b.path("Lid")},
                           vpic("02_01_01_01_closed")))
    views.append(code_puzzle_view("02_01_01_02", "02_01_01"))

    b = ViewBuilder("02_02")
    b.children += [b.zoom("NavyDoor", spot("02_02", "navy_door"), "02_02_01"),
                   b.zoom("PhotosAndChest", spot("02_02", "photos_and_chest"), "02_02_02")]
    views.append(make_view(b, None, vpic("02_02")))

    b = ViewBuilder("02_02_01")
    b.children += [b.zoom("Lock", spot("02_02_01", "lock"), "02_02_01_01", always=False),
                   b.event("Door", spot("02_02_01", "door"), "door")]
    b.zooms[b.path("Door")] = ("03", False)
    views.append(make_view(b, {"type": "Vorn_02_02_01_Manager", "defaultSprite": vpic("02_02_01"),
                               "openButton": b.path("Door"), "logicButton": b.path("Lock"), "openAnimeList": DOOR2,
                               "destRoom": view_path("03")},
                           vpic("02_02_01")))
    views.append(order_puzzle_view("02_02_01_01", "02_02_01", ["frame%d" % i for i in range(1, 7)]))

    views.append(static_view("02_02_02", [("Photos", "photos", "02_02_02_01"), ("Chest", "chest", "02_02_02_02")]))
    views.append(static_view("02_02_02_01"))
    views.append(chest_with_three_drawers("02_02_02_02", "Vorn_02_02_02_02_Manager"))
    views.append(code_puzzle_view("02_02_02_02_01", "02_02_02_02_02"))
    views.append(get_view("02_02_02_02_02", "cloak", "Cloak"))
    views.append(keyhole_view("02_02_02_02_03", "02_02_02_02_04", KEY2))
    views.append(get_view("02_02_02_02_04", "screwdriver", "Screwdriver"))
    views.append(code_puzzle_view("02_02_02_02_05", "02_02_02_02_06"))
    views.append(get_view("02_02_02_02_06", "nippers", "Nippers"))

    b = ViewBuilder("02_03")
    b.children += [b.zoom("Map", spot("02_03", "map"), "02_03_01"),
                   b.zoom("Fireplace", spot("02_03", "fireplace"), "02_03_03")]
    views.append(make_view(b, None, vpic("02_03")))
    views.append(static_view("02_03_01"))

    b = ViewBuilder("02_03_03")
    hearth = spot("02_03_03", "hearth")
    b.children += [b.zoom("Fence", spot("02_03_03", "fence"), "02_03_03_02"),
                   b.event("PutWood", hearth, "item"),
                   b.event("LightFire", hearth, "fire"),
                   b.zoom("Floor", spot("02_03_03", "floor"), "02_03_03_01", always=False, active=False)]
    views.append(make_view(b, {"type": "Vorn_02_03_03_Manager",
                               "useWoodsParam": use_param("useWoodsParam", b.path("PutWood"), vpic("02_03_03_empty"),
                                                          vpic("02_03_03_wood")),
                               "useMatchParam": use_param("useMatchParam", b.path("LightFire"), vpic("02_03_03_wood"),
                                                          vpic("02_03_03_lit"), FIRE),
                               "zoomFloorButton": b.path("Floor")},
                           vpic("02_03_03_empty")))
    views.append(static_view("02_03_03_01"))

    # The fence above the fire: the screwdriver opens it, the pencil hangs on
    # the ladder, and the way up to the ceiling shows once the fence is open.
    b = ViewBuilder("02_03_03_02")
    b.children += [b.event("Fence", spot("02_03_03_02", "fence"), "open"),
                   b.event("Pencil", spot("02_03_03_02", "pencil"), "item"),
                   b.zoom("Up", spot("02_03_03_02", "up"), "04_01", always=False, active=False)]
    views.append(make_view(b, {"type": "Vorn_02_03_03_02_Manager",
                               "getParam": get_param("02_03_03_02", "getParam", b.path("Pencil"), vpic("02_03_03_02_open"),
                                                     vpic("02_03_03_02_empty")),
                               "useParam": use_param("useParam", b.path("Fence"), vpic("02_03_03_02_closed"),
                                                     vpic("02_03_03_02_open")),
                               "outButton": b.path("Up")},
                           vpic("02_03_03_02_closed")))

    b = ViewBuilder("02_04")
    b.children += [b.zoom("Vases", spot("02_04", "vases"), "02_04_01"),
                   b.zoom("DeskMouse", spot("02_04", "desk_mouse"), "02_04_02")]
    views.append(make_view(b, None, vpic("02_04")))
    views.append(static_view("02_04_01"))

    b = ViewBuilder("02_04_02")
    mouse = spot("02_04_02", "mouse")
    b.children += [b.picture("TeaBalloon", canvas_to_view([436, 220, 240, 190]), "art/ui/bubble_tea.svg"),
                   b.picture("PencilBalloon", canvas_to_view([436, 220, 240, 190]), "art/ui/bubble_pencil.svg"),
                   b.zoom("Balloon", spot("02_04_02", "balloon"), "02_04_02_01", always=False),
                   b.event("Sleep", mouse, "dream"),
                   b.event("GiveTea", mouse, "item"),
                   b.event("GivePencil", mouse, "item"),
                   b.zoom("Erasers", spot("02_04_02", "erasers"), "02_04_02_02", always=False, active=False),
                   b.zoom("Drawing", spot("02_04_02", "drawing"), "02_04_02_03", always=False, active=False)]
    views.append(make_view(b, {"type": "Vorn_02_04_02_Manager",
                               "no1Sprite": vpic("02_04_02_no1"), "no2Sprite": vpic("02_04_02_no2"),
                               "no4Sprite": vpic("02_04_02_no4"), "no5Sprite": vpic("02_04_02_no5"),
                               "zoomBalloon": b.path("Balloon"), "sleepAnimeButton": b.path("Sleep"),
                               "sleepAnimeParam": DREAM, "balloon": b.path("TeaBalloon"),
                               "useTeaParam": use_param("useTeaParam", b.path("GiveTea")),
                               "eraserZoomButton": b.path("Erasers"),
                               "usePenParam": use_param("usePenParam", b.path("GivePencil")),
                               "balloonPen": b.path("PencilBalloon"), "hintZoomButton": b.path("Drawing")},
                           vpic("02_04_02_no1")))

    b = ViewBuilder("02_04_02_01")
    b.children.append(b.event("Balloon", spot("02_04_02_01", "balloon"), "pop"))
    views.append(make_view(b, {"type": "UseRoomManager",
                               "useParam": use_param("useParam", b.path("Balloon"), vpic("02_04_02_01_before"),
                                                     vpic("02_04_02_01_after"), BALLOON)},
                           vpic("02_04_02_01_before")))
    views.append(static_view("02_04_02_02"))
    views.append(static_view("02_04_02_03"))
    return views


# ---------------------------------------------------------------- areas 03 and 04

def area03():
    views = []
    b = ViewBuilder("03")
    b.children += [b.zoom("Armours", spot("03", "armours"), "03_02"),
                   b.zoom("WoodenBox", spot("03", "wooden_box"), "03_01"),
                   b.zoom("SecondBox", spot("03", "second_box"), "03_03"),
                   b.zoom("Statues", spot("03", "statues"), "03_04")]
    views.append(make_view(b, {"type": "Vorn_03_Manager",
                               "usePenchParam": {"ItemType": wired("03", "takes", "usePenchParam"), "BeforeSprite": vpic("03_nolemon"),
                                                 "AfterSprite": vpic("03_nobag"), "RemoveItem": True,
                                                 "AnimeParamList": []},
                               "getLemonParam": get_param("03", "getLemonParam", None, vpic("03_lemon"), vpic("03_nolemon"))},
                           vpic("03_lemon")))

    b = ViewBuilder("03_01")
    b.children += [b.event("BlockedLock", spot("03_01", "lock")),
                   b.event("Lemon", spot("03_01", "lemon"), "item"),
                   b.zoom("Lock", spot("03_01", "lock"), "03_01_01", always=False, active=False),
                   b.event("Teacup", spot("03_01", "teacup"), "item")]
    views.append(make_view(b, {"type": "Vorn_03_01_Manager",
                               "getLemonParam": get_param("03_01", "getLemonParam", b.path("Lemon"), vpic("03_01_lemon"),
                                                          vpic("03_01_closed")),
                               "logicButton": b.path("Lock"), "blockedLockButton": b.path("BlockedLock"),
                               "getTeaCupParam": get_param("03_01", "getTeaCupParam", b.path("Teacup"), vpic("03_01_open"),
                                                           vpic("03_01_empty"))},
                           vpic("03_01_lemon")))
    views.append(code_puzzle_view("03_01_01", "03_01"))
    views.append(static_view("03_02"))

    for code, use_name, get_name, use_sound, pics in (
            ("03_03", "Lid", "Firewood", "open", ("nailed", "open", "empty")),
            ("03_04", "Wire", "Bag", "sickle", ("tied", "cut", "gone"))):
        b = ViewBuilder(code)
        b.children += [b.event(use_name, spot(code, use_name.lower()), use_sound),
                       b.event(get_name, spot(code, get_name.lower()), "item")]
        before, used, taken = (vpic("%s_%s" % (code, p)) for p in pics)
        views.append(make_view(b, {"type": "GetAfterUseRoomManager",
                                   "getParam": get_param(code, "getParam", b.path(get_name), used, taken),
                                   "useParam": use_param("useParam", b.path(use_name), before, used)},
                               before))
    return views


def area04():
    return [code_puzzle_view("04_01", None, "Vorn_04_01_Manager",
                             extra={"animeParam": CLEAR, "clearDialog": "/Game/ClearDialog"})]


# ---------------------------------------------------------------- screens and dialogs

def managers():
    slots = ["/Game/Items/Bar/Slot%d" % i for i in range(6)]
    return obj("Managers", None, [], [
        obj("Data", None, [{"type": "DataManager", "filePath": "moonbay"}]),
        obj("Rooms", None, [{"type": "RoomManager", "leftArrowButton": "/Game/UI/Left",
                             "downArrowButton": "/Game/UI/Down", "rightArrowButton": "/Game/UI/Right",
                             "hintButton": "/Game/UI/Hint", "initRoom": view_path("01_01")}]),
        obj("Screens", None, [{"type": "ScreenManager", "titleScreen": "/Title", "gameScreen": "/Game"}]),
        obj("Items", None, [{"type": "ItemManager", "itemButtons": slots,
                             "itemImages": ["art/" + it["icon"] for it in ITEMS]}]),
        obj("Review", None, [{"type": "ReviewManager"}]),
    ])


def ads():
    # Google's published test identifiers: a development build never shows
    # live advertisements. The release identifiers are a setting of the build.
    return obj("Ads", None, [{"type": "AdmobManager",
                              "androidAppId": "ca-app-pub-3940256099942544~3347511713",
                              "androidBannerUnitId": "ca-app-pub-3940256099942544/6300978111",
                              "androidInterstitialUnitId": "ca-app-pub-3940256099942544/1033173712",
                              "androidRewardUnitId": "ca-app-pub-3940256099942544/5224354917",
                              "iosAppId": "ca-app-pub-3940256099942544~1458002511",
                              "iosBannerUnitId": "ca-app-pub-3940256099942544/2934735716",
                              "iosInterstitialUnitId": "ca-app-pub-3940256099942544/4411468910",
                              "iosRewardUnitId": "ca-app-pub-3940256099942544/1712485313"}])


def fader():
    # Opaque when its scene starts: the first screen fades in from black.
    return obj("Fader", None, [{"type": "ScreenFader", "fadeGroup": "/Fader", "background": "/Fader", "duration": 0.5},
                               {"type": "CanvasGroup", "alpha": 1},
                               image(None, tap=False, color="#0b0d1e")], fill=True)


def dialog_panel(rect, sprite, children):
    return obj("Panel", rect, [image(sprite)], children)


def title_screen():
    t = "/Title"
    reset = obj("ResetDialog", None, [image("art/ui/dim.svg")], [dialog_panel([60, 440, 600, 400], "art/ui/panel.svg", [
        label("Question", [40, 40, 520, 220], "最初から始めますか？\nこれまでの進み具合は消えます。",
              "Start a new game?\nYour progress will be lost.", 34),
        obj("Yes", [70, 280, 200, 90], [{"type": "ResetYesButton"}, image("art/ui/btn_yes.svg"),
                                       button(call(t + "/ResetDialog/Panel/Yes", "OnClicked", "ResetYesButton"))]),
        obj("No", [330, 280, 200, 90], [{"type": "ResetNoButton", "titleManager": t}, image("art/ui/btn_no.svg"),
                                       button(call(t + "/ResetDialog/Panel/No", "OnClicked", "ResetNoButton"))])])],
        active=False, fill=True)
    op = t + "/OptionDialog/Panel"
    options = obj("OptionDialog", None, [image("art/ui/dim.svg")], [dialog_panel([60, 340, 600, 560], "art/ui/panel.svg", [
        label("Heading", [40, 30, 520, 80], "オプション", "Options", 40),
        text_button("MoreGames", [170, 150, 260, 90], call(op + "/MoreGames", "OnClicked", "OtherAppButton"),
                    "ほかのアプリ", "More games", extra=[{"type": "OtherAppButton"}]),
        text_button("StorePage", [170, 270, 260, 90], call(op + "/StorePage", "OnClicked", "OpenURLButton"),
                    "ストアで見る", "Store page", extra=[{"type": "OpenURLButton", "defaultIndex": 1, "urlList": [
                        {"Language": "Japanese",
                         "AndroidURL": "https://play.google.com/store/apps/details?id=com.moonbay.escape&hl=ja",
                         "IosURL": "https://apps.apple.com/jp/search?term=Moonbay"},
                        {"Language": "English",
                         "AndroidURL": "https://play.google.com/store/apps/details?id=com.moonbay.escape&hl=en",
                         "IosURL": "https://apps.apple.com/us/search?term=Moonbay"}]}]),
        obj("Close", [255, 420, 90, 90], [{"type": "OptionsCloseButton", "titleManager": t},
                                         image("art/ui/btn_close.svg"),
                                         button(call(op + "/Close", "OnClicked", "OptionsCloseButton"))])])],
        active=False, fill=True)
    return obj("Title", None, [{"type": "TitleManager", "resetDialog": t + "/ResetDialog",
                                "optionDialog": t + "/OptionDialog"},
                               image("art/ui/title_bg.svg", tap=False)], [
        obj("Logo", [60, 150, 600, 220], [image("art/ui/title_logo.svg", tap=False)]),
        text_button("Start", [90, 960, 260, 90], call(t + "/Start", "OnClicked", "StartButton"), "はじめから", "Start",
                    extra=[{"type": "StartButton", "titleManager": t}]),
        text_button("Continue", [370, 960, 260, 90], call(t + "/Continue", "OnClicked", "ContinueButton"),
                    "つづきから", "Continue", extra=[{"type": "ContinueButton"}]),
        text_button("Options", [90, 1070, 260, 90], call(t + "/Options", "OnClicked", "OptionsButton"),
                    "オプション", "Options", extra=[{"type": "OptionsButton", "titleManager": t}]),
        # Back to the stage select, behind the fader; the StageSelectButton
        # hides its own object when it starts, so the visible button calls it.
        obj("ToStageSelect", None, [{"type": "StageSelectButton", "sceneIndex": SELECT_SCENE}]),
        text_button("Stages", [370, 1070, 260, 90], call(t + "/ToStageSelect", "OnClicked", "StageSelectButton"),
                    "ステージ選択", "Stages", sprite="art/ui/btn_plain_light.svg", color=INK),
        # Active from launch: only a sound button applies the saved mute.
        obj("Sound", [600, 20, 100, 100], [{"type": "SoundButton", "enableSprite": "art/ui/sound_on.svg",
                                            "disableSprite": "art/ui/sound_off.svg"},
                                           image("art/ui/sound_on.svg"),
                                           button(call(t + "/Sound", "OnClicked", "SoundButton"))]),
        reset, options], fill=True)


def top_bar():
    u = "/Game/UI"

    def arrow(name, rect, direction, sprite):
        return obj(name, rect, [{"type": "ArrowButton", "arrowDirection": direction}, image(sprite),
                                button(call(u + "/" + name, "OnClicked", "ArrowButton"))], active=False)

    return obj("UI", None, [{"type": "CanvasGroup"}], [
        obj("Home", [0, 0, 100, 100], [{"type": "HomeButton"}, image("art/ui/btn_home.svg"),
                                      button(call(u + "/Home", "OnClicked", "HomeButton"))]),
        obj("Hint", [620, 0, 100, 100], [{"type": "HintButton", "hintImage": u + "/Hint"}, image("art/ui/btn_hint.svg"),
                                        button(call(u + "/Hint", "OnClicked", "HintButton"))]),
        arrow("Left", [0, 540, 80, 80], "Left", "art/ui/arrow_left.svg"),
        arrow("Right", [640, 540, 80, 80], "Right", "art/ui/arrow_right.svg"),
        arrow("Down", [310, 980, 100, 80], "Down", "art/ui/arrow_down.svg"),
    ], fill=True)


def inventory():
    """The inventory bar and the item dialog share the item group: the lock of
    an animation played in the dialog (the lit match) covers the dialog's
    buttons too, and the dialog stays outside the controls that the lock hides,
    so the animation runs to its end."""
    slots = []
    for i in range(6):
        p = "/Game/Items/Bar/Slot%d" % i
        slots.append(obj("Slot%d" % i, [12 + 120 * i, 2, 96, 96], [
            {"type": "ItemButton", "itemImage": p + "/Icon", "selectedSprite": "art/ui/slot_selected.svg",
             "normalSprite": "art/ui/slot.svg", "clickSound": "item"},
            image("art/ui/slot.svg"), button(call(p, "OnClicked", "ItemButton"))],
            [obj("Icon", [8, 8, 80, 80], [image(None, tap=False, shown=False)])]))
    d = "/Game/Items/ItemDialog"

    def action(name, method, sprite):
        return obj(name, [190, 556, 180, 90], [image(sprite), button(call(d, method, "VornItemDialog"))], active=False)

    dialog = obj("ItemDialog", [0, 0, 720, 1080], [
        {"type": "VornItemDialog", "itemImage": d + "/Panel/Picture", "lemonButton": d + "/Panel/Cut",
         "teacupButton": d + "/Panel/Pour", "matchButton": d + "/Panel/Light", "fireAnimeList": MATCH,
         "candyBagButton": d + "/Panel/Open"},
        image("art/ui/dim.svg")], [dialog_panel([80, 160, 560, 760], "art/ui/panel_item.svg", [
            obj("Picture", [40, 40, 480, 480], [image(None, tap=False)]),
            action("Cut", "CutLemon", "art/ui/btn_cut.svg"),
            action("Pour", "PutLemon", "art/ui/btn_pour.svg"),
            action("Light", "FireMatch", "art/ui/btn_light.svg"),
            action("Open", "OpenBag", "art/ui/btn_open.svg"),
            obj("Close", [235, 656, 90, 90], [{"type": "ItemDialogCloseButton"}, image("art/ui/btn_close.svg"),
                                             button(call(d + "/Panel/Close", "OnClicked", "ItemDialogCloseButton"))])])],
        active=False)
    return obj("Items", None, [{"type": "CanvasGroup"}], [
        obj("Bar", [0, 1080, 720, 100], [image("art/ui/invbar.svg")], slots), dialog], fill=True)


def hint_dialog():
    h = "/Game/HintDialog"
    confirm = obj("Confirm", [60, 440, 600, 400], [image("art/ui/panel.svg")], [
        label("Question", [40, 40, 520, 220], "動画広告を見て\nヒントを表示しますか？", "Watch a short video\nto get a hint?", 36),
        obj("Yes", [70, 280, 200, 90], [{"type": "HintYesButton", "hintDialog": h}, image("art/ui/btn_yes.svg"),
                                       button(call(h + "/Confirm/Yes", "OnClicked", "HintYesButton"))]),
        obj("No", [330, 280, 200, 90], [{"type": "HintNoButton"}, image("art/ui/btn_no.svg"),
                                       button(call(h + "/Confirm/No", "OnClicked", "HintNoButton"))])])
    # The close button sits centred, or 180 to the right of the centre when an
    # answer button is shown; the answer button lies left of that place.
    buttons = obj("Buttons", [0, 780, 640, 100], [], [
        obj("Answer", [100, 5, 200, 90], [{"type": "HintAnswerButton", "answerText": h + "/Hint/AnswerText"},
                                         image("art/ui/btn_answer.svg"),
                                         button(call(h + "/Hint/Buttons/Answer", "OnClicked", "HintAnswerButton"))]),
        obj("Close", None, [{"type": "HintNoButton"}, image("art/ui/btn_close.svg"),
                            button(call(h + "/Hint/Buttons/Close", "OnClicked", "HintNoButton"))],
            position=[0, 0], size=[90, 90])])
    hint = obj("Hint", [40, 190, 640, 900], [image("art/ui/panel_tall.svg")], [
        obj("HintText", [50, 70, 540, 380], [{"type": "Text", "text": "", "fontSize": 36, "color": INK}]),
        obj("AnswerText", [50, 470, 540, 280], [{"type": "Text", "text": "", "fontSize": 32, "color": "#8a3b2e"}],
            active=False),
        buttons], active=False)
    return obj("HintDialog", None, [
        {"type": "VornHintDialog", "confirmHintUI": h + "/Confirm", "hintUI": h + "/Hint",
         "hintText": h + "/Hint/HintText", "answerText": h + "/Hint/AnswerText",
         "answerButton": h + "/Hint/Buttons/Answer", "closeButton": h + "/Hint/Buttons/Close",
         "rows": hint_rows()},
        image("art/ui/dim.svg")], [confirm, hint], active=False, fill=True)


PASSES = ("got", "used", "cleared")   # what passes a hint row: items picked up, items used, flags cleared


def hint_rows():
    """The hint tree's rows (VornHintDialog.rows) from content/stage/hints.json, refusing a row that names
    an item or flag the stage does not have, lacks a language, or breaks the rule that only the last row
    is never passed."""
    rows, problems = [], []
    hints = HINTS["hints"]
    known = {"got": {i["item"] for i in ITEMS}, "used": {i["item"] for i in ITEMS}, "cleared": {f["flag"] for f in FLAGS}}
    for n, row in enumerate(hints, 1):
        where = "content/stage/hints.json: row %d" % n
        if row.get("step") != n:
            problems.append("%s: step is %r; rows are numbered 1, 2, ... in order" % (where, row.get("step")))
        passes = row.get("passedWhen", {})
        for key, names in passes.items():
            if key not in PASSES:
                problems.append("%s: passedWhen has %r; it takes %s" % (where, key, ", ".join(PASSES)))
                continue
            problems += ["%s: %s names %s, which the stage does not list" % (where, key, name)
                         for name in names if name not in known[key]]
        last = n == len(hints)
        if last and passes:
            problems.append("%s: the last row is shown once all before it pass, so it has no passedWhen" % where)
        if not last and not any(passes.get(k) for k in PASSES):
            problems.append("%s: no passedWhen; only the last row is never passed" % where)
        texts = {}
        for part, required in (("hint", True), ("answer", False)):
            value = row.get(part)
            if value is None and not required:
                value = {"ja": "", "en": ""}
            elif not isinstance(value, dict) or not (value.get("ja") and value.get("en")):
                problems.append("%s: %s needs both \"ja\" and \"en\"" % (where, part))
                value = {"ja": "", "en": ""}
            texts[part] = value
        # answerWhen: once its flags are cleared, the player has done what the hint says (seen the clue it
        # points to), and the dialog gives the answer in the hint's place.
        acted = row.get("answerWhen", {})
        if set(acted) - {"cleared"}:
            problems.append("%s: answerWhen takes \"cleared\" only, not %s" % (where, ", ".join(sorted(set(acted) - {"cleared"}))))
        problems += ["%s: answerWhen names %s, which the stage does not list" % (where, name)
                     for name in acted.get("cleared", []) if name not in known["cleared"]]
        if acted and not texts["answer"]["ja"]:
            problems.append("%s: answerWhen needs an answer to give" % where)
        out = {k: list(passes[k]) for k in PASSES if passes.get(k)}
        out.update(jHint=texts["hint"]["ja"], eHint=texts["hint"]["en"],
                   jAnswer=texts["answer"]["ja"], eAnswer=texts["answer"]["en"])
        if acted.get("cleared"):
            out["answerOnceCleared"] = list(acted["cleared"])
        rows.append(out)
    if problems:
        raise SystemExit("\n".join(problems))
    return rows


def clear_dialog():
    c = "/Game/ClearDialog/Panel"
    title = obj("Title", [20, 40, 560, 110], [
        {"type": "Text", "text": "Stage clear!", "fontSize": 60, "color": INK},
        localized("ステージクリア！", "Stage clear!"),
        {"type": "TextEffect", "actions": [{"Kind": "PopIn", "Duration": 0.6}, {"Kind": "Hold", "Duration": 0.4},
                                           {"Kind": "Bounce", "Duration": 0.6}], "bounceHeight": 24}])
    return obj("ClearDialog", None, [{"type": "ClearDialog", "clearText": c + "/Title"}, image("art/ui/dim.svg")], [
        dialog_panel([60, 260, 600, 760], "art/ui/clear_panel.svg", [
            title,
            text_button("ToTitle", [25, 610, 260, 90], call(c + "/ToTitle", "OnClicked", "HomeButton"),
                        "タイトルへ", "Title", extra=[{"type": "HomeButton"}], size=27),
            # smaller than other buttons' labels, so that "Rate the game" keeps a margin inside its button
            text_button("Review", [315, 610, 260, 90], call(c + "/Review", "Clicked", "ReviewButton"),
                        "レビューする", "Rate the game", extra=[{"type": "ReviewButton"}], size=27)])],
        active=False, fill=True)


def review_dialog():
    r = "/Game/ReviewDialog/Panel"
    return obj("ReviewDialog", None, [image("art/ui/dim.svg")], [dialog_panel([60, 440, 600, 400], "art/ui/panel.svg", [
        label("Question", [40, 40, 520, 220], "Moonbayを楽しんでいただけましたか？\nストアで評価をお願いします。",
              "Did you enjoy Moonbay?\nPlease rate it in the store.", 32),
        obj("Yes", [70, 280, 200, 90], [{"type": "ReviewYesButton"}, image("art/ui/btn_yes.svg"),
                                       button(call(r + "/Yes", "Clicked", "ReviewYesButton"))]),
        obj("No", [330, 280, 200, 90], [{"type": "ReviewNoButton"}, image("art/ui/btn_no.svg"),
                                       button(call(r + "/No", "Clicked", "ReviewNoButton"))])])],
        active=False, fill=True)


AREAS = [("area01", area01), ("area02", area02), ("area03", area03), ("area04", area04)]


def stage_scene():
    game = obj("Game", None, [{"type": "GameManager", "gameScreen": "/Game", "uiScreen": "/Game/UI",
                               "gameGroup": "/Game/Rooms", "uiGroup": "/Game/UI", "itemGroup": "/Game/Items",
                               "itemDialog": "/Game/Items/ItemDialog", "hintDialog": "/Game/HintDialog",
                               "clearDialog": "/Game/ClearDialog", "reviewDialog": "/Game/ReviewDialog"}], [
        obj("Rooms", None, [{"type": "CanvasGroup"}], [{"include": "moonbay/%s.json" % a} for a, _ in AREAS], fill=True),
        # The top strip's picture stays while an animation hides the controls on it.
        obj("TopBar", [0, 0, 720, 100], [image("art/ui/topbar.svg", tap=False)]),
        top_bar(),
        inventory(),
        # The banner's strip: a smart banner is at most 100 canvas pixels high.
        obj("AdStrip", [0, 1180, 720, 100], [image("art/ui/adstrip.svg", tap=False)]),
        {"include": "moonbay/dialogs.json"}], fill=True)
    return {"name": "Moonbay", "objects": [managers(), ads(), {"include": "moonbay/title.json"}, game, fader()]}


def loading_scene():
    return {"name": "Loading", "objects": [
        # The ad service lives from launch on, so the banner shows throughout.
        ads(),
        obj("Loading", None, [{"type": "LoadingSceneManager", "sceneIndex": SELECT_SCENE},
                              image("art/ui/loading_bg.svg", tap=False)], fill=True)]}


def stage_select_scene():
    s = "/Stage1"
    return {"name": "StageSelect", "objects": [
        obj("StageSelect", None, [{"type": "StageSelectManager"}, image("art/ui/select_bg.svg", tap=False)], [
            label("Heading", [60, 330, 600, 90], "ステージを選んでください", "Choose a stage", 40, color=CREAM)],
            fill=True),
        obj("Stage1", [60, 480, 600, 220], [image("art/ui/stage_entry.svg"),
                                            button(call(s + "/Select", "OnClicked", "StageSelectButton"))], [
            # The title is the save key of the cleared mark: never localized.
            obj("Title", [240, 70, 330, 80], [{"type": "Text", "text": STAGE_TITLE, "fontSize": 48, "color": INK}]),
            obj("Mark", [525, -25, 90, 90], [image("art/ui/mark_uncleared.svg", tap=False)]),
            obj("Select", None, [{"type": "StageSelectButton", "sceneIndex": STAGE_SCENE, "titleText": s + "/Title",
                                  "checkOnSprite": "art/ui/mark_cleared.svg",
                                  "checkOffSprite": "art/ui/mark_uncleared.svg", "clearImage": s + "/Mark"}])]),
        fader()]}


def check_views():
    missing = sorted(set(VIEWS) - set(HOUSE.views))
    if missing:
        raise SystemExit("content/stage/views.json: no builder makes %s" % ", ".join(missing))


def flag_uses(areas):
    """flag -> {"set": views, "read": views} as the scene data of the views has them."""
    uses = {}

    def note(flag, how, code):
        if flag and flag != "None":
            uses.setdefault(flag, {"set": set(), "read": set()})[how].add(code)

    def walk(value, code, key=""):
        if isinstance(value, dict) and value.get("type") == "StateShown":
            note(value.get("logicFlag"), "read", code)   # a picture that follows the flag
        elif isinstance(value, dict):
            for k, v in value.items():
                if k in ("logicFlag", "talkFlag"):
                    note(v, "set", code)
                elif k in ("topLogic", "btmLogic") or (k == "LogicFlag" and "BeforeSprite" in value):
                    note(v, "read", code)
                elif k == "needClearLogics":
                    for f in v:
                        note(f, "read", code)
                else:
                    walk(v, code, k)
        elif isinstance(value, list):
            for v in value:
                walk(v, code, key)

    def views(objects):
        for o in objects:
            if o["name"].startswith("V") and o["name"][1:] in VIEWS:
                walk([c for c in o.get("components", [])], o["name"][1:])
                for child in o.get("children", []):
                    walk(child, o["name"][1:])
    for _, objects in areas:
        views(objects)
    return uses


def check_flags(areas):
    """Every flag the scenes use is one content/stage/flags.json lists (its use, for the docs)."""
    listed = {f["flag"] for f in FLAGS}
    problems = ["%s is used in %s, and flags.json does not list it" % (flag, ", ".join(sorted(have["set"] | have["read"])))
                for flag, have in sorted(flag_uses(areas).items()) if flag not in listed]
    if problems:
        raise SystemExit("content/stage/flags.json:\n  " + "\n  ".join(problems))


def check_items():
    """items.json runs Item001, Item002, ... in order, and the spots give and take only items it lists."""
    problems = ["entry %d is %s: the list runs Item001, Item002, ... in order" % (n + 1, it["item"])
                for n, it in enumerate(ITEMS) if it["item"] != "Item%03d" % (n + 1)]
    listed = {it["item"] for it in ITEMS}
    for built, how in ((GOT, "given"), (USED, "taken")):
        for item, views in sorted(built.items()):
            if item not in listed:
                problems.append("%s is %s in %s, and items.json does not list it" % (item, how, ", ".join(sorted(views))))
    if problems:
        raise SystemExit("content/stage/items.json:\n  " + "\n  ".join(problems))


def derived_tables():
    """Builds every area (without writing) and returns where each item is found and used and each flag
    set and read, as the scene data has them: item -> views, item -> views, flag -> {"set", "read"}."""
    areas = [(name, build()) for name, build in AREAS]
    return GOT, USED, flag_uses(areas)


def write(rel, data):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # The mark is a key the reader skips, so the file stays plain JSON; an
    # included list goes under "objects" beside it.
    marked = {"generated": MARK, **data} if isinstance(data, dict) else {"generated": MARK, "objects": data}
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(marked, indent=1, ensure_ascii=False))
        f.write("\n")


def main():
    global CONTENT
    if len(sys.argv) > 1:
        CONTENT = os.path.join(os.path.abspath(sys.argv[1]), "content")
    write("scenes.json", {"scenes": ["scenes/loading.json", "scenes/stage_select.json", "scenes/moonbay.json"]})
    write("scenes/loading.json", loading_scene())
    write("scenes/stage_select.json", stage_select_scene())
    write("scenes/moonbay.json", stage_scene())
    write("scenes/moonbay/title.json", [title_screen()])
    write("scenes/moonbay/dialogs.json", [hint_dialog(), clear_dialog(), review_dialog()])
    areas = [(name, build()) for name, build in AREAS]
    check_views()
    check_items()
    check_flags(areas)
    for name, views in areas:
        write("scenes/moonbay/%s.json" % name, views)


def build_house():
    """Builds every area once (without writing) so that HOUSE holds the graph."""
    if not HOUSE.views:
        for _, build in AREAS:
            build()
    return HOUSE


if __name__ == "__main__":
    main()
