#!/usr/bin/env python3
"""Writes the tables of docs/performance.md from the committed results in bench/results/.

    python3 bench/make_performance.py            # rewrites the tables of docs/performance.md
    python3 bench/make_performance.py OUT        # writes OUT/docs/performance.md instead
    python3 bench/make_performance.py --merge native|browser ROWS --command CMD --machine TEXT \\
        --load-before X --load-after Y           # a run's rows into bench/results/, then the page

./scripts/bench and ./scripts/web bench merge their runs: the rows a run measured replace those of
the same key, with the run's command, machine and load beside them; a row the run did not measure
(a filtered run) keeps its earlier figure and run. Each table sits between `<!-- NAME:begin (...) -->`
and `<!-- NAME:end -->`; the prose around them is hand-written and kept as it is. Standard library
only.
"""
import argparse
import json
import os
import re
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
RESULTS = os.path.join(ROOT, "bench", "results")
DOC = os.path.join("docs", "performance.md")
SIDES = ("native", "browser")
MARK = "written by bench/make_performance.py from bench/results/"


def results_path(side):
    return os.path.join(RESULTS, side + ".json")


def load(side):
    with open(results_path(side), encoding="utf-8") as f:
        return json.load(f)


def cell(text):
    return str(text).replace("|", "\\|").replace("\n", " ")


def runs_table(sides):
    rows = ["| run | command | machine | load average (start → end) | note |", "|---|---|---|---|---|"]
    for side in SIDES:
        for run in sides[side]["runs"]:
            rows.append("| %s | `%s` | %s | %s → %s | %s |" % (run["id"], cell(run["command"]), cell(run["machine"]),
                                                             run["loadBefore"], run["loadAfter"], cell(run.get("note", ""))))
    return "\n".join(rows) + "\n"


def figures_table(sides):
    rows = ["| Figure | Goal | Measured | Both sides / context | Goal met | Run |", "|---|---|---|---|---|---|"]
    for side in SIDES:
        for r in sides[side]["rows"]:
            rows.append("| %s | %s | %s | %s | %s | %s |" % tuple(
                cell(r[k]) for k in ("figure", "goal", "measured", "sides", "verdict", "run")))
    return "\n".join(rows) + "\n"


def replace_section(text, name, body):
    pattern = re.compile(r"(<!-- %s:begin \(%s\) -->\n).*?(<!-- %s:end -->)" % (name, re.escape(MARK), name), re.S)
    if not pattern.search(text):
        sys.exit("make_performance: %s has no %s section (<!-- %s:begin (%s) --> ... <!-- %s:end -->)"
                 % (DOC, name, name, MARK, name))
    return pattern.sub(lambda m: m.group(1) + body + m.group(2), text)


def write_doc(out_root):
    sides = {side: load(side) for side in SIDES}
    with open(os.path.join(ROOT, DOC), encoding="utf-8") as f:
        text = f.read()
    text = replace_section(text, "runs", runs_table(sides))
    text = replace_section(text, "figures", figures_table(sides))
    target = os.path.join(out_root, DOC)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "w", encoding="utf-8") as f:
        f.write(text)


def commit_name():
    try:
        sha = subprocess.run(["git", "rev-parse", "--short=12", "HEAD"], cwd=ROOT, capture_output=True, text=True,
                             check=True).stdout.strip()
        dirty = subprocess.run(["git", "status", "--porcelain", "--untracked-files=no"], cwd=ROOT,
                               capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "a tree outside git"
    return "at %s%s" % (sha, " with changes" if dirty else "")


def merge(side, rows_file, args):
    with open(rows_file, encoding="utf-8") as f:
        rows = json.load(f)
    if isinstance(rows, dict):  # the browser bench's file: its rows beside its raw figures
        args.machine = args.machine or rows.get("machine", "")
        args.load_before = args.load_before or rows.get("loadBefore", "")
        args.load_after = args.load_after or rows.get("loadAfter", "")
        rows = rows.get("rows", [])
    if not rows:
        print("make_performance: %s holds no rows; nothing merged" % rows_file)
        return
    data = load(side)
    prefix = side[0].upper()
    numbers = [int(r["id"][1:]) for r in data["runs"]]
    run_id = "%s%d" % (prefix, max(numbers, default=0) + 1)
    by_key = {r["key"]: r for r in data["rows"]}
    for r in rows:
        for field in ("key", "figure", "goal", "measured", "sides", "verdict"):
            if field not in r:
                sys.exit("make_performance: %s: a row without %r: %s" % (rows_file, field, r))
        by_key[r["key"]] = dict(r, run=run_id)
    # Rows keep their order; a new key goes last.
    order = [r["key"] for r in data["rows"]] + [r["key"] for r in rows if r["key"] not in {x["key"] for x in data["rows"]}]
    data["rows"] = [by_key[k] for k in order]
    data["runs"].append({"id": run_id, "command": args.command, "machine": args.machine,
                         "loadBefore": args.load_before, "loadAfter": args.load_after, "note": commit_name()})
    used = {r["run"] for r in data["rows"]}
    data["runs"] = [run for run in data["runs"] if run["id"] in used]
    with open(results_path(side), "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print("make_performance: %d rows of run %s merged into bench/results/%s.json" % (len(rows), run_id, side))


def main():
    parser = argparse.ArgumentParser(prog="bench/make_performance.py")
    parser.add_argument("out", nargs="?", default=ROOT)
    parser.add_argument("--merge", nargs=2, metavar=("SIDE", "ROWS"))
    parser.add_argument("--command", default="")
    parser.add_argument("--machine", default="")
    parser.add_argument("--load-before", default="")
    parser.add_argument("--load-after", default="")
    args = parser.parse_args()
    if args.merge:
        side, rows_file = args.merge
        if side not in SIDES:
            sys.exit("make_performance: --merge takes native or browser, not %r" % side)
        merge(side, rows_file, args)
    write_doc(args.out)


if __name__ == "__main__":
    main()
