"""What the game's code looks up in the scene files: node names, bone paths (names
one level at a time, "/"-separated), animation names and frames that must lie inside
a named animation. tools/assets/check-data verifies every row, so a renamed node or a lost
animation is caught before the game runs.
"""

from .levels import LEVELS

GIRL_LENS = "centerBone/headBone/lensBone/lenz"
GIRL_HAIR = "centerBone/headBone/hairBone/"

REQUIRED = {
    "scenes/cleaning.csb": {
        "nodes": ["back_btn", "next_btn", "dustbin", "dustbin1", "g1", "g2", "g3", "duster", "dust",
                  "duster1", "netBtn", "net", "t1", "t2", "t3", "girl6", "girl7", "girl8"],
        "paths": ["girl6/" + GIRL_LENS, "girl7/" + GIRL_LENS, "girl8/" + GIRL_LENS],
        "sized": ["duster", "netBtn", "girl6", "girl7", "girl8"]},
    "scenes/dustRemover.csb": {"animations": ["dusterAni"], "frames": {"dusterAni": [20]}},
    "scenes/dustRemover1.csb": {"animations": ["dustAnimation"]},
    "scenes/netButton.csb": {"animations": ["netBtnAni"], "frames": {"netBtnAni": [20]}},
    "scenes/net.csb": {"animations": ["netAni", "netAni1"]},
    "Armatures/girl6.csb": {"animations": ["eyeBlinkAni1", "lipsAni1"]},
    "Armatures/girl7.csb": {"animations": ["eyeBlinkAni", "lipsAni", "expressAni"],
                            "frames": {"eyeBlinkAni": [80], "expressAni": [210]}},
    "Armatures/girl8.csb": {"animations": ["eyeBlinkAni1", "lipsAni1", "expressAni1"],
                            "frames": {"eyeBlinkAni1": [80], "expressAni1": [210]}},

    "scenes/spaw.csb": {
        "nodes": ["girl", "shampooBottle", "shampooBottle1", "soapBottle", "soapBottle1", "foam2",
                  "toy", "bg1", "legs", "hair1", "hair2", "hair3", "hair4", "jel1", "jel2", "jel3",
                  "jel4", "brush", "brush1", "vexBottle", "shower", "towel"],
        "paths": ["girl/" + GIRL_LENS] + ["girl/" + GIRL_HAIR + n for n in
                                          ("waterDrops", "foam", "foam1", "foam_0", "foam_1")],
        "animations": ["brushAni1", "brushAni2"]},
    "Armatures/girl1.csb": {"animations": ["eyeBlinkAni", "lipsAni", "armAni", "foamAni1"]},
    "scenes/shampooBottle_1.csb": {"animations": ["shampooAni"], "frames": {"shampooAni": [20]}},
    "scenes/shampooBottle.csb": {"animations": ["shampooAni1"]},
    "scenes/soapBottle_1.csb": {"animations": ["soapAni"], "frames": {"soapAni": [20]}},
    "scenes/soapBottle.csb": {"animations": ["soapAni1"]},
    "scenes/toy.csb": {"animations": ["toyAni"]},
    "scenes/brush.csb": {"animations": ["brushAni"], "frames": {"brushAni": [20]}},
    "scenes/towel.csb": {"animations": ["towelAni"], "frames": {"towelAni": [20]}},
    "scenes/shower.csb": {"animations": ["showerAni"], "frames": {"showerAni": [20]}},
    "scenes/shower1.csb": {"animations": ["showerAni1"]},

    "scenes/eating.csb": {
        "nodes": ["back_btn", "next_btn", "girl", "girl2", "apple", "peach", "mango", "fruit",
                  "knife", "knife1", "table", "appleCut1", "appleCut2", "peachCut1", "peachCut2",
                  "mangoCut1", "mangoCut2", "fruitCut1", "fruitCut2", "grinder", "upperPart",
                  "upperPart1", "cap", "milkPack", "milkcsb", "milkDrop", "milkDrop1", "sugarBowl",
                  "sugarCsb", "mixture", "jug", "glass", "popUp"],
        "paths": ["girl/" + GIRL_LENS, "girl/" + GIRL_HAIR + "waterDrops", "grinder/btn",
                  "girl2/" + GIRL_LENS, "girl2/centerBone/headBone/lips1",
                  "girl2/centerBone/headBone/lips3"]
                 + ["girl/" + GIRL_HAIR + "roll%d" % i for i in range(1, 7)],
        "sized": ["jug"],
        "animations": ["fruitAni"]},
    "Armatures/girl2.csb": {"animations": ["eyeBlinkAni", "lipsAni", "expressAni", "expressAni1"],
                            "frames": {"eyeBlinkAni": [80], "expressAni": [210], "expressAni1": [270]}},
    "Armatures/girl3.csb": {"animations": ["eyeBlinkAni1", "lipsAni1"]},
    "scenes/knife.csb": {"animations": ["knifeAni1"]},
    "scenes/milkDrop.csb": {"animations": ["dropAni"]},
    "scenes/sugar.csb": {"animations": ["sugarAni"]},
    "scenes/mixFruit.csb": {"animations": ["mixAni"], "frames": {"mixAni": [20]}},
    "scenes/jug.csb": {"animations": ["jugAni"]},

    "scenes/dressUp1.csb": {
        "nodes": ["girl4", "girl5", "btn0", "btn1", "girlBtns", "girlBtns1", "itemsGrid", "up",
                  "down", "tire", "selecUpperDress", "selecLowerDress", "selecTire"],
        "paths": ["girlBtns/btn%d" % i for i in range(4)] + ["girlBtns1/btn%d" % i for i in range(4)]
                 + [g + "/" + p for g in ("girl4", "girl5") for p in
                    (GIRL_LENS, GIRL_HAIR + "cap", "centerBone/upperdressBone/upperDress1",
                     "centerBone/lowerDress1")]
                 + ["girl5/centerBone/headBone/lips1", "girl5/centerBone/headBone/lips3",
                    "girl4/" + GIRL_HAIR + "waterDrops"]
                 + ["girl4/" + GIRL_HAIR + "roll%d" % i for i in range(1, 7)]},
    "Armatures/girl4.csb": {"animations": ["eyeBlinkAni", "lipsAni"]},
    "Armatures/girl5.csb": {"animations": ["eyeBlinkAni1", "lipsAni1"]},
    "scenes/girlBtns.csb": {"animations": ["girBtnMovesIn", "girlBtnMovesOut", "girlsBtnAnimation"],
                            "frames": {"girlsBtnAnimation": [90]}},
    "scenes/girlBtns1.csb": {"animations": ["girlBtnMovesIn1", "girlBtnMovesOut1", "girlBtnAnimation1",
                                            "girlsBtnAnimation1"],
                             "frames": {"girlsBtnAnimation1": [90]}},

    "scenes/dressUp.csb": {
        "nodes": ["back_btn", "next_btn", "girl", "girl2", "bg2", "bg3", "basket", "basketPart"]
                 + ["%s%d" % (k, i) for k in ("tire", "cap", "dress", "upperDress", "lowerDress")
                    for i in range(1, 5)],
        "paths": ["girl/" + GIRL_LENS, "girl2/" + GIRL_LENS, "girl/" + GIRL_HAIR + "waterDrops"]
                 + ["girl/" + GIRL_HAIR + "roll%d" % i for i in range(1, 7)],
        "sized": ["%s%d" % (k, i) for k in ("tire", "cap", "upperDress", "lowerDress")
                  for i in range(1, 4)]},

    "scenes/exitMenu.csb": {"paths": ["text/yes", "text/no"], "animations": ["exitIn", "exitOut"],
                            "frames": {"exitIn": [0]}},
    "scenes/exitMenuLand.csb": {"paths": ["text/rateus", "text/yes", "text/no", "text/exitAd_0",
                                          "text/exitAd_1"],
                                "animations": ["exitIn", "exitOut"], "frames": {"exitIn": [0]}},
    "scenes/mainAd.csb": {"paths": ["ad/cross", "newImg/newAppImages", "privacyBtn", "modal/cross",
                                    "modal/link", "modal/btnOk"],
                          "animations": ["adIncoming", "adOutGoing", "policyInComing", "policyOutGoing"],
                          "frames": {"adIncoming": [0]}},
}

# The hub: a vehicle and a button per level, the vehicles' and the scenery's timelines.
REQUIRED["scenes/selection.csb"] = {
    "paths": ["bg/car%d" % level.number for level in LEVELS]
             + ["bg/Button_%d" % (level.number - 1) for level in LEVELS] + ["bg/tree1", "bg/pigeon"],
    "animations": ["zoomAni", "cloudAni", "btnAnimation", "rainBowAni"]}

# The shop goods' files: an animation per item with frame 20 lifted.
for _kind, _anim in (("tire", "tireAni"), ("cap", "capAni"), ("upperDress", "BAni"),
                     ("lowerDress", "lowerDressAni")):
    for _i in range(1, 4):
        REQUIRED["scenes/%s%d.csb" % (_kind, _i)] = {
            "animations": ["%s%d" % (_anim, _i)], "frames": {"%s%d" % (_anim, _i): [20]}}


def problems(doc, rules):
    """The rows of `rules` that `doc` (a parsed scene file) does not meet."""
    found = []
    root = doc.get("root", {})

    def children(n):
        return n.get("children", [])

    top = {c.get("name"): c for c in children(root)}
    for name in rules.get("nodes", []):
        if name not in top:
            found.append("no node %r among the root's children" % name)
    for path in rules.get("paths", []):
        n = root
        for part in path.split("/"):
            n = next((c for c in children(n) if c.get("name") == part), None)
            if n is None:
                found.append("no node at %r" % path)
                break
    for name in rules.get("sized", []):
        n = top.get(name)
        if n is not None and not n.get("size"):
            found.append("node %r has no content size (the game hit-tests its box)" % name)
    anims = {a["name"]: a for a in doc.get("timeline", {}).get("animations", [])}
    for name in rules.get("animations", []):
        if name not in anims:
            found.append("no animation %r" % name)
    for name, frames in rules.get("frames", {}).items():
        a = anims.get(name)
        for f in frames:
            if a is not None and not a["start"] <= f <= a["end"]:
                found.append("frame %d is not inside %r (%d-%d)" % (f, name, a["start"], a["end"]))
    return found
