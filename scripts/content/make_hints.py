#!/usr/bin/env python3
"""Writes the hint tree's table of the game from content/stage/hints.json.

    python3 scripts/content/make_hints.py [ROOT]

Writes game/stage/stage_hint_table.cpp (kStageHintRows): for every row its
pass (the items got or used, the flags cleared) and its hint and answer in
both languages. `ROOT` writes under ROOT instead (the generated-files test
compares that with the committed file). Refuses a row that names an item or
flag the stage does not have, a row without both languages, a passless row
before the last, or a last row that can be passed. Standard library only.
"""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
STAGE = os.path.join(ROOT, "content", "stage")
OUT = "game/stage/stage_hint_table.cpp"
KINDS = {"got": ("Got", "item", "ItemTypes", "items.json"), "used": ("Used", "item", "ItemTypes", "items.json"),
         "cleared": ("Cleared", "flag", "LogicFlags", "flags.json")}
MAX_PASSES = 2   # StageHintRow::passes


def load(name):
    with open(os.path.join(STAGE, name), encoding="utf-8") as f:
        return json.load(f)


def literal(text):
    # JSON's string escapes are C++'s for every character a hint can hold.
    return json.dumps(text, ensure_ascii=False)


def rows_of(hints, items, flags):
    known = {"items.json": items, "flags.json": flags}
    problems, out = [], []
    rows = hints["hints"]
    for n, row in enumerate(rows, 1):
        where = "content/stage/hints.json: row %d" % n
        if row.get("step") != n:
            problems.append("%s: step is %r; rows are numbered 1, 2, ... in order" % (where, row.get("step")))
        passes = []
        for key, names in sorted(row.get("passedWhen", {}).items()):
            if key not in KINDS:
                problems.append("%s: passedWhen has %r; it takes %s" % (where, key, ", ".join(sorted(KINDS))))
                continue
            kind, field, enum, table = KINDS[key]
            for name in names:
                if name not in known[table]:
                    problems.append("%s: %s names %s, which %s does not list" % (where, key, name, table))
                passes.append((kind, field, enum, name))
        if len(passes) > MAX_PASSES:
            problems.append("%s: %d passes; a row holds at most %d" % (where, len(passes), MAX_PASSES))
        last = n == len(rows)
        if last and passes:
            problems.append("%s: the last row is shown once all before it pass, so it has no passedWhen" % where)
        if not last and not passes:
            problems.append("%s: no passedWhen; only the last row is never passed" % where)
        texts = []
        for part in ("hint", "answer"):
            value = row.get(part, {} if part == "answer" else None)
            if not isinstance(value, dict) or (part == "hint" or value) and not (value.get("ja") and value.get("en")):
                problems.append("%s: %s needs both \"ja\" and \"en\"" % (where, part))
                value = {}
            texts.append((value.get("ja", ""), value.get("en", "")))
        out.append((n, passes, texts))
    if problems:
        raise SystemExit("\n".join(problems))
    return out


def cpp(rows):
    lines = ["// Written by scripts/content/make_hints.py from content/stage/hints.json: edit that, then run it again.",
             '#include "game/stage/stage_hint_rows.h"', "",
             "using K = StageHintPass::Kind;", "",
             "const std::array<StageHintRow, %d> kStageHintRows{{" % len(rows)]
    for n, passes, ((jh, eh), (ja, ea)) in rows:
        entries = ["{K::%s, %s}" % (kind, "ItemTypes::%s" % name if field == "item" else
                                    "ItemTypes::None, LogicFlags::%s" % name)
                   for kind, field, _, name in passes]
        lines.append("    // %d" % n)
        lines.append("    {{{%s}}," % ", ".join(entries))
        lines += ["     %s," % literal(t) for t in (jh, eh, ja)]
        lines.append("     %s}," % literal(ea))
    lines.append("}};")
    return "\n".join(lines) + "\n"


def main():
    root = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ROOT
    items = {i["item"] for i in load("items.json")["items"]}
    flags = {f["flag"] for f in load("flags.json")["flags"]}
    text = cpp(rows_of(load("hints.json"), items, flags))
    path = os.path.join(root, OUT)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
