#!/usr/bin/env python3
"""Writes the tables of docs/puzzles.md from the stage's data folder, content/stage/.

    python3 scripts/content/make_docs.py          # rewrites the generated tables of docs/puzzles.md
    python3 scripts/content/make_docs.py OUT      # writes OUT/docs/puzzles.md instead

Each table sits between `<!-- NAME:begin (...) -->` and `<!-- NAME:end -->`; the prose around them
is hand-written and kept as it is, but for each puzzle's "- **Answer:" line, which is rewritten from
puzzles.json. Standard library only.
"""
import json
import os
import sys

sys.dont_write_bytecode = True   # no __pycache__ beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_scenes as scenes  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
STAGE = os.path.join(ROOT, "content", "stage")
DOC = os.path.join("docs", "puzzles.md")


def load(name):
    with open(os.path.join(STAGE, name), encoding="utf-8") as f:
        return json.load(f)


# Where each item is found and used and each flag set and read, as the built scenes have them.
GOT, USED, FLAG_USES = scenes.derived_tables()
DIALOG = "item dialog"   # an item no view gives or takes is made or used by the item dialog's recipes (its code)


def flags():
    data = load("flags.json")
    rows = ["| flag | set in | read in (scene data) | use |", "|---|---|---|---|"]
    for f in data["flags"]:
        uses = FLAG_USES.get(f["flag"], {"set": set(), "read": set()})
        rows.append("| %s | %s | %s | %s |" % (f["flag"], ", ".join(sorted(uses["set"])) or "code",
                                              ", ".join(sorted(uses["read"])) or "code", f["use"]))
    return "\n".join(rows) + "\n\n" + data["unused"] + "\n"


def views():
    rows = ["| view | left | right | down | zoom spots |", "|---|---|---|---|---|"]
    for code, v in sorted(load("views.json").items()):
        zooms = ", ".join("%s → %s" % (spot, dest) for spot, dest in v.get("zooms", {}).items())
        rows.append("| %s | %s | %s | %s | %s |" % (code, v.get("left", ""), v.get("right", ""), v.get("down", ""), zooms))
    return "\n".join(rows) + "\n"


def steps():
    rows = ["| step | where (views) | needs → gives | what the player does |", "|---|---|---|---|"]
    for s in load("steps.json")["steps"]:
        rows.append("| %d | %s | %s → %s | %s |" % (s["step"], s["where"], s["needs"], s["gives"], s["does"]))
    return "\n".join(rows) + "\n"


def items():
    listed = load("items.json")["items"]
    half = (len(listed) + 1) // 2
    rows = ["| item | icon | item | icon |", "|---|---|---|---|"]
    for i in range(half):
        left = listed[i]
        right = listed[i + half] if i + half < len(listed) else None
        cells = ["%s %s" % (left["item"], left["name"]), left["icon"]]
        cells += ["%s %s" % (right["item"], right["name"]), right["icon"]] if right else ["", ""]
        rows.append("|" + "|".join(" %s " % c if c else " " for c in cells) + "|")
    rows += ["", "| item | found in | used in |", "|---|---|---|"]
    rows += ["| %s %s | %s | %s |" % (it["item"], it["name"], ", ".join(sorted(GOT.get(it["item"], ()))) or DIALOG,
                                      ", ".join(sorted(USED.get(it["item"], ()))) or DIALOG)
             for it in listed]
    return "\n".join(rows) + "\n"


def answers():
    rows = ["| step | view | flag | kind | dials | answer (index per dial, or order) |", "|---|---|---|---|---|---|"]
    for p in load("puzzles.json")["puzzles"]:
        n = len(p.get("dials", p.get("buttons", [])))
        rows.append("| %d | %s | %s | %s | %d | %s |" % (p["step"], p["view"], p["flag"], p["kind"], n,
                                                          ", ".join(str(a) for a in p["answers"])))
    return "\n".join(rows) + "\n"


def spots():
    out = []
    data = load("spots.json")
    for view in sorted(data):
        out.append("\n**%s**\n" % view)
        out.append("| spot | x, y, w, h (canvas) | what it is | gives, takes, sets (controller field: item or flag) |")
        out.append("|---|---|---|---|")
        for s in data[view]:
            x, y, w, h = s["rect"]
            wiring = "; ".join("%s %s" % (key, ", ".join("%s: %s" % kv for kv in s[key].items()))
                               for key in ("gives", "takes", "sets") if key in s)
            out.append("| %s | %d, %d, %d, %d | %s | %s |" % (s["name"], x, y, w, h, s["note"], wiring))
    return "\n".join(out) + "\n"


ANSWER_MARK = "<!-- written by scripts/content/make_docs.py from puzzles.json -->"


def stem(picture):
    """art/dials/sugar_star.svg -> star: the value a picture dial shows."""
    return os.path.splitext(os.path.basename(picture))[0].split("_", 1)[-1]


def readings(p):
    """What each answer shows the player, dial by dial (or button by button)."""
    kind, out = p["kind"], []
    if kind == "OrderLogicButton":
        by_type = {b["type"]: b for b in p["buttons"]}
        for a in p["answers"]:
            out.append(", ".join(str(v) for k, v in by_type[a].items() if k != "type"))
        return out
    for dial, a in zip(p["dials"], p["answers"]):
        if kind == "ImageLogicButton":
            out.append(stem(dial["sprites"][a]))
        elif kind == "LetterLogicButton":
            out.append("%s %s" % (dial["name"], dial["letters"][a]))
        elif kind == "RoundLogicButton":
            out.append("%s %d°" % (stem(dial["target"]), dial["degrees"][a][2]))
        elif kind == "ScaleLogicButton":
            out.append("%s ×%g" % (stem(dial["target"]), dial["scales"][a][0]))
        elif kind == "MoveLogicButton":
            out.append("%s %d" % (dial["name"], a))
        elif kind == "ColorLogicButton":
            # Two colours read as light and dark: the cue that holds for every kind of colour vision.
            lightness = [0.2126 * r + 0.7152 * g + 0.0722 * b for r, g, b, _ in dial["colors"]]
            names = {max(lightness): "light", min(lightness): "dark"} if len(lightness) == 2 else {}
            out.append(names.get(lightness[a], "colour %d" % a))
        else:
            raise SystemExit("content/stage/puzzles.json: step %d: no reading for the kind %s" % (p["step"], kind))
    return out


def answer_lines(text):
    """Each puzzle's section ("### Step N — ...") carries its answer as one generated line."""
    by_step = {p["step"]: p for p in load("puzzles.json")["puzzles"]}
    lines, step, seen = text.split("\n"), None, set()
    for i, line in enumerate(lines):
        if line.startswith("### Step "):
            step = int(line.split()[2])
        elif line.startswith("- **Answer:"):
            if step not in by_step:
                raise SystemExit("%s:%d: an answer under step %s, which puzzles.json has no puzzle for" % (DOC, i + 1, step))
            p = by_step[step]
            lines[i] = "- **Answer: %s** (%s). %s" % (", ".join(str(a) for a in p["answers"]),
                                                      "; ".join(readings(p)), ANSWER_MARK)
            seen.add(step)
    missing = sorted(set(by_step) - seen)
    if missing:
        raise SystemExit("%s: no \"- **Answer:\" line under the section of step %s" % (DOC, ", ".join(map(str, missing))))
    return "\n".join(lines)


SECTIONS = (("flags", flags), ("views", views), ("steps", steps), ("items", items), ("answers", answers), ("spots", spots))


def main():
    out = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ROOT
    with open(os.path.join(ROOT, DOC), encoding="utf-8") as f:
        text = f.read()
    for key, table in SECTIONS:
        begin = "<!-- %s:begin (written by scripts/content/make_docs.py from content/stage/) -->" % key
        end = "<!-- %s:end -->" % key
        if begin not in text or end not in text:
            raise SystemExit("%s: the markers of the %s table are missing (%s ... %s)" % (DOC, key, begin, end))
        a, b = text.index(begin), text.index(end)
        text = text[:a + len(begin)] + "\n" + table() + text[b:]
    text = answer_lines(text)
    path = os.path.join(out, DOC)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
