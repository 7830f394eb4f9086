"""Pictures of dress-up: the dressing room, the wardrobe (12 caps, 12 tops, 12 skirts
and 12 swim rings, each with its thumbnail), the girl buttons, the category buttons,
the grid panel and its page arrows.

Worn pictures share the rig's frames so they sit where the princess's own clothes
sit: tops are drawn on the bodice frame (300 x 290), skirts on the skirt frame
(460 x 320), caps on a 420 x 260 frame centred on the top of the head.
"""
import math

from .. import draw as d
from ..catalog import picture
from . import girls, scenery
from .frontend import hub_icon

COLORS = [("pink", "pinkShade"), ("blue", "blueShade"), ("yellow", "yellowShade"),
          ("purple", "purpleShade"), ("teal", "tealShade"), ("orange", "orangeShade"),
          ("red", "redShade"), ("green", "greenShade")]
PATTERNS = ["dots", "stars", "hearts", "stripes", "flowers", None]
CAP_SIZE, TOP_SIZE, SKIRT_SIZE, TIRE_SIZE = (420, 260), (300, 290), (460, 320), (240, 170)
# The grid's cards: the slots' column stands 41 units from the right edge, so a card is
# at most 80 wide to be seen whole.
THUMB_W, THUMB_H = 80, 100


def _color(n, shift=0):
    return COLORS[(n + shift) % len(COLORS)]


# --- caps ---------------------------------------------------------------------------------

def cap_drawing(ctx, w, h, n):
    main, shade = _color(n)
    style = n % 6
    cx, base = w / 2, h - 60
    if style == 0:    # sun hat with a ribbon
        d.oval(ctx, cx, base, 200, 44, main, shade)
        ctx.new_path()
        ctx.arc(cx, base - 6, 110, math.pi, 2 * math.pi)
        ctx.close_path()
        d.fill_and_outline(ctx, main, shade, (base - 116, base))
        d.blob(ctx, cx - 110, base - 40, 220, 30, 12, "white", "cream")
        d.oval(ctx, cx + 90, base - 26, 26, 20, "pink", "pinkShade")
    elif style == 1:  # baseball cap
        ctx.new_path()
        ctx.arc(cx, base, 130, math.pi, 2 * math.pi)
        ctx.close_path()
        d.fill_and_outline(ctx, main, shade, (base - 130, base))
        d.blob(ctx, cx + 40, base - 16, 170, 34, 17, shade, d.darker(shade, 0.15))
        d.oval(ctx, cx, base - 128, 16, 10, "white", width=3)
        d.star(ctx, cx - 20, base - 60, 24, "yellow")
    elif style == 2:  # big bow
        for side in (-1, 1):
            d.smooth_path(ctx, [(cx, base - 50), (cx + side * 150, base - 130),
                                (cx + side * 170, base - 20), (cx + side * 20, base - 40)])
            d.fill_and_outline(ctx, main, shade, (base - 130, base))
        d.oval(ctx, cx, base - 46, 34, 34, shade, d.darker(shade, 0.15))
        d.shine_dot(ctx, cx - 8, base - 56, 8)
    elif style == 3:  # flower crown
        d.curve(ctx, (cx - 200, base), (cx - 100, base - 60), (cx + 100, base - 60), (cx + 200, base),
                "greenShade", 14)
        for i in range(7):
            t = i / 6.0
            x = cx - 180 + 360 * t
            y = base - 10 - 50 * math.sin(math.pi * t)
            c = _color(n + i)[0]
            for k in range(5):
                a = k * 2 * math.pi / 5
                d.oval(ctx, x + math.cos(a) * 16, y + math.sin(a) * 16, 14, 14, c, width=3)
            d.oval(ctx, x, y, 10, 10, "yellow", width=2.5)
    elif style == 4:  # tiara
        d.polygon_path(ctx, [(cx - 150, base), (cx - 120, base - 70), (cx - 60, base - 40),
                             (cx, base - 140), (cx + 60, base - 40), (cx + 120, base - 70),
                             (cx + 150, base)])
        d.fill_and_outline(ctx, "crown", "yellowShade", (base - 140, base))
        for x, y in ((cx, base - 60), (cx - 90, base - 30), (cx + 90, base - 30)):
            d.oval(ctx, x, y, 16, 18, main, shade, width=3)
            d.shine_dot(ctx, x - 5, y - 6, 5)
    else:             # beanie with a pom-pom
        ctx.new_path()
        ctx.arc(cx, base, 140, math.pi, 2 * math.pi)
        ctx.close_path()
        d.fill_and_outline(ctx, main, shade, (base - 140, base))
        d.blob(ctx, cx - 150, base - 30, 300, 44, 20, "white", "cream")
        for i in range(-2, 3):
            d.line(ctx, [(cx + i * 44, base - 34), (cx + i * 34, base - 120)], shade, 4)
        d.oval(ctx, cx, base - 146, 34, 34, "white", "cream")
    d.sparkle(ctx, cx + 160, base - 120, 14)


# --- tops, skirts, swim rings --------------------------------------------------------------

def top_drawing(ctx, w, h, n):
    main, shade = _color(n, 1)
    girls.bodice(ctx, w, h, main, shade, d.lighter(main, 0.55), gem=_color(n, 4)[0],
                 pattern=PATTERNS[n % len(PATTERNS)])


def skirt_drawing(ctx, w, h, n):
    main, shade = _color(n, 3)
    girls.skirt(ctx, w, h, main, shade, d.lighter(main, 0.55), pattern=PATTERNS[(n + 2) % len(PATTERNS)],
                length=1.0 if n % 2 else 0.7)


def tire_drawing(ctx, w, h, n):
    main, shade = _color(n, 2)
    cx, cy = w / 2, h / 2 + 6
    rx, ry = w / 2 - 12, h / 2 - 20
    ctx.new_path()
    d.ellipse_path(ctx, cx, cy, rx, ry)
    d.ellipse_path(ctx, cx, cy - 4, rx * 0.45, ry * 0.4)
    ctx.set_fill_rule(1)  # even-odd: a ring
    ctx.set_source(d.vertical_gradient(cy - ry, cy + ry, d.lighter(main, 0.2), shade))
    ctx.fill_preserve()
    d.set_color(ctx, "outline")
    ctx.set_line_width(d.LINE)
    ctx.stroke()
    ctx.set_fill_rule(0)
    style = n % 4
    for i in range(8):
        a = i * math.pi / 4 + 0.2
        x, y = cx + math.cos(a) * rx * 0.73, cy + math.sin(a) * ry * 0.72
        if style == 0 and i % 2 == 0:
            d.oval(ctx, x, y, 16, 12, "white", outline=False)
        elif style == 1:
            d.star(ctx, x, y, 12, "yellow", width=2)
        elif style == 2:
            d.heart_path(ctx, x, y, 10)
            d.set_color(ctx, "white")
            ctx.fill()
        elif style == 3 and i % 2:
            d.oval(ctx, x, y, 10, 10, _color(n, 5)[0], width=2.5)
    if n % 3 == 0:
        # A duck head on the ring.
        d.oval(ctx, cx + rx * 0.78, cy - ry * 0.9, 26, 26, "yellow", "yellowShade")
        d.smooth_path(ctx, [(cx + rx * 0.78 + 20, cy - ry * 0.95), (cx + rx * 0.78 + 44, cy - ry * 0.85),
                            (cx + rx * 0.78 + 20, cy - ry * 0.7)])
        d.fill_and_outline(ctx, "orange", "orangeShade", (cy - ry, cy - ry * 0.6), width=3)
        d.oval(ctx, cx + rx * 0.78 + 6, cy - ry * 0.98, 4, 5, "pupil", outline=False)
    d.gloss(ctx, cx - rx, cy - ry, rx * 2, ry * 2, 0.45)


KINDS = {"caps": (cap_drawing, CAP_SIZE, "smallCaps"),
         "upperDress": (top_drawing, TOP_SIZE, "smallUpperDress"),
         "lowerDress": (skirt_drawing, SKIRT_SIZE, "smallLowerDress"),
         "tires": (tire_drawing, TIRE_SIZE, "smallTire")}


def _item(ctx, w, h, kind, n):
    KINDS[kind][0](ctx, w, h, n)


def _thumb(ctx, w, h, kind, n):
    fn, (iw, ih), _ = KINDS[kind]
    d.blob(ctx, 4, 4, w - 8, h - 8, 20, "white", "cream", width=3)
    d.soft_dot(ctx, w / 2, h / 2, w * 0.42, _color(n, 6)[0], 0.3)
    s = min((w - 22) / iw, (h - 22) / ih)
    ctx.save()
    ctx.translate(w / 2 - iw * s / 2, h / 2 - ih * s / 2)
    ctx.scale(s, s)
    fn(ctx, iw, ih, n)
    ctx.restore()


for _kind, (_fn, _size, _small) in KINDS.items():
    for _n in range(1, 13):
        picture("dressUp/%s/%d.png" % (_kind, _n), _size[0], _size[1], kind=_kind, n=_n)(_item)
        picture("dressUp/%s/%d.png" % (_small, _n), THUMB_W, THUMB_H, kind=_kind, n=_n)(_thumb)


# --- the room and the buttons -----------------------------------------------------------

@picture("dressUp/bg.png", 960, 640)
def dressing_room(ctx, w, h):
    ctx.set_source(d.vertical_gradient(0, h, "#f6e6ff", "#ffd9ee"))
    ctx.paint()
    for x in range(0, w, 60):
        d.line(ctx, [(x, 110), (x, 520)], "white", 18, 0.35)
    # Stage curtains and a rail of hangers along the top.
    for x0, s in ((0, 1), (w, -1)):
        d.smooth_path(ctx, [(x0, 100), (x0 + s * 150, 100), (x0 + s * 90, 300), (x0 + s * 130, 520),
                            (x0, 520)])
        d.fill_and_outline(ctx, "purple", "purpleShade", (100, 520))
    d.blob(ctx, -10, 96, w + 20, 26, 12, "crown", "yellowShade")
    scenery.bunting(ctx, 160, 130, 800, 130, 40, 12)
    # Floor with a round rug where the girls stand.
    scenery.terrace(ctx, 0, 520, w, 120, "#ffe7c2", "#f2c98e", 120)
    d.line(ctx, [(0, 520), (w, 520)], "outline", 4)
    d.oval(ctx, 500, 590, 260, 40, "pink", "pinkShade")
    d.oval(ctx, 500, 588, 200, 26, d.lighter("pink", 0.4), outline=False)
    for x, y in ((200, 250), (780, 230), (480, 200), (640, 420), (300, 420)):
        d.sparkle(ctx, x, y, 12, "white")
    # Top bar behind the buttons.
    d.blob(ctx, -20, -30, w + 40, 120, 40, "white", "cream", alpha=0.7)


def _face_button(ctx, w, h, hair, color):
    d.round_button(ctx, w / 2, h / 2, 82, color)
    cx, cy = w / 2, h / 2 + 6
    main, shade, light = girls.HAIRS.get(hair, ("hair", "hairShade", "hairLight"))
    d.oval(ctx, cx, cy - 6, 60, 58, shade, d.darker(shade, 0.1))
    d.oval(ctx, cx, cy + 6, 44, 44, "skin", "skinShade")
    ctx.new_path()
    ctx.arc(cx, cy - 4, 50, math.pi * 1.05, math.pi * 1.95)
    ctx.close_path()
    d.fill_and_outline(ctx, main, shade, (cy - 54, cy))
    d.simple_face(ctx, cx, cy + 12, 34)


@picture("dressUp/girlBtn0.png", 180, 180)
def girl_button0(ctx, w, h):
    _face_button(ctx, w, h, "princess", "pink")
    d.star(ctx, w / 2, 30, 16, "yellow", width=3)


@picture("dressUp/girlBtn1.png", 180, 180)
def girl_button1(ctx, w, h):
    _face_button(ctx, w, h, "brown", "teal")
    d.heart_path(ctx, w / 2, 30, 12)
    d.fill_and_outline(ctx, "pink", "pinkShade", (18, 42), width=3)


def _category(ctx, w, h, kind, color):
    d.round_button(ctx, w / 2, h / 2, 44, color)
    d.oval(ctx, w / 2, h / 2, 34, 34, "white", "cream", width=3)
    fn, (iw, ih), _ = KINDS[kind]
    s = min(54 / iw, 54 / ih)
    ctx.save()
    ctx.translate(w / 2 - iw * s / 2, h / 2 - ih * s / 2)
    ctx.scale(s, s)
    fn(ctx, iw, ih, 1)
    ctx.restore()


for _i, (_kind, _c) in enumerate((("caps", "pink"), ("upperDress", "blue"),
                                   ("lowerDress", "purple"), ("tires", "orange"))):
    picture("dressUp/category%d.png" % _i, 100, 100, kind=_kind, color=_c)(_category)


# Behind the cards' column, from 840 to the right edge of the screen.
@picture("dressUp/grid.png", 120, 500)
def grid_panel(ctx, w, h):
    d.blob(ctx, 6, 6, w - 12, h - 12, 36, "white", "cream", width=d.LINE * 1.2, alpha=0.9)
    for y in (124, 246, 368):
        d.line(ctx, [(26, y), (w - 26, y)], "pink", 3, 0.6)


def _page_arrow(ctx, w, h, up):
    d.round_button(ctx, w / 2, h / 2, 30, "green")
    s = -1 if up else 1
    d.polygon_path(ctx, [(w / 2 - 16, h / 2 - s * 8), (w / 2 + 16, h / 2 - s * 8), (w / 2, h / 2 + s * 12)])
    d.fill_and_outline(ctx, "white", width=3)


picture("dressUp/up.png", 70, 70, up=True)(_page_arrow)
picture("dressUp/down.png", 70, 70, up=False)(_page_arrow)


# --- its button on the hub ---------------------------------------------------------

@hub_icon
def dress_up_icon(ctx, cx, cy):
    """The dress-up: a dress with a star."""
    d.polygon_path(ctx, [(cx - 12, cy - 32), (cx + 12, cy - 32), (cx + 14, cy - 8),
                         (cx + 34, cy + 32), (cx - 34, cy + 32), (cx - 14, cy - 8)])
    d.fill_and_outline(ctx, "dress", "dressShade", (cy - 32, cy + 32), width=3)
    d.star(ctx, cx, cy + 12, 9, "yellow", width=2)
