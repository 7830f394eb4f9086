"""The princess's friends and outfits: the same head, face and body parts as the
princess (art/princess.py), with other hair colours, a teal party dress and
swimsuits. Every girl file (girl1 … girl8) is the princess rig with some of these
pictures swapped in (scenes/girls.py), so all girls of the game look like one family
of drawings.
"""
import math

from .. import draw as d
from ..catalog import picture
from . import princess as p

HAIRS = {
    # name: (main, shade, light)
    "brown": ("#c9804e", "#8f522e", "#f0c39a"),
    "ginger": ("#ff8d45", "#d0601f", "#ffd0a0"),
}


def _shine(ctx, light):
    d.set_color(ctx, light, 0.85)
    ctx.set_line_width(14)
    ctx.arc(p.C, 230, 150, math.pi * 1.15, math.pi * 1.45)
    ctx.stroke()
    ctx.set_line_width(8)
    ctx.arc(p.C, 230, 150, math.pi * 1.52, math.pi * 1.62)
    ctx.stroke()


def hair_back(ctx, w, h, hair):
    main, shade, light = HAIRS[hair]
    p._back_hair_path(ctx)
    d.fill_and_outline(ctx, shade, d.darker(shade, 0.1), (60, 500))


def hair_front(ctx, w, h, hair):
    main, shade, light = HAIRS[hair]
    for side in (-1, 1):
        p._lock_path(ctx, side)
        d.fill_and_outline(ctx, main, shade, (150, 500))
        d.curve(ctx, (p.C + side * 200, 230), (p.C + side * 230, 300), (p.C + side * 200, 380),
                (p.C + side * 225, 440), shade, 4)
    p._cap_path(ctx)
    d.fill_and_outline(ctx, main, shade, (50, 320))
    _shine(ctx, light)
    # A flower clip over the left temple tells the friends apart at a glance.
    fx, fy = p.C - 150, 200
    color = "teal" if hair == "brown" else "yellow"
    for k in range(5):
        a = k * 2 * math.pi / 5
        d.oval(ctx, fx + math.cos(a) * 17, fy + math.sin(a) * 17, 14, 14, color, width=3)
    d.oval(ctx, fx, fy, 11, 11, "white", "cream", width=3)


def brows(ctx, w, h, hair):
    main, shade, light = HAIRS[hair]
    for side in (-1, 1):
        ex = p.C + side * p.EYE_DX
        d.curve(ctx, (ex - 26, p.EYE_Y - 58), (ex - 10, p.EYE_Y - 70), (ex + 10, p.EYE_Y - 70),
                (ex + 26, p.EYE_Y - 60), shade, 7)


for _hair in HAIRS:
    picture("girl/hairBack_%s.png" % _hair, p.HEAD, p.HEAD, hair=_hair)(hair_back)
    picture("girl/hairFront_%s.png" % _hair, p.HEAD, p.HEAD, hair=_hair)(hair_front)
    picture("girl/brows_%s.png" % _hair, p.HEAD, p.HEAD, hair=_hair)(brows)


# --- outfits ------------------------------------------------------------------------

def bodice(ctx, w, h, main, shade, light, gem="gem", pattern=None):
    """The princess's bodice shape (puff sleeves, neckline, brooch) in any colours;
    the wardrobe's tops use it too, so every top fits the rig."""
    for side in (-1, 1):
        d.oval(ctx, w / 2 + side * 105, 62, 48, 42, main, shade)
        d.curve(ctx, (w / 2 + side * 80, 40), (w / 2 + side * 100, 60), (w / 2 + side * 100, 75),
                (w / 2 + side * 120, 95), shade, 3)
    d.smooth_path(ctx, [(w / 2, 30), (w / 2 + 80, 36), (w / 2 + 92, 120), (w / 2 + 70, 270),
                        (w / 2, 282), (w / 2 - 70, 270), (w / 2 - 92, 120), (w / 2 - 80, 36)])
    d.fill_and_outline(ctx, main, shade, (30, 282))
    if pattern:
        ctx.save()
        d.smooth_path(ctx, [(w / 2, 30), (w / 2 + 80, 36), (w / 2 + 92, 120), (w / 2 + 70, 270),
                            (w / 2, 282), (w / 2 - 70, 270), (w / 2 - 92, 120), (w / 2 - 80, 36)])
        ctx.clip()
        draw_pattern(ctx, pattern, w / 2 - 100, 30, 200, 260, light)
        ctx.restore()
    p.neckline_and_brooch(ctx, w, gem, d.darker(gem, 0.3))
    d.blob(ctx, w / 2 - 78, 240, 156, 26, 13, light, main, width=3)


def skirt(ctx, w, h, main, shade, light, pattern="stars", length=1.0):
    """The ball-gown skirt shape; `length` < 1 makes a short twirl skirt."""
    bottom = 12 + 278 * length
    ctx.new_path()
    ctx.move_to(w / 2 - 70, 12)
    spread = 150 + 80 * length
    ctx.curve_to(w / 2 - 140 * length - 10, 12 + 108 * length, w / 2 - spread - 10,
                 bottom - 70 * length, w / 2 - spread, bottom)
    n = 8
    step = 2 * spread / n
    for i in range(n):
        x0 = w / 2 - spread + i * step
        ctx.curve_to(x0 + step * 0.2, bottom + 25, x0 + step * 0.8, bottom + 25, x0 + step, bottom)
    ctx.curve_to(w / 2 + spread + 10, bottom - 70 * length, w / 2 + 140 * length + 10,
                 12 + 108 * length, w / 2 + 70, 12)
    ctx.close_path()
    d.fill_and_outline(ctx, main, shade, (10, bottom + 20))
    if pattern:
        ctx.save()
        ctx.new_path()
        ctx.move_to(w / 2 - 70, 12)
        ctx.line_to(w / 2 - spread, bottom)
        ctx.line_to(w / 2 + spread, bottom)
        ctx.line_to(w / 2 + 70, 12)
        ctx.close_path()
        ctx.clip()
        draw_pattern(ctx, pattern, w / 2 - spread, 30, 2 * spread, bottom - 30, light)
        ctx.restore()
    d.curve(ctx, (w / 2 - 30, 30), (w / 2 - 60, 120 * length), (w / 2 - 90, 200 * length),
            (w / 2 - 100 * length, bottom - 5), shade, 3)
    d.curve(ctx, (w / 2 + 30, 30), (w / 2 + 60, 120 * length), (w / 2 + 90, 200 * length),
            (w / 2 + 100 * length, bottom - 5), shade, 3)
    d.blob(ctx, w / 2 - 78, 0, 156, 30, 15, light, main, width=3)


def draw_pattern(ctx, pattern, x, y, w, h, color):
    """Little motifs scattered over a garment (inside a clip)."""
    if pattern == "stripes":
        for i in range(-4, int(w / 30) + 4):
            d.line(ctx, [(x + i * 30, y), (x + i * 30 + h * 0.4, y + h)], color, 10, 0.9)
        return
    cols, rows = 5, 5
    for r in range(rows):
        for c in range(cols):
            cx = x + (c + 0.5 + (r % 2) * 0.5) * w / cols
            cy = y + (r + 0.5) * h / rows
            if pattern == "dots":
                d.oval(ctx, cx, cy, 8, 8, color, outline=False)
            elif pattern == "hearts":
                d.heart_path(ctx, cx, cy, 9)
                d.set_color(ctx, color)
                ctx.fill()
            elif pattern == "stars":
                d.star(ctx, cx, cy, 10, "yellow", width=2)
            elif pattern == "flowers":
                for k in range(5):
                    a = k * 2 * math.pi / 5
                    d.oval(ctx, cx + math.cos(a) * 6, cy + math.sin(a) * 6, 5, 5, color,
                           outline=False)
                d.oval(ctx, cx, cy, 4, 4, "yellow", outline=False)


@picture("girl/upperDress_teal.png", 300, 290)
def friend_bodice(ctx, w, h):
    bodice(ctx, w, h, "teal", "tealShade", d.lighter("teal", 0.55), gem="pink")


@picture("girl/lowerDress_teal.png", 460, 320)
def friend_skirt(ctx, w, h):
    skirt(ctx, w, h, "teal", "tealShade", d.lighter("teal", 0.55), pattern="hearts")


SWIMSUITS = {"pink": ("pink", "pinkShade"), "yellow": ("yellow", "yellowShade"),
             "purple": ("purple", "purpleShade")}


def swim_top(ctx, w, h, color):
    """Bare shoulders and a swimsuit with polka dots (bodice frame of the rig)."""
    main, shade = SWIMSUITS[color]
    d.smooth_path(ctx, [(w / 2, 28), (w / 2 + 95, 48), (w / 2 + 96, 120), (w / 2 + 72, 270),
                        (w / 2, 282), (w / 2 - 72, 270), (w / 2 - 96, 120), (w / 2 - 95, 48)])
    d.fill_and_outline(ctx, "skin", "skinShade", (28, 282))
    d.smooth_path(ctx, [(w / 2, 110), (w / 2 + 78, 92), (w / 2 + 88, 150), (w / 2 + 72, 272),
                        (w / 2, 284), (w / 2 - 72, 272), (w / 2 - 88, 150), (w / 2 - 78, 92)])
    d.fill_and_outline(ctx, main, shade, (90, 284))
    for side in (-1, 1):
        d.line(ctx, [(w / 2 + side * 60, 98), (w / 2 + side * 70, 40)], "outline", 12)
        d.line(ctx, [(w / 2 + side * 60, 98), (w / 2 + side * 70, 40)], main, 6)
    for x, y in ((-40, 150), (20, 140), (50, 200), (-20, 210), (-55, 245), (30, 255)):
        d.oval(ctx, w / 2 + x, y, 9, 9, "white", outline=False, alpha=0.9)
    d.blob(ctx, w / 2 - 42, 106, 84, 20, 10, d.lighter(main, 0.5), main, width=3)


def swim_bottom(ctx, w, h, color):
    """Swim shorts with a little frill (skirt frame of the rig)."""
    main, shade = SWIMSUITS[color]
    d.smooth_path(ctx, [(w / 2 - 74, 10), (w / 2 + 74, 10), (w / 2 + 96, 120), (w / 2 + 30, 150),
                        (w / 2, 120), (w / 2 - 30, 150), (w / 2 - 96, 120)])
    d.fill_and_outline(ctx, main, shade, (10, 150))
    ctx.new_path()
    ctx.move_to(w / 2 - 100, 112)
    for i in range(6):
        x0 = w / 2 - 100 + i * 200 / 6
        ctx.curve_to(x0 + 5, 140, x0 + 28, 140, x0 + 200 / 6, 112)
    ctx.line_to(w / 2 + 100, 100)
    ctx.line_to(w / 2 - 100, 100)
    ctx.close_path()
    d.fill_and_outline(ctx, d.lighter(main, 0.45), main, (100, 140), width=3)
    d.blob(ctx, w / 2 - 76, 0, 152, 24, 12, d.lighter(main, 0.5), main, width=3)


for _c in SWIMSUITS:
    picture("girl/swimTop_%s.png" % _c, 300, 290, color=_c)(swim_top)
    picture("girl/swimBottom_%s.png" % _c, 460, 320, color=_c)(swim_bottom)


@picture("girl/waterPistol.png", 150, 110)
def water_pistol(ctx, w, h):
    """A bright toy water pistol; the nozzle points left (where the jet comes out)."""
    d.blob(ctx, 70, 50, 34, 54, 12, "orange", "orangeShade")
    d.blob(ctx, 16, 22, 124, 40, 18, "green", "greenShade")
    d.blob(ctx, 4, 32, 22, 18, 6, "yellow", "yellowShade", width=3)
    d.oval(ctx, 110, 18, 22, 16, "blue", "blueShade", width=3)
    d.gloss(ctx, 16, 22, 124, 40, 0.5)
    d.bubble(ctx, 110, 18, 10)
