"""The fruit shake: "eating.csb" (a 960 x 640 root placed at (480, 320) with anchor
(0.5, 0.5), so its children sit in design coordinates, as the hit tests expect) with
its own "fruitAni", the friend "girl3.csb" (scenes/girls.py) and the files of the
knife, the milk, the sugar, the blending and the pouring jug.

Fruits and pieces stand at the home points the game puts them back to. The blender,
the milk carton, the sugar bowl, the glass and the friend wait outside the screen until
the steps bring them in. Held frames: "mixAni" rests on 20.
"""
from ..catalog import scene
from ..scenefile import Timeline, document, node, sprite
from . import girls

HOMES = {"apple": (54.38, 258.22), "peach": (123.89, 246.94), "mango": (189.71, 262.0),
         "fruit": (71.19, 272.67)}
PICS = {"apple": "eating/fruitApple.png", "peach": "eating/fruitPeach.png",
        "mango": "eating/fruitMango.png", "fruit": "eating/fruitBanana.png"}
CUT1, CUT2 = (341.85, 130.37), (298.66, 130.06)
PIECE_ANCHOR = (0.5, 0.32)
BOARD = (322, 122)
JAR = (575.23, 332.75)
JUG_BOX_AT, JUG_BOX = (475, 218), (200, 250)
GLASS_AT = (321, 213)
GLASS_SIZE = (120, 170)     # eating/glass.png
JUG_CAP = (98, 252)         # the lid on the jar, in the jar's picture
KNIFE_REST = (142.28, 90)


def knife_parts():
    return [sprite("chopKnife", "eating/knife.png", pos=KNIFE_REST, rotation=-10)]


# The game hands the carton over at (466.2, 534.24), turned by 44.02 degrees; tipped
# on to 110 degrees at MILK_POURING its spout, at (560, 470), points into the jar.
MILK_HANDED, MILK_POURING = (466.2, 534.24), (487, 497)


def milk_parts():
    return [sprite("milkStream", "eating/milkStream.png", pos=(560, 360), z=0, opacity=0),
            sprite("milkTilted", "eating/milkPack.png", pos=MILK_HANDED, rotation=44.02, z=1)]


def sugar_parts():
    return [sprite("sugarStream", "eating/sugarGrains.png", pos=(560, 420), z=0, opacity=0),
            sprite("sugarPour", "eating/sugarBowl.png", pos=(120, 285), z=1)]


def mix_parts():
    return [sprite("swirl", "eating/swirl.png", pos=(575, 322), z=0)]


# The pour: the jar tipped a little over a quarter turn, its lip above the glass.
JUG_TIPPED = -110                    # degrees (counter-clockwise)
JUG_OVER = (419, 406)                # design point of the jar's centre while it pours
STREAM_TOP = (345, 300)              # the lip it pours from, above the glass's rim


def jug_parts():
    # Children sit in the node's box (bottom-left origin at JUG_BOX_AT); the shake and
    # the back of the jar are children of its front, so they tip with it.
    jx, jy = JAR[0] - JUG_BOX_AT[0], JAR[1] - JUG_BOX_AT[1]
    return [
        sprite("jugJar", "eating/jarFront.png", pos=(jx, jy), z=1, children=[
            sprite("jugBack", "eating/jarBack.png", pos=(99.5, 113), z=-2),
            sprite("jugShake", "eating/shakeFill.png", pos=(100, 6.25), anchor=(0.5, 0), z=-1),
            sprite("jugCap", "eating/cap.png", pos=JUG_CAP)]),
        sprite("jugStream", "eating/shakeStream.png",
               pos=(STREAM_TOP[0] - JUG_BOX_AT[0], STREAM_TOP[1] - JUG_BOX_AT[1]), anchor=(0.5, 1),
               scale=(1, 0.2), z=2, opacity=0),
        # The shake rises in the glass from its bottom; glass.png and glassShake.png
        # have one size, so this lies where the glass's own "glassShake" does.
        sprite("glassFill", "eating/glassShake.png",
               pos=(GLASS_AT[0] - JUG_BOX_AT[0], GLASS_AT[1] - GLASS_SIZE[1] / 2 - JUG_BOX_AT[1]), z=3,
               scale=(1, 0.1), anchor=(0.5, 0), opacity=0),
    ]


def friend():
    return girls.girl("girl2", "friend", position=(-320, -30.72), scale=0.5, z=1)


def princess():
    from . import princess as rig
    return rig.rig("girl", rig.hair_items(crown=False, rollers=True, colours=True),
                   position=(860, -40), scale=0.5, z=1)


@scene("scenes/eating.csb")
def eating():
    kids = [
        sprite("bg", "eating/bg.png", pos=(480, 320), z=0),
        sprite("back_btn", "misc/back_btn.png", pos=(60, 580), z=9),
        sprite("next_btn", "misc/next_btn.png", pos=(900, 580), z=9),
        friend(),
        princess(),
        sprite("counter", "eating/counter.png", pos=(480, 95), z=2),
        sprite("plate", "eating/plate.png", pos=(122, 232), z=2),
        sprite("board", "eating/board.png", pos=BOARD, z=2),
        sprite("table", "eating/board.png", pos=(BOARD[0], BOARD[1] + 10), z=2, visible=False),
        sprite("fruit", PICS["fruit"], pos=HOMES["fruit"], z=3, rotation=-20),
        sprite("apple", PICS["apple"], pos=HOMES["apple"], z=4),
        sprite("peach", PICS["peach"], pos=HOMES["peach"], z=4),
        sprite("mango", PICS["mango"], pos=HOMES["mango"], z=4),
        sprite("knife", "eating/knife.png", pos=(-160, 90), z=3, rotation=-10),
        node("knife1", z=5, visible=False, children=knife_parts()),
    ]
    # The pieces hang from a point a third of the way up, so that where the game
    # lands them in the jar they lie on its floor instead of on the blender's rim.
    for kind in ("apple", "peach", "mango", "fruit"):
        for n, at in ((1, CUT1), (2, CUT2)):
            kids.append(sprite("%sCut%d" % (kind, n), "eating/%sCut%d.png" % (kind, n), pos=at,
                               anchor=PIECE_ANCHOR, z=3, visible=False))
    off = 620
    kids += [
        sprite("grinder", "eating/grinder.png", pos=(549.13 + off, 139.19), z=2, children=[
            sprite("btn", "eating/btn.png", pos=(40, 70))]),
        sprite("upperPart", "eating/jarBack.png", pos=(JAR[0] + off, JAR[1]), z=3),
        sprite("milkDrop", "eating/milkFill.png", pos=(JAR[0], 226), anchor=(0.5, 0),
               scale=(1, 0.05), z=4, visible=False),
        sprite("milkDrop1", "eating/shakeFill.png", pos=(JAR[0], 318), z=4, visible=False),
        node("mixture", z=4, visible=False, children=mix_parts()),
        sprite("upperPart1", "eating/jarFront.png", pos=(575.7 + off, 335.71), z=5),
        sprite("cap", "eating/cap.png", pos=(573.8 + off, 468.56), z=6),
        sprite("milkPack", "eating/milkPack.png", pos=(-200, 314), z=5),
        node("milkcsb", z=6, visible=False, children=milk_parts()),
        sprite("sugarBowl", "eating/sugarBowl.png", pos=(-200, 285), z=5),
        node("sugarCsb", z=6, visible=False, children=sugar_parts()),
        node("jug", pos=JUG_BOX_AT, size=JUG_BOX, z=6, visible=False, children=jug_parts()),
        # The full glass stays full once the jug is put away: the pour shows its
        # "glassShake" when it hides the jug.
        sprite("glass", "eating/glass.png", pos=(-140, GLASS_AT[1]), z=3, children=[
            sprite("glassShake", "eating/glassShake.png", pos=(GLASS_SIZE[0] / 2, GLASS_SIZE[1] / 2),
                   visible=False)]),
        sprite("popUp", "eating/popUp.png", pos=(345, 520), scale=0, z=8),
    ]
    root = node("root", size=(960, 640), children=kids)
    tl = Timeline()
    # "fruitAni": the four fruits hop on their plate, one after the other.
    tl.animation("fruitAni", 0, 120)
    for i, kind in enumerate(("apple", "fruit", "peach", "mango")):
        x, y = HOMES[kind]
        t0 = 10 + i * 20
        tl.keys(kind, "position", [(0, (x, y)), (t0, (x, y), "sineOut"), (t0 + 14, (x, y + 46), "bounceOut"),
                                   (t0 + 44, (x, y)), (120, (x, y))])
    return document(root, tl)


@scene("scenes/knife.csb")
def knife_file():
    """"knifeAni1": the knife chops the fruit on the board five times (about 1.3 s)
    and lies down again by the board."""
    tl = Timeline()
    tl.animation("knifeAni1", 0, 110)
    keys_p = [(0, KNIFE_REST, "sineOut"), (14, (380, 200))]
    keys_r = [(0, -10, "sineOut"), (14, -30)]
    f = 14
    for _ in range(5):
        keys_p += [(f, (380, 200), "cubicIn"), (f + 7, (372, 150), "sineOut")]
        keys_r += [(f, -30, "cubicIn"), (f + 7, 0, "sineOut")]
        f += 13
    keys_p += [(f, (380, 200), "sineInOut"), (110, KNIFE_REST)]
    keys_r += [(f, -30, "sineInOut"), (110, -10)]
    tl.keys("chopKnife", "position", keys_p)
    tl.keys("chopKnife", "rotation", keys_r)
    return document(node("root", children=knife_parts()), tl)


@scene("scenes/milkDrop.csb")
def milk_drop():
    """"dropAni": the carton, handed over at the game's 44-degree tilt, tips on until
    its spout points into the jar, milk pours for about 3.5 s, and it tips back to 44
    degrees for the game to take it away again."""
    tl = Timeline()
    tl.animation("dropAni", 0, 240)
    tl.keys("milkStream", "opacity", [(0, 0), (14, 0), (24, 255), (222, 255), (232, 0), (240, 0)])
    tl.keys("milkStream", "scale", [(0, (1, 0.3)), (14, (1, 0.3), "sineOut"), (32, (1, 1)), (240, (1, 1))])
    tl.keys("milkTilted", "position", [(0, MILK_HANDED, "sineOut"), (16, MILK_POURING), (226, MILK_POURING, "sineIn"),
                                       (240, MILK_HANDED)])
    tl.keys("milkTilted", "rotation", [(0, 44.02, "sineOut"), (16, 110, "sineInOut"), (70, 114, "sineInOut"),
                                       (130, 106, "sineInOut"), (190, 112, "sineInOut"), (226, 110, "sineIn"),
                                       (240, 44.02)])
    return document(node("root", children=milk_parts()), tl)


@scene("scenes/sugar.csb")
def sugar():
    """"sugarAni": the bowl flies over the jar, tips, sugar rains in, and the bowl
    goes back to its place (the game then slides it off to the left)."""
    tl = Timeline()
    tl.animation("sugarAni", 0, 330)
    over = (520, 540)
    tl.keys("sugarPour", "position", [(0, (120, 285), "sineInOut"), (40, over), (290, over, "sineInOut"),
                                      (330, (120, 285))])
    tl.keys("sugarPour", "rotation", [(0, 0), (40, 0, "backOut"), (70, 60, "sineInOut"), (160, 50, "sineInOut"),
                                      (250, 62), (290, 60, "sineInOut"), (320, 0), (330, 0)])
    tl.keys("sugarStream", "opacity", [(0, 0), (66, 0), (80, 255, "instant"), (120, 190, "instant"),
                                       (160, 255, "instant"), (200, 190, "instant"), (240, 255),
                                       (280, 255), (290, 0), (330, 0)])
    return document(node("root", children=sugar_parts()), tl)


@scene("scenes/mixFruit.csb")
def mix_fruit():
    """"mixAni" (looping): the contents whirl; frame 20 is its calm middle."""
    tl = Timeline()
    tl.animation("mixAni", 0, 40)
    tl.keys("swirl", "rotation", [(0, -8, "sineInOut"), (20, 0, "sineInOut"), (30, 8, "sineInOut"), (40, -8)])
    tl.keys("swirl", "scale", [(0, (1.0, 0.96), "sineInOut"), (20, (1.0, 1.0), "sineInOut"),
                               (40, (1.0, 0.96))])
    return document(node("root", children=mix_parts()), tl)


@scene("scenes/jug.csb")
def jug():
    """"jugAni": the lid is put aside, the full jar is lifted off the blender and tipped
    over the glass, the shake pours in (from about 0.9 s to 2.4 s) and the jar is back
    on the blender, lid on, at 2.8 s, when the game puts the real jar back in its place."""
    jx, jy = JAR[0] - JUG_BOX_AT[0], JAR[1] - JUG_BOX_AT[1]
    over = (JUG_OVER[0] - JUG_BOX_AT[0], JUG_OVER[1] - JUG_BOX_AT[1])
    aside = (JUG_CAP[0] + 70, JUG_CAP[1] + 40)
    tl = Timeline()
    tl.animation("jugAni", 0, 170)
    tl.keys("jugCap", "position", [(0, JUG_CAP, "sineOut"), (20, aside), (150, aside, "sineIn"),
                                   (166, JUG_CAP), (170, JUG_CAP)])
    tl.keys("jugCap", "opacity", [(0, 255), (8, 255), (20, 0), (150, 0), (162, 255), (170, 255)])
    tl.keys("jugJar", "position", [(0, (jx, jy), "sineInOut"), (40, over), (152, over, "sineInOut"),
                                   (168, (jx, jy)), (170, (jx, jy))])
    tl.keys("jugJar", "rotation", [(0, 0), (40, 0, "sineInOut"), (58, JUG_TIPPED), (140, JUG_TIPPED, "sineInOut"),
                                   (152, 0), (170, 0)])
    tl.keys("jugShake", "scale", [(0, (1, 1)), (58, (1, 1)), (140, (1, 0.2)), (170, (1, 0.2))])
    tl.keys("jugStream", "opacity", [(0, 0), (56, 0), (60, 255), (138, 255), (144, 0), (170, 0)])
    tl.keys("jugStream", "scale", [(0, (1, 0.2)), (56, (1, 0.2), "sineOut"), (66, (1, 1)), (138, (1, 1)),
                                   (144, (1, 0.2)), (170, (1, 0.2))])
    tl.keys("glassFill", "opacity", [(0, 0), (60, 0), (62, 255), (170, 255)])
    tl.keys("glassFill", "scale", [(0, (1, 0.1)), (62, (1, 0.1)), (140, (1, 1)), (170, (1, 1))])
    return document(node("root", size=JUG_BOX, children=jug_parts()), tl)
