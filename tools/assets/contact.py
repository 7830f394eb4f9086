"""A contact sheet of every generated picture: a grid of labelled thumbnails on a
checker (so transparency shows), for judging the game's look at a glance."""
import math
import os

import cairo

from . import catalog


def sheet(out_dir, target, prefixes=None, cell=150, columns=12):
    outputs = catalog.load()
    paths = sorted(p for p, o in outputs.items() if o.kind == "picture"
                   and (not prefixes or any(p.startswith(x) for x in prefixes)))
    rows = max(1, math.ceil(len(paths) / columns))
    label_h = 26
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24, columns * cell, rows * (cell + label_h))
    ctx = cairo.Context(surf)
    ctx.set_source_rgb(0.93, 0.93, 0.95)
    ctx.paint()
    for i, path in enumerate(paths):
        x, y = (i % columns) * cell, (i // columns) * (cell + label_h)
        # Checker behind the picture.
        for cy in range(0, cell, 10):
            for cx in range(0, cell, 10):
                if (cx // 10 + cy // 10) % 2:
                    ctx.set_source_rgb(0.85, 0.85, 0.88)
                    ctx.rectangle(x + cx, y + cy, 10, 10)
                    ctx.fill()
        img = cairo.ImageSurface.create_from_png(os.path.join(out_dir, path))
        w, h = img.get_width(), img.get_height()
        s = min((cell - 8) / w, (cell - 8) / h, 1.0 if max(w, h) < 40 else 99)
        s = min(s, (cell - 8) / w, (cell - 8) / h)
        ctx.save()
        ctx.translate(x + (cell - w * s) / 2, y + (cell - h * s) / 2)
        ctx.scale(s, s)
        ctx.set_source_surface(img, 0, 0)
        ctx.paint()
        ctx.restore()
        ctx.set_source_rgb(0.1, 0.1, 0.15)
        ctx.select_font_face("Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
        ctx.set_font_size(10)
        name = path if len(path) < 30 else "…" + path[-29:]
        ctx.move_to(x + 3, y + cell + 10)
        ctx.show_text(name)
        ctx.move_to(x + 3, y + cell + 22)
        ctx.show_text("%dx%d" % (w, h))
    surf.write_to_png(target)
