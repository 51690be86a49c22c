#!/usr/bin/env python3
"""Proves that a stage fact is one edit in content/stage/: in a copy of the tree, changes a dial's
answer, an item's picture, a hint's text and a spot's rectangle, one edit each, runs the regenerate
step there, and then holds the copy to what the test command holds the tree to.

    python3 scripts/content/check_one_edit.py MOONBAY

MOONBAY is the built program. In the copy: the generated files match their scripts, every edit
reached what the player sees (the scene's answer, item picture, hint row and spot, the docs' answer),
`MOONBAY --check` passes, and the playthrough written there plays through on the copy's content
(every command answers ok, every tap clicks what it names, every state and text expectation holds).
Prints the first thing that fails and exits 1, or one line and exits 0. Standard library only.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
# game/ and engine/ads/ for the Japanese texts of the code, which the phrase table covers too; the
# bench's results for the performance page, which the regenerate step writes as well.
COPIED = ["content", "scripts", "docs", "game", "engine/ads", "bench/make_performance.py", "bench/results",
          "tests/e2e/playthrough.script", "tests/fixtures/stage_house"]
PHRASES = os.path.join("scripts", "content", "phrases")

NEW_ANSWER = [1, 2]                       # the cake's height: 12 where it was 14
NEW_ICON = "items/sugar.svg"              # Item001's picture, under another name
NEW_HINT = "Look closely at the cake stand on the table."
NEW_RECT = [380, 560, 260, 270]           # the first room's chest spot, a little larger

# (file under content/stage, the text as committed, the text after the edit): one edit of each kind.
EDITS = [
    ("puzzles.json", '"answers": [1, 4],', '"answers": %s,' % json.dumps(NEW_ANSWER)),
    ("items.json", '"icon": "items/item01.svg"', '"icon": "%s"' % NEW_ICON),
    ("hints.json", '"en": "Examine the cake stand on the table."', '"en": "%s"' % NEW_HINT),
    ("spots.json", '"note": "zoom 01_01_02", "rect": [390, 570, 250, 260]',
     '"note": "zoom 01_01_02", "rect": %s' % json.dumps(NEW_RECT)),
]


class Failed(Exception):
    pass


def copy_tree(to):
    for rel in COPIED:
        src, dst = os.path.join(ROOT, rel), os.path.join(to, rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        if os.path.isdir(src):
            shutil.copytree(src, dst, ignore=shutil.ignore_patterns("__pycache__", "node_modules"))
        else:
            shutil.copy2(src, dst)
    # The copy's phrase generator runs the tree's budoux rather than installing its own.
    sys.path.insert(0, os.path.join(ROOT, "scripts", "content"))
    import make_phrases  # noqa: E402
    make_phrases.ensure_budoux()
    os.symlink(os.path.join(ROOT, PHRASES, "node_modules"), os.path.join(to, PHRASES, "node_modules"))


def edit(root, name, old, new):
    path = os.path.join(root, "content", "stage", name)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if text.count(old) != 1:
        raise Failed("content/stage/%s: the fact to change (%s) is not there once; update %s" % (name, old, __file__))
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new))


def run(args, cwd, what, stdin=None):
    done = subprocess.run(args, cwd=cwd, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        raise Failed("%s failed (status %d):\n%s" % (what, done.returncode, done.stdout.rstrip()[-3000:]))
    return done.stdout


def objects(path):
    """Every object of a generated scene file, with its path from the file's roots."""
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    out = {}

    def walk(items, base):
        for o in items:
            if "name" in o:
                out[base + "/" + o["name"]] = o
                walk(o.get("children", []), base + "/" + o["name"])
    walk(doc["objects"], "")
    return out


def component(obj, kind):
    for c in obj.get("components", []):
        if c.get("type") == kind:
            return c
    raise Failed("%s has no %s component" % (obj.get("name"), kind))


def expect(what, got, want):
    if got != want:
        raise Failed("after the edit, %s is %s; the edit says %s" % (what, json.dumps(got), json.dumps(want)))


def edits_reached_the_player(root):
    scenes = os.path.join(root, "content", "scenes")
    area01 = objects(os.path.join(scenes, "moonbay", "area01.json"))
    check = component(area01["/V01_03_03_01/Input/Check"], "LogicCheckBaseButton")
    expect("the cake lock's answer in the scene", check["answers"], NEW_ANSWER)
    x, y, w, h = NEW_RECT
    expect("the first room's chest spot in the scene", area01["/V01_01/Chest"]["rect"], [x, y - 100, w, h])
    dialogs = objects(os.path.join(scenes, "moonbay", "dialogs.json"))
    expect("the first hint row's English hint", component(dialogs["/HintDialog"], "VornHintDialog")["rows"][0]["eHint"],
           NEW_HINT)
    stage = objects(os.path.join(scenes, "moonbay.json"))
    images = [c["itemImages"] for o in stage.values() for c in o.get("components", []) if "itemImages" in c]
    expect("Item001's picture in the scene", images[0][0] if images else None, "art/" + NEW_ICON)
    if not os.path.isfile(os.path.join(root, "content", "art", NEW_ICON)):
        raise Failed("content/art/%s: Item001's new picture was not drawn" % NEW_ICON)
    with open(os.path.join(root, "docs", "puzzles.md"), encoding="utf-8") as f:
        if "- **Answer: %s**" % ", ".join(map(str, NEW_ANSWER)) not in f.read():
            raise Failed("docs/puzzles.md: step 1's answer line does not give the new answer")


def pointer(doc, path):
    for part in path.split("/")[1:]:
        part = part.replace("~1", "/").replace("~0", "~")
        if isinstance(doc, list):
            doc = doc[int(part)] if part.isdigit() and int(part) < len(doc) else None
        elif isinstance(doc, dict):
            doc = doc.get(part)
        else:
            return None
    return doc


def play(root, moonbay, saves):
    """Plays the copy's playthrough script on the copy's content; each expectation is a `state` asked there."""
    commands, checks = [], []
    with open(os.path.join(root, "tests", "e2e", "playthrough.script"), encoding="utf-8") as f:
        for n, line in enumerate(f.read().splitlines(), 1):
            if line.startswith("#> state ") or line.startswith("#> text "):
                kind, rest = line[3:].split(" ", 1)
                subject, want = rest.split(" == ", 1)
                checks.append((n, line, kind, subject, json.loads(want)))
                commands.append("state")
            elif line and not line.startswith("#"):
                checks.append((n, line, "command", line, None))
                commands.append(line)
    out = run([moonbay, "--headless", "--content", os.path.join(root, "content"), "--save-dir", saves], root,
              "the playthrough", "\n".join(commands) + "\n").splitlines()
    if len(out) < len(commands):
        raise Failed("the playthrough stopped after %d of %d commands" % (len(out), len(commands)))
    for (n, line, kind, subject, want), answer in zip(checks, map(json.loads, out)):
        where = "tests/e2e/playthrough.script:%d: %s" % (n, line)
        if not answer.get("ok"):
            raise Failed("%s: %s" % (where, json.dumps(answer)))
        if kind == "command" and line.startswith("tap ") and answer.get("hit") != line[4:]:
            raise Failed("%s clicked %s" % (where, json.dumps(answer.get("hit"))))
        if kind == "state" and pointer(answer, subject) != want:
            raise Failed("%s, but it is %s" % (where, json.dumps(pointer(answer, subject))))
        if kind == "text":
            shown = [t["text"] for t in answer.get("texts", []) if t["path"] == subject]
            if shown[:1] != [want]:
                raise Failed("%s, but it shows %s" % (where, json.dumps(shown)))
    return len(commands)


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2].strip())
        return 2
    moonbay = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="moonbay-one-edit-") as work:
        root = os.path.join(work, "tree")
        try:
            copy_tree(root)
            for name, old, new in EDITS:
                edit(root, name, old, new)
            scripts = os.path.join(root, "scripts", "content")
            run([sys.executable, os.path.join(scripts, "regenerate.py")], root, "the regenerate step")
            run([sys.executable, os.path.join(scripts, "check_generated.py")], root, "the generated-files check")
            edits_reached_the_player(root)
            run([moonbay, "--check", "--content", os.path.join(root, "content")], root, "moonbay --check")
            played = play(root, moonbay, os.path.join(work, "saves"))
        except Failed as e:
            print(e)
            return 1
    print("one edit each of an answer, an item picture, a hint text and a spot rect: regenerated, checked, "
          "played through (%d commands)" % played)
    return 0


if __name__ == "__main__":
    sys.exit(main())
