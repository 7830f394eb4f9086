"""Dress-up: "dressUp1.csb" (root at the origin, children in design coordinates) with
the two girls, the girl buttons "btn0" and "btn1", both rows of category buttons
("girlBtns" and "girlBtns1", each holding "btn0" … "btn3"), the grid panel and its
arrows, the shared swim ring and the flying copies; "girl4.csb", "girl5.csb",
"girlBtns.csb" and "girlBtns1.csb".

The rows wait outside the screen on the left; their "moves in" animations bring them
to a column at x 75, and frame 90 (the first frame of the looping wiggle) is the row
at rest in that column.
"""
from ..catalog import scene
from ..scenefile import Timeline, document, node, sprite
from . import girls, princess

GIRL_SCALE = 0.42
ROW_X, ROW_OUT = 75, -110
ROW_YS = [470, 360, 250, 140]
COPY_HOME = (913.97, 345.79)
CAP_AT = (0, 212)


def dress_girl(name, look, cap_visible, cap_picture, position):
    hair = princess.hair_items(crown=False, rollers=True, colours=False, drops=True)
    hair.append(sprite("cap", cap_picture, pos=CAP_AT, z=11, visible=cap_visible))
    return girls.girl(name, look, hair=hair, position=position, scale=GIRL_SCALE, z=3)


def girl4():
    return dress_girl("girl4", "princess", False, "dressUp/caps/1.png", (330, 30))


def girl5():
    return dress_girl("girl5", "friend", True, "dressUp/caps/8.png", (650, 50))


def row(name):
    return node(name, z=6, children=[
        sprite("btn%d" % i, "dressUp/category%d.png" % i, pos=(ROW_OUT, y), z=1)
        for i, y in enumerate(ROW_YS)])


def row_timeline(move_in, move_out, loops):
    tl = Timeline()
    tl.animation(move_in, 0, 40)
    tl.animation(move_out, 45, 85)
    for i, y in enumerate(ROW_YS):
        b = "btn%d" % i
        t = i * 5
        tl.keys(b, "position", [(0, (ROW_OUT, y)), (t, (ROW_OUT, y), "backOut"), (t + 25, (ROW_X, y)),
                                (40, (ROW_X, y))])
        tl.keys(b, "position", [(45, (ROW_X, y)), (45 + t, (ROW_X, y), "backIn"), (70 + t, (ROW_OUT, y)),
                                (85, (ROW_OUT, y))])
    for name, start in zip(loops, (90, 160)):
        tl.animation(name, start, start + 60)
        for i, y in enumerate(ROW_YS):
            b = "btn%d" % i
            t = start + i * 8
            tl.keys(b, "position", [(start, (ROW_X, y)), (start + 60, (ROW_X, y))])
            tl.keys(b, "scale", [(start, 1.0), (t, 1.0, "sineOut"), (t + 10, 1.15, "sineIn"),
                                 (t + 20, 1.0), (start + 60, 1.0)])
    return tl


@scene("scenes/dressUp1.csb")
def dress_up():
    kids = [
        # The girl buttons first: a look-up of "btn0" among the root's children finds
        # them before the category rows' buttons.
        sprite("btn0", "dressUp/girlBtn0.png", pos=(215, 574), scale=0.5, z=7),
        sprite("btn1", "dressUp/girlBtn1.png", pos=(325, 574), scale=0.5, z=7),
        sprite("bg", "dressUp/bg.png", pos=(480, 320), z=0),
        sprite("tire", "dressUp/tires/1.png", pos=(267, 167), scale=0.8, z=2, visible=False),
        girl4(), girl5(),
        row("girlBtns"), row("girlBtns1"),
        sprite("itemsGrid", "dressUp/grid.png", pos=(900, 292), z=5, visible=False),
        sprite("up", "dressUp/up.png", pos=(838, 400), z=6, visible=False),
        sprite("down", "dressUp/down.png", pos=(838, 190), z=6, visible=False),
        sprite("selecUpperDress", "dressUp/lowerDress/1.png", pos=COPY_HOME, scale=GIRL_SCALE, z=8,
               visible=False),
        sprite("selecLowerDress", "dressUp/upperDress/1.png", pos=COPY_HOME, scale=GIRL_SCALE, z=8,
               visible=False),
        sprite("selecTire", "dressUp/tires/1.png", pos=COPY_HOME, scale=0.8, z=8, visible=False),
    ]
    return document(node("root", children=kids), None)


@scene("Armatures/girl4.csb")
def girl4_file():
    return document(girl4(), girls.timeline("", express=False))


@scene("Armatures/girl5.csb")
def girl5_file():
    return document(girl5(), girls.timeline("1", express=False))


@scene("scenes/girlBtns.csb")
def girl_buttons():
    """The first girl's row: "girBtnMovesIn", "girlBtnMovesOut", "girlsBtnAnimation"."""
    tl = row_timeline("girBtnMovesIn", "girlBtnMovesOut", ["girlsBtnAnimation"])
    return document(row("girlBtns"), tl)


@scene("scenes/girlBtns1.csb")
def girl_buttons1():
    """The second girl's row: "girlBtnMovesIn1", "girlBtnMovesOut1", "girlsBtnAnimation1"
    and "girlBtnAnimation1"."""
    tl = row_timeline("girlBtnMovesIn1", "girlBtnMovesOut1", ["girlsBtnAnimation1", "girlBtnAnimation1"])
    return document(row("girlBtns1"), tl)
