#!/usr/bin/env python3
"""Writes the headless playthrough of the stage, tests/e2e/playthrough.script.

    python3 scripts/content/make_playthrough.py [ROOT]

The script plays the whole game by taps, as a player would: from an empty
save at the loading scene through the stage select and the title, every
step of the stage in the order of content/stage/steps.json (the order the
hint tree expects), a hint in every area,
the clear dialog, and back to the stage select. Each tap names the object it
means to hit; the walk between views follows the graph that make_scenes.py
builds (arrows, zoom spots no controller hides, and the doors once open), and
the slot of each item follows the inventory bar's rule (first free slot).

It is a plain automation script (`moonbay --headless --script FILE` runs it).
Lines starting with `#` are comments to the game; tests/e2e/playthrough_test.cpp
reads three kinds of them:

    ## start | ## step N: what | ## finish   the blocks of the run, in order
    ## resume                                after a restart: back to the initial view
    #> state POINTER == JSON                 the `state` answer at that JSON pointer
    #> text PATH == "..."                    the text of a shown label
    #> sprite PATH == "..."                  the picture of an image

Every step starts and ends on the initial view 01_01 with nothing selected,
where a restarted game resumes too, so the test can split the run by a
`restart` after every step.
"""
import collections
import json
import os
import sys

sys.dont_write_bytecode = True   # no __pycache__ beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_scenes as scenes  # noqa: E402

ROOT = scenes.ROOT
MARGIN = 0.1           # extra seconds after an animation before the next tap
FADE = 0.5             # the fader's duration
ARROWS = {"left": "/Game/UI/Left", "right": "/Game/UI/Right", "down": "/Game/UI/Down"}
SLOT = "/Game/Items/Bar/Slot%d"
DIALOG = "/Game/Items/ItemDialog/Panel/"
HINT = "/Game/HintDialog/"
STEPS = scenes.load("steps.json")["steps"]
HINTS = scenes.load("hints.json")["hints"]


def q(value):
    return json.dumps(value, ensure_ascii=False)


class Player:
    def __init__(self):
        self.house = scenes.build_house()
        self.lines = []
        self.view = None
        self.slots = [None] * 6
        self.unlocked = {}      # spot path -> (destination, seconds of its animation)

    # -- output
    def out(self, line=""):
        self.lines.append(line)

    def block(self, title):
        self.out()
        self.out("## " + title)

    def expect(self, pointer, value):
        self.out("#> state %s == %s" % (pointer, q(value)))

    def expect_text(self, path, value):
        self.out("#> text %s == %s" % (path, q(value)))

    def expect_sprite(self, path, value):
        self.out("#> sprite %s == %s" % (path, q(value)))

    def tap(self, path, seconds=0.0):
        self.out("tap " + path)
        if seconds:
            self.wait(seconds)

    def wait(self, seconds):
        self.out("wait %g" % round(seconds + MARGIN, 3))

    def spot(self, *names):
        return "/".join([scenes.view_path(self.view)] + list(names))

    # -- moving
    def edges(self, code):
        v = self.house.views[code]
        for direction in ("left", "right", "down"):
            if v[direction]:
                yield ARROWS[direction], v[direction], 0.0
        for path, (dest, always) in v["zooms"].items():
            if always:
                yield path, dest, 0.0
            elif path in self.unlocked:
                yield path, self.unlocked[path][0], self.unlocked[path][1]

    def goto(self, code):
        """Walks the shortest way by arrows, zoom spots and open doors."""
        if self.view == code:
            return
        before = {self.view: None}
        frontier = collections.deque([self.view])
        while frontier:
            at = frontier.popleft()
            if at == code:
                break
            for path, dest, seconds in self.edges(at):
                if dest not in before:
                    before[dest] = (at, path, seconds)
                    frontier.append(dest)
        if code not in before:
            raise ValueError("no way from %s to %s" % (self.view, code))
        way = []
        at = code
        while before[at]:
            prev, path, seconds = before[at]
            way.append((path, seconds, at))
            at = prev
        for path, seconds, dest in reversed(way):
            self.tap(path, seconds)
            self.view = dest
        self.expect("/view", "V" + code)

    def zoom(self, name):
        """A zoom spot that a controller shows only at this point of the story."""
        path = self.spot(name)
        self.tap(path)
        self.view = self.house.views[self.view]["zooms"][path][0]
        self.expect("/view", "V" + self.view)

    def unlock(self, view, name, dest, anime):
        self.unlocked[scenes.view_path(view) + "/" + name] = (dest, scenes.duration(anime))

    # -- items
    def add(self, item):
        if item not in self.slots:
            self.slots[self.slots.index(None)] = item

    def remove(self, item):
        self.slots[self.slots.index(item)] = None

    def select(self, item):
        self.tap(SLOT % self.slots.index(item))

    def pick(self, name):
        """Picks up the item the spot gives (the scene's record of it)."""
        item = scenes.SPOT_ITEMS[self.spot(name)]["gives"]
        self.tap(self.spot(name))
        self.add(item)
        self.expect("/items/" + item, "Belonging")

    def use(self, name, anime=(), moves_to=None):
        """Uses on the spot the item it takes, and takes what it gives back, as the scene's records have it."""
        wiring = scenes.SPOT_ITEMS[self.spot(name)]
        item = wiring["takes"]
        self.select(item)
        self.tap(self.spot(name), scenes.duration(anime) if anime else 0)
        self.remove(item)
        if "gives" in wiring:
            self.add(wiring["gives"])
        self.expect("/items/" + item, "Used")
        if moves_to:
            self.view = moves_to
            self.expect("/view", "V" + moves_to)

    def examine(self, item):
        """Opens the item dialog on an item: a second tap on its selected slot."""
        self.select(item)
        self.select(item)
        self.expect("/dialogs/itemType", item)

    def combine(self, shown, selected, action, result, seconds=0.0):
        self.examine(shown)
        if selected:
            self.select(selected)
        self.tap(DIALOG + action)
        if seconds:
            # The frames play on the dialog's picture with its buttons locked.
            self.expect("/locked", True)
            self.wait(seconds)
        for item in (selected, shown):
            if item:
                self.remove(item)
                self.expect("/items/" + item, "Used")
        self.add(result)
        self.expect("/items/" + result, "Belonging")
        self.expect("/dialogs/itemType", result)
        self.tap(DIALOG + "Close")
        self.expect("/dialogs/item", False)

    # -- puzzles
    def solve_code(self, code):
        puzzle = scenes.PUZZLES[code]
        for dial, answer in zip(puzzle["dials"], puzzle["answers"]):
            for _ in range(answer):
                self.tap(self.spot("Input", scenes.camel(scenes.dial_spot_name(code, dial))))
        self.tap(self.spot("Input", "Check"), scenes.duration(scenes.UNLOCK))
        self.expect("/flags/" + puzzle["flag"], "Clear")
        self.solved(code)

    def solve_order(self, code, button_spots):
        puzzle = scenes.PUZZLES[code]
        by_type = {b["type"]: s for b, s in zip(puzzle["buttons"], button_spots)}
        for answer in puzzle["answers"]:
            self.tap(self.spot("Input", scenes.camel(by_type[answer])))
        self.tap(self.spot("Input", "Answer"), scenes.duration(scenes.UNLOCK))
        self.expect("/flags/" + puzzle["flag"], "Clear")
        self.solved(code)

    def solved(self, code):
        """A solved puzzle moves on to its opened view."""
        self.view = self.house.views[code]["solved"]
        self.expect("/view", "V" + self.view)

    def hint(self, step):
        """Asks for a hint: the video is watched to its reward, and the step's row is read (its answer too)."""
        row = HINTS[step - 1]
        self.tap("/Game/UI/Hint")
        self.tap(HINT + "Confirm/Yes")
        self.out("ad reward")
        self.out("ad close")
        self.expect_text(HINT + "Hint/HintText", row["hint"]["en"])
        if "answer" in row:
            self.tap(HINT + "Hint/Buttons/Answer")
            self.expect_text(HINT + "Hint/AnswerText", row["answer"]["en"])
        self.tap(HINT + "Hint/Buttons/Close")
        self.expect("/dialogs/hint", False)


def play():
    p = Player()
    p.block("start")
    p.wait(2 * FADE)                    # loading, then the stage select fades in
    p.expect("/scene", 1)
    p.expect_sprite("/Stage1/Mark", "art/ui/mark_uncleared.svg")
    p.tap("/Stage1", 2 * FADE)          # fade out, the stage's scene, the title fades in
    p.expect("/screen", "title")
    p.tap("/Title/Start", scenes.duration(scenes.OPENING))
    p.view = "01_01"
    p.expect("/view", "V01_01")
    p.expect("/flags/LogicFlag018", "Clear")

    # The steps, their order and titles come from the data folder; each has its taps below.
    steps = [(entry["step"], entry["title"], globals()["step%d" % entry["step"]]) for entry in STEPS]
    for number, what, run in steps:
        p.block("step %d: %s" % (number, what))
        run(p)
        if number < STEPS[-1]["step"]:
            p.goto("01_01")
    finish(p)
    resume(p)
    return p.lines


def step1(p):
    p.hint(1)
    p.goto("01_02_01")
    p.goto("01_03_03")
    p.zoom("TopLock")
    p.solve_code("01_03_03_01")
    p.pick("Key")


def step2(p):
    p.goto("01_03_03")
    p.zoom("Keyhole")
    p.use("Keyhole", scenes.KEY1, moves_to="01_03_03_04")
    p.pick("Sugar")


def step3(p):
    p.goto("01_02_02")
    p.tap(p.spot("Talk"))
    p.expect("/flags/LogicFlag007", "Clear")
    p.use("GiveSugar", scenes.SUGAR)


def step4(p):
    p.goto("01_01_02")
    p.zoom("TopLock")
    p.solve_code("01_01_02_01")
    p.pick("Gear")


def step5(p):
    p.goto("01_02_03")
    p.goto("01_03_03")
    p.zoom("BottomLock")
    p.solve_code("01_03_03_05")
    p.pick("Gear")


def step6(p):
    p.goto("01_01_01_02")
    p.use("Slot1")
    p.use("Slot2")


def step7(p):
    p.goto("01_01_01_01")
    p.tap(p.spot("Switch"), scenes.duration(scenes.SWITCH_OK))
    p.goto("01_04_01")
    p.zoom("Lock")
    p.solve_order("01_04_01_01", ["flag_red", "flag_blue", "flag_yellow", "flag_green"])
    p.pick("Key")


def step8(p):
    p.goto("01_03_01")
    p.use("Keyhole", scenes.DOOR1, moves_to="02_01")
    p.unlock("01_03_01", "Opened/OpenDoor", "02_01", scenes.DOOR1)


def step9(p):
    for window in ("01_02", "01_04", "02_01", "02_04"):
        p.goto(window)
    p.goto("01_01_02")
    p.zoom("BottomLock")
    p.solve_code("01_01_02_03")
    p.pick("Scissors")


def step10(p):
    p.goto("01_04_03")
    p.tap(p.spot("Talk"))
    p.expect("/flags/LogicFlag009", "Clear")
    p.use("GiveScissors")


def step11(p):
    p.goto("01_04_03")
    p.zoom("Box")
    p.goto("02_01_01")
    p.hint(11)
    p.zoom("Lock")
    p.solve_code("02_01_01_02")
    p.pick("NailPuller")


def step12(p):
    p.goto("02_04_02")
    p.tap(p.spot("Sleep"), scenes.duration(scenes.DREAM))
    p.goto("01_04_04")
    p.zoom("Lock")
    p.solve_code("01_04_04_01")
    p.pick("Dart")


def step13(p):
    p.goto("02_04_02")
    p.zoom("Balloon")
    p.use("Balloon", scenes.BALLOON)


def step14(p):
    p.goto("01_04_03")
    p.zoom("Hat")
    p.goto("02_02_02_01")
    p.goto("02_02_01")
    p.zoom("Lock")
    p.solve_order("02_02_01_01", ["frame%d" % i for i in range(1, 7)])
    p.unlock("02_02_01", "Door", "03", scenes.DOOR2)
    p.goto("03")


def step15(p):
    p.goto("03_01")
    p.hint(15)
    p.pick("Lemon")


def step16(p):
    p.goto("02_01_01_01")
    p.tap(p.spot("Lid"))
    p.pick("Knife")


def step17(p):
    p.combine("Item010", "Item008", "Cut", "Item012")


def step18(p):
    p.goto("03_02")
    p.goto("03_01")
    p.zoom("Lock")
    p.solve_code("03_01_01")
    p.pick("Teacup")


def step19(p):
    p.goto("01_02_02")
    p.use("Teapot")
    p.expect("/items/Item013", "Belonging")


def step20(p):
    p.combine("Item013", "Item012", "Pour", "Item014")


def step21(p):
    p.goto("02_04_02")
    p.use("GiveTea")


def step22(p):
    p.goto("02_04_02")
    p.zoom("Erasers")
    p.goto("02_02_02_02")
    p.zoom("TopLock")
    p.solve_code("02_02_02_02_01")
    p.pick("Cloak")


def step23(p):
    p.goto("01_04_03")
    p.use("GiveCloak")


def step24(p):
    p.goto("01_04_03")
    p.zoom("Buttons")
    p.goto("01_03_03")
    p.zoom("MiddleOpen")
    p.goto("01_03_03_04_01")
    p.zoom("Lock")
    p.solve_code("01_03_03_04_01_01")
    p.pick("Match")


def step25(p):
    p.combine("Item017", None, "Light", "Item018", scenes.duration(scenes.MATCH))


def step26(p):
    p.goto("03_03")
    p.use("Lid")
    p.pick("Firewood")


def step27(p):
    p.goto("02_03_03")
    p.use("PutWood")
    p.use("LightFire", scenes.FIRE)


def step28(p):
    p.goto("02_03_03")
    p.zoom("Floor")
    p.goto("02_03_01")
    p.goto("01_02_03_01")
    p.zoom("Lock")
    p.solve_code("01_02_03_01_01")
    p.pick("Glass")


def step29(p):
    p.goto("01_04_03")
    p.use("GiveGlass")


def step30(p):
    p.goto("01_04_03")
    p.zoom("Paper")
    p.goto("02_02_02_02")
    p.zoom("BottomLock")
    p.solve_code("02_02_02_02_05")
    p.pick("Nippers")


def step31(p):
    p.goto("03_04")
    p.use("Wire")
    p.pick("Bag")


def step32(p):
    p.combine("Item025", None, "Open", "Item021")


def step33(p):
    p.goto("01_04_03")
    p.use("GiveCandy")
    p.expect("/items/Item022", "Belonging")


def step34(p):
    p.goto("02_02_02_02")
    p.zoom("Keyhole")
    p.use("Keyhole", scenes.KEY2, moves_to="02_02_02_02_04")
    p.pick("Screwdriver")


def step35(p):
    p.goto("02_03_03_02")
    p.use("Fence")
    p.unlock("02_03_03_02", "Up", "04_01", ())


def step36(p):
    p.goto("02_03_03_02")
    p.pick("Pencil")


def step37(p):
    p.goto("02_04_02")
    p.use("GivePencil")


def step38(p):
    p.goto("02_04_02")
    p.zoom("Drawing")
    p.goto("02_04_01")
    p.goto("04_01")
    p.hint(38)
    puzzle = scenes.PUZZLES["04_01"]
    for dial, answer in zip(puzzle["dials"], puzzle["answers"]):
        for _ in range(answer):
            p.tap(p.spot("Input", scenes.camel(dial["name"])))
    p.tap(p.spot("Input", "Check"), scenes.duration(scenes.CLEAR))
    p.expect("/flags/LogicFlag016", "Clear")
    p.expect("/dialogs/clear", True)
    p.expect_text("/Game/ClearDialog/Panel/Title", "Stage clear!")


def finish(p):
    p.block("finish")
    # The review prompt opens over the clear dialog and closes again.
    p.tap("/Game/ClearDialog/Panel/Review")
    p.expect("/dialogs/review", True)
    p.tap("/Game/ReviewDialog/Panel/No")
    p.expect("/dialogs/review", False)
    # Back to the title through the interstitial, then to the stage select.
    p.tap("/Game/ClearDialog/Panel/ToTitle")
    p.out("frames 1")
    p.out("ad close")
    p.expect("/screen", "title")
    p.tap("/Title/Stages", 2 * FADE)
    p.expect("/scene", 1)
    p.expect_sprite("/Stage1/Mark", "art/ui/mark_cleared.svg")


def resume(p):
    """What a player does after the game was killed: the stage select, the title, Continue."""
    p.block("resume")
    p.out("restart")
    p.wait(2 * FADE)
    p.expect("/scene", 1)
    p.tap("/Stage1", 2 * FADE)
    p.expect("/screen", "title")
    p.tap("/Title/Continue")
    p.expect("/view", "V01_01")


def main():
    root = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ROOT
    header = [
        "# The whole stage by taps, from an empty save. Written by scripts/content/make_playthrough.py;",
        "# tests/e2e/playthrough_test.cpp runs it, once straight and once with a restart after every step.",
    ]
    os.makedirs(os.path.join(root, "tests", "e2e"), exist_ok=True)
    with open(os.path.join(root, "tests", "e2e", "playthrough.script"), "w", encoding="utf-8") as f:
        f.write("\n".join(header + play()) + "\n")


if __name__ == "__main__":
    main()
