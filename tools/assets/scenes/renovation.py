"""Pool repair: "renovation.csb" (root at the origin, so children are in design
coordinates), "ball.csb" and "lights.csb".

Items waiting for their turn sit outside the screen in the file; the scene's scripts
and animations bring them in. Timeline frames the game holds while an item is
dragged (70, 135, 200, 410, 490, 570, 700) show that item lifted.
"""
from ..art.renovation import FLOOR_AT, HAMMER_ANCHOR, TILE_SLOTS
from ..catalog import scene
from ..scenefile import Timeline, document, node, sprite
from .frontend import light_chain, lights_timeline

TILE_HOMES = [(812.93, 243.72), (824.9, 156.92), (817.18, 64.21)]
GLASS_HOMES = [(880.28, 313.07), (878.18, 302.56), (871.88, 294.16)]
GLUE_AT = (560, 300)
HAMMER_FROM = (950, 286)
BALL_AT = (90, 440)


def ball_parts():
    return [sprite("ballShadow", "renovation/ballShadow.png", pos=(0, -50), z=0),
            sprite("ballPic", "main/ball.png", pos=(0, 0), z=1)]


def ball_timeline(tl, start):
    tl.animation("ballAni1", start, start + 90)
    tl.keys("ballPic", "rotation", [(start, 0), (start + 90, 360)])
    tl.keys("ballPic", "position", [(start, (0, 0), "sineOut"), (start + 45, (0, 26), "sineIn"),
                                    (start + 90, (0, 0))])
    tl.keys("ballShadow", "scale", [(start, 1.0, "sineOut"), (start + 45, 0.7, "sineIn"),
                                    (start + 90, 1.0)])


@scene("scenes/ball.csb")
def ball():
    tl = Timeline()
    ball_timeline(tl, 0)
    return document(node("root", children=ball_parts()), tl)


@scene("scenes/lights.csb")
def lights():
    tl = Timeline()
    lights_timeline(tl, "lightsAni", 0)
    return document(node("root", children=light_chain()), tl)


def idle(tl, name, node_name, start, lifted):
    """A looping pulse whose middle frame (`lifted`) shows the item raised."""
    tl.animation(name, start, start + 2 * (lifted - start))
    tl.keys(node_name, "scale", [(start, 1.0, "sineInOut"), (lifted, 1.12, "sineInOut"),
                                 (start + 2 * (lifted - start), 1.0)])


@scene("scenes/renovation.csb")
def renovation():
    kids = [
        sprite("bgMain", "renovation/bg.png", pos=(480, 320), z=0),
        sprite("brokenfloor", "renovation/brokenFloor.png", pos=FLOOR_AT, z=1),
        sprite("dust", "renovation/dirt.png", pos=(730, 420), z=1),
        sprite("water", "renovation/puddle.png", pos=(250, 520), z=1),
        sprite("umbrella", "renovation/umbrella.png", pos=(690, 500), z=2),
        node("light", z=3, children=light_chain()),
        node("ball1", pos=BALL_AT, z=3, children=ball_parts()),
        sprite("shelf2", "renovation/shelf.png", pos=(872, 200), z=2),
        sprite("shelf3", "renovation/crate.png", pos=(872, 45), z=2),
        sprite("bg1", "renovation/closeUp.png", pos=(480, 320), z=1),
    ]
    for i, p in enumerate(TILE_SLOTS):
        kids.append(sprite("tile%d%d" % (i + 1, i + 1), "renovation/tileLaid.png", pos=p, z=2,
                           visible=False))
    for i, home in enumerate(TILE_HOMES):
        kids.append(sprite("tile%d" % (i + 1), "renovation/tile.png", anchor=(0, 0),
                           pos=(home[0] + 200, home[1]), z=4))
    for i, home in enumerate(GLASS_HOMES):
        kids.append(sprite("glass%d" % (i + 1), "renovation/glass.png", pos=(home[0] + 200, home[1]),
                           z=4 + i))
    kids += [
        sprite("chair", "renovation/chairBroken.png", pos=(458, -400), z=7),
        sprite("leg", "renovation/chairLeg.png", pos=(173, -300), z=7),
        sprite("chair1", "renovation/chair.png", pos=(511, 720), z=2, visible=False),
        sprite("gillow", "renovation/glue.png", pos=(1190, 300), z=9),
        sprite("glueDrop", "renovation/glueDrop.png", pos=(520, 230), z=9, opacity=0),
        sprite("hammer", "renovation/hammer.png", anchor=HAMMER_ANCHOR, pos=(1200, 286), z=9),
        sprite("duster", "renovation/duster.png", pos=(1100, 318), z=7),
        sprite("wiper", "renovation/wiper.png", pos=(1150, 280), z=7),
    ]
    root = node("root", children=kids)

    tl = Timeline()
    tl.animation("tileMoveAni", 0, 60)
    for i, home in enumerate(TILE_HOMES):
        t0 = i * 10
        tl.keys("tile%d" % (i + 1), "position", [(0, (home[0] + 200, home[1])),
                                                 (t0, (home[0] + 200, home[1]), "backOut"),
                                                 (t0 + 40, home), (60, home)])
    idle(tl, "tile1Ani", "tile1", 60, 70)
    idle(tl, "tile2Ani", "tile2", 125, 135)
    idle(tl, "tile3Ani", "tile3", 190, 200)
    for i, home in enumerate(GLASS_HOMES):
        start = 220 + i * 50
        tl.animation("glass%dMoveAni" % (i + 1), start, start + 40)
        tl.keys("glass%d" % (i + 1), "position", [(start, (home[0] + 200, home[1]), "backOut"),
                                                  (start + 30, home), (start + 40, home)])
    idle(tl, "glass1Ani", "glass1", 400, 410)
    idle(tl, "glass2Ani", "glass2", 480, 490)
    idle(tl, "glass3Ani", "glass3", 560, 570)
    tl.animation("gilloMoveAni", 600, 650)
    tl.keys("gillow", "position", [(600, (1190, 300), "backOut"), (640, GLUE_AT), (650, GLUE_AT)])
    tl.keys("gillow", "rotation", [(600, 0), (650, 0)])
    tl.animation("gilloAni", 690, 710)
    tl.keys("gillow", "rotation", [(690, 0, "sineInOut"), (700, -12, "sineInOut"), (710, 0)])
    tl.keys("gillow", "scale", [(690, 1.0, "sineInOut"), (700, 1.1, "sineInOut"), (710, 1.0)])
    tl.animation("giloAni1", 720, 770)
    tl.keys("gillow", "rotation", [(720, 0, "sineOut"), (734, -55), (756, -55, "sineIn"), (770, 0)])
    tl.keys("glueDrop", "opacity", [(720, 0), (734, 0, "instant"), (735, 255), (758, 255),
                                    (770, 0)])
    tl.keys("glueDrop", "position", [(720, (505, 255)), (735, (505, 255), "cubicIn"),
                                     (758, (440, 190)), (770, (440, 190))])
    tl.animation("hammerAni", 780, 960)
    hit = (515, 135)  # the grip; the head comes down on the top of the chair leg
    tl.keys("hammer", "position", [(780, HAMMER_FROM, "sineOut"), (810, hit), (960, hit)])
    swings = [(780, 0)]
    f = 810
    while f < 940:
        swings += [(f, 25, "sineIn"), (f + 10, -15, "sineOut")]
        f += 20
    swings += [(950, 0), (960, 0)]
    tl.keys("hammer", "rotation", swings)
    tl.animation("ballAni", 970, 1090)
    tl.keys("ball1", "position", [(970, BALL_AT, "sineInOut"), (1030, (BALL_AT[0] + 6, BALL_AT[1]),
                                                                 "sineInOut"), (1090, BALL_AT)])
    return document(root, tl)
