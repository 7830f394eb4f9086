"""Pieces of scenery the backgrounds share: sky, sun, hills, pool water, tiled
terrace, bunting, palm trees. Cairo coordinates (y down) of a 960 x 640 picture."""
import math

from .. import draw as d


def sky(ctx, w, h, top="sky", bottom="skyLight"):
    ctx.set_source(d.vertical_gradient(0, h, top, bottom))
    ctx.rectangle(0, 0, w, h)
    ctx.fill()


def sun(ctx, cx, cy, r, face=True):
    ctx.set_source(d.radial_glow(cx, cy, r * 2.2, "sun", 0.55))
    ctx.arc(cx, cy, r * 2.2, 0, 2 * math.pi)
    ctx.fill()
    for i in range(12):
        a = i * math.pi / 6
        d.line(ctx, [(cx + math.cos(a) * r * 1.2, cy + math.sin(a) * r * 1.2),
                     (cx + math.cos(a) * r * 1.55, cy + math.sin(a) * r * 1.55)], "yellow", 7)
    d.oval(ctx, cx, cy, r, r, "sun", "yellow")
    if face:
        d.simple_face(ctx, cx, cy + r * 0.1, r * 0.8)


def hills(ctx, w, y, color="grass", shade="grassShade", amp=40, phase=0.0):
    ctx.new_path()
    ctx.move_to(0, y)
    for i in range(0, w + 41, 40):
        ctx.line_to(i, y - amp * (0.5 + 0.5 * math.sin(i / 140.0 + phase)))
    ctx.line_to(w, y + 400)
    ctx.line_to(0, y + 400)
    ctx.close_path()
    d.fill_and_outline(ctx, color, shade, (y - amp, y + 200))


def pool_water(ctx, x, y, w, h, r=30):
    d.blob(ctx, x - 14, y - 14, w + 28, h + 28, r + 10, "stone", "stoneShade")
    d.rounded_rect_path(ctx, x, y, w, h, r)
    ctx.set_source(d.vertical_gradient(y, y + h, "water", "waterDeep"))
    ctx.fill_preserve()
    d.set_color(ctx, "outline")
    ctx.set_line_width(d.LINE)
    ctx.stroke()
    ctx.save()
    d.rounded_rect_path(ctx, x, y, w, h, r)
    ctx.clip()
    for row in range(int(h / 36) + 1):
        yy = y + 22 + row * 36
        off = (row % 2) * 40
        for i in range(int(w / 80) + 2):
            xx = x + i * 80 + off - 40
            d.curve(ctx, (xx, yy), (xx + 12, yy - 8), (xx + 28, yy - 8), (xx + 40, yy),
                    "waterLight", 4, 0.8)
    ctx.restore()


def terrace(ctx, x, y, w, h, color="stone", shade="stoneShade", tile=80):
    ctx.set_source(d.vertical_gradient(y, y + h, color, shade))
    ctx.rectangle(x, y, w, h)
    ctx.fill()
    d.set_color(ctx, shade)
    ctx.set_line_width(3)
    for i in range(0, int(w / tile) + 1):
        ctx.move_to(x + i * tile, y)
        ctx.line_to(x + i * tile, y + h)
    for j in range(0, int(h / (tile * 0.55)) + 1):
        ctx.move_to(x, y + j * tile * 0.55)
        ctx.line_to(x + w, y + j * tile * 0.55)
    ctx.stroke()


def bunting(ctx, x0, y0, x1, y1, sag=40, flags=10):
    d.curve(ctx, (x0, y0), (x0 + (x1 - x0) * 0.33, y0 + sag), (x0 + (x1 - x0) * 0.66, y1 + sag),
            (x1, y1), "outline", 3)
    colors = ["red", "yellow", "blue", "green", "pink", "purple", "orange"]
    for i in range(flags):
        t = (i + 0.5) / flags
        # Point on the cubic.
        mt = 1 - t
        px = mt ** 3 * x0 + 3 * mt * mt * t * (x0 + (x1 - x0) * 0.33) + \
            3 * mt * t * t * (x0 + (x1 - x0) * 0.66) + t ** 3 * x1
        py = mt ** 3 * y0 + 3 * mt * mt * t * (y0 + sag) + 3 * mt * t * t * (y1 + sag) + t ** 3 * y1
        d.polygon_path(ctx, [(px - 14, py), (px + 14, py), (px, py + 30)])
        c = colors[i % len(colors)]
        d.fill_and_outline(ctx, c, d.darker(c, 0.15), (py, py + 30), width=2.5)


def palm(ctx, x, y, height, lean=0.15):
    top = (x + height * lean, y - height)
    ctx.new_path()
    ctx.move_to(x - 14, y)
    ctx.curve_to(x - 10, y - height * 0.5, top[0] - 14, top[1] + height * 0.3, top[0] - 8, top[1])
    ctx.line_to(top[0] + 8, top[1])
    ctx.curve_to(top[0] + 4, top[1] + height * 0.3, x + 10, y - height * 0.5, x + 14, y)
    ctx.close_path()
    d.fill_and_outline(ctx, "wood", "woodShade", (top[1], y))
    for a in (-2.6, -2.0, -1.2, -0.5, 0.1):
        ex, ey = top[0] + math.cos(a) * height * 0.5, top[1] + math.sin(a) * height * 0.3 + 30
        ctx.new_path()
        ctx.move_to(*top)
        ctx.curve_to(top[0] + (ex - top[0]) * 0.4, top[1] - 40, ex, ey - 30, ex, ey)
        ctx.curve_to(ex - 10, ey - 10, top[0] + (ex - top[0]) * 0.5, top[1] - 10, top[0], top[1] + 12)
        ctx.close_path()
        d.fill_and_outline(ctx, "green", "greenShade", (top[1] - 40, ey), width=3)
    for dx in (-10, 8):
        d.oval(ctx, top[0] + dx, top[1] + 12, 10, 10, "woodShade", width=2.5)


def flowers(ctx, points, colors=("pink", "yellow", "purple", "red")):
    for i, (x, y) in enumerate(points):
        c = colors[i % len(colors)]
        for k in range(5):
            a = k * 2 * math.pi / 5
            d.oval(ctx, x + math.cos(a) * 7, y + math.sin(a) * 7, 6, 6, c, width=2)
        d.oval(ctx, x, y, 5, 5, "yellow", width=2)
