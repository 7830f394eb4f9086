"""The shared palette and line weight (from assets/palette.json)."""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOURCE = os.path.join(ROOT, "assets", "palette.json")

with open(SOURCE, encoding="utf-8") as _f:
    _data = json.load(_f)

LINE_WIDTH = float(_data["lineWidth"])
COLORS = _data["colors"]


def rgb(name_or_value):
    """(r, g, b) in 0 … 1 for a palette name, a "#rrggbb" string or a triple."""
    if isinstance(name_or_value, tuple):
        return name_or_value
    value = COLORS.get(name_or_value, name_or_value)
    if not (isinstance(value, str) and value.startswith("#") and len(value) == 7):
        raise ValueError("not a palette colour: %r" % (name_or_value,))
    return tuple(int(value[i:i + 2], 16) / 255.0 for i in (1, 3, 5))
