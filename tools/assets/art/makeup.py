"""Pictures of hair colouring: the salon, the roller basket, the free rollers, the
hand shower and its spray, the hair dryer and its wind, the colour brush."""
import math

from .. import draw as d
from ..catalog import picture
from . import princess, scenery
from .frontend import hub_icon


@picture("makeUp/bg.png", 960, 640)
def salon_bg(ctx, w, h):
    ctx.set_source(d.vertical_gradient(0, h, "#ffe3f1", "#ffc6e0"))
    ctx.paint()
    # Wallpaper dots and hearts.
    for row in range(8):
        for col in range(13):
            x, y = col * 80 + (row % 2) * 40, row * 70 + 30
            if (row + col) % 3 == 0:
                d.heart_path(ctx, x, y, 8)
                d.set_color(ctx, "white", 0.5)
                ctx.fill()
            else:
                d.soft_dot(ctx, x, y, 6, "white", 0.6)
    # Mirror behind the princess.
    d.oval(ctx, 450, 300, 250, 260, "#ffd36e", "yellowShade", width=d.LINE * 1.4)
    ctx.new_path()
    d.ellipse_path(ctx, 450, 300, 222, 232)
    ctx.set_source(d.vertical_gradient(70, 530, "#e9fbff", "#bfe9f6"))
    ctx.fill()
    d.curve(ctx, (300, 200), (330, 150), (370, 120), (420, 100), "white", 14, 0.7)
    # Dressing table along the bottom.
    d.blob(ctx, -10, 520, w + 20, 130, 0, "wood", "woodShade")
    d.line(ctx, [(0, 540), (w, 540)], "woodShade", 4)
    # Bottles on a shelf on the right.
    d.blob(ctx, 720, 200, 220, 18, 6, "wood", "woodShade")
    for i, c in enumerate(("teal", "purple", "orange", "pink")):
        x = 745 + i * 52
        d.blob(ctx, x, 130, 36, 72, 12, c, d.darker(c, 0.15))
        d.blob(ctx, x + 10, 112, 16, 22, 4, "white", "cream", width=2.5)
        d.gloss(ctx, x, 130, 36, 72, 0.5)
    scenery.flowers(ctx, [(80, 220), (110, 250), (60, 260)])


@picture("makeUp/basket.png", 150, 100)
def roller_basket(ctx, w, h):
    d.polygon_path(ctx, [(8, 24), (w - 8, 24), (w - 22, h - 6), (22, h - 6)])
    d.fill_and_outline(ctx, "wood", "woodShade", (24, h))
    for i in range(1, 6):
        d.line(ctx, [(8 + i * (w - 16) / 6, 28), (14 + i * (w - 28) / 6 + 8, h - 10)], "woodShade", 3)
    d.blob(ctx, 2, 16, w - 4, 16, 8, d.lighter("wood", 0.2), "wood")


@picture("makeUp/roller.png", 68, 40)
def free_roller(ctx, w, h):
    # The hair roller's drawing at its 70 x 70 size, without the empty margins.
    ctx.translate(-1, -15)
    princess.roller(ctx, 70, 70)


@picture("makeUp/headZone.png", 300, 260)
def head_zone(ctx, w, h):
    d.soft_dot(ctx, w / 2, h / 2, 128, "white", 0.5)


def hand_shower(ctx, w, h):
    # Handle down to the left, round head up to the right, holes facing down.
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(0.5)
    d.blob(ctx, -12, -10, 24, 70, 12, "blue", "blueShade")
    d.oval(ctx, 0, -28, 36, 24, "white", "glass")
    for i in range(-2, 3):
        d.oval(ctx, i * 11, -22, 3, 3, "glassShade", outline=False)
    d.gloss(ctx, -36, -52, 72, 48, 0.5)
    ctx.restore()


@picture("spaw/shower1.png", 120, 130)
def shower_in_hand(ctx, w, h):
    hand_shower(ctx, w, h)


# The hose hangs from under the shower head (60, 30) and curls to the left, so that its
# foot stays clear of the sound button in the bottom right corner of the hair and spa
# scenes.
@picture("makeUp/showerStand.png", 150, 200)
def shower_stand(ctx, w, h):
    d.curve(ctx, (60, 30), (44, 110), (8, 120), (30, 190), "outline", 9)
    d.curve(ctx, (60, 30), (44, 110), (8, 120), (30, 190), "grey", 5)
    d.blob(ctx, 4, 180, 56, 18, 8, "grey", "greyShade")


@picture("makeUp/spray.png", 220, 170)
def spray(ctx, w, h):
    for i in range(26):
        x = w / 2 + (i % 9 - 4) * 22 + (i % 3) * 4
        y = 20 + (i * 37) % (h - 40)
        d.drop_path(ctx, x, y + 10, 6)
        d.fill_and_outline(ctx, "water", "waterDeep", (y, y + 16), width=1.8, alpha=0.9)


@picture("makeUp/dryer.png", 150, 130)
def hair_dryer(ctx, w, h):
    d.blob(ctx, 52, 64, 30, 58, 12, "purple", "purpleShade")
    d.oval(ctx, 66, 50, 46, 38, "pink", "pinkShade")
    d.blob(ctx, 96, 34, 46, 32, 10, "pink", "pinkShade")
    d.oval(ctx, 60, 50, 22, 22, "white", "cream", width=3)
    for i in range(6):
        a = i * math.pi / 3
        d.line(ctx, [(60, 50), (60 + math.cos(a) * 16, 50 + math.sin(a) * 16)], "pinkShade", 3)
    d.gloss(ctx, 20, 12, 92, 76, 0.45)
    d.oval(ctx, 67, 90, 6, 6, "yellow", width=2)


@picture("makeUp/wind.png", 180, 120)
def wind(ctx, w, h):
    for i, y in enumerate((24, 60, 96)):
        d.curve(ctx, (w - 10, y), (w * 0.6, y - 14), (w * 0.4, y + 14), (12 + i * 10, y),
                "white", 8, 0.9)
        d.curve(ctx, (w - 10, y), (w * 0.6, y - 14), (w * 0.4, y + 14), (12 + i * 10, y),
                "skyLight", 4, 0.9)


@picture("makeUp/brush.png", 130, 150)
def colour_brush(ctx, w, h):
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(-0.6)
    d.blob(ctx, -9, -10, 18, 84, 8, "yellow", "yellowShade")
    d.blob(ctx, -15, -24, 30, 18, 5, "grey", "greyShade", width=3)
    ctx.new_path()
    ctx.move_to(-15, -24)
    ctx.curve_to(-20, -50, -6, -70, 0, -74)
    ctx.curve_to(6, -70, 20, -50, 15, -24)
    ctx.close_path()
    d.fill_and_outline(ctx, "pink", "purple", (-74, -24))
    ctx.restore()
    d.sparkle(ctx, w * 0.8, h * 0.2, 12)


@picture("makeUp/colourSparkles.png", 260, 160)
def colour_sparkles(ctx, w, h):
    for x, y, r in ((40, 40, 14), (120, 100, 18), (210, 50, 12), (170, 130, 10), (70, 130, 9)):
        d.sparkle(ctx, x, y, r, "white")
        d.heart_path(ctx, x + 20, y - 14, 6)
        d.set_color(ctx, "pink", 0.9)
        ctx.fill()


# --- its button on the hub ---------------------------------------------------------

def _roller(ctx, cx, cy):
    d.blob(ctx, cx - 26, cy - 12, 52, 24, 12, "pink", "pinkShade", width=3)
    for side in (-1, 1):
        d.oval(ctx, cx + side * 26, cy, 6, 13, "purple", "purpleShade", width=2.5)


@hub_icon
def hair_colouring_icon(ctx, cx, cy):
    """The hair colouring: a roller under a comb."""
    _roller(ctx, cx - 8, cy + 8)
    d.blob(ctx, cx - 6, cy - 30, 44, 14, 5, "purple", "purpleShade", width=3)
    for i in range(6):
        d.line(ctx, [(cx + i * 7 - 2, cy - 18), (cx + i * 7 - 2, cy - 6)], "purpleShade", 3)
