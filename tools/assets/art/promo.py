"""Pictures of the loading screen before the interstitial ("Adloading/"), the exit
popups ("exitMenu/") and the main menu's promotion layer ("mainAd/"). The app
pictures the game downloads replace the placeholders (app slots, panel, thumbnail)."""
import math

import cairo

from .. import draw as d
from ..catalog import picture
from . import scenery


# --- loading screen -------------------------------------------------------------------

def _under_water(ctx, w, h, glow_y, glow_r, glow_alpha, bubbles, step_x, step_y, size_step, hills_y):
    """The sea of the loading screen and the house ad: sky to water, a glow, bubbles
    scattered on a grid of steps, a wave along the bottom."""
    ctx.set_source(d.vertical_gradient(0, h, "sky", "water"))
    ctx.paint()
    ctx.set_source(d.radial_glow(w / 2, glow_y, glow_r, "white", glow_alpha))
    ctx.paint()
    for i in range(bubbles):
        d.bubble(ctx, (i * step_x) % w, (i * step_y) % h, 8 + (i * size_step) % 22)
    scenery.hills(ctx, w, hills_y, "water", "waterDeep", 24, 1.0)


@picture("Adloading/bg.png", 960, 640)
def loading_bg(ctx, w, h):
    _under_water(ctx, w, h, h * 0.42, 420, 0.6, 24, 173, 97, 7, h - 40)


@picture("Adloading/textBg.png", 560, 300)
def loading_panel(ctx, w, h):
    d.soft_shadow(ctx, w / 2, h - 10, w * 0.46, 16, 0.3)
    d.blob(ctx, 10, 10, w - 20, h - 28, 44, "white", "cream", width=d.LINE * 1.3)
    d.blob(ctx, 26, 26, w - 52, h - 60, 32, "#fff9ee", "#ffeccc", outline=False)
    for x in (40, w - 40):
        d.star(ctx, x, 40, 16, "yellow", width=3)


@picture("Adloading/pub.png", 240, 90)
def publisher_logo(ctx, w, h):
    d.pill_button(ctx, 6, 8, w - 12, h - 18, "green")
    for i, a in enumerate((-0.6, -0.2, 0.2)):
        ctx.save()
        ctx.translate(36, h / 2)
        ctx.rotate(a)
        d.smooth_path(ctx, [(0, 0), (10, -22), (0, -34), (-10, -22)])
        d.fill_and_outline(ctx, "grass", "grassShade", (-34, 0), width=2.5)
        ctx.restore()
    d.text(ctx, w / 2 + 16, h / 2 - 4, "Fernwick", 34, "white", stroke=6)


@picture("Adloading/title.png", 460, 110)
def loading_title(ctx, w, h):
    d.text(ctx, w / 2, h / 2, "Lagoonette", 76, ("#ffe36b", "#ff9a3c"), stroke=12)
    d.sparkle(ctx, w - 22, 24, 14)
    d.sparkle(ctx, 24, h - 26, 10)


@picture("Adloading/strip.png", 620, 70)
def loading_strip(ctx, w, h):
    """The frame of the progress bar: the bar lies beneath it and fills the slot, which
    is left open (the size of "Adloading/bar.png", centred) with a groove's shade."""
    d.blob(ctx, 6, 6, w - 12, h - 12, (h - 12) / 2, "white", "cream", width=d.LINE * 1.2)
    x, y, sw, sh = 20, 18, w - 40, h - 36
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    d.rounded_rect_path(ctx, x, y, sw, sh, sh / 2)
    ctx.fill()
    ctx.restore()
    ctx.save()
    d.rounded_rect_path(ctx, x, y, sw, sh, sh / 2)
    ctx.clip()
    groove = cairo.LinearGradient(0, y, 0, y + sh * 0.45)
    groove.add_color_stop_rgba(0, 0.2, 0.1, 0.3, 0.3)
    groove.add_color_stop_rgba(1, 0.2, 0.1, 0.3, 0.0)
    ctx.set_source(groove)
    ctx.paint()
    ctx.restore()
    d.rounded_rect_path(ctx, x, y, sw, sh, sh / 2)
    d.set_color(ctx, "outline", 0.6)
    ctx.set_line_width(d.LINE * 0.6)
    ctx.stroke()


@picture("Adloading/bar.png", 580, 34)
def loading_bar(ctx, w, h):
    d.rounded_rect_path(ctx, 0, 0, w, h, h / 2)
    ctx.set_source(d.vertical_gradient(0, h, "#ffb0d4", "pink"))
    ctx.fill()
    for x in range(-20, w, 36):
        d.polygon_path(ctx, [(x, h), (x + 16, h), (x + 34, 0), (x + 18, 0)])
        d.set_color(ctx, "white", 0.35)
        ctx.fill()
    d.gloss(ctx, 0, 0, w, h, 0.6)


# --- exit popups --------------------------------------------------------------------------

def _panel(ctx, w, h, question, top):
    d.soft_shadow(ctx, w / 2, h - 12, w * 0.46, 18, 0.35)
    d.blob(ctx, 10, 10, w - 20, h - 30, 48, "cream", "tile", width=d.LINE * 1.4)
    d.blob(ctx, 40, 0, w - 80, 74, 37, "purple", "purpleShade", width=d.LINE * 1.2)
    d.gloss(ctx, 40, 0, w - 80, 74, 0.5)
    d.text(ctx, w / 2, 38, "Bye bye?", 40, "white", stroke=7)
    d.text(ctx, w / 2, top, question, 34, "pink", stroke=6)


@picture("exitMenu/panel.png", 520, 360)
def exit_panel(ctx, w, h):
    _panel(ctx, w, h, "Do you want to leave?", 140)
    d.star(ctx, 36, 196, 16, "yellow", width=3)
    d.star(ctx, w - 36, 196, 16, "yellow", width=3)


@picture("exitMenu/panelLand.png", 760, 480)
def exit_panel_land(ctx, w, h):
    _panel(ctx, w, h, "Do you want to leave?", 112)
    d.text(ctx, w / 2, 156, "More fun games for you:", 24, "white", "purple", stroke=5)


def _word_button(ctx, w, h, word, color):
    d.pill_button(ctx, 6, 6, w - 12, h - 14, color)
    d.text(ctx, w / 2, h / 2 - 3, word, h * 0.42, "white", stroke=6)


picture("exitMenu/yes.png", 170, 80, word="Yes", color="green")(_word_button)
picture("exitMenu/no.png", 170, 80, word="No", color="red")(_word_button)


@picture("exitMenu/rateus.png", 170, 150)
def rate_us(ctx, w, h):
    d.round_button(ctx, w / 2, 62, 54, "yellow")
    d.star(ctx, w / 2, 62, 32, "orange", width=3)
    d.pill_button(ctx, 14, 106, w - 28, 40, "pink")
    d.text(ctx, w / 2, 125, "Rate us!", 22, "white", stroke=5)


@picture("exitMenu/appSlot.png", 200, 200)
def app_slot(ctx, w, h):
    """Stands for a promoted app until its downloaded picture is shown."""
    d.blob(ctx, 8, 8, w - 16, h - 16, 40, "teal", "tealShade")
    d.gloss(ctx, 8, 8, w - 16, h - 16, 0.5)
    d.star(ctx, w / 2, h / 2 - 10, 46, "yellow")
    d.text(ctx, w / 2, h - 40, "Play!", 30, "white", stroke=6)


# --- main-menu promotion layer ------------------------------------------------------------

@picture("mainAd/ad.png", 600, 400)
def ad_panel(ctx, w, h):
    """The big promotion panel (the downloaded app picture takes its place)."""
    d.soft_shadow(ctx, w / 2, h - 10, w * 0.46, 16, 0.35)
    d.blob(ctx, 8, 8, w - 16, h - 24, 44, "sky", "blue", width=d.LINE * 1.4)
    scenery.sun(ctx, 480, 110, 44)
    d.cloud(ctx, 150, 100, 140)
    d.text(ctx, w / 2, h / 2 + 20, "New game!", 64, ("#ffe36b", "#ff9a3c"), stroke=11)
    d.pill_button(ctx, w / 2 - 120, h - 120, 240, 70, "green")
    d.text(ctx, w / 2, h - 88, "Get it!", 34, "white", stroke=6)


@picture("mainAd/cross.png", 76, 76)
def cross(ctx, w, h):
    d.round_button(ctx, w / 2, h / 2, 32, "red")
    for a, b in (((-11, -11), (11, 11)), ((11, -11), (-11, 11))):
        d.line(ctx, [(w / 2 + a[0], h / 2 + a[1]), (w / 2 + b[0], h / 2 + b[1])], "outline", 11)
        d.line(ctx, [(w / 2 + a[0], h / 2 + a[1]), (w / 2 + b[0], h / 2 + b[1])], "white", 6)


@picture("mainAd/newApps.png", 150, 150)
def new_apps(ctx, w, h):
    """Stands for the four-app thumbnail picture until it is downloaded."""
    d.blob(ctx, 6, 6, w - 12, h - 12, 30, "pink", "pinkShade")
    for i, c in enumerate(("yellow", "teal", "orange", "purple")):
        x, y = 42 + (i % 2) * 66, 42 + (i // 2) * 66
        d.blob(ctx, x - 26, y - 26, 52, 52, 14, c, d.darker(c, 0.15), width=3)
        d.star(ctx, x, y, 14, "white", width=2)


@picture("mainAd/newBadge.png", 170, 176)
def new_badge(ctx, w, h):
    """The frame around the thumbnail, with its "NEW" ribbon."""
    d.rounded_rect_path(ctx, 8, 14, w - 16, h - 22, 34)
    d.two_strokes(ctx, "outline", 14, "yellow", 8)
    d.pill_button(ctx, w / 2 - 50, 0, 100, 40, "red")
    d.text(ctx, w / 2, 18, "NEW", 22, "white", stroke=5)


@picture("mainAd/privacyBtn.png", 90, 90)
def privacy_button(ctx, w, h):
    d.round_button(ctx, w / 2, h / 2, 38, "blue")
    d.smooth_path(ctx, [(w / 2, h / 2 - 24), (w / 2 + 20, h / 2 - 14), (w / 2 + 16, h / 2 + 10),
                        (w / 2, h / 2 + 24), (w / 2 - 16, h / 2 + 10), (w / 2 - 20, h / 2 - 14)])
    d.fill_and_outline(ctx, "white", "cream", (h / 2 - 24, h / 2 + 24), width=3)
    d.heart_path(ctx, w / 2, h / 2 - 1, 8)
    d.set_color(ctx, "pink")
    ctx.fill()


@picture("mainAd/modal.png", 600, 400)
def notice(ctx, w, h):
    d.soft_shadow(ctx, w / 2, h - 10, w * 0.46, 16, 0.35)
    d.blob(ctx, 8, 8, w - 16, h - 24, 40, "cream", "tile", width=d.LINE * 1.4)
    d.blob(ctx, 50, 0, w - 100, 66, 33, "blue", "blueShade", width=d.LINE * 1.2)
    d.text(ctx, w / 2, 34, "Your privacy", 34, "white", stroke=6)
    # The game places the link at (13, 220) (y up) under these lines.
    for i, line in enumerate(("We care about your privacy.", "Ask a grown-up to read:")):
        d.text(ctx, w / 2, 88 + i * 32, line, 24, "purple", "white", stroke=4)
    # Between the link (down to y 180) and OK (from y 290): a padlock with a heart,
    # between two stars.
    _padlock(ctx, w / 2, 232)
    for side in (-1, 1):
        d.star(ctx, w / 2 + side * 94, 240, 20, "yellow", width=3)
        d.sparkle(ctx, w / 2 + side * 136, 214, 10, "white")


def _padlock(ctx, cx, cy):
    """A padlock of 64 x 82 pixels centred on (cx, cy): shackle above, heart on the body."""
    ctx.new_sub_path()
    ctx.arc(cx, cy - 12, 20, math.pi, 2 * math.pi)
    d.two_strokes(ctx, "outline", 15, "blue", 8)
    for x in (cx - 20, cx + 20):
        d.line(ctx, [(x, cy - 12), (x, cy - 4)], "outline", 15)
        d.line(ctx, [(x, cy - 13), (x, cy - 3)], "blue", 8)
    d.blob(ctx, cx - 32, cy - 8, 64, 50, 14, "yellow", width=d.LINE * 1.1)
    d.gloss(ctx, cx - 32, cy - 8, 64, 50, 0.45)
    d.heart_path(ctx, cx, cy + 18, 11)
    d.fill_and_outline(ctx, "pink", width=2.5)


# As wide as the notice's inside (the game puts it at x 13 of the 600-wide notice), so
# the words sit centred under the lines above.
@picture("mainAd/link.png", 574, 50)
def privacy_link(ctx, w, h):
    d.text(ctx, w / 2, h / 2 - 4, "Privacy Policy", 30, "blue", "white", stroke=5)
    d.line(ctx, [(w / 2 - 112, h - 8), (w / 2 + 112, h - 8)], "blue", 4)


@picture("mainAd/ok.png", 170, 80)
def ok_button(ctx, w, h):
    _word_button(ctx, w, h, "OK", "green")


# --- the hosts' ad stand-ins ----------------------------------------------------------------
# Where the phone shows an advertising network's banner and interstitial, the desktop
# and browser hosts show a house ad for one of the publisher's other games, drawn like
# the rest of the game. The host stretches the interstitial over the window and draws
# the banner at the strip's height, centred, the sides filled with its sky.

def _fish_emblem(ctx, cx, cy, s):
    """Bubble Bay's emblem: a round orange fish with a bubble, on a sea-blue tile."""
    d.blob(ctx, cx - s / 2, cy - s / 2, s, s, s * 0.22, "water", "waterDeep", width=d.LINE)
    d.gloss(ctx, cx - s / 2, cy - s / 2, s, s, 0.35)
    # Tail, body, fin, eye, smile.
    d.polygon_path(ctx, [(cx + s * 0.12, cy), (cx + s * 0.40, cy - s * 0.18), (cx + s * 0.40, cy + s * 0.18)])
    d.fill_and_outline(ctx, "orange", width=d.LINE * 0.8)
    d.oval(ctx, cx - s * 0.06, cy, s * 0.25, s * 0.2, "orange", "orangeShade", width=d.LINE * 0.8)
    d.oval(ctx, cx - s * 0.14, cy - s * 0.04, s * 0.06, s * 0.06, "white", width=d.LINE * 0.5)
    d.oval(ctx, cx - s * 0.13, cy - s * 0.04, s * 0.03, s * 0.03, "outline", outline=False)
    d.smile(ctx, cx - s * 0.13, cy + s * 0.08, s * 0.08, width=d.LINE * 0.5)
    d.bubble(ctx, cx - s * 0.28, cy - s * 0.30, s * 0.07)
    d.bubble(ctx, cx - s * 0.18, cy - s * 0.40, s * 0.04)


@picture("adStandIn/banner.png", 640, 100)
def stand_in_banner(ctx, w, h):
    """A banner-sized house ad: the emblem, the game's name and a "Play" pill."""
    d.set_color(ctx, "skyLight")
    ctx.paint()
    ctx.set_source(d.vertical_gradient(0, h, "skyLight", "sky", 0.8))
    ctx.paint()
    for i in range(7):
        d.bubble(ctx, 120 + i * 70, 20 + (i * 37) % 60, 5 + (i % 3) * 3)
    _fish_emblem(ctx, 56, h / 2, 76)
    d.text(ctx, 250, h / 2 - 8, "Bubble Bay", 40, ("#ffe36b", "#ff9a3c"), stroke=8)
    d.text(ctx, 250, h / 2 + 30, "a new game from Fernwick", 18, "white", stroke=5)
    d.pill_button(ctx, w - 150, 18, 130, 64, "green")
    d.text(ctx, w - 85, h / 2, "Play", 30, "white", stroke=6)


@picture("adStandIn/interstitial.png", 960, 640)
def stand_in_interstitial(ctx, w, h):
    """A full-screen house ad for Bubble Bay, shown while the interstitial plays."""
    _under_water(ctx, w, h, h * 0.4, 380, 0.55, 30, 131, 89, 5, h - 70)
    d.soft_shadow(ctx, w / 2, 330, 150, 24, 0.3)
    _fish_emblem(ctx, w / 2, 220, 220)
    d.text(ctx, w / 2, 400, "Bubble Bay", 88, ("#ffe36b", "#ff9a3c"), stroke=14)
    d.text(ctx, w / 2, 470, "Swim with the friendliest fish!", 34, "white", stroke=8)
    for i, x in enumerate((w / 2 - 90, w / 2, w / 2 + 90)):
        d.star(ctx, x, 530 - (i % 2) * 10, 26, "yellow")
    d.text(ctx, w - 120, 40, "Fernwick", 26, "white", stroke=6)
