"""Hair colouring: "makeUp.csb" (its root is 960 x 640 and placed at (480, 320) with
anchor (0.5, 0.5), so its children sit in design coordinates, as the scene's hit tests
expect), the tool files and the six free rollers.

Every tool timeline has a frame 20 that shows the tool lifted (the game pauses there
when the tool is picked up)."""
from ..catalog import scene
from ..scenefile import Timeline, document, node, sprite

SCREEN = (960, 640)
# A free roller waits in the basket 15 to 28 units from the left edge of the screen,
# so its anchor sits near the left end of its box (the touch zone) and, while it
# waits, the picture hangs ROLLER_OFFSET to the right of the anchor: the whole roller
# is on screen, also when its idle bob grows it by 6 % and tilts it 4 degrees. Lifted
# (frame 20, where the game pauses it) the picture is centred on the anchor, so it
# hangs under the finger and its flight's half turn sets it down on its seat.
ROLLER_BOX = (90, 64)
ROLLER_ANCHOR_X = 8
ROLLER_OFFSET = 26
HEAD_ZONE = (450, 290)


def shower_parts():
    return [sprite("showerStand", "makeUp/showerStand.png", pos=(34, -70), z=0),
            sprite("showerHead", "spaw/shower1.png", pos=(0, 0), z=1)]


def lifted_idle(tl, name, node_name, rest=(0, 0), start=0):
    """Idle bob of a tool; frame start + 20 is the lifted pose."""
    tl.animation(name, start, start + 40)
    up = (rest[0], rest[1] + 14)
    tl.keys(node_name, "position", [(start, rest, "sineOut"), (start + 20, up, "sineIn"),
                                    (start + 40, rest)])
    tl.keys(node_name, "scale", [(start, 1.0, "sineOut"), (start + 20, 1.1, "sineIn"),
                                 (start + 40, 1.0)])


@scene("scenes/makeUp.csb")
def make_up():
    root = node("root", size=SCREEN, children=[
        sprite("bg", "makeUp/bg.png", pos=(480, 320), z=0),
        sprite("basket", "makeUp/basket.png", pos=(55, 112), z=1),
        sprite("head", "makeUp/headZone.png", pos=HEAD_ZONE, z=2),
        node("shower", pos=(828, 216), z=3, children=shower_parts()),
        node("dryer", pos=(-250, 128.49), size=(150, 150), z=4, children=[
            sprite("dryerPic", "makeUp/dryer.png", pos=(75, 75))]),
        node("brush", pos=(-250, 122), size=(150, 150), z=4, children=[
            sprite("brushPic", "makeUp/brush.png", pos=(75, 75))]),
    ])
    return document(root, None)


@scene("scenes/shower.csb")
def shower():
    tl = Timeline()
    lifted_idle(tl, "showerAni", "showerHead")
    return document(node("root", children=shower_parts()), tl)


@scene("scenes/dryer.csb")
def dryer():
    tl = Timeline()
    lifted_idle(tl, "dryAni", "dryerPic", (75, 75))
    return document(node("root", size=(150, 150), children=[
        sprite("dryerPic", "makeUp/dryer.png", pos=(75, 75))]), tl)


@scene("scenes/dBrush.csb")
def brush():
    tl = Timeline()
    lifted_idle(tl, "brushAni", "brushPic", (75, 75))
    return document(node("root", size=(150, 150), children=[
        sprite("brushPic", "makeUp/brush.png", pos=(75, 75))]), tl)


@scene("scenes/shower1.csb")
def shower_in_use():
    """The shower rinsing the hair (root placed at (38.11, -14.29))."""
    root = node("root", children=[
        sprite("spray", "makeUp/spray.png", pos=(470, 400), z=0, opacity=0),
        sprite("showerHand", "spaw/shower1.png", pos=(560, 520), rotation=-40, z=1)])
    tl = Timeline()
    tl.animation("showerAni1", 0, 180)
    tl.keys("showerHand", "position", [(0, (600, 560), "sineOut"), (20, (560, 530), "sineInOut"),
                                       (70, (400, 520), "sineInOut"), (120, (560, 530),
                                                                       "sineInOut"),
                                       (180, (480, 525))])
    tl.keys("spray", "position", [(0, (510, 430)), (20, (470, 410), "sineInOut"),
                                  (70, (310, 400), "sineInOut"), (120, (470, 410), "sineInOut"),
                                  (180, (390, 405))])
    tl.keys("spray", "opacity", [(0, 0), (20, 255, "instant"), (40, 190, "instant"),
                                 (60, 255, "instant"), (80, 190, "instant"), (100, 255, "instant"),
                                 (140, 200, "instant"), (180, 255)])
    return document(root, tl)


@scene("scenes/dryer1.csb")
def dryer_in_use():
    """The dryer blowing over the hair for about ten seconds (root at (4.59, -4.59))."""
    root = node("root", children=[
        sprite("wind", "makeUp/wind.png", pos=(600, 390), z=0, opacity=0),
        sprite("dryerUse", "makeUp/dryer.png", pos=(720, 430), z=1)])
    tl = Timeline()
    tl.animation("dryAni1", 0, 600)
    keys_pos, keys_wind = [(0, (760, 430), "sineOut"), (20, (720, 440), "sineInOut")], []
    f, up = 20, True
    while f < 580:
        f += 40
        keys_pos.append((f, (720, 480) if up else (720, 380), "sineInOut"))
        up = not up
    keys_pos.append((600, (720, 430)))
    tl.keys("dryerUse", "position", keys_pos)
    for f in range(0, 601, 20):
        keys_wind.append((f, 255 if (f // 20) % 2 else 150, "instant"))
    keys_wind[0] = (0, 0, "instant")
    tl.keys("wind", "opacity", keys_wind)
    return document(root, tl)


@scene("scenes/dBrush1.csb")
def brush_in_use():
    """The brush painting the new colour on (root at (0, 4.07))."""
    root = node("root", children=[
        sprite("brushUse", "makeUp/brush.png", pos=(470, 470), z=1),
        sprite("colourSparkles", "makeUp/colourSparkles.png", pos=(450, 380), z=2, opacity=0)])
    tl = Timeline()
    tl.animation("brushAni1", 0, 480)
    path = [(0, (520, 520)), (20, (470, 490)), (80, (300, 430)), (140, (520, 440)),
            (200, (320, 330)), (260, (600, 350)), (320, (300, 250)), (380, (600, 260)),
            (440, (450, 470)), (480, (470, 480))]
    tl.keys("brushUse", "position", [(f, p, "sineInOut") for f, p in path])
    tl.keys("brushUse", "rotation", [(0, 0), (20, -10, "sineInOut"), (80, 15, "sineInOut"),
                                     (140, -15, "sineInOut"), (200, 15, "sineInOut"),
                                     (260, -15, "sineInOut"), (320, 15, "sineInOut"),
                                     (380, -15, "sineInOut"), (480, 0)])
    tl.keys("colourSparkles", "opacity", [(0, 0), (380, 0, "sineOut"), (440, 255), (480, 0)])
    return document(root, tl)


def _roller_file(n):
    def build():
        tl = Timeline()
        name = "rollAni%d" % n
        lifted = (ROLLER_ANCHOR_X, ROLLER_BOX[1] / 2)
        waiting = (ROLLER_ANCHOR_X + ROLLER_OFFSET, ROLLER_BOX[1] / 2)
        tl.animation("rollLifted%d" % n, 0, 20)
        tl.keys("roller", "position", [(0, lifted), (20, lifted)])
        tl.keys("roller", "scale", [(0, 1.1), (20, 1.1)])
        tl.keys("roller", "rotation", [(0, 0), (20, 0)])
        tl.animation(name, 40, 80)
        tl.keys("roller", "position", [(40, waiting), (80, waiting)])
        tl.keys("roller", "scale", [(40, 1.0, "sineOut"), (60, 1.06, "sineIn"), (80, 1.0)])
        tl.keys("roller", "rotation", [(40, 0, "sineOut"), (60, -4, "sineIn"), (80, 0)])
        root = node("root", anchor=(ROLLER_ANCHOR_X / ROLLER_BOX[0], 0.5), size=ROLLER_BOX, children=[
            sprite("roller", "makeUp/roller.png", pos=waiting)])
        return document(root, tl)
    build.__name__ = "roller%d" % n
    return build


for _n in range(1, 7):
    scene("scenes/roll%d.csb" % _n)(_roller_file(_n))
