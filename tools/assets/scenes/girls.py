"""The girls of the later activities: the princess rig (scenes/princess.py) with some
pictures swapped (art/girls.py), and the girl files girl1, girl3 … girl8.

Every girl timeline is laid out like "girl2.csb": blink on 0 … 120 (frame 80 has the
eyes open), talk on 125 … 195, the surprise on 200 … 260 (frame 210 is its rest pose),
a second surprise on 265 … 325 (frame 270 its rest pose), so the game's held frames
80, 210 and 270 are calm poses in every girl file.
"""
from ..catalog import scene
from ..scenefile import Timeline, document, sprite, walk
from . import princess

LOOKS = {
    "princess": {},
    "friend": {"girl/hairBack.png": "girl/hairBack_brown.png",
               "girl/hairFront.png": "girl/hairFront_brown.png",
               "girl/brows.png": "girl/brows_brown.png",
               "girl/upperDress1.png": "girl/upperDress_teal.png",
               "girl/lowerDress1.png": "girl/lowerDress_teal.png"},
    "pal": {"girl/hairBack.png": "girl/hairBack_ginger.png",
            "girl/hairFront.png": "girl/hairFront_ginger.png",
            "girl/brows.png": "girl/brows_ginger.png"},
}


def swimsuit(color):
    return {"girl/upperDress1.png": "girl/swimTop_%s.png" % color,
            "girl/lowerDress1.png": "girl/swimBottom_%s.png" % color}


def find(tree, name):
    for n in walk(tree):
        if n.get("name") == name:
            return n
    raise KeyError(name)


def repaint(tree, mapping):
    for n in walk(tree):
        if n.get("picture") in mapping:
            n["picture"] = mapping[n["picture"]]
    return tree


def attach(tree, parent, child):
    find(tree, parent).setdefault("children", []).append(child)
    return tree


def girl(name, look="princess", outfit=None, hair=None, position=(0, 0), scale=None, z=None):
    """A girl node: the princess rig in a look ("princess", "friend", "pal") and an
    outfit (a picture mapping, e.g. swimsuit("pink"))."""
    tree = princess.rig(name, hair if hair is not None else
                        princess.hair_items(crown=(look == "princess"), rollers=False,
                                            colours=False),
                        position=position, scale=scale, z=z)
    mapping = dict(LOOKS[look])
    mapping.update(outfit or {})
    return repaint(tree, mapping)


def with_pistol(tree):
    """Puts a water pistol in her right hand, nozzle pointing across her."""
    return attach(tree, "armBoneR", sprite("pistol", "girl/waterPistol.png", pos=(-40, -250),
                                           rotation=-15, z=1))


def timeline(suffix="", arms=False, express=True, express2=False):
    """The usual girl animations; `suffix` is "" or "1" (the game names the second
    girl's animations "eyeBlinkAni1", "lipsAni1", ...)."""
    tl = Timeline(fps=60)
    princess.blink(tl, "eyeBlinkAni" + suffix, 0, 120)
    princess.talk(tl, "lipsAni" + suffix, 125, 70)
    if express:
        princess.express(tl, "expressAni" + suffix, 200, 60)
    if express2:
        princess.express(tl, "expressAni1", 265, 60)
    if arms:
        princess.wave_arms(tl, "armAni", 330, 120)
    return tl


def _girl_file(path, tree_fn, tl_fn):
    def build():
        return document(tree_fn(), tl_fn())
    build.__name__ = "girl_file_" + path.split("/")[-1].split(".")[0]
    scene(path)(build)


# girl3: the friend of the fruit shake and shopping ("eyeBlinkAni1", "lipsAni1").
_girl_file("Armatures/girl3.csb", lambda: girl("girl2", "friend"),
           lambda: timeline("1", express=False))
# girl4, girl5: the two girls of dress-up.
