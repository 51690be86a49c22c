#!/usr/bin/env python3
"""Writes every picture of Moonbay into content/art/ and the tap-spot table.

    python3 scripts/art/make_art.py            # writes content/art/** and content/art/spots.json
    python3 scripts/art/make_art.py --docs     # also refreshes the spot tables in docs/puzzles.md

Standard library only. The output is committed; the build never runs this.
"""
import json
import os
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # keep scripts/art free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

import reg  # noqa: E402
import views01  # noqa: E402
import puzzles  # noqa: E402

MODULES = [views01]
for name in ("views02", "views34", "anims", "dials", "ui"):
    if os.path.exists(os.path.join(HERE, name + ".py")):
        MODULES.append(__import__(name))

SECTIONS = {"spots": None, "answers": None}


def spot_tables():
    out = []
    for view in sorted(reg.SPOTS):
        out.append("\n**%s**\n" % view)
        out.append("| spot | x, y, w, h (canvas) | what it is |")
        out.append("|---|---|---|")
        for s in reg.SPOTS[view]:
            x, y, w, h = s["rect"]
            out.append("| %s | %d, %d, %d, %d | %s |" % (s["name"], x, y, w, h, s["note"]))
    return "\n".join(out) + "\n"


def main():
    for m in MODULES:
        m.build()
    art = os.path.join(ROOT, "content", "art")
    for rel, text in sorted(reg.FILES.items()):
        try:
            ET.fromstring(text)  # every picture must be well-formed XML
        except ET.ParseError as e:
            raise SystemExit("%s: %s" % (rel, e))
        if "<text" in text or "<image" in text or "Gradient" in text or "<filter" in text:
            raise SystemExit("%s uses something nanosvg does not draw" % rel)
        full = os.path.join(art, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as fh:
            fh.write(text)
    with open(os.path.join(art, "spots.json"), "w") as fh:
        json.dump(reg.SPOTS, fh, indent=1, sort_keys=True)
        fh.write("\n")
    # remove pictures that the script no longer draws
    known = set(reg.FILES)
    for dirpath, _, files in os.walk(art):
        for fn in files:
            rel = os.path.relpath(os.path.join(dirpath, fn), art)
            if fn.endswith(".svg") and rel not in known:
                os.remove(os.path.join(dirpath, fn))
    puzzles.write(ROOT)
    if "--docs" in sys.argv:
        doc = os.path.join(ROOT, "docs", "puzzles.md")
        text = open(doc).read()
        for key, body in (("spots", spot_tables()), ("answers", puzzles.summary())):
            begin = "<!-- %s:begin (written by scripts/art/make_art.py --docs) -->" % key
            end = "<!-- %s:end -->" % key
            a, b = text.index(begin), text.index(end)
            text = text[:a + len(begin)] + "\n" + body + text[b:]
        with open(doc, "w") as fh:
            fh.write(text)
    print("%d pictures, %d views with spots" % (len(reg.FILES), len(reg.SPOTS)))


if __name__ == "__main__":
    main()
