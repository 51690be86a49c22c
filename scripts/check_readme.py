#!/usr/bin/env python3
"""Runs every command of README.md that is marked runnable, as written, and fails on the first
that does not work.

    python3 scripts/check_readme.py [--binary MOONBAY]

A runnable block is fenced with the info string `sh runnable`; each block runs as one bash script
(errexit, pipefail) from a folder that mirrors the repository, so the README's relative paths
hold, with `build/moonbay` standing for MOONBAY (default: build/moonbay itself; the test suite
passes the program of the build it tests). Without a display (SDL's dummy drivers) and with a
private HOME, so no command touches the user's saves. A block fails when it exits non-zero, takes
longer than a minute, or answers a headless command with "ok": false. Standard library only.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
FENCE = re.compile(r"^```(.*)$")
MARK = "sh runnable"


def blocks(path):
    """(line of the fence, the block's text) for every runnable block."""
    found, body, start, inside = [], None, 0, False
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for n, line in enumerate(lines, 1):
        fence = FENCE.match(line)
        if not fence:
            if inside and body is not None:
                body.append(line)
        elif inside:
            if body is not None:
                found.append((start, "\n".join(body) + "\n"))
            inside = False
        else:
            info = fence.group(1).strip()
            if "runnable" in info and info != MARK:
                sys.exit("README.md:%d: a fence marked %r; runnable blocks are fenced ```%s" % (n, info, MARK))
            inside, start, body = True, n, ([] if info == MARK else None)
    return found


def mirror(work, binary):
    for name in os.listdir(ROOT):
        if name != "build" and not name.startswith("."):
            os.symlink(os.path.join(ROOT, name), os.path.join(work, name))
    os.makedirs(os.path.join(work, "build"))
    os.symlink(binary, os.path.join(work, "build", "moonbay"))


def refused(output):
    for line in output.splitlines():
        if line.startswith("{"):
            try:
                answer = json.loads(line)
            except ValueError:
                continue
            if answer.get("ok") is False:
                return line
    return None


def main():
    parser = argparse.ArgumentParser(prog="scripts/check_readme.py")
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "moonbay"))
    args = parser.parse_args()
    readme = os.path.join(ROOT, "README.md")
    runnable = blocks(readme)
    if not runnable:
        print("README.md: no block fenced ```%s" % MARK)
        return 1
    with tempfile.TemporaryDirectory(prefix="moonbay-readme-") as work:
        tree = os.path.join(work, "tree")
        home = os.path.join(work, "home")
        os.makedirs(tree)
        os.makedirs(home)
        mirror(tree, os.path.abspath(args.binary))
        env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"), SDL_VIDEODRIVER="dummy",
                   SDL_AUDIODRIVER="dummy", TMPDIR=work)
        env.pop("MOONBAY_SAVE_DIR", None)
        for line, text in runnable:
            try:
                run = subprocess.run(["bash", "-e", "-o", "pipefail", "-c", text], cwd=tree, env=env,
                                     capture_output=True, text=True, timeout=60)
            except subprocess.TimeoutExpired:
                print("README.md:%d: the block did not finish within 60 s:\n%s" % (line, text))
                return 1
            output = run.stdout + run.stderr
            if run.returncode != 0:
                print("README.md:%d: the block exited %d:\n%s--- its output ends:\n%s"
                      % (line, run.returncode, text, "\n".join(output.splitlines()[-15:])))
                return 1
            answer = refused(run.stdout)
            if answer:
                print("README.md:%d: a command of the block was refused: %s\n%s" % (line, answer, text))
                return 1
    print("%d runnable blocks of README.md work as written" % len(runnable))
    return 0


if __name__ == "__main__":
    sys.exit(main())
