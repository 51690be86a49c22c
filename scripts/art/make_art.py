#!/usr/bin/env python3
"""Writes every picture of Moonbay into content/art/.

    python3 scripts/art/make_art.py          # writes content/art/**
    python3 scripts/art/make_art.py OUT      # writes OUT/content/art/** instead (the generated-files test)

It draws from the stage's data folder, content/stage/: each spot's rect and the item it gives, the items'
icon files, and every clue's values (the puzzles' answers, scripts/art/answers.py). It fails when the
drawings and the data disagree: a spot of spots.json no drawing shows, or a picture drawn over a view
that states.json does not list in the same place (or the other way round), or a dial window of a code
puzzle drawn in a wider view that dials.json does not place a copy of the dial over; when such a picture
shows is written in states.json only. Each picture starts with a comment naming this script. Beside the pictures it writes
content/art/manifest.json (scripts/art/manifest.py): the drawn shapes' boxes and the clue marks, which
the content check reads. Standard library only. The output is
committed; the build never runs this.
"""
import json
import os
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # keep scripts/art free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

import manifest  # noqa: E402
import reg  # noqa: E402
import views01  # noqa: E402

MODULES = [views01]
for name in ("views02", "views34", "anims", "dials", "ui"):
    if os.path.exists(os.path.join(HERE, name + ".py")):
        MODULES.append(__import__(name))

STAGE = os.path.join(ROOT, "content", "stage")
MARK = "<!-- Written by scripts/art/make_art.py: edit the drawing scripts, then run it again. -->\n"


def load(name):
    with open(os.path.join(STAGE, name), encoding="utf-8") as fh:
        return json.load(fh)


def check_spots(data):
    """Every spot of spots.json is shown by its view's drawing (which takes its rect from there)."""
    problems = ["%s/%s is in spots.json but no drawing shows it" % (view, s["name"])
                for view in sorted(data) for s in data[view] if s["name"] not in reg.SPOTS.get(view, [])]
    if problems:
        raise SystemExit("content/stage/spots.json:\n  " + "\n  ".join(problems))


def check_states(data):
    """states.json lists the pictures drawn over views, each where the drawing draws it, in the order
    drawn (later ones cover earlier ones); when each shows is written there only."""
    problems = []
    for view in sorted(set(reg.STATES) | set(data)):
        drawn = {s["name"]: s["rect"] for s in reg.STATES.get(view, [])}
        listed = {s["name"]: s["rect"] for s in data.get(view, [])}
        for name in sorted(set(drawn) - set(listed)):
            problems.append("%s/%s is drawn but not in states.json (add it: rect %s and the state it waits for)"
                            % (view, name, drawn[name]))
        for name in sorted(set(listed) - set(drawn)):
            problems.append("%s/%s is in states.json but no drawing shows it" % (view, name))
        for name in sorted(set(drawn) & set(listed)):
            if drawn[name] != listed[name]:
                problems.append("%s/%s is drawn at %s, states.json has %s" % (view, name, drawn[name], listed[name]))
        if [s["name"] for s in reg.STATES.get(view, [])] != [s["name"] for s in data.get(view, [])] and not problems:
            problems.append("%s: states.json lists its pictures in another order than they are drawn" % view)
    if problems:
        raise SystemExit("content/stage/states.json:\n  " + "\n  ".join(problems))


def drawn_dials():
    """view code -> the dial windows its pictures draw (lib.dial_slot), sorted, each as dials.json has it:
    the puzzle's view, the dial's position and the window's canvas rect."""
    views = set(load("views.json"))
    out = {}
    for rel, text in sorted(reg.FILES.items()):
        if not rel.startswith("views/v"):
            continue
        stem = rel[len("views/v"):-len(".svg")]
        view = max((v for v in views if stem == v or stem.startswith(v + "_")), key=len, default=None)
        state = view and any(rel == "views/v%s_%s.svg" % (view, s["name"]) for s in reg.STATES.get(view, []))
        for puzzle, position, (x0, y0, x1, y1) in manifest.read(text)[4]:
            if view is None or state:
                raise SystemExit("%s draws a dial window of %s, but is no view's own picture: the dial's copy "
                                 "follows the lock, not a picture drawn over the view" % (rel, puzzle))
            entry = {"puzzle": puzzle, "dial": position,
                     "rect": [int(round(x0)), int(round(y0)) + reg.VIEW_Y, int(round(x1 - x0)), int(round(y1 - y0))]}
            if entry not in out.setdefault(view, []):
                out[view].append(entry)
    return {v: sorted(e, key=lambda d: (d["puzzle"], d["dial"], d["rect"])) for v, e in out.items()}


def check_dials(data):
    """dials.json places, in every view whose pictures draw a code puzzle's dial window, the copy of
    that dial the scene draws over it: the same windows, where the drawings draw them."""
    drawn = drawn_dials()
    problems = []
    for view in sorted(set(drawn) | set(data)):
        listed = sorted(data.get(view, []), key=lambda d: (d["puzzle"], d["dial"], d["rect"]))
        if listed != drawn.get(view, []):
            problems.append("%s: the drawings draw %s" % (view, json.dumps(drawn.get(view, []))))
    if problems:
        raise SystemExit("content/stage/dials.json disagrees with the drawings:\n  " + "\n  ".join(problems))


def main():
    out = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ROOT
    for m in MODULES:
        m.build()
    for m in MODULES:   # what draws on the others' pictures
        if hasattr(m, "build_late"):
            m.build_late()
    check_spots(load("spots.json"))
    check_states(load("states.json"))
    check_dials(load("dials.json"))
    art = os.path.join(out, "content", "art")
    for rel, text in sorted(reg.FILES.items()):
        try:
            ET.fromstring(text)  # every picture must be well-formed XML
        except ET.ParseError as e:
            raise SystemExit("%s: %s" % (rel, e))
        if "<text" in text or "<image" in text or "Gradient" in text or "<filter" in text:
            raise SystemExit("%s uses something nanosvg does not draw" % rel)
        if "stroke-dasharray" in text:
            raise SystemExit("%s uses stroke-dasharray, which nanosvg draws with stray lines at some sizes: "
                             "draw the dashes with lib.dashed" % rel)
        full = os.path.join(art, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as fh:
            fh.write(MARK + text)
    with open(os.path.join(art, "manifest.json"), "w") as fh:
        fh.write(manifest.write(reg.FILES, "Written by scripts/art/make_art.py: edit the drawing scripts or "
                                           "content/stage/, then run it again."))
    # remove pictures that the script no longer draws
    known = set(reg.FILES)
    for dirpath, _, files in os.walk(art):
        for fn in files:
            rel = os.path.relpath(os.path.join(dirpath, fn), art)
            if fn.endswith(".svg") and rel not in known:
                os.remove(os.path.join(dirpath, fn))
    print("%d pictures, %d views with spots" % (len(reg.FILES), len(reg.SPOTS)))


if __name__ == "__main__":
    main()
