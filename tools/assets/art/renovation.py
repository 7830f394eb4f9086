"""Pictures of pool repair: the terrace with its broken floor, floor and glass tiles,
shelves, the glue tube, the broken and the mended chair, the close-up, hammer,
dirt, puddle, duster and wiper."""
import math

from .. import draw as d
from ..catalog import picture
from . import scenery
from .frontend import hub_icon

# Laid tiles and glass tiles (design space, y up) on the broken floor.
TILE_SLOTS = [(328.31, 292.6), (420.42, 293.92), (520.48, 292.33)]
GLASS_SLOTS = [(343, 346), (437, 349), (537, 340)]
FLOOR_AT, FLOOR_SIZE = (432, 318), (340, 150)


@picture("renovation/bg.png", 960, 640)
def terrace_bg(ctx, w, h):
    scenery.sky(ctx, w, 100)
    d.cloud(ctx, 300, 40, 110)
    d.cloud(ctx, 760, 50, 90)
    scenery.hills(ctx, w, 70, "grass", "grassShade", 16, 0.7)
    scenery.terrace(ctx, 0, 96, w, 544, "stone", "stoneShade", 96)
    d.line(ctx, [(0, 96), (w, 96)], "stoneShade", 4)
    scenery.pool_water(ctx, 330, 480, 640, 200, 30)
    scenery.flowers(ctx, [(30, 92), (80, 98), (900, 92), (940, 98), (500, 94)])


@picture("renovation/brokenFloor.png", 340, 150)
def broken_floor(ctx, w, h):
    """The hole in the terrace: dark sand with six empty sockets."""
    d.smooth_path(ctx, [(10, 30), (90, 8), (200, 16), (330, 10), (334, 90), (320, 142),
                        (200, 134), (80, 144), (6, 120)])
    d.fill_and_outline(ctx, "#c79a6a", "#a5774c", (8, 144))
    ox, oy = FLOOR_AT[0] - w / 2, FLOOR_AT[1] - h / 2
    for (x, y), (sw, sh) in [(p, (92, 48)) for p in TILE_SLOTS] + [(p, (92, 48)) for p in GLASS_SLOTS]:
        cx, cy = x - ox, h - (y - oy)
        d.blob(ctx, cx - sw / 2, cy - sh / 2, sw, sh, 8, "#8a5f3c", "#6e472a", width=2.5)
    for x0, y0 in ((40, 40), (300, 110), (170, 70)):
        d.line(ctx, [(x0, y0), (x0 + 12, y0 + 10), (x0 + 4, y0 + 20), (x0 + 16, y0 + 30)],
               "outline", 2.5)


@picture("renovation/tile.png", 120, 80, color="tile", shade="tileShade", pattern="flower")
@picture("renovation/tileLaid.png", 96, 52, color="tile", shade="tileShade", pattern="flower")
@picture("renovation/glass.png", 96, 52, color="glass", shade="glassShade", pattern="sparkle")
def floor_tile(ctx, w, h, color, shade, pattern):
    d.soft_shadow(ctx, w / 2, h - 6, w * 0.45, 6, 0.2)
    d.blob(ctx, 4, 4, w - 8, h - 10, 10, color, shade)
    d.gloss(ctx, 4, 4, w - 8, h - 10, 0.45)
    if pattern == "flower":
        scenery.flowers(ctx, [(w / 2, h / 2 - 2)], ("orange",))
    else:
        d.sparkle(ctx, w * 0.7, h * 0.4, 9)


@picture("renovation/shelf.png", 180, 300)
def shelf(ctx, w, h):
    for x in (14, w - 26):
        d.blob(ctx, x, 10, 12, h - 20, 5, "wood", "woodShade")
    for y in (70, 160, 250):
        d.blob(ctx, 4, y, w - 8, 20, 6, "wood", "woodShade")


@picture("renovation/crate.png", 180, 90)
def crate(ctx, w, h):
    d.blob(ctx, 6, 10, w - 12, h - 16, 10, "wood", "woodShade")
    for x in (50, 90, 130):
        d.line(ctx, [(x, 14), (x, h - 10)], "woodShade", 3)


@picture("renovation/glue.png", 110, 160)
def glue_tube(ctx, w, h):
    d.blob(ctx, 22, 40, 66, 104, 18, "yellow", "yellowShade")
    d.blob(ctx, 36, 14, 38, 30, 8, "orange", "orangeShade")
    d.polygon_path(ctx, [(48, 14), (62, 14), (58, 0), (52, 0)])
    d.fill_and_outline(ctx, "white", width=2.5)
    d.gloss(ctx, 22, 40, 66, 104, 0.5)
    d.text(ctx, w / 2, 96, "GLUE", 20, "white", stroke=5)
    d.simple_face(ctx, w / 2, 120, 22)


@picture("renovation/glueDrop.png", 40, 50)
def glue_drop(ctx, w, h):
    d.drop_path(ctx, w / 2, h * 0.68, 12)
    d.fill_and_outline(ctx, "white", "#e8f0ff", (4, 46), width=2.5)


@picture("renovation/chairBroken.png", 300, 260, broken=True)
@picture("renovation/chair.png", 150, 130, broken=False)
def chair(ctx, w, h, broken):
    """A deck chair: striped seat on slanted wooden legs."""
    s = w / 300.0
    # Slanted legs; the front-left one (first) is the loose leg of the repair.
    legs = [((230, 250), (270, 150)), ((180, 250), (140, 150))]
    if not broken:
        legs.insert(0, ((124, 250), (50, 150)))
    for (x0, y0), (x1, y1) in legs:
        d.line(ctx, [(x0 * s, y0 * s), (x1 * s, y1 * s)], "outline", 20 * s)
        d.line(ctx, [(x0 * s, y0 * s), (x1 * s, y1 * s)], "wood", 12 * s)
    ctx.save()
    ctx.scale(s, s)
    d.blob(ctx, 30, 120, 240, 44, 16, "blue", "blueShade")
    d.polygon_path(ctx, [(200, 124), (270, 20), (292, 30), (236, 130)])
    d.fill_and_outline(ctx, "blue", "blueShade", (20, 130))
    for i in range(5):
        d.line(ctx, [(50 + i * 44, 124), (50 + i * 44, 160)], "white", 10)
    d.gloss(ctx, 30, 120, 240, 44, 0.4)
    ctx.restore()


@picture("renovation/chairLeg.png", 36, 150)
def chair_leg(ctx, w, h):
    d.blob(ctx, 8, 4, 20, h - 8, 9, "wood", "woodShade")
    d.line(ctx, [(18, 20), (18, h - 30)], "woodShade", 3)


@picture("renovation/closeUp.png", 960, 640)
def close_up(ctx, w, h):
    """The close-up of the chair corner: a big sunny patch of terrace."""
    scenery.terrace(ctx, 0, 0, w, h, "tile", "tileShade", 160)
    ctx.set_source(d.radial_glow(w / 2, h / 2, 520, "white", 0.5))
    ctx.paint()
    d.soft_shadow(ctx, 470, 560, 260, 40, 0.25)


# The hammer lies head up to the left, its grip at the lower right: the grip end is the
# sprite's anchor (HAMMER_ANCHOR), so the hammer swings from the hand and, waiting at
# the right edge of the screen, is seen whole.
HAMMER_SIZE = (164, 110)
HAMMER_GRIP = (156, 79)   # picture pixels, y down
HAMMER_ANCHOR = (HAMMER_GRIP[0] / HAMMER_SIZE[0], 1 - HAMMER_GRIP[1] / HAMMER_SIZE[1])


@picture("renovation/hammer.png", *HAMMER_SIZE)
def hammer(ctx, w, h):
    ctx.save()
    ctx.translate(85, 55)
    ctx.scale(-1, 1)
    ctx.rotate(-0.35)
    d.blob(ctx, -70, -8, 110, 18, 8, "wood", "woodShade")
    d.blob(ctx, 30, -34, 40, 68, 10, "grey", "greyShade")
    d.gloss(ctx, 30, -34, 40, 68, 0.5)
    d.blob(ctx, -74, -11, 28, 24, 10, "red", "redShade")
    ctx.restore()


@picture("renovation/dirt.png", 240, 150)
def dirt(ctx, w, h):
    for x, y, rx, ry in [(70, 70, 60, 36), (150, 90, 70, 40), (120, 50, 50, 28), (190, 60, 36, 24),
                         (40, 110, 30, 18)]:
        d.oval(ctx, x, y, rx, ry, "dirt", d.darker("dirt", 0.2), outline=False, alpha=0.85)
    for x, y in ((60, 60), (170, 100), (130, 40)):
        d.oval(ctx, x, y, 8, 5, "woodShade", outline=False)


@picture("renovation/puddle.png", 250, 120)
def puddle(ctx, w, h):
    d.smooth_path(ctx, [(20, 60), (70, 20), (150, 28), (230, 40), (236, 84), (170, 104),
                        (90, 100), (30, 96)])
    d.fill_and_outline(ctx, "water", "waterDeep", (20, 104), width=3, alpha=0.85)
    d.shine_dot(ctx, 80, 50, 14, 0.8)
    d.shine_dot(ctx, 170, 70, 8, 0.7)


@picture("renovation/duster.png", 120, 150)
def duster(ctx, w, h):
    d.blob(ctx, 52, 70, 16, 76, 7, "wood", "woodShade")
    for i, c in enumerate(("pink", "purple", "yellow", "blue", "pink")):
        a = -math.pi / 2 + (i - 2) * 0.45
        d.oval(ctx, 60 + math.cos(a) * 26, 50 + math.sin(a) * 24, 22, 30, c, outline=True,
               width=2.5)
    d.oval(ctx, 60, 56, 26, 26, "white", "cream", width=2.5)
    d.simple_face(ctx, 60, 58, 22)


@picture("renovation/wiper.png", 150, 170)
def wiper(ctx, w, h):
    d.blob(ctx, 66, 10, 16, 120, 7, "blue", "blueShade")
    d.blob(ctx, 14, 120, 122, 30, 10, "yellow", "yellowShade")
    d.blob(ctx, 18, 144, 114, 14, 6, "#4a3b5c", "pupil", width=2.5)
    d.gloss(ctx, 14, 120, 122, 30, 0.5)


@picture("renovation/umbrella.png", 240, 280)
def umbrella(ctx, w, h):
    d.blob(ctx, w / 2 - 6, 80, 12, 190, 6, "grey", "greyShade")
    ctx.new_path()
    ctx.move_to(10, 110)
    ctx.curve_to(20, 10, w - 20, 10, w - 10, 110)
    for i in range(6):
        x1 = w - 10 - (i + 1) * (w - 20) / 6
        ctx.curve_to(x1 + (w - 20) / 12 + 5, 96, x1 + (w - 20) / 12 - 5, 96, x1, 110)
    ctx.close_path()
    d.fill_and_outline(ctx, "red", "redShade", (10, 110))
    for i in (1, 3, 5):
        x = 10 + i * (w - 20) / 6
        d.curve(ctx, (w / 2, 20), (x - 10, 40), (x, 80), (x, 106), "white", 8)
    d.oval(ctx, w / 2, 18, 9, 9, "yellow", width=2.5)


@picture("renovation/ballShadow.png", 100, 30)
def ball_shadow(ctx, w, h):
    d.soft_shadow(ctx, w / 2, h / 2, 46, 12, 0.35)


# --- its button on the hub ---------------------------------------------------------

@hub_icon
def pool_repair_icon(ctx, cx, cy):
    """The pool repair: a tile, a pane of glass and a hammer."""
    d.blob(ctx, cx - 34, cy - 4, 40, 26, 4, "tile", "tileShade", width=3)
    d.blob(ctx, cx - 10, cy + 10, 40, 26, 4, "glass", "glassShade", width=3)
    ctx.save()
    ctx.translate(cx + 16, cy - 14)
    ctx.rotate(0.6)
    d.blob(ctx, -5, -4, 10, 44, 4, "wood", "woodShade", width=3)
    d.blob(ctx, -18, -16, 36, 16, 5, "grey", "greyShade", width=3)
    ctx.restore()
