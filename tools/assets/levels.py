"""The game's levels, as assets/levels.json lists them (the C++ level table is written
from the same file, cmake/levels.cmake): level 1 first. Each level has its generator
modules art/<module>.py (its pictures, and its hub icon: a drawing decorated with
art.frontend.hub_icon) and scenes/<module>.py (its scene files); the hub's buttons,
vehicles and the popup's numbers are made from these rows.
"""
import json
import os

from .palette import ROOT

SOURCE = "assets/levels.json"


class Level:
    """One row: `number` (1 for the first), `activity`, `scene_class`, `module`,
    `hub` (where its button stands, design units), `button` and `car` (palette
    colours) and `popup` (whether it ends with the level-complete popup)."""

    def __init__(self, number, row):
        self.number = number
        self.activity = row["activity"]
        self.scene_class = row["class"]
        self.module = row["module"]
        self.hub = tuple(row["hub"])
        self.button = row["button"]
        self.car = row["car"]
        self.popup = bool(row["popup"])

    def __repr__(self):
        return "Level(%d, %s)" % (self.number, self.module)


def _load():
    with open(os.path.join(ROOT, SOURCE), encoding="utf-8") as f:
        rows = json.load(f)["levels"]
    return [Level(i + 1, row) for i, row in enumerate(rows)]


LEVELS = _load()


def of_module(module):
    """The level whose generator module is `module` (its last name: "renovation")."""
    for level in LEVELS:
        if level.module == module:
            return level
    raise KeyError("no level of %s lists module %r" % (SOURCE, module))
