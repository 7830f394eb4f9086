"""The one table of every data file the generator writes.

`OUTPUTS` maps an output path (relative to the data folder) to the recipe that makes
it. Pictures and scene files register themselves with the decorators below from the
modules in `art/` and `scenes/`; particle files, sound effects, jingles and speech
lines come from the source tables in assets/ (particles.json, sounds.json,
speech.json). tools/assets/gen-data makes every row, tools/assets/check-data checks every row, and
the tests call check-data, so all three agree on one list.
"""
import ast
import importlib
import importlib.util
import json
import os

from . import levels
from .palette import ROOT

ASSETS = os.path.join(ROOT, "assets")
TOOLS = os.path.join(ROOT, "tools", "assets")


class Output:
    """One data file: `kind` says how it is made, `recipe` what it is made from, and
    `deps` which source files feed it (their bytes are part of its stamp)."""

    def __init__(self, path, kind, recipe, deps, size=None):
        self.path = path
        self.kind = kind
        self.recipe = recipe
        self.deps = deps
        self.size = size

    def __repr__(self):
        return "Output(%s, %s)" % (self.path, self.kind)


OUTPUTS = {}

_PICTURE_DEPS = ["tools/assets/draw.py", "tools/assets/palette.py", "assets/palette.json"]
_SCENE_DEPS = ["tools/assets/scenefile.py", "tools/assets/scenes/princess.py"]


def _add(out):
    if out.path in OUTPUTS:
        raise ValueError("two recipes for %s" % out.path)
    OUTPUTS[out.path] = out


def _imports(name):
    """Names of the generator modules that module `name` imports (relative imports)."""
    mod = importlib.import_module(name)
    with open(mod.__file__, encoding="utf-8") as f:
        tree = ast.parse(f.read())
    package = name if hasattr(mod, "__path__") else name.rpartition(".")[0]
    found = []
    for stmt in ast.walk(tree):
        if isinstance(stmt, ast.ImportFrom) and stmt.level > 0:
            base = importlib.util.resolve_name("." * stmt.level + (stmt.module or ""), package)
            candidates = [base] + [base + "." + a.name for a in stmt.names]
            for c in candidates:
                if os.path.isfile(os.path.join(ROOT, "tools", *c.split(".")) + ".py"):
                    found.append(c)
    return found


def _module_files(fn):
    """The generator modules a recipe's result depends on: the module that defines it
    and, transitively, the sibling modules it imports (scenery, the princess rig...)."""
    if fn.__module__ in _DEPS_CACHE:
        return _DEPS_CACHE[fn.__module__]
    seen, todo = [], [fn.__module__]
    while todo:
        name = todo.pop()
        if name in seen:
            continue
        seen.append(name)
        todo.extend(n for n in _imports(name) if n not in seen
                    and n not in ("assets.catalog", "assets.palette"))
    files = sorted(os.path.relpath(importlib.import_module(n).__file__, ROOT) for n in seen)
    # A module that reads the level list is made from its rows too.
    if "assets.levels" in seen:
        files = sorted(files + [levels.SOURCE])
    _DEPS_CACHE[fn.__module__] = files
    return files


_DEPS_CACHE = {}


def picture(path, width, height, **params):
    """Registers fn(ctx, width, height, **params) as the drawing of `path` (a PNG)."""
    def register(fn):
        deps = _PICTURE_DEPS + _module_files(fn)
        _add(Output(path, "picture", (fn, dict(params)), deps, (width, height)))
        return fn
    return register


def picture_size(path):
    """(width, height) of a registered picture, for laying out scene files."""
    return OUTPUTS[path].size


def scene(path):
    """Registers fn() -> document (scenefile.document) as the scene file `path`."""
    def register(fn):
        deps = _SCENE_DEPS + _module_files(fn)
        _add(Output(path, "scene", fn, deps))
        return fn
    return register


def textfile(path):
    """Registers fn() -> str as the text file `path` (sprite-sheet frame files)."""
    def register(fn):
        deps = ["tools/assets/particles.py"] + _module_files(fn)
        _add(Output(path, "text", fn, deps))
        return fn
    return register


def _load_json(name):
    with open(os.path.join(ASSETS, name), encoding="utf-8") as f:
        return json.load(f)


# The generator modules besides the levels' own (assets/levels.json names those).
SHARED_ART_MODULES = ["common", "princess", "frontend", "girls", "promo"]
SHARED_SCENE_MODULES = ["princess", "frontend", "girls", "promo"]

FONT_SOURCE = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"
FONT_PATHS = ["fonts/ARLRDBD_0.TTF", "coins/fonts/ARLRDBD_0.TTF"]


def _load_level(level):
    """Imports the generator modules of `level` and checks they made its hub button."""
    for folder in ("art", "scenes"):
        path = os.path.join(TOOLS, folder, level.module + ".py")
        if not os.path.isfile(path):
            raise ValueError("level %d (%s) of %s: there is no %s" % (
                level.number, level.scene_class, levels.SOURCE, os.path.relpath(path, ROOT)))
        importlib.import_module("assets.%s.%s" % (folder, level.module))
    if "selection/button%d.png" % (level.number - 1) not in OUTPUTS:
        raise ValueError("level %d (%s): tools/assets/art/%s.py draws no hub icon (a drawing "
                         "decorated with @hub_icon)" % (level.number, level.scene_class, level.module))


def load():
    """Fills OUTPUTS (once) and returns it."""
    if OUTPUTS:
        return OUTPUTS
    for name in SHARED_ART_MODULES:
        importlib.import_module("assets.art." + name)
    for name in SHARED_SCENE_MODULES:
        importlib.import_module("assets.scenes." + name)
    for level in levels.LEVELS:
        _load_level(level)
    # A particle file, a sound or a line is made from its own entry of its table (the
    # entry is in its stamp) and not from the rest: editing one line remakes that line.
    for path, keys in _load_json("particles.json")["files"].items():
        _add(Output(path, "particle", keys, ["tools/assets/particles.py"]))
    sounds = _load_json("sounds.json")
    for path, recipe in sounds["files"].items():
        _add(Output(path, "sound", recipe, ["tools/assets/sounds.py"]))
    speech = _load_json("speech.json")
    voice = speech["voice"]
    for path, line in speech["lines"].items():
        # A line is its text, or {"say": text, "speed": ..., "slot": seconds}: a line
        # with a slot must end within it (tools/assets/check-data measures it).
        entry = line if isinstance(line, dict) else {"say": line}
        line_voice = dict(voice)
        if "speed" in entry:
            line_voice["speed"] = entry["speed"]
        _add(Output(path, "speech", {"text": entry["say"], "voice": line_voice, "slot": entry.get("slot")},
                    ["tools/assets/sounds.py"]))
    for path in FONT_PATHS:
        _add(Output(path, "copy", FONT_SOURCE, []))
    return OUTPUTS
