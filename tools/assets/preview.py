"""Drawing scene files the way the game places them, to judge the layout of a scene
without the engine: node position, anchor, size, scale, rotation (clockwise), z,
visible and opacity, in the 960 x 640 design space (origin bottom left, y up).
Optionally a timeline frame is applied first (position, scale, rotation, opacity,
visible and picture tracks; keys hold or interpolate linearly).

The compositions in COMPOSITIONS put the files where the scenes' code puts them.
"""
import json
import math
import os

import cairo

_images = {}


def _image(data_dir, path):
    if path not in _images:
        full = os.path.join(data_dir, path)
        if not os.path.exists(full):
            for folder in ("Armatures", "misc", "scenes", "sounds", "starsPop"):
                alt = os.path.join(data_dir, folder, path)
                if os.path.exists(alt):
                    full = alt
                    break
        _images[path] = cairo.ImageSurface.create_from_png(full) if os.path.exists(full) else None
    return _images[path]


def resolve(data_dir, path):
    for base in [""] + ["Armatures", "misc", "scenes", "sounds", "starsPop"]:
        full = os.path.join(data_dir, base, path)
        if os.path.exists(full):
            return full
    raise FileNotFoundError(path)


def _pair(v, default):
    if v is None:
        return default
    if isinstance(v, (int, float)):
        return (v, v)
    return tuple(v)


def _value_at(keys, frame):
    if frame <= keys[0]["frame"]:
        return keys[0]["value"]
    for a, b in zip(keys, keys[1:]):
        if a["frame"] <= frame < b["frame"]:
            if isinstance(a["value"], bool) or isinstance(a["value"], str) or \
                    a.get("ease") == "instant":
                return a["value"]
            t = (frame - a["frame"]) / float(b["frame"] - a["frame"])
            if isinstance(a["value"], list):
                return [x + (y - x) * t for x, y in zip(a["value"], b["value"])]
            return a["value"] + (b["value"] - a["value"]) * t
    return keys[-1]["value"]


def apply_frame(doc, animation=None, frame=None):
    """Sets node fields to the timeline's values at `frame` (or the start of the
    named animation), for tracks with a key inside that animation's range."""
    tl = doc.get("timeline") or {}
    rng = None
    if animation:
        for a in tl.get("animations", []):
            if a["name"] == animation:
                rng = (a["start"], a["end"])
        if rng is None:
            raise KeyError("no animation %s" % animation)
        if frame is None:
            frame = rng[0]
    nodes = {}

    def index(n):
        nodes.setdefault(n.get("name", ""), n)
        for c in n.get("children", []):
            index(c)
    index(doc["root"])
    for track in tl.get("tracks", []):
        keys = track["keys"]
        if rng and not any(rng[0] <= k["frame"] <= rng[1] for k in keys):
            continue
        node = nodes.get(track["node"])
        if node is not None:
            node[track["property"]] = _value_at(keys, frame)


def _walk(n):
    yield n
    for c in n.get("children", []):
        yield from _walk(c)


def draw_node(ctx, data_dir, node, parent_opacity=1.0):
    if not node.get("visible", True):
        return
    kind = node.get("kind", "node")
    picture = node.get("picture") or node.get("normal")
    img = _image(data_dir, picture) if picture else None
    size = node.get("size")
    if size is None:
        size = (img.get_width(), img.get_height()) if img else (0, 0)
    anchor_default = (0.5, 0.5) if kind in ("sprite", "button", "text") else (0.0, 0.0)
    ax, ay = _pair(node.get("anchor"), anchor_default)
    px, py = _pair(node.get("position"), (0, 0))
    sx, sy = _pair(node.get("scale"), (1, 1))
    rot = node.get("rotation", 0)
    if abs(sx) < 1e-4 or abs(sy) < 1e-4:
        return
    opacity = parent_opacity * node.get("opacity", 255) / 255.0
    ctx.save()
    ctx.translate(px, py)
    ctx.rotate(-math.radians(rot))
    ctx.scale(sx, sy)
    ctx.translate(-ax * size[0], -ay * size[1])
    children = sorted(enumerate(node.get("children", [])), key=lambda c: (c[1].get("z", 0), c[0]))
    for _, child in children:
        if child.get("z", 0) < 0:
            draw_node(ctx, data_dir, child, opacity)
    if img is not None and opacity > 0:
        ctx.save()
        ctx.translate(0, size[1])
        ctx.scale(size[0] / img.get_width(), -size[1] / img.get_height())
        ctx.set_source_surface(img, 0, 0)
        ctx.paint_with_alpha(opacity)
        ctx.restore()
    if kind == "text" and opacity > 0:
        ctx.save()
        ctx.scale(1, -1)
        ctx.select_font_face("Quicksand", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        ctx.set_font_size(node.get("fontSize", 24))
        ctx.set_source_rgba(0.2, 0.1, 0.2, opacity)
        ctx.move_to(0, 0)
        ctx.show_text(node.get("text", ""))
        ctx.restore()
    if kind == "particle":
        ctx.set_source_rgba(1, 0.8, 0.1, 0.8)
        ctx.arc(0, 0, 10, 0, 2 * math.pi)
        ctx.fill()
    for _, child in children:
        if child.get("z", 0) >= 0:
            draw_node(ctx, data_dir, child, opacity)
    ctx.restore()


def render(data_dir, layers, target, outline_boxes=()):
    """layers: (scene file, position, scale, z, anchor_size, animation, frame) tuples;
    the root is drawn at `position` like the game's code places it."""
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24, 960, 640)
    ctx = cairo.Context(surf)
    ctx.set_source_rgb(0.3, 0.3, 0.35)
    ctx.paint()
    ctx.translate(0, 640)
    ctx.scale(1, -1)
    ordered = sorted(enumerate(layers), key=lambda l: (l[1].get("z", 0), l[0]))
    for _, layer in ordered:
        if "picture" in layer:
            node = {"kind": "sprite", "picture": layer["picture"]}
        else:
            with open(resolve(data_dir, layer["file"]), encoding="utf-8") as f:
                doc = json.load(f)
            if layer.get("animation"):
                apply_frame(doc, layer["animation"], layer.get("frame"))
            for name, frame in layer.get("animations", []):
                apply_frame(doc, name, frame)
            node = doc["root"]
            # Timelines of other files run on named nodes, as the game attaches them:
            # (file, node name, animation, frame).
            for tl_file, tl_node, name, frame in layer.get("timelines", []):
                with open(resolve(data_dir, tl_file), encoding="utf-8") as f:
                    other = json.load(f)
                holder = next(n for n in _walk(node) if n.get("name") == tl_node)
                apply_frame({"root": holder, "timeline": other["timeline"]}, name, frame)
            edits = layer.get("set", {})
            for n in _walk(node):
                for k, v in edits.get(n.get("name"), {}).items():
                    n[k] = v
        node = dict(node)
        for k in ("position", "scale", "anchor", "rotation", "visible"):
            if k in layer:
                node[k] = layer[k]
        draw_node(ctx, data_dir, node)
    for (x, y, w, h) in outline_boxes:
        ctx.set_source_rgba(1, 0, 0, 0.8)
        ctx.set_line_width(2)
        ctx.rectangle(x, y, w, h)
        ctx.stroke()
    surf.write_to_png(target)
