"""Pool cleaning: "cleaning.csb" (root at the origin, so its children sit in design
coordinates) and its tool and girl files: "dustRemover.csb", "dustRemover1.csb",
"netButton.csb", "net.csb", "girl6.csb", "girl7.csb", "girl8.csb".

The tools' idle timelines show the tool lifted on frame 20 (the game stops there when
the tool is tapped). Things that come later wait outside the screen: the dustbin on
the right, the skimmer and the net button on the left, the girls on both sides.
"""
import math

from ..art.cleaning import NET_HANDLE, NET_HEAD, NET_SIZE
from ..catalog import scene
from ..scenefile import Timeline, document, node, sprite
from . import girls
from .makeup import lifted_idle

BIN_WAIT = (1088, 358)
RUBBISH = [(487.93, 365.72), (313.21, 441.63), (424.6, 447)]
TOYS = [(150, 300), (282, 214), (470, 250)]
DUSTER_BOX = (240, 170)
NET_BTN_BOX = (150, 150)
GIRL_SCALE = 0.5
# The girls' waist above their centre bone, and the height of the water picture there.
WAIST = 10
WAIST_WATER_HEIGHT = 200

# The net picture turns about its handle end.
NET_ANCHOR = (NET_HANDLE[0] / NET_SIZE[0], 1 - NET_HANDLE[1] / NET_SIZE[1])
NET_REACH = (NET_HEAD[0] - NET_HANDLE[0], NET_HANDLE[1] - NET_HEAD[1])   # y up
NET_HOLD = (60, 24)
SKIM_SIZE = (420, 200)
SKIM_HANDLE = (26, SKIM_SIZE[1] - 24)
SKIM_ANCHOR = (SKIM_HANDLE[0] / SKIM_SIZE[0], 1 - SKIM_HANDLE[1] / SKIM_SIZE[1])
SKIM_REACH = (SKIM_SIZE[0] - 110 - SKIM_HANDLE[0], SKIM_HANDLE[1] - 70)


def reach(handle, target, arm):
    """Rotation (degrees, clockwise) and scale that put the tip of a tool, `arm` away
    from its handle in the picture (y up), on `target` with the handle at `handle`."""
    vx, vy = target[0] - handle[0], target[1] - handle[1]
    rot = -(math.degrees(math.atan2(vy, vx)) - math.degrees(math.atan2(arm[1], arm[0])))
    scale = math.hypot(vx, vy) / math.hypot(*arm)
    return rot, scale


def tool_keys(tl, node_name, frames, arm):
    """Keys a handle tool through (frame, handle, target) poses."""
    pos, rot, scl = [], [], []
    for f, handle, target in frames:
        r, s = reach(handle, target, arm)
        pos.append((f, handle, "sineInOut"))
        rot.append((f, r, "sineInOut"))
        scl.append((f, s, "sineInOut"))
    tl.keys(node_name, "position", pos)
    tl.keys(node_name, "rotation", rot)
    tl.keys(node_name, "scale", scl)


def duster_parts():
    return [sprite("dusterPic", "cleaning/duster.png", pos=(DUSTER_BOX[0] / 2, DUSTER_BOX[1] / 2))]


def net_button_parts():
    return [sprite("netBtnPic", "cleaning/netBtn.png", pos=(NET_BTN_BOX[0] / 2, NET_BTN_BOX[1] / 2))]


def skimmer_parts():
    return [sprite("skimmer", "cleaning/duster1.png", anchor=SKIM_ANCHOR, pos=(160, 40))]


def net_parts():
    bag = (NET_HEAD[0], NET_SIZE[1] - NET_HEAD[1] - 26)
    toys = [sprite("netToy%d" % (i + 1), "cleaning/toy%d.png" % (i + 1),
                   pos=(bag[0] + (i - 1) * 28, bag[1] - abs(i - 1) * 6), scale=0.7,
                   z=1, visible=False) for i in range(3)]
    return [sprite("netTool", "cleaning/net.png", anchor=NET_ANCHOR, pos=NET_HOLD, children=toys)]


def boxed_girl(name, look, outfit, position, pistol=None):
    """A girl standing waist-deep in the pool, on a point below the bottom edge (the y
    of `position` is where the game keeps her). Below her waist there is only water,
    down to the bottom edge and no further; her box covers what shows of her: 600 rig
    units wide around her feet, from the bottom edge up to the top of her head (1220
    units above her feet). The anchor lies below the box, on her feet; her bones are
    shifted so she still stands there."""
    g = girls.girl(name, look, outfit, position=position, scale=GIRL_SCALE)
    hidden = -position[1] / GIRL_SCALE   # rig units of her below the edge
    height = 1220 - hidden
    g["anchor"] = [0.5, -hidden / height]
    g["size"] = [600, height]
    centre = girls.find(g, "centerBone")
    waist = centre["position"][1] + WAIST - hidden   # above the bottom edge, rig units
    centre["position"] = [centre["position"][0] + 300, centre["position"][1] - hidden]
    centre["children"] = [c for c in centre["children"] if c.get("name") not in ("legs", "lowerDress1")]
    girls.attach(g, "centerBone", sprite("water", "cleaning/waistWater.png", pos=(0, WAIST), anchor=(0.5, 1),
                                         scale=(1, waist / WAIST_WATER_HEIGHT), z=5))
    if pistol == "left":
        girls.attach(g, "centerBone", sprite("pistol", "girl/waterPistol.png", pos=(4, 108),
                                              rotation=18, z=6))
    elif pistol == "right":
        girls.attach(g, "centerBone", sprite("pistol", "girl/waterPistol.png", pos=(-128, 139),
                                              scale=(-1, 1), rotation=18, z=6))
    return g


def girl6():
    return boxed_girl("girl6", "princess", girls.swimsuit("pink"), (1250, -110))


def girl7():
    return boxed_girl("girl7", "friend", girls.swimsuit("yellow"), (1300, -160), "left")


def girl8():
    return boxed_girl("girl8", "pal", girls.swimsuit("purple"), (-330, -170), "right")


@scene("scenes/cleaning.csb")
def cleaning():
    kids = [
        sprite("bg", "cleaning/bg.png", pos=(480, 320), z=0),
        sprite("dust", "cleaning/dust.png", pos=(330, 322), z=1, opacity=230),
        sprite("dustbin", "cleaning/dustbin.png", pos=BIN_WAIT, z=1),
        sprite("dustbin1", "cleaning/dustbin1.png", pos=(BIN_WAIT[0], 350.83), z=2),
    ]
    for i, p in enumerate(RUBBISH):
        kids.append(sprite("g%d" % (i + 1), "cleaning/rubbish%d.png" % (i + 1), pos=p, z=3))
    for i, p in enumerate(TOYS):
        kids.append(sprite("t%d" % (i + 1), "cleaning/toy%d.png" % (i + 1), pos=p, z=2))
    kids += [
        node("duster", pos=(-300, 86.88), size=DUSTER_BOX, z=4, children=duster_parts()),
        node("duster1", z=4, visible=False, children=skimmer_parts()),
        node("netBtn", pos=(-200, 4.51), size=NET_BTN_BOX, z=6, children=net_button_parts()),
        node("net", z=7, visible=False, children=net_parts()),
        girl6(), girl7(), girl8(),
        sprite("back_btn", "misc/back_btn.png", pos=(60, 575), z=10),
        sprite("next_btn", "misc/next_btn.png", pos=(900, 575), z=10),
    ]
    return document(node("root", children=kids), None)


@scene("scenes/dustRemover.csb")
def dust_remover():
    tl = Timeline()
    lifted_idle(tl, "dusterAni", "dusterPic", (DUSTER_BOX[0] / 2, DUSTER_BOX[1] / 2))
    return document(node("root", size=DUSTER_BOX, children=duster_parts()), tl)


@scene("scenes/dustRemover1.csb")
def dust_remover_in_use():
    """The skimmer sweeping back and forth over the dirt film for 5.8 s."""
    tl = Timeline()
    tl.animation("dustAnimation", 0, 350)
    poses = [(0, (160, 40), (300, 160)), (40, (150, 40), (200, 300)),
             (85, (200, 40), (470, 360)), (130, (140, 40), (230, 410)),
             (175, (230, 40), (520, 270)), (220, (150, 40), (210, 240)),
             (265, (200, 40), (430, 330)), (310, (170, 40), (300, 300)),
             (350, (160, 40), (300, 160))]
    tool_keys(tl, "skimmer", poses, SKIM_REACH)
    return document(node("root", children=skimmer_parts()), tl)


@scene("scenes/netButton.csb")
def net_button():
    tl = Timeline()
    lifted_idle(tl, "netBtnAni", "netBtnPic", (NET_BTN_BOX[0] / 2, NET_BTN_BOX[1] / 2))
    return document(node("root", size=NET_BTN_BOX, children=net_button_parts()), tl)


@scene("scenes/net.csb")
def net():
    """"netAni": the net fishes the boat (toy 3) out; "netAni1": the ball, then the
    duck, and carries both away to the left (the game leaves this net shown)."""
    tl = Timeline()
    rest = (NET_HOLD, (250, 210))
    tl.animation("netAni", 0, 110)
    tool_keys(tl, "netTool", [(0, rest[0], rest[1]), (30, (90, 30), (TOYS[2][0], TOYS[2][1] - 10)),
                              (44, (90, 30), (TOYS[2][0], TOYS[2][1] - 10)),
                              (80, rest[0], (260, 300)), (110, rest[0], rest[1])], NET_REACH)
    tl.keys("netToy3", "visible", [(0, False), (40, True), (110, True)])
    tl.animation("netAni1", 120, 360)
    tool_keys(tl, "netTool", [(120, rest[0], rest[1]), (160, (70, 26), (TOYS[1][0], TOYS[1][1] - 10)),
                              (176, (70, 26), (TOYS[1][0], TOYS[1][1] - 10)),
                              (200, (60, 26), (200, 330)),
                              (236, (50, 26), (TOYS[0][0], TOYS[0][1] - 10)),
                              (252, (50, 26), (TOYS[0][0], TOYS[0][1] - 10)),
                              (300, rest[0], (240, 280)), (360, (-420, 40), (-160, 240))],
              NET_REACH)
    tl.keys("netToy3", "visible", [(120, False), (360, False)])
    tl.keys("netToy2", "visible", [(120, False), (170, True), (360, True)])
    tl.keys("netToy1", "visible", [(120, False), (246, True), (360, True)])
    return document(node("root", children=net_parts()), tl)


@scene("Armatures/girl6.csb")
def girl6_file():
    """The princess in her swimsuit: "eyeBlinkAni1", "lipsAni1"."""
    return document(girl6(), girls.timeline("1", express=False))


@scene("Armatures/girl7.csb")
def girl7_file():
    """The friend with the water pistol: "eyeBlinkAni" (frame 80 open), "lipsAni",
    "expressAni" (frame 210 its rest pose)."""
    return document(girl7(), girls.timeline(""))


@scene("Armatures/girl8.csb")
def girl8_file():
    """The second friend: "eyeBlinkAni1", "lipsAni1", "expressAni1" (frames 80, 210)."""
    return document(girl8(), girls.timeline("1"))
