#!/usr/bin/env python3
"""Proves the committed generated files are what their scripts write from the data folder.

    python3 scripts/content/check_generated.py
    python3 scripts/content/check_generated.py --moonbay build/moonbay   # the pages the game prints too

Runs the generators (scripts/content/regenerate.py; the performance page's too) into a temporary folder and compares every
file they write with the committed one; a committed file that no generator writes any more (a
picture or scene left behind) counts too, and so does a JSON file under content/ that is not plain
JSON. With --moonbay BINARY, the pages the game prints itself (`moonbay OPTION > FILE`) are compared
too. Prints the first difference and exits 1, or prints one line and exits 0. Standard library only
(the phrase generator runs Node.js).
"""
import json
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True   # no __pycache__ beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import regenerate  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
# Pages the game itself prints (`moonbay OPTION > FILE`), checked when the binary is given.
PRINTED = [("docs/headless.md", ["--commands"])]
# Folders whose files of these kinds are all generated: anything there that the run did not write is stale.
OWNED = [("content/scenes", ".json"), ("content/art", ".svg")]


def files_under(root, folder, suffix):
    found = set()
    for dirpath, _, names in os.walk(os.path.join(root, folder)):
        for name in names:
            if name.endswith(suffix):
                found.add(os.path.relpath(os.path.join(dirpath, name), root))
    return found


def first_difference(rel, committed, regenerated):
    with open(committed, encoding="utf-8", errors="replace") as f:
        a = f.read().splitlines()
    with open(regenerated, encoding="utf-8", errors="replace") as f:
        b = f.read().splitlines()
    for n, (x, y) in enumerate(zip(a, b), 1):
        if x != y:
            for i, (p, q) in enumerate(zip(x, y)):
                if p != q:
                    break
            else:
                i = min(len(x), len(y))
            start = max(0, i - 30)
            return ("%s:%d:%d: the committed file differs from what its script writes\n  committed:   %s\n"
                    "  regenerated: %s" % (rel, n, i + 1, x[start:i + 50], y[start:i + 50]))
    n = min(len(a), len(b)) + 1
    longer = "committed" if len(a) > len(b) else "regenerated"
    extra = (a if len(a) > len(b) else b)[n - 1]
    return "%s:%d: only the %s file goes on: %s" % (rel, n, longer, extra[:80])


def first_json_fault(folder):
    """Every JSON file under `folder` is plain JSON (what jq, editors and json.tool read), or the first that is not."""
    for rel in sorted(files_under(ROOT, folder, ".json")):
        try:
            with open(os.path.join(ROOT, rel), encoding="utf-8") as f:
                json.load(f)
        except ValueError as e:
            return "%s: not plain JSON (%s)" % (rel, e)
    return None


def main():
    args = sys.argv[1:]
    moonbay = args[args.index("--moonbay") + 1] if "--moonbay" in args[:-1] else None
    fault = first_json_fault("content")
    if fault:
        print(fault)
        return 1
    with tempfile.TemporaryDirectory(prefix="moonbay-generated-") as out:
        status, message = regenerate.run(out)
        if status:
            print(message)
            return 1
        for rel, options in PRINTED if moonbay else []:
            run = subprocess.run([moonbay] + options, cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            if run.returncode != 0:
                print("%s %s failed (status %d):\n%s" % (moonbay, " ".join(options), run.returncode,
                                                      run.stderr.decode(errors="replace").rstrip()))
                return 1
            os.makedirs(os.path.dirname(os.path.join(out, rel)), exist_ok=True)
            with open(os.path.join(out, rel), "wb") as f:
                f.write(run.stdout)
        written = set()
        for dirpath, _, names in os.walk(out):
            for name in names:
                written.add(os.path.relpath(os.path.join(dirpath, name), out))
        for rel in sorted(written):
            committed = os.path.join(ROOT, rel)
            if not os.path.isfile(committed):
                print("%s: written by the generators but not committed" % rel)
                return 1
            with open(committed, "rb") as f, open(os.path.join(out, rel), "rb") as g:
                if f.read() != g.read():
                    print(first_difference(rel, committed, os.path.join(out, rel)))
                    return 1
        for folder, suffix in OWNED:
            stale = sorted(files_under(ROOT, folder, suffix) - written)
            if stale:
                print("%s: committed, but no generator writes it any more" % stale[0])
                return 1
    print("%d generated files match their scripts" % len(written))
    if not moonbay:
        print("not checked without --moonbay BINARY: " + ", ".join(rel for rel, _ in PRINTED))
    return 0


if __name__ == "__main__":
    sys.exit(main())
