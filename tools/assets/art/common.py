"""Pictures every scene shares: the hint hand, the black mask, the menu and tool
buttons, the sound switch and the particle sprites."""
import math

from .. import draw as d
from ..catalog import picture


@picture("misc/hand-XS.png", 84, 104)
def pointing_hand(ctx, w, h):
    """A friendly hand pointing down (fingertip at the bottom centre)."""
    d.soft_shadow(ctx, w * 0.52, h - 6, 14, 5, 0.25)
    # Index finger.
    d.blob(ctx, w * 0.40, h * 0.42, 19, h * 0.54, 9.5, "skin", "skinShade")
    # Palm with folded fingers.
    d.blob(ctx, w * 0.22, h * 0.12, w * 0.58, h * 0.42, 18, "skin", "skinShade")
    for i in range(3):
        d.oval(ctx, w * (0.34 + 0.15 * i) + 6, h * 0.50, 9, 8, "skin", "skinShade",
               width=d.LINE * 0.7)
    # Thumb.
    ctx.save()
    ctx.translate(w * 0.2, h * 0.38)
    ctx.rotate(-0.5)
    d.blob(ctx, -8, -22, 16, 34, 8, "skin", "skinShade")
    ctx.restore()
    # Cuff.
    d.blob(ctx, w * 0.16, 2, w * 0.70, h * 0.16, 8, "blue", "blueShade")
    d.gloss(ctx, w * 0.16, 2, w * 0.70, h * 0.16, 0.5)
    d.oval(ctx, w * 0.47, h * 0.92, 4, 3, "white", outline=False, alpha=0.6)


@picture("misc/black.png", 100, 64)
def black_mask(ctx, w, h):
    d.set_color(ctx, "black")
    ctx.paint()


def _speaker(ctx, cx, cy, s):
    d.set_color(ctx, "white")
    ctx.new_path()
    ctx.move_to(cx - s * 0.55, cy - s * 0.22)
    ctx.line_to(cx - s * 0.25, cy - s * 0.22)
    ctx.line_to(cx + s * 0.1, cy - s * 0.55)
    ctx.line_to(cx + s * 0.1, cy + s * 0.55)
    ctx.line_to(cx - s * 0.25, cy + s * 0.22)
    ctx.line_to(cx - s * 0.55, cy + s * 0.22)
    ctx.close_path()
    d.fill_and_outline(ctx, "white", width=d.LINE * 0.7)


@picture("misc/soundOn.png", 84, 84)
def sound_on(ctx, w, h):
    d.round_button(ctx, w / 2, h / 2, 36, "green")
    _speaker(ctx, w / 2 - 6, h / 2, 26)
    for r in (12, 21):
        d.set_color(ctx, "white")
        ctx.set_line_width(5)
        ctx.arc(w / 2 + 2, h / 2, r, -0.8, 0.8)
        ctx.stroke()


@picture("misc/soundOff.png", 84, 84)
def sound_off(ctx, w, h):
    d.round_button(ctx, w / 2, h / 2, 36, "red")
    _speaker(ctx, w / 2 - 8, h / 2, 26)
    d.line(ctx, [(w / 2 + 8, h / 2 - 10), (w / 2 + 24, h / 2 + 10)], "white", 6)
    d.line(ctx, [(w / 2 + 24, h / 2 - 10), (w / 2 + 8, h / 2 + 10)], "white", 6)


def _arrow(ctx, cx, cy, s, direction):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(direction, 1)
    d.polygon_path(ctx, [(s * 0.55, 0), (-s * 0.05, -s * 0.55), (-s * 0.05, -s * 0.25),
                         (-s * 0.55, -s * 0.25), (-s * 0.55, s * 0.25), (-s * 0.05, s * 0.25),
                         (-s * 0.05, s * 0.55)])
    d.fill_and_outline(ctx, "white", width=d.LINE * 0.8)
    ctx.restore()


@picture("misc/back_btn.png", 96, 96)
def back_button(ctx, w, h):
    d.round_button(ctx, w / 2, h / 2, 42, "orange")
    _arrow(ctx, w / 2 - 2, h / 2 + 1, 44, -1)


@picture("misc/next_btn.png", 96, 96)
def next_button(ctx, w, h):
    d.round_button(ctx, w / 2, h / 2, 42, "green")
    _arrow(ctx, w / 2 + 2, h / 2 + 1, 44, 1)


def house(ctx, cx, cy, s, color="white"):
    d.polygon_path(ctx, [(cx, cy - s * 0.6), (cx + s * 0.6, cy - s * 0.02),
                         (cx + s * 0.42, cy - s * 0.02), (cx + s * 0.42, cy + s * 0.5),
                         (cx - s * 0.42, cy + s * 0.5), (cx - s * 0.42, cy - s * 0.02),
                         (cx - s * 0.6, cy - s * 0.02)])
    d.fill_and_outline(ctx, color, width=d.LINE * 0.8)
    d.blob(ctx, cx - s * 0.12, cy + s * 0.14, s * 0.24, s * 0.36, 4, "orange", "orangeShade",
           width=d.LINE * 0.6)


def circle_arrow(ctx, cx, cy, s):
    d.set_color(ctx, "outline")
    ctx.set_line_width(s * 0.26)
    ctx.arc(cx, cy, s * 0.36, -math.pi * 0.2, math.pi * 1.45)
    ctx.stroke()
    d.set_color(ctx, "white")
    ctx.set_line_width(s * 0.15)
    ctx.arc(cx, cy, s * 0.36, -math.pi * 0.2, math.pi * 1.45)
    ctx.stroke()
    ax, ay = cx + s * 0.36 * math.cos(-math.pi * 0.2), cy + s * 0.36 * math.sin(-math.pi * 0.2)
    d.polygon_path(ctx, [(ax - s * 0.2, ay - s * 0.1), (ax + s * 0.22, ay - s * 0.16),
                         (ax + s * 0.06, ay + s * 0.24)])
    d.fill_and_outline(ctx, "white", width=d.LINE * 0.7)


@picture("misc/home.png", 100, 100)
def home_button(ctx, w, h):
    d.round_button(ctx, w / 2, h / 2, 44, "blue")
    house(ctx, w / 2, h / 2 + 2, 50)


@picture("misc/replay.png", 100, 100)
def replay_button(ctx, w, h):
    d.round_button(ctx, w / 2, h / 2, 44, "orange")
    circle_arrow(ctx, w / 2, h / 2, 56)


def camera_icon(ctx, cx, cy, s):
    d.blob(ctx, cx - s * 0.5, cy - s * 0.3, s, s * 0.66, s * 0.14, "grey", "greyShade")
    d.blob(ctx, cx - s * 0.22, cy - s * 0.42, s * 0.3, s * 0.16, 4, "grey", "greyShade",
           width=d.LINE * 0.7)
    d.oval(ctx, cx, cy + s * 0.03, s * 0.24, s * 0.24, "white", width=d.LINE * 0.8)
    d.oval(ctx, cx, cy + s * 0.03, s * 0.16, s * 0.16, "irisDark", "pupil", outline=False)
    d.shine_dot(ctx, cx - s * 0.06, cy - s * 0.04, s * 0.05)
    d.oval(ctx, cx + s * 0.34, cy - s * 0.17, s * 0.06, s * 0.05, "red", outline=False)


@picture("misc/save.png", 100, 100)
def save_button(ctx, w, h):
    d.round_button(ctx, w / 2, h / 2, 44, "purple")
    # A picture with a heart: "keep this photo".
    d.blob(ctx, w / 2 - 22, h / 2 - 20, 44, 38, 6, "white", "cream", width=d.LINE * 0.8)
    d.heart_path(ctx, w / 2, h / 2 - 1, 11)
    d.fill_and_outline(ctx, "pink", width=d.LINE * 0.6)
    d.polygon_path(ctx, [(w / 2 - 9, h / 2 + 20), (w / 2 + 9, h / 2 + 20), (w / 2, h / 2 + 32)])
    d.fill_and_outline(ctx, "yellow", width=d.LINE * 0.6)


@picture("misc/camera.png", 110, 100)
def camera_button(ctx, w, h):
    d.round_button(ctx, w / 2, h / 2, 46, "pink")
    camera_icon(ctx, w / 2, h / 2 + 2, 60)


@picture("misc/frame.png", 960, 320)
def photo_frame(ctx, w, h):
    """The photo frame of the pool-cleaning camera: a garland of stars and hearts
    along the top of the screen (placed at (480, 480))."""
    d.set_color(ctx, "outline")
    ctx.set_line_width(6)
    ctx.move_to(0, 30)
    ctx.curve_to(w * 0.3, 120, w * 0.7, 120, w, 30)
    ctx.stroke()
    d.set_color(ctx, "yellow")
    ctx.set_line_width(3)
    ctx.move_to(0, 30)
    ctx.curve_to(w * 0.3, 120, w * 0.7, 120, w, 30)
    ctx.stroke()
    colors = ["pink", "blue", "yellow", "green", "purple", "orange"]
    for i in range(13):
        t = (i + 0.5) / 13
        x = w * t
        y = 30 + (120 - 30) * 3 * t * (1 - t) * 1.0 + 10
        if i % 2:
            d.star(ctx, x, y + 28, 24, colors[i % 6])
        else:
            d.heart_path(ctx, x, y + 26, 20)
            d.fill_and_outline(ctx, colors[i % 6])
    d.blob(ctx, 8, 8, 24, 24, 12, "white")
    d.blob(ctx, w - 32, 8, 24, 24, 12, "white")


# --- a photo taken -------------------------------------------------------------------

@picture("misc/photoFlash.png", 64, 64)
def photo_flash(ctx, w, h):
    """The camera's flash: plain white, stretched over the screen and faded out."""
    d.set_color(ctx, "white")
    ctx.paint()


@picture("misc/photoCard.png", 256, 176)
def photo_card(ctx, w, h):
    """The white card a saved photo lies on while it flies into the corner (the photo
    itself, scaled to 232 x 152, covers its middle)."""
    d.soft_shadow(ctx, w / 2, h / 2 + 6, w / 2 - 8, h / 2 - 10, 0.3)
    d.blob(ctx, 4, 4, w - 8, h - 8, 10, "white", "cream", width=d.LINE * 0.8)


@picture("misc/photoFailed.png", 96, 96)
def photo_failed(ctx, w, h):
    """A sad face on the camera button: the photo could not be saved."""
    d.oval(ctx, w / 2, h / 2, w / 2 - 6, h / 2 - 6, "blue", "blueShade")
    for side in (-1, 1):
        d.oval(ctx, w / 2 + side * 15, h / 2 - 10, 6, 8, "outline", outline=False)
        d.shine_dot(ctx, w / 2 + side * 15 - 2, h / 2 - 13, 2)
    d.set_color(ctx, "outline")
    ctx.set_line_width(5)
    ctx.new_path()
    ctx.arc_negative(w / 2, h / 2 + 30, 17, -0.35, -math.pi + 0.35)
    ctx.stroke()
    d.drop_path(ctx, w / 2 + 26, h / 2 + 4, 7)
    d.fill_and_outline(ctx, "water", "waterDeep", (h / 2 - 6, h / 2 + 14), width=2)


# --- particle sprites ---------------------------------------------------------------

@picture("particles/star.png", 48, 48)
def particle_star(ctx, w, h):
    d.star(ctx, w / 2, h / 2 + 1, 21, "yellow", width=2.5)


@picture("particles/sparkle.png", 48, 48)
def particle_sparkle(ctx, w, h):
    d.sparkle(ctx, w / 2, h / 2, 22, "white")


@picture("particles/bubble.png", 48, 48)
def particle_bubble(ctx, w, h):
    d.bubble(ctx, w / 2, h / 2, 21)


@picture("particles/dot.png", 32, 32)
def particle_dot(ctx, w, h):
    d.soft_dot(ctx, w / 2, h / 2, 15, "white")


@picture("particles/heart.png", 48, 48)
def particle_heart(ctx, w, h):
    d.heart_path(ctx, w / 2, h / 2 + 2, 17)
    d.fill_and_outline(ctx, "pink", "pinkShade", (6, 42), width=2.5)
    d.shine_dot(ctx, w / 2 - 8, h / 2 - 6, 4)


@picture("particles/drop.png", 32, 48)
def particle_drop(ctx, w, h):
    d.drop_path(ctx, w / 2, h * 0.66, 11)
    d.fill_and_outline(ctx, "water", "waterDeep", (4, 44), width=2)
    d.shine_dot(ctx, w / 2 - 4, h * 0.6, 3)


# --- the grown-up check -----------------------------------------------------------------
# Before the game hands over to a store, the web or quits: a button to hold until it
# fills, twice, in two places. Nothing to read; too slow and too still for a toddler.

@picture("grownUp/panel.png", 600, 400)
def grown_up_panel(ctx, w, h):
    d.soft_shadow(ctx, w / 2, h - 10, w * 0.46, 16, 0.3)
    d.blob(ctx, 10, 10, w - 20, h - 28, 40, "white", "cream", width=d.LINE * 1.3)
    # A grown-up's big hand beside a child's small one: this is for the grown-up.
    for cx, s in ((w / 2 - 40, 1.0), (w / 2 + 44, 0.62)):
        _hand_print(ctx, cx, 70 + (1 - s) * 26, 50 * s, "skin", "skinShade")
    d.star(ctx, 60, 60, 18, "yellow")
    d.star(ctx, w - 60, 60, 18, "yellow")


def _hand_print(ctx, cx, cy, s, color, shade):
    """An open hand seen from the front: the palm and five fingers, thumb to the left."""
    d.oval(ctx, cx, cy + s * 0.35, s * 0.55, s * 0.5, color, shade, width=d.LINE * 0.7)
    for i, (dx, length) in enumerate(((-0.42, 0.55), (-0.2, 0.75), (0.02, 0.8), (0.24, 0.72), (0.44, 0.55))):
        fx = cx + dx * s * 1.1
        top = cy + s * 0.2 - length * s
        if i == 0:
            fx -= s * 0.18
            top += s * 0.35
        d.blob(ctx, fx - s * 0.1, top, s * 0.2, length * s, s * 0.1, color, shade, width=d.LINE * 0.6)


@picture("grownUp/button.png", 140, 140)
def grown_up_button(ctx, w, h):
    d.round_button(ctx, w / 2, h / 2, 60, "purple")
    _hand_print(ctx, w / 2, h / 2 + 4, 34, "white", "cream")


@picture("grownUp/fill.png", 140, 140)
def grown_up_fill(ctx, w, h):
    """What fills the button while it is held (from the bottom up)."""
    d.oval(ctx, w / 2, h / 2, 60, 60, "yellow", "orange", width=d.LINE)
    d.gloss(ctx, w / 2 - 60, h / 2 - 60, 120, 120, 0.4)
