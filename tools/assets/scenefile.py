"""Writing scene files (*.csb): our JSON node trees with timelines.

The format is documented in engine/content/README.md. Scene descriptions build their
tree with the small constructors below (positions in the parent's node space, design
units, y up) and their animations with `Timeline`.
"""
import json

FORMAT = "lagoonette-scene"
VERSION = 1

_FIELD_NAMES = {
    "pos": "position", "position": "position", "anchor": "anchor", "size": "size",
    "scale": "scale", "rotation": "rotation", "z": "z", "visible": "visible",
    "opacity": "opacity", "color": "color", "picture": "picture", "normal": "normal",
    "pressed": "pressed", "disabled": "disabled", "enabled": "enabled", "text": "text",
    "font": "font", "fontSize": "fontSize", "file": "file",
}
_ORDER = ["name", "kind", "picture", "normal", "pressed", "disabled", "enabled", "text",
          "font", "fontSize", "file", "position", "anchor", "size", "scale", "rotation",
          "z", "visible", "opacity", "color"]


def _number(v):
    if isinstance(v, bool):
        return v
    if isinstance(v, float):
        r = round(v, 3)
        return int(r) if r == int(r) else r
    return v


def _clean(v):
    if isinstance(v, (list, tuple)):
        return [_clean(x) for x in v]
    return _number(v)


def make(kind, name="", children=None, **fields):
    node = {"name": name, "kind": kind}
    for key, value in fields.items():
        if value is None:
            continue
        if key not in _FIELD_NAMES:
            raise KeyError("unknown node field %r on %r" % (key, name))
        node[_FIELD_NAMES[key]] = _clean(value)
    ordered = {k: node[k] for k in _ORDER if k in node}
    if children:
        ordered["children"] = [c for c in children if c is not None]
    return ordered


def node(name, children=None, **fields):
    return make("node", name, children, **fields)


def sprite(name, picture, children=None, **fields):
    return make("sprite", name, children, picture=picture, **fields)


def bone(name, children=None, **fields):
    return make("bone", name, children, **fields)


def skeleton(name, children=None, **fields):
    return make("skeleton", name, children, **fields)


def button(name, normal, pressed=None, children=None, **fields):
    return make("button", name, children, normal=normal, pressed=pressed or normal, **fields)


def label(name, text, font="fonts/ARLRDBD_0.TTF", size=32, **fields):
    return make("text", name, None, text=text, font=font, fontSize=size, **fields)


def particle(name, file, **fields):
    return make("particle", name, None, file=file, **fields)


def walk(tree):
    yield tree
    for child in tree.get("children", []):
        yield from walk(child)


class Timeline:
    """Key frames per node property, and named animations as frame ranges.

    Convention of all our files: a track keys its node only inside the ranges of the
    animations that move it, with a key on each such range's first and last frame,
    so one animation never touches what another animation moves.
    """

    def __init__(self, fps=60):
        self.fps = fps
        self.animations = []
        self.tracks = {}

    def animation(self, name, start, end):
        if any(a["name"] == name for a in self.animations):
            raise ValueError("animation %s twice" % name)
        self.animations.append({"name": name, "start": int(start), "end": int(end)})
        return (int(start), int(end))

    def key(self, node_name, prop, frame, value, ease=None):
        track = self.tracks.setdefault((node_name, prop), {})
        k = {"frame": int(frame), "value": _clean(value)}
        if ease:
            k["ease"] = ease
        track[int(frame)] = k

    def keys(self, node_name, prop, pairs, ease=None):
        """pairs: (frame, value) or (frame, value, ease)."""
        for p in pairs:
            self.key(node_name, prop, p[0], p[1], p[2] if len(p) > 2 else ease)

    def duration(self):
        ends = [a["end"] for a in self.animations]
        for track in self.tracks.values():
            ends.extend(track.keys())
        return max(ends) if ends else 0

    def to_json(self):
        return {
            "fps": self.fps,
            "duration": self.duration(),
            "animations": list(self.animations),
            "tracks": [
                {"node": n, "property": p, "keys": [t[f] for f in sorted(t)]}
                for (n, p), t in self.tracks.items()
            ],
        }


def document(root, timeline=None, size=(960, 640)):
    doc = {"format": FORMAT, "version": VERSION, "size": list(size), "root": root}
    if timeline is not None:
        doc["timeline"] = timeline.to_json()
    else:
        doc["timeline"] = {"fps": 60, "duration": 0, "animations": [], "tracks": []}
    return doc


def dumps(doc):
    return json.dumps(doc, indent=1, ensure_ascii=False) + "\n"


def check(doc):
    """Raises ValueError when a track names a node the tree does not hold."""
    names = {n.get("name", "") for n in walk(doc["root"])}
    for track in doc.get("timeline", {}).get("tracks", []):
        if track["node"] not in names:
            raise ValueError("track for missing node %r" % track["node"])
