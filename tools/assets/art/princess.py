"""The princess, drawn in separate parts so the bones of the girl*.csb files can move
them: back hair, face, eye whites, the lens (irises), eyelids, brows, two lip shapes,
front hair, the hair colour layers, rollers, water drops, crown, bodice, skirt, arms
and legs. Every file of the princess uses these same pictures.

Head layers share one 600 x 600 canvas whose centre is the head centre, so their
sprites all sit at the head centre of the rig (scenes/princess.py).
"""
import math

from .. import draw as d
from ..catalog import picture

HEAD = 600
C = HEAD / 2          # head centre on the head canvas
FACE_CY = C + 5
EYE_DX, EYE_Y = 62, C + 15
MOUTH_Y = C + 95


def _cx(x):
    return C + x


# --- head ---------------------------------------------------------------------------

def _back_hair_path(ctx):
    d.smooth_path(ctx, [(C, 62), (C + 190, 110), (C + 245, 260), (C + 240, 420),
                        (C + 200, 500), (C + 110, 470), (C, 440), (C - 110, 470),
                        (C - 200, 500), (C - 240, 420), (C - 245, 260), (C - 190, 110)])


@picture("girl/hairBack.png", HEAD, HEAD)
def hair_back(ctx, w, h):
    _back_hair_path(ctx)
    d.fill_and_outline(ctx, "hairShade", d.darker("hairShade", 0.1), (60, 500))


@picture("girl/face.png", HEAD, HEAD)
def face(ctx, w, h):
    # Ears.
    for side in (-1, 1):
        d.oval(ctx, C + side * 146, FACE_CY + 20, 24, 34, "skin", "skinShade")
        d.oval(ctx, C + side * 146, FACE_CY + 22, 11, 18, "skinShade", outline=False,
               alpha=0.6)
        # Little earring: a pearl.
        d.oval(ctx, C + side * 150, FACE_CY + 62, 9, 9, "white", "cream", width=2.5)
    # Neck shadow under the chin is part of the neck picture; here the face itself.
    d.smooth_path(ctx, [(C, FACE_CY - 160), (C + 120, FACE_CY - 128), (C + 150, FACE_CY - 20),
                        (C + 132, FACE_CY + 90), (C + 70, FACE_CY + 150),
                        (C, FACE_CY + 166), (C - 70, FACE_CY + 150), (C - 132, FACE_CY + 90),
                        (C - 150, FACE_CY - 20), (C - 120, FACE_CY - 128)])
    d.fill_and_outline(ctx, "skin", "skinShade", (FACE_CY - 160, FACE_CY + 240))
    # Rosy cheeks and a button nose.
    for side in (-1, 1):
        d.soft_dot(ctx, C + side * 92, FACE_CY + 72, 34, "cheek", 0.75)
    d.curve(ctx, (C - 8, FACE_CY + 52), (C - 3, FACE_CY + 60), (C + 3, FACE_CY + 60),
            (C + 8, FACE_CY + 52), "skinShade", 4)


@picture("girl/eyes.png", HEAD, HEAD)
def eye_whites(ctx, w, h):
    for side in (-1, 1):
        ex = C + side * EYE_DX
        d.oval(ctx, ex, EYE_Y, 34, 42, "eyeWhite", "#e6ecfa", width=d.LINE * 1.1)
        # Lashes: three flicks on the outer top.
        for i, a in enumerate((-0.35, -0.05, 0.25)):
            ang = -math.pi / 2 + side * (0.9 + a)
            x0, y0 = ex + 34 * math.cos(ang) * 0.95, EYE_Y + 42 * math.sin(ang) * 0.95
            d.line(ctx, [(x0, y0), (x0 + side * 12, y0 - 10 + i * 3)], "outline", 4)


@picture("girl/lenz.png", 220, 110)
def lens(ctx, w, h):
    """Both irises in one picture: the eye-follow moves this node."""
    for side in (-1, 1):
        ix, iy = w / 2 + side * EYE_DX, h / 2 + 4
        d.oval(ctx, ix, iy, 22, 27, "iris", "irisDark", width=2.5)
        d.oval(ctx, ix, iy + 3, 11, 13, "pupil", outline=False)
        d.shine_dot(ctx, ix - 8, iy - 9, 7)
        d.shine_dot(ctx, ix + 8, iy + 10, 3, 0.8)


@picture("girl/eyelids.png", HEAD, HEAD)
def eyelids(ctx, w, h):
    """Closed eyes (shown for a blink): lids over the whites, a happy lash curve."""
    for side in (-1, 1):
        ex = C + side * EYE_DX
        d.oval(ctx, ex, EYE_Y, 37, 45, "skin", "skinShade", outline=False)
        d.curve(ctx, (ex - 30, EYE_Y + 4), (ex - 12, EYE_Y + 20), (ex + 12, EYE_Y + 20),
                (ex + 30, EYE_Y + 4), "outline", 5)
        d.line(ctx, [(ex + side * 28, EYE_Y + 8), (ex + side * 40, EYE_Y + 2)], "outline", 4)


@picture("girl/brows.png", HEAD, HEAD)
def brows(ctx, w, h):
    for side in (-1, 1):
        ex = C + side * EYE_DX
        d.curve(ctx, (ex - 26, EYE_Y - 58), (ex - 10, EYE_Y - 70), (ex + 10, EYE_Y - 70),
                (ex + 26, EYE_Y - 60), "hairShade", 7)


@picture("girl/lips1.png", 120, 70)
def lips_closed(ctx, w, h):
    """The resting smile."""
    cx, cy = w / 2, h / 2 - 6
    ctx.new_path()
    ctx.move_to(cx - 34, cy)
    ctx.curve_to(cx - 16, cy + 26, cx + 16, cy + 26, cx + 34, cy)
    ctx.curve_to(cx + 14, cy + 8, cx - 14, cy + 8, cx - 34, cy)
    ctx.close_path()
    d.fill_and_outline(ctx, "lip", "lipDark", (cy, cy + 26), width=3.5)
    d.shine_dot(ctx, cx + 8, cy + 13, 5, 0.6)


@picture("girl/lips3.png", 120, 70)
def lips_open(ctx, w, h):
    """The open mouth of talking and surprise."""
    cx, cy = w / 2, h / 2
    d.oval(ctx, cx, cy, 26, 24, "lipDark", "#7d1d3e", width=3.5)
    d.oval(ctx, cx, cy + 12, 15, 8, "lip", outline=False)
    d.blob(ctx, cx - 16, cy - 22, 32, 10, 5, "white", outline=False)


def _lock_path(ctx, side):
    """One side lock of the front hair, from the temple down past the chin."""
    s = side
    pts = [(C + s * 118, 150), (C + s * 205, 170), (C + s * 262, 260), (C + s * 268, 360),
           (C + s * 250, 430), (C + s * 272, 470), (C + s * 222, 492), (C + s * 180, 470),
           (C + s * 160, 420), (C + s * 150, 330), (C + s * 140, 250)]
    d.smooth_path(ctx, pts)


def _cap_path(ctx):
    """Top of the hair with the scalloped bangs over the forehead."""
    ctx.new_sub_path()
    ctx.move_to(C - 190, 300)
    ctx.curve_to(C - 250, 150, C - 150, 55, C, 52)
    ctx.curve_to(C + 150, 55, C + 250, 150, C + 190, 300)
    # Bangs: scallops back from the right temple to the left one.
    xs = [C + 190, C + 120, C + 45, C - 35, C - 115, C - 190]
    ys = [300, 232, 248, 236, 250, 300]
    for i in range(1, len(xs)):
        mx = (xs[i - 1] + xs[i]) / 2
        ctx.curve_to(xs[i - 1] - 10, ys[i - 1] - 30, mx, min(ys[i - 1], ys[i]) - 70 + 40,
                     xs[i], ys[i])
    ctx.close_path()


def _hair_shine(ctx):
    d.set_color(ctx, "hairLight", 0.8)
    ctx.set_line_width(14)
    ctx.arc(C, 230, 150, math.pi * 1.15, math.pi * 1.45)
    ctx.stroke()
    ctx.set_line_width(8)
    ctx.arc(C, 230, 150, math.pi * 1.52, math.pi * 1.62)
    ctx.stroke()


@picture("girl/hairFront.png", HEAD, HEAD)
def hair_front(ctx, w, h):
    for side in (-1, 1):
        _lock_path(ctx, side)
        d.fill_and_outline(ctx, "hair", "hairShade", (150, 500))
        d.curve(ctx, (C + side * 200, 230), (C + side * 230, 300), (C + side * 200, 380),
                (C + side * 225, 440), "hairShade", 4)
    _cap_path(ctx)
    d.fill_and_outline(ctx, "hair", "hairShade", (50, 320))
    _hair_shine(ctx)


def _tint(ctx, path_fn, color, box, alpha=0.85):
    path_fn()
    d.fill_and_outline(ctx, color, d.darker(color, 0.18), box, width=d.LINE, alpha=alpha)


@picture("girl/color1.png", HEAD, HEAD)
def color_cap(ctx, w, h):
    """New hair colour over the top of the hair (pink)."""
    _tint(ctx, lambda: _cap_path(ctx), "pink", (50, 320))
    _hair_shine(ctx)


@picture("girl/color1_0.png", HEAD, HEAD)
def color_left(ctx, w, h):
    _tint(ctx, lambda: _lock_path(ctx, -1), "pink", (150, 500))


@picture("girl/color3.png", HEAD, HEAD)
def color_right(ctx, w, h):
    _tint(ctx, lambda: _lock_path(ctx, 1), "pink", (150, 500))


@picture("girl/color4.png", HEAD, HEAD)
def color_streaks(ctx, w, h):
    """Purple streaks through the new colour."""
    for side in (-1, 1):
        d.curve(ctx, (C + side * 170, 200), (C + side * 240, 280), (C + side * 205, 380),
                (C + side * 235, 460), "purple", 14, 0.85)
    d.curve(ctx, (C - 90, 90), (C - 150, 150), (C - 150, 210), (C - 120, 250), "purple", 14, 0.85)
    d.curve(ctx, (C + 60, 80), (C + 110, 130), (C + 110, 200), (C + 90, 245), "purple", 14, 0.85)


@picture("girl/color2.png", HEAD, HEAD)
def color_glitter(ctx, w, h):
    """The sparkle that comes last with the new colour."""
    for x, y, r in [(C - 150, 150, 22), (C + 140, 130, 18), (C - 230, 330, 16),
                    (C + 235, 300, 20), (C - 40, 90, 14), (C + 210, 440, 14),
                    (C - 205, 450, 15), (C + 70, 75, 12)]:
        d.sparkle(ctx, x, y, r, "white")


@picture("girl/hairRoller.png", 140, 140)
def hair_roller(ctx, w, h):
    """A roller as it sits in the hair (drawn at the rig's scale, twice the free one)."""
    roller(ctx, w, h)


def roller(ctx, w, h):
    cx, cy = w / 2, h / 2
    rw, rh = w * 0.40, h * 0.26
    d.blob(ctx, cx - rw, cy - rh, rw * 2, rh * 2, rh, "pink", "pinkShade")
    for i in range(1, 5):
        x = cx - rw + rw * 2 * i / 5
        d.line(ctx, [(x, cy - rh + 3), (x, cy + rh - 3)], "pinkShade", 3)
    d.gloss(ctx, cx - rw, cy - rh, rw * 2, rh * 2, 0.5)
    for side in (-1, 1):
        d.oval(ctx, cx + side * rw, cy, rh * 0.45, rh * 1.05, "purple", "purpleShade",
               width=d.LINE * 0.7)


@picture("girl/waterDrops.png", HEAD, HEAD)
def water_drops(ctx, w, h):
    for x, y, r in [(C - 180, 150, 12), (C - 60, 95, 10), (C + 90, 110, 12), (C + 200, 190, 11),
                    (C - 230, 300, 10), (C + 240, 330, 12), (C - 200, 420, 11),
                    (C + 215, 460, 10), (C + 20, 60, 9), (C - 120, 200, 8), (C + 150, 240, 9)]:
        d.drop_path(ctx, x, y, r)
        d.fill_and_outline(ctx, "water", "waterDeep", (y - 2 * r, y + r), width=2.5, alpha=0.9)
        d.shine_dot(ctx, x - r * 0.35, y - r * 0.2, r * 0.28)


@picture("girl/crown.png", 180, 120)
def crown(ctx, w, h):
    d.polygon_path(ctx, [(18, 105), (10, 30), (50, 62), (90, 10), (130, 62), (170, 30),
                         (162, 105)])
    d.fill_and_outline(ctx, "crown", "yellowShade", (10, 105))
    d.blob(ctx, 16, 88, 148, 22, 10, "yellow", "yellowShade")
    for x, c in ((50, "pink"), (90, "gem"), (130, "purple")):
        d.oval(ctx, x, 70, 10, 12, c, width=2.5)
        d.shine_dot(ctx, x - 3, 66, 3)
    for x, y in ((10, 30), (90, 10), (170, 30)):
        d.oval(ctx, x, y, 9, 9, "white", "cream", width=2.5)


# --- body --------------------------------------------------------------------------

@picture("girl/neck.png", 90, 110)
def neck(ctx, w, h):
    d.blob(ctx, 17, 0, 56, 100, 24, "skin", "skinShade")
    d.oval(ctx, w / 2, 18, 24, 10, "skinShade", outline=False, alpha=0.6)


def neckline_and_brooch(ctx, w, gem, gem_shade):
    """The bodice's neckline and the heart brooch below it (the princess's and her
    friends' dresses alike)."""
    ctx.new_path()
    ctx.move_to(w / 2 - 56, 36)
    ctx.curve_to(w / 2 - 30, 90, w / 2 + 30, 90, w / 2 + 56, 36)
    ctx.close_path()
    d.fill_and_outline(ctx, "skin", "skinShade", (36, 90), width=3)
    d.heart_path(ctx, w / 2, 118, 16)
    d.fill_and_outline(ctx, gem, gem_shade, (100, 135), width=3)
    d.shine_dot(ctx, w / 2 - 6, 112, 4)


@picture("girl/upperDress1.png", 300, 290)
def bodice(ctx, w, h):
    """Bodice with puff sleeves and a heart brooch."""
    for side in (-1, 1):
        d.oval(ctx, w / 2 + side * 105, 62, 48, 42, "dress", "dressShade")
        d.curve(ctx, (w / 2 + side * 80, 40), (w / 2 + side * 100, 60), (w / 2 + side * 100, 75),
                (w / 2 + side * 120, 95), "dressShade", 3)
    d.smooth_path(ctx, [(w / 2, 30), (w / 2 + 80, 36), (w / 2 + 92, 120), (w / 2 + 70, 270),
                        (w / 2, 282), (w / 2 - 70, 270), (w / 2 - 92, 120), (w / 2 - 80, 36)])
    d.fill_and_outline(ctx, "dress", "dressShade", (30, 282))
    neckline_and_brooch(ctx, w, "gem", "blue")
    d.blob(ctx, w / 2 - 78, 240, 156, 26, 13, "dressLight", "dress", width=3)


@picture("girl/lowerDress1.png", 460, 320)
def skirt(ctx, w, h):
    """A twirly ball-gown skirt with a ruffle and little stars."""
    ctx.new_path()
    ctx.move_to(w / 2 - 70, 12)
    ctx.curve_to(w / 2 - 140, 120, w / 2 - 230, 220, w / 2 - 220, 290)
    for i in range(8):
        x0 = w / 2 - 220 + i * 55
        ctx.curve_to(x0 + 10, 315, x0 + 45, 315, x0 + 55, 290)
    ctx.curve_to(w / 2 + 230, 220, w / 2 + 140, 120, w / 2 + 70, 12)
    ctx.close_path()
    d.fill_and_outline(ctx, "dress", "dressShade", (10, 310))
    for i, (x, y) in enumerate([(-120, 230), (-40, 180), (50, 240), (130, 190), (0, 110),
                                (-80, 120), (90, 120), (170, 260), (-170, 265)]):
        d.star(ctx, w / 2 + x, y, 11, "yellow", width=2)
    d.curve(ctx, (w / 2 - 30, 30), (w / 2 - 60, 120), (w / 2 - 90, 200), (w / 2 - 100, 285),
            "dressShade", 3)
    d.curve(ctx, (w / 2 + 30, 30), (w / 2 + 60, 120), (w / 2 + 90, 200), (w / 2 + 100, 285),
            "dressShade", 3)
    d.blob(ctx, w / 2 - 78, 0, 156, 30, 15, "dressLight", "dress", width=3)


@picture("girl/legs.png", 220, 300)
def legs(ctx, w, h):
    for side in (-1, 1):
        x = w / 2 + side * 42
        d.blob(ctx, x - 20, 0, 40, 250, 20, "skin", "skinShade")
        d.blob(ctx, x - 34 + side * 6, 236, 68, 46, 22, "pink", "pinkShade")
        d.gloss(ctx, x - 34 + side * 6, 236, 68, 46, 0.5)
        d.oval(ctx, x + side * 6, 244, 12, 8, "white", outline=False, alpha=0.8)


def _arm(ctx, w, h, side):
    # Upper arm from the shoulder (top) down, forearm, a little hand.
    d.blob(ctx, w / 2 - 22, 8, 44, h - 60, 22, "skin", "skinShade")
    d.blob(ctx, w / 2 - 24, h * 0.55, 48, 14, 7, "yellow", "yellowShade", width=3)
    d.oval(ctx, w / 2 + side * 2, h - 42, 27, 30, "skin", "skinShade")
    d.curve(ctx, (w / 2 - 10, h - 30), (w / 2 - 4, h - 22), (w / 2 + 4, h - 22), (w / 2 + 10, h - 30),
            "skinShade", 3)


@picture("girl/armL.png", 80, 280)
def arm_left(ctx, w, h):
    _arm(ctx, w, h, -1)


@picture("girl/armR.png", 80, 280)
def arm_right(ctx, w, h):
    _arm(ctx, w, h, 1)
