"""The pictures drawn over a view while a state of the store holds.

content/stage/states.json lists them per view, in drawing order: an opened
drawer of a chest seen from the room, a placed gear, the lit fire, with the
flag or item status each one waits for; scripts/art/make_art.py draws them as
views/vCODE_NAME.svg and fails when its drawings and the list disagree. Each
becomes a child of its view with a StateShown component, under the view's
spots, taking no taps.
"""
VIEW_TOP = 100   # the view's top on the canvas: the list's rects are canvas rects, like spots.json's
CONDITION_FIELDS = ("logicFlag", "flagSet", "itemType", "itemStatuses")


def children(states, code):
    """The state pictures of view `code`, in drawing order, as scene objects."""
    out = []
    for entry in states.get(code, []):
        x, y, w, h = entry["rect"]
        shown = {"type": "StateShown"}
        shown.update({k: entry[k] for k in CONDITION_FIELDS if k in entry})
        out.append({"name": "State_" + entry["name"], "rect": [x, y - VIEW_TOP, w, h],
                    "components": [{"type": "Image", "sprite": "art/views/v%s_%s.svg" % (code, entry["name"]),
                                   "tapTarget": False}, shown]})
    return out
