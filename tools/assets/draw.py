"""Drawing primitives of Lagoonette's one look (pycairo).

Every picture of the game is drawn with these few shapes, the shared palette and one
line weight, so scenes made by different hands still match: soft top-lit gradients,
a plum outline, rounded corners, glossy highlights, sparkles and friendly faces.

Coordinates here are cairo's: pixels of the picture, origin top left, y down.
One picture pixel is one design unit at node scale 1.
"""
import math

import cairo

from . import palette

LINE = palette.LINE_WIDTH


def rgb(name_or_hex):
    return palette.rgb(name_or_hex)


class Picture:
    """An ARGB picture being drawn; `save` writes a PNG (no time stamp chunk)."""

    def __init__(self, width, height):
        self.width, self.height = int(width), int(height)
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.width, self.height)
        self.ctx = cairo.Context(self.surface)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    def save(self, path):
        self.surface.flush()
        self.surface.write_to_png(path)


# --- colours and paints -------------------------------------------------------------

def set_color(ctx, color, alpha=1.0):
    r, g, b = rgb(color)
    ctx.set_source_rgba(r, g, b, alpha)


def mix(a, b, t):
    """Colour between a and b (t = 0 … 1), as an (r, g, b) triple."""
    ca, cb = rgb(a), rgb(b)
    return tuple(ca[i] + (cb[i] - ca[i]) * t for i in range(3))


def lighter(color, t=0.45):
    return mix(color, "#ffffff", t)


def darker(color, t=0.25):
    return mix(color, "#000000", t)


def vertical_gradient(y0, y1, top, bottom, alpha=1.0):
    g = cairo.LinearGradient(0, y0, 0, y1)
    tr, tg, tb = rgb(top)
    br, bg, bb = rgb(bottom)
    g.add_color_stop_rgba(0, tr, tg, tb, alpha)
    g.add_color_stop_rgba(1, br, bg, bb, alpha)
    return g


def radial_glow(cx, cy, r, color, alpha=1.0):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    cr, cg, cb = rgb(color)
    g.add_color_stop_rgba(0, cr, cg, cb, alpha)
    g.add_color_stop_rgba(1, cr, cg, cb, 0)
    return g


# --- paths ------------------------------------------------------------------------

def rounded_rect_path(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def ellipse_path(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(max(rx, 0.01), max(ry, 0.01))
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def star_path(ctx, cx, cy, r_out, r_in, points=5, turn=-math.pi / 2):
    ctx.new_sub_path()
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = turn + i * math.pi / points
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


def polygon_path(ctx, points):
    ctx.new_sub_path()
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def smooth_path(ctx, points, closed=True):
    """A soft curve through `points` (Catmull-Rom turned into Béziers)."""
    n = len(points)
    ctx.new_sub_path()
    ctx.move_to(*points[0])
    count = n if closed else n - 1
    for i in range(count):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[i]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else points[(i + 1) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    if closed:
        ctx.close_path()


def drop_path(ctx, cx, cy, r):
    """A water drop: round bottom centred at (cx, cy), point upwards."""
    ctx.new_sub_path()
    ctx.move_to(cx, cy - r * 2.1)
    ctx.curve_to(cx + r * 0.3, cy - r * 1.3, cx + r, cy - r * 0.6, cx + r, cy)
    ctx.arc(cx, cy, r, 0, math.pi)
    ctx.curve_to(cx - r, cy - r * 0.6, cx - r * 0.3, cy - r * 1.3, cx, cy - r * 2.1)
    ctx.close_path()


def heart_path(ctx, cx, cy, s):
    ctx.new_sub_path()
    ctx.move_to(cx, cy + s * 0.9)
    ctx.curve_to(cx - s * 1.3, cy, cx - s * 0.9, cy - s * 1.0, cx, cy - s * 0.45)
    ctx.curve_to(cx + s * 0.9, cy - s * 1.0, cx + s * 1.3, cy, cx, cy + s * 0.9)
    ctx.close_path()


# --- filled, outlined shapes --------------------------------------------------------

def fill_and_outline(ctx, color, shade=None, box=None, outline=True, width=LINE,
                     outline_color="outline", alpha=1.0):
    """Fills the current path with `color` (a top-lit gradient toward `shade` across
    `box` = (y0, y1) when given) and strokes it with the game's outline."""
    if shade is not None and box is not None:
        ctx.set_source(vertical_gradient(box[0], box[1], color, shade, alpha))
    else:
        set_color(ctx, color, alpha)
    if outline:
        ctx.fill_preserve()
        set_color(ctx, outline_color, alpha)
        ctx.set_line_width(width)
        ctx.stroke()
    else:
        ctx.fill()


def blob(ctx, x, y, w, h, r, color, shade=None, outline=True, width=LINE, alpha=1.0):
    """A rounded rectangle with the game's soft gradient and outline."""
    rounded_rect_path(ctx, x, y, w, h, r)
    fill_and_outline(ctx, color, shade if shade else darker(color, 0.12), (y, y + h),
                     outline, width, alpha=alpha)


def oval(ctx, cx, cy, rx, ry, color, shade=None, outline=True, width=LINE, alpha=1.0):
    ellipse_path(ctx, cx, cy, rx, ry)
    fill_and_outline(ctx, color, shade if shade else darker(color, 0.12),
                     (cy - ry, cy + ry), outline, width, alpha=alpha)


def shape(ctx, path_fn, color, y0, y1, shade=None, outline=True, width=LINE, alpha=1.0):
    path_fn()
    fill_and_outline(ctx, color, shade if shade else darker(color, 0.12), (y0, y1),
                     outline, width, alpha=alpha)


def gloss(ctx, x, y, w, h, alpha=0.55):
    """The glossy highlight across the top of a rounded shape (box of the shape)."""
    g = cairo.LinearGradient(0, y, 0, y + h * 0.5)
    g.add_color_stop_rgba(0, 1, 1, 1, alpha)
    g.add_color_stop_rgba(1, 1, 1, 1, 0.05)
    ctx.set_source(g)
    rounded_rect_path(ctx, x + w * 0.12, y + h * 0.07, w * 0.76, h * 0.38, h * 0.19)
    ctx.fill()


def shine_dot(ctx, cx, cy, r, alpha=0.9):
    set_color(ctx, "white", alpha)
    ellipse_path(ctx, cx, cy, r, r * 0.7)
    ctx.fill()


def beach_ball(ctx, cx, cy, r):
    """Six coloured segments with the outline (the hub dot and shine are the caller's)."""
    colors = ["red", "white", "blue", "white", "yellow", "white"]
    for i, c in enumerate(colors):
        ctx.new_path()
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, r, i * math.pi / 3, (i + 1) * math.pi / 3)
        ctx.close_path()
        set_color(ctx, c)
        ctx.fill()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    set_color(ctx, "outline")
    ctx.set_line_width(LINE)
    ctx.stroke()


def soft_shadow(ctx, cx, cy, rx, ry, alpha=0.25):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    r, gg, b = rgb("shadow")
    g.add_color_stop_rgba(0, r, gg, b, alpha)
    g.add_color_stop_rgba(1, r, gg, b, 0)
    ctx.set_source(g)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


def two_strokes(ctx, under, under_width, over, over_width):
    """Strokes the current path twice, wide in `under` then narrower in `over`: a band
    of colour with an outline round it (or the reverse), and clears the path."""
    set_color(ctx, under)
    ctx.set_line_width(under_width)
    ctx.stroke_preserve()
    set_color(ctx, over)
    ctx.set_line_width(over_width)
    ctx.stroke()


def line(ctx, points, color="outline", width=LINE, alpha=1.0):
    set_color(ctx, color, alpha)
    ctx.set_line_width(width)
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.stroke()


def curve(ctx, p0, c1, c2, p1, color="outline", width=LINE, alpha=1.0):
    set_color(ctx, color, alpha)
    ctx.set_line_width(width)
    ctx.move_to(*p0)
    ctx.curve_to(*c1, *c2, *p1)
    ctx.stroke()


# --- decorations --------------------------------------------------------------------

def star(ctx, cx, cy, r, color="yellow", outline=True, width=LINE):
    star_path(ctx, cx, cy, r, r * 0.48)
    fill_and_outline(ctx, lighter(color, 0.25), darker(color, 0.1), (cy - r, cy + r),
                     outline, width)
    shine_dot(ctx, cx - r * 0.18, cy - r * 0.3, r * 0.16, 0.8)


def sparkle(ctx, cx, cy, r, color="white", alpha=1.0):
    """A four-pointed twinkle with a soft glow: the game's magic."""
    ctx.set_source(radial_glow(cx, cy, r * 1.1, color, 0.55 * alpha))
    ctx.arc(cx, cy, r * 1.1, 0, 2 * math.pi)
    ctx.fill()
    set_color(ctx, color, alpha)
    ctx.new_sub_path()
    ctx.move_to(cx, cy - r)
    ctx.curve_to(cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy)
    ctx.curve_to(cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r)
    ctx.curve_to(cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy)
    ctx.curve_to(cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r)
    ctx.close_path()
    ctx.fill()


def bubble(ctx, cx, cy, r, tint="waterLight", width=LINE * 0.6):
    g = cairo.RadialGradient(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r)
    tr, tg, tb = rgb(tint)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.15)
    g.add_color_stop_rgba(0.75, tr, tg, tb, 0.25)
    g.add_color_stop_rgba(1, tr, tg, tb, 0.75)
    ctx.set_source(g)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill_preserve()
    set_color(ctx, "waterDeep", 0.6)
    ctx.set_line_width(width)
    ctx.stroke()
    shine_dot(ctx, cx - r * 0.38, cy - r * 0.4, r * 0.22, 0.95)
    shine_dot(ctx, cx + r * 0.42, cy + r * 0.35, r * 0.08, 0.7)


def soft_dot(ctx, cx, cy, r, color="white", alpha=1.0):
    ctx.set_source(radial_glow(cx, cy, r, color, alpha))
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()


def cloud(ctx, cx, cy, w, alpha=1.0):
    h = w * 0.45
    parts = [(-0.32, 0.1, 0.22), (-0.1, -0.12, 0.28), (0.18, -0.05, 0.24), (0.34, 0.12, 0.18),
             (0.0, 0.16, 0.26)]
    ctx.new_path()
    for dx, dy, r in parts:
        ctx.new_sub_path()
        ctx.arc(cx + dx * w, cy + dy * w, r * w, 0, 2 * math.pi)
    ctx.set_source(vertical_gradient(cy - h, cy + h * 0.6, "white", "skyLight", alpha))
    ctx.fill_preserve()
    set_color(ctx, "blueShade", 0.35 * alpha)
    ctx.set_line_width(LINE * 0.75)
    ctx.stroke()
    # Fill again without the stroke so inner seams vanish.
    for dx, dy, r in parts:
        ctx.new_sub_path()
        ctx.arc(cx + dx * w, cy + dy * w, r * w - LINE * 0.5, 0, 2 * math.pi)
    ctx.set_source(vertical_gradient(cy - h, cy + h * 0.6, "white", "skyLight", alpha))
    ctx.fill()


# --- faces ---------------------------------------------------------------------------

def cute_eye(ctx, cx, cy, r, look=(0.0, 0.0)):
    oval(ctx, cx, cy, r * 0.8, r, "eyeWhite", "#e8eefa", width=LINE * 0.8)
    ix, iy = cx + look[0] * r * 0.25, cy + look[1] * r * 0.2 + r * 0.1
    oval(ctx, ix, iy, r * 0.55, r * 0.65, "iris", "irisDark", outline=False)
    oval(ctx, ix, iy + r * 0.05, r * 0.28, r * 0.32, "pupil", outline=False)
    shine_dot(ctx, ix - r * 0.2, iy - r * 0.25, r * 0.18)


def smile(ctx, cx, cy, w, open_mouth=False, width=LINE):
    if open_mouth:
        ctx.new_path()
        ctx.move_to(cx - w, cy)
        ctx.curve_to(cx - w * 0.6, cy + w * 1.1, cx + w * 0.6, cy + w * 1.1, cx + w, cy)
        ctx.close_path()
        fill_and_outline(ctx, "lipDark", width=width)
    else:
        curve(ctx, (cx - w, cy), (cx - w * 0.5, cy + w * 0.7), (cx + w * 0.5, cy + w * 0.7),
              (cx + w, cy), width=width)


def simple_face(ctx, cx, cy, s, open_mouth=False):
    """Two bead eyes, rosy cheeks and a smile: for suns, cars, tools and sponges."""
    for side in (-1, 1):
        oval(ctx, cx + side * s * 0.42, cy - s * 0.1, s * 0.13, s * 0.17, "pupil",
             outline=False)
        shine_dot(ctx, cx + side * s * 0.42 - s * 0.04, cy - s * 0.16, s * 0.05)
        soft_dot(ctx, cx + side * s * 0.7, cy + s * 0.22, s * 0.2, "cheek", 0.7)
    smile(ctx, cx, cy + s * 0.18, s * 0.25, open_mouth, width=max(2.0, s * 0.07))


# --- buttons ------------------------------------------------------------------------

def round_button(ctx, cx, cy, r, color):
    """The glossy round candy button every menu uses; draw an icon on top."""
    soft_shadow(ctx, cx, cy + r * 0.12, r * 1.05, r * 1.02, 0.3)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    fill_and_outline(ctx, lighter(color, 0.15), darker(color, 0.12), (cy - r, cy + r),
                     width=LINE * 1.1)
    ctx.arc(cx, cy, r * 0.84, 0, 2 * math.pi)
    ctx.set_source(vertical_gradient(cy - r, cy + r, lighter(color, 0.35), color))
    ctx.fill()
    gloss(ctx, cx - r, cy - r, 2 * r, 2 * r, 0.6)


def pill_button(ctx, x, y, w, h, color):
    soft_shadow(ctx, x + w / 2, y + h * 0.58, w * 0.55, h * 0.6, 0.3)
    blob(ctx, x, y, w, h, h / 2, lighter(color, 0.15), darker(color, 0.15), width=LINE * 1.1)
    rounded_rect_path(ctx, x + h * 0.12, y + h * 0.12, w - h * 0.24, h * 0.76, h * 0.38)
    ctx.set_source(vertical_gradient(y, y + h, lighter(color, 0.35), color))
    ctx.fill()
    gloss(ctx, x, y, w, h, 0.6)


def text(ctx, cx, cy, s, size, color="white", outline_color="outline", font="Quicksand",
         weight=cairo.FONT_WEIGHT_BOLD, stroke=None):
    """Centred bold text with a thick plum outline (titles, digits, labels)."""
    ctx.select_font_face(font, cairo.FONT_SLANT_NORMAL, weight)
    ctx.set_font_size(size)
    ext = ctx.text_extents(s)
    x = cx - ext.x_advance / 2
    y = cy - (ext.y_bearing + ext.height / 2)
    ctx.new_path()
    ctx.move_to(x, y)
    ctx.text_path(s)
    set_color(ctx, outline_color)
    ctx.set_line_width(stroke if stroke else max(3.0, size * 0.14))
    ctx.stroke_preserve()
    if isinstance(color, tuple) and len(color) == 2:
        ctx.set_source(vertical_gradient(cy - size / 2, cy + size / 2, color[0], color[1]))
    else:
        set_color(ctx, color)
    ctx.fill()
