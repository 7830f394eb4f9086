"""The princess rig shared by every girl*.csb file and by the scene files that hold a
princess node ("girl" in eating.csb, ...): one bone tree over the pictures of
art/princess.py, and the timelines of her animations.

Rig space (node units, y up): the feet are at the root's origin, the waist
("centerBone") at (-60, 450), the head centre at (-60, 878). Scenes show her at
scale 0.4 to 0.5. The bone paths the game follows:
  centerBone / headBone / lensBone / lenz          the eye lens (irises)
  centerBone / headBone / lips1, lips3             closed smile, open mouth
  centerBone / headBone / hairBone / ...           what she wears in her hair
  centerBone / upperdressBone / upperDress1        the bodice
  centerBone / lowerDress1                         the skirt
"""
from ..catalog import scene
from ..scenefile import Timeline, bone, document, skeleton, sprite

WAIST = (-60, 450)
HEAD_FROM_WAIST = (0, 228)
HEAD_CENTRE = (0, 200)            # head centre in headBone space
LENS_AT = (0, -15)                # lenz in lensBone space (eye line)
LIPS_AT = (0, 105)                # lips in headBone space
ARM_REST = 9                      # arms hang a little outward (degrees)

# Where the six rollers sit in the hair (hairBone space = head centre). They match
# where the free rollers of the hair-colouring scene come to rest.
ROLLER_SEATS = [(-212, 92), (-254, -56), (-198, -102), (234, 56), (218, -114), (166, -72)]

COLOUR_LAYERS = ["color1", "color1_0", "color3", "color4", "color2"]


def hair_items(crown=True, rollers=True, colours=True, drops=True):
    items = [sprite("hairFront", "girl/hairFront.png", z=0)]
    if colours:
        for i, name in enumerate(COLOUR_LAYERS):
            items.append(sprite(name, "girl/%s.png" % name, z=1 + i, opacity=0))
    if rollers:
        for i, seat in enumerate(ROLLER_SEATS):
            items.append(sprite("roll%d" % (i + 1), "girl/hairRoller.png", pos=seat, z=10,
                                visible=False))
    if drops:
        items.append(sprite("waterDrops", "girl/waterDrops.png", z=12, visible=False))
    if crown:
        items.append(sprite("crown", "girl/crown.png", pos=(0, 236), z=11, rotation=-6))
    return items


def rig(name="girl", hair=None, position=(0, 0), scale=None, z=None, body=None):
    """The princess node tree. `hair` replaces the default hair items; `body` adds
    children to centerBone (dress-up pieces)."""
    hair = hair if hair is not None else hair_items()
    head = bone("headBone", pos=HEAD_FROM_WAIST, z=5, children=[
        sprite("hairBack", "girl/hairBack.png", pos=HEAD_CENTRE, z=-1),
        sprite("face", "girl/face.png", pos=HEAD_CENTRE, z=0),
        sprite("eyes", "girl/eyes.png", pos=HEAD_CENTRE, z=1),
        bone("lensBone", pos=HEAD_CENTRE, z=2, children=[
            sprite("lenz", "girl/lenz.png", pos=LENS_AT)]),
        sprite("eyelids", "girl/eyelids.png", pos=HEAD_CENTRE, z=3, visible=False),
        sprite("brows", "girl/brows.png", pos=HEAD_CENTRE, z=4),
        sprite("lips1", "girl/lips1.png", pos=LIPS_AT, z=5),
        sprite("lips3", "girl/lips3.png", pos=LIPS_AT, z=5, visible=False),
        bone("hairBone", pos=HEAD_CENTRE, z=6, children=hair),
    ])
    centre = bone("centerBone", pos=WAIST, children=[
        sprite("legs", "girl/legs.png", pos=(0, -300), z=0),
        sprite("lowerDress1", "girl/lowerDress1.png", pos=(0, -120), z=1),
        bone("armBoneL", pos=(-112, 205), z=2, rotation=ARM_REST, children=[
            sprite("armL", "girl/armL.png", anchor=(0.5, 0.96))]),
        bone("armBoneR", pos=(112, 205), z=2, rotation=-ARM_REST, children=[
            sprite("armR", "girl/armR.png", anchor=(0.5, 0.96))]),
        sprite("neck", "girl/neck.png", pos=(0, 250), z=3),
        bone("upperdressBone", pos=(0, 0), z=4, children=[
            sprite("upperDress1", "girl/upperDress1.png", pos=(0, 120))]),
        head,
    ] + (body or []))
    return skeleton(name, pos=position, scale=scale, z=z, children=[centre])


# --- animations ----------------------------------------------------------------------

def talk(tl, name, start, length=90):
    """Lips move: open and closed every 8 frames, ending on the smile."""
    tl.animation(name, start, start + length)
    f, open_ = start, True
    while f < start + length:
        tl.key("lips1", "visible", f, not open_)
        tl.key("lips3", "visible", f, open_)
        f += 8
        open_ = not open_
    tl.key("lips1", "visible", start + length, True)
    tl.key("lips3", "visible", start + length, False)


def blink(tl, name, start, length=120):
    """Eyes open most of the time, one quick blink near the end of each pass."""
    tl.animation(name, start, start + length)
    tl.keys("eyelids", "visible", [(start, False), (start + length - 20, True),
                                    (start + length - 12, False), (start + length, False)])


def wave_arms(tl, name, start, length=120):
    tl.animation(name, start, start + length)
    mid = start + length // 2
    tl.keys("armBoneR", "rotation", [(start, -ARM_REST, "sineInOut"),
                                      (mid, -ARM_REST - 10, "sineInOut"),
                                      (start + length, -ARM_REST)])
    tl.keys("armBoneL", "rotation", [(start, ARM_REST, "sineInOut"),
                                      (mid, ARM_REST + 7, "sineInOut"), (start + length, ARM_REST)])


def express(tl, name, start, length=60):
    """A happy surprise: mouth open, head tilts, an arm lifts, then rest. The first
    12 frames are the rest pose (a timeline paused there shows her calm)."""
    tl.animation(name, start, start + length)
    end = start + length
    tl.keys("lips3", "visible", [(start, False), (start + 12, True), (end - 10, False), (end, False)])
    tl.keys("lips1", "visible", [(start, True), (start + 12, False), (end - 10, True), (end, True)])
    tl.keys("headBone", "rotation", [(start, 0), (start + 12, 0, "sineInOut"),
                                      (start + length // 2, -5, "sineInOut"), (end - 10, 0), (end, 0)])
    tl.keys("armBoneR", "rotation", [(start, -ARM_REST), (start + 12, -ARM_REST, "backOut"),
                                      (start + length // 2, -ARM_REST - 25, "sineInOut"),
                                      (end - 10, -ARM_REST), (end, -ARM_REST)])


def standard_timeline(names):
    """Timeline with the princess's usual animations. `names` maps each of "talk",
    "blink", "arms" to the animation name a file uses (or None to leave it out)."""
    tl = Timeline(fps=60)
    if names.get("talk"):
        talk(tl, names["talk"], 0)
    if names.get("blink"):
        blink(tl, names["blink"], 100)
    if names.get("arms"):
        wave_arms(tl, names["arms"], 230)
    return tl


@scene("Armatures/girl.csb")
def girl():
    """The princess of the main menu and of pool repair."""
    tl = standard_timeline({"talk": "lipsAni", "blink": "eyeBlinkAni", "arms": "armAni"})
    return document(rig("girl", hair_items(crown=True, rollers=False, colours=False)), tl)


@scene("Armatures/girl2.csb")
def girl2():
    """The princess of hair colouring (rollers, colour layers, water drops in her hair)
    and of the fruit shake and shopping scenes. Frame 80 (inside "eyeBlinkAni") has her
    eyes open; "expressAni" rests on 210 and "expressAni1" on 270."""
    tl = Timeline(fps=60)
    blink(tl, "eyeBlinkAni", 0, 120)
    talk(tl, "lipsAni", 125, 70)
    express(tl, "expressAni", 200, 60)
    express(tl, "expressAni1", 265, 60)
    return document(rig("girl", hair_items(crown=False, rollers=True, colours=True)), tl)
