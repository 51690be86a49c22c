#!/usr/bin/env python3
"""Writes every generated file of the stage from content/stage/ and the drawing scripts: one command.

    python3 scripts/content/regenerate.py        # rewrites the committed generated files
    python3 scripts/content/regenerate.py OUT    # writes them under OUT instead

Runs the generators in order (each also refuses data it cannot use, and says where); the first that
fails stops the run with its message. Standard library only (the phrase generator runs Node.js).
"""
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GENERATORS = ["scripts/content/make_scenes.py", "scripts/art/make_art.py", "scripts/content/make_playthrough.py",
              "scripts/content/make_fixtures.py", "scripts/content/make_docs.py", "scripts/content/make_phrases.py",
              "bench/make_performance.py"]


def run(out=None):
    """Runs every generator (into `out` when given); returns (0, "") or (status, the failing one's output)."""
    for script in GENERATORS:
        done = subprocess.run([sys.executable, os.path.join(ROOT, script)] + ([out] if out else []), cwd=ROOT,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if done.returncode != 0:
            return done.returncode, "%s failed (status %d):\n%s" % (script, done.returncode, done.stdout.rstrip())
    return 0, ""


if __name__ == "__main__":
    status, message = run(os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else None)
    if status:
        print(message)
    sys.exit(status)
