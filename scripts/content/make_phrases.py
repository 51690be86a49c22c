#!/usr/bin/env python3
"""Writes content/phrases.json: every Japanese text the game shows, cut into phrases by budoux.

    python3 scripts/content/make_phrases.py        # rewrites content/phrases.json
    python3 scripts/content/make_phrases.py OUT    # writes OUT/content/phrases.json instead

Japanese is written without spaces, so the line-breaking rules let a line break between almost any
two characters, and a noun can end one line while its particle starts the next. The text layout
prefers to break between the phrases listed here (a phrase: a word with the particles and endings
that belong to it, as npm's budoux segments it), and breaks inside one only where a phrase is
wider than the line.

The texts are the Japanese strings of the scenes (content/scenes/) and the Japanese string literals
of the game's code (game/: the hints, the notices; engine/ads/: the test advertisements); the test suite (ContentLines in
tests/sdl/line_layout_test.cpp) fails when the game shows a Japanese text that has no entry. Needs Node.js: budoux is installed from
scripts/content/phrases/package-lock.json (npm ci) on first use.
"""
import fcntl
import json
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PACKAGE = os.path.join(ROOT, "scripts", "content", "phrases")
OUTPUT = os.path.join("content", "phrases.json")
MARK = "Written by scripts/content/make_phrases.py from the scenes and the game's texts: run it again after changing them."

JAPANESE = re.compile("[\u3040-\u30ff\u3400-\u9fff\uff00-\uffef]")
# A C++ string literal: no raw strings hold Japanese text in game/.
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
# The code whose string literals the game shows: the game's own texts and the test advertisements'.
CODE = ["game", os.path.join("engine", "ads")]
ESCAPES = {"n": "\n", "t": "\t", "\\": "\\", '"': '"', "'": "'"}


def scene_texts(root):
    found = set()

    def walk(value):
        if isinstance(value, str):
            if JAPANESE.search(value):
                found.add(value)
        elif isinstance(value, dict):
            for v in value.values():
                walk(v)
        elif isinstance(value, list):
            for v in value:
                walk(v)

    for dirpath, _, names in os.walk(os.path.join(root, "content", "scenes")):
        for name in sorted(names):
            if name.endswith(".json"):
                with open(os.path.join(dirpath, name), encoding="utf-8") as f:
                    walk(json.load(f))
    return found


def code_texts():
    found = set()
    for dirpath, _, names in (entry for folder in CODE for entry in os.walk(os.path.join(ROOT, folder))):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(dirpath, name)
            with open(path, encoding="utf-8") as f:
                source = f.read()
            for literal in LITERAL.findall(source):
                if not JAPANESE.search(literal):
                    continue
                def unescape(m):
                    if m.group(1) not in ESCAPES:
                        raise SystemExit("%s: the escape \\%s in a Japanese text is not read here" % (path, m.group(1)))
                    return ESCAPES[m.group(1)]
                found.add(re.sub(r"\\(.)", unescape, literal))
    return found


def run(command, **kwargs):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **kwargs)
    if result.returncode != 0:
        raise SystemExit("%s failed (status %d):\n%s" % (" ".join(command), result.returncode, result.stderr.strip()))
    return result.stdout


def ensure_budoux():
    if not shutil.which("node") or not shutil.which("npm"):
        raise SystemExit("make_phrases: needs Node.js and npm, which ./scripts/setup installs")
    installed = os.path.join(PACKAGE, "node_modules", ".package-lock.json")
    # Tests run generators at the same time (the tree's and a copy's); one npm ci at a time here.
    with open(os.path.join(PACKAGE, ".install-lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not os.path.isfile(installed) or os.path.getmtime(installed) < os.path.getmtime(os.path.join(PACKAGE, "package-lock.json")):
            run(["npm", "ci", "--no-audit", "--no-fund", "--prefer-offline"], cwd=PACKAGE)


def main():
    out_root = sys.argv[1] if len(sys.argv) > 1 else ROOT
    # The scenes as the scene generator has just written them there (the regenerate step runs it first).
    scenes = out_root if os.path.isdir(os.path.join(out_root, "content", "scenes")) else ROOT
    texts = sorted(scene_texts(scenes) | code_texts())
    ensure_budoux()
    phrases = json.loads(run(["node", os.path.join(PACKAGE, "phrases.js")], input=json.dumps(texts)))
    for text, parts in zip(texts, phrases):
        if "".join(parts) != text:
            raise SystemExit("budoux cut %r into %r, which is not the text" % (text, parts))
    path = os.path.join(out_root, OUTPUT)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write('{"generated": %s,\n "phrases": [\n' % json.dumps(MARK))
        f.write(",\n".join(" " + json.dumps(parts, ensure_ascii=False) for parts in phrases))
        f.write("\n]}\n")


if __name__ == "__main__":
    main()
