"""Pictures of shopping: the shop, the two shelf units that fade in over it (page 1
with the swim rings, pages 2 and 3 with caps and clothes) and the basket with its
front. The goods on the shelves are the wardrobe's own pictures (art/dressup.py)."""
import math

from .. import draw as d
from ..catalog import picture
from . import scenery
from .frontend import hub_icon


@picture("shopping/bg.png", 960, 640)
def shop(ctx, w, h):
    ctx.set_source(d.vertical_gradient(0, h, "#fff3e0", "#ffe0c8"))
    ctx.paint()
    # Striped awning, a shop window and a sign.
    for i in range(0, 17):
        c = "pink" if i % 2 == 0 else "white"
        d.polygon_path(ctx, [(i * 60, 0), (i * 60 + 60, 0), (i * 60 + 60, 60), (i * 60, 60)])
        d.set_color(ctx, c)
        ctx.fill()
        ctx.new_path()
        ctx.arc(i * 60 + 30, 60, 30, 0, math.pi)
        d.set_color(ctx, c)
        ctx.fill()
    d.line(ctx, [(0, 60), (w, 60)], "pinkShade", 4)
    d.blob(ctx, 590, 130, 330, 190, 26, "white", "cream", width=d.LINE * 1.2)
    d.rounded_rect_path(ctx, 606, 146, 298, 158, 20)
    ctx.set_source(d.vertical_gradient(146, 304, "sky", "skyLight"))
    ctx.fill()
    scenery.palm(ctx, 700, 300, 120, 0.15)
    d.cloud(ctx, 820, 190, 80)
    d.blob(ctx, 60, 110, 220, 60, 20, "purple", "purpleShade")
    d.text(ctx, 170, 140, "SHOP", 36, "white", stroke=7)
    # Floor.
    scenery.terrace(ctx, 0, 410, w, 230, "#ffe6f1", "#f3bcd6", 110)
    d.line(ctx, [(0, 410), (w, 410)], "outline", 4)
    # The counter on the right, where the basket stands.
    d.blob(ctx, 640, 360, 330, 300, 20, "wood", "woodShade")
    d.blob(ctx, 630, 344, 350, 30, 12, d.lighter("wood", 0.2), "wood")
    for x in (670, 800):
        d.blob(ctx, x, 400, 110, 200, 14, d.lighter("wood", 0.15), "woodShade")


def _shelf_unit(ctx, w, h, boards):
    """A tall shelf unit on the left half of the shop (transparent elsewhere)."""
    d.blob(ctx, -20, 90, 560, 560, 24, "#ffd6a5", "#f2b57a", width=d.LINE * 1.2)
    d.blob(ctx, 0, 110, 520, 540, 16, "#fff0dc", "#ffe2bf", outline=False)
    for y in boards:
        d.soft_shadow(ctx, 260, y + 14, 260, 10, 0.2)
        d.blob(ctx, -10, y, 545, 22, 8, "wood", "woodShade")
    d.blob(ctx, 160, 96, 200, 40, 18, "pink", "pinkShade")
    for i in range(5):
        d.star(ctx, 190 + i * 35, 116, 10, "yellow", width=2)


@picture("shopping/shelf1.png", 960, 640)
def shelf_page1(ctx, w, h):
    # Design y 275 (the rings' shelf) and 100.
    _shelf_unit(ctx, w, h, [640 - 280, 640 - 95])
    for x in (60, 160, 260, 360, 460):
        d.blob(ctx, x - 30, 640 - 170, 60, 70, 16, "glass", "glassShade", alpha=0.6)
        d.bubble(ctx, x, 640 - 140, 18)


@picture("shopping/shelf2.png", 960, 640)
def shelf_page2(ctx, w, h):
    # Design y 350 (caps and tops) and 88 (skirts and dresses), with a rail.
    _shelf_unit(ctx, w, h, [640 - 352, 640 - 90])
    # The rail hangs low enough that its hooks reach the waistbands of the skirts.
    d.line(ctx, [(20, 640 - 212), (500, 640 - 212)], "grey", 8)
    for x in (85, 200, 315, 430):
        d.curve(ctx, (x, 640 - 212), (x - 10, 640 - 200), (x + 10, 640 - 186), (x, 640 - 170),
                "greyShade", 4)


@picture("shopping/basket.png", 260, 190)
def basket(ctx, w, h):
    """The back of the basket with its handle (the goods fall in front of it)."""
    ctx.new_path()
    ctx.arc(w / 2, 96, 96, math.pi, 2 * math.pi)
    d.set_color(ctx, "outline")
    ctx.set_line_width(16)
    ctx.stroke()
    ctx.new_path()
    ctx.arc(w / 2, 96, 96, math.pi, 2 * math.pi)
    d.set_color(ctx, "pink")
    ctx.set_line_width(9)
    ctx.stroke()
    d.oval(ctx, w / 2, 100, 118, 24, "pinkShade", d.darker("pinkShade", 0.15))


@picture("shopping/basketPart.png", 260, 190)
def basket_front(ctx, w, h):
    d.polygon_path(ctx, [(8, 100), (w - 8, 100), (w - 30, h - 6), (30, h - 6)])
    d.fill_and_outline(ctx, "pink", "pinkShade", (100, h))
    for i in range(1, 7):
        x = 8 + i * (w - 16) / 7
        d.line(ctx, [(x, 106), (x - (x - w / 2) * 0.1, h - 12)], "pinkShade", 3)
    d.blob(ctx, 2, 92, w - 4, 22, 11, d.lighter("pink", 0.3), "pink")
    d.heart_path(ctx, w / 2, 148, 18)
    d.fill_and_outline(ctx, "white", width=3)


# --- its button on the hub ---------------------------------------------------------

@hub_icon
def shopping_icon(ctx, cx, cy):
    """The shopping: a bag with a heart."""
    for hx in (cx - 12, cx + 12):
        ctx.new_path()
        ctx.arc(hx, cy - 16, 8, math.pi, 2 * math.pi)
        d.set_color(ctx, "outline")
        ctx.set_line_width(4)
        ctx.stroke()
    d.polygon_path(ctx, [(cx - 26, cy - 16), (cx + 26, cy - 16), (cx + 34, cy + 32),
                         (cx - 34, cy + 32)])
    d.fill_and_outline(ctx, "pink", "pinkShade", (cy - 16, cy + 32), width=3)
    d.blob(ctx, cx - 26, cy - 16, 52, 8, 3, "pinkShade", outline=False)
    d.heart_path(ctx, cx, cy + 10, 10)
    d.fill_and_outline(ctx, "white", width=2.5)
