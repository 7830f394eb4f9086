"""Pictures of the fruit shake: the kitchen and its counter, four fruits and their
halves, the knife and the cutting board, the blender (base, button, jar in two layers,
lid), milk carton, milk and shake in the jar, sugar bowl and sugar, the swirl of the
blending, the glass, the opening bubble and the three treats."""
import math

from .. import draw as d
from ..catalog import picture
from . import scenery
from .frontend import hub_icon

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


def _apple_outline(ctx, cx, cy, r):
    """Two round shoulders with a dip for the stalk, narrowing a little to the base."""
    d.smooth_path(ctx, [(cx, cy - r * 0.68), (cx + r * 0.5, cy - r * 0.95), (cx + r * 0.95, cy - r * 0.45),
                        (cx + r * 0.9, cy + r * 0.4), (cx + r * 0.4, cy + r * 0.92), (cx, cy + r * 0.82),
                        (cx - r * 0.4, cy + r * 0.92), (cx - r * 0.9, cy + r * 0.4),
                        (cx - r * 0.95, cy - r * 0.45), (cx - r * 0.5, cy - r * 0.95)])


def apple(ctx, cx, cy, r):
    d.line(ctx, [(cx, cy - r * 0.7), (cx + 4, cy - r * 1.2)], "woodShade", 5)
    _leaf(ctx, cx + 4, cy - r * 1.1, -0.5, r / 30)
    _apple_outline(ctx, cx, cy, r)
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
    """A mango: a plump kidney, round at the left, its beak at the right."""
    d.smooth_path(ctx, [(cx - r * 1.12, cy + r * 0.05), (cx - r * 0.85, cy - r * 0.6), (cx - r * 0.15, cy - r * 0.78),
                        (cx + r * 0.6, cy - r * 0.62), (cx + r * 1.1, cy - r * 0.2), (cx + r * 1.12, cy + r * 0.18),
                        (cx + r * 0.65, cy + r * 0.5), (cx - r * 0.1, cy + r * 0.72), (cx - r * 0.8, cy + r * 0.62)])
    ctx.set_source(d.vertical_gradient(cy - r, cy + r, "#ffd84a", "#ff8a3a"))
    ctx.fill_preserve()
    d.set_color(ctx, "outline")
    ctx.set_line_width(d.LINE)
    ctx.stroke()
    d.soft_dot(ctx, cx - r * 0.5, cy - r * 0.2, r * 0.5, "#9be36a", 0.5)
    d.soft_dot(ctx, cx + r * 0.55, cy - r * 0.15, r * 0.45, "#ff5a4a", 0.45)
    d.shine_dot(ctx, cx - r * 0.3, cy - r * 0.45, r * 0.14)
    # The stalk at the shoulder, with its leaf.
    d.line(ctx, [(cx + r * 0.62, cy - r * 0.72), (cx + r * 0.7, cy - r * 0.98)], "woodShade", 5)
    _leaf(ctx, cx + r * 0.7, cy - r * 0.95, -0.35, r / 34)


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


@picture("eating/fruitApple.png", 84, 96)
def whole_apple(ctx, w, h):
    apple(ctx, w / 2, h / 2 + 8, 32)


@picture("eating/fruitPeach.png", 80, 84)
def whole_peach(ctx, w, h):
    peach(ctx, w / 2, h / 2 + 4, 32)


@picture("eating/fruitMango.png", 100, 84)
def whole_mango(ctx, w, h):
    mango(ctx, w / 2 - 4, h / 2 + 6, 36)


@picture("eating/fruitBanana.png", 120, 80)
def whole_banana(ctx, w, h):
    banana(ctx, w / 2, h / 2, 46)


# --- the pieces: each fruit cut in two, the cut face towards us ---------------------

# Piece 1 lies right of piece 2 on the board (43 units apart), so piece 1 keeps the
# right half of the fruit and piece 2 the left; the two cut edges face each other
# with a little gap between them.
PIECE_GAP = 8


def _apple_face(ctx, cx, cy, r):
    """An apple cut through its core: red skin, cream flesh, the core and its pips."""
    _apple_outline(ctx, cx, cy, r)
    d.fill_and_outline(ctx, "red", "redShade", (cy - r, cy + r))
    ctx.save()
    ctx.translate(cx, cy + r * 0.03)
    ctx.scale(0.78, 0.76)
    _apple_outline(ctx, 0, 0, r)
    ctx.restore()
    ctx.set_source(d.vertical_gradient(cy - r, cy + r, "#fffbe8", "#ffeab8"))
    ctx.fill()
    d.smooth_path(ctx, [(cx, cy - r * 0.4), (cx + r * 0.2, cy + r * 0.05), (cx, cy + r * 0.45),
                        (cx - r * 0.2, cy + r * 0.05)])
    d.fill_and_outline(ctx, "#ffe2a0", width=2, outline_color="#e8c078")
    for k in (-1, 1):
        d.drop_path(ctx, cx + k * r * 0.1, cy + r * 0.12, r * 0.1)
        d.fill_and_outline(ctx, "#7a4424", width=1.5)


def _peach_face(ctx, cx, cy, r, stone):
    """A peach cut in two: golden flesh under a rosy skin, the stone in one half and
    its hollow in the other."""
    d.oval(ctx, cx, cy, r, r * 0.95, "#ff9f7a", "#f07a6a")
    d.ellipse_path(ctx, cx, cy, r * 0.82, r * 0.78)
    ctx.set_source(d.vertical_gradient(cy - r, cy + r, "#ffe066", "#ffc040"))
    ctx.fill()
    d.soft_dot(ctx, cx, cy, r * 0.62, "#ff8a4a", 0.55)
    if stone:
        d.oval(ctx, cx, cy, r * 0.34, r * 0.46, "#b8643a", "#8e4628", width=2.5)
        for dy in (-0.22, 0.0, 0.22):
            d.curve(ctx, (cx - r * 0.2, cy + r * dy), (cx - r * 0.1, cy + r * (dy - 0.06)),
                    (cx + r * 0.1, cy + r * (dy + 0.06)), (cx + r * 0.2, cy + r * dy), "#7a3a20", 2)
    else:
        d.oval(ctx, cx, cy, r * 0.34, r * 0.46, "#f08a4a", "#c85a30", width=2.5)
    d.shine_dot(ctx, cx - r * 0.5, cy - r * 0.45, r * 0.1)
    d.shine_dot(ctx, cx + r * 0.5, cy - r * 0.45, r * 0.1)


def _mango_face(ctx, cx, cy, r, seed):
    """A mango cut in two: deep orange flesh scored in little cubes under a green and
    red skin, the flat pale seed in one half."""
    d.ellipse_path(ctx, cx, cy, r * 0.8, r)
    ctx.set_source(d.vertical_gradient(cy - r, cy + r, "#8fd44a", "#ff6a4a"))
    ctx.fill_preserve()
    d.set_color(ctx, "outline")
    ctx.set_line_width(d.LINE)
    ctx.stroke()
    d.ellipse_path(ctx, cx, cy, r * 0.64, r * 0.84)
    ctx.set_source(d.vertical_gradient(cy - r, cy + r, "#ffc233", "#ff9420"))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    cube = r * 0.36
    for i in range(-3, 4):
        for j in range(-4, 4):
            x, y = cx + i * cube - cube / 2 + 1.5, cy + j * cube + 1.5
            d.rounded_rect_path(ctx, x, y, cube - 3, cube - 3, 3)
            ctx.set_source(d.vertical_gradient(y, y + cube, "#ffd85a", "#ffaa2a"))
            ctx.fill()
            d.set_color(ctx, "white", 0.6)
            d.ellipse_path(ctx, x + cube * 0.32, y + cube * 0.3, cube * 0.14, cube * 0.1)
            ctx.fill()
    ctx.restore()
    if seed:
        d.oval(ctx, cx, cy, r * 0.2, r * 0.6, "#fff3d0", "#ead8a8", width=2.5)


def _banana_outline(ctx, cx, cy, r):
    ctx.new_path()
    ctx.move_to(cx - r * 1.2, cy - r * 0.45)
    ctx.curve_to(cx - r * 0.8, cy + r * 0.85, cx + r * 0.8, cy + r * 0.85, cx + r * 1.2, cy - r * 0.45)
    ctx.curve_to(cx + r * 0.8, cy - r * 0.05, cx - r * 0.8, cy - r * 0.05, cx - r * 1.2, cy - r * 0.45)
    ctx.close_path()


def _banana_piece(ctx, cx, cy, r):
    """A plump banana; the caller keeps one half of it and draws the cut face."""
    d.blob(ctx, cx + r * 1.1, cy - r * 0.62, 12, 14, 4, "woodShade", width=2.5)
    _banana_outline(ctx, cx, cy, r)
    d.fill_and_outline(ctx, "yellow", "yellowShade", (cy - r * 0.4, cy + r * 0.5))
    d.curve(ctx, (cx - r * 0.9, cy), (cx - r * 0.3, cy + r * 0.42), (cx + r * 0.3, cy + r * 0.42),
            (cx + r * 0.9, cy), "yellowShade", 3)
    d.oval(ctx, cx - r * 1.16, cy - r * 0.44, 4, 4, "#7a4424", outline=False)


# Half-width of the drawn fruit (from the cut to the far edge) and its height.
HALF_SIZES = {"apple": (64, 82), "peach": (64, 70), "mango": (64, 76), "fruit": (70, 56)}


def _piece(ctx, w, h, kind, side):
    """One piece of a cut fruit; side +1 keeps the right half (piece 1), -1 the left."""
    reach = {"apple": 30, "peach": 30, "mango": 25, "fruit": 42}[kind]
    # The cut sits so that the two pieces, 43 units apart, leave PIECE_GAP between them.
    cut_x = w / 2 - side * min(reach / 2, (43 - PIECE_GAP) / 2)
    cy = h / 2 + (6 if kind == "apple" else 0)
    d.soft_shadow(ctx, cut_x + side * reach * 0.5, h - 5, reach * 0.55, 4, 0.2)
    ctx.save()
    if side > 0:
        ctx.rectangle(cut_x, 0, w - cut_x, h)
    else:
        ctx.rectangle(0, 0, cut_x, h)
    ctx.clip()
    if kind == "apple":
        _apple_face(ctx, cut_x, cy, 30)
        top, bottom = cy - 30 * 0.68, cy + 30 * 0.82
    elif kind == "peach":
        _peach_face(ctx, cut_x, cy, 30, stone=side > 0)
        top, bottom = cy - 30 * 0.95, cy + 30 * 0.95
    elif kind == "mango":
        _mango_face(ctx, cut_x, cy, 31, seed=side < 0)
        top, bottom = cy - 31, cy + 31
    else:
        _banana_piece(ctx, cut_x, cy, 36)
    ctx.restore()
    if kind == "fruit":
        # The cut end of the banana: pale flesh with its dotted heart.
        top, bottom = cy - 36 * 0.125, cy + 36 * 0.49
        mid = (top + bottom) / 2
        d.oval(ctx, cut_x, mid, 6, (bottom - top) / 2, "#fff6cc", "#f5e29a", width=2.5)
        for dy in (-3, 0, 3):
            d.oval(ctx, cut_x, mid + dy, 1.2, 1.2, "#a8693a", outline=False)
        return
    d.line(ctx, [(cut_x, top), (cut_x, bottom)], "outline", d.LINE)
    if kind == "apple" and side < 0:
        # The stalk and its leaf stayed with the left half.
        d.line(ctx, [(cut_x - 2, top + 2), (cut_x - 4, top - 11)], "woodShade", 5)
        _leaf(ctx, cut_x - 4, top - 10, -2.4, 0.7)


for _kind in FRUITS:
    for _n, _side in ((1, 1), (2, -1)):
        _w, _h = HALF_SIZES[_kind]
        picture("eating/%sCut%d.png" % (_kind, _n), _w, _h, kind=_kind, side=_side)(_piece)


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


def _fill(ctx, w, h, top, bottom, bubbles, alpha=0.95):
    ctx.new_path()
    ctx.move_to(8, 10)
    ctx.curve_to(w * 0.3, 0, w * 0.7, 20, w - 8, 10)
    ctx.curve_to(w - 14, 80, w - 26, 140, w - 30, h - 4)
    ctx.line_to(30, h - 4)
    ctx.curve_to(26, 140, 14, 80, 8, 10)
    ctx.close_path()
    ctx.set_source(d.vertical_gradient(0, h, top, bottom, alpha))
    ctx.fill()
    for i in range(bubbles):
        d.oval(ctx, 30 + (i * 37) % (w - 60), 30 + (i * 53) % (h - 60), 6, 6, "white",
               outline=False, alpha=0.7)


@picture("eating/milkFill.png", 160, 190)
def milk_fill(ctx, w, h):
    """Milk in the jar (anchored at its bottom; the game grows it to full size). A
    little see-through, so the fruit pieces show in it."""
    _fill(ctx, w, h, "#ffffff", "#e6eefc", 0, alpha=0.8)
    d.curve(ctx, (12, 11), (w * 0.3, 4), (w * 0.7, 18), (w - 12, 11), "#d6e2f6", 3)


SHAKE = ("#ffc2ae", "#ff8fab")       # a creamy peach-pink, lighter at the top


def _foam(ctx, x0, x1, y, bump):
    """The frothy top of a shake: a row of soft cream bumps along y, from x0 to x1."""
    n = max(3, int((x1 - x0) / (bump * 1.5)))
    ctx.new_path()
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        ctx.new_sub_path()
        ctx.arc(x, y + (i % 2) * bump * 0.25, bump * (0.9 + 0.2 * ((i * 7) % 3) / 2), 0, 2 * math.pi)
    ctx.set_source(d.vertical_gradient(y - bump, y + bump, "#fffaf6", "#ffe6e6"))
    ctx.fill()


def _shake_body(ctx, w, h, flecks, bubbles):
    """Fruit bits and little air bubbles in a shake (on the current clip)."""
    for i in range(flecks):
        x = 18 + (i * 41) % (w - 36)
        y = 36 + (i * 67) % (h - 60)
        color = ("red", "orange", "yellow", "#ff7a7a")[i % 4]
        d.set_color(ctx, color, 0.75)
        d.ellipse_path(ctx, x, y, 3.5 + i % 3, 2.5 + (i + 1) % 2)
        ctx.fill()
    for i in range(bubbles):
        x = 24 + (i * 29) % (w - 48)
        y = 44 + (i * 47) % (h - 70)
        d.set_color(ctx, "white", 0.55)
        ctx.new_path()
        ctx.arc(x, y, 2.5 + i % 3, 0, 2 * math.pi)
        ctx.fill()


@picture("eating/shakeFill.png", 160, 190)
def shake_fill(ctx, w, h):
    """The finished shake in the jar: thick and creamy, flecked with fruit, a frothy
    top."""
    _fill(ctx, w, h, SHAKE[0], SHAKE[1], 0)
    ctx.save()
    ctx.new_path()
    ctx.rectangle(0, 0, w, h)
    ctx.clip()
    _shake_body(ctx, w, h, 16, 9)
    ctx.restore()
    _foam(ctx, 14, w - 14, 16, 11)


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


@picture("eating/shakeStream.png", 30, 150)
def shake_stream(ctx, w, h):
    """The shake pouring from the jar's lip into the glass (hung from its top)."""
    ctx.new_path()
    ctx.move_to(3, 0)
    ctx.curve_to(6, h * 0.4, 9, h * 0.7, 8, h)
    ctx.line_to(w - 8, h)
    ctx.curve_to(w - 9, h * 0.7, w - 6, h * 0.4, w - 3, 0)
    ctx.close_path()
    d.fill_and_outline(ctx, SHAKE[0], SHAKE[1], (0, h), width=2.5)
    d.line(ctx, [(11, 8), (12, h * 0.6)], "white", 3, 0.6)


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


def _glass_inside(ctx, w, h):
    """The inside of the glass picture (eating/glass.png), a little in from its walls."""
    d.polygon_path(ctx, [(18, 34), (w - 18, 34), (w - 31, h - 13), (31, h - 13)])


@picture("eating/glassShake.png", 120, 170)
def glass_shake(ctx, w, h):
    """The shake in the glass, the size of eating/glass.png so that it lies exactly in
    it: creamy, flecked with fruit, a foam cap over the rim."""
    _glass_inside(ctx, w, h)
    ctx.set_source(d.vertical_gradient(34, h, SHAKE[0], SHAKE[1], 0.97))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    _shake_body(ctx, w, h, 10, 6)
    ctx.restore()
    _foam(ctx, 22, w - 22, 30, 10)
    _foam(ctx, 34, w - 34, 22, 9)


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


# --- its button on the hub ---------------------------------------------------------

@hub_icon
def fruit_shake_icon(ctx, cx, cy):
    """The fruit shake: a glass with a straw and a cherry."""
    d.polygon_path(ctx, [(cx - 22, cy - 22), (cx + 22, cy - 22), (cx + 15, cy + 32),
                         (cx - 15, cy + 32)])
    d.fill_and_outline(ctx, "pink", "pinkShade", (cy - 22, cy + 32), width=3)
    d.line(ctx, [(cx + 6, cy - 22), (cx + 18, cy - 44)], "red", 6)
    d.oval(ctx, cx - 8, cy - 26, 10, 10, "red", "redShade", width=2.5)
