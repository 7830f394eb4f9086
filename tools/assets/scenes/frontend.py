"""Scene files of the front-end: the publisher splash, the title screen and its lights,
the activity hub with its tree, pigeon, a car and a button per level (assets/levels.json),
and the level-complete popup. Also the coin layer's digit sheet frames.

Positions are design units. Roots that the game places at (480, 320) with anchor
(0.5, 0.5) carry a 960 x 640 size, so their children sit in design coordinates.
"""
from ..catalog import scene, textfile
from ..levels import LEVELS
from ..particles import frames_plist
from ..scenefile import Timeline, button, document, node, particle, sprite
from ..art.frontend import DIGIT_H, DIGIT_W

SCREEN = (960, 640)


# --- publisher splash ------------------------------------------------------------

@scene("scenes/splashLandFernwick.csb")
def splash():
    sparks = [(330, 470), (640, 450), (600, 260)]
    root = node("root", size=SCREEN, children=[
        sprite("bg", "splash/bg.png", pos=(480, 320), z=0),
        sprite("logo", "splash/logo.png", pos=(480, 390), scale=0, z=2),
        sprite("name", "splash/name.png", pos=(480, 190), opacity=0, z=3),
        sprite("tagline", "splash/tagline.png", pos=(480, 120), opacity=0, z=3),
    ] + [sprite("spark%d" % (i + 1), "particles/sparkle.png", pos=p, scale=0, z=4)
         for i, p in enumerate(sparks)])
    tl = Timeline()
    tl.animation("timeLineSN", 0, 150)
    tl.keys("logo", "scale", [(0, 0, "backOut"), (36, 1.0), (150, 1.0)])
    tl.keys("logo", "rotation", [(0, -25, "sineOut"), (36, 0), (150, 0)])
    tl.keys("name", "opacity", [(0, 0), (36, 0, "sineOut"), (66, 255), (150, 255)])
    tl.keys("name", "position", [(0, (480, 160)), (36, (480, 160), "backOut"), (66, (480, 190)),
                                 (150, (480, 190))])
    tl.keys("tagline", "opacity", [(0, 0), (66, 0, "sineOut"), (96, 255), (150, 255)])
    for i in range(3):
        name, t0 = "spark%d" % (i + 1), 60 + i * 14
        tl.keys(name, "scale", [(0, 0), (t0, 0, "backOut"), (t0 + 16, 1.6, "sineIn"),
                                (t0 + 40, 0), (150, 0)])
        tl.keys(name, "rotation", [(0, 0), (t0, 0), (t0 + 40, 180), (150, 180)])
    return document(root, tl)


# --- title screen -------------------------------------------------------------------

BULBS = ["red", "yellow", "blue", "green", "pink"]


def light_chain():
    """Bulbs on a wire across the top; the same names in main.csb and lights1.csb."""
    items = [sprite("wire", "lights/wire.png", pos=(480, 600), z=0)]
    for i in range(10):
        t = (i + 0.5) / 10
        x = 960 * t
        y = 640 - 10 - 70 * 3 * t * (1 - t) * 0.75 * 1.3 - 12
        items.append(sprite("bulb%d" % (i + 1), "lights/bulb_%s.png" % BULBS[i % 5],
                            pos=(x, y), z=1))
    return items


def lights_timeline(tl, name, start):
    tl.animation(name, start, start + 60)
    for i in range(10):
        a, b = (255, 120) if i % 2 == 0 else (120, 255)
        tl.keys("bulb%d" % (i + 1), "opacity",
                [(start, a, "instant"), (start + 30, b, "instant"), (start + 60, a)])


@scene("scenes/lights1.csb")
def lights1():
    tl = Timeline()
    lights_timeline(tl, "lightsAni", 0)
    return document(node("root", children=light_chain()), tl)


@scene("scenes/main.csb")
def main_menu():
    root = node("root", children=[
        sprite("bg", "main/bg.png", pos=(480, 320), z=0),
        node("lights", z=1, children=light_chain()),
        sprite("ball", "main/ball.png", pos=(300, 110), z=2),
        sprite("title", "main/title.png", pos=(330, 470), z=3),
        sprite("play", "main/play.png", pos=(455, 250), z=4),
        sprite("morfun", "main/moreFun.png", pos=(150, 240), z=4),
    ])
    tl = Timeline()
    tl.animation("titleAni", 0, 60)
    tl.keys("title", "scale", [(0, 0.2, "backOut"), (40, 1.0), (60, 1.0)])
    tl.keys("title", "opacity", [(0, 0), (12, 255), (60, 255)])
    tl.animation("playBtnAni", 70, 130)
    tl.keys("play", "scale", [(70, 1.0, "sineInOut"), (100, 1.08, "sineInOut"), (130, 1.0)])
    tl.animation("moreFunAni", 140, 200)
    tl.keys("morfun", "rotation", [(140, 0, "sineInOut"), (155, -4, "sineInOut"),
                                   (185, 4, "sineInOut"), (200, 0)])
    tl.animation("ballAni", 210, 330)
    tl.keys("ball", "position", [(210, (300, 110), "sineInOut"), (270, (300, 124), "sineInOut"),
                                 (330, (300, 110))])
    tl.keys("ball", "rotation", [(210, 0, "sineInOut"), (270, 12, "sineInOut"), (330, 0)])
    return document(root, tl)


# --- activity hub --------------------------------------------------------------------

CAR_AT = (480, 70)
TREE_AT = (895, 120)
PIGEON_AT = (905, 492)


def car_parts(picture):
    return [sprite("body", picture, pos=(0, 40), z=0),
            sprite("wheel1", "selection/wheel.png", pos=(-55, -2), z=1),
            sprite("wheel2", "selection/wheel.png", pos=(55, -2), z=1)]


def tree_parts():
    return [sprite("trunk", "selection/treeTrunk.png", pos=(0, 100), z=0),
            sprite("leaves", "selection/treeLeaves.png", pos=(0, 185), anchor=(0.5, 0.1), z=1)]


def pigeon_parts():
    return [sprite("pigeonWing", "selection/pigeonWing.png", pos=(-6, 8), z=2),
            sprite("pigeonBody", "selection/pigeonBody.png", pos=(0, 0), z=1),
            sprite("pigeonHead", "selection/pigeonHead.png", pos=(-44, 34), z=3)]


def car_timeline(tl, start):
    tl.animation("carAni", start, start + 60)
    for wheel in ("wheel1", "wheel2"):
        tl.keys(wheel, "rotation", [(start, 0), (start + 60, 360)])
    tl.keys("body", "position", [(start, (0, 40), "sineInOut"), (start + 30, (0, 44), "sineInOut"),
                                 (start + 60, (0, 40))])


def tree_timeline(tl, start):
    tl.animation("TreeAnimation", start, start + 120)
    tl.keys("leaves", "rotation", [(start, 0, "sineInOut"), (start + 30, 3, "sineInOut"),
                                   (start + 90, -3, "sineInOut"), (start + 120, 0)])


def pigeon_timeline(tl, start):
    tl.animation("sitting", start, start + 90)
    tl.keys("pigeonHead", "position", [(start, (-44, 34), "sineInOut"),
                                       (start + 20, (-48, 30), "sineInOut"),
                                       (start + 40, (-44, 34)), (start + 90, (-44, 34))])
    tl.keys("pigeonWing", "rotation", [(start, 0), (start + 50, 0, "sineInOut"),
                                       (start + 62, -14, "sineInOut"), (start + 75, 0),
                                       (start + 90, 0)])


@scene("scenes/car.csb")
def car():
    tl = Timeline()
    car_timeline(tl, 0)
    return document(node("root", children=car_parts("selection/car1.png")), tl)


@scene("Armatures/TreeSkeleton1.csb")
def tree():
    tl = Timeline()
    tree_timeline(tl, 0)
    return document(node("root", children=tree_parts()), tl)


@scene("Armatures/pigeon.csb")
def pigeon():
    tl = Timeline()
    pigeon_timeline(tl, 0)
    return document(node("root", children=pigeon_parts()), tl)


@scene("scenes/selection.csb")
def selection():
    kids = [
        sprite("rainbow", "selection/rainbow.png", pos=(480, 340), z=1, opacity=200),
        sprite("cloud1", "selection/cloud.png", pos=(330, 580), z=2),
        sprite("cloud2", "selection/cloud.png", pos=(640, 560), z=2, scale=0.8),
        sprite("cloud3", "selection/cloud.png", pos=(860, 590), z=2, scale=0.7),
        node("tree1", pos=TREE_AT, z=3, children=tree_parts()),
        node("pigeon", pos=PIGEON_AT, z=4, children=pigeon_parts()),
    ]
    # Per level: its vehicle (only the first one shows until a choice) and its button.
    for level in LEVELS:
        kids.append(node("car%d" % level.number, pos=CAR_AT, z=5, visible=(level.number == 1),
                         children=car_parts("selection/car%d.png" % level.number)))
    for level in LEVELS:
        i = level.number - 1
        kids.append(button("Button_%d" % i, "selection/button%d.png" % i,
                           "selection/button%d_pressed.png" % i, pos=level.hub, z=6))
    root = node("root", children=[
        sprite("bg", "selection/bg.png", pos=(480, 320), scale=1.3, z=0, children=kids)])
    tl = Timeline()
    tl.animation("zoomAni", 0, 90)
    tl.keys("bg", "scale", [(0, 1.3, "sineOut"), (90, 1.0)])
    tl.animation("cloudAni", 100, 400)
    for i, (name, x, y) in enumerate((("cloud1", 330, 580), ("cloud2", 640, 560),
                                      ("cloud3", 860, 590))):
        dx = 40 if i % 2 == 0 else -40
        tl.keys(name, "position", [(100, (x, y), "sineInOut"), (250, (x + dx, y), "sineInOut"),
                                   (400, (x, y))])
    tl.animation("btnAnimation", 410, 530)
    for i in range(len(LEVELS)):
        t0 = 410 + i * 10
        tl.keys("Button_%d" % i, "scale", [(410, 1.0), (t0, 1.0, "sineInOut"),
                                           (t0 + 20, 1.08, "sineInOut"), (t0 + 40, 1.0),
                                           (530, 1.0)])
    tl.animation("rainBowAni", 540, 660)
    tl.keys("rainbow", "opacity", [(540, 200, "sineInOut"), (600, 255, "sineInOut"), (660, 200)])
    tl.keys("rainbow", "scale", [(540, 1.0, "sineInOut"), (600, 1.03, "sineInOut"), (660, 1.0)])
    return document(root, tl)


# --- level-complete popup -------------------------------------------------------------

PANEL = (560, 470)
STARS = [(150, 300), (280, 318), (410, 300)]


@scene("scenes/levelUpMenu.csb")
def level_up_menu():
    # The panel comes in at two thirds of its size beside the finished princess (the
    # popup places it per level), under a light shade: the child sees what she made.
    panel_scale, shade = 0.66, 110
    panel_kids = []
    for i, p in enumerate(STARS):
        panel_kids.append(sprite("slot%d" % (i + 1), "levelUp/starEmpty.png", pos=p, z=1))
        panel_kids.append(sprite("popStar%d" % (i + 1), "levelUp/star.png", pos=p, z=2, scale=0))
    panel_kids += [
        sprite("levelNo", "levelupNumebrs/1.png", pos=(280, 165), z=3),
        sprite("home", "levelUp/home.png", pos=(130, 30), z=4),
        sprite("refresh", "levelUp/refresh.png", pos=(280, 30), z=4),
        sprite("next", "levelUp/next.png", pos=(430, 30), z=4),
        particle("particleStar1", "particles/popupStars.plist", pos=STARS[0], z=5),
        particle("particleStar2", "particles/popupStars.plist", pos=STARS[2], z=5),
        particle("particleStar3", "particles/popupStars.plist", pos=STARS[1], z=5),
    ]
    root = node("root", size=SCREEN, children=[
        sprite("shade", "levelUp/shade.png", pos=(480, 320), scale=(10.2, 10.2), opacity=0, z=0),
        sprite("bg", "levelUp/panel.png", pos=(480, 330), scale=0, opacity=0, z=1,
               children=panel_kids),
    ])
    tl = Timeline()
    tl.animation("enter", 0, 40)
    tl.keys("shade", "opacity", [(0, 0, "sineOut"), (20, shade), (40, shade)])
    tl.keys("bg", "scale", [(0, 0.2, "backOut"), (30, panel_scale), (40, panel_scale)])
    tl.keys("bg", "opacity", [(0, 0), (10, 255), (40, 255)])

    def pop(name, start, end, at):
        tl.keys(name, "scale", [(start, 0), (at, 0, "backOut"), (at + 18, 1.0), (end, 1.0)])
        tl.keys(name, "rotation", [(start, 0), (at, -40, "sineOut"), (at + 18, 0), (end, 0)])

    # The popup plays "star1"/"star2" on the same timeline at once after "enter", which
    # cuts "enter" short: each star animation brings the panel in itself first.
    def panel_in(start, end):
        tl.keys("shade", "opacity", [(start, 0, "sineOut"), (start + 20, shade), (end, shade)])
        tl.keys("bg", "scale", [(start, 0.2, "backOut"), (start + 30, panel_scale), (end, panel_scale)])
        tl.keys("bg", "opacity", [(start, 0), (start + 10, 255), (end, 255)])

    tl.animation("star1", 50, 150)
    panel_in(50, 150)
    pop("popStar1", 50, 150, 90)
    pop("popStar2", 50, 150, 106)
    tl.animation("star2", 160, 280)
    panel_in(160, 280)
    pop("popStar1", 160, 280, 200)
    pop("popStar2", 160, 280, 216)
    pop("popStar3", 160, 280, 232)
    return document(root, tl)


# --- coin layer digit sheet --------------------------------------------------------------

@textfile("coins/text/countPlist.plist")
def digit_frames():
    frames = {"c%d.png" % i: (i * DIGIT_W, 0, DIGIT_W, DIGIT_H) for i in range(10)}
    return frames_plist("coins/text/countPlist.png", frames)
