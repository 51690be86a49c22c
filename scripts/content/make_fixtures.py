#!/usr/bin/env python3
"""Writes the parts of the stage tests' fixture that come from the stage's data folder.

    python3 scripts/content/make_fixtures.py [ROOT]

tests/fixtures/stage_house is a small hand-written house with every stage controller; its hint
dialog, tests/fixtures/stage_house/scenes/hint_dialog.json, holds the stage's hint rows and is
written here from content/stage/hints.json (through make_scenes.py's reading of it), so that the
hint tree's test drives the rows the game ships. `ROOT` writes under ROOT instead (the
generated-files test). Standard library only.
"""
import json
import os
import sys

sys.dont_write_bytecode = True   # no __pycache__ beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_scenes as scenes  # noqa: E402

OUT = "tests/fixtures/stage_house/scenes/hint_dialog.json"
MARK = "Written by scripts/content/make_fixtures.py from content/stage/hints.json: edit that, then run it again."


def hint_dialog():
    """The fixture's hint dialog: the confirmation's yes button, the two labels, the answer and close buttons."""
    h = "/Game/HintDialog"
    yes = scenes.obj("Yes", [100, 500, 150, 80], [
        {"type": "HintYesButton", "hintDialog": h}, {"type": "Image"},
        scenes.button(scenes.call(h + "/Confirm/Yes", "OnClicked", "HintYesButton"))])
    hint = scenes.obj("Hint", None, [], [
        scenes.obj("HintText", [20, 20, 560, 200], [{"type": "Text"}]),
        scenes.obj("AnswerText", [20, 240, 560, 200], [{"type": "Text"}]),
        scenes.obj("AnswerButton", [100, 500, 150, 80], [{"type": "Image"}]),
        scenes.obj("Close", None, [{"type": "Image"}], position=[0, 250], size=[150, 80])], fill=True)
    return scenes.obj("HintDialog", [60, 200, 600, 700], [
        {"type": "VornHintDialog", "confirmHintUI": h + "/Confirm", "hintUI": h + "/Hint",
         "hintText": h + "/Hint/HintText", "answerText": h + "/Hint/AnswerText",
         "answerButton": h + "/Hint/AnswerButton", "closeButton": h + "/Hint/Close", "rows": scenes.hint_rows()}],
        [scenes.obj("Confirm", None, [], [yes], fill=True), hint])


def main():
    root = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else scenes.ROOT
    path = os.path.join(root, OUT)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps({"generated": MARK, "objects": [hint_dialog()]}, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
