"""Pictures of the spa: the bathroom with the bubble tub and its front, shampoo and
soap bottles with their pouring drops, the sponge, the towel on its rail, the rubber
duck, the foams and the face mask of the princess's head, and the close-up of her
legs with the wax pot, brush, gel and strips."""

from .. import draw as d
from ..catalog import picture
from . import princess as p
from . import scenery
from .cleaning import rubber_duck
from .frontend import hub_icon

TUB = (484, 36)          # design centre of the tub front picture


@picture("spaw/bg.png", 960, 640)
def bathroom(ctx, w, h):
    ctx.set_source(d.vertical_gradient(0, h, "#d9f4ff", "#b4e6f7"))
    ctx.paint()
    # Tiled wall with little hearts, a window with the sky, a shelf of candles.
    d.set_color(ctx, "white", 0.55)
    ctx.set_line_width(3)
    for x in range(0, w + 1, 64):
        ctx.move_to(x, 0)
        ctx.line_to(x, 470)
    for y in range(0, 471, 64):
        ctx.move_to(0, y)
        ctx.line_to(w, y)
    ctx.stroke()
    for row in range(7):
        for col in range(15):
            if (row + col) % 4 == 0:
                d.heart_path(ctx, col * 64 + 32, row * 64 + 34, 8)
                d.set_color(ctx, "pink", 0.45)
                ctx.fill()
    d.blob(ctx, 640, 60, 230, 170, 30, "white", "cream", width=d.LINE * 1.2)
    d.rounded_rect_path(ctx, 656, 76, 198, 138, 22)
    ctx.set_source(d.vertical_gradient(76, 214, "sky", "skyLight"))
    ctx.fill()
    d.cloud(ctx, 720, 130, 70)
    d.line(ctx, [(755, 76), (755, 214)], "white", 8)
    d.line(ctx, [(656, 145), (854, 145)], "white", 8)
    # Floor.
    scenery.terrace(ctx, 0, 470, w, 170, "#ffd9e8", "#f4b3cd", 96)
    d.line(ctx, [(0, 470), (w, 470)], "outline", 4)
    # A stool for the bottles on the left, a rail for the towel on the right.
    for x in (30, 126):
        d.blob(ctx, x, 540, 16, 100, 6, "woodShade", d.darker("woodShade", 0.2))
    d.blob(ctx, 6, 518, 170, 26, 12, "wood", "woodShade")
    d.blob(ctx, 848, 410, 100, 14, 7, "grey", "greyShade")
    # Back of the tub: the princess sits inside it.
    d.oval(ctx, TUB[0], 470, 330, 70, "white", "#dfeaf5", width=d.LINE * 1.2)
    d.oval(ctx, TUB[0], 472, 300, 50, "waterLight", "water", outline=False)
    for x, r in ((250, 28), (320, 36), (640, 32), (720, 26), (470, 22)):
        d.bubble(ctx, x, 450, r)


@picture("spaw/part.png", 700, 300)
def tub_front(ctx, w, h):
    """The front of the bubble tub, drawn over the princess's body."""
    ctx.new_path()
    ctx.move_to(24, 60)
    ctx.curve_to(40, 250, w - 40, 250, w - 24, 60)
    ctx.close_path()
    d.fill_and_outline(ctx, "white", "#cfe0f0", (60, 250), width=d.LINE * 1.2)
    d.gloss(ctx, 40, 70, w - 80, 120, 0.5)
    d.blob(ctx, 10, 46, w - 20, 32, 16, "pink", "pinkShade")
    for x in (130, w - 130):
        d.blob(ctx, x - 18, 214, 36, 50, 14, "yellow", "yellowShade")
    # Bubbles heaped on the rim.
    for i in range(16):
        x = 30 + i * (w - 60) / 15
        r = 24 + (i * 7) % 16
        d.bubble(ctx, x, 40 - (i % 3) * 8, r)
    for x, y in ((200, 140), (420, 120), (560, 160)):
        d.heart_path(ctx, x, y, 14)
        d.set_color(ctx, "pink", 0.8)
        ctx.fill()


@picture("spaw/shampoo.png", 100, 150, color="purple", label="bubbles", cap="yellow")
@picture("spaw/soap.png", 100, 150, color="green", label="heart", cap="pink")
def bottle(ctx, w, h, color, label, cap="white"):
    d.soft_shadow(ctx, w / 2, h - 8, w * 0.4, 8, 0.25)
    d.blob(ctx, w / 2 - 16, 10, 32, 30, 8, cap, d.darker(cap, 0.1))
    d.blob(ctx, w / 2 - 6, 2, 12, 14, 4, cap, d.darker(cap, 0.1), width=3)
    d.blob(ctx, 12, 34, w - 24, h - 48, 24, color, d.darker(color, 0.15))
    d.gloss(ctx, 12, 34, w - 24, h - 48, 0.5)
    d.oval(ctx, w / 2, h * 0.6, w * 0.3, h * 0.17, "white", "cream", width=3)
    if label == "heart":
        d.heart_path(ctx, w / 2, h * 0.6, 14)
        d.fill_and_outline(ctx, "pink", "pinkShade", (h * 0.5, h * 0.7), width=2.5)
    else:
        d.bubble(ctx, w / 2 - 6, h * 0.6, 10)
        d.bubble(ctx, w / 2 + 10, h * 0.56, 6)


@picture("spaw/shampooDrops.png", 70, 200, liquid="purple")
@picture("spaw/soapDrops.png", 70, 200, liquid="green")
def drops(ctx, w, h, liquid):
    """The drops a bottle pours, a lighter shade of what is in it."""
    color = d.lighter(liquid, 0.35)
    for i in range(7):
        x = w / 2 + (i % 3 - 1) * 14
        y = 14 + i * (h - 30) / 7
        d.drop_path(ctx, x, y + 8, 7 - (i % 2))
        d.fill_and_outline(ctx, color, d.darker(color, 0.2), (y - 8, y + 16), width=2)


@picture("spaw/sponge.png", 110, 90)
def sponge(ctx, w, h):
    # Narrow enough, bubble included, that none of it shows when the close-up sets it
    # aside at the left edge (its middle at x = -48).
    d.blob(ctx, 13, 14, w - 26, h - 24, 26, "yellow", "yellowShade")
    for x, y, r in ((30, 36, 6), (60, 30, 5), (82, 48, 7), (40, 62, 5), (70, 64, 4)):
        d.oval(ctx, x, y, r, r, "yellowShade", outline=False, alpha=0.7)
    d.simple_face(ctx, w / 2, h / 2 + 6, 26)
    d.bubble(ctx, w - 24, 14, 9)


@picture("spaw/towel.png", 100, 120)
def towel(ctx, w, h):
    d.blob(ctx, 10, 10, w - 20, h - 20, 16, "pink", "pinkShade")
    for y in (30, h - 34):
        d.line(ctx, [(14, y), (w - 14, y)], "white", 8)
    d.heart_path(ctx, w / 2, h / 2 + 2, 14)
    d.fill_and_outline(ctx, "white", width=2.5)
    d.gloss(ctx, 10, 10, w - 20, h - 20, 0.35)


@picture("spaw/duck.png", 110, 90)
def duck(ctx, w, h):
    rubber_duck(ctx, w / 2 - 10, h / 2 + 4, 44)
    d.oval(ctx, w / 2 + 8, h / 2 - 30, 16, 8, "pink", "pinkShade", width=2.5)


# --- on the princess's head (600 x 600 head canvas, centre = head centre) --------------

@picture("spaw/foam.png", p.HEAD, p.HEAD)
def shampoo_foam(ctx, w, h):
    """White shampoo foam heaped on her hair."""
    pts = [(p.C - 230, 250), (p.C - 190, 140), (p.C - 110, 80), (p.C, 60), (p.C + 110, 80),
           (p.C + 190, 140), (p.C + 230, 250), (p.C + 250, 350), (p.C - 250, 350)]
    for i, (x, y) in enumerate(pts):
        d.oval(ctx, x, y, 70 - (i % 3) * 8, 60 - (i % 2) * 8, "white", "#e2eefa")
    for x, y, r in ((p.C - 120, 130, 22), (p.C + 40, 70, 18), (p.C + 160, 170, 20),
                    (p.C - 220, 300, 16), (p.C + 230, 310, 18), (p.C, 40, 12)):
        d.bubble(ctx, x, y, r)


@picture("spaw/mask.png", p.HEAD, p.HEAD)
def face_mask(ctx, w, h):
    """A mint face mask on the forehead and cheeks (eyes and smile stay free)."""
    mint, shade = "#a8f0c8", "#6fd39f"
    d.smooth_path(ctx, [(p.C - 110, 220), (p.C, 190), (p.C + 110, 220), (p.C + 96, 262),
                        (p.C, 250), (p.C - 96, 262)])
    d.fill_and_outline(ctx, mint, shade, (190, 262), width=3, alpha=0.95)
    for side in (-1, 1):
        d.oval(ctx, p.C + side * 94, p.FACE_CY + 72, 46, 38, mint, shade, width=3, alpha=0.95)
        d.oval(ctx, p.C + side * 80, p.FACE_CY + 60, 8, 6, "white", outline=False, alpha=0.8)


@picture("spaw/foamRinse.png", p.HEAD, p.HEAD)
def rinse_foam(ctx, w, h):
    """Thin foam left on the hair while it is rinsed."""
    for x, y, r in ((p.C - 200, 200, 40), (p.C - 100, 110, 44), (p.C + 20, 90, 40),
                    (p.C + 140, 120, 42), (p.C + 220, 220, 38), (p.C - 240, 330, 30),
                    (p.C + 250, 340, 30)):
        d.oval(ctx, x, y, r, r * 0.8, "white", "#e2eefa", width=3, alpha=0.85)


@picture("spaw/foamBubbles.png", p.HEAD, p.HEAD)
def rinse_bubbles(ctx, w, h):
    for x, y, r in ((p.C - 230, 380, 20), (p.C - 180, 450, 14), (p.C + 220, 400, 18),
                    (p.C + 190, 470, 12), (p.C - 260, 520, 16), (p.C + 260, 530, 14),
                    (p.C - 120, 500, 10), (p.C + 120, 520, 10)):
        d.bubble(ctx, x, y, r)


# --- the close-up of her legs -----------------------------------------------------------

@picture("spaw/legsBg.png", 960, 640)
def legs_bg(ctx, w, h):
    ctx.set_source(d.vertical_gradient(0, h, "#fff0f7", "#ffd2e6"))
    ctx.paint()
    for i in range(9):
        x, y = 80 + (i * 137) % 880, 60 + (i * 211) % 520
        d.sparkle(ctx, x, y, 12, "white")
    # A fluffy towel under her legs and the tray for the strips on the right.
    d.blob(ctx, 250, 40, 460, 600, 60, "white", "cream", width=d.LINE * 1.2)
    for y in range(80, 640, 60):
        d.line(ctx, [(270, y), (690, y)], "#f3e4d0", 3)
    d.blob(ctx, 800, 370, 156, 120, 24, "teal", "tealShade")
    d.blob(ctx, 812, 382, 132, 96, 18, d.lighter("teal", 0.5), "teal", outline=False)


@picture("spaw/legs.png", 420, 560)
def close_up_legs(ctx, w, h):
    """Her two shins from the knees down to pink-nailed toes."""
    for cx in (w / 2 - 73, w / 2 + 72):
        d.blob(ctx, cx - 62, 0, 124, h - 70, 58, "skin", "skinShade")
        d.oval(ctx, cx, h - 70, 70, 52, "skin", "skinShade")
        for k in range(5):
            tx = cx - 44 + k * 22
            d.oval(ctx, tx, h - 34 + abs(k - 2) * 3, 10, 9, "skin", "skinShade", width=2.5)
            d.oval(ctx, tx, h - 37 + abs(k - 2) * 3, 5, 4, "pink", outline=False)
        d.curve(ctx, (cx - 30, 40), (cx - 10, 30), (cx + 10, 30), (cx + 30, 40), "skinShade", 4)


@picture("spaw/legHair.png", 110, 70)
def leg_hair(ctx, w, h):
    for i in range(9):
        x, y = 14 + (i % 5) * 21, 16 + (i // 5) * 30 + (i % 2) * 6
        d.curve(ctx, (x, y + 14), (x + 4, y + 4), (x + 8, y + 4), (x + 10, y - 4), "woodShade", 3)


@picture("spaw/jel.png", 130, 86)
def wax_gel(ctx, w, h):
    d.smooth_path(ctx, [(12, 24), (60, 8), (118, 20), (122, 62), (70, 80), (10, 66)])
    d.fill_and_outline(ctx, "#ffd36b", "#f0a83a", (8, 80), width=3, alpha=0.8)
    d.shine_dot(ctx, 40, 28, 10, 0.8)
    d.shine_dot(ctx, 92, 50, 6, 0.7)


@picture("spaw/waxPot.png", 120, 110)
def wax_pot(ctx, w, h):
    d.blob(ctx, 12, 30, w - 24, h - 40, 24, "pink", "pinkShade")
    d.oval(ctx, w / 2, 32, w / 2 - 12, 14, "#ffd36b", "#f0a83a")
    d.gloss(ctx, 12, 30, w - 24, h - 40, 0.45)
    d.text(ctx, w / 2, 72, "WAX", 22, "white", stroke=5)


@picture("spaw/waxBrush.png", 130, 150)
def wax_brush(ctx, w, h):
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(0.5)
    d.blob(ctx, -10, -20, 20, 92, 9, "teal", "tealShade")
    d.blob(ctx, -22, -56, 44, 40, 10, "wood", "woodShade")
    d.blob(ctx, -22, -68, 44, 18, 8, "#ffd36b", "#f0a83a", width=3)
    ctx.restore()
    d.sparkle(ctx, w * 0.2, h * 0.18, 11)


def strip(ctx, w, h, used):
    d.blob(ctx, 6, 10, w - 12, h - 20, 12, "white", "cream")
    d.blob(ctx, 6, 10, 26, h - 20, 10, "pink", "pinkShade")
    if used:
        d.blob(ctx, 34, 16, w - 46, h - 32, 8, "#ffd36b", "#f0a83a", width=2.5, alpha=0.8)
        for i in range(6):
            x = 42 + i * (w - 60) / 6
            d.curve(ctx, (x, h - 18), (x + 3, h - 28), (x + 7, h - 28), (x + 9, h - 36),
                    "woodShade", 3)
    else:
        d.star(ctx, w / 2 + 14, h / 2, 11, "yellow", width=2)


@picture("spaw/strip1.png", 130, 86, used=False)
def strip_new(ctx, w, h, used):
    strip(ctx, w, h, used)


@picture("spaw/strip3.png", 130, 86, used=True)
def strip_used(ctx, w, h, used):
    strip(ctx, w, h, used)


# --- its button on the hub ---------------------------------------------------------

@hub_icon
def spa_icon(ctx, cx, cy):
    """The spa: a sponge among bubbles."""
    d.blob(ctx, cx - 26, cy - 10, 40, 34, 10, "yellow", "yellowShade", width=3)
    d.bubble(ctx, cx + 18, cy - 18, 14)
    d.bubble(ctx, cx + 26, cy + 12, 9)
    d.bubble(ctx, cx - 18, cy - 28, 8)
