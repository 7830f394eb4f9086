"""The spa: "spaw.csb" (a 960 x 640 root placed at (480, 320) with anchor (0.5, 0.5),
so its children sit in design coordinates) with the princess in the bubble tub and the
close-up of her legs, its own "brushAni1" and "brushAni2", the princess file
"girl1.csb" (her head holds the foams, the face mask and the water drops) and the
tool files: both bottles idle and pouring, the towel, the wax brush and the duck.

Idle tool timelines show the tool lifted on frame 20, where the game holds them.
"""
from ..catalog import scene
from ..scenefile import Timeline, document, node, sprite
from . import girls
from .makeup import lifted_idle, shower_parts

GIRL_AT, GIRL_SCALE = (505, -39), 0.42
HEAD_ZONE = (480, 345)
BOTTLE_BOX = (100, 150)
BRUSH_BOX = (130, 150)
POT_BOX = (120, 110)
# Strip places on the legs (the game puts the strips there); hair and gel match them.
STRIPS = [((400, 419), (1.4, 1.2)), ((415, 223), (1.3, 1.1)), ((555, 432), (1.6, 1.1)),
          ((541, 240), (1.3, 1.1))]
CLOSE_Z = 20


def hair():
    return [
        sprite("hairFront", "girl/hairFront.png", z=0),
        sprite("foam1", "spaw/mask.png", z=1, opacity=0),
        sprite("foam", "spaw/foam.png", z=3, opacity=0),
        sprite("foam_0", "spaw/foamRinse.png", z=4, visible=False),
        sprite("foam_1", "spaw/foamBubbles.png", z=5, opacity=0),
        sprite("waterDrops", "girl/waterDrops.png", z=6, visible=False),
    ]


def princess():
    tree = girls.girl("girl", "princess", girls.swimsuit("pink"), hair=hair(), position=GIRL_AT,
                      scale=GIRL_SCALE, z=2)
    # She sits in the tub: her legs are under the water (the close-up shows them), not
    # hanging below the tub while its front is hidden.
    girls.find(tree, "legs")["visible"] = False
    return tree


def bottle_parts(name, picture):
    return [sprite(name, picture, pos=(BOTTLE_BOX[0] / 2, BOTTLE_BOX[1] / 2))]


def pouring_parts(kind):
    return [sprite("pour_" + kind, "spaw/%s.png" % kind, pos=(75, 190), z=1),
            sprite("stream_" + kind, "spaw/%sDrops.png" % kind, pos=(470, 430), z=0, opacity=0)]


def pouring_timeline(tl, kind, name):
    """The bottle flies over her head, tips over, pours for a while and comes back."""
    tl.animation(name, 0, 270)
    b, s = "pour_" + kind, "stream_" + kind
    over = (545, 560)
    tl.keys(b, "position", [(0, (75, 190), "sineInOut"), (40, over, "sineInOut"), (200, over, "sineInOut"),
                            (240, (75, 190)), (270, (75, 190))])
    tl.keys(b, "rotation", [(0, 0), (40, 0, "backOut"), (60, -150, "sineInOut"), (90, -140, "sineInOut"),
                            (120, -155, "sineInOut"), (150, -140, "sineInOut"), (180, -150),
                            (200, -150, "sineInOut"), (230, 0), (270, 0)])
    tl.keys(s, "opacity", [(0, 0), (60, 0), (75, 255), (185, 255), (200, 0), (270, 0)])
    tl.keys(s, "position", [(0, (500, 470)), (60, (500, 470), "sineIn"), (110, (492, 430)),
                            (185, (492, 430)), (270, (492, 430))])


def brush_parts():
    return [sprite("waxBrushPic", "spaw/waxBrush.png", pos=(BRUSH_BOX[0] / 2, BRUSH_BOX[1] / 2))]


def towel_parts():
    return [sprite("towelPic", "spaw/towel.png")]


def toy_parts():
    return [sprite("duckPic", "spaw/duck.png")]


@scene("scenes/spaw.csb")
def spaw():
    kids = [
        sprite("bg", "spaw/bg.png", pos=(480, 320), z=0),
        # The close-up, faded out until the legs are waxed (before the girl, so a
        # look-up of "legs" finds this one first).
        sprite("bg1", "spaw/legsBg.png", pos=(480, 320), z=CLOSE_Z, opacity=0),
        sprite("legs", "spaw/legs.png", pos=(478, 330), z=CLOSE_Z + 1, opacity=0),
    ]
    for i, (p, sc) in enumerate(STRIPS):
        kids.append(sprite("hair%d" % (i + 1), "spaw/legHair.png", pos=p, scale=sc,
                           z=CLOSE_Z + 2, opacity=0))
        kids.append(sprite("jel%d" % (i + 1), "spaw/jel.png", pos=p, scale=sc, z=CLOSE_Z + 3,
                           opacity=0))
    kids += [
        node("vexBottle", pos=(-250, 140.06), size=POT_BOX, z=CLOSE_Z + 4, children=[
            sprite("waxPotPic", "spaw/waxPot.png", pos=(POT_BOX[0] / 2, POT_BOX[1] / 2))]),
        node("brush", pos=(-220, 170.64), size=BRUSH_BOX, z=CLOSE_Z + 5, children=brush_parts()),
        node("brush1", z=CLOSE_Z + 6, visible=False, children=[
            sprite("waxBrushUse", "spaw/waxBrush.png", pos=(95, 245))]),
        princess(),
        sprite("foam2", "makeUp/headZone.png", pos=HEAD_ZONE, z=3, opacity=0),
        node("toy", pos=(705, 212), z=3, children=toy_parts()),
        node("shampooBottle", pos=(25.57, 115.87), size=BOTTLE_BOX, z=4,
             children=bottle_parts("shampooPic", "spaw/shampoo.png")),
        node("shampooBottle1", z=5, visible=False, children=pouring_parts("shampoo")),
        node("soapBottle", pos=(-200, 115.87), size=BOTTLE_BOX, z=4,
             children=bottle_parts("soapPic", "spaw/soap.png")),
        node("soapBottle1", z=5, visible=False, children=pouring_parts("soap")),
        node("towel", pos=(873, 182), z=3, children=towel_parts()),
        node("shower", pos=(811, 161), z=4, children=shower_parts()),
    ]
    root = node("root", size=(960, 640), children=kids)

    tl = Timeline()
    tl.animation("brushAni1", 0, 240)
    tl.animation("brushAni2", 250, 490)
    for start, (a, b) in ((0, (STRIPS[0][0], STRIPS[1][0])), (250, (STRIPS[2][0], STRIPS[3][0]))):
        up = (a[0], a[1] + 10)
        path = [(start, (95, 245)), (start + 30, up), (start + 60, (b[0], b[1] - 10)),
                (start + 90, (a[0] + 8, a[1])), (start + 120, (b[0] - 8, b[1])),
                (start + 150, up), (start + 180, b), (start + 215, (150, 250)),
                (start + 240, (150, 250))]
        tl.keys("waxBrushUse", "position", [(f, p, "sineInOut") for f, p in path])
        tl.keys("waxBrushUse", "rotation", [(start, 0), (start + 30, -20, "sineInOut"),
                                            (start + 60, 10, "sineInOut"), (start + 90, -20, "sineInOut"),
                                            (start + 120, 10, "sineInOut"), (start + 150, -20, "sineInOut"),
                                            (start + 180, 10), (start + 240, 0)])
        n1 = 1 if start == 0 else 3
        tl.keys("jel%d" % n1, "opacity", [(start, 0), (start + 30, 0), (start + 110, 235),
                                          (start + 240, 235)])
        tl.keys("jel%d" % (n1 + 1), "opacity", [(start, 0), (start + 60, 0), (start + 180, 235),
                                                (start + 240, 235)])
    return document(root, tl)


@scene("Armatures/girl1.csb")
def girl1():
    """The princess in the tub: "eyeBlinkAni", "lipsAni", "armAni", and "foamAni1"
    (the rinsed bubbles slide down her hair and vanish)."""
    tl = girls.timeline("", arms=True, express=False)
    tl.animation("foamAni1", 460, 640)
    tl.keys("foam_1", "opacity", [(460, 255), (600, 200), (640, 0)])
    tl.keys("foam_1", "position", [(460, (0, 0), "sineIn"), (640, (0, -170))])
    return document(princess(), tl)


def _idle_file(path, anim, parts_fn, box, pic):
    def build():
        tl = Timeline()
        lifted_idle(tl, anim, pic, (box[0] / 2, box[1] / 2) if box else (0, 0))
        return document(node("root", size=box, children=parts_fn()), tl)
    build.__name__ = "idle_" + anim
    scene(path)(build)


_idle_file("scenes/shampooBottle_1.csb", "shampooAni",
           lambda: bottle_parts("shampooPic", "spaw/shampoo.png"), BOTTLE_BOX, "shampooPic")
_idle_file("scenes/soapBottle_1.csb", "soapAni",
           lambda: bottle_parts("soapPic", "spaw/soap.png"), BOTTLE_BOX, "soapPic")
_idle_file("scenes/brush.csb", "brushAni", brush_parts, BRUSH_BOX, "waxBrushPic")
_idle_file("scenes/towel.csb", "towelAni", towel_parts, None, "towelPic")


@scene("scenes/shampooBottle.csb")
def shampoo_pouring():
    tl = Timeline()
    pouring_timeline(tl, "shampoo", "shampooAni1")
    return document(node("root", children=pouring_parts("shampoo")), tl)


@scene("scenes/soapBottle.csb")
def soap_pouring():
    tl = Timeline()
    pouring_timeline(tl, "soap", "soapAni1")
    return document(node("root", children=pouring_parts("soap")), tl)


@scene("scenes/toy.csb")
def toy():
    """The duck bobs and rocks on the bubbles."""
    tl = Timeline()
    tl.animation("toyAni", 0, 80)
    tl.keys("duckPic", "position", [(0, (0, 0), "sineInOut"), (40, (0, 8), "sineInOut"), (80, (0, 0))])
    tl.keys("duckPic", "rotation", [(0, -6, "sineInOut"), (40, 6, "sineInOut"), (80, -6)])
    return document(node("root", children=toy_parts()), tl)
