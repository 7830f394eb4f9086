"""Pictures of the front-end: the publisher splash, the title screen, the activity hub,
the level-complete popup and the coin layer."""
import math

from .. import draw as d
from .. import levels
from ..catalog import picture
from . import common, scenery


# --- publisher splash -------------------------------------------------------------

@picture("splash/bg.png", 960, 640)
def splash_bg(ctx, w, h):
    ctx.set_source(d.vertical_gradient(0, h, "#bff0d8", "#7fd6e8"))
    ctx.paint()
    for i in range(16):
        a = i * math.pi / 8
        ctx.new_path()
        ctx.move_to(w / 2, h / 2 - 30)
        ctx.arc(w / 2, h / 2 - 30, 900, a, a + math.pi / 16)
        ctx.close_path()
        d.set_color(ctx, "white", 0.16)
        ctx.fill()
    ctx.set_source(d.radial_glow(w / 2, h / 2 - 30, 320, "white", 0.7))
    ctx.paint()


def fern_leaf(ctx, x, y, length, angle):
    """One fern frond: a curved stem with pairs of leaflets getting smaller upwards."""
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    d.curve(ctx, (0, 0), (length * 0.12, -length * 0.45), (length * 0.02, -length * 0.8),
            (length * 0.18, -length), "greenShade", 6)
    for i in range(7):
        t = 0.12 + i * 0.12
        px, py = length * 0.1 * t, -length * t
        s = length * 0.2 * (1.0 - t * 0.75)
        for side in (-1, 1):
            ctx.save()
            ctx.translate(px + side * s * 0.55, py - s * 0.15)
            ctx.rotate(side * -0.45)
            d.oval(ctx, 0, 0, s * 0.6, s * 0.24, "green", "greenShade", width=2.5)
            ctx.restore()
    d.oval(ctx, length * 0.18, -length, length * 0.05, length * 0.08, "green", "greenShade",
           width=2.5)
    ctx.restore()


@picture("splash/logo.png", 300, 300)
def splash_logo(ctx, w, h):
    """The publisher's badge: a fern in a sunny circle."""
    d.soft_shadow(ctx, w / 2, h / 2 + 12, 130, 126, 0.3)
    d.oval(ctx, w / 2, h / 2, 128, 128, "cream", "tile", width=d.LINE * 1.4)
    d.oval(ctx, w / 2, h / 2, 108, 108, "sun", "yellow", outline=False)
    fern_leaf(ctx, w / 2 - 10, h / 2 + 92, 190, -0.3)
    fern_leaf(ctx, w / 2 + 6, h / 2 + 92, 150, 0.45)
    d.gloss(ctx, w / 2 - 108, h / 2 - 108, 216, 216, 0.4)


@picture("splash/name.png", 520, 120)
def splash_name(ctx, w, h):
    d.text(ctx, w / 2, h / 2, "Fernwick", 92, ("white", "#dff7d8"), stroke=12)


@picture("splash/tagline.png", 420, 60)
def splash_tagline(ctx, w, h):
    d.text(ctx, w / 2, h / 2, "games for little ones", 34, "yellow", stroke=7)


# --- title screen ------------------------------------------------------------------

@picture("main/bg.png", 960, 640)
def main_bg(ctx, w, h):
    scenery.sky(ctx, w, h)
    scenery.sun(ctx, 860, 95, 48)
    d.cloud(ctx, 150, 90, 170)
    d.cloud(ctx, 600, 60, 130)
    scenery.hills(ctx, w, 330, "grass", "grassShade", 50)
    scenery.palm(ctx, 70, 380, 220, 0.2)
    scenery.palm(ctx, 900, 370, 200, -0.25)
    scenery.terrace(ctx, 0, 330, w, 310)
    scenery.pool_water(ctx, 40, 420, 880, 230, 40)
    scenery.bunting(ctx, 0, 150, w, 140, 70, 16)


@picture("main/title.png", 560, 210)
def main_title(ctx, w, h):
    d.soft_shadow(ctx, w / 2, h / 2 + 14, 270, 80, 0.25)
    colors = ["pink", "orange", "yellow", "green", "teal", "blue", "purple", "pink", "orange",
              "yellow"]
    word = "Lagoonette"
    # The word is laid out letter by letter; it is measured first so that the last
    # letter and its outline stay inside the picture (the font's advances differ a
    # little from one machine's font files to another's), and centred.
    stroke = 14
    ctx.select_font_face("Quicksand", 0, 1)

    def advances(size):
        ctx.set_font_size(size)
        return [ctx.text_extents(ch).x_advance - 1 for ch in word]

    size = 96
    room = w - 2 * (stroke + 12)
    while sum(advances(size)) > room:
        size -= 2
    steps = advances(size)
    x = (w - sum(steps)) / 2
    for i, ch in enumerate(word):
        ctx.set_font_size(size)
        adv = steps[i] + 1
        cy = h / 2 - 14 + (8 if i % 2 else -8)
        c = colors[i % len(colors)]
        d.text(ctx, x + adv / 2, cy, ch, size, (d.lighter(c, 0.3), c), stroke=stroke)
        x += adv - 1
    d.text(ctx, w / 2, h - 36, "Pool Party Princess", 40, "white", stroke=9)
    d.sparkle(ctx, 30, 40, 20)
    d.sparkle(ctx, w - 30, 60, 16)


@picture("main/play.png", 220, 220)
def main_play(ctx, w, h):
    d.round_button(ctx, w / 2, h / 2, 96, "green")
    d.polygon_path(ctx, [(w / 2 - 28, h / 2 - 44), (w / 2 + 48, h / 2), (w / 2 - 28, h / 2 + 44)])
    d.fill_and_outline(ctx, "white", "cream", (h / 2 - 44, h / 2 + 44), width=d.LINE * 1.2)


@picture("main/moreFun.png", 170, 150)
def main_more_fun(ctx, w, h):
    d.pill_button(ctx, 10, 40, w - 20, 80, "purple")
    d.text(ctx, w / 2, 80, "More fun", 30, "white", stroke=7)
    for i, x in enumerate((35, w / 2, w - 35)):
        d.star(ctx, x, 28 + (i % 2) * -8, 18, ["yellow", "pink", "blue"][i], width=3)


@picture("main/ball.png", 120, 120)
def beach_ball(ctx, w, h):
    cx, cy, r = w / 2, h / 2, 52
    d.soft_shadow(ctx, cx, cy + 6, r, r, 0.2)
    d.beach_ball(ctx, cx, cy, r)
    d.oval(ctx, cx, cy, 10, 10, "white", width=3)
    d.gloss(ctx, cx - r, cy - r, 2 * r, 2 * r, 0.55)


def _bulb(ctx, w, h, color, lit):
    cx, cy = w / 2, h / 2 + 6
    if lit:
        ctx.set_source(d.radial_glow(cx, cy, 30, color, 0.9))
        ctx.arc(cx, cy, 30, 0, 2 * math.pi)
        ctx.fill()
    d.blob(ctx, cx - 7, 2, 14, 12, 3, "grey", "greyShade", width=2.5)
    d.oval(ctx, cx, cy, 13, 17, d.lighter(color, 0.35) if lit else d.mix(color, "grey", 0.5),
           color, width=2.5)
    d.shine_dot(ctx, cx - 4, cy - 6, 3.5)


for _name, _color in (("red", "red"), ("yellow", "yellow"), ("blue", "blue"), ("green", "green"),
                      ("pink", "pink")):
    picture("lights/bulb_%s.png" % _name, 64, 64, color=_color, lit=True)(_bulb)


@picture("lights/wire.png", 960, 90)
def light_wire(ctx, w, h):
    d.curve(ctx, (0, 10), (w * 0.3, 80), (w * 0.7, 80), (w, 10), "outline", 4)


# --- activity hub ---------------------------------------------------------------------

@picture("selection/bg.png", 960, 640)
def hub_bg(ctx, w, h):
    scenery.sky(ctx, w, h, "sky", "skyLight")
    scenery.sun(ctx, 110, 90, 44)
    scenery.hills(ctx, w, 380, d.lighter("grass", 0.2), "grass", 60, 1.3)
    scenery.hills(ctx, w, 440, "grass", "grassShade", 45, 0.2)
    # Road along the bottom with a dashed line.
    ctx.set_source(d.vertical_gradient(540, 640, "#b8a9c9", "#8f80a6"))
    ctx.rectangle(0, 548, w, 92)
    ctx.fill()
    d.line(ctx, [(0, 548), (w, 548)], "outline", 4)
    for x in range(10, w, 90):
        d.blob(ctx, x, 590, 50, 10, 5, "white", outline=False)
    scenery.flowers(ctx, [(60, 520), (130, 505), (840, 515), (900, 500), (330, 530),
                          (620, 525), (460, 505), (730, 535)])


# A cloud of width cw reaches 0.54 cw left of its centre and 0.52 cw right, 0.40 cw
# above and 0.42 cw below (its puffs, before the outline): the pictures leave it room.
@picture("selection/cloud.png", 220, 160)
def hub_cloud(ctx, w, h):
    d.cloud(ctx, w / 2, h / 2 - 2, 180)


@picture("selection/rainbow.png", 620, 320)
def rainbow(ctx, w, h):
    colors = ["red", "orange", "yellow", "green", "blue", "purple"]
    for i, c in enumerate(colors):
        ctx.new_path()
        ctx.arc(w / 2, h - 20, w / 2 - 10 - i * 22, math.pi, 2 * math.pi)
        d.set_color(ctx, c, 0.75)
        ctx.set_line_width(22)
        ctx.stroke()
    # The rainbow's feet stand in two clouds, whole inside the picture.
    d.cloud(ctx, 66, h - 52, 112)
    d.cloud(ctx, w - 66, h - 52, 112)


@picture("selection/treeTrunk.png", 90, 200)
def tree_trunk(ctx, w, h):
    ctx.new_path()
    ctx.move_to(20, h)
    ctx.curve_to(34, h * 0.6, 30, h * 0.3, 36, 0)
    ctx.line_to(56, 0)
    ctx.curve_to(60, h * 0.3, 56, h * 0.6, 70, h)
    ctx.close_path()
    d.fill_and_outline(ctx, "wood", "woodShade", (0, h))


@picture("selection/treeLeaves.png", 260, 220)
def tree_leaves(ctx, w, h):
    for x, y, r in [(70, 130, 62), (190, 130, 62), (130, 80, 72), (130, 150, 64), (80, 70, 46),
                    (185, 70, 46)]:
        d.oval(ctx, x, y, r, r * 0.9, "green", "greenShade")
    for x, y in [(90, 110), (160, 70), (190, 150), (120, 160), (60, 150)]:
        d.oval(ctx, x, y, 11, 11, "red", "redShade", width=2.5)
        d.shine_dot(ctx, x - 3, y - 4, 3)


@picture("selection/pigeonBody.png", 120, 90)
def pigeon_body(ctx, w, h):
    d.oval(ctx, 60, 50, 44, 30, "grey", "greyShade")
    d.polygon_path(ctx, [(100, 40), (118, 30), (116, 56)])
    d.fill_and_outline(ctx, "greyShade", width=3)
    for x in (48, 66):
        d.line(ctx, [(x, 76), (x, 88)], "orange", 5)


@picture("selection/pigeonWing.png", 70, 50)
def pigeon_wing(ctx, w, h):
    d.smooth_path(ctx, [(6, 14), (40, 6), (66, 22), (46, 40), (14, 36)])
    d.fill_and_outline(ctx, d.lighter("grey", 0.3), "grey", (6, 40), width=3)


@picture("selection/pigeonHead.png", 60, 60)
def pigeon_head(ctx, w, h):
    d.oval(ctx, 30, 32, 22, 21, d.lighter("purple", 0.35), "purple")
    d.polygon_path(ctx, [(10, 30), (0, 36), (10, 40)])
    d.fill_and_outline(ctx, "orange", width=2.5)
    d.oval(ctx, 24, 26, 5, 6, "pupil", outline=False)
    d.shine_dot(ctx, 23, 24, 2)
    d.soft_dot(ctx, 34, 38, 6, "cheek", 0.7)


def _car(ctx, w, h, color, roof):
    d.soft_shadow(ctx, w / 2, h - 14, w * 0.45, 10, 0.25)
    d.blob(ctx, 10, 50, w - 20, 60, 26, color, d.darker(color, 0.15))
    if roof == "bubble":
        ctx.new_path()
        ctx.arc(w / 2, 56, 52, math.pi, 2 * math.pi)
        ctx.close_path()
        d.fill_and_outline(ctx, "glass", "glassShade", (4, 56))
    else:
        d.blob(ctx, w * 0.25, 12, w * 0.5, 50, 18, d.lighter(color, 0.15), color)
        d.blob(ctx, w * 0.3, 20, w * 0.4, 30, 10, "glass", "glassShade", width=3)
    d.gloss(ctx, 10, 50, w - 20, 60, 0.5)
    d.oval(ctx, w - 22, 74, 8, 7, "yellow", width=2.5)
    d.simple_face(ctx, w / 2, 82, 36)


# One vehicle per level in its colour, box and bubble roofs taking turns.
for _level in levels.LEVELS:
    picture("selection/car%d.png" % _level.number, 200, 130, color=_level.car,
            roof="box" if _level.number % 2 else "bubble")(_car)


@picture("selection/wheel.png", 50, 50)
def wheel(ctx, w, h):
    d.oval(ctx, 25, 25, 21, 21, "#4a3b5c", "pupil")
    d.oval(ctx, 25, 25, 10, 10, "grey", "greyShade", width=2.5)
    for i in range(4):
        a = i * math.pi / 2
        d.line(ctx, [(25 + math.cos(a) * 4, 25 + math.sin(a) * 4),
                     (25 + math.cos(a) * 9, 25 + math.sin(a) * 9)], "outline", 2.5)


def _hub_button(ctx, w, h, icon, color, pressed):
    cy = h / 2 + (4 if pressed else 0)
    d.round_button(ctx, w / 2, cy, 60, d.darker(color, 0.1) if pressed else color)
    d.oval(ctx, w / 2, cy, 44, 44, "white", "cream", width=3)
    icon(ctx, w / 2, cy + 2)
    d.star(ctx, w / 2 + 46, cy - 46, 16, "yellow", width=3)


def hub_icon(icon):
    """Decorates icon(ctx, cx, cy), the picture of a level's hub button drawn about its
    centre (cx, cy), in the level's own art module: it becomes the level's hub button
    ("selection/button<index>.png" and its pressed form) in the row's colour."""
    level = levels.of_module(icon.__module__.rpartition(".")[2])

    def button_picture(ctx, w, h, color, pressed):
        _hub_button(ctx, w, h, icon, color, pressed)

    # Registered as the level module's own, so editing its icon remakes its button.
    button_picture.__module__ = icon.__module__
    button_picture.__name__ = icon.__name__ + "_button"
    index = level.number - 1
    for suffix, pressed in (("", False), ("_pressed", True)):
        picture("selection/button%d%s.png" % (index, suffix), 140, 140, color=level.button,
                pressed=pressed)(button_picture)
    return icon


# --- level-complete popup ---------------------------------------------------------------

@picture("levelUp/shade.png", 96, 64)
def popup_shade(ctx, w, h):
    d.set_color(ctx, "#2a1630", 0.55)
    ctx.paint()


@picture("levelUp/panel.png", 560, 470)
def popup_panel(ctx, w, h):
    d.soft_shadow(ctx, w / 2, h / 2 + 16, w * 0.5, h * 0.5, 0.35)
    d.blob(ctx, 12, 40, w - 24, h - 56, 46, "cream", "tile", width=d.LINE * 1.5)
    d.blob(ctx, 34, 62, w - 68, h - 100, 32, "#fff9ef", "cream", outline=False)
    # Ribbon for the title.
    d.polygon_path(ctx, [(40, 20), (w - 40, 20), (w - 10, 62), (w - 40, 104), (40, 104),
                         (10, 62)])
    d.fill_and_outline(ctx, "pink", "pinkShade", (20, 104), width=d.LINE * 1.2)
    d.text(ctx, w / 2, 62, "Level Complete!", 46, "white", stroke=9)
    for x, y in ((60, 160), (w - 60, 170), (70, h - 60), (w - 70, h - 70)):
        d.sparkle(ctx, x, y, 14, "yellow")


@picture("levelUp/star.png", 120, 120)
def popup_star(ctx, w, h):
    d.soft_shadow(ctx, w / 2, h / 2 + 8, 52, 50, 0.25)
    d.star(ctx, w / 2, h / 2 + 4, 54, "yellow", width=d.LINE * 1.2)


@picture("levelUp/starEmpty.png", 120, 120)
def popup_star_empty(ctx, w, h):
    d.star_path(ctx, w / 2, h / 2 + 4, 54, 26)
    d.fill_and_outline(ctx, "#efe3d0", "#dccbb0", (h / 2 - 50, h / 2 + 58), width=d.LINE)


@picture("levelUp/home.png", 110, 110)
def popup_home(ctx, w, h):
    d.round_button(ctx, w / 2, h / 2, 48, "blue")
    common.house(ctx, w / 2, h / 2 + 2, 54)


@picture("levelUp/refresh.png", 110, 110)
def popup_refresh(ctx, w, h):
    d.round_button(ctx, w / 2, h / 2, 48, "orange")
    common.circle_arrow(ctx, w / 2, h / 2, 60)


@picture("levelUp/next.png", 130, 130)
def popup_next(ctx, w, h):
    d.round_button(ctx, w / 2, h / 2, 58, "green")
    d.polygon_path(ctx, [(w / 2 - 20, h / 2 - 30), (w / 2 + 30, h / 2), (w / 2 - 20, h / 2 + 30)])
    d.fill_and_outline(ctx, "white", "cream", (h / 2 - 30, h / 2 + 30), width=d.LINE * 1.1)


def _big_number(ctx, w, h, n):
    d.soft_shadow(ctx, w / 2, h / 2 + 10, 60, 60, 0.25)
    d.oval(ctx, w / 2, h / 2, 62, 62, "purple", "purpleShade", width=d.LINE * 1.2)
    d.gloss(ctx, w / 2 - 62, h / 2 - 62, 124, 124, 0.45)
    d.text(ctx, w / 2, h / 2 + 2, str(n), 92, ("#fff7b0", "yellow"), stroke=12)


# The number of every level that ends with the popup.
for _level in levels.LEVELS:
    if _level.popup:
        picture("levelupNumebrs/%d.png" % _level.number, 140, 140, n=_level.number)(_big_number)


# --- coin layer (only the photo scene builds it; the basket is moved out of sight) -------

@picture("coins/basket/basket.png", 160, 130)
def coin_basket(ctx, w, h):
    d.blob(ctx, 14, 40, w - 28, h - 50, 22, "wood", "woodShade")
    for i in range(1, 5):
        d.line(ctx, [(14 + i * (w - 28) / 5, 46), (14 + i * (w - 28) / 5, h - 16)], "woodShade", 3)
    for x, y in ((50, 38), (80, 30), (110, 40)):
        d.oval(ctx, x, y, 18, 18, "yellow", "yellowShade", width=3)
        d.text(ctx, x, y, "$", 18, "white", stroke=4)


@picture("coins/basket/bar.png", 150, 44)
def coin_bar(ctx, w, h):
    d.pill_button(ctx, 4, 4, w - 8, h - 8, "yellow")


@picture("coins/popup.png", 520, 380)
def coin_popup(ctx, w, h):
    d.blob(ctx, 10, 10, w - 20, h - 20, 40, "cream", "tile", width=d.LINE * 1.4)


def _panel_text(ctx, w, h, words, color):
    d.text(ctx, w / 2, h / 2, words, h * 0.62, color, stroke=max(5, h * 0.1))


for _path, _words, _w, _h, _color in (("coins/text/level.png", "Level", 160, 60, "yellow"),
                                       ("coins/text/complete.png", "Complete", 260, 60, "pink"),
                                       ("coins/text/congrats.png", "Congrats!", 300, 70, "orange"),
                                       ("coins/text/youEarn.png", "You earn", 220, 50, "white")):
    picture(_path, _w, _h, words=_words, color=_color)(_panel_text)


DIGIT_W, DIGIT_H = 40, 52


@picture("coins/text/countPlist.png", DIGIT_W * 10, DIGIT_H)
def coin_digits(ctx, w, h):
    for i in range(10):
        d.text(ctx, DIGIT_W * i + DIGIT_W / 2, DIGIT_H / 2, str(i), 44, "yellow", stroke=7)
