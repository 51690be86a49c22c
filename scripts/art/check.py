#!/usr/bin/env python3
"""Checks the stage's pictures, sounds and design doc against each other.

    python3 scripts/art/check.py [ROOT]     # prints every problem; exits 1 if there is one

- every SVG parses, uses only shapes nanosvg draws (no text, images, gradients, filters) and has
  the size of its kind (views and view frames 720 x 960, item icons 200 x 200; a state picture of
  content/stage/states.json the size of its rect, cut out of its view where the rect lies);
- every picture is named in docs/puzzles.md, content/stage/puzzles.json or states.json, and every
  picture they name exists;
- every spot lies inside its view and outside the arrow zones;
- every sound is 16-bit mono 22050 Hz PCM shorter than 0.5 s, and every sound name the doc or the
  spot notes use exists.

Whether each answer fits its dials is a rule of the game's content check (`moonbay --check`), which
reads the scenes the answers end up in.
"""
import json
import os
import re
import sys
import wave
import xml.etree.ElementTree as ET

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ART = os.path.join(ROOT, "content", "art")
SOUNDS = os.path.join(ROOT, "content", "sounds")
STAGE = os.path.join(ROOT, "content", "stage")
DOC = os.path.join(ROOT, "docs", "puzzles.md")
ALLOWED = {"svg", "g", "rect", "circle", "ellipse", "line", "polyline", "polygon", "path"}
ZONES = [(0, 540, 80, 80), (640, 540, 80, 80), (310, 980, 100, 80)]   # canvas rects of the arrows


def expected_size(rel):
    if rel.startswith("views/") or (rel.startswith("anim/") and not rel.startswith("anim/match_")):
        return (720, 960)
    if rel.startswith("items/") or rel.startswith("anim/match_"):
        return (200, 200)
    return None


def state_pictures(states):
    """views/vCODE_NAME.svg -> its cut-out of the view (x, y, w, h in view coordinates)."""
    return {"views/v%s_%s.svg" % (code, e["name"]): (e["rect"][0], e["rect"][1] - 100, e["rect"][2], e["rect"][3])
            for code, entries in states.items() for e in entries}


def check_svgs(problems, cut_outs):
    pictures = []
    for dirpath, _, files in os.walk(ART):
        for fn in sorted(files):
            if not fn.endswith(".svg"):
                continue
            rel = os.path.relpath(os.path.join(dirpath, fn), ART)
            pictures.append(rel)
            try:
                root = ET.parse(os.path.join(dirpath, fn)).getroot()
            except ET.ParseError as e:
                problems.append("%s: does not parse: %s" % (rel, e))
                continue
            tags = {el.tag.split("}")[-1] for el in root.iter()}
            if tags - ALLOWED:
                problems.append("%s: uses %s" % (rel, ", ".join(sorted(tags - ALLOWED))))
            w, h = int(root.get("width", 0)), int(root.get("height", 0))
            x, y = cut_outs.get(rel, (0, 0))[:2]
            if root.get("viewBox") != "%d %d %d %d" % (x, y, w, h):
                problems.append("%s: viewBox %r does not match %dx%d at %d, %d" % (rel, root.get("viewBox"), w, h, x, y))
            want = tuple(cut_outs[rel][2:]) if rel in cut_outs else expected_size(rel)
            if want and (w, h) != want:
                problems.append("%s: is %dx%d, should be %dx%d" % (rel, w, h, want[0], want[1]))
    return pictures


def check_names(pictures, doc, puzzles, cut_outs, problems):
    named_doc = set(re.findall(r"\b((?:views|anim|dials|items|ui)/[A-Za-z0-9_]+\.svg)", doc))
    named_json = set(re.findall(r"art/((?:views|anim|dials|items|ui)/[A-Za-z0-9_]+\.svg)", json.dumps(puzzles)))
    named_json |= set(cut_outs)
    for rel in sorted((named_doc | named_json) - set(pictures)):
        problems.append("%s: named but missing" % rel)
    for rel in sorted(set(pictures) - named_doc - named_json):
        problems.append("%s: not named in docs/puzzles.md" % rel)


def check_spots(spots, problems):
    for view, items in spots.items():
        for s in items:
            x, y, w, h = s["rect"]
            if x < 0 or y < 100 or x + w > 720 or y + h > 1060:
                problems.append("spot %s/%s leaves the view area" % (view, s["name"]))
            for zx, zy, zw, zh in ZONES:
                if x < zx + zw and zx < x + w and y < zy + zh and zy < y + h:
                    problems.append("spot %s/%s overlaps an arrow" % (view, s["name"]))


def check_sounds(doc, spots, problems):
    have = set()
    for fn in sorted(os.listdir(SOUNDS)) if os.path.isdir(SOUNDS) else []:
        if not fn.endswith(".wav"):
            continue
        have.add(fn[:-4])
        try:
            with wave.open(os.path.join(SOUNDS, fn)) as w:
                fmt = (w.getnchannels(), w.getsampwidth(), w.getframerate())
                seconds = w.getnframes() / float(w.getframerate())
        except (wave.Error, EOFError) as e:
            problems.append("sounds/%s: unreadable: %s" % (fn, e))
            continue
        if fmt != (1, 2, 22050):
            problems.append("sounds/%s: %s, should be mono 16-bit 22050 Hz" % (fn, fmt))
        if seconds >= 0.5:
            problems.append("sounds/%s: %.3f s, should be under 0.5 s" % (fn, seconds))
    used = set(re.findall(r'"([a-z]+)"', json.dumps([s["note"] for v in spots.values() for s in v]).replace('\\"', '"')))
    section = doc.split("## Sounds", 1)[-1].split("\n## ", 1)[0]
    used |= set(re.findall(r"^\| ([a-z]+) \|", section, re.M)) - {"name"}
    anim = doc.split("## Animations", 1)[-1].split("\n## ", 1)[0]
    used |= set(re.findall(r'"([a-z]+)"', anim))
    for name in sorted(used - have):
        problems.append("sound %r is used but content/sounds/%s.wav is missing" % (name, name))


def main():
    problems = []
    doc = open(DOC).read()
    puzzles = json.load(open(os.path.join(STAGE, "puzzles.json")))["puzzles"]
    spots = json.load(open(os.path.join(STAGE, "spots.json")))
    cut_outs = state_pictures(json.load(open(os.path.join(STAGE, "states.json"))))
    pictures = check_svgs(problems, cut_outs)
    check_names(pictures, doc, puzzles, cut_outs, problems)
    check_spots(spots, problems)
    check_sounds(doc, spots, problems)
    for p in problems:
        print(p)
    print("%d pictures, %d puzzles, %d views with spots: %s" % (len(pictures), len(puzzles), len(spots),
                                                                 "%d problems" % len(problems) if problems else "ok"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
