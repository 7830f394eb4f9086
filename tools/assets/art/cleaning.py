"""Pictures of pool cleaning: the big pool with its sun deck, the dustbin (back and
front), three pieces of rubbish, the dirt film, the skimmer, the net and its button,
three floating toys, the water overlay and the swimmer in parts (head, body and the
frames of her arms and legs)."""
import math

import cairo

from .. import draw as d
from ..catalog import picture
from . import scenery
from .frontend import hub_icon

# Where the deck and the water meet (cairo y of the 960 x 640 background).
DECK_TOP = 120
WATER_TOP = 170


@picture("cleaning/bg.png", 960, 640)
def pool_bg(ctx, w, h):
    scenery.sky(ctx, w, DECK_TOP)
    d.cloud(ctx, 210, 40, 120)
    d.cloud(ctx, 560, 56, 90)
    scenery.palm(ctx, 70, DECK_TOP + 6, 110, 0.2)
    scenery.palm(ctx, 700, DECK_TOP + 6, 100, -0.15)
    scenery.bunting(ctx, 120, 18, 640, 24, 40, 12)
    # Far deck.
    scenery.terrace(ctx, 0, DECK_TOP, w, WATER_TOP - DECK_TOP + 10, "tile", "tileShade", 70)
    d.line(ctx, [(0, DECK_TOP), (w, DECK_TOP)], "tileShade", 4)
    # The water fills the lower screen.
    ctx.rectangle(0, WATER_TOP, w, h - WATER_TOP)
    ctx.set_source(d.vertical_gradient(WATER_TOP, h, "water", "waterDeep"))
    ctx.fill()
    ctx.save()
    ctx.rectangle(0, WATER_TOP, w, h - WATER_TOP)
    ctx.clip()
    for row in range(13):
        yy = WATER_TOP + 26 + row * 36
        off = (row % 2) * 45
        for i in range(13):
            xx = i * 90 + off - 45
            d.curve(ctx, (xx, yy), (xx + 14, yy - 9), (xx + 32, yy - 9), (xx + 46, yy),
                    "waterLight", 4, 0.75)
    ctx.restore()
    # Pool rim along the far deck.
    d.blob(ctx, -10, WATER_TOP - 12, w + 20, 22, 10, "white", "stone")
    # Sun deck on the right, where the dustbin stands (design y 280 … 470).
    deck = (626, WATER_TOP - 6, 344, 366)
    d.blob(ctx, deck[0], deck[1], deck[2], deck[3], 26, "tile", "tileShade", width=d.LINE * 1.2)
    ctx.save()
    d.rounded_rect_path(ctx, deck[0], deck[1], deck[2], deck[3], 26)
    ctx.clip()
    scenery.terrace(ctx, deck[0], deck[1], deck[2], deck[3], "tile", "tileShade", 86)
    ctx.restore()
    d.rounded_rect_path(ctx, deck[0], deck[1], deck[2], deck[3], 26)
    d.set_color(ctx, "outline")
    ctx.set_line_width(d.LINE * 1.2)
    ctx.stroke()
    # A ladder into the water and a rubber ring on the deck.
    for x in (640, 680):
        d.curve(ctx, (x, 440), (x - 26, 440), (x - 26, 400), (x - 26, 380), "outline", 10)
        d.curve(ctx, (x, 440), (x - 26, 440), (x - 26, 400), (x - 26, 380), "grey", 5)
    scenery.flowers(ctx, [(900, 180), (930, 200), (940, 170)])
    d.oval(ctx, 880, 470, 46, 22, "red", "redShade")
    d.oval(ctx, 880, 466, 20, 8, "tileShade", outline=False)
    for a in (0.3, 1.9, 3.4, 4.9):
        d.oval(ctx, 880 + math.cos(a) * 34, 470 + math.sin(a) * 16, 8, 6, "white", outline=False)


@picture("cleaning/dustbin.png", 140, 160)
def dustbin_back(ctx, w, h):
    """The open bin: green body, dark inside, lid flipped up behind."""
    d.blob(ctx, 20, 4, 100, 34, 14, "green", "greenShade")
    d.oval(ctx, w / 2, 46, 60, 16, "greenShade", d.darker("greenShade", 0.2))
    d.oval(ctx, w / 2, 48, 52, 11, "#3d5a33", outline=False)
    d.polygon_path(ctx, [(14, 50), (126, 50), (114, h - 6), (26, h - 6)])
    d.fill_and_outline(ctx, "green", "greenShade", (50, h))


@picture("cleaning/dustbin1.png", 140, 160)
def dustbin_front(ctx, w, h):
    """The front wall of the bin (drawn over what falls in), with a happy face."""
    d.polygon_path(ctx, [(12, 62), (128, 62), (116, h - 4), (24, h - 4)])
    d.fill_and_outline(ctx, "green", "greenShade", (62, h))
    d.blob(ctx, 8, 56, 124, 16, 8, d.lighter("green", 0.3), "green")
    d.gloss(ctx, 16, 70, 108, 80, 0.35)
    for x in (44, 70, 96):
        d.line(ctx, [(x, 82), (x - 2 if x < 70 else x + 2 if x > 70 else x, h - 14)], "greenShade", 4)
    d.simple_face(ctx, w / 2, 112, 30)


@picture("cleaning/rubbish1.png", 90, 80)
def banana_peel(ctx, w, h):
    for a, c in ((-0.9, "yellow"), (0.0, "yellow"), (0.9, "yellow")):
        ctx.save()
        ctx.translate(w / 2, h * 0.62)
        ctx.rotate(a)
        d.smooth_path(ctx, [(0, 0), (-12, -18), (-6, -42), (4, -46), (10, -22), (8, 0)])
        d.fill_and_outline(ctx, c, "yellowShade", (-46, 0), width=3)
        ctx.restore()
    d.oval(ctx, w / 2 + 2, h * 0.64, 14, 10, "yellowShade", width=3)
    d.oval(ctx, w / 2 + 2, h * 0.8, 5, 6, "woodShade", width=2)


@picture("cleaning/rubbish2.png", 70, 90)
def soda_can(ctx, w, h):
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(0.35)
    d.blob(ctx, -20, -34, 40, 68, 10, "red", "redShade")
    d.blob(ctx, -18, -38, 36, 10, 5, "grey", "greyShade", width=2.5)
    d.line(ctx, [(-20, -6), (20, 4)], "white", 6)
    d.gloss(ctx, -20, -34, 40, 68, 0.5)
    ctx.restore()


@picture("cleaning/rubbish3.png", 84, 76)
def paper_ball(ctx, w, h):
    d.smooth_path(ctx, [(16, 30), (30, 10), (52, 14), (70, 26), (74, 48), (58, 66), (34, 68),
                        (14, 54)])
    d.fill_and_outline(ctx, "white", "#dfe4ee", (10, 68))
    for a, b in (((28, 26), (46, 40)), ((46, 40), (40, 58)), ((46, 40), (64, 36)),
                 ((28, 26), (22, 48))):
        d.line(ctx, [a, b], "#b9c0d0", 3)


@picture("cleaning/dust.png", 460, 220)
def dirt_film(ctx, w, h):
    """Murky patches and leaves floating on the water."""
    for x, y, rx, ry in [(90, 90, 80, 40), (200, 120, 110, 50), (330, 90, 100, 44),
                         (380, 150, 60, 34), (140, 160, 70, 30), (260, 60, 70, 30)]:
        d.oval(ctx, x, y, rx, ry, "#8bb08a", "#6a8f6a", outline=False, alpha=0.75)
    for x, y, a in ((80, 80, 0.4), (210, 130, -0.6), (320, 70, 1.2), (390, 160, 0.2),
                    (150, 170, 2.0), (270, 110, -1.4)):
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(a)
        d.smooth_path(ctx, [(-16, 0), (0, -8), (16, 0), (0, 8)])
        d.fill_and_outline(ctx, "orange", "orangeShade", (-8, 8), width=2.5)
        d.line(ctx, [(-14, 0), (14, 0)], "orangeShade", 2)
        ctx.restore()


def _skimmer(ctx, w, h, flat):
    """A pole with a sieve head. Handle at the bottom left, head at the top right."""
    hx, hy = 26, h - 24            # handle end
    tx, ty = w - 110, 70           # head centre
    d.line(ctx, [(hx, hy), (tx - 30, ty + 18)], "outline", 18)
    d.line(ctx, [(hx, hy), (tx - 30, ty + 18)], "blue", 11)
    d.oval(ctx, hx, hy, 14, 14, "yellow", "yellowShade", width=3)
    ctx.save()
    ctx.translate(tx, ty)
    ctx.rotate(-0.35)
    if flat:
        d.blob(ctx, -70, -34, 140, 68, 20, "white", "glass")
        for i in range(-3, 4):
            d.line(ctx, [(i * 18, -30), (i * 18, 30)], "glassShade", 2)
        for j in (-16, 0, 16):
            d.line(ctx, [(-66, j), (66, j)], "glassShade", 2)
        d.rounded_rect_path(ctx, -70, -34, 140, 68, 20)
    else:
        d.oval(ctx, 0, 0, 70, 46, "white", "glass")
        for i in range(-3, 4):
            d.line(ctx, [(i * 18, -40), (i * 18, 40)], "glassShade", 2)
        d.ellipse_path(ctx, 0, 0, 70, 46)
    d.two_strokes(ctx, "orange", 9, "outline", 3)
    ctx.restore()


@picture("cleaning/duster.png", 240, 170)
def skimmer_idle(ctx, w, h):
    _skimmer(ctx, w, h, True)
    d.sparkle(ctx, w - 40, 26, 14)


@picture("cleaning/duster1.png", 420, 200)
def skimmer_long(ctx, w, h):
    _skimmer(ctx, w, h, True)


@picture("cleaning/netBtn.png", 150, 150)
def net_button(ctx, w, h):
    d.round_button(ctx, w / 2, h / 2, 64, "teal")
    d.oval(ctx, w / 2, h / 2, 48, 48, "white", "cream", width=3)
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(-0.7)
    d.blob(ctx, -5, 4, 10, 44, 5, "wood", "woodShade", width=3)
    d.oval(ctx, 0, -16, 24, 22, "white", "glass", width=3)
    for i in range(-2, 3):
        d.line(ctx, [(i * 9, -34), (i * 9, 2)], "glassShade", 2)
    d.ellipse_path(ctx, 0, -16, 24, 22)
    d.set_color(ctx, "orange")
    ctx.set_line_width(5)
    ctx.stroke()
    ctx.restore()
    d.oval(ctx, w / 2 + 26, h / 2 + 22, 14, 12, "yellow", "yellowShade", width=2.5)


NET_SIZE = (440, 200)
NET_HEAD = (360, 62)       # head centre, cairo coordinates of the net picture
NET_HANDLE = (22, 182)     # handle end


@picture("cleaning/net.png", NET_SIZE[0], NET_SIZE[1])
def fishing_net(ctx, w, h):
    hx, hy = NET_HANDLE
    tx, ty = NET_HEAD
    d.line(ctx, [(hx, hy), (tx - 52, ty + 30)], "outline", 16)
    d.line(ctx, [(hx, hy), (tx - 52, ty + 30)], "wood", 9)
    d.oval(ctx, hx, hy, 13, 13, "red", "redShade", width=3)
    # The bag of the net hangs below the ring.
    ctx.new_path()
    ctx.move_to(tx - 58, ty)
    ctx.curve_to(tx - 50, ty + 90, tx + 50, ty + 90, tx + 58, ty)
    ctx.close_path()
    d.fill_and_outline(ctx, "white", "glass", (ty, ty + 90), width=3, alpha=0.55)
    ctx.save()
    ctx.new_path()
    ctx.move_to(tx - 58, ty)
    ctx.curve_to(tx - 50, ty + 90, tx + 50, ty + 90, tx + 58, ty)
    ctx.close_path()
    ctx.clip()
    for i in range(-6, 7):
        d.line(ctx, [(tx + i * 12, ty), (tx + i * 6, ty + 90)], "glassShade", 2)
    for j in range(1, 5):
        d.line(ctx, [(tx - 60, ty + j * 17), (tx + 60, ty + j * 17)], "glassShade", 2)
    ctx.restore()
    d.ellipse_path(ctx, tx, ty, 58, 16)
    d.two_strokes(ctx, "outline", 11, "orange", 6)


# --- floating toys ---------------------------------------------------------------------

def rubber_duck(ctx, cx, cy, s):
    d.oval(ctx, cx, cy + s * 0.25, s * 0.9, s * 0.55, "yellow", "yellowShade")
    d.oval(ctx, cx + s * 0.45, cy - s * 0.35, s * 0.42, s * 0.42, "yellow", "yellowShade")
    d.smooth_path(ctx, [(cx + s * 0.8, cy - s * 0.38), (cx + s * 1.15, cy - s * 0.3),
                        (cx + s * 0.82, cy - s * 0.18)])
    d.fill_and_outline(ctx, "orange", "orangeShade", (cy - s * 0.4, cy - s * 0.15), width=3)
    d.oval(ctx, cx + s * 0.55, cy - s * 0.45, s * 0.08, s * 0.1, "pupil", outline=False)
    d.shine_dot(ctx, cx + s * 0.53, cy - s * 0.49, s * 0.03)
    d.curve(ctx, (cx - s * 0.4, cy + s * 0.1), (cx - s * 0.2, cy + s * 0.3),
            (cx + s * 0.1, cy + s * 0.3), (cx + s * 0.2, cy + s * 0.1), "yellowShade", 3)


@picture("cleaning/toy1.png", 110, 90)
def toy_duck(ctx, w, h):
    rubber_duck(ctx, w / 2 - 10, h / 2 + 4, 44)


@picture("cleaning/toy2.png", 90, 90)
def toy_ball(ctx, w, h):
    cx, cy, r = w / 2, h / 2, 40
    d.beach_ball(ctx, cx, cy, r)
    d.oval(ctx, cx, cy, 9, 9, "white", width=2.5)
    d.shine_dot(ctx, cx - 14, cy - 18, 8)


@picture("cleaning/toy3.png", 120, 100)
def toy_boat(ctx, w, h):
    d.polygon_path(ctx, [(56, 10), (56, 60), (96, 60)])
    d.fill_and_outline(ctx, "white", "cream", (10, 60), width=3)
    d.line(ctx, [(56, 8), (56, 66)], "outline", 4)
    d.smooth_path(ctx, [(8, 62), (112, 62), (96, 90), (24, 90)])
    d.fill_and_outline(ctx, "orange", "orangeShade", (62, 90))
    d.oval(ctx, 40, 74, 6, 6, "white", width=2)
    d.oval(ctx, 70, 74, 6, 6, "white", width=2)


def _clear_water(ctx, w, h, top, rise, stretch, alpha):
    """Water you can see through, from a wavy surface at `top` (waves `rise` high,
    `stretch` wide) down to the bottom, and the white ripple along the surface."""
    def surface(x):
        return top + rise * math.sin(x / stretch)
    ctx.new_path()
    ctx.move_to(0, top)
    for i in range(0, w + 1, 20):
        ctx.line_to(i, surface(i))
    ctx.line_to(w, h)
    ctx.line_to(0, h)
    ctx.close_path()
    ctx.set_source(d.vertical_gradient(top, h, "water", "waterDeep", alpha))
    ctx.fill()
    ctx.new_path()
    for i in range(0, w + 1, 20):
        if i == 0:
            ctx.move_to(i, surface(i))
        else:
            ctx.line_to(i, surface(i))
    d.set_color(ctx, "white", 0.9)
    ctx.set_line_width(6)
    ctx.stroke()


@picture("cleaning/poolWater.png", 980, 220)
def water_overlay(ctx, w, h):
    """The water in front of the swimmer: clear enough to see her under it."""
    top = 80
    _clear_water(ctx, w, h, top, 7, 32.0, 0.62)
    for x in range(30, w, 120):
        d.bubble(ctx, x, top + 4, 9)
        d.curve(ctx, (x + 20, top + 60), (x + 34, top + 52), (x + 52, top + 52), (x + 66, top + 60),
                "waterLight", 4, 0.8)


@picture("cleaning/waistWater.png", 520, 200)
def waist_water(ctx, w, h):
    """The pool round a girl standing in it: a ripple at her waist and the water below,
    clear enough to see her hands under it, fading out at both sides into the pool."""
    top = 24
    ctx.push_group()
    _clear_water(ctx, w, h, top, 6, 26.0, 0.7)
    for x in (110, 260, 410):
        d.bubble(ctx, x, top + 2, 8)
    ctx.pop_group_to_source()
    fade = cairo.LinearGradient(0, 0, w, 0)
    for at, alpha in ((0, 0), (0.2, 1), (0.8, 1), (1, 0)):
        fade.add_color_stop_rgba(at, 0, 0, 0, alpha)
    ctx.mask(fade)


# --- the swimmer, seen from the side, swimming to the left --------------------------------
# Each part is placed by the game at its own point; the limbs' pivots are drawn where
# they meet the body at those points.

def _limb(ctx, pivot, angle, length, width, end_color, end="hand"):
    x0, y0 = pivot
    x1, y1 = x0 + math.cos(angle) * length, y0 + math.sin(angle) * length
    d.line(ctx, [(x0, y0), (x1, y1)], "outline", width + d.LINE * 2)
    d.line(ctx, [(x0, y0), (x1, y1)], "skin", width)
    if end == "hand":
        d.oval(ctx, x1, y1, width * 0.75, width * 0.7, "skin", "skinShade")
    else:
        ctx.save()
        ctx.translate(x1, y1)
        ctx.rotate(angle)
        d.oval(ctx, 6, 0, width * 0.95, width * 0.6, end_color, d.darker(end_color, 0.15))
        ctx.restore()


@picture("play/head.png", 170, 170)
def swimmer_head(ctx, w, h):
    cx, cy = w / 2, h / 2 + 6
    # Ponytail floating behind (to the right).
    d.smooth_path(ctx, [(cx + 40, cy - 40), (cx + 80, cy - 52), (cx + 84, cy - 20),
                        (cx + 58, cy - 8)])
    d.fill_and_outline(ctx, "hair", "hairShade", (cy - 52, cy - 8))
    d.oval(ctx, cx, cy, 58, 56, "skin", "skinShade")
    # Swim cap with a flower.
    ctx.new_path()
    ctx.arc(cx, cy - 2, 60, math.pi * 1.02, math.pi * 1.98)
    ctx.close_path()
    d.fill_and_outline(ctx, "pink", "pinkShade", (cy - 62, cy))
    for k in range(5):
        a = k * 2 * math.pi / 5
        d.oval(ctx, cx + 26 + math.cos(a) * 9, cy - 40 + math.sin(a) * 9, 7, 7, "white", width=2)
    d.oval(ctx, cx + 26, cy - 40, 5, 5, "yellow", width=2)
    # Happy closed eyes, cheeks and an open smile: she loves swimming.
    for dx in (-22, 14):
        d.curve(ctx, (cx + dx - 10, cy + 10), (cx + dx - 4, cy + 2), (cx + dx + 4, cy + 2),
                (cx + dx + 10, cy + 10), "outline", 4)
        d.soft_dot(ctx, cx + dx - 4, cy + 24, 12, "cheek", 0.8)
    d.smile(ctx, cx - 4, cy + 28, 12, open_mouth=True, width=3)
    d.sparkle(ctx, cx - 60, cy - 50, 12)


@picture("play/body.png", 300, 140)
def swimmer_body(ctx, w, h):
    d.blob(ctx, 10, 30, 280, 80, 40, "skin", "skinShade")
    d.blob(ctx, 40, 30, 190, 80, 36, "pink", "pinkShade")
    for x, y in ((80, 60), (130, 80), (180, 56), (110, 50), (200, 90)):
        d.oval(ctx, x, y, 7, 7, "white", outline=False, alpha=0.9)
    d.gloss(ctx, 40, 30, 190, 80, 0.35)


def _arm_frames(ctx, w, h, pivot, angles, i):
    _limb(ctx, pivot, angles[i], 118, 26, "skin", "hand")
    if i in (1, 2):
        for k in range(3):
            d.drop_path(ctx, pivot[0] + math.cos(angles[i]) * 128 + k * 12 - 12,
                        pivot[1] + math.sin(angles[i]) * 128 + 12 + (k % 2) * 8, 5)
            d.fill_and_outline(ctx, "waterLight", "water", (0, h), width=2)


UPPER_ARM = [math.radians(a) for a in (200, 250, 300, 160)]
LOWER_ARM = [math.radians(a) for a in (160, 130, 100, 190)]
UPPER_LEG = [math.radians(a) for a in (-20, -5, 10)]
LOWER_LEG = [math.radians(a) for a in (20, 5, -10)]

for _i in range(4):
    picture("play/upperArm/%d.png" % _i, 400, 300, pivot=(140, 212), angles=UPPER_ARM,
            i=_i)(_arm_frames)
    picture("play/lowerArm/%d.png" % _i, 400, 300, pivot=(284, 53), angles=LOWER_ARM,
            i=_i)(_arm_frames)


def _leg_frames(ctx, w, h, pivot, angles, i):
    _limb(ctx, pivot, angles[i], 170, 34, "pink", "foot")
    if i == 1:
        for k in range(4):
            d.bubble(ctx, pivot[0] + 190 + (k % 2) * 14, pivot[1] + (k - 2) * 14, 6 + k)


for _i in range(3):
    picture("play/upperLeg/%d.png" % _i, 300, 220, pivot=(40, 173), angles=UPPER_LEG,
            i=_i)(_leg_frames)
    picture("play/lowerLeg/%d.png" % _i, 300, 220, pivot=(16, 70), angles=LOWER_LEG,
            i=_i)(_leg_frames)


# --- its button on the hub ---------------------------------------------------------

@hub_icon
def pool_cleaning_icon(ctx, cx, cy):
    """The pool cleaning: a net and a bubble."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(-0.5)
    d.blob(ctx, -4, -44, 8, 50, 4, "wood", "woodShade", width=3)
    d.oval(ctx, 0, 20, 24, 22, "white", "glass", width=3)
    for i in range(-2, 3):
        d.line(ctx, [(i * 9, 2), (i * 9, 38)], "glassShade", 2)
    ctx.restore()
    d.bubble(ctx, cx + 28, cy - 20, 9)
