"""Pictures of the fruit shake: the kitchen and its counter, four fruits and their
halves, the knife and the cutting board, the blender (base, button, jar in two layers,
lid), milk carton, milk and shake in the jar, sugar bowl and sugar, the swirl of the
blending, the glass, the opening bubble and the three treats."""
import math

from .. import draw as d
from ..catalog import picture
from . import scenery

COUNTER_TOP = 200        # design y of the counter's top edge


@picture("eating/bg.png", 960, 640)
def kitchen(ctx, w, h):
    ctx.set_source(d.vertical_gradient(0, h, "#fff4d6", "#ffe2b0"))
    ctx.paint()
    for x in range(0, w, 48):
        d.line(ctx, [(x, 0), (x, h)], "white", 14, 0.35)
    d.blob(ctx, 330, 50, 300, 200, 30, "white", "cream", width=d.LINE * 1.2)
    d.rounded_rect_path(ctx, 346, 66, 268, 168, 22)
    ctx.set_source(d.vertical_gradient(66, 234, "sky", "skyLight"))
    ctx.fill()
    scenery.sun(ctx, 560, 120, 26)
    d.cloud(ctx, 430, 150, 80)
    d.line(ctx, [(480, 66), (480, 234)], "white", 8)
    # Curtains and a shelf with jars.
    for x0, s in ((322, 1), (638, -1)):
        d.smooth_path(ctx, [(x0, 40), (x0 + s * 60, 40), (x0 + s * 30, 160), (x0 + s * 50, 270),
                            (x0, 270)])
        d.fill_and_outline(ctx, "pink", "pinkShade", (40, 270))
    d.blob(ctx, 40, 150, 230, 16, 6, "wood", "woodShade")
    for i, c in enumerate(("red", "yellow", "green")):
        d.blob(ctx, 60 + i * 70, 96, 50, 56, 14, "white", "glass")
        d.oval(ctx, 85 + i * 70, 128, 16, 16, c, width=2.5)
        d.blob(ctx, 62 + i * 70, 88, 46, 14, 6, c, d.darker(c, 0.2), width=3)
    d.blob(ctx, 700, 150, 220, 16, 6, "wood", "woodShade")
    for i in range(3):
        d.oval(ctx, 740 + i * 70, 126, 24, 24, "white", "cream")
        d.heart_path(ctx, 740 + i * 70, 126, 10)
        d.set_color(ctx, "pink")
        ctx.fill()


@picture("eating/counter.png", 960, 210)
def counter(ctx, w, h):
    """The counter in front of the girls (its top edge is at design y 200)."""
    d.blob(ctx, -10, 0, w + 20, 34, 12, "#ffffff", "#e7dcf0", width=d.LINE * 1.2)
    d.blob(ctx, -10, 30, w + 20, h, 0, "teal", "tealShade")
    for x in range(60, w, 240):
        d.blob(ctx, x, 56, 180, h - 70, 18, d.lighter("teal", 0.25), "teal")
        d.oval(ctx, x + 90, 80, 22, 8, "white", "cream", width=3)


@picture("eating/plate.png", 260, 70)
def plate(ctx, w, h):
    d.oval(ctx, w / 2, h / 2, w / 2 - 6, h / 2 - 8, "white", "#e3e9f5")
    d.oval(ctx, w / 2, h / 2 - 4, w / 2 - 40, h / 2 - 20, "#f3f6fb", outline=False)


# --- fruits -----------------------------------------------------------------------------

def _leaf(ctx, x, y, a, s=1.0):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(a)
    d.smooth_path(ctx, [(0, 0), (14 * s, -8 * s), (28 * s, 0), (14 * s, 8 * s)])
    d.fill_and_outline(ctx, "green", "greenShade", (-8, 8), width=2.5)
    ctx.restore()


def apple(ctx, cx, cy, r):
    d.line(ctx, [(cx, cy - r * 0.8), (cx + 4, cy - r * 1.2)], "woodShade", 5)
    _leaf(ctx, cx + 4, cy - r * 1.1, -0.5, r / 30)
    d.smooth_path(ctx, [(cx, cy - r * 0.75), (cx + r * 0.8, cy - r * 0.95), (cx + r, cy),
                        (cx + r * 0.6, cy + r * 0.9), (cx, cy + r * 0.8), (cx - r * 0.6, cy + r * 0.9),
                        (cx - r, cy), (cx - r * 0.8, cy - r * 0.95)])
    d.fill_and_outline(ctx, "red", "redShade", (cy - r, cy + r))
    d.shine_dot(ctx, cx - r * 0.45, cy - r * 0.4, r * 0.18)


def peach(ctx, cx, cy, r):
    d.oval(ctx, cx, cy, r, r * 0.95, "#ffb27a", "#ff8a6a")
    d.soft_dot(ctx, cx + r * 0.3, cy + r * 0.2, r * 0.7, "#ff7a7a", 0.45)
    d.curve(ctx, (cx, cy - r * 0.9), (cx - r * 0.3, cy - r * 0.3), (cx - r * 0.3, cy + r * 0.3),
            (cx, cy + r * 0.9), "#e07050", 3)
    _leaf(ctx, cx, cy - r * 0.95, -0.3, r / 30)
    d.shine_dot(ctx, cx - r * 0.5, cy - r * 0.4, r * 0.15)


def mango(ctx, cx, cy, r):
    d.smooth_path(ctx, [(cx - r * 1.1, cy), (cx - r * 0.6, cy - r * 0.75), (cx + r * 0.4, cy - r * 0.8),
                        (cx + r * 1.15, cy - r * 0.2), (cx + r * 0.8, cy + r * 0.6),
                        (cx - r * 0.3, cy + r * 0.75)])
    ctx.set_source(d.vertical_gradient(cy - r, cy + r, "#ffd84a", "#ff8a3a"))
    ctx.fill_preserve()
    d.set_color(ctx, "outline")
    ctx.set_line_width(d.LINE)
    ctx.stroke()
    d.soft_dot(ctx, cx - r * 0.5, cy - r * 0.2, r * 0.5, "#9be36a", 0.5)
    d.shine_dot(ctx, cx - r * 0.3, cy - r * 0.45, r * 0.14)


def banana(ctx, cx, cy, r):
    ctx.new_path()
    ctx.move_to(cx - r * 1.2, cy - r * 0.5)
    ctx.curve_to(cx - r * 0.8, cy + r * 0.7, cx + r * 0.8, cy + r * 0.7, cx + r * 1.2, cy - r * 0.5)
    ctx.curve_to(cx + r * 0.8, cy + r * 0.1, cx - r * 0.8, cy + r * 0.1, cx - r * 1.2, cy - r * 0.5)
    ctx.close_path()
    d.fill_and_outline(ctx, "yellow", "yellowShade", (cy - r * 0.5, cy + r * 0.6))
    d.blob(ctx, cx + r * 1.12, cy - r * 0.66, 10, 12, 3, "woodShade", width=2.5)
    d.curve(ctx, (cx - r * 0.8, cy + r * 0.05), (cx - r * 0.3, cy + r * 0.35), (cx + r * 0.3, cy + r * 0.35),
            (cx + r * 0.8, cy + r * 0.05), "yellowShade", 3)


FRUITS = {"apple": apple, "peach": peach, "mango": mango, "fruit": banana}


@picture("eating/fruitApple.png", 80, 86)
def whole_apple(ctx, w, h):
    apple(ctx, w / 2, h / 2 + 6, 32)


@picture("eating/fruitPeach.png", 80, 84)
def whole_peach(ctx, w, h):
    peach(ctx, w / 2, h / 2 + 4, 32)


@picture("eating/fruitMango.png", 96, 76)
def whole_mango(ctx, w, h):
    mango(ctx, w / 2, h / 2, 36)


@picture("eating/fruitBanana.png", 120, 80)
def whole_banana(ctx, w, h):
    banana(ctx, w / 2, h / 2, 46)


def _half(ctx, w, h, kind, side):
    """One piece of a cut fruit, its flesh facing us."""
    cx, cy, r = w / 2, h / 2 + 2, min(w, h) / 2 - 6
    skins = {"apple": ("red", "redShade", "#fff6d8"), "peach": ("#ffb27a", "#ff8a6a", "#ffd07a"),
             "mango": ("#ffc23a", "#ff8a3a", "#ffd84a"), "fruit": ("yellow", "yellowShade", "#fff3c0")}
    skin, shade, flesh = skins[kind]
    if kind == "fruit":
        d.blob(ctx, cx - r * 1.1, cy - r * 0.5, r * 2.2, r, r * 0.5, skin, shade)
        d.oval(ctx, cx + side * r * 0.9, cy, r * 0.38, r * 0.42, flesh, "#f0dc90", width=3)
        return
    d.oval(ctx, cx, cy, r, r * 0.9, skin, shade)
    d.oval(ctx, cx, cy, r * 0.8, r * 0.7, flesh, d.darker(flesh, 0.06), width=2.5)
    if kind == "apple":
        for k in (-1, 1):
            d.drop_path(ctx, cx + k * 7, cy + 4, 4)
            d.fill_and_outline(ctx, "woodShade", width=1.5)
    elif kind == "peach":
        d.oval(ctx, cx, cy, r * 0.3, r * 0.36, "#c46a3a", "#a8542c", width=2.5)
    d.shine_dot(ctx, cx - r * 0.4, cy - r * 0.3, r * 0.12)


for _kind in FRUITS:
    for _n, _side in ((1, 1), (2, -1)):
        picture("eating/%sCut%d.png" % (_kind, _n), 70, 62, kind=_kind, side=_side)(_half)


# --- tools --------------------------------------------------------------------------------

@picture("eating/knife.png", 200, 60)
def knife(ctx, w, h):
    d.blob(ctx, 120, 18, 74, 26, 12, "orange", "orangeShade")
    for x in (140, 160, 178):
        d.oval(ctx, x, 31, 3, 3, "white", outline=False)
    ctx.new_path()
    ctx.move_to(122, 18)
    ctx.line_to(16, 24)
    ctx.curve_to(4, 30, 10, 42, 24, 42)
    ctx.line_to(122, 42)
    ctx.close_path()
    d.fill_and_outline(ctx, "#f4f7fb", "#c5d0de", (18, 42))
    d.line(ctx, [(30, 28), (110, 26)], "white", 4, 0.9)


@picture("eating/board.png", 280, 120)
def cutting_board(ctx, w, h):
    d.soft_shadow(ctx, w / 2, h - 14, w * 0.46, 14, 0.25)
    d.blob(ctx, 10, 24, w - 20, h - 40, 26, "wood", "woodShade")
    d.blob(ctx, w - 50, 40, 26, 26, 13, d.darker("wood", 0.2), "woodShade", width=3)
    for y in (46, 66, 84):
        d.curve(ctx, (40, y), (90, y - 6), (150, y + 6), (200, y), "woodShade", 2.5)


@picture("eating/grinder.png", 200, 180)
def blender_base(ctx, w, h):
    d.soft_shadow(ctx, w / 2, h - 8, w * 0.45, 10, 0.3)
    d.polygon_path(ctx, [(36, 10), (w - 36, 10), (w - 14, h - 14), (14, h - 14)])
    d.fill_and_outline(ctx, "pink", "pinkShade", (10, h))
    d.gloss(ctx, 30, 14, w - 60, h - 40, 0.45)
    d.blob(ctx, 26, 2, w - 52, 18, 8, d.lighter("pink", 0.35), "pink")
    d.simple_face(ctx, w / 2 + 30, 70, 24)


@picture("eating/btn.png", 56, 56)
def blender_button(ctx, w, h):
    d.round_button(ctx, w / 2, h / 2, 22, "green")
    d.star(ctx, w / 2, h / 2, 10, "yellow", width=2)


def _jar_path(ctx, w, h):
    ctx.new_path()
    ctx.move_to(26, 10)
    ctx.line_to(w - 26, 10)
    ctx.curve_to(w - 20, 90, w - 40, 170, w - 48, h - 8)
    ctx.line_to(48, h - 8)
    ctx.curve_to(40, 170, 20, 90, 26, 10)
    ctx.close_path()


@picture("eating/jarBack.png", 200, 232)
def jar_back(ctx, w, h):
    _jar_path(ctx, w, h)
    d.fill_and_outline(ctx, "glass", "glassShade", (0, h), alpha=0.45)
    d.blob(ctx, w - 30, 60, 36, 100, 18, "white", "glass", alpha=0.7)


@picture("eating/jarFront.png", 200, 232)
def jar_front(ctx, w, h):
    """The front glass of the jar: outline, shine and measuring marks."""
    _jar_path(ctx, w, h)
    d.set_color(ctx, "glass", 0.18)
    ctx.fill_preserve()
    d.set_color(ctx, "outline")
    ctx.set_line_width(d.LINE)
    ctx.stroke()
    d.curve(ctx, (46, 30), (40, 90), (50, 150), (58, 200), "white", 10, 0.75)
    for i, y in enumerate((70, 110, 150)):
        d.line(ctx, [(w - 58 - i * 3, y), (w - 38 - i * 3, y)], "glassShade", 4)
    d.blob(ctx, 16, 2, w - 32, 16, 8, "white", "glass", width=3)


@picture("eating/cap.png", 190, 60)
def jar_lid(ctx, w, h):
    d.blob(ctx, 10, 24, w - 20, 30, 14, "purple", "purpleShade")
    d.blob(ctx, w / 2 - 24, 4, 48, 26, 10, "purple", "purpleShade")
    d.gloss(ctx, 10, 24, w - 20, 30, 0.5)


@picture("eating/milkPack.png", 110, 170)
def milk_carton(ctx, w, h):
    d.polygon_path(ctx, [(14, 50), (w / 2, 14), (w - 14, 50)])
    d.fill_and_outline(ctx, "white", "cream", (14, 50))
    d.blob(ctx, w / 2 - 14, 2, 28, 20, 5, "blue", "blueShade", width=3)
    d.blob(ctx, 12, 48, w - 24, h - 60, 10, "white", "#e6eef8")
    d.blob(ctx, 12, 90, w - 24, 44, 4, "blue", "blueShade", width=3)
    d.text(ctx, w / 2, 112, "MILK", 24, "white", stroke=5)
    d.oval(ctx, w / 2, 70, 18, 12, "white", width=2.5)
    for x in (w / 2 - 10, w / 2 + 10):
        d.oval(ctx, x, 68, 4, 4, "pupil", outline=False)
    d.simple_face(ctx, w / 2, 152, 18)


@picture("eating/milkStream.png", 40, 230)
def milk_stream(ctx, w, h):
    d.blob(ctx, 10, 0, 20, h - 10, 10, "white", "#e6eef8", width=3)
    d.oval(ctx, w / 2, h - 10, 16, 8, "white", "#e6eef8", width=3)


def _fill(ctx, w, h, top, bottom, bubbles):
    ctx.new_path()
    ctx.move_to(8, 10)
    ctx.curve_to(w * 0.3, 0, w * 0.7, 20, w - 8, 10)
    ctx.curve_to(w - 14, 80, w - 26, 140, w - 30, h - 4)
    ctx.line_to(30, h - 4)
    ctx.curve_to(26, 140, 14, 80, 8, 10)
    ctx.close_path()
    ctx.set_source(d.vertical_gradient(0, h, top, bottom, 0.95))
    ctx.fill()
    for i in range(bubbles):
        d.oval(ctx, 30 + (i * 37) % (w - 60), 30 + (i * 53) % (h - 60), 6, 6, "white",
               outline=False, alpha=0.7)


@picture("eating/milkFill.png", 160, 190)
def milk_fill(ctx, w, h):
    """Milk in the jar (anchored at its bottom; the game grows it to full size)."""
    _fill(ctx, w, h, "#ffffff", "#eef3ff", 0)


@picture("eating/shakeFill.png", 160, 190)
def shake_fill(ctx, w, h):
    _fill(ctx, w, h, "#ffc4dc", "#ff8fb8", 8)
    for x, y, c in ((50, 60, "red"), (100, 90, "yellow"), (70, 130, "orange")):
        d.oval(ctx, x, y, 9, 7, c, outline=False, alpha=0.6)


@picture("eating/swirl.png", 160, 190)
def swirl(ctx, w, h):
    _fill(ctx, w, h, "#ffd6a0", "#ff9fc0", 0)
    for r in (60, 42, 24):
        ctx.new_path()
        ctx.arc(w / 2, h / 2, r, 0.3, 4.6)
        d.set_color(ctx, "white", 0.8)
        ctx.set_line_width(8)
        ctx.stroke()
    for x, y, c in ((40, 50, "red"), (110, 70, "yellow"), (60, 140, "orange"), (120, 150, "pink")):
        d.oval(ctx, x, y, 10, 8, c, outline=False)


@picture("eating/sugarBowl.png", 130, 100)
def sugar_bowl(ctx, w, h):
    for i in range(7):
        d.oval(ctx, 30 + i * 12, 36 - (i % 3) * 4, 12, 10, "white", "#eef0f6", width=2)
    ctx.new_path()
    ctx.move_to(8, 40)
    ctx.curve_to(14, 100, w - 14, 100, w - 8, 40)
    ctx.close_path()
    d.fill_and_outline(ctx, "yellow", "yellowShade", (40, 100))
    d.heart_path(ctx, w / 2, 64, 12)
    d.fill_and_outline(ctx, "pink", "pinkShade", (52, 76), width=2.5)
    d.gloss(ctx, 14, 40, w - 28, 50, 0.4)


@picture("eating/sugarGrains.png", 60, 200)
def sugar_grains(ctx, w, h):
    for i in range(22):
        x = w / 2 + ((i * 13) % 26 - 13)
        y = 8 + i * (h - 16) / 22
        d.blob(ctx, x - 4, y - 4, 8, 8, 2, "white", outline=True, width=1.5)


@picture("eating/glass.png", 120, 170)
def glass(ctx, w, h):
    d.soft_shadow(ctx, w / 2, h - 6, w * 0.42, 8, 0.25)
    d.line(ctx, [(w / 2 + 16, 60), (w / 2 + 36, 2)], "outline", 12)
    d.line(ctx, [(w / 2 + 16, 60), (w / 2 + 36, 2)], "red", 6)
    d.polygon_path(ctx, [(14, 30), (w - 14, 30), (w - 28, h - 10), (28, h - 10)])
    d.fill_and_outline(ctx, "glass", "glassShade", (30, h), alpha=0.45)
    d.curve(ctx, (30, 44), (34, 80), (38, 110), (40, 140), "white", 7, 0.8)
    d.oval(ctx, w - 22, 34, 14, 14, "pink", "pinkShade", width=2.5)


@picture("eating/glassShake.png", 100, 130)
def glass_shake(ctx, w, h):
    d.polygon_path(ctx, [(6, 10), (w - 6, 10), (w - 18, h - 4), (18, h - 4)])
    d.fill_and_outline(ctx, "#ffb0d0", "#ff7fae", (10, h), width=0, outline=False)
    for x in (30, 55, 75):
        d.oval(ctx, x, 12, 14, 9, "white", outline=False)


@picture("eating/popUp.png", 300, 210)
def pop_up(ctx, w, h):
    """The opening bubble: fruits + milk = a yummy shake."""
    d.smooth_path(ctx, [(20, 30), (150, 10), (280, 30), (290, 140), (200, 160), (120, 205),
                        (120, 162), (20, 150)])
    d.fill_and_outline(ctx, "white", "cream", (10, 205), width=d.LINE * 1.2)
    apple(ctx, 50, 70, 20)
    peach(ctx, 95, 70, 18)
    banana(ctx, 70, 120, 26)
    d.text(ctx, 140, 92, "+", 40, "pink")
    d.text(ctx, 190, 92, "=", 40, "pink")
    d.polygon_path(ctx, [(216, 50), (266, 50), (258, 140), (224, 140)])
    d.fill_and_outline(ctx, "#ffb0d0", "#ff7fae", (50, 140), width=3)
    d.line(ctx, [(250, 50), (262, 22)], "red", 6)
    d.heart_path(ctx, 241, 92, 10)
    d.set_color(ctx, "white")
    ctx.fill()
    d.sparkle(ctx, 280, 30, 12)


# --- the treats the friend eats --------------------------------------------------------

def _treat(ctx, w, h, kind):
    ctx.set_source(d.radial_glow(w / 2, h / 2, w / 2, "yellow", 0.5))
    ctx.arc(w / 2, h / 2, w / 2, 0, 2 * math.pi)
    ctx.fill()
    FRUITS[kind](ctx, w / 2, h / 2 + 4, 30)
    d.sparkle(ctx, w - 16, 16, 10)


for _kind, _file in (("apple", "apple"), ("mango", "mango"), ("peach", "peach")):
    picture("eating/%s.png" % _file, 96, 96, kind=_kind)(_treat)


@picture("misc/pointing-hand.png", 84, 104)
def open_hand(ctx, w, h):
    """The hint hand of the feeding steps: pointing down at the friend's mouth, with a
    little heart."""
    from .common import pointing_hand
    pointing_hand(ctx, w, h)
    d.heart_path(ctx, w * 0.78, h * 0.2, 9)
    d.fill_and_outline(ctx, "pink", "pinkShade", (h * 0.1, h * 0.3), width=2)
