"""Shopping: "dressUp.csb" (a 960 x 640 root placed at (480, 320) with anchor (0.5, 0.5),
children in design coordinates) and the goods' files "tire1.csb" … "lowerDress4.csb",
"cap1.csb" … "cap3.csb".

Every shop item is a node with a content size (its box is the touch zone) and anchor
(0, 0) at its shelf place; its picture is a child "pic" that the item's timeline bobs,
with frame 20 showing the item lifted. Shelves and goods start transparent; the game
fades them in. The goods come first among the root's children, so a look-up of
"upperDress1" or "lowerDress1" finds the shop item before the princess's clothes.
"""
from ..catalog import scene
from ..scenefile import Timeline, document, node, sprite
from . import girls, princess
from .makeup import lifted_idle

# name: (shelf place, box, picture, picture scale)
TIRE = ((110, 80), 0.45)
CAP = ((130, 90), 0.36)
TOP = ((110, 106), 0.36)
BOTTOM = ((110, 80), 0.24)
GOODS = {
    "tire1": ((19.51, 291.51), TIRE, "dressUp/tires/2.png"),
    "tire2": ((123.74, 284.78), TIRE, "dressUp/tires/5.png"),
    "tire3": ((218.52, 280.22), TIRE, "dressUp/tires/3.png"),
    "tire4": ((332, 280), TIRE, "dressUp/tires/8.png"),
    "cap1": ((-2.62, 376.24), CAP, "dressUp/caps/1.png"),
    "cap2": ((401.26, 370.48), CAP, "dressUp/caps/6.png"),
    "cap3": ((273.82, 355.03), CAP, "dressUp/caps/3.png"),
    "cap4": ((136, 362), CAP, "dressUp/caps/11.png"),
    "upperDress1": ((371.78, 328.97), TOP, "dressUp/upperDress/1.png"),
    "upperDress2": ((40.14, 346.6), TOP, "dressUp/upperDress/4.png"),
    "upperDress3": ((153.77, 338.34), TOP, "dressUp/upperDress/9.png"),
    "upperDress4": ((262, 334), TOP, "dressUp/upperDress/6.png"),
    "lowerDress1": ((328.19, 103.91), BOTTOM, "dressUp/lowerDress/2.png"),
    "lowerDress2": ((39.58, 90.53), BOTTOM, "dressUp/lowerDress/5.png"),
    "lowerDress3": ((114.87, 95.55), BOTTOM, "dressUp/lowerDress/7.png"),
    "lowerDress4": ((224, 96), BOTTOM, "dressUp/lowerDress/10.png"),
}
# The first cap's shelf place is 2.6 units left of the screen: its box and picture
# start a little right of that place, so the whole cap is on screen.
ANCHORS = {"cap1": (-0.16, 0)}
DRESSES = [((30, 92), "dressUp/lowerDress/3.png"), ((145, 92), "dressUp/lowerDress/6.png"),
           ((260, 92), "dressUp/lowerDress/9.png"), ((375, 92), "dressUp/lowerDress/12.png")]
ANIMS = {"tire": "tireAni", "cap": "capAni", "upperDress": "BAni", "lowerDress": "lowerDressAni"}


def item_parts(name):
    _, (box, scale), pic = GOODS[name]
    return [node("pic", pos=(box[0] / 2, box[1] / 2), children=[
        sprite("art", pic, scale=scale)])]


def item(name):
    place, (box, _), _ = GOODS[name]
    return node(name, pos=place, anchor=ANCHORS.get(name, (0, 0)), size=box, z=3, opacity=0,
                children=item_parts(name))


@scene("scenes/dressUp.csb")
def shop():
    kids = [item(n) for n in GOODS]
    for i, (p, pic) in enumerate(DRESSES):
        kids.append(node("dress%d" % (i + 1), pos=p, size=BOTTOM[0], z=3, opacity=0, children=[
            sprite("art", pic, pos=(BOTTOM[0][0] / 2, BOTTOM[0][1] / 2), scale=BOTTOM[1])]))
    kids += [
        sprite("bg", "shopping/bg.png", pos=(480, 320), z=0),
        sprite("bg2", "shopping/shelf1.png", pos=(480, 320), z=1, opacity=0),
        sprite("bg3", "shopping/shelf2.png", pos=(480, 320), z=1, opacity=0),
        sprite("basket", "shopping/basket.png", pos=(790, 262), z=1, opacity=0),
        sprite("basketPart", "shopping/basketPart.png", pos=(790, 262), z=2, opacity=0),
        princess.rig("girl", princess.hair_items(crown=False, rollers=True, colours=True),
                     position=(1150, 220), scale=0.33, z=4),
        girls.girl("girl2", "friend", position=(1120, 220), scale=0.33, z=4),
        sprite("back_btn", "misc/back_btn.png", pos=(60, 580), z=9),
        sprite("next_btn", "misc/next_btn.png", pos=(900, 580), z=9),
    ]
    return document(node("root", size=(960, 640), children=kids), None)


def _item_file(name):
    kind = name.rstrip("0123456789")
    anim = ANIMS[kind] + name[len(kind):]

    def build():
        _, (box, _), _ = GOODS[name]
        tl = Timeline()
        lifted_idle(tl, anim, "pic", (box[0] / 2, box[1] / 2))
        return document(node("root", size=box, children=item_parts(name)), tl)
    build.__name__ = "item_" + name
    scene("scenes/%s.csb" % name)(build)


for _name in GOODS:
    if _name != "cap4":
        _item_file(_name)
